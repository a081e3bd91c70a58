// Listing one folder: the folder index against the full scan of every record that cuts
// each record and compares its folder key.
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
    const QStringList &fiches = c.List2();
    for (qsizetype i = 0; i < fiches.size(); ++i)
        if (DecouperFiche(fiches.at(i)).CleDossier == cle)
            ++parScan;
    const double scan = t.nsecsElapsed() / 1e6;

    std::printf("listage d'un dossier de %lld fichiers parmi %lld: %.4f ms par l'index / "
                "%.1f ms par le parcours de toutes les fiches = %.2e\n",
                static_cast<long long>(trouves / tours), static_cast<long long>(nombre), parIndex,
                scan, parIndex / scan);
    std::printf("construction de l'index des dossiers (une fois par changement): %.1f ms\n", index);
    return parScan == trouves / tours ? 0 : 1;
}
