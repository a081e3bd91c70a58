// The catalogue as data: export to a CSV file or a web page, and a source's statistics.
#include "catalogue/catalogue_file.h"
#include "catalogue/contexte.h"
#include "catalogue/exportation.h"
#include "catalogue/model.h"
#include "cli/commandes.h"
#include "cli/console.h"
#include "scan/formats.h"
#include "search/statistiques.h"

#include <QCommandLineParser>
#include <QFileInfo>

// The first plain argument is the catalogue and the second is the output file, whose extension
// picks the format through FormatExportDe. An unknown extension is bad usage (status 2) before the
// catalogue is touched.
int CommandeExporter(const QCommandLineParser &ligne, Console &console) {
    const QStringList args = ligne.positionalArguments();
    const QString &catalogue = args.at(0);
    const QString &fichier = args.at(1);
    const std::optional<FormatExport> format = FormatExportDe(fichier);
    if (!format)
        return console.mauvaisUsage(
            QStringLiteral("Le fichier d'exportation doit finir par .csv, .html ou .htm : ") +
            fichier);
    // The default selection is kept unless --lecteur is given; then the selection takes
    // Mode::Portee with that option's value.
    SelectionSources selection;
    if (ligne.isSet(QStringLiteral("lecteur")))
        selection = {SelectionSources::Mode::Portee, ligne.value(QStringLiteral("lecteur"))};

    Contexte &contexte = console.contexte();
    // The CSV path never calls OuvrirCatalogue, so the flag has to be set here for the read it
    // does itself.
    contexte.TraitementActif = true;
    ResultatExport resultat;
    if (*format == FormatExport::Csv) {
        // Straight from the file: the catalogue is never held in memory.
        ResultatLecture lecture = ResultatLecture::Ok;
        resultat = ExporterCsvDuFichier(catalogue, selection, fichier, contexte, lecture);
        if (!SignalerLecture(lecture, catalogue, console))
            return 1;
    } else {
        Catalogue c;
        if (!OuvrirCatalogue(c, catalogue, console))
            return 1;
        // The flag is set again after the read, so the export starts with it true whatever the
        // read left.
        contexte.TraitementActif = true;
        // The page title uses only the file name without its folders: "a/b/disques" gives
        // "Catalogue disques".
        resultat = ExporterCatalogue(c, selection, *format, fichier,
                                     QStringLiteral("Catalogue ") + QFileInfo(catalogue).fileName(),
                                     contexte);
    }
    // On either path, any result other than Ecrit is reported as a failure to write the output
    // file.
    if (resultat != ResultatExport::Ecrit)
        return console.echec(QStringLiteral("Cartulane - Erreur Exportation"),
                             QStringLiteral("Impossible d'écrire ") + fichier);
    console.ligne(QStringLiteral("Fichier ") + fichier + QStringLiteral(" exporté"));
    return 0;
}

// The first plain argument is the catalogue and the second, optional one is a source name. When
// the name is absent, args.value(1) gives an empty string, which skips the known-source check
// below.
int CommandeStatistiques(const QCommandLineParser &ligne, Console &console) {
    const QStringList args = ligne.positionalArguments();
    const QString source = args.value(1);
    Catalogue catalogue;
    if (!OuvrirCatalogue(catalogue, args.at(0), console))
        return 1;
    // A named source must appear in catalogue.sources() exactly as typed; otherwise the command
    // fails with status 1.
    if (!source.isEmpty() && !catalogue.sources().contains(source))
        return console.echec(QStringLiteral("Cartulane - Source inconnue"),
                             QStringLiteral("Aucune source du catalogue ne s'appelle ") + source);
    Contexte &contexte = console.contexte();
    contexte.TraitementActif = true;
    const QLocale locale = console.locale();
    const StatistiquesSource s =
        CalculerStatistiques(catalogue, source, contexte, locale).statistiques;

    // One row per fact, its kind first, so that a script picks what it needs.
    console.ligne(QStringList{QStringLiteral("Fichiers"), QString::number(s.fichiers)});
    console.ligne(QStringList{QStringLiteral("Dossiers"), QString::number(s.dossiers)});
    // The total is formatted with the environment's locale, unlike the plain counts around it,
    // which QString::number writes.
    console.ligne(QStringList{QStringLiteral("Taille totale"), TexteTailleTotale(s.total, locale)});
    console.ligne(
        QStringList{QStringLiteral("Tailles illisibles"), QString::number(s.taillesIllisibles)});
    console.ligne(QStringList{QStringLiteral("Première date"), s.datePremiere});
    console.ligne(QStringList{QStringLiteral("Dernière date"), s.dateDerniere});
    console.ligne(
        QStringList{QStringLiteral("Dates illisibles"), QString::number(s.datesIllisibles)});
    // There is one row per large file: the kind, then the name, size, date and path as
    // LigneResultat gives them, all separated by tabs.
    for (const LigneResultat &l : s.plusGros)
        console.ligne(
            QStringList{QStringLiteral("Gros fichier"), l.nom, l.taille, l.date, l.chemin});
    // There is one row per extension: its name, its file count, and its total as TexteCentiemes
    // formats it with the same locale.
    for (const TailleExtension &e : s.extensions)
        console.ligne(QStringList{QStringLiteral("Extension"), NomExtension(e.extension),
                                  QString::number(e.nombre), TexteCentiemes(e.total, locale)});
    return 0;
}
