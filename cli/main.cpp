#include "cli/commandes.h"
#include "cli/console.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

struct Commande {
    const char *nom;
    const char *syntaxe;
    const char *description;
    int (*executer)(const QStringList &, Console &);
};

// One line per command.
const Commande kCommandes[] = {
    {"ajouter", "ajouter CATALOGUE NOM CHEMIN [--sans-sous-dossiers]",
     "Ajoute le dossier CHEMIN au catalogue sous le nom de source NOM (le catalogue est créé "
     "s'il n'existe pas).",
     CommandeAjouter},
    {"supprimer", "supprimer CATALOGUE NOM",
     "Retire du catalogue la source NOM, ses dossiers et ses fichiers.", CommandeSupprimer},
    {"dossiers", "dossiers CATALOGUE",
     "Affiche la clé de chaque dossier, dans l'ordre du catalogue.", CommandeDossiers},
    {"lister", "lister CATALOGUE CLE",
     "Affiche les fichiers du dossier de clé CLE : nom, taille (Ko) et date.", CommandeLister},
    {"texte", "texte CATALOGUE", "Affiche le texte du catalogue tel qu'il est enregistré.",
     CommandeTexte},
    {"convertir", "convertir FICHIER",
     "Convertit un catalogue de la version 1.0 au format 1.1 (FICHIER 1.ctn).", CommandeConvertir},
    {"rechercher", "rechercher CATALOGUE TEXTE [--dossiers | --les-deux] [--lecteur NOM]",
     "Affiche les fichiers (ou les dossiers) dont le nom contient TEXTE, majuscules et "
     "minuscules confondues, dans toutes les sources ou dans celles dont le nom commence par NOM.",
     CommandeRechercher},
    {"doubles",
     "doubles CATALOGUE [--nom N] [--taille T] [--date D] [--lecteur NOM]\n"
     "  doubles CATALOGUE --tous [--date] [--lecteur NOM]",
     "Affiche les fichiers qui ont le nom N, la taille T et/ou la date D (textes du catalogue) ; "
     "avec --tous, chaque groupe de fichiers de même nom et de même taille (et de même date "
     "avec --date), précédés du numéro du groupe, le plus de place perdue d'abord.",
     CommandeDoubles},
    {"actualiser", "actualiser CATALOGUE NOM [--sans-sous-dossiers]",
     "Parcourt à nouveau le dossier de la source NOM, la remplace dans le catalogue et affiche "
     "les changements : + ajouté, - supprimé, ~ taille ou date changée.",
     CommandeActualiser},
};

QString Usage() {
    QString texte = QStringLiteral("Usage : cartulane-cli COMMANDE ARGUMENTS...\n\nCommandes :\n");
    for (const Commande &c : kCommandes)
        texte += QStringLiteral("  ") + QString::fromUtf8(c.syntaxe) + QStringLiteral("\n      ") +
                 QString::fromUtf8(c.description) + QLatin1Char('\n');
    texte.chop(1);
    return texte;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("cartulane-cli"));
    Console console;
    console.definirUsage(Usage());

    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return console.mauvaisUsage(QStringLiteral("Commande manquante."));
    const QString nom = args.takeFirst();
    if (nom == QLatin1String("--help") || nom == QLatin1String("-h") ||
        nom == QLatin1String("aide")) {
        console.ligne(console.usage());
        return 0;
    }
    for (const Commande &c : kCommandes) {
        if (nom != QLatin1String(c.nom))
            continue;
        const int code = c.executer(args, console);
        if (code == 0 && !console.sortieComplete())
            return console.echec(QStringLiteral("Cartulane - Erreur d'écriture"),
                                 QStringLiteral("Impossible d'écrire la sortie de ") + nom);
        return code;
    }
    return console.mauvaisUsage(QStringLiteral("Commande inconnue : ") + nom);
}
