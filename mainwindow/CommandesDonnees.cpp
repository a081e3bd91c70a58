/*
 * Runs two data commands of the main window on General's catalogue: exporting it to a CSV or HTML
 * file, and showing a source's statistics dialog. Both mark the start of their long work with
 * definirTraitementActif(true) and DebutTraitement(), and report progress and status through
 * General's Contexte. Each calls FinTraitement() itself when the work completes. A cancelled
 * export or unfinished statistics run returns without that call. RacineDe finds a source's root by
 * scanning the catalogue's roots.
 */
#include "mainwindow/CommandesDonnees.h"

#include "application/Dialogues.h"
#include "application/General.h"
#include "catalogue/exportation.h"
#include "dialogs/frmStatistiques.h"

#include <QFileInfo>

namespace {

const QString kTitreExport = QStringLiteral("Cartulane - Exportation");

// The root of the source with this name, or -1.
qsizetype RacineDe(const Catalogue &catalogue, const QString &source) {
    // This is a linear scan over the roots, and the first root whose key belongs to the source is
    // returned.
    for (const qsizetype r : catalogue.racines())
        if (AppartientASource(catalogue.noeud(r).cle, source))
            return r;
    return -1;
}

} // namespace

CommandesDonnees::CommandesDonnees(General &general, QWidget *fenetre, QObject *parent)
    : QObject(parent), general_(general), fenetre_(fenetre) {}

void CommandesDonnees::Exporter(const QString &cleSelection) {
    General &g = general_;
    const Catalogue &catalogue = g.catalogue;
    // An empty catalogue is refused before any question or file dialog is shown.
    if (catalogue.nombreNoeuds() == 0) {
        g.dialogues.message(fenetre_, kTitreExport,
                            QStringLiteral("Le catalogue est vide : il n'y a rien à exporter."),
                            Dialogues::Erreur);
        return;
    }
    SelectionSources selection;
    const QString source = cleSelection.isEmpty() ? QString() : SourceDe(cleSelection);
    // The question is asked only when the selection names a source that has a root and the
    // catalogue has more than one root; with a single root there is nothing to choose between.
    if (!source.isEmpty() && catalogue.racines().size() > 1 && RacineDe(catalogue, source) >= 0) {
        g.DerniereReponse =
            g.dialogues.message(fenetre_, kTitreExport,
                                QStringLiteral("Exporter seulement la source [ ") + source +
                                    QStringLiteral(" ] ?\n(Non : tout le catalogue est exporté)"),
                                Dialogues::Question, Dialogues::OuiNonAnnuler);
        if (g.DerniereReponse == Dialogues::RepAnnuler)
            return;
        // Non leaves the default selection, which the question's text says exports the whole
        // catalogue.
        if (g.DerniereReponse == Dialogues::RepOui)
            selection = {SelectionSources::Mode::Exacte, source};
    }

    const QString chemin = g.dialogues.enregistrerFichier(
        fenetre_, QStringLiteral("Exporter le catalogue"),
        QStringLiteral("Classeur CSV (*.csv);;Page web (*.html)"), QString());
    if (chemin.isEmpty())
        return;
    // The format is taken from the chosen file name. An unrecognised name is refused with a
    // message, and nothing is written.
    const std::optional<FormatExport> format = FormatExportDe(chemin);
    if (!format) {
        g.dialogues.message(fenetre_, kTitreExport,
                            QStringLiteral("Choisissez un nom de fichier terminé par .csv "
                                           "(classeur)\nou par .html (page web)."),
                            Dialogues::Erreur);
        return;
    }

    // Example: with a current file named base.cat and an export limited to source Photos, the
    // title is "Catalogue base.cat - Photos".
    QString titre = QStringLiteral("Catalogue");
    if (!g.FichierCourant.isEmpty())
        titre += QLatin1Char(' ') + QFileInfo(g.FichierCourant).fileName();
    if (selection.mode == SelectionSources::Mode::Exacte)
        titre += QStringLiteral(" - ") + source;
    Contexte &contexte = g.contexte();
    g.definirTraitementActif(true);
    g.DebutTraitement();
    const ResultatExport resultat =
        ExporterCatalogue(catalogue, selection, *format, chemin, titre, contexte);
    switch (resultat) {
    case ResultatExport::Ecrit:
        // The progress bar is reset to 0 before the final status and message are shown.
        contexte.progression(0);
        contexte.statut(QStringLiteral("Fichier [ ") + chemin + QStringLiteral(" ] exporté"));
        g.FinTraitement();
        g.dialogues.message(fenetre_, QStringLiteral("Cartulane - Exportation OK"),
                            QStringLiteral("Fichier ") + chemin + QStringLiteral(" exporté"),
                            Dialogues::Information);
        break;
    // On failure the busy state is ended before the error message is shown, just as on success.
    case ResultatExport::Echec:
        contexte.progression(0);
        g.FinTraitement();
        g.dialogues.message(fenetre_, QStringLiteral("Cartulane - Erreur Exportation"),
                            QStringLiteral("Impossible d'écrire ") + chemin, Dialogues::Erreur);
        break;
    case ResultatExport::Annule:
        // Cancel has already left the busy state.
        contexte.statut(QStringLiteral("Exportation annulée"));
        break;
    }
}

void CommandesDonnees::ProprietesSource(const QString &cle) {
    General &g = general_;
    const QString source = SourceDe(cle);
    const qsizetype racine = RacineDe(g.catalogue, source);
    if (racine < 0)
        return;
    Contexte &contexte = g.contexte();
    g.definirTraitementActif(true);
    g.DebutTraitement();
    contexte.statut(QStringLiteral("Calcul des statistiques de [ ") + source +
                    QStringLiteral(" ]"));
    const BilanStatistiques bilan = CalculerStatistiques(g.catalogue, source, contexte);
    // An unfinished computation shows no dialog, and FinTraitement is not called here, as with the
    // cancelled export.
    if (!bilan.termine)
        return;
    contexte.progression(0);
    g.FinTraitement();
    const QString cleRacine = g.catalogue.noeud(racine).cle;
    // The path shown is the root's key with its first source.size() + 3 characters dropped. For a
    // 6-character source name, the path starts at character 9 of the key.
    frmStatistiques proprietes(g, source, cleRacine.mid(source.size() + 3), bilan.statistiques,
                               fenetre_);
    proprietes.exec();
}
