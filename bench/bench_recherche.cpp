// The name search and the duplicate search over a catalogue file, as the search window
// runs them (rows kept as the result list keeps them): files whose name holds TEXTE, files
// named NOM. Prints the best CPU seconds of a few runs of each, for recherche.sh:
// "recherche S N", "doubles S N" and "tousdoubles S N" (N rows found), all duplicates
// over the whole catalogue by name and size.
#include "bench/mesure.h"
#include "catalogue/catalogue_file.h"
#include "catalogue/contexte.h"
#include "catalogue/model.h"
#include "search/recherche.h"
#include "search/tous_doubles.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

template <typename Recherche> void Mesurer(const char *nom, Recherche recherche) {
    double meilleur = 1e9;
    std::size_t trouves = 0;
    for (int essai = 0; essai < 5; ++essai) {
        SortieListe sortie;
        const double debut = SecondesProcesseur();
        recherche(sortie);
        meilleur = std::min(meilleur, SecondesProcesseur() - debut);
        trouves = sortie.nombre();
    }
    std::printf("%s %.4f %zu\n", nom, meilleur, trouves);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_recherche CATALOGUE.ctn TEXTE NOM\n");
        return 2;
    }
    Catalogue catalogue;
    Contexte contexte;
    contexte.TraitementActif = true;
    if (LireCatalogue(catalogue, QString::fromLocal8Bit(argv[1]), contexte) !=
            ResultatLecture::Ok ||
        catalogue.nombreFiches() == 0) {
        std::fprintf(stderr, "bench_recherche: cannot read %s\n", argv[1]);
        return 1;
    }

    CriteresNom nom;
    nom.texte = QString::fromLocal8Bit(argv[2]);
    Mesurer("recherche",
            [&](SortieListe &sortie) { RechercherNom(catalogue, contexte, nom, sortie); });

    CriteresDoubles doubles;
    doubles.nom = QString::fromLocal8Bit(argv[3]);
    Mesurer("doubles",
            [&](SortieListe &sortie) { RechercherDoubles(catalogue, contexte, doubles, sortie); });
    Mesurer("tousdoubles",
            [&](SortieListe &sortie) { RechercherTousDoubles(catalogue, contexte, {}, sortie); });
    return 0;
}
