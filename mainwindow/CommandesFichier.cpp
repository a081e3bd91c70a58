#include "mainwindow/CommandesFichier.h"

#include "mainwindow/General.h"

CommandesFichier::CommandesFichier(General &general, QWidget *fenetre, QObject *parent)
    : QObject(parent), general_(general), fenetre_(fenetre) {}

int CommandesFichier::DemanderEnregistrement() { return 0; }
void CommandesFichier::NouvelleListe() {}
void CommandesFichier::Nouveau() {}
void CommandesFichier::Ouvrir(const QString &) {}
void CommandesFichier::Enregistrer() {}
void CommandesFichier::EnregistrerSous() {}
bool CommandesFichier::DemandeFermeture() { return true; }
void CommandesFichier::OuvertureLigneCommande(const QString &) {}
void CommandesFichier::LireFichiersRecents() {}
bool CommandesFichier::AjouterFichierRecent(const QString &) { return true; }
void CommandesFichier::EffacerFichiersRecents() {}
void CommandesFichier::OuvrirFichierRecent(int) {}
