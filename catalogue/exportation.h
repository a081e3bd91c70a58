#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

class Catalogue;
class Contexte;
struct LigneResultat;
enum class ResultatLecture;

// The catalogue as data for other programs: a CSV file for spreadsheets or a web page.
enum class FormatExport { Csv, Html };

// The format that a file name's extension asks for: .csv, or .html and .htm, whatever the
// case; none for any other name.
std::optional<FormatExport> FormatExportDe(const QString &chemin);

// Which sources an export takes.
struct SelectionSources {
    enum class Mode {
        Toutes, // the whole catalogue
        Exacte, // the source named `nom` (the window's selected source)
        Portee  // the sources that the search's "Dans un seul lecteur" rule takes for `nom`
    };
    Mode mode = Mode::Toutes;
    QString nom;
};

enum class ResultatExport {
    Ecrit,  // the file was written whole
    Annule, // TraitementActif went false; no file was written or replaced
    Echec   // the file could not be written; an old file of that name is left whole
};

// Writes the chosen sources to the file, which is replaced only once it is whole. CSV: one
// row per file record, in catalogue order. HTML: the sources in node order, each with a
// summary (files, folders, total size, dates), then its folders in tree order with their
// files; the sizes and dates are read, and the totals written, with `locale`. `titre`
// heads the page. Reports "Exportation de la liste" and progress over the
// records through the context, yields by time slice and stops when TraitementActif goes
// false. The caller sets TraitementActif.
ResultatExport ExporterCatalogue(const Catalogue &catalogue, const SelectionSources &selection,
                                 FormatExport format, const QString &chemin, const QString &titre,
                                 Contexte &contexte, const QLocale &locale = QLocale::system());

// The CSV of a catalogue file, straight from the file (ParcourirFiches): the same bytes as
// ExporterCatalogue gives for the catalogue once read, with memory a few buffers whatever
// the size of the file. `lecture` receives how the reading went; unless it is Ok, the
// export is Echec (or Annule) and no file is written.
ResultatExport ExporterCsvDuFichier(const QString &catalogue, const SelectionSources &selection,
                                    const QString &chemin, Contexte &contexte,
                                    ResultatLecture &lecture);

// Writes the rows of a result list, in the order shown: CSV rows as for a catalogue (a
// folder row gives its name, "[ DOSSIER ]" and no date), or a page with one table.
// `ligne(i)` gives row i of `nombre`; `resume` is written under the page's title.
ResultatExport ExporterLignes(qsizetype nombre,
                              const std::function<LigneResultat(qsizetype)> &ligne,
                              FormatExport format, const QString &chemin, const QString &titre,
                              const QString &resume, Contexte &contexte);
