#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

class General;
class QWidget;

// The path named on the command line, from the program's first argument: surrounding
// spaces and a pair of surrounding double quotes still present are dropped; empty when
// nothing is left (no catalogue to open).
QString CheminLigneCommande(const QString &premierArgument);

// The path chosen in the Save As dialog, with ".ctn" added when its file name has no
// extension at all, so that the Open dialog's filter shows the catalogue; any other
// extension is kept as typed.
QString CheminCatalogue(const QString &choisi);

// The file commands of the main window (New, Open, Save, Save As, the close request and
// the command-line open) and the recent files, around the catalogue reader and writer.
// The window wires its menus and tool bar to these slots and follows the signals.
//
// Recent entries (General::FichiersRecents) keep apart an entry that has held no path
// since the start (a null string, written as nothing) from one emptied by the clear
// command (an empty string, written as "").
class CommandesFichier : public QObject {
    Q_OBJECT
public:
    CommandesFichier(General &general, QWidget *fenetre, QObject *parent = nullptr);

    // The save-changes question; stores and returns the answer (2, 6 or 7).
    int DemanderEnregistrement();
    // Empties the catalogue and resets the window.
    void NouvelleListe();

    void Nouveau();
    // Without a path, shows the Open dialog; with one (command line, recent entry), opens
    // it directly.
    void Ouvrir(const QString &chemin = QString());
    void Enregistrer();
    void EnregistrerSous();
    // The window's close box or Quit: true when the window may close. A save asked for
    // here that fails keeps the window open, so that the catalogue is not lost. Not to be
    // called while a long operation runs: cancel it and ask once it has returned.
    bool DemandeFermeture();
    // Last step of the start, once the window is shown: opens the path given on the
    // command line (see CheminLigneCommande); its failures are not reported.
    void OuvertureLigneCommande(const QString &argument);

    // Recent files (RecPath.opt). Read at start; a missing or short file leaves entries
    // empty.
    void LireFichiersRecents();
    // Returns false when RecPath.opt could not be written; the list is then unchanged.
    bool AjouterFichierRecent(const QString &chemin);
    // Shows the non-empty entries (emits fichiersRecentsAffiches).
    void AfficherFichiersRecents();
    void EffacerFichiersRecents();
    // Opens entry 1 to 5.
    void OuvrirFichierRecent(int numero);

signals:
    void titreChange(const QString &titre);
    // AfficherFichiersRecents: show the non-empty entries (entries are never hidden here).
    void fichiersRecentsAffiches();
    // The list was cleared: hide every recent entry, the clear entry and its separator.
    void fichiersRecentsEffaces();
    // The catalogue was emptied or replaced: empty the file list; NouvelleListe also
    // empties the path box (videChemin true).
    void catalogueRemplace(bool videChemin);

private:
    // Outcome of a save: Echec means the user asked for it and it failed, Refusee that the
    // user chose not to overwrite a file changed by another program; a command which would
    // drop the catalogue afterwards stops instead.
    enum class Sauvegarde { Faite, Rien, Annulee, Refusee, Echec };

    // The catalogue file as this window last read or wrote it, so that a save notices a
    // change made meanwhile by another program.
    struct EtatDisque {
        QString chemin;
        qint64 taille = -1;
        QDateTime date;
    };
    void retenirEtatDisque(const QString &chemin);
    bool changeSurDisque(const QString &chemin) const;

    Sauvegarde enregistrer();
    Sauvegarde enregistrerSous();
    Sauvegarde ecrire();
    // The save-changes question before a command that drops the catalogue: true when the
    // command may go on.
    bool proposerEnregistrement();
    void ouvrir(const QString &chemin, bool signalerEchecs);
    void lire(const QString &chemin, bool signalerEchecs);
    bool ecrireFichiersRecents(const QString &premier) const;
    void signalerEchecEnregistrement();

    General &general_;
    QWidget *fenetre_;
    EtatDisque etatDisque_;
};
