#pragma once

#include "application/General.h"

#include <QByteArray>
#include <QString>

// What the program remembers between runs besides para.opt: the main window's place, size
// and maximised state, its view mode, and the sort of each list. They live in
// Cartulane.conf, in the folder of para.opt, so that para.opt keeps its seven values.
struct EtatFenetre {
    QByteArray geometrie;    // QWidget::saveGeometry(); empty when never saved
    int vue = -1;            // the view mode; -1 when never saved
    TriListe triFichiers;    // the main window's file list
    TriListe triResultats;   // the search window's result list
    TriListe triChangements; // the list of a refresh's changes
};

QString CheminEtatFenetre(const QString &dossierParametres);
// A sort order that is neither ascending nor descending comes back ascending.
EtatFenetre LireEtatFenetre(const QString &dossierParametres);
// False when the file could not be written.
bool EcrireEtatFenetre(const QString &dossierParametres, const EtatFenetre &etat);
