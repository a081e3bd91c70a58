// Packing a text file into a catalogue file as a save packs its work file: CompresserFichier
// at level 9 on every core. Prints the elapsed seconds, for compression.sh.
#include "catalogue/container.h"
#include "catalogue/deflateur.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_compression TEXTE SORTIE.ctn\n");
        return 2;
    }
    QElapsedTimer chrono;
    chrono.start();
    const ResultatConteneur r = CompresserFichier(
        QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), kNiveauCatalogue);
    std::printf("%.3f\n", chrono.nsecsElapsed() / 1e9);
    return r.ok && r.code == 0 ? 0 : 1;
}
