#include "mainwindow/EtatFenetre.h"

#include <QDir>
#include <QSettings>

QString CheminEtatFenetre(const QString &dossierParametres) {
    return QDir(dossierParametres).filePath(QStringLiteral("Cartulane.conf"));
}

EtatFenetre LireEtatFenetre(const QString &dossierParametres) {
    const QSettings reglages(CheminEtatFenetre(dossierParametres), QSettings::IniFormat);
    EtatFenetre etat;
    etat.geometrie = reglages.value(QStringLiteral("Fenetre/Geometrie")).toByteArray();
    etat.vue = reglages.value(QStringLiteral("Fenetre/Vue"), -1).toInt();
    etat.colonneTri = reglages.value(QStringLiteral("ListFichier/ColonneTri"), -1).toInt();
    return etat;
}

bool EcrireEtatFenetre(const QString &dossierParametres, const EtatFenetre &etat) {
    QSettings reglages(CheminEtatFenetre(dossierParametres), QSettings::IniFormat);
    reglages.setValue(QStringLiteral("Fenetre/Geometrie"), etat.geometrie);
    reglages.setValue(QStringLiteral("Fenetre/Vue"), etat.vue);
    reglages.setValue(QStringLiteral("ListFichier/ColonneTri"), etat.colonneTri);
    reglages.sync();
    return reglages.status() == QSettings::NoError;
}
