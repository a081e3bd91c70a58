#pragma once

#include <QString>
#include <QStringList>

class Catalogue;
class Console;

// The commands of cartulane-cli. Each takes the arguments that follow its name and
// returns the exit status: 0 done, 1 refused or failed (reported through the console),
// 2 bad usage (Console::mauvaisUsage). To add a command, declare it here, define it in
// a file of its own in cli/ and give it one line in the table of cli/main.cpp.

int CommandeAjouter(const QStringList &args, Console &console);
int CommandeSupprimer(const QStringList &args, Console &console);
int CommandeDossiers(const QStringList &args, Console &console);
int CommandeLister(const QStringList &args, Console &console);
int CommandeTexte(const QStringList &args, Console &console);
int CommandeConvertir(const QStringList &args, Console &console);
int CommandeRechercher(const QStringList &args, Console &console);
int CommandeDoubles(const QStringList &args, Console &console);
int CommandeActualiser(const QStringList &args, Console &console);

// Helpers shared by the commands.

// Reads the catalogue file into the catalogue. On failure reports "Cartulane - Format
// non reconnu" or "Cartulane - Erreur d'ouverture" and returns false.
bool OuvrirCatalogue(Catalogue &catalogue, const QString &chemin, Console &console);
// Writes the catalogue to its file; the old file stays whole on failure, which is
// reported as "Cartulane - Erreur Enregistrement". Returns false then.
bool EnregistrerCatalogue(const Catalogue &catalogue, const QString &chemin, Console &console);
// Reports that the catalogue could not be saved there, as EnregistrerCatalogue does;
// returns the exit status 1.
int EchecEnregistrement(const QString &chemin, Console &console);
// Removes the option from the arguments; true when it was there.
bool ExtraireOption(QStringList &args, const QString &option);
// The first argument that looks like an option ("--x"), or an empty string.
QString OptionInconnue(const QStringList &args);
