#pragma once

#include "scan/formats.h"
#include "search/recherche.h"

#include <QLocale>
#include <QString>

class Catalogue;
class Contexte;

// All duplicates: every group of two or more files of the scope that share the name (as
// the duplicate search compares names), the size text and, with memeDate, the date text.
struct CriteresTousDoubles {
    bool memeDate = false;
    Portee portee;
};

struct BilanTousDoubles {
    bool termine = false; // false when TraitementActif went false on the way
    qsizetype groupes = 0;
    qsizetype fichiers = 0;
    qint64 centiemesEnTrop = 0; // size x (count - 1) summed over the groups, in 1/100 Ko
};

// One pass over the records hashes each one by its name, size and date; only the groups
// found are sorted: by space taken in excess (size x (count - 1)), largest first, then by
// name, then by their first record. Each group goes to the output as groupe(n), then its
// files in record order. Same reports and cancel as the other searches: when it runs to
// its end it puts the progress back to 0, reports the final status (StatutFinTousDoubles)
// and clears TraitementActif. The caller has made the empty-catalogue check.
BilanTousDoubles RechercherTousDoubles(const Catalogue &catalogue, Contexte &contexte,
                                       const CriteresTousDoubles &criteres,
                                       SortieRecherche &sortie);

// The size of a size text in hundredths of a kilobyte: its digits, whatever the grouping
// and decimal separators ("1 234,56" gives 123456). 0 without digits.
qint64 CentiemesDeTaille(QStringView taille);

// "Recherche terminée, N groupes de doubles trouvés, T Ko en trop".
QString StatutFinTousDoubles(const BilanTousDoubles &bilan, const QLocale &locale = QLocale());
