/*
 * Runs the main window's file commands over the shared General state. New, Open and closing first
 * pass through proposerEnregistrement, which can stop them, and then reach lire or ecrire, which
 * call the catalogue reader or writer and report through dialogs and signals.
 * General::ListeEnregistree decides whether the save question is asked, and
 * General::FichierCourant names the file a save writes. etatDisque_ holds the file's size and date
 * as this window last read or wrote it, so that ecrire can warn of another program's change. A
 * path not yet in the recent list is written to RecPath.opt before the file is read or saved under
 * that name.
 */
#include "mainwindow/CommandesFichier.h"

#include "application/Dialogues.h"
#include "application/General.h"
#include "application/Parametres.h"
#include "catalogue/catalogue_file.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString FiltreCatalogues() {
    return QStringLiteral("Base de données Cartulane (*.ctn)");
}

const QString ExtensionCatalogue = QStringLiteral("ctn");

QString TitreFenetre(const QString &chemin) {
    return QStringLiteral("Cartulane - ") + chemin;
}

} // namespace

QString CheminLigneCommande(const QString &premierArgument) {
    QString chemin = premierArgument.trimmed();
    // A lone double quote both starts and ends the text, so a size of 1 gives an empty path. For
    // example '  "C:\a b.ctn" ' becomes C:\a b.ctn, and '"' becomes empty.
    if (chemin.startsWith(u'"') && chemin.endsWith(u'"'))
        chemin = chemin.size() >= 2 ? chemin.mid(1, chemin.size() - 2) : QString();
    // The emptiness test uses the trimmed text, but spaces inside the quotes are returned as they
    // are.
    return chemin.trimmed().isEmpty() ? QString() : chemin;
}

QString CheminCatalogue(const QString &choisi) {
    // Only the file name is searched for a dot, so a dot in a folder name does not count.
    // "/mes.docs/liste" becomes "/mes.docs/liste.ctn", while "liste.bak" and "liste." stay as
    // typed; an empty choice comes back empty.
    if (choisi.isEmpty() || QFileInfo(choisi).fileName().contains(u'.'))
        return choisi;
    return choisi + u'.' + ExtensionCatalogue;
}

CommandesFichier::CommandesFichier(General &general, QWidget *fenetre, QObject *parent)
    : QObject(parent), general_(general), fenetre_(fenetre) {}

int CommandesFichier::DemanderEnregistrement() {
    const int reponse = general_.dialogues.message(
        fenetre_, QStringLiteral("Cartulane"),
        QStringLiteral("Enregistrer les modifications apportées à cette liste ?"),
        Dialogues::AucuneIcone, Dialogues::OuiNonAnnuler);
    // The answer is also kept in General::DerniereReponse, where it outlives this call.
    general_.DerniereReponse = reponse;
    return reponse;
}

bool CommandesFichier::proposerEnregistrement() {
    // With nothing unsaved, no question is asked and the command goes on.
    if (general_.ListeEnregistree)
        return true;
    switch (DemanderEnregistrement()) {
    case Dialogues::RepOui: {
        // Echec and Refusee stop the command and keep the unsaved catalogue. Faite, Rien (an empty
        // catalogue, nothing written) and Annulee (the Save As dialog closed without a name) let
        // it go on.
        const Sauvegarde sauvegarde = enregistrer();
        return sauvegarde != Sauvegarde::Echec && sauvegarde != Sauvegarde::Refusee;
    }
    case Dialogues::RepNon:
        return true;
    default:
        // Cancel, or any other answer, stops the command.
        return false;
    }
}

void CommandesFichier::NouvelleListe() {
    // The catalogue is emptied and the views are told before the summary and title change. The
    // flag and path are reset last; with FichierCourant empty, the next Save goes to Save As.
    general_.catalogue.vider();
    emit general_.noeudsChanges();
    emit general_.fichesChangees();
    emit catalogueRemplace(true);
    general_.contexte().resume(QString());
    emit titreChange(QStringLiteral("Cartulane - Nouvelle liste"));
    general_.ListeEnregistree = true;
    general_.FichierCourant.clear();
}

void CommandesFichier::Nouveau() {
    if (proposerEnregistrement())
        NouvelleListe();
}

void CommandesFichier::Ouvrir(const QString &chemin) {
    ouvrir(chemin, true);
}

