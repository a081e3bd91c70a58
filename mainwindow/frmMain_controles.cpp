// Controls of the main window and the signals that drive them.
#include "application/BoutonParDefaut.h"
#include "application/General.h"
#include "mainwindow/ArbreDossiers.h"
#include "mainwindow/ArbreModele.h"
#include "mainwindow/CommandesFichier.h"
#include "mainwindow/ListeFichiersModele.h"
#include "mainwindow/Survol.h"
#include "mainwindow/frmMain.h"
#include "resources/Icones.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeView>

namespace {

// Returns a bold copy of the given font, leaving the caller's font unchanged. A positive point
// size replaces the size, and the default 0 keeps it. For example, Gras(f, 9.75) gives bold at
// 9.75 points, while Gras(f) gives bold at the size f already had.
QFont Gras(QFont police, qreal points = 0) {
    police.setBold(true);
    if (points > 0)
        police.setPointSizeF(points);
    return police;
}

} // namespace

// Builds the central widget and every control on it, but gives them no positions: disposer and
// appliquerGeometrie place them later. Order matters here. creerArbre creates Frame1, and
// creerListeFichiers parents ListFichier to it, so the tree must come first. The models arbre_ and
// fichiers_ must exist before this runs, because the views are given them here.
void frmMain::creerControles() {
    auto *fond = new QWidget(this);
    fond->setObjectName(QStringLiteral("fond"));
    setCentralWidget(fond);
    // The design places were drawn for an 8-point interface font.
    QFont police = fond->font();
    police.setPointSizeF(8);
    // Set before any child exists, so each control that does not set its own font inherits the 8
    // points.
    fond->setFont(police);
    suivreSurvol(fond);

    creerBarreOutils(fond);
    creerEtat(fond);
    creerChemin(fond);
    creerArbre(fond);
    creerListeFichiers();
}

// The progress bar, Cancel and the information line.
void frmMain::creerEtat(QWidget *fond) {
    // Over the tool bar, but not inside it: disabling the tool bar must leave Cancel usable.
    ProgressBar1 = new QProgressBar(fond);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // Initial range only; definirPlageProgression, wired in connecterSignaux, can replace it.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    suivreSurvol(ProgressBar1);

    btnAnnuler = new QPushButton(QStringLiteral("Annuler"), fond);
    btnAnnuler->setObjectName(QStringLiteral("btnAnnuler"));
    // Starts disabled; its clicked signal goes to General::Annuler in connecterSignaux.
    btnAnnuler->setEnabled(false);
    // Cancel never acts as a default button when it has focus, so Enter stays with btnOK.
    btnAnnuler->setAutoDefault(false);
    suivreSurvol(btnAnnuler);

    // The label starts with the default hover text; statutChange later replaces it through
    // setText.
    lblInfos = new QLabel(Survol::Defaut(), fond);
    lblInfos->setObjectName(QStringLiteral("lblInfos"));
    lblInfos->setAlignment(Qt::AlignCenter);
    // Bold at 9.75 points, larger than the 8-point base the other controls inherit.
    lblInfos->setFont(Gras(lblInfos->font(), 9.75));
    // Without this, a QLabel paints no background and the grey Window colour below would not show.
    lblInfos->setAutoFillBackground(true);
    QPalette paletteInfos = lblInfos->palette();
    paletteInfos.setColor(QPalette::Window, QColor(128, 128, 128));
    paletteInfos.setColor(QPalette::WindowText, Qt::white);
    lblInfos->setPalette(paletteInfos);
}

// The path box, its label and its OK button.
void frmMain::creerChemin(QWidget *fond) {
    Label1 = new QLabel(QStringLiteral("Chemin :"), fond);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // No size is given, so the label stays at the inherited 8 points and only turns bold.
    Label1->setFont(Gras(Label1->font()));
    QPalette paletteChemin = Label1->palette();
    paletteChemin.setColor(QPalette::WindowText, QColor(0, 0, 192));
    Label1->setPalette(paletteChemin);

    lblChemin = new QComboBox(fond);
    lblChemin->setObjectName(QStringLiteral("lblChemin"));
    lblChemin->setEditable(true);
    // Typing a path never adds an entry to the list. Any entries, duplicates included, come from
    // code that fills the box.
    lblChemin->setInsertPolicy(QComboBox::NoInsert);
    lblChemin->setDuplicatesEnabled(true);
    // The box keeps what the user types: no completion from the history.
    lblChemin->setCompleter(nullptr);
    Label1->setBuddy(lblChemin);

    btnOK = new BoutonParDefaut(fond);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setIcon(Icone(Image::Atteindre));
    // The button shows only an icon, so the accessible name is its only readable label.
    btnOK->setAccessibleName(QStringLiteral("Atteindre"));
    // Outside a dialog, default status alone does not make Enter press the button. The Return and
    // Enter shortcuts in connecterSignaux do that.
    btnOK->setDefault(true);
}

