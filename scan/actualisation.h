#pragma once

#include "scan/walker.h"
#include "search/recherche.h"

#include <QLocale>
#include <QString>
#include <QVector>
#include <optional>

class Catalogue;
class Contexte;

// One difference between a source as catalogued and the same source walked again.
struct Changement {
    enum Genre { Ajout, Retrait, Modification };
    Genre genre = Ajout;
    bool dossier = false;
    // A folder's key, or a file's record up to its first star.
    QString chemin;
    // Texts of the file: those it has for an added one, those it had for a removed or
    // changed one.
    QString taille;
    QString date;
    // The new texts of a changed file.
    QString nouvelleTaille;
    QString nouvelleDate;
};

// Folders added, then folders removed, then files added, removed and changed, each kind
// in catalogue order (the new one for what was added or changed, the old one otherwise).
struct RapportActualisation {
    QVector<Changement> changements;
    qsizetype nombre(Changement::Genre genre, bool dossier) const;
};

struct BilanActualisation {
    // The walk's outcome, path and entries left out; Erreur without a walk for an unknown
    // source.
    BilanAjout parcours;
    RapportActualisation rapport;
};

// Index of the root node of the source with exactly this name, or -1.
qsizetype RacineDeSource(const Catalogue &catalogue, const QString &nom);

// Why the source cannot be refreshed, or none: no source of that name ("Cartulane -
// Source inconnue"), or its path not ready (the add dialog's "Cartulane - Non prêt").
std::optional<Refus> RefusActualisation(const Catalogue &catalogue, const QString &nom);

// Whether a refresh from the window walks the subfolders: it does when the source has
// folders below its root, as a source added with its subfolders mostly has.
bool SourceAvecSousDossiers(const Catalogue &catalogue, qsizetype racine);

struct OptionsActualisation {
    QString NomSource; // checked by RefusActualisation
    bool sousDossiers = true;
    QLocale locale = QLocale::system();
};

// Walks the source's path (its root key's path) again into a catalogue of its own, as a
// new add of that name would, then swaps it in: the source's folders and records become
// exactly what that add gives, at the source's place among the sources; every other
// source keeps its nodes, records and order. Termine: the report lists the changes, the
// summary and the final status (ResumeActualisation) are reported through the context,
// which the walk has already taken out of the busy state. Annule or Erreur: the catalogue
// is left exactly as it was (the caller shows the failure).
BilanActualisation ActualiserSource(Catalogue &catalogue, Contexte &contexte,
                                    const OptionsActualisation &options);

// "Source [ NOM ] actualisée : 1 dossiers ajoutés, ..." or "... : aucun changement".
QString ResumeActualisation(const QString &nom, const RapportActualisation &rapport);