void CommandesFichier::ouvrir(const QString &chemin, bool signalerEchecs) {
    // The question comes before the Open dialog, so declining to drop the changes shows no dialog
    // at all.
    if (!proposerEnregistrement())
        return;
    general_.definirTraitementActif(true);
    QString fichier = chemin;
    // An empty path shows the Open dialog, and closing it without a choice ends the command.
    if (fichier.isEmpty()) {
        fichier = general_.dialogues.ouvrirFichier(
            fenetre_, QStringLiteral("Sélectionnez une base de données à ouvrir..."),
            FiltreCatalogues());
        if (fichier.isEmpty())
            return;
    }
    // The previous path is kept so that it can be put back if the recent list cannot be written.
    const QString precedent = general_.FichierCourant;
    general_.FichierCourant = fichier;
    // An open goes on only once the path is in RecPath.opt, or was already listed. A failure to
    // write that file ends the open before anything is read.
    if (!AjouterFichierRecent(fichier)) {
        // Nothing was read: the catalogue held still belongs to the previous file, and a
        // later save must not write it over the one that failed to open.
        general_.FichierCourant = precedent;
        general_.OuvertureDirecte = false;
        general_.contexte().resume(ResumeCatalogue(general_.catalogue));
        if (signalerEchecs)
            general_.dialogues.message(fenetre_, QStringLiteral("Cartulane - Erreur d'ouverture"),
                                       QStringLiteral("Impossible d'ouvrir ") + fichier,
                                       Dialogues::Erreur);
        return;
    }
    lire(fichier, signalerEchecs);
}

void CommandesFichier::lire(const QString &chemin, bool signalerEchecs) {
    General &g = general_;
    Contexte &contexte = g.contexte();
    // The change signals are sent once with the catalogue empty and again after the read, whatever
    // its outcome.
    g.catalogue.vider();
    // What follows comes from the file alone: no change of the user's is left to save,
    // and a question now could write a partly read catalogue over its own file.
    g.ListeEnregistree = true;
    emit g.noeudsChanges();
    emit g.fichesChangees();
    emit catalogueRemplace(false);
    g.DebutTraitement();
    g.definirTraitementActif(true);

    const ResultatLecture resultat = LireCatalogue(g.catalogue, chemin, contexte);
    // The disk state is taken after every read, failed or not, so a later save compares the file
    // with what it was when this read ended.
    retenirEtatDisque(chemin);

    emit g.noeudsChanges();
    emit g.fichesChangees();
    // Each outcome refreshes the summary from whatever LireCatalogue left in the catalogue.
    switch (resultat) {
    case ResultatLecture::Ok:
        contexte.progression(0);
        contexte.resume(ResumeCatalogue(g.catalogue));
        emit titreChange(TitreFenetre(chemin));
        contexte.statut(QStringLiteral("Fichier [ ") + chemin + QStringLiteral(" ] ouvert"));
        g.FinTraitement();
        break;
    case ResultatLecture::Annule:
        // Cancel has already left the busy state; the window's title stays as it was.
        contexte.resume(ResumeCatalogue(g.catalogue));
        break;
    case ResultatLecture::FormatNonReconnu:
        contexte.resume(ResumeCatalogue(g.catalogue));
        g.FinTraitement();
        // An unrecognised format is reported even for the command-line open. Echec, by contrast,
        // is reported only when signalerEchecs is set.
        g.dialogues.message(fenetre_, QStringLiteral("Cartulane - Format non reconnu"),
                            QStringLiteral("Fichier endommagé ou mauvaise version\n"
                                           "Impossible de lire ce fichier."),
                            Dialogues::Erreur);
        break;
    case ResultatLecture::Echec:
        contexte.resume(ResumeCatalogue(g.catalogue));
        g.FinTraitement();
        // OuvertureDirecte is cleared on failure here and in ouvrir; the callers that set it clear
        // it again afterwards.
        g.OuvertureDirecte = false;
        if (signalerEchecs)
            g.dialogues.message(fenetre_, QStringLiteral("Cartulane - Erreur d'ouverture"),
                                QStringLiteral("Impossible d'ouvrir ") + chemin, Dialogues::Erreur);
        break;
    }
}

void CommandesFichier::Enregistrer() {
    enregistrer();
}

void CommandesFichier::EnregistrerSous() {
    enregistrerSous();
}

CommandesFichier::Sauvegarde CommandesFichier::enregistrer() {
    // An empty catalogue is never written: the result is Rien, with no dialog, whether or not a
    // path is known.
    if (general_.catalogue.nombreFiches() == 0)
        return Sauvegarde::Rien;
    // With no file yet, as for a new list, Save does Save As.
    if (general_.FichierCourant.isEmpty())
        return enregistrerSous();
    general_.definirTraitementActif(true);
    general_.DebutTraitement(false);
    return ecrire();
}

