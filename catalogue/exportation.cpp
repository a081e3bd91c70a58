/*
 * Exports a catalogue or a result list as CSV or as an HTML page. Each public function builds a
 * writer callback and hands it to VersFichier, which writes through a QSaveFile and commits only
 * when the callback returns true. TestSelection decides from a record or key whether its source is
 * taken. Continuer yields to events by time slice and reports cancellation, which the callbacks
 * turn into nullopt. For HTML, Resumes and Arborescence run over everything first, so the totals
 * and the progress range are known before the page is written.
 */
#include "catalogue/exportation.h"

#include "catalogue/contexte.h"
#include "catalogue/export_csv.h"
#include "catalogue/export_html.h"
#include "catalogue/fiches_flux.h"
#include "catalogue/fichier_sur.h"
#include "catalogue/model.h"
#include "catalogue/valeurs.h"
#include "scan/formats.h"
#include "search/recherche.h"
#include "search/vues_fiche.h"

#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStringList>
#include <vector>

namespace {

// Separates a source's name from the path in keys and records. Every split by source in this file
// uses its first occurrence.
const QLatin1String kSeparateurSource(" : ");

class TestSelection {
public:
    // The byte prefix is built once, so the Exacte test on a record's bytes is a single startsWith
    // with no decoding.
    explicit TestSelection(const SelectionSources &s)
        : mode_(s.mode), nom_(s.nom), prefixeUtf8_((s.nom + kSeparateurSource).toUtf8()),
          portee_(Portee{true, s.nom}) {}
    // The same test on a record's UTF-8 bytes.
    bool contient(QByteArrayView utf8) const {
        switch (mode_) {
        case SelectionSources::Mode::Exacte:
            return utf8.startsWith(prefixeUtf8_);
        case SelectionSources::Mode::Portee:
            // The name's n characters take at most 3n bytes.
            return portee_.contient(
                QString::fromUtf8(utf8.first(qMin(utf8.size(), nom_.size() * 3))));
        // Toutes, and any other mode, takes every record.
        default:
            return true;
        }
    }
    // The text form serves folder keys in the HTML export, through AppartientASource or
    // TestPortee.
    bool contient(QStringView cleOuFiche) const {
        switch (mode_) {
        case SelectionSources::Mode::Exacte:
            return AppartientASource(cleOuFiche, nom_);
        case SelectionSources::Mode::Portee:
            return portee_.contient(cleOuFiche);
        default:
            return true;
        }
    }

private:
    SelectionSources::Mode mode_;
    QString nom_;
    QByteArray prefixeUtf8_;
    TestPortee portee_;
};

// Lets the events run once the time slice is used up; false when the export must stop.
bool Continuer(Contexte &contexte, qint64 position) {
    // Progress is reported only at slice ends. TraitementActif is read after ceder, so a
    // cancellation made while events ran is seen at once.
    if (contexte.finTranche()) {
        contexte.progression(position);
        contexte.ceder();
    }
    return contexte.TraitementActif;
}

// The path of a key or record without its "source : ".
QStringView SansSource(QStringView cle) {
    // Keeps the whole text when there is no separator. For example, "Disque : /a/b" gives "/a/b".
    const qsizetype fin = cle.indexOf(kSeparateurSource);
    return fin < 0 ? cle : cle.mid(fin + kSeparateurSource.size());
}

// Writes through a QSaveFile: the file appears, or is replaced, only once it is whole.
// `ecrire` returns true when written, false on a write failure, nullopt when cancelled.
template <typename Ecrire> ResultatExport VersFichier(const QString &chemin, Ecrire ecrire) {
    QSaveFile fichier(chemin);
    // On an open failure ecrire is never called. Otherwise nullopt maps to Annule, false to Echec,
    // and both discard the partial file.
    if (!fichier.open(QIODevice::WriteOnly))
        return ResultatExport::Echec;
    const std::optional<bool> ecrit = ecrire(fichier);
    if (!ecrit || !*ecrit) {
        fichier.cancelWriting();
        return ecrit ? ResultatExport::Echec : ResultatExport::Annule;
    }
    return ValiderFichier(fichier) ? ResultatExport::Ecrit : ResultatExport::Echec;
}

std::optional<bool> CatalogueCsv(const Catalogue &catalogue, const TestSelection &selection,
                                 QIODevice &appareil, Contexte &contexte) {
    // A shared copy: the records stay as they were even if the list changes meanwhile.
    const ListeFiches fiches = catalogue.List2();
    // Progress runs from 0 to the last index; an empty list gives the range 0 to -1.
    contexte.progressionPlage(0, fiches.size() - 1);
    EcrivainCsv csv(appareil);
    csv.entete();
    for (qsizetype i = 0; i < fiches.size(); ++i) {
        // Checked before every record, including records the selection leaves out, so a large
        // unselected part still yields and can be cancelled.
        if (!Continuer(contexte, i))
            return std::nullopt;
        const QByteArrayView fiche = fiches.octets(i);
        // The test and the CSV row both work on the record's UTF-8 bytes, so nothing is decoded to
        // text here.
        if (selection.contient(fiche))
            csv.fiche(fiche);
    }
    return csv.terminer();
}

// What the page says of a source before its folders.
struct Resume {
    qsizetype fichiers = 0;
    qint64 total = 0;
    // Dates as LecteurValeurs reads them.
    qint64 premiere = 0, derniere = 0;
    // Indexes of the records holding the earliest and the latest date, or -1 until a dated record
    // is met. The page later reads the date text of those records again instead of formatting
    // these numbers.
    qsizetype positionPremiere = -1, positionDerniere = -1;
};

// One pass over the records: the summary of every source chosen, by source name.
QHash<QString, Resume> Resumes(const ListeFiches &fiches, const QStringList &noms,
                               const QLocale &locale) {
    QHash<QString, Resume> resumes;
    // Every chosen name gets an entry up front, so a source with no records still has a zeroed
    // summary. The lookup below fails only for sources outside the selection.
    for (const QString &nom : noms)
        resumes.insert(nom, Resume());
    const LecteurValeurs lecteur(locale);
    QString sourceCourante;
    Resume *courant = nullptr;
    DecodeurFiche decodeur;
    for (qsizetype i = 0; i < fiches.size(); ++i) {
        const QStringView fiche = decodeur.decoder(fiches.octets(i));
        const qsizetype fin = fiche.indexOf(kSeparateurSource);
        // A record without the separator belongs to no source and is not counted.
        if (fin < 0)
            continue;
        // Records of a source stand together: one lookup per run.
        const QStringView source = fiche.left(fin);
        // After an unchosen source courant stays null, so each of its records repeats the lookup
        // and is skipped.
        if (!courant || source != sourceCourante) {
            sourceCourante = source.toString();
            const auto it = resumes.find(sourceCourante);
            courant = it == resumes.end() ? nullptr : &*it;
            if (!courant)
                continue;
        }
        Resume &r = *courant;
        ++r.fichiers;
        const VuesFiche v = DecouperVues(fiche);
        // A size that cannot be read adds 0, yet the record still counts among the files.
        r.total += lecteur.taille(v.taille).value_or(0);
        if (const std::optional<qint64> date = lecteur.date(v.date)) {
            // Strict comparisons keep the first record met when dates tie. The first dated record
            // sets both positions, so they are either both -1 or both set.
            if (r.positionPremiere < 0 || *date < r.premiere) {
                r.premiere = *date;
                r.positionPremiere = i;
            }
            if (r.positionDerniere < 0 || *date > r.derniere) {
                r.derniere = *date;
                r.positionDerniere = i;
            }
        }
    }
    return resumes;
}

// The folders of a source in tree order, each with its depth.
std::vector<std::pair<qsizetype, int>> Arborescence(const Catalogue &catalogue, qsizetype racine) {
    // Depth-first preorder with an explicit stack. Children are pushed in reverse so they are
    // popped in their stored order. For example, root R with children A and B, where A has child
    // C, gives R 0, A 1, C 2, B 1.
    std::vector<std::pair<qsizetype, int>> ordre;
    std::vector<std::pair<qsizetype, int>> pile{{racine, 0}};
    while (!pile.empty()) {
        const auto [noeud, profondeur] = pile.back();
        pile.pop_back();
        ordre.emplace_back(noeud, profondeur);
        const QVector<qsizetype> &enfants = catalogue.enfants(noeud);
        for (auto it = enfants.crbegin(); it != enfants.crend(); ++it)
            pile.emplace_back(*it, profondeur + 1);
    }
    return ordre;
}

// `chemin` adds a fourth column, for result lists whose rows carry four cells.
void EnteteFichiers(EcrivainHtml &html, bool chemin) {
    html.balise(QLatin1String("<table><thead><tr><th>Nom</th><th class=\"n\">Taille (Ko)</th>"
                              "<th>Date</th>"));
    if (chemin)
        html.balise(QLatin1String("<th>Chemin</th>"));
    html.balise(QLatin1String("</tr></thead><tbody>\n"));
}

std::optional<bool> CatalogueHtml(const Catalogue &catalogue, const TestSelection &selection,
                                  const QString &titre, QIODevice &appareil, Contexte &contexte,
                                  const QLocale &locale) {
    const ListeFiches fiches = catalogue.List2();
    QVector<qsizetype> racines;
    QStringList noms;
    // Each root's key is tested, and its source name is taken from the same key. So racines and
    // noms stay index-aligned, and k indexes racines, noms and arbres together.
    for (const qsizetype r : catalogue.racines()) {
        if (selection.contient(catalogue.noeud(r).cle)) {
            racines.append(r);
            noms.append(SourceDe(catalogue.noeud(r).cle));
        }
    }
    const QHash<QString, Resume> resumes = Resumes(fiches, noms, locale);
    std::vector<std::vector<std::pair<qsizetype, int>>> arbres;
    qsizetype totalFichiers = 0, totalDossiers = 0;
    for (qsizetype k = 0; k < racines.size(); ++k) {
        arbres.push_back(Arborescence(catalogue, racines[k]));
        // Every node of a tree counts as a folder, the root included.
        totalDossiers += qsizetype(arbres.back().size());
        totalFichiers += resumes.value(noms[k]).fichiers;
    }
    // The progress range counts the files found by Resumes. Below, ecrits advances once per file
    // row written.
    contexte.progressionPlage(0, totalFichiers - 1);

    EcrivainHtml html(appareil);
    html.debut(titre);
    html.balise(QLatin1String("<p>"));
    html.nombre(totalFichiers);
    html.balise(QLatin1String(" fichiers dans "));
    html.nombre(totalDossiers);
    html.balise(QLatin1String(" dossiers.</p>\n<nav><ul>\n"));
    for (qsizetype k = 0; k < racines.size(); ++k) {
        // Anchors are numbered from 1 in selection order, matching the ids of the section
        // headings, so "source-1" is the first chosen source.
        html.balise(QLatin1String("<li><a href=\"#source-"));
        html.nombre(k + 1);
        html.balise(QLatin1String("\">"));
        html.texte(catalogue.noeud(racines[k]).texte);
        html.balise(QLatin1String("</a></li>\n"));
    }
    html.balise(QLatin1String("</ul></nav>\n"));

    qint64 ecrits = 0;
    for (qsizetype k = 0; k < racines.size(); ++k) {
        const NoeudDossier &racine = catalogue.noeud(racines[k]);
        const Resume r = resumes.value(noms[k]);
        // Only the first heading carries class "premiere", which the print stylesheet lets stay on
        // the current page.
        html.balise(k == 0 ? QLatin1String("<section>\n<h2 class=\"premiere\" id=\"source-")
                           : QLatin1String("<section>\n<h2 id=\"source-"));
        html.nombre(k + 1);
        html.balise(QLatin1String("\">"));
        html.texte(racine.texte);
        html.balise(QLatin1String("</h2>\n<table class=\"resume\"><tbody>\n"));
        html.ligne({u"Chemin", SansSource(racine.cle)});
        html.ligne({u"Fichiers", QString::number(r.fichiers)});
        html.ligne({u"Dossiers", QString::number(arbres[k].size())});
        html.ligne({u"Taille totale", TexteTailleTotale(r.total, locale)});
        // The Dates row is left out when no record of the source had a readable date.
        if (r.positionPremiere >= 0)
            html.ligne({u"Dates", QStringLiteral("du ") +
                                      DecouperVues(fiches.at(r.positionPremiere)).date.toString() +
                                      QStringLiteral(" au ") +
                                      DecouperVues(fiches.at(r.positionDerniere)).date.toString()});
        html.balise(QLatin1String("</tbody></table>\n"));

        for (const auto &[noeud, profondeur] : arbres[k]) {
            const NoeudDossier &dossier = catalogue.noeud(noeud);
            // Indents 1.5em per level, capped at level 12 (18em). For example, depth 3 gives
            // "4.5em".
            const QByteArray retrait =
                " style=\"margin-left:" + QByteArray::number(qMin(profondeur, 12) * 1.5) + "em\"";
            html.balise(QLatin1String("<h3"));
            // The root's heading, at depth 0, gets no indent.
            if (profondeur > 0)
                html.balise(QLatin1String(retrait));
            html.balise(QLatin1String(">"));
            html.texte(SansSource(dossier.cle));
            html.balise(QLatin1String("</h3>\n"));
            const QVector<qsizetype> positions = catalogue.fichiersDuDossier(dossier.cle);
            // A folder without files gets only its heading, not an empty table.
            if (positions.isEmpty())
                continue;
            html.balise(QLatin1String("<div"));
            if (profondeur > 0)
                html.balise(QLatin1String(retrait));
            html.balise(QLatin1String(">"));
            EnteteFichiers(html, false);
            for (const qsizetype p : positions) {
                // ecrits counts rows across all sources, so progress keeps rising from one section
                // to the next.
                if (!Continuer(contexte, ecrits++))
                    return std::nullopt;
                const QString fiche = fiches.at(p);
                const VuesFiche v = DecouperVues(fiche);
                // 0b010 aligns the size column right.
                html.ligne({v.nom, v.taille, v.date}, 0b010);
            }
            html.balise(QLatin1String("</tbody></table></div>\n"));
        }
        html.balise(QLatin1String("</section>\n"));
    }
    return html.terminer();
}

} // namespace

