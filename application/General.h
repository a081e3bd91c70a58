#pragma once

#include "catalogue/contexte.h"
#include "catalogue/model.h"
#include "scan/lecteurs.h"

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <memory>

class Dialogues;

// The file clicked last in a file list (main window or search results); never emptied.
struct SelectionFichier {
    QString nom;
    QString chemin;
    QString taille;
    QString date;
};

// How a list is sorted: its column (-1 while rows keep their arrival order) and order.
struct TriListe {
    int colonne = -1;
    Qt::SortOrder ordre = Qt::AscendingOrder;
};

// Shared state of the program: the catalogue the main window owns, the cancel flag and
// the busy state, and the values kept in para.opt and RecPath.opt. Every window reads or
// changes the catalogue through one General; none keeps a catalogue of its own.
class General : public QObject {
    Q_OBJECT
public:
    // dossierParametres: where para.opt, RecPath.opt and the single-copy lock lie.
    General(Dialogues &dialogues, const QString &dossierParametres, QObject *parent = nullptr);
    ~General() override;

    Catalogue catalogue;
    Dialogues &dialogues;
    const QString dossierParametres;

    // The context of every long loop run from a window: yields through the event loop,
    // reports to the main window through the signals below. Holds TraitementActif.
    Contexte &contexte();
    bool traitementActif() const;
    void definirTraitementActif(bool actif);

    QString FichierCourant;
    bool ListeEnregistree = true;
    int DerniereReponse = 0;
    bool OuvertureDirecte = false;
    SelectionFichier FichierSelectionne;

    QString NomSource;
    QString DernierChemin;
    QString DerniereRecherche;

    // Layout kept between runs; widths in twips.
    int PositionSeparateur = 30;
    int LargeurColNom = 2880;
    int LargeurColTaille = 1200;
    int LargeurColDate = 2400;
    int LargeurColChemin = 4000;
    // The sorts of the dialogs' lists, kept in Cartulane.conf by the main window.
    TriListe TriResultats;
    TriListe TriChangements;

    std::array<QString, 5> FichiersRecents;

    // The volumes that the add dialog offers: the mounted ones; tests give their own.
    std::function<QVector<Lecteur>()> lecteurs = ListerLecteurs;

    // Enter and leave the busy state; they do not nest. An operation that cannot be
    // cancelled (a save) keeps Cancel disabled.
    void DebutTraitement(bool annulable = true);
    void FinTraitement();
    bool traitementAnnulable() const { return annulable_; }
    // The Cancel button: clears TraitementActif and leaves the busy state. Does nothing
    // while the operation cannot be cancelled.
    void Annuler();

signals:
    void etatOccupeChange(bool occupe);
    void statutChange(const QString &texte);
    void progressionPlageChange(qint64 minimum, qint64 maximum);
    void progressionChange(qint64 valeur);
    void resumeChange(const QString &texte);
    // The folder nodes changed (added, read, removed): the tree shows them anew. Emitted
    // by whoever changed them, once the change is done.
    void noeudsChanges();
    // Records were added or removed: listings in progress stop and start over.
    void fichesChangees();

private:
    class ContexteFenetre;
    std::unique_ptr<ContexteFenetre> contexte_;
    bool annulable_ = true;
};
