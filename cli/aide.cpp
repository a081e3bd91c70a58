/*
 * Builds the help texts of the command-line tool. The general help lists every command from
 * Commandes() with its syntax and a wrapped description, then a table of the global options and a
 * wrapped paragraph on outputs and exit statuses. The help of one command gives its usage line,
 * its description and a table of its own options followed by -h, --help. Couper does all the
 * wrapping; TableOptions lines the help texts up in one column, and Syntaxe with NomsOption builds
 * the bracketed usage line.
 */
#include "cli/aide.h"

#include "cli/commandes.h"

#include <QList>
#include <QStringList>

namespace {

// At most 79 characters, so each line fits in 80 columns.
constexpr qsizetype kLargeur = 79;

// The words of the text in lines of at most kLargeur characters, each line but the first
// indented by `retrait` spaces; a word longer than a line stays whole.
QString Couper(const QString &texte, qsizetype retrait) {
    QString resultat;
    // Counting starts at `retrait` because the caller has already written that many characters
    // before the first word.
    qsizetype colonne = retrait;
    for (const QString &mot : texte.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Only a word after the first of its line can move down, so a word longer than the line
        // still goes out whole. Example: with retrait 6 at column 75, a five-letter word needs 75
        // + 1 + 5 = 81 > 79 and starts the next line at column 6.
        if (colonne > retrait && colonne + 1 + mot.size() > kLargeur) {
            resultat += QLatin1Char('\n') + QString(retrait, QLatin1Char(' '));
            colonne = retrait;
        } else if (colonne > retrait) {
            resultat += QLatin1Char(' ');
            ++colonne;
        }
        resultat += mot;
        colonne += mot.size();
    }
    return resultat;
}

struct LigneOption {
    QString noms;
    QString aide;
};

// A table of options, names in a column wide enough for the longest.
QString TableOptions(const QList<LigneOption> &lignes) {
    qsizetype largeur = 0;
    for (const LigneOption &l : lignes)
        largeur = qMax(largeur, l.noms.size());
    QString texte = QStringLiteral("Options :\n");
    // Two spaces, then the names padded to the widest plus two, put every help text at column
    // largeur + 4; Couper gets that indent so continuation lines stay in the column. With "-h,
    // --help" (10) the widest, help starts at column 14.
    for (const LigneOption &l : lignes)
        texte += QStringLiteral("  ") + l.noms.leftJustified(largeur + 2) +
                 Couper(l.aide, largeur + 4) + QLatin1Char('\n');
    return texte;
}

QString NomsOption(const OptionCommande &option) {
    // For example "--lecteur NOM"; an option without a value gives its name alone.
    QString noms = QStringLiteral("--") + option.nom;
    if (!option.valeur.isEmpty())
        noms += QLatin1Char(' ') + option.valeur;
    return noms;
}

} // namespace

QString Syntaxe(const Commande &commande) {
    QString syntaxe = commande.nom + QLatin1Char(' ') + commande.arguments;
    for (const OptionCommande &option : commande.options)
        syntaxe += QStringLiteral(" [") + NomsOption(option) + QLatin1Char(']');
    return syntaxe;
}

QString TexteAide() {
    QString texte = QStringLiteral("Usage : cartulane-cli COMMANDE ARGUMENTS...\n"
                                   "        cartulane-cli COMMANDE --help\n"
                                   "        cartulane-cli --version\n\n"
                                   "Commandes :\n");
    for (const Commande &c : Commandes())
        texte += QStringLiteral("  ") + Syntaxe(c) + QStringLiteral("\n      ") +
                 Couper(c.description, 6) + QLatin1Char('\n');
    texte += QLatin1Char('\n') +
             TableOptions({{QStringLiteral("-h, --help"),
                            QStringLiteral("Affiche cette aide, ou celle de la commande qui "
                                           "précède.")},
                           {QStringLiteral("--version"),
                            QStringLiteral("Affiche le nom et la version du programme.")},
                           {QStringLiteral("--"),
                            QStringLiteral("Termine les options : les arguments qui suivent "
                                           "peuvent commencer par « - ».")}}) +
             QLatin1Char('\n') +
             Couper(QStringLiteral("Les résultats vont sur la sortie standard en UTF-8, une "
                                   "ligne par résultat, champs séparés par des tabulations ; "
                                   "les refus et les échecs vont sur la sortie d'erreur. Code "
                                   "de sortie : 0 si la commande a réussi, 1 si elle a été "
                                   "refusée ou a échoué, 2 si l'usage est incorrect."),
                    0);
    return texte;
}

QString TexteAideCommande(const Commande &commande) {
    QList<LigneOption> lignes;
    for (const OptionCommande &option : commande.options)
        lignes.append({NomsOption(option), option.aide});
    // Always last, after the command's own options.
    lignes.append({QStringLiteral("-h, --help"), QStringLiteral("Affiche cette aide.")});
    QString texte = QStringLiteral("Usage : cartulane-cli ") + Syntaxe(commande) +
                    QStringLiteral("\n\n") + Couper(commande.description, 0) +
                    QStringLiteral("\n\n") + TableOptions(lignes);
    // Drops the newline after the last row of the table, so this text ends without one, as
    // TexteAide's does.
    texte.chop(1);
    return texte;
}
