#pragma once

#include "catalogue/contexte.h"
#include "search/comparaison.h"
#include "search/recherche.h"

// The scope test of the searches: a key or record is in scope when its first characters
// equal the chosen source name, whatever the case.
class TestPortee {
public:
    explicit TestPortee(const Portee &portee) : actif_(portee.unLecteur), source_(portee.lecteur) {}
    bool contient(QStringView cleOuFiche) const { return !actif_ || source_.debutDe(cleOuFiche); }

private:
    bool actif_;
    TexteReplie source_;
};

// Lets the events run once the time slice is used up, reading the clock every few items
// only; continuer() is false when the search must stop.
class Cadence {
public:
    explicit Cadence(Contexte &contexte) : contexte_(contexte) {}
    bool continuer(qint64 position) {
        if (--avantMesure_ > 0)
            return true;
        avantMesure_ = kPas;
        if (contexte_.finTranche()) {
            contexte_.progression(position);
            contexte_.ceder();
        }
        return contexte_.TraitementActif;
    }

private:
    static constexpr int kPas = 16;
    Contexte &contexte_;
    int avantMesure_ = kPas;
};

// The end of a search that ran to its end: progress back to 0, the final status, and
// TraitementActif cleared.
inline void TerminerRecherche(Contexte &contexte, const QString &statut) {
    contexte.progression(0);
    contexte.statut(statut);
    contexte.TraitementActif = false;
}
