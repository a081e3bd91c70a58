/*
 * Reads nothing and writes nothing: readings give empty values, and writing returns true.
 */
#include "mainwindow/Parametres.h"

#include "mainwindow/General.h"

QStringList LireValeursLigne(const QString &) { return {}; }
QString DossierParametresParDefaut() { return QString(); }
void LireParametres(General &) {}
bool EcrireParametres(const General &) { return true; }
