#pragma once

#include "catalogue/liste_fiches.h"
#include "catalogue/textes.h"

#include <QString>
#include <QStringView>

// The comparisons of the search window: capital and small forms of a letter are equal
// (Unicode simple case folding, which keeps the UTF-16 length), accented and plain
// letters differ, and every character, "*" and "?" included, stands for itself. Names
// are compared in their composed form (NFC): a name written on a Mac, where "é" is "e"
// and a combining accent, reads as the same name written elsewhere.
class TexteReplie {
public:
    explicit TexteReplie(QStringView texte);

    // True when the text occurs somewhere in the name (always true for an empty text).
    bool contenuDans(QStringView nom) const;
    // The same for a name in UTF-8: compared as it is when it is ASCII, decoded by the
    // decoder otherwise.
    bool contenuDans(QByteArrayView nom, DecodeurFiche &decodeur) const;
    // True when the name as a whole equals the text.
    bool egalA(QStringView nom) const;
    // True when the whole name matches the text read as a pattern: "*" stands for any run
    // of characters, "?" for any one character.
    bool motifDe(QStringView nom) const;
    // True when the name begins with the text: its first characters, as many as the text
    // has as it was given, equal the text.
    bool debutDe(QStringView nom) const {
        return nom.size() >= longueur_ && egalA(nom.left(longueur_));
    }
    // The folded, composed form of the text; equal names give equal forms.
    const QString &replie() const { return replie_; }

private:
    bool contenuBrut(QStringView nom) const;
    bool egalBrut(QStringView nom) const;
    bool motifBrut(QStringView nom) const;

    QString replie_;
    QByteArray replieAscii_; // replie_ in bytes when it is ASCII, else empty
    qsizetype longueur_;
};

// True when the text is already in its composed form (NFC) for sure: every character
// lies below U+0300, the first one that may compose or decompose. Names in most
// catalogues pass this test and are compared as they are, without a copy.
bool ComposeSansDoute(QStringView texte);

// The text in its composed form, folded as TexteReplie folds it.
QString Replier(QStringView texte);

// The folded form of the UTF-16 unit at position i (a unit of a surrogate pair is
// folded together with its partner).
char16_t PlierUnite(QStringView texte, qsizetype i);
