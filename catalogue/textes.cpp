/*
 * Trims plain spaces from both ends, returning a view into the same text rather than a copy.
 */
#include "catalogue/textes.h"

QStringView SansEspaces(QStringView texte) {
    qsizetype debut = 0;
    qsizetype fin = texte.size();
    while (debut < fin && texte.at(debut) == QLatin1Char(' '))
        ++debut;
    // Bounded by debut, so an all-space text gives an empty view.
    while (fin > debut && texte.at(fin - 1) == QLatin1Char(' '))
        --fin;
    return texte.mid(debut, fin - debut);
}
