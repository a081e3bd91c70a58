#pragma once

#include "catalogue/model.h"
#include "search/recherche.h"

#include <QString>
#include <ctime>
#include <vector>

// CPU seconds spent by the calling thread.
inline double SecondesProcesseur() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Keeps the rows as the window's model does: the place of each record, a shared copy of
// each folder's key.
class SortieListe : public SortieRecherche {
public:
    ListeFiches fiches;
    std::vector<QString> dossiers;
    std::size_t nombre() const { return std::size_t(fiches.size()) + dossiers.size(); }
    void fichier(const ListeFiches &liste, qsizetype i) override { fiches.reprendre(liste, i); }
    void dossier(const NoeudDossier &noeud) override { dossiers.push_back(noeud.cle); }
};