// The folder tree in its frame, and the splitter bar beside it.
void frmMain::creerArbre(QWidget *fond) {
    // Frame1 holds the tree, the bar Frame2 and the file list. Their geometries are therefore
    // relative to Frame1, and its title comes from General::resumeChange.
    Frame1 = new QGroupBox(fond);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    suivreSurvol(Frame1);

    TreeView1 = new ArbreDossiers(Frame1);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setUniformRowHeights(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The tree shares arbre_ with the code that reads nodes back by index, such as
    // noeudSelectionne and arbre_->noeud.
    TreeView1->setModel(arbre_);
    // An item view receives its mouse events on its viewport, not on the view itself, so the
    // viewport is the widget to watch.
    suivreSurvol(TreeView1->viewport());

    Frame2 = new QFrame(Frame1);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setFrameShape(QFrame::NoFrame);
    // Only the split cursor and hover tracking are set here. The bar has no border and is placed
    // by appliquerGeometrie like the other controls.
    Frame2->setCursor(Qt::SplitHCursor);
    suivreSurvol(Frame2);
}

// Fills Toolbar1 with seven tool buttons and two separators. Each is recorded in elementsBarre_
// with its left offset and width in twips, and appliquerGeometrie places them all at the top of
// the bar.
void frmMain::creerBarreOutils(QWidget *fond) {
    Toolbar1 = new QFrame(fond);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    suivreSurvol(Toolbar1);

    struct Bouton {
        const char16_t *cle;
        Image image;
        int gauche;
        std::function<void()> commande;
    };
    constexpr int b = kLargeurBouton;
    constexpr int s = kLargeurSeparateurOutils;
    // Offsets are in twips, with b for a button and s for a separator gap. Nouveau sits at 0,
    // Ouvrir at b and Enregistrer at 2b. A gap of s at 3b follows, then Ajouter at 3b+s,
    // Rechercher at 4b+s and Supprimer at 5b+s. A second gap sits at 6b+s, and Quitter at 6b+2s.
    const Bouton boutons[] = {
        {u"Nouveau", Image::Nouveau, 0, [this] { executer([this] { commandes_->Nouveau(); }); }},
        {u"Ouvrir", Image::Ouvrir, b, [this] { executer([this] { commandes_->Ouvrir(); }); }},
        {u"Enregistrer", Image::Enregistrer, 2 * b,
         [this] { executer([this] { commandes_->Enregistrer(); }); }},
        {u"Ajouter", Image::Ajouter, 3 * b + s, [this] { ouvrirAjout(); }},
        {u"Rechercher", Image::Rechercher, 4 * b + s, [this] { ouvrirRecherche(); }},
        {u"Supprimer", Image::Supprimer, 5 * b + s, [this] { SupprimerSource(); }},
        {u"Quitter", Image::Quitter, 6 * b + 2 * s, [this] { close(); }},
    };
    for (const Bouton &d : boutons) {
        auto *bouton = new QToolButton(Toolbar1);
        const QString cle = QString::fromUtf16(d.cle);
        bouton->setObjectName(cle);
        bouton->setAccessibleName(cle);
        bouton->setIcon(Icone(d.image));
        bouton->setIconSize(QSize(32, 32));
        bouton->setAutoRaise(true);
        // The tree keeps the focus, so that "Supprimer" acts on its selection.
        bouton->setFocusPolicy(Qt::NoFocus);
        // The std::function is copied into the connection. With this as context, the connection
        // ends when the window is destroyed.
        connect(bouton, &QToolButton::clicked, this, d.commande);
        suivreSurvol(bouton);
        elementsBarre_.append({bouton, d.gauche, b});
    }
    // The separators fill the two gaps left in the button offsets: s twips wide at 3b and at 6b+s.
    for (const int gauche : {3 * b, 6 * b + s}) {
        auto *trait = new QFrame(Toolbar1);
        trait->setFrameShape(QFrame::VLine);
        trait->setFrameShadow(QFrame::Sunken);
        suivreSurvol(trait);
        elementsBarre_.append({trait, gauche, s});
    }
}

// Two views of the same model fichiers_ sit in one stacked widget, and definirVue switches between
// them. They share a single selection model, so the selected file survives a change of view.
void frmMain::creerListeFichiers() {
    ListFichier = new QStackedWidget(Frame1);
    ListFichier->setObjectName(QStringLiteral("ListFichier"));

    vueDetails_ = new QTreeView(ListFichier);
    vueDetails_->setObjectName(QStringLiteral("ListFichierDetails"));
    vueDetails_->setRootIsDecorated(false);
    vueDetails_->setItemsExpandable(false);
    vueDetails_->setUniformRowHeights(true);
    vueDetails_->setAllColumnsShowFocus(true);
    vueDetails_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vueDetails_->setSelectionMode(QAbstractItemView::SingleSelection);
    vueDetails_->setModel(fichiers_);
    QHeaderView *entete = vueDetails_->header();
    // Columns keep exactly the widths that remettreLargeursColonnes sets and that
    // lireLargeursColonnes reads back.
    entete->setStretchLastSection(false);
    entete->setSectionsMovable(false);
    // A click on a section emits sectionClicked, which connecterSignaux turns into a sort.
    entete->setSectionsClickable(true);
    suivreSurvol(vueDetails_->viewport());
    suivreSurvol(entete);

    vueIcones_ = new QListView(ListFichier);
    vueIcones_->setObjectName(QStringLiteral("ListFichierIcones"));
    vueIcones_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vueIcones_->setSelectionMode(QAbstractItemView::SingleSelection);
    vueIcones_->setModel(fichiers_);
    // A shared selection model must belong to the same model as the view; both views use
    // fichiers_.
    vueIcones_->setSelectionModel(vueDetails_->selectionModel());
    suivreSurvol(vueIcones_->viewport());

    ListFichier->addWidget(vueDetails_);
    ListFichier->addWidget(vueIcones_);
    // The details page is shown first, matching the Détails action checked in creerMenuAffichage.
    ListFichier->setCurrentWidget(vueDetails_);
}

// With mouse tracking, moves arrive even with no button pressed. The window's event filter sees
// every event of each control passed here.
void frmMain::suivreSurvol(QWidget *w) {
    w->setMouseTracking(true);
    // The move is this control's: its parent must not take it for its own background.
    if (w != centralWidget())
        w->setAttribute(Qt::WA_NoMousePropagation);
    w->installEventFilter(this);
}

// Runs after creerControles, because it connects to lblInfos, Frame1, lblChemin, TreeView1 and the
// two file views, all created there.
void frmMain::connecterSignaux() {
    connect(&general_, &General::etatOccupeChange, this, &frmMain::etatOccupe);
    connect(&general_, &General::statutChange, lblInfos, &QLabel::setText);
    connect(&general_, &General::progressionPlageChange, this, &frmMain::definirPlageProgression);
    connect(&general_, &General::progressionChange, this, &frmMain::definirProgression);
    connect(&general_, &General::resumeChange, Frame1, &QGroupBox::setTitle);
    connect(&general_, &General::noeudsChanges, this, &frmMain::rafraichirArbre);
    connect(&general_, &General::fichesChangees, this, &frmMain::relancerListage);

    connect(commandes_, &CommandesFichier::titreChange, this, &QWidget::setWindowTitle);
    connect(commandes_, &CommandesFichier::fichiersRecentsAffiches, this,
            &frmMain::afficherFichiersRecents);
    connect(commandes_, &CommandesFichier::fichiersRecentsEffaces, this,
            &frmMain::cacherFichiersRecents);
    connect(commandes_, &CommandesFichier::catalogueRemplace, this, &frmMain::catalogueRemplace);

    connect(btnAnnuler, &QPushButton::clicked, &general_, &General::Annuler);

    // textEdited fires only for the user's own edits, so a path set by code does not call
    // cheminChange.
    connect(lblChemin->lineEdit(), &QLineEdit::textEdited, this, &frmMain::cheminChange);
    // The box hands its keys to its line edit: both are watched for Ctrl+A.
    lblChemin->installEventFilter(this);
    // lineEdit() exists only because creerChemin made the box editable.
    lblChemin->lineEdit()->installEventFilter(this);
    connect(btnOK, &QPushButton::clicked, this, &frmMain::AtteindreDossier);
    // btnOK is the window's default button: Enter presses it.
    for (const int touche : {Qt::Key_Return, Qt::Key_Enter})
        connect(new QShortcut(QKeySequence(touche), this), &QShortcut::activated, btnOK,
                &QPushButton::click);

    connect(TreeView1, &QTreeView::clicked, this, &frmMain::noeudClique);
    // A folder chosen with the keyboard is listed as a clicked one.
    connect(TreeView1, &ArbreDossiers::choisiAuClavier, this, &frmMain::noeudClique);
    connect(TreeView1, &QTreeView::expanded, this, &frmMain::noeudDeveloppe);
    connect(TreeView1, &QTreeView::collapsed, this, &frmMain::noeudReduit);
    // A right click selects the node under the pointer, then offers the tree's commands.
    TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TreeView1, &QWidget::customContextMenuRequested, this, &frmMain::afficherMenuArbre);

    connect(vueDetails_, &QTreeView::clicked, this, &frmMain::fichierClique);
    connect(vueIcones_, &QListView::clicked, this, &frmMain::fichierClique);
    // The model sorts itself, then the header is updated to show that sort.
    connect(vueDetails_->header(), &QHeaderView::sectionClicked, this, [this](int colonne) {
        fichiers_->trierPar(colonne);
        montrerTriFichiers();
    });

    // Each timeout runs one more step of the listing in poursuivreListage.
    connect(&minuterieListage_, &QTimer::timeout, this, &frmMain::poursuivreListage);
}

// A negative sort column means the model is not sorted, and the header indicator is then left
// unchanged. The column and order are read back from the model rather than taken from the click.
void frmMain::montrerTriFichiers() {
    if (fichiers_->colonneTri() < 0)
        return;
    QHeaderView *entete = vueDetails_->header();
    entete->setSortIndicatorShown(true);
    entete->setSortIndicator(fichiers_->colonneTri(), fichiers_->ordreTri());
}
