// The commands that change a catalogue: adding and removing a source.
#include "catalogue/contexte.h"
#include "catalogue/flux_catalogue.h"
#include "catalogue/model.h"
#include "catalogue/textes.h"
#include "cli/commandes.h"
#include "cli/console.h"
#include "cli/verrou.h"
#include "scan/refus_ajout.h"
#include "scan/walker.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace {

// The folder as typed; a relative one is taken from the current folder, since the
// catalogue keeps full paths.
QString CheminAAjouter(const QString &saisi) {
    if (saisi.isEmpty() || QDir::isAbsolutePath(saisi))
        return saisi;
    return QDir::cleanPath(QDir::current().absoluteFilePath(saisi));
}

} // namespace

int CommandeAjouter(const QCommandLineParser &ligne, Console &console) {
    const QStringList args = ligne.positionalArguments();
    const bool sansSousDossiers = ligne.isSet(QStringLiteral("sans-sous-dossiers"));
    const QString fichier = args.at(0);
    const QString nom = SansEspaces(args.at(1)).toString();
    const QString chemin = CheminAAjouter(SansEspaces(args.at(2)).toString());

    VerrouCatalogue verrou(fichier);
    if (!verrou.prendre(console))
        return 1;
    Catalogue catalogue;
    if (QFileInfo::exists(fichier) && !OuvrirCatalogue(catalogue, fichier, console))
        return 1;
    if (const auto refus = RefusAjout(catalogue, nom, chemin))
        return console.echec(refus->titre, refus->texte);

    OptionsAjout options;
    options.NomSource = nom;
    options.DernierChemin = chemin;
    options.sousDossiers = !sansSousDossiers;
    options.locale = console.locale();
    // The text is packed while the walk runs, fed at each of its yields; the new records go
    // straight to the stream, so that they never wait in memory.
    FluxCatalogue flux(catalogue);
    options.recepteurFiches = [&flux, &catalogue](QByteArrayView fiche) {
        if (!flux.fiche(fiche))
            catalogue.ajouterFicheUtf8(fiche);
    };
    console.definirTacheCession([&flux] { flux.alimenter(); });
    const BilanAjout bilan = AjoutSource(catalogue, console.contexte(), options);
    console.definirTacheCession({});
    // The console never cancels: only a failure stops the walk early. The file on disk
    // is then left as it was.
    if (bilan.resultat != ResultatAjout::Termine)
        return console.echec(QStringLiteral("Cartulane - Erreur de lecture"),
                             QStringLiteral("Impossible d'ajouter ") + bilan.CheminSource +
                                 QStringLiteral(" , "));
    const QString fin = console.dernierStatut();
    if (const QString omissions = TexteOmissions(bilan); !omissions.isEmpty())
        console.avertissement(QStringLiteral("Cartulane - Entrées omises"), omissions);
    if (!flux.cloturer()) {
        if (flux.fichesPerdues())
            return EchecEnregistrement(fichier, console);
        // The stream could not follow the catalogue: the usual save writes it.
        if (!EnregistrerCatalogue(catalogue, fichier, console))
            return 1;
    } else {
        // The catalogue is no longer needed: free it while the packing ends.
        catalogue = Catalogue();
        if (flux.ecrire(fichier, console.contexte()) != FluxCatalogue::Fin::Ecrit)
            return EchecEnregistrement(fichier, console);
    }
    console.ligne(fin);
    return 0;
}

int CommandeSupprimer(const QCommandLineParser &ligne, Console &console) {
    const QStringList args = ligne.positionalArguments();
    const QString fichier = args.at(0);
    const QString nom = SansEspaces(args.at(1)).toString();

    VerrouCatalogue verrou(fichier);
    if (!verrou.prendre(console))
        return 1;
    Catalogue catalogue;
    if (!OuvrirCatalogue(catalogue, fichier, console))
        return 1;
    qsizetype racine = -1;
    for (const qsizetype r : catalogue.racines())
        if (catalogue.noeud(r).texte == nom) {
            racine = r;
            break;
        }
    if (racine < 0) {
        const Refus refus = RefusSourceInconnue(nom);
        return console.echec(refus.titre, refus.texte);
    }
    Contexte calme;
    catalogue.supprimerSource(nom, racine, calme);
    if (!EnregistrerCatalogue(catalogue, fichier, console))
        return 1;
    console.ligne(ResumeCatalogue(catalogue));
    return 0;
}
