/*
 * Entry point of cartulane-cli. A first parser reads only the tool's own options (help and
 * version) up to the command name. The command is then looked up by name in Commandes(), and
 * Executer builds a second parser from that command's option list to read the rest. Usage errors
 * end with status 2 and a French message, failures with 1, and success with 0. A command whose
 * stdout output was lost turns its 0 into a failure. "aide" as the first word works like --help.
 */
#include "cli/aide.h"
#include "cli/commandes.h"
#include "cli/console.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

namespace {

// Both parsers use this option: before the command name it asks for the general help, after it for
// the command's own help.
const QCommandLineOption kAide(QStringList{QStringLiteral("h"), QStringLiteral("help")});

QString AvecTirets(const QString &nom) {
    // A one-letter name gets one dash and a longer one gets two: "h" gives "-h" and "lecteur"
    // gives "--lecteur".
    return (nom.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + nom;
}

// QCommandLineParser explains its refusals in English: say the same in the tool's words,
// walking the arguments as it does. `avecValeur` names the options that take a value.
QString ErreurOptions(const QCommandLineParser &ligne, const QStringList &args,
                      const QStringList &avecValeur) {
    // Unknown options come first, and only the first of them is named.
    const QStringList inconnues = ligne.unknownOptionNames();
    if (!inconnues.isEmpty())
        return QStringLiteral("Option inconnue : ") + AvecTirets(inconnues.first());
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // Every word after "--" is a plain argument, so the walk stops there.
        if (arg == QLatin1String("--"))
            break;
        // A lone "-", and any word not starting with a dash, is a plain argument.
        if (arg.size() < 2 || !arg.startsWith(QLatin1Char('-')))
            continue;
        // For "--taille-min=5" the option is "--taille-min" and a value was given. For "--date"
        // alone, option equals arg, so no value was given.
        const QString option = arg.section(QLatin1Char('='), 0, 0);
        const bool valeurDonnee = option.size() < arg.size();
        const bool valeurAttendue =
            avecValeur.contains(option.mid(option.startsWith(QLatin1String("--")) ? 2 : 1));
        // An option that needs a value and comes last, such as a trailing "--lecteur", lacks its
        // value. Otherwise the next word is its value and the walk skips it.
        if (valeurAttendue && !valeurDonnee && i + 1 == args.size())
            return QStringLiteral("Valeur manquante après ") + option;
        if (valeurAttendue && !valeurDonnee)
            ++i;
        if (!valeurAttendue && valeurDonnee)
            return QStringLiteral("L'option ") + option +
                   QStringLiteral(" ne prend pas de valeur.");
    }
    // When none of the cases above matched, the parser's own text is used.
    return ligne.errorText();
}

// Prints a help or version text; a text lost on the way is a failure.
int Afficher(const QString &texte, Console &console) {
    console.ligne(texte);
    if (console.sortieComplete())
        return 0;
    return console.echec(QStringLiteral("Cartulane - Erreur d'écriture"),
                         QStringLiteral("Impossible d'écrire l'aide."));
}

// Parses the command's options and plain arguments, then runs it.
int Executer(const Commande &commande, const QStringList &args, Console &console) {
    QCommandLineParser ligne;
    ligne.addOption(kAide);
    QStringList avecValeur;
    for (const OptionCommande &option : commande.options) {
        // An option that takes a value is declared as a plain switch when its sansValeurAvec
        // option appears exactly as "--name" among the arguments. The same option therefore parses
        // differently depending on the other options given.
        const bool sansValeur = option.valeur.isEmpty() ||
                                (!option.sansValeurAvec.isEmpty() &&
                                 args.contains(QStringLiteral("--") + option.sansValeurAvec));
        if (sansValeur) {
            ligne.addOption(QCommandLineOption(option.nom));
        } else {
            ligne.addOption(QCommandLineOption(option.nom, option.aide, option.valeur));
            avecValeur.append(option.nom);
        }
    }
    // The command name takes the place of the program name, which QCommandLineParser skips as the
    // first word.
    if (!ligne.parse(QStringList{commande.nom} + args))
        return console.mauvaisUsage(ErreurOptions(ligne, args, avecValeur));
    if (ligne.isSet(kAide))
        return Afficher(TexteAideCommande(commande), console);
    // QCommandLineParser accepts a repeated option, so a second value, as in "--taille-min 1
    // --taille-min 2", is refused here.
    for (const QString &nom : avecValeur)
        if (ligne.values(nom).size() > 1)
            return console.mauvaisUsage(QStringLiteral("Option répétée : --") + nom);
    const qsizetype nombre = ligne.positionalArguments().size();
    // Each '[' in the argument synopsis counts as one optional argument. With 1 required argument
    // and one '[', either 1 or 2 plain arguments are accepted.
    if (nombre < commande.nombreArguments ||
        nombre > commande.nombreArguments + commande.arguments.count(QLatin1Char('[')))
        return console.mauvaisUsage(commande.attendu);

    const int code = commande.executer(ligne, console);
    // Only a success is checked for lost stdout output; a failed command keeps its own status.
    if (code == 0 && !console.sortieComplete())
        return console.echec(QStringLiteral("Cartulane - Erreur d'écriture"),
                             QStringLiteral("Impossible d'écrire la sortie de ") + commande.nom);
    return code;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("cartulane-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CARTULANE_VERSION));
    Console console;

    // The tool's own options come before the command; the command parses the rest.
    QCommandLineParser general;
    // Words after the first plain argument stay plain, so the command's options reach Executer
    // untouched.
    general.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption version(QStringLiteral("version"));
    general.addOptions({kAide, version});
    const QStringList arguments = QCoreApplication::arguments();
    if (!general.parse(arguments))
        return console.mauvaisUsage(ErreurOptions(general, arguments.mid(1), {}));
    if (general.isSet(version))
        return Afficher(QStringLiteral("cartulane-cli ") + QCoreApplication::applicationVersion(),
                        console);

    QStringList args = general.positionalArguments();
    bool aide = general.isSet(kAide);
    // "aide" followed by a command name shows that command's help; "aide" alone shows the general
    // help.
    if (!args.isEmpty() && args.first() == QLatin1String("aide")) {
        aide = true;
        args.removeFirst();
    }
    if (args.isEmpty())
        return aide ? Afficher(TexteAide(), console)
                    : console.mauvaisUsage(QStringLiteral("Commande manquante."));
    const QString nom = args.takeFirst();
    // Names are compared exactly; a name that matches no command is bad usage.
    for (const Commande &commande : Commandes()) {
        if (commande.nom != nom)
            continue;
        if (aide)
            return Afficher(TexteAideCommande(commande), console);
        return Executer(commande, args, console);
    }
    return console.mauvaisUsage(QStringLiteral("Commande inconnue : ") + nom);
}