CommandesFichier::Sauvegarde CommandesFichier::enregistrerSous() {
    general_.definirTraitementActif(true);
    const QString choisi = general_.dialogues.enregistrerFichier(
        fenetre_, QString(), FiltreCatalogues(), ExtensionCatalogue);
    // Closing the dialog without a name marks the list as saved. Annulee then lets a waiting New,
    // Open or close go on.
    if (choisi.isEmpty()) {
        general_.ListeEnregistree = true;
        general_.FinTraitement();
        return Sauvegarde::Annulee;
    }
    // A typed "liste" becomes "liste.ctn"; the question below covers that changed name.
    const QString chemin = CheminCatalogue(choisi);
    // A dialog that asked about the name as typed has not asked about this one. Declining
    // keeps the changes unsaved, as declining to overwrite a changed file does.
    if (chemin != choisi && QFileInfo::exists(chemin) &&
        general_.dialogues.message(fenetre_, QStringLiteral("Cartulane - Enregistrer sous"),
                                   QStringLiteral("Le fichier ") + chemin +
                                       QStringLiteral(" existe déjà.\nVoulez-vous le remplacer ?"),
                                   Dialogues::Exclamation,
                                   Dialogues::OuiNon) != Dialogues::RepOui) {
        general_.FinTraitement();
        return Sauvegarde::Refusee;
    }
    // FichierCourant takes the new path first, because ecrire writes to it and
    // signalerEchecEnregistrement names it.
    general_.FichierCourant = chemin;
    // The new path goes into the recent list before the write, and if RecPath.opt cannot be
    // written, nothing is saved.
    if (!AjouterFichierRecent(chemin)) {
        general_.FinTraitement();
        signalerEchecEnregistrement();
        return Sauvegarde::Echec;
    }
    general_.DebutTraitement(false);
    return ecrire();
}

CommandesFichier::Sauvegarde CommandesFichier::ecrire() {
    const QString chemin = general_.FichierCourant;
    // Only a file this window last read or wrote at this same path can count as changed. Declining
    // the overwrite leaves ListeEnregistree as it was.
    if (changeSurDisque(chemin) &&
        general_.dialogues.message(
            fenetre_, QStringLiteral("Cartulane - Fichier modifié"),
            QStringLiteral("Le fichier ") + chemin +
                QStringLiteral(" a été modifié par un autre programme depuis son ouverture.\n"
                               "L'enregistrer quand même et remplacer ces modifications ?"),
            Dialogues::Exclamation, Dialogues::OuiNon) != Dialogues::RepOui) {
        general_.FinTraitement();
        return Sauvegarde::Refusee;
    }
    const ResultatEcriture ecriture =
        EcrireCatalogueDetaille(general_.catalogue, chemin, general_.contexte());
    // TropLong gets its own message from TexteCatalogueTropLong; every other failure gets the
    // read-only-or-missing message.
    if (ecriture != ResultatEcriture::Faite) {
        general_.FinTraitement();
        if (ecriture == ResultatEcriture::TropLong)
            general_.dialogues.message(fenetre_,
                                       QStringLiteral("Cartulane - Erreur Enregistrement"),
                                       TexteCatalogueTropLong(chemin), Dialogues::Erreur);
        else
            signalerEchecEnregistrement();
        return Sauvegarde::Echec;
    }
    // The new size and date are taken right after the write, so the next save does not mistake
    // this window's own write for another program's.
    retenirEtatDisque(chemin);
    emit titreChange(TitreFenetre(chemin));
    general_.dialogues.message(fenetre_, QStringLiteral("Cartulane - Enregistrement OK"),
                               QStringLiteral("Fichier ") + chemin + QStringLiteral(" enregistré"),
                               Dialogues::Information);
    // The catalogue counts as saved only here, after a successful write and its confirmation
    // dialog.
    general_.ListeEnregistree = true;
    general_.FinTraitement();
    return Sauvegarde::Faite;
}

void CommandesFichier::retenirEtatDisque(const QString &chemin) {
    const QFileInfo info(chemin);
    etatDisque_ = EtatDisque{chemin, info.size(), info.lastModified()};
}

bool CommandesFichier::changeSurDisque(const QString &chemin) const {
    // A different path, such as a Save As to a new name or nothing read or written yet, never
    // counts as a change, and neither does a file gone from disk. Otherwise any difference in size
    // or date does: a file read at 1200 bytes and now at 1300 makes ecrire ask.
    if (chemin != etatDisque_.chemin)
        return false;
    const QFileInfo info(chemin);
    return info.exists() &&
           (info.size() != etatDisque_.taille || info.lastModified() != etatDisque_.date);
}

