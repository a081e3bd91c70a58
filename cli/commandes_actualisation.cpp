// Refreshing a source: walked again, swapped in, and what changed listed.
#include "catalogue/model.h"
#include "catalogue/textes.h"
#include "cli/commandes.h"
#include "cli/console.h"
#include "cli/verrou.h"
#include "scan/actualisation.h"

#include <QCommandLineParser>

namespace {

// "+" for an addition, "-" for a removal, "~" for a modification; the switch breaks for
// Modification so that it and any other value reach the final return.
QString Signe(Changement::Genre genre) {
    switch (genre) {
    case Changement::Ajout:
        return QStringLiteral("+");
    case Changement::Retrait:
        return QStringLiteral("-");
    case Changement::Modification:
        break;
    }
    return QStringLiteral("~");
}

// Sign, kind and path, then the size and date for a file, then the new size and date for a
// modification: a modified file gives seven tab-separated fields.
QStringList Ligne(const Changement &c) {
    QStringList champs{Signe(c.genre),
                       c.dossier ? QStringLiteral("dossier") : QStringLiteral("fichier"), c.chemin};
    if (!c.dossier)
        champs << c.taille << c.date;
    if (c.genre == Changement::Modification)
        champs << c.nouvelleTaille << c.nouvelleDate;
    return champs;
}

} // namespace

int CommandeActualiser(const QCommandLineParser &ligne, Console &console) {
    const QStringList args = ligne.positionalArguments();
    const bool sansSousDossiers = ligne.isSet(QStringLiteral("sans-sous-dossiers"));
    const QString fichier = args.at(0);
    const QString nom = SansEspaces(args.at(1)).toString();

    // The catalogue stays locked from its read to the end of its save.
    VerrouCatalogue verrou(fichier);
    if (!verrou.prendre(console))
        return 1;
    Catalogue catalogue;
    if (!OuvrirCatalogue(catalogue, fichier, console))
        return 1;
    // A refused refresh ends here, before any walk, with the status that console.echec returns.
    if (const auto refus = RefusActualisation(catalogue, nom))
        return console.echec(refus->titre, refus->texte);

    OptionsActualisation options;
    options.NomSource = nom;
    options.sousDossiers = !sansSousDossiers;
    options.locale = console.locale();
    // The parsed locale reaches the walk through the options.
    const BilanActualisation bilan = ActualiserSource(catalogue, console.contexte(), options);
    // The console never cancels: only a failure stops the walk, and the file stays as it was.
    if (bilan.parcours.resultat != ResultatAjout::Termine)
        return console.echec(QStringLiteral("Cartulane - Erreur de lecture"),
                             QStringLiteral("Impossible d'actualiser ") +
                                 bilan.parcours.CheminSource +
                                 QStringLiteral("\nLe catalogue n'a pas été modifié."));
    // Omitted entries only warn: the refreshed catalogue is still saved.
    if (const QString omissions = TexteOmissions(bilan.parcours); !omissions.isEmpty())
        console.avertissement(QStringLiteral("Cartulane - Entrées omises"), omissions);
    if (!EnregistrerCatalogue(catalogue, fichier, console))
        return 1;
    // Changes are printed only once the save has succeeded, so the output never lists the changes
    // of a catalogue left unsaved; the summary line comes last.
    for (const Changement &c : bilan.rapport.changements)
        console.ligne(Ligne(c));
    console.ligne(ResumeActualisation(nom, bilan.rapport));
    return 0;
}
