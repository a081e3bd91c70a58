#pragma once

#include "application/Twips.h"
#include "mainwindow/Disposition.h"

#include <QMainWindow>
#include <QMargins>
#include <QPointer>
#include <QTimer>
#include <QVector>
#include <functional>
#include <initializer_list>

class ArbreDossiers;
class ArbreModele;
class CommandesDonnees;
class CommandesFichier;
class General;
class ListeFichiersModele;
class QAction;
class QComboBox;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QListView;
class QMenu;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTreeView;

// The main window: the tool bar, the status line, the path box, the folder tree and the
// file list, the menus, the busy state, the start and the end of the program. It owns the
// file commands and wires every command of its menus and tool bar.
class frmRecherche;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    enum class Vue { GrandesIcones, PetitesIcones, Liste, Details };

    // The window in its start state, built from the settings already read into General.
    explicit frmMain(General &general, QWidget *parent = nullptr);
    ~frmMain() override;

    // The rest of the start: the recent files, the window shown maximised, then the
    // catalogue named by the program's first argument (empty: none).
    void Demarrer(const QString &premierArgument);

    CommandesFichier &commandes() { return *commandes_; }

    // Lists the files of the folder with this key, in record order (or sorted). A long
    // listing goes on by time slices from the event loop; a new listing replaces it.
    // fichierAMontrer: a file selected and scrolled to once its row is listed.
    void ListerFichiers(const QString &cle, const QString &fichierAMontrer = QString());
    bool listageEnCours() const { return listage_.actif; }
    // Length of the listing's time slices; tests set 0 to yield at every step.
    void definirDureeTranche(qint64 ms) { dureeTranche_ = ms; }

    // Goes to the folder whose key is the path box's text.
    void AtteindreDossier();
    // Removes the source selected in the tree, when the tree has the keyboard focus.
    void SupprimerSource();
    void DevelopperTout();
    void ReduireTout();
    // "Rechercher les doubles" of the file list's context menu.
    void RechercherDoubles();
    // "Actualiser la source": walks the source of the selected node again, swaps it in and
    // shows what changed (frmActualisation).
    void ActualiserSource();
    // Shows the folder with this key in the tree (ancestors expanded, listed), selects the
    // file of that name in the list once listed, and brings the window to the front.
    void AfficherDansArborescence(const QString &cleDossier, const QString &nomFichier);

    void definirVue(Vue vue);
    Vue vue() const { return vue_; }
    // The file list's context menu at this global position: the view submenu with the
    // duplicate search on top, which shows only there.
    void afficherMenuContextuel(const QPoint &position);
    // The tree's context menu over the node at this position of its viewport.
    void afficherMenuArbre(const QPoint &position);

    // Places of the controls in twips after the last layout.
    const GeometrieFenetre &geometrieTwips() const { return geometrie_; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    // Building (frmMain_controles.cpp, frmMain_menus.cpp).
    void creerControles();
    void creerBarreOutils(QWidget *fond);
    void creerEtat(QWidget *fond);
    void creerChemin(QWidget *fond);
    void creerArbre(QWidget *fond);
    void creerListeFichiers();
    // Shows the file list's sort in the header of the details view.
    void montrerTriFichiers();
    void creerMenus();
    QMenu *nouveauMenu(const QString &nom, const QString &titre);
    void creerMenuFichier();
    void creerMenuListe();
    void creerMenuAffichage();
    void creerMenuAide();
    QAction *creerAction(QMenu *menu, const QString &nom, const QString &texte,
                         const QKeySequence &raccourci = {});
    QAction *creerSeparateur(QMenu *menu, const QString &nom);
    // One item of a menu: a separator when it has no text.
    struct EntreeMenu {
        const char16_t *nom;
        const char16_t *texte = nullptr;
        QKeySequence raccourci = {};
        std::function<void()> commande = {};
        QAction *frmMain::*membre = nullptr; // where the item is kept, if anywhere
        bool cache = false;
    };
    void remplirMenu(QMenu *menu, std::initializer_list<EntreeMenu> entrees);
    void connecterSignaux();
    void suivreSurvol(QWidget *w);

    // Commands. A command that may let events run goes through executer(), so that a
    // close request arriving meanwhile waits until it has returned.
    void executer(const std::function<void()> &commande);
    void ouvrirAjout();
    void ouvrirRecherche();
    // Shows the search window; "Afficher dans l'arborescence" there closes it and is then
    // carried out here.
    void executerRecherche(frmRecherche &recherche);
    void afficherFichiersRecents();
    void cacherFichiersRecents();
    void catalogueRemplace(bool videChemin);

    // Busy state and reports of the long operations.
    void etatOccupe(bool occupe);
    void definirPlageProgression(qint64 minimum, qint64 maximum);
    void definirProgression(qint64 valeur);

    // Layout (frmMain_disposition.cpp).
    void disposer();
    void appliquerGeometrie();
    void remettreLargeursColonnes();
    void lireLargeursColonnes();
    void ajusterTailleMinimale();
    EchelleTwips echelle() const;

    // Hover help and mouse handling of the controls (frmMain_survol.cpp).
    void survoler(QObject *objet, const QPoint &position);
    bool sourisSeparateur(QEvent *event);
    bool sourisListe(QObject *objet, QEvent *event);

    // Tree, list and path box (frmMain_arbre.cpp).
    void rafraichirArbre();
    void noeudClique(const QModelIndex &index);
    void noeudDeveloppe(const QModelIndex &index);
    void noeudReduit(const QModelIndex &index);
    void definirImage(qsizetype noeud, int image);
    void fichierClique(const QModelIndex &index);
    void ouvrirProprietes();
    void poursuivreListage();
    void montrerFichier();
    void arreterListage();
    void relancerListage();
    void definirChemin(const QString &texte);
    void cheminChange(const QString &texte);
    // A key of the path box that belongs to a menu item rather than to the box.
    bool raccourciDuMenu(const QKeyEvent &touche) const;
    void selectionner(qsizetype noeud);
    qsizetype noeudSelectionne() const;
    void retirerSource(const QString &cle);
    // Runs the step over the tree until it returns -1, by time slices in the busy state with
    // the bar counting the nodes done; the window handles no single expansion meanwhile.
    void parcourirArbre(const std::function<qsizetype()> &pas);
    void terminer();

    General &general_;
    CommandesFichier *commandes_ = nullptr;
    CommandesDonnees *donnees_ = nullptr;
    ArbreModele *arbre_ = nullptr;
    ListeFichiersModele *fichiers_ = nullptr;

    QFrame *Toolbar1 = nullptr;
    // Buttons and separators of the tool bar with their left edge and width in twips.
    struct ElementBarre {
        QWidget *widget;
        int gauche;
        int largeur;
    };
    QVector<ElementBarre> elementsBarre_;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *btnAnnuler = nullptr;
    QLabel *lblInfos = nullptr;
    QLabel *Label1 = nullptr;
    QComboBox *lblChemin = nullptr;
    QPushButton *btnOK = nullptr;
    QGroupBox *Frame1 = nullptr;
    ArbreDossiers *TreeView1 = nullptr;
    QFrame *Frame2 = nullptr;
    QStackedWidget *ListFichier = nullptr;
    QTreeView *vueDetails_ = nullptr;
    QListView *vueIcones_ = nullptr;

    QVector<QMenu *> menus_;          // the four menus of the menu bar
    QVector<QAction *> actionsMenus_; // every item of those menus, submenus included
    QMenu *mnuVue = nullptr;
    QAction *mnuRecent[5] = {};
    QAction *actionsVue_[4] = {};
    QAction *mnuEffRec = nullptr;
    QAction *mnuSepar1 = nullptr;
    QAction *mnuRechDoubles = nullptr;
    QAction *mnuSepar5 = nullptr;
    QAction *mnuActualiser = nullptr;
    QMenu *mnuArbre = nullptr;
    Vue vue_ = Vue::Details;

    GeometrieFenetre geometrie_;
    // The frame's margins that the last layout counted in the outer size.
    QMargins margesDisposees_;
    // The control that held the focus when the busy state began.
    QPointer<QWidget> focusAvantOccupe_;
    bool DeplacementSeparateur = false;

    // Progress bar: values are shifted and divided when the range does not fit an int.
    qint64 baseProgression_ = 0;
    qint64 diviseurProgression_ = 1;

    // The listing in progress: positions of the folder's records still to add, once the
    // folder index is complete.
    struct Listage {
        QString cle;
        QString fichierAMontrer;
        QVector<qsizetype> positions;
        qsizetype suivant = 0;
        bool indexe = false;
        bool barre = false; // the bar shows the index's progress
        bool actif = false;
    };
    Listage listage_;
    QTimer minuterieListage_;
    qint64 dureeTranche_ = 15;

    // The program expands or collapses many nodes at once and sets their pictures and the
    // selection itself, without the handling of a single expansion.
    bool expansionGlobale_ = false;
    int commandesEnCours_ = 0;
    bool fermetureDemandee_ = false;
    bool termine_ = false;
};
