#pragma once

#include "catalogue/refus.h"
#include "search/comparaison.h"
#include "search/filtres.h"

#include <QString>
#include <optional>

class Catalogue;
class Contexte;
struct NoeudDossier;

// What a name search looks at (the "Rechercher dans : " options).
enum class CibleRecherche { Fichiers, Dossiers, LesDeux };

// The "Chemin : " options: every source, or the sources whose names begin with
// `lecteur` whatever the case (so "CD" takes in "CD2" too).
struct Portee {
    bool unLecteur = false;
    QString lecteur;
};

// The scope test of the searches: a key or record is in scope when its first characters
// equal the chosen source name, whatever the case.
class TestPortee {
public:
    explicit TestPortee(const Portee &portee) : actif_(portee.unLecteur), source_(portee.lecteur) {}
    bool contient(QStringView cleOuFiche) const { return !actif_ || source_.debutDe(cleOuFiche); }
    bool actif() const { return actif_; }

private:
    bool actif_;
    TexteReplie source_;
};

struct CriteresNom {
    QString texte; // as typed; the search drops its leading and trailing spaces
    CibleRecherche cible = CibleRecherche::Fichiers;
    Portee portee;
};

// A ticked criterion holds when the record's field equals its reference text, without
// its leading and trailing spaces, whatever the case.
struct CriteresDoubles {
    bool memeNom = true;
    QString nom;
    bool memeTaille = false;
    QString taille;
    bool memeDate = false;
    QString date;
    Portee portee;
};

// One row of the result list.
struct LigneResultat {
    QString nom;
    QString taille;
    QString date;
    QString chemin;
    bool operator==(const LigneResultat &autre) const {
        return nom == autre.nom && taille == autre.taille && date == autre.date &&
               chemin == autre.chemin;
    }
};

// Row of a file record: name, size text, date text, folder key.
LigneResultat LigneFichier(QStringView fiche);
// Row of a folder node: its text, "[ DOSSIER ]", no date, its key up to and including its
// last separator.
LigneResultat LigneDossier(const NoeudDossier &noeud);
// The "Chemin" text of a folder row.
QString CheminDossier(QStringView cle);

// Receives the matches of a search as they are found, files in record order, then
// folders in node order. A record is handed over as its place in the list searched: a
// sink that keeps it takes the place (ListeFiches::reprendre) and decodes it when shown.
class SortieRecherche {
public:
    virtual ~SortieRecherche() = default;
    virtual void fichier(const ListeFiches &fiches, qsizetype i) = 0;
    virtual void dossier(const NoeudDossier &noeud) = 0;
    // All duplicates: the files that follow, up to the next call, form group `numero`
    // (from 1).
    virtual void groupe(qsizetype numero) { Q_UNUSED(numero) }
};

// The empty-catalogue refusal, shared by both searches.
std::optional<Refus> RefusRechercheNom(const Catalogue &catalogue);
// The checks of a duplicate search, in their order; the first that fails.
std::optional<Refus> RefusDoubles(const Catalogue &catalogue, const CriteresDoubles &criteres);
// True when the name search has nothing to look for (empty or only spaces): it then does
// nothing, without a message.
bool TexteRechercheVide(const QString &texte);

struct BilanRecherche {
    bool termine = false; // false when TraitementActif went false on the way
    qsizetype trouves = 0;
};

// The name search (RechercherNom). Sets TraitementActif, reports status and progress
// through the context, yields by time slice and returns at once, without reporting
// anything more, when TraitementActif goes false. When it runs to its end it puts the
// progress back to 0, reports the final status and clears TraitementActif. The caller
// has made the checks above.
// With options (the "Options" group), a folder, which has no size or date, is in no size
// or date range.
BilanRecherche RechercherNom(const Catalogue &catalogue, Contexte &contexte,
                             const CriteresNom &criteres, SortieRecherche &sortie,
                             const FiltresNom &filtres = FiltresNom());

// The duplicate search: one pass over the records, same reports and cancel.
BilanRecherche RechercherDoubles(const Catalogue &catalogue, Contexte &contexte,
                                 const CriteresDoubles &criteres, SortieRecherche &sortie);

// "Recherche terminée, N fichiers trouvés" (or dossiers, or fichiers et dossiers).
QString StatutFinNom(CibleRecherche cible, qsizetype trouves);
// "Recherche terminée, N fichiers identiques trouvés".
QString StatutFinDoubles(qsizetype trouves);
