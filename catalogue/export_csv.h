#pragma once

#include "catalogue/coupe_fiche.h"
#include "catalogue/sortie_utf8.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

// Rows of a CSV file that a French spreadsheet opens as it is: UTF-8 with a byte-order
// mark, ";" between fields, CR LF after every row, a field quoted (its quotes doubled) when
// it holds ";", a quote, a CR or an LF, as RFC 4180 does.
//
// A field that a spreadsheet would run as a formula (it begins with "=", "+", "-", "@", a
// tab or a CR) is written quoted with an apostrophe before it, as the OWASP advice on CSV
// injection says: the cell then shows the text, apostrophe included, and never computes.
// Every field is treated so, since a catalogue may come from anyone.
class EcrivainCsv {
public:
    explicit EcrivainCsv(QIODevice &appareil) : sortie_(appareil) {}

    // The byte-order mark and the header row "Source;Dossier;Nom;Taille (Ko);Date".
    void entete();
    void ligne(QStringView source, QStringView dossier, QStringView nom, QStringView taille,
               QStringView date);
    // The row of a file record: its source, its folder key without "source : ", its name,
    // size text and date text, cut as DecouperFiche cuts them.
    void fiche(QStringView fiche);
    // The same from the record's UTF-8 bytes, which are cut where the text would be: the
    // characters that cut a record are ASCII, and no other character's bytes are.
    void fiche(QByteArrayView utf8);
    // The same with what BalayerFiche found in those bytes.
    void fiche(QByteArrayView utf8, const BalayageFiche &b);

    // Writes what the buffer holds; false once any write failed.
    bool terminer() { return sortie_.vider(); }

private:
    // `simple`: the field is known to hold nothing to quote.
    void champ(QByteArrayView utf8, bool simple = false);
    void champ(QStringView texte);

    SortieUtf8 sortie_;
    QByteArray utf8_;      // a field being encoded
    QByteArray ficheUtf8_; // a record being encoded
};
