/*
 * Runs the name search and the duplicate search over the catalogue's records, checks their
 * criteria beforehand, builds result rows and writes the final status texts. The caller runs
 * RefusRechercheNom or RefusDoubles and TexteRechercheVide first. The searches then set
 * TraitementActif, walk a shared copy of the records with one DecodeurFiche, keep the records that
 * pass the scope test and hand each one to the SortieRecherche. After every item they call
 * Continuer, so clearing TraitementActif stops them at once. Only a search that runs to its end
 * calls TerminerRecherche with its StatutFin text.
 */
#include "search/recherche.h"

#include "catalogue/contexte.h"
#include "catalogue/model.h"
#include "search/comparaison.h"
#include "search/parcours.h"
#include "search/vues_fiche.h"

#include <QStringList>

namespace {

// The title of every refusal in RefusDoubles after the empty-catalogue check.
const QString kTitreOption = QStringLiteral("Cartulane - Option manquante");

} // namespace

// Cuts the record once and moves its four fields into the row; the folder key becomes the "Chemin"
// column.
LigneResultat LigneFichier(QStringView fiche) {
    FicheDecoupee f = DecouperFiche(fiche);
    return {std::move(f.NomFichier), std::move(f.TexteTaille), std::move(f.TexteDate),
            std::move(f.CleDossier)};
}

// Keeps the key up to and including its last separator: when DernierSeparateur gives 6, the first
// 7 characters.
QString CheminDossier(QStringView cle) {
    return cle.left(vues_fiche_detail::DernierSeparateur(cle) + 1).toString();
}

LigneResultat LigneDossier(const NoeudDossier &noeud) {
    return {noeud.texte, QStringLiteral("[ DOSSIER ]"), QString(), CheminDossier(noeud.cle)};
}

std::optional<Refus> RefusRechercheNom(const Catalogue &catalogue) {
    // Only the record count decides: a catalogue that holds folders but no records is still
    // refused.
    if (catalogue.nombreFiches() == 0)
        return Refus{QStringLiteral("Cartulane - Recherche"),
                     QStringLiteral("Aucun fichier à rechercher, ouvrez une liste existante\n"
                                    "ou créez en une nouvelle en cliquant sur Ajouter.")};
    return std::nullopt;
}

std::optional<Refus> RefusDoubles(const Catalogue &catalogue, const CriteresDoubles &c) {
    if (auto refus = RefusRechercheNom(catalogue))
        return refus;
    if (!c.memeNom && !c.memeTaille && !c.memeDate)
        return Refus{kTitreOption, QStringLiteral("Cochez au moins un type de comparaison")};
    // A box is empty only when it holds nothing at all: spaces pass.
    if (c.memeNom && c.nom.isEmpty())
        return Refus{kTitreOption,
                     QStringLiteral("Tapez un nom de fichier ou décochez cette option")};
    // The date is checked before the size, so when both boxes are empty the date message comes
    // first.
    if (c.memeDate && c.date.isEmpty())
        return Refus{kTitreOption, QStringLiteral("Tapez une date ou décochez cette option")};
    if (c.memeTaille && c.taille.isEmpty())
        return Refus{kTitreOption, QStringLiteral("Tapez une taille ou décochez cette option")};
    return std::nullopt;
}

// A text of spaces alone is empty once SansEspaces has run, so the search is skipped.
bool TexteRechercheVide(const QString &texte) {
    return SansEspaces(texte).isEmpty();
}

