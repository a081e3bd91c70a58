#pragma once

#include <QObject>
#include <QString>

class General;
class QWidget;

// The file commands of the main window (New, Open, Save, Save As, the close request and
// the command-line open) and the recent files, around the catalogue reader and writer.
// The window wires its menus and tool bar to these slots and follows the signals.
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
    // The window's close box or Quit: true when the window may close.
    bool DemandeFermeture();
    // Last step of the start: opens the path given on the command line, silently.
    void OuvertureLigneCommande(const QString &argument);

    // Recent files (RecPath.opt).
    void LireFichiersRecents();
    // Returns false when RecPath.opt could not be written.
    bool AjouterFichierRecent(const QString &chemin);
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
    General &general_;
    QWidget *fenetre_;
};
