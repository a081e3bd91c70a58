#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Catalogue;
class Console;
enum class ResultatLecture;
class QCommandLineParser;

// One option of a command: its long name without the dashes ("lecteur"), the name of its
// value in the help ("NOM"; empty for an option without value) and its help line.
struct OptionCommande {
    QString nom;
    QString valeur;
    QString aide;
    // Another option beside which this one takes no value ("tous" for doubles --date).
    QString sansValeurAvec = {};
};

// A command of cartulane-cli, as its help shows it and as main() parses it. main()
// checks the options and the number of plain arguments, answers --help, then runs the
// command with the parsed line: positionalArguments(), isSet("option"), value("option").
// The command returns the exit status: 0 done, 1 refused or failed (reported through the
// console), 2 bad usage (Console::mauvaisUsage).
struct Commande {
    QString nom;
    QString arguments;         // the plain arguments, "CATALOGUE TEXTE"; "[NOM]" may be left out
    qsizetype nombreArguments; // how many plain arguments it takes, those in brackets aside
    QString attendu;           // the mistake reported when that number is wrong
    QString description;       // what it does, for the help
    QList<OptionCommande> options;
    int (*executer)(const QCommandLineParser &ligne, Console &console);
};

// Every command, in the order of the help. To add a command, define its function in a
// file of cli/, declare it below and give it an entry in cli/liste_commandes.cpp; an
// option is one more line in its entry. The manual (resources/linux/cartulane-cli.1) and
// the bash completion (resources/linux/cartulane-cli.bash) list them too, as
// tests/tst_installation.cpp checks.
const QList<Commande> &Commandes();

int CommandeAjouter(const QCommandLineParser &ligne, Console &console);
int CommandeSupprimer(const QCommandLineParser &ligne, Console &console);
int CommandeDossiers(const QCommandLineParser &ligne, Console &console);
int CommandeLister(const QCommandLineParser &ligne, Console &console);
int CommandeTexte(const QCommandLineParser &ligne, Console &console);
int CommandeConvertir(const QCommandLineParser &ligne, Console &console);
int CommandeRechercher(const QCommandLineParser &ligne, Console &console);
int CommandeDoubles(const QCommandLineParser &ligne, Console &console);
int CommandeExporter(const QCommandLineParser &ligne, Console &console);
int CommandeStatistiques(const QCommandLineParser &ligne, Console &console);
int CommandeActualiser(const QCommandLineParser &ligne, Console &console);

// Helpers shared by the commands.

// Reads the catalogue file into the catalogue. On failure reports "Cartulane - Format
// non reconnu" or "Cartulane - Erreur d'ouverture" and returns false.
bool OuvrirCatalogue(Catalogue &catalogue, const QString &chemin, Console &console);
// Reports a reading of the catalogue file that failed, as OuvrirCatalogue does; true when
// it did not fail.
bool SignalerLecture(ResultatLecture resultat, const QString &chemin, Console &console);
// Writes the catalogue to its file; the old file stays whole on failure, which is
// reported as "Cartulane - Erreur Enregistrement". Returns false then.
bool EnregistrerCatalogue(const Catalogue &catalogue, const QString &chemin, Console &console);
// Reports that the catalogue could not be saved there, as EnregistrerCatalogue does;
// returns the exit status 1.
int EchecEnregistrement(const QString &chemin, Console &console);
