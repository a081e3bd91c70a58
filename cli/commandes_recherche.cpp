// The name search and the duplicate search, as the search window runs them.
#include "catalogue/model.h"
#include "cli/commandes.h"
#include "cli/console.h"
#include "search/recherche.h"

#include <QCommandLineParser>

namespace {

// Writes each row as it is found: name, size, date, path.
class SortieConsole : public SortieRecherche {
public:
    explicit SortieConsole(Console &console) : console_(console) {}
    void fichier(const QString &fiche) override { ecrire(LigneFichier(fiche)); }
    void dossier(const NoeudDossier &noeud) override { ecrire(LigneDossier(noeud)); }

private:
    void ecrire(const LigneResultat &l) {
        console_.ligne(QStringList{l.nom, l.taille, l.date, l.chemin});
    }
    Console &console_;
};

Portee PorteeDe(const QCommandLineParser &ligne) {
    return Portee{ligne.isSet(QStringLiteral("lecteur")), ligne.value(QStringLiteral("lecteur"))};
}

} // namespace

int CommandeRechercher(const QCommandLineParser &ligne, Console &console) {
    const QStringList args = ligne.positionalArguments();
    const bool dossiers = ligne.isSet(QStringLiteral("dossiers"));
    const bool lesDeux = ligne.isSet(QStringLiteral("les-deux"));
    if (dossiers && lesDeux)
        return console.mauvaisUsage(QStringLiteral("--dossiers et --les-deux s'excluent."));

    Catalogue catalogue;
    if (!OuvrirCatalogue(catalogue, args.at(0), console))
        return 1;
    if (const auto refus = RefusRechercheNom(catalogue))
        return console.echec(refus->titre, refus->texte);
    if (TexteRechercheVide(args.at(1)))
        return console.mauvaisUsage(QStringLiteral("Le texte à rechercher est vide."));

    CriteresNom criteres;
    criteres.texte = args.at(1);
    criteres.cible = dossiers  ? CibleRecherche::Dossiers
                     : lesDeux ? CibleRecherche::LesDeux
                               : CibleRecherche::Fichiers;
    criteres.portee = PorteeDe(ligne);
    SortieConsole sortie(console);
    RechercherNom(catalogue, console.contexte(), criteres, sortie);
    console.ligne(console.dernierStatut());
    return 0;
}

int CommandeDoubles(const QCommandLineParser &ligne, Console &console) {
    CriteresDoubles criteres;
    criteres.memeNom = ligne.isSet(QStringLiteral("nom"));
    criteres.nom = ligne.value(QStringLiteral("nom"));
    criteres.memeTaille = ligne.isSet(QStringLiteral("taille"));
    criteres.taille = ligne.value(QStringLiteral("taille"));
    criteres.memeDate = ligne.isSet(QStringLiteral("date"));
    criteres.date = ligne.value(QStringLiteral("date"));
    criteres.portee = PorteeDe(ligne);

    Catalogue catalogue;
    if (!OuvrirCatalogue(catalogue, ligne.positionalArguments().at(0), console))
        return 1;
    if (const auto refus = RefusDoubles(catalogue, criteres))
        return console.echec(refus->titre, refus->texte);
    SortieConsole sortie(console);
    RechercherDoubles(catalogue, console.contexte(), criteres, sortie);
    console.ligne(console.dernierStatut());
    return 0;
}
