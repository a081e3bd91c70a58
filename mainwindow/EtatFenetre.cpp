/*
 * Reads and writes the window state as an INI file through QSettings. The geometry and view go
 * under the Fenetre group, and the sort of each of three lists goes under a group named after that
 * list. LireTri and EcrireTri serve all three lists.
 */
#include "mainwindow/EtatFenetre.h"

#include <QDir>
#include <QSettings>

namespace {

TriListe LireTri(const QSettings &reglages, const QString &liste) {
    TriListe tri;
    // A missing column reads as -1. The order is stored as the integer of Qt::SortOrder, and only
    // a stored descending value is taken; any other value, or none, leaves TriListe's own order.
    tri.colonne = reglages.value(liste + QLatin1String("/ColonneTri"), -1).toInt();
    if (reglages.value(liste + QLatin1String("/OrdreTri")).toInt() == Qt::DescendingOrder)
        tri.ordre = Qt::DescendingOrder;
    return tri;
}

void EcrireTri(QSettings &reglages, const QString &liste, const TriListe &tri) {
    reglages.setValue(liste + QLatin1String("/ColonneTri"), tri.colonne);
    reglages.setValue(liste + QLatin1String("/OrdreTri"), int(tri.ordre));
}

} // namespace

QString CheminEtatFenetre(const QString &dossierParametres) {
    return QDir(dossierParametres).filePath(QStringLiteral("Cartulane.conf"));
}

EtatFenetre LireEtatFenetre(const QString &dossierParametres) {
    // Missing keys give an empty geometry and a view of -1, the values that mark a state never
    // saved.
    const QSettings reglages(CheminEtatFenetre(dossierParametres), QSettings::IniFormat);
    EtatFenetre etat;
    etat.geometrie = reglages.value(QStringLiteral("Fenetre/Geometrie")).toByteArray();
    etat.vue = reglages.value(QStringLiteral("Fenetre/Vue"), -1).toInt();
    etat.triFichiers = LireTri(reglages, QStringLiteral("ListFichier"));
    etat.triResultats = LireTri(reglages, QStringLiteral("Resultats"));
    etat.triChangements = LireTri(reglages, QStringLiteral("Changements"));
    return etat;
}

bool EcrireEtatFenetre(const QString &dossierParametres, const EtatFenetre &etat) {
    QSettings reglages(CheminEtatFenetre(dossierParametres), QSettings::IniFormat);
    reglages.setValue(QStringLiteral("Fenetre/Geometrie"), etat.geometrie);
    reglages.setValue(QStringLiteral("Fenetre/Vue"), etat.vue);
    EcrireTri(reglages, QStringLiteral("ListFichier"), etat.triFichiers);
    EcrireTri(reglages, QStringLiteral("Resultats"), etat.triResultats);
    EcrireTri(reglages, QStringLiteral("Changements"), etat.triChangements);
    // sync writes the file now, so status() reports a failure of this write.
    reglages.sync();
    return reglages.status() == QSettings::NoError;
}