BilanRecherche RechercherNom(const Catalogue &catalogue, Contexte &contexte,
                             const CriteresNom &criteres, SortieRecherche &sortie,
                             const FiltresNom &filtres) {
    const TestPortee portee(criteres.portee);
    const TexteReplie texte(SansEspaces(criteres.texte));
    BilanRecherche bilan;
    // Set before any pass: Continuer returns this flag, so a caller that clears it stops the
    // search.
    contexte.TraitementActif = true;

    // One pass over the records, in UTF-8, with the given test; false when the search must
    // stop. A record is decoded only as far as the test needs, and whole once it matches.
    const auto parcourir = [&](const auto &convient) {
        // A shared copy: the records stay as they were even if the list changes meanwhile.
        const ListeFiches fiches = catalogue.List2();
        // The range matches the positions i that Continuer reports.
        contexte.progressionPlage(0, fiches.size() - 1);
        DecodeurFiche decodeur;
        for (qsizetype i = 0; i < fiches.size(); ++i) {
            // The test gets the raw UTF-8 bytes; a match is handed over by its position, not as
            // decoded text.
            if (convient(fiches.octets(i), decodeur)) {
                sortie.fichier(fiches, i);
                ++bilan.trouves;
            }
            // Runs after every record, matched or not; when it is false the search returns without
            // a final status, and bilan.termine stays false.
            if (!Continuer(contexte, i))
                return false;
        }
        return true;
    };

    // The file pass runs for Fichiers and LesDeux.
    if (criteres.cible != CibleRecherche::Dossiers) {
        contexte.statut(QStringLiteral("Recherche des fichiers en cours..."));
        bool continuer;
        if (!filtres.actifs()) {
            continuer = parcourir([&](QByteArrayView fiche, DecodeurFiche &decodeur) {
                // When every source counts, the scope test is skipped and the record is not
                // decoded for it.
                if (portee.actif() && !portee.contient(decodeur.decoder(fiche)))
                    return false;
                return texte.contenuDans(NomDeFiche(fiche), decodeur);
            });
        } else {
            // With options, the scope, the pattern and the ranges all read text, so each record is
            // decoded whole.
            const TestPlages plages(filtres);
            continuer = parcourir([&](QByteArrayView octets, DecodeurFiche &decodeur) {
                const QStringView fiche = decodeur.decoder(octets);
                if (!portee.contient(fiche))
                    return false;
                VuesFiche v;
                qsizetype finCle = 0;
                // finCle marks where the name ends; TailleEtDate starts from there, so size and
                // date are cut only after the name has matched.
                v.nom = NomDeFiche(fiche, &finCle);
                if (!(filtres.generique ? texte.motifDe(v.nom) : texte.contenuDans(v.nom)))
                    return false;
                // With only the pattern option there is no range to test.
                if (!filtres.plages())
                    return true;
                TailleEtDate(fiche, finCle, v);
                return plages.contient(v.taille, v.date);
            });
        }
        // If the file pass stopped, the folders are never searched.
        if (!continuer)
            return bilan;
    }

    if (criteres.cible != CibleRecherche::Fichiers) {
        contexte.statut(QStringLiteral("Recherche des dossiers en cours..."));
        // The progress restarts at 0. Nodes report k + 1, so with 3 nodes the reports are 1, 2 and
        // 3 over the range 0 to 3.
        contexte.progression(0);
        contexte.progressionPlage(0, catalogue.nombreNoeuds());
        // With any size or date range a folder never matches. With the pattern option alone the
        // pattern applies to the folder name.
        const auto nomConvient = [&](const QString &nom) {
            if (!filtres.actifs())
                return texte.contenuDans(nom);
            return !filtres.plages() &&
                   (filtres.generique ? texte.motifDe(nom) : texte.contenuDans(nom));
        };
        for (qsizetype k = 0; k < catalogue.nombreNoeuds(); ++k) {
            const NoeudDossier &noeud = catalogue.noeud(k);
            if (portee.contient(noeud.cle) && nomConvient(noeud.texte)) {
                sortie.dossier(noeud);
                ++bilan.trouves;
            }
            if (!Continuer(contexte, k + 1))
                return bilan;
        }
    }

    // Reached only when every pass ran to its end; the count covers files and folders together.
    TerminerRecherche(contexte, StatutFinNom(criteres.cible, bilan.trouves));
    bilan.termine = true;
    return bilan;
}

BilanRecherche RechercherDoubles(const Catalogue &catalogue, Contexte &contexte,
                                 const CriteresDoubles &criteres, SortieRecherche &sortie) {
    const TestPortee portee(criteres.portee);
    // Each reference text is trimmed once; egalA then compares it with the whole field, whatever
    // the case.
    const TexteReplie nom(SansEspaces(criteres.nom));
    const TexteReplie taille(SansEspaces(criteres.taille));
    const TexteReplie date(SansEspaces(criteres.date));
    BilanRecherche bilan;
    contexte.TraitementActif = true;

    const ListeFiches fiches = catalogue.List2();
    contexte.statut(QStringLiteral("Recherche des fichiers en double en cours..."));
    contexte.progressionPlage(0, fiches.size() - 1);
    DecodeurFiche decodeur;
    for (qsizetype i = 0; i < fiches.size(); ++i) {
        // Each record is decoded whole, since the scope and all three fields are read on the text.
        const QStringView fiche = decodeur.decoder(fiches.octets(i));
        if (portee.contient(fiche)) {
            // The name first: it rules out nearly every record before the rest is cut.
            VuesFiche v;
            qsizetype finCle = 0;
            v.nom = NomDeFiche(fiche, &finCle);
            // An unticked criterion holds for every record. With only memeTaille ticked, every
            // record in scope is cut and only its size is compared.
            if (!criteres.memeNom || nom.egalA(v.nom)) {
                TailleEtDate(fiche, finCle, v);
                if ((!criteres.memeTaille || taille.egalA(v.taille)) &&
                    (!criteres.memeDate || date.egalA(v.date))) {
                    sortie.fichier(fiches, i);
                    ++bilan.trouves;
                }
            }
        }
        if (!Continuer(contexte, i))
            return bilan;
    }

    TerminerRecherche(contexte, StatutFinDoubles(bilan.trouves));
    bilan.termine = true;
    return bilan;
}

QString StatutFinNom(CibleRecherche cible, qsizetype trouves) {
    QString fin;
    switch (cible) {
    case CibleRecherche::Fichiers:
        fin = QStringLiteral(" fichiers trouvés");
        break;
    case CibleRecherche::Dossiers:
        fin = QStringLiteral(" dossiers trouvés");
        break;
    case CibleRecherche::LesDeux:
        fin = QStringLiteral(" fichiers et dossiers trouvés");
        break;
    }
    // With LesDeux and 5 matches: "Recherche terminée, 5 fichiers et dossiers trouvés".
    return QStringLiteral("Recherche terminée, ") + QString::number(trouves) + fin;
}

QString StatutFinDoubles(qsizetype trouves) {
    // The noun stays plural whatever the count, so 1 gives "1 fichiers identiques trouvés".
    return QStringLiteral("Recherche terminée, ") + QString::number(trouves) +
           QStringLiteral(" fichiers identiques trouvés");
}
