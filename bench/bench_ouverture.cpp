// Opening a catalogue file: LireCatalogue on the file given, as the Open command runs it.
// Prints the elapsed seconds and the peak resident memory (VmHWM) in MB, for ouverture.sh.
#include "catalogue/catalogue_file.h"
#include "catalogue/contexte.h"
#include "catalogue/model.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

namespace {

// Peak resident set of this process in kB, from /proc/self/status.
qint64 PicMemoireKo() {
    QFile statut(QStringLiteral("/proc/self/status"));
    if (!statut.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &ligne : statut.readAll().split('\n'))
        if (ligne.startsWith("VmHWM:"))
            return ligne.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_ouverture CATALOGUE.ctn\n");
        return 2;
    }
    Catalogue catalogue;
    Contexte contexte;
    contexte.TraitementActif = true;
    QElapsedTimer chrono;
    chrono.start();
    const ResultatLecture resultat =
        LireCatalogue(catalogue, QString::fromLocal8Bit(argv[1]), contexte);
    const double secondes = chrono.nsecsElapsed() / 1e9;
    std::printf("%.3f %.1f %lld %lld\n", secondes, PicMemoireKo() / 1024.0,
                static_cast<long long>(catalogue.nombreFiches()),
                static_cast<long long>(catalogue.nombreNoeuds()));
    return resultat == ResultatLecture::Ok ? 0 : 1;
}
