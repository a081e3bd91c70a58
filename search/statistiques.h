#pragma once

#include "search/recherche.h"

#include <QLocale>
#include <QString>
#include <QVector>

class Catalogue;
class Contexte;

// The sizes of one extension: how many files and their total.
struct TailleExtension {
    QString extension; // case folded, without its dot; empty for names without one
    qsizetype nombre = 0;
    qint64 total = 0; // hundredths of a kilobyte
};

// What a source holds, at a glance ("Propriétés de la source").
struct StatistiquesSource {
    qsizetype fichiers = 0;
    qsizetype dossiers = 0; // the root counts, as in the catalogue summary
    qint64 total = 0;       // hundredths of a kilobyte: the sum of the readable size texts
    qsizetype taillesIllisibles = 0;
    qsizetype datesIllisibles = 0;
    // The texts of the earliest and latest readable dates, as the records write them;
    // empty when no date can be read.
    QString datePremiere;
    QString dateDerniere;
    // The largest files, largest first (record order among equals).
    QVector<LigneResultat> plusGros;
    // One entry per extension, largest total first, then most files, then by extension.
    QVector<TailleExtension> extensions;
};

constexpr int kNombrePlusGros = 20;

struct BilanStatistiques {
    bool termine = false; // false when TraitementActif went false on the way
    StatistiquesSource statistiques;
};

// One pass over the records of the source named exactly `source` (every record when it is
// empty), texts read with the regional settings first (LecteurValeurs). Reports progress
// over the records, yields by time slice and stops, reporting nothing more, when
// TraitementActif goes false; reports no status of its own. The caller sets
// TraitementActif.
BilanStatistiques CalculerStatistiques(const Catalogue &catalogue, const QString &source,
                                       Contexte &contexte,
                                       const QLocale &locale = QLocale::system());

// The extension as shown: ".jpg", or "(sans extension)".
QString NomExtension(const QString &extension);
