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

// Keeps the rows as the window's model does: a shared copy of each record.
class SortieListe : public SortieRecherche {
public:
    std::vector<QString> lignes;
    void fichier(const QString &fiche) override { lignes.push_back(fiche); }
    void dossier(const NoeudDossier &noeud) override { lignes.push_back(noeud.cle); }
};
