// Listing one folder: the folder index against the cheapest honest scan of every record,
// which compares the folder key at the start of each record without building any string.
// Prints "listage T_INDEX_MS N T_SCAN_MS N_SCAN T_CONSTRUCTION_MS" for listage.sh.
#include "catalogue/model.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const qsizetype nombre = 1'000'000;
    const qsizetype parDossier = 100;
    Catalogue c;
    for (qsizetype i = 0; i < nombre; ++i) {
        const QString dossier = QStringLiteral("Disque1 : /media/d/Dossier %1")
                                    .arg(i / parDossier, 5, 10, QLatin1Char('0'));
        c.ajouterFiche(dossier +
                       QStringLiteral("/fichier_%1.jpg*1 234,56*20/06/2002 16:33:17").arg(i));
    }
    const QString cle = QStringLiteral("Disque1 : /media/d/Dossier 04321");

    QElapsedTimer t;
    t.start();
    c.fichiersDuDossier(QStringLiteral("absent"));
    const double index = t.nsecsElapsed() / 1e6;

    t.restart();
    const int tours = 1000;
    qsizetype trouves = 0;
    for (int k = 0; k < tours; ++k)
        trouves += c.fichiersDuDossier(cle).size();
    const double parIndex = t.nsecsElapsed() / 1e6 / tours;

    t.restart();
    qsizetype parScan = 0;
    const ListeFiches &fiches = c.List2();
    const QByteArray cleUtf8 = cle.toUtf8();
    for (qsizetype i = 0; i < fiches.size(); ++i) {
        const QByteArrayView fiche = fiches.octets(i);
        if (fiche.first(LongueurCleDossier(fiche)) == cleUtf8)
            ++parScan;
    }
    const double scan = t.nsecsElapsed() / 1e6;

    std::printf("listage %.4f %lld %.2f %lld %.1f\n", parIndex,
                static_cast<long long>(trouves / tours), scan, static_cast<long long>(parScan),
                index);
    return 0;
}
