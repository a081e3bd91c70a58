#pragma once

#include <QByteArray>
#include <QString>

// What the main window remembers between runs besides para.opt: its place, size and
// maximised state, the view mode and the sort column of the file list. They live in
// Cartulane.conf, in the folder of para.opt, so that para.opt keeps its seven values.
struct EtatFenetre {
    QByteArray geometrie; // QWidget::saveGeometry(); empty when never saved
    int vue = -1;         // the view mode; -1 when never saved
    int colonneTri = -1;  // the file list's sort column; -1 while unsorted
};

QString CheminEtatFenetre(const QString &dossierParametres);
EtatFenetre LireEtatFenetre(const QString &dossierParametres);
// False when the file could not be written.
bool EcrireEtatFenetre(const QString &dossierParametres, const EtatFenetre &etat);
