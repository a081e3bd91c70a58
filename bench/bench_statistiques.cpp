// Source statistics against the name search over the same catalogue file, as the windows
// run them: the best CPU seconds of five runs of each. Prints "statistiques S N" (N files
// counted) and "recherche S N" (N rows found).
#include "bench/mesure.h"
#include "catalogue/catalogue_file.h"
#include "catalogue/contexte.h"
#include "catalogue/model.h"
#include "search/recherche.h"
#include "search/statistiques.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

template <typename Mesure> void Mesurer(const char *nom, Mesure mesure) {
    double meilleur = 1e9;
    qsizetype n = 0;
    for (int essai = 0; essai < 5; ++essai) {
        const double debut = SecondesProcesseur();
        n = mesure();
        meilleur = std::min(meilleur, SecondesProcesseur() - debut);
    }
    std::printf("%s %.4f %lld\n", nom, meilleur, static_cast<long long>(n));
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_statistiques CATALOGUE.ctn TEXTE\n");
        return 2;
    }
    Catalogue catalogue;
    Contexte contexte;
    contexte.TraitementActif = true;
    if (LireCatalogue(catalogue, QString::fromLocal8Bit(argv[1]), contexte) !=
            ResultatLecture::Ok ||
        catalogue.nombreFiches() == 0) {
        std::fprintf(stderr, "bench_statistiques: cannot read %s\n", argv[1]);
        return 1;
    }
    // The first source: the statistics pass over every record and keep those of one source.
    const QString source = catalogue.sources().first();
    Mesurer("statistiques", [&] {
        contexte.TraitementActif = true;
        return CalculerStatistiques(catalogue, source, contexte).statistiques.fichiers;
    });
    CriteresNom nom;
    nom.texte = QString::fromLocal8Bit(argv[2]);
    Mesurer("recherche", [&] {
        SortieListe sortie;
        RechercherNom(catalogue, contexte, nom, sortie);
        return qsizetype(sortie.nombre());
    });
    return 0;
}