void CommandesFichier::signalerEchecEnregistrement() {
    general_.dialogues.message(fenetre_, QStringLiteral("Cartulane - Erreur Enregistrement"),
                               QStringLiteral("Impossible d'enregistrer ") +
                                   general_.FichierCourant +
                                   QStringLiteral("\nFichier en lecture seule ou absent."),
                               Dialogues::Erreur);
}

bool CommandesFichier::DemandeFermeture() {
    return proposerEnregistrement();
}

void CommandesFichier::OuvertureLigneCommande(const QString &argument) {
    // A relative argument such as docs/../liste.ctn, started in /home/u, is opened and listed as
    // /home/u/liste.ctn.
    QString chemin = CheminLigneCommande(argument);
    // With nothing usable on the command line, the start ends without opening anything.
    if (chemin.isEmpty())
        return;
    // The recent files must name the catalogue whatever the folder of a later start.
    if (QDir::isRelativePath(chemin))
        chemin = QDir::cleanPath(QDir::current().absoluteFilePath(chemin));
    // OuvertureDirecte is set only while ouvrir runs and is cleared afterwards whatever the
    // outcome. Failures stay silent because signalerEchecs is false.
    general_.OuvertureDirecte = true;
    ouvrir(chemin, false);
    general_.OuvertureDirecte = false;
}

void CommandesFichier::LireFichiersRecents() {
    const QStringList valeurs =
        LireValeursLigne(LirePremiereLigne(CheminRecPathOpt(general_.dossierParametres)));
    for (std::size_t i = 0; i < general_.FichiersRecents.size(); ++i)
        general_.FichiersRecents[i] = valeurs.value(qsizetype(i));
    AfficherFichiersRecents();
}

bool CommandesFichier::ecrireFichiersRecents(const QString &premier) const {
    // The line is built as the list will stand after the add: the new path first, then every entry
    // but the last, which drops off. Memory is not touched here, so a failed write leaves the list
    // unchanged.
    QStringList valeurs{ChaineEntreGuillemets(premier)};
    for (std::size_t i = 0; i + 1 < general_.FichiersRecents.size(); ++i) {
        const QString &entree = general_.FichiersRecents[i];
        // A null entry becomes an empty value between commas; every other entry, an emptied one
        // included, is quoted.
        valeurs.append(entree.isNull() ? QString() : ChaineEntreGuillemets(entree));
    }
    return RemplacerFichier(CheminRecPathOpt(general_.dossierParametres),
                            OctetsLigne(valeurs.join(QLatin1Char(','))));
}

bool CommandesFichier::AjouterFichierRecent(const QString &chemin) {
    auto &recents = general_.FichiersRecents;
    // A path already listed, compared as exact text, is neither written nor moved to the top, and
    // the call succeeds.
    for (const QString &entree : recents)
        if (entree == chemin)
            return true;
    if (!ecrireFichiersRecents(chemin))
        return false;
    // Entries move down one place from the end, so the last is lost and slot 0 is free for the new
    // path, matching the line just written.
    for (std::size_t i = recents.size() - 1; i > 0; --i)
        recents[i] = recents[i - 1];
    recents[0] = chemin;
    AfficherFichiersRecents();
    return true;
}

void CommandesFichier::AfficherFichiersRecents() {
    emit fichiersRecentsAffiches();
}

void CommandesFichier::EffacerFichiersRecents() {
    const QString chemin = CheminRecPathOpt(general_.dossierParametres);
    // The file is emptied first; if that fails, the entries in memory and the menu stay as they
    // are.
    if (!RemplacerFichier(chemin, QByteArray())) {
        general_.dialogues.message(fenetre_, QStringLiteral("Cartulane - Fichiers récents"),
                                   QStringLiteral("Impossible d'écrire ") + chemin +
                                       QStringLiteral("\nLa liste des fichiers récents n'a "
                                                      "pas été effacée."),
                                   Dialogues::Erreur);
        return;
    }
    // Emptied, not unset: written as "" by the next add.
    for (QString &entree : general_.FichiersRecents)
        entree = QStringLiteral("");
    emit fichiersRecentsEffaces();
}

void CommandesFichier::OuvrirFichierRecent(int numero) {
    // numero counts from 1, so entry 1 is FichiersRecents[0]. Out-of-range numbers and empty or
    // never-set entries do nothing.
    if (numero < 1 || numero > int(general_.FichiersRecents.size()))
        return;
    const QString chemin = general_.FichiersRecents[numero - 1];
    if (chemin.isEmpty())
        return;
    // Unlike the command-line open, a recent entry that fails to open is reported.
    general_.OuvertureDirecte = true;
    ouvrir(chemin, true);
    general_.OuvertureDirecte = false;
}