std::optional<FormatExport> FormatExportDe(const QString &chemin) {
    // The suffix after the last dot, lowercased. "Liste.HTM" gives Html, while "liste.csv.gz" has
    // the suffix "gz" and gives none.
    const QString extension = QFileInfo(chemin).suffix().toLower();
    if (extension == QLatin1String("csv"))
        return FormatExport::Csv;
    if (extension == QLatin1String("html") || extension == QLatin1String("htm"))
        return FormatExport::Html;
    return std::nullopt;
}

ResultatExport ExporterCatalogue(const Catalogue &catalogue, const SelectionSources &selection,
                                 FormatExport format, const QString &chemin, const QString &titre,
                                 Contexte &contexte, const QLocale &locale) {
    // Built once, before the file is opened, and used by both formats.
    const TestSelection test(selection);
    contexte.statut(QStringLiteral("Exportation de la liste"));
    return VersFichier(chemin, [&](QIODevice &appareil) {
        return format == FormatExport::Csv
                   ? CatalogueCsv(catalogue, test, appareil, contexte)
                   : CatalogueHtml(catalogue, test, titre, appareil, contexte, locale);
    });
}

ResultatExport ExporterCsvDuFichier(const QString &catalogue, const SelectionSources &selection,
                                    const QString &chemin, Contexte &contexte,
                                    ResultatLecture &lecture) {
    const TestSelection test(selection);
    contexte.statut(QStringLiteral("Exportation de la liste"));
    return VersFichier(chemin, [&](QSaveFile &fichier) -> std::optional<bool> {
        // The writer is held in an optional so the restart callback can destroy it and build a
        // fresh one.
        std::optional<EcrivainCsv> csv(std::in_place, fichier);
        csv->entete();
        // The record callback runs for each record. The second callback may run once, before the
        // file is read again as Windows-1252.
        lecture = ParcourirFiches(
            catalogue, contexte,
            [&](QByteArrayView fiche, const BalayageFiche &balayage) {
                if (test.contient(fiche))
                    csv->fiche(fiche, balayage);
            },
            [&] {
                // The text is read again from its start: so are the rows.
                csv->terminer();
                // The old writer's pending bytes were written just before, so nothing from the
                // first reading comes after the rewind. The file is then written again from offset
                // 0 under a new header.
                fichier.seek(0);
                csv.emplace(fichier);
                csv->entete();
            });
        if (lecture == ResultatLecture::Annule)
            return std::nullopt;
        // terminer here writes the last buffer; a failure there makes the export Echec.
        if (lecture != ResultatLecture::Ok || !csv->terminer())
            return false;
        // A second reading may give fewer bytes than the first.
        return fichier.resize(fichier.pos());
    });
}

