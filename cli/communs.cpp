/*
 * Helpers shared by the commands, for reading and saving a catalogue and for turning the core's
 * results into console messages. OuvrirCatalogue reads through LireCatalogue and passes the result
 * to SignalerLecture, which prints any failure and reports success as a bool. EnregistrerCatalogue
 * does the same for writing. EchecEnregistrement is the save-failure message, which commands can
 * also return directly. The callers turn a false into exit status 1.
 */
#include "catalogue/catalogue_file.h"
#include "catalogue/contexte.h"
#include "cli/commandes.h"
#include "cli/console.h"

bool OuvrirCatalogue(Catalogue &catalogue, const QString &chemin, Console &console) {
    // The context is marked active before LireCatalogue runs its loop with it.
    console.contexte().TraitementActif = true;
    return SignalerLecture(LireCatalogue(catalogue, chemin, console.contexte()), chemin, console);
}

bool SignalerLecture(ResultatLecture resultat, const QString &chemin, Console &console) {
    switch (resultat) {
    case ResultatLecture::Ok:
        return true;
    case ResultatLecture::FormatNonReconnu:
        console.echec(QStringLiteral("Cartulane - Format non reconnu"),
                      QStringLiteral("Fichier endommagé ou mauvaise version\n"
                                     "Impossible de lire ce fichier."));
        return false;
    // A cancelled read is reported like a failed open; the console's context never cancels.
    case ResultatLecture::Echec:
    case ResultatLecture::Annule:
        break;
    }
    console.echec(QStringLiteral("Cartulane - Erreur d'ouverture"),
                  QStringLiteral("Impossible d'ouvrir ") + chemin);
    return false;
}

bool EnregistrerCatalogue(const Catalogue &catalogue, const QString &chemin, Console &console) {
    console.contexte().TraitementActif = true;
    // A catalogue too long to write gets its own text; any other write failure gets the
    // read-only-or-missing message.
    switch (EcrireCatalogueDetaille(catalogue, chemin, console.contexte())) {
    case ResultatEcriture::Faite:
        return true;
    case ResultatEcriture::TropLong:
        console.echec(QStringLiteral("Cartulane - Erreur Enregistrement"),
                      TexteCatalogueTropLong(chemin));
        break;
    case ResultatEcriture::Echec:
        EchecEnregistrement(chemin, console);
        break;
    }
    return false;
}

// Returns 1 through echec, so a command can return its result as its exit status.
int EchecEnregistrement(const QString &chemin, Console &console) {
    return console.echec(QStringLiteral("Cartulane - Erreur Enregistrement"),
                         QStringLiteral("Impossible d'enregistrer ") + chemin +
                             QStringLiteral("\nFichier en lecture seule ou absent."));
}
