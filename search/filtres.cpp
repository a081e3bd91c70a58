/*
 * Filters a record by its size and date texts against optional bounds taken from FiltresNom: the
 * constructor fixes the bounds once, and contient reads each text with the locale's reader only
 * when that field has a bound.
 */
#include "search/filtres.h"

TestPlages::TestPlages(const FiltresNom &filtres, const QLocale &locale)
    : lecteur_(locale), tailleMin_(filtres.tailleMin), tailleMax_(filtres.tailleMax) {
    if (filtres.depuis)
        dateMin_ = DebutDuJour(*filtres.depuis);
    if (filtres.jusquAu)
        dateMax_ = FinDuJour(*filtres.jusquAu);
}

bool TestPlages::contient(QStringView taille, QStringView date) const {
    if (tailleMin_ || tailleMax_) {
        const std::optional<qint64> t = lecteur_.taille(taille);
        // A size that cannot be read fails the test once any size bound is set; both bounds are
        // inclusive.
        if (!t || (tailleMin_ && *t < *tailleMin_) || (tailleMax_ && *t > *tailleMax_))
            return false;
    }
    if (dateMin_ || dateMax_) {
        const std::optional<qint64> d = lecteur_.date(date);
        if (!d || (dateMin_ && *d < *dateMin_) || (dateMax_ && *d > *dateMax_))
            return false;
    }
    return true;
}