ResultatExport ExporterLignes(qsizetype nombre,
                              const std::function<LigneResultat(qsizetype)> &ligne,
                              FormatExport format, const QString &chemin, const QString &titre,
                              const QString &resume, Contexte &contexte) {
    contexte.statut(QStringLiteral("Exportation de la liste"));
    // For zero rows the range is 0 to -1.
    contexte.progressionPlage(0, nombre - 1);
    return VersFichier(chemin, [&](QIODevice &appareil) -> std::optional<bool> {
        if (format == FormatExport::Csv) {
            EcrivainCsv csv(appareil);
            csv.entete();
            for (qsizetype i = 0; i < nombre; ++i) {
                if (!Continuer(contexte, i))
                    return std::nullopt;
                const LigneResultat l = ligne(i);
                const qsizetype fin = l.chemin.indexOf(kSeparateurSource);
                // A path without the separator gives an empty source column and the whole path as
                // the folder.
                csv.ligne(fin < 0 ? QStringView() : QStringView(l.chemin).left(fin),
                          SansSource(l.chemin), l.nom, l.taille, l.date);
            }
            return csv.terminer();
        }
        EcrivainHtml html(appareil);
        html.debut(titre);
        // The summary paragraph is written only when there is text for it.
        if (!resume.isEmpty()) {
            html.balise(QLatin1String("<p>"));
            html.texte(resume);
            html.balise(QLatin1String("</p>\n"));
        }
        EnteteFichiers(html, true);
        for (qsizetype i = 0; i < nombre; ++i) {
            if (!Continuer(contexte, i))
                return std::nullopt;
            const LigneResultat l = ligne(i);
            // 0b0010 aligns the size column right. The path fills the fourth column that
            // EnteteFichiers(html, true) announced.
            html.ligne({l.nom, l.taille, l.date, l.chemin}, 0b0010);
        }
        html.balise(QLatin1String("</tbody></table>\n"));
        return html.terminer();
    });
}
