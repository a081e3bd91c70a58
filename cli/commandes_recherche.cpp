// The name search and the duplicate search, as the search window runs them.
#include "catalogue/model.h"
#include "cli/commandes.h"
#include "cli/console.h"
#include "search/recherche.h"
#include "search/tous_doubles.h"

namespace {

// Writes each row as it is found: name, size, date, path.
class SortieConsole : public SortieRecherche {
public:
    explicit SortieConsole(Console &console) : console_(console) {}
    void fichier(const QString &fiche) override { ecrire(LigneFichier(fiche)); }
    void dossier(const NoeudDossier &noeud) override { ecrire(LigneDossier(noeud)); }
    // All duplicates: each row begins with the number of its group.
    void groupe(qsizetype numero) override { groupe_ = QString::number(numero); }

private:
    void ecrire(const LigneResultat &l) {
        QStringList champs{l.nom, l.taille, l.date, l.chemin};
        if (!groupe_.isEmpty())
            champs.prepend(groupe_);
        console_.ligne(champs);
    }
    Console &console_;
    QString groupe_;
};

struct OptionValeur {
    bool presente = false;
    QString valeur;
};

// Takes "OPTION VALUE" out of the arguments. Returns a message for bad usage (value
// missing, option repeated), empty when all is well.
QString ExtraireValeur(QStringList &args, const QString &option, OptionValeur &sortie) {
    const qsizetype i = args.indexOf(option);
    if (i < 0)
        return QString();
    if (i + 1 >= args.size())
        return QStringLiteral("Valeur manquante après ") + option;
    sortie = OptionValeur{true, args.at(i + 1)};
    args.remove(i, 2);
    if (args.contains(option))
        return QStringLiteral("Option répétée : ") + option;
    return QString();
}

// The remaining arguments must be exactly `nombre` plain ones.
QString VerifierReste(const QStringList &args, qsizetype nombre, const QString &attendu) {
    const QString inconnue = OptionInconnue(args);
    if (!inconnue.isEmpty())
        return QStringLiteral("Option inconnue : ") + inconnue;
    return args.size() == nombre ? QString() : attendu;
}

Portee PorteeDe(const OptionValeur &lecteur) {
    return Portee{lecteur.presente, lecteur.valeur};
}

} // namespace

int CommandeRechercher(const QStringList &arguments, Console &console) {
    QStringList args = arguments;
    OptionValeur lecteur;
    QString erreur = ExtraireValeur(args, QStringLiteral("--lecteur"), lecteur);
    const bool dossiers = ExtraireOption(args, QStringLiteral("--dossiers"));
    const bool lesDeux = ExtraireOption(args, QStringLiteral("--les-deux"));
    if (erreur.isEmpty() && dossiers && lesDeux)
        erreur = QStringLiteral("--dossiers et --les-deux s'excluent.");
    if (erreur.isEmpty())
        erreur =
            VerifierReste(args, 2, QStringLiteral("rechercher attend un catalogue et un texte."));
    if (!erreur.isEmpty())
        return console.mauvaisUsage(erreur);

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
    criteres.portee = PorteeDe(lecteur);
    SortieConsole sortie(console);
    RechercherNom(catalogue, console.contexte(), criteres, sortie);
    console.ligne(console.dernierStatut());
    return 0;
}

namespace {

// doubles --tous: every group of files with the same name and size (and date).
int TousLesDoubles(QStringList args, Console &console) {
    OptionValeur lecteur;
    QString erreur = ExtraireValeur(args, QStringLiteral("--lecteur"), lecteur);
    CriteresTousDoubles criteres;
    criteres.memeDate = ExtraireOption(args, QStringLiteral("--date"));
    if (erreur.isEmpty())
        erreur = VerifierReste(args, 1, QStringLiteral("doubles --tous attend un catalogue."));
    if (!erreur.isEmpty())
        return console.mauvaisUsage(erreur);
    criteres.portee = PorteeDe(lecteur);

    Catalogue catalogue;
    if (!OuvrirCatalogue(catalogue, args.at(0), console))
        return 1;
    if (const auto refus = RefusRechercheNom(catalogue))
        return console.echec(refus->titre, refus->texte);
    SortieConsole sortie(console);
    RechercherTousDoubles(catalogue, console.contexte(), criteres, sortie);
    console.ligne(console.dernierStatut());
    return 0;
}

} // namespace

int CommandeDoubles(const QStringList &arguments, Console &console) {
    QStringList args = arguments;
    if (ExtraireOption(args, QStringLiteral("--tous")))
        return TousLesDoubles(args, console);
    OptionValeur lecteur, nom, taille, date;
    QString erreur;
    for (auto [option, valeur] : {std::pair{"--lecteur", &lecteur}, std::pair{"--nom", &nom},
                                  std::pair{"--taille", &taille}, std::pair{"--date", &date}})
        if (erreur.isEmpty())
            erreur = ExtraireValeur(args, QLatin1String(option), *valeur);
    if (erreur.isEmpty())
        erreur = VerifierReste(args, 1, QStringLiteral("doubles attend un catalogue."));
    if (!erreur.isEmpty())
        return console.mauvaisUsage(erreur);

    CriteresDoubles criteres;
    criteres.memeNom = nom.presente;
    criteres.nom = nom.valeur;
    criteres.memeTaille = taille.presente;
    criteres.taille = taille.valeur;
    criteres.memeDate = date.presente;
    criteres.date = date.valeur;
    criteres.portee = PorteeDe(lecteur);

    Catalogue catalogue;
    if (!OuvrirCatalogue(catalogue, args.at(0), console))
        return 1;
    if (const auto refus = RefusDoubles(catalogue, criteres))
        return console.echec(refus->titre, refus->texte);
    SortieConsole sortie(console);
    RechercherDoubles(catalogue, console.contexte(), criteres, sortie);
    console.ligne(console.dernierStatut());
    return 0;
}
