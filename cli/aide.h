#pragma once

#include <QString>

struct Commande;

// The help texts of cartulane-cli, lines cut to fit 80 columns.

// The whole tool: usage, every command with its syntax and description, the global
// options, the outputs and the exit statuses.
QString TexteAide();
// One command: its syntax, its description and its options.
QString TexteAideCommande(const Commande &commande);
// The syntax of a command: "ajouter CATALOGUE NOM CHEMIN [--sans-sous-dossiers]".
QString Syntaxe(const Commande &commande);
