// The name search and the duplicate search, as the search window runs them.
#include "catalogue/model.h"
#include "cli/commandes.h"
#include "cli/console.h"
#include "search/recherche.h"
#include "search/tous_doubles.h"

#include <QCommandLineParser>

namespace {

// Writes each row as it is found: name, size, date, path.
class SortieConsole : public SortieRecherche {
public:
    explicit SortieConsole(Console &console) : console_(console) {}
    // i indexes fiches; LigneFichier builds the row from that record.
    void fichier(const ListeFiches &fiches, qsizetype i) override {
        ecrire(LigneFichier(fiches.at(i)));
    }
    void dossier(const NoeudDossier &noeud) override { ecrire(LigneDossier(noeud)); }
    // All duplicates: each row begins with the number of its group.
    void groupe(qsizetype numero) override { groupe_ = QString::number(numero); }

private:
    // Once groupe has been called, every later row starts with the last group number given, making
    // five fields; before that a row has four.
    void ecrire(const LigneResultat &l) {
        QStringList champs{l.nom, l.taille, l.date, l.chemin};
        if (!groupe_.isEmpty())
            champs.prepend(groupe_);
        console_.ligne(champs);
    }
    Console &console_;
    QString groupe_;
};

// The flag records whether --lecteur was given. The value is empty when the option is absent,
// because no default value is declared.
Portee PorteeDe(const QCommandLineParser &ligne) {
    return Portee{ligne.isSet(QStringLiteral("lecteur")), ligne.value(QStringLiteral("lecteur"))};
}

// The options of the name search. Returns a message for bad usage, empty when all is well.
QString LireFiltres(const QCommandLineParser &ligne, const QLocale &locale, FiltresNom &filtres) {
    // generique is a plain switch. Every other filter keeps the value FiltresNom was built with
    // unless its option is given.
    filtres.generique = ligne.isSet(QStringLiteral("generique"));
    const LecteurValeurs lecteur(locale);
    // Both size bounds share one loop, each entry pairing the option name with a pointer to the
    // field it fills. The values are read with the environment's locale.
    for (auto [option, borne] : {std::pair{"taille-min", &filtres.tailleMin},
                                 std::pair{"taille-max", &filtres.tailleMax}}) {
        if (!ligne.isSet(QLatin1String(option)))
            continue;
        const QString valeur = ligne.value(QLatin1String(option));
        *borne = lecteur.taille(valeur);
        // An empty result from lecteur.taille means the value was not understood. The message then
        // names the option and repeats the value as typed.
        if (!*borne)
            return QStringLiteral("Taille en Ko invalide pour --%1 : %2")
                .arg(QLatin1String(option), valeur);
    }
    for (auto [option, jour] :
         {std::pair{"depuis", &filtres.depuis}, std::pair{"jusqu-au", &filtres.jusquAu}}) {
        if (!ligne.isSet(QLatin1String(option)))
            continue;
        const QString valeur = ligne.value(QLatin1String(option));
        // The format is day/month/year with a four-digit year. An impossible day, such as the 31st
        // of a 30-day month, gives an invalid date and a refusal.
        const QDate date = QDate::fromString(valeur, QStringLiteral("d/M/yyyy"));
        if (!date.isValid())
            return QStringLiteral("Date invalide pour --%1 : %2 (JJ/MM/AAAA attendu)")
                .arg(QLatin1String(option), valeur);
        *jour = date;
    }
    return QString();
}

} // namespace

// Options are checked before the catalogue is opened, so bad usage returns 2 without reading the
// file. The search text is only checked after RefusRechercheNom has accepted the catalogue.
int CommandeRechercher(const QCommandLineParser &ligne, Console &console) {
    const QStringList args = ligne.positionalArguments();
    const bool dossiers = ligne.isSet(QStringLiteral("dossiers"));
    const bool lesDeux = ligne.isSet(QStringLiteral("les-deux"));
    if (dossiers && lesDeux)
        return console.mauvaisUsage(QStringLiteral("--dossiers et --les-deux s'excluent."));
    FiltresNom filtres;
    const QString erreur = LireFiltres(ligne, console.locale(), filtres);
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
    // Files are the default target. --dossiers or --les-deux change it, and giving both was
    // refused above.
    criteres.cible = dossiers  ? CibleRecherche::Dossiers
                     : lesDeux ? CibleRecherche::LesDeux
                               : CibleRecherche::Fichiers;
    criteres.portee = PorteeDe(ligne);
    SortieConsole sortie(console);
    // Rows reach stdout through sortie as they are found. After them, the last status line the
    // core reported closes the output.
    RechercherNom(catalogue, console.contexte(), criteres, sortie, filtres);
    console.ligne(console.dernierStatut());
    return 0;
}

namespace {

// doubles --tous: every group of files with the same name and size (and date).
int TousLesDoubles(const QCommandLineParser &ligne, Console &console) {
    // --tous takes only --date and --lecteur; --nom or --taille make the command bad usage before
    // the catalogue is read.
    if (ligne.isSet(QStringLiteral("nom")) || ligne.isSet(QStringLiteral("taille")))
        return console.mauvaisUsage(QStringLiteral("--nom et --taille ne vont pas avec --tous."));
    CriteresTousDoubles criteres;
    criteres.memeDate = ligne.isSet(QStringLiteral("date"));
    criteres.portee = PorteeDe(ligne);

    Catalogue catalogue;
    if (!OuvrirCatalogue(catalogue, ligne.positionalArguments().at(0), console))
        return 1;
    if (const auto refus = RefusRechercheNom(catalogue))
        return console.echec(refus->titre, refus->texte);
    SortieConsole sortie(console);
    RechercherTousDoubles(catalogue, console.contexte(), criteres, sortie);
    console.ligne(console.dernierStatut());
    return 0;
}

} // namespace

int CommandeDoubles(const QCommandLineParser &ligne, Console &console) {
    // --tous hands the whole command to TousLesDoubles, so none of the criteria below are read in
    // that case.
    if (ligne.isSet(QStringLiteral("tous")))
        return TousLesDoubles(ligne, console);
    CriteresDoubles criteres;
    // Each of --nom, --taille and --date sets a flag and a text. When the option is parsed without
    // a value, its text stays empty.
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
    // RefusDoubles judges the combination of criteria only once the catalogue is read, and a
    // refusal ends the command with status 1.
    if (const auto refus = RefusDoubles(catalogue, criteres))
        return console.echec(refus->titre, refus->texte);
    SortieConsole sortie(console);
    RechercherDoubles(catalogue, console.contexte(), criteres, sortie);
    console.ligne(console.dernierStatut());
    return 0;
}
