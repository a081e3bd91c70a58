// Adding a folder and refreshing the source made from it, in memory, as the window runs
// them. Prints the best CPU seconds of a few runs of each, for actualisation.sh:
// "ajout S N" and "actualisation S N" (N records in the catalogue afterwards).
#include "bench/mesure.h"
#include "catalogue/contexte.h"
#include "catalogue/model.h"
#include "scan/actualisation.h"
#include "scan/walker.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_actualisation DOSSIER\n");
        return 2;
    }
    OptionsAjout ajout;
    ajout.NomSource = QStringLiteral("Bench");
    ajout.DernierChemin = QString::fromLocal8Bit(argv[1]);
    OptionsActualisation actualisation;
    actualisation.NomSource = ajout.NomSource;

    double meilleurAjout = 1e9;
    double meilleureActualisation = 1e9;
    qsizetype fiches = 0;
    qsizetype fichesActualisees = 0;
    for (int essai = 0; essai < 3; ++essai) {
        Catalogue catalogue;
        Contexte contexte;
        double debut = SecondesProcesseur();
        if (AjoutSource(catalogue, contexte, ajout).resultat != ResultatAjout::Termine) {
            std::fprintf(stderr, "bench_actualisation: cannot add %s\n", argv[1]);
            return 1;
        }
        meilleurAjout = std::min(meilleurAjout, SecondesProcesseur() - debut);
        fiches = catalogue.nombreFiches();

        debut = SecondesProcesseur();
        const BilanActualisation bilan = ActualiserSource(catalogue, contexte, actualisation);
        meilleureActualisation = std::min(meilleureActualisation, SecondesProcesseur() - debut);
        if (bilan.parcours.resultat != ResultatAjout::Termine ||
            !bilan.rapport.changements.isEmpty()) {
            std::fprintf(stderr, "bench_actualisation: the refresh failed or found changes\n");
            return 1;
        }
        fichesActualisees = catalogue.nombreFiches();
    }
    std::printf("ajout %.4f %lld\n", meilleurAjout, static_cast<long long>(fiches));
    std::printf("actualisation %.4f %lld\n", meilleureActualisation,
                static_cast<long long>(fichesActualisees));
    return 0;
}
