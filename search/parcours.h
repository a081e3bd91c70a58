#pragma once

#include "catalogue/contexte.h"
#include "search/comparaison.h"
#include "search/recherche.h"

// After each item: reports the progress and lets the events run once the time slice is
// used up; false when the search must stop.
inline bool Continuer(Contexte &contexte, qint64 position) {
    if (contexte.finTranche()) {
        contexte.progression(position);
        contexte.ceder();
    }
    return contexte.TraitementActif;
}

// The end of a search that ran to its end: progress back to 0, the final status, and
// TraitementActif cleared.
inline void TerminerRecherche(Contexte &contexte, const QString &statut) {
    contexte.progression(0);
    contexte.statut(statut);
    contexte.TraitementActif = false;
}
