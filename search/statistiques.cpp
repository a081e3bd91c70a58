#include "search/statistiques.h"

#include "catalogue/contexte.h"
#include "catalogue/model.h"
#include "catalogue/valeurs.h"
#include "search/vues_fiche.h"

#include <QStringList>
#include <algorithm>
#include <string>
#include <unordered_map>

namespace {

// A large file met so far: its size and its record's position.
struct Gros {
    qint64 taille;
    qsizetype position;
    // Larger first; among equals, the earlier record first.
    bool avant(const Gros &autre) const {
        return taille != autre.taille ? taille > autre.taille : position < autre.position;
    }
};

// The extension of a name, case folded into `pli`: the text after its last dot, when that
// dot is neither the first nor the last character (".profile" has none).
void Extension(QStringView nom, std::u16string &pli) {
    pli.clear();
    const qsizetype point = nom.lastIndexOf(QLatin1Char('.'));
    if (point <= 0 || point == nom.size() - 1)
        return;
    for (const QChar c : nom.mid(point + 1)) {
        const char16_t u = c.unicode();
        pli.push_back(u < 0x80 ? (u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u)
                               : char16_t(c.toCaseFolded().unicode()));
    }
}

} // namespace

BilanStatistiques CalculerStatistiques(const Catalogue &catalogue, const QString &source,
                                       Contexte &contexte, const QLocale &locale) {
    BilanStatistiques bilan;
    StatistiquesSource &s = bilan.statistiques;
    const LecteurValeurs lecteur(locale);
    const bool toutes = source.isEmpty();

    for (qsizetype k = 0; k < catalogue.nombreNoeuds(); ++k)
        if (toutes || AppartientASource(catalogue.noeud(k).cle, source))
            ++s.dossiers;

    // Heap of the largest files so far, its top the smallest of them.
    std::vector<Gros> gros;
    const auto plusPetitEnHaut = [](const Gros &a, const Gros &b) { return a.avant(b); };
    std::unordered_map<std::u16string, qsizetype> parExtension;
    std::u16string pli;
    qint64 datePremiere = 0, dateDerniere = 0;
    qsizetype positionPremiere = -1, positionDerniere = -1;

    // A shared copy: the records stay as they were even if the list changes meanwhile.
    const QStringList fiches = catalogue.List2();
    contexte.progressionPlage(0, fiches.size() - 1);
    for (qsizetype i = 0; i < fiches.size(); ++i) {
        if (contexte.finTranche()) {
            contexte.progression(i);
            contexte.ceder();
            if (!contexte.TraitementActif)
                return bilan;
        }
        const QString &fiche = fiches.at(i);
        if (!toutes && !AppartientASource(fiche, source))
            continue;
        ++s.fichiers;
        const VuesFiche v = DecouperVues(fiche);

        const std::optional<qint64> taille = lecteur.taille(v.taille);
        if (taille) {
            s.total += *taille;
            const Gros g{*taille, i};
            if (gros.size() < size_t(kNombrePlusGros)) {
                gros.push_back(g);
                std::push_heap(gros.begin(), gros.end(), plusPetitEnHaut);
            } else if (g.avant(gros.front())) {
                std::pop_heap(gros.begin(), gros.end(), plusPetitEnHaut);
                gros.back() = g;
                std::push_heap(gros.begin(), gros.end(), plusPetitEnHaut);
            }
        } else {
            ++s.taillesIllisibles;
        }

        Extension(v.nom, pli);
        auto entree = parExtension.find(pli);
        if (entree == parExtension.end()) {
            entree = parExtension.emplace(pli, s.extensions.size()).first;
            s.extensions.append(TailleExtension{QString::fromStdU16String(pli), 0, 0});
        }
        TailleExtension &e = s.extensions[entree->second];
        ++e.nombre;
        e.total += taille.value_or(0);

        if (const std::optional<qint64> date = lecteur.date(v.date)) {
            if (positionPremiere < 0 || *date < datePremiere) {
                datePremiere = *date;
                positionPremiere = i;
            }
            if (positionDerniere < 0 || *date > dateDerniere) {
                dateDerniere = *date;
                positionDerniere = i;
            }
        } else {
            ++s.datesIllisibles;
        }
    }

    if (positionPremiere >= 0) {
        s.datePremiere = DecouperVues(fiches.at(positionPremiere)).date.toString();
        s.dateDerniere = DecouperVues(fiches.at(positionDerniere)).date.toString();
    }
    std::sort(gros.begin(), gros.end(), [](const Gros &a, const Gros &b) { return a.avant(b); });
    for (const Gros &g : gros)
        s.plusGros.append(LigneFichier(fiches.at(g.position)));
    std::sort(s.extensions.begin(), s.extensions.end(),
              [](const TailleExtension &a, const TailleExtension &b) {
                  if (a.total != b.total)
                      return a.total > b.total;
                  if (a.nombre != b.nombre)
                      return a.nombre > b.nombre;
                  return a.extension < b.extension;
              });
    bilan.termine = true;
    return bilan;
}

QString NomExtension(const QString &extension) {
    return extension.isEmpty() ? QStringLiteral("(sans extension)") : QLatin1Char('.') + extension;
}
