// The commands that only read a catalogue file.
#include "catalogue/container.h"
#include "catalogue/model.h"
#include "cli/commandes.h"
#include "cli/console.h"

#include <QCommandLineParser>

// Prints the key of each node in index order, one per line. A catalogue with no nodes prints
// nothing and still returns 0.
int CommandeDossiers(const QCommandLineParser &ligne, Console &console) {
    const QStringList args = ligne.positionalArguments();
    Catalogue catalogue;
    if (!OuvrirCatalogue(catalogue, args.at(0), console))
        return 1;
    for (qsizetype i = 0; i < catalogue.nombreNoeuds(); ++i)
        console.ligne(catalogue.noeud(i).cle);
    return 0;
}

// The second argument is a folder key in the form the dossiers command prints. An unknown key
// fails with status 1, and this is only checked after the catalogue is read.
int CommandeLister(const QCommandLineParser &ligne, Console &console) {
    const QStringList args = ligne.positionalArguments();
    const QString cle = args.at(1);
    Catalogue catalogue;
    if (!OuvrirCatalogue(catalogue, args.at(0), console))
        return 1;
    if (catalogue.indexNoeud(cle) < 0)
        return console.echec(QStringLiteral("Cartulane - Dossier inconnu"),
                             QStringLiteral("Aucun dossier du catalogue n'a la clé ") + cle);
    // fichiersDuDossier yields indexes into this list. DecouperFiche splits each record into name,
    // size and date for one row.
    const ListeFiches &fiches = catalogue.List2();
    for (const qsizetype i : catalogue.fichiersDuDossier(cle)) {
        const FicheDecoupee f = DecouperFiche(fiches.at(i));
        console.ligne(QStringList{f.NomFichier, f.TexteTaille, f.TexteDate});
    }
    return 0;
}

// The decompressed text goes to stdout chunk by chunk as DecompresserFlux delivers it, so the text
// is never held whole.
int CommandeTexte(const QCommandLineParser &ligne, Console &console) {
    const QString fichier = ligne.positionalArguments().at(0);
    // The reader accepts only a text whose first line begins with "Cartulane": nothing is
    // written before that is known.
    const QByteArray entete("Cartulane");
    QByteArray debut;
    bool formatReconnu = true;
    bool ecritureReussie = true;
    const ResultatConteneur resultat = DecompresserFlux(fichier, [&](QByteArrayView morceau) {
        // Chunks are gathered in debut until the header's length is reached, so a header split
        // across chunks (for example 4 bytes, then 20) is still checked whole.
        if (debut.size() < entete.size()) {
            debut.append(morceau.data(), morceau.size());
            if (debut.size() < entete.size())
                return true;
            formatReconnu = debut.startsWith(entete);
            // The first write sends all of debut, header included. A false result is handed back
            // to DecompresserFlux when the header is wrong or the write failed.
            return formatReconnu && (ecritureReussie = console.octets(debut));
        }
        return ecritureReussie = console.octets(morceau);
    });
    // A write failure is reported before any read result is looked at.
    if (!ecritureReussie)
        return console.echec(QStringLiteral("Cartulane - Erreur d'écriture"),
                             QStringLiteral("Impossible d'écrire le texte du catalogue."));
    // A wrong header counts as an unknown format even when resultat is not ok. Success also needs
    // code 0 and a fully seen header, so a file shorter than "Cartulane" that decompresses fine
    // ends here too.
    if (resultat.ok || !formatReconnu) {
        if (resultat.code == 0 && formatReconnu && debut.size() >= entete.size())
            return 0;
        return console.echec(QStringLiteral("Cartulane - Format non reconnu"),
                             QStringLiteral("Fichier endommagé ou mauvaise version\n"
                                            "Impossible de lire ce fichier."));
    }
    return console.echec(QStringLiteral("Cartulane - Erreur d'ouverture"),
                         QStringLiteral("Impossible d'ouvrir ") + fichier);
}
