/*
 * Runs name searches, single-file duplicate searches and all-duplicate searches over the catalogue
 * in one window. Three tabs share one scope group and one results list. A button builds its
 * criteria from the widgets, checks them, then calls executer. executer empties the model,
 * disables the commands and runs the search on the GUI thread with a ContexteRecherche on its
 * stack; that context sends status, progress and rows to the window and processes events between
 * time slices, so Annuler, Esc and the close box still work. contexte_ points at that context
 * while a search or export runs; reject, done and closeEvent cancel first and close only once the
 * run has returned. Sizes come from outer twips sizes corrected by the frame margins; the path
 * column's width and the sort go back to General on close.
 */
#include "dialogs/frmRecherche.h"

#include "application/BoutonParDefaut.h"
#include "application/Dialogues.h"
#include "application/General.h"
#include "application/TailleExterieure.h"
#include "application/Twips.h"
#include "catalogue/contexte.h"
#include "catalogue/exportation.h"
#include "dialogs/Ecran.h"
#include "dialogs/frmInfosFichier.h"
#include "dialogs/frmResultats.h"
#include "resources/Icones.h"
#include "search/tous_doubles.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace {

// Window titles of the three tabs, in tab order; TabStrip1_Click indexes them.
const QString kTitreRecherche = QStringLiteral("Rechercher un fichier ou un dossier");
const QString kTitreDoubles = QStringLiteral("Rechercher un fichier en double");
const QString kTitreTousDoubles = QStringLiteral("Rechercher tous les doubles");

// QProgressBar takes int values: 3 000 000 000 saturates to 2 147 483 647 rather than wrapping to
// a negative value.
int VersInt(qint64 valeur) {
    return int(std::clamp<qint64>(valeur, std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max()));
}

// Names the object and hands it back, so creating and naming fit in one expression.
template <typename T> T *Nomme(T *objet, const char *nom) {
    objet->setObjectName(QLatin1String(nom));
    return objet;
}

} // namespace

// The context of one search: status and progress go to this window, rows to its list,
// and the events run between time slices. It lives on the stack of the search, so it
// outlasts the window if the window is destroyed meanwhile; the search then stops.
class frmRecherche::ContexteRecherche : public Contexte, public SortieRecherche {
public:
    // The publishing clock starts with the context, so rows first show after at least 100 ms.
    explicit ContexteRecherche(frmRecherche &fenetre) : fenetre_(&fenetre) { publication_.start(); }

    void statut(const QString &texte) override { fenetre_->lblInfo->setText(texte); }
    void progressionPlage(qint64 minimum, qint64 maximum) override {
        fenetre_->definirPlage(minimum, maximum);
    }
    void progression(qint64 valeur) override { fenetre_->definirValeur(valeur); }
    // Each row carries the group number last set by groupe(), which is 0 until a search calls it.
    void fichier(const ListeFiches &fiches, qsizetype i) override {
        fenetre_->modele_->ajouterFichier(fiches, i, groupe_);
    }
    void dossier(const NoeudDossier &noeud) override { fenetre_->modele_->ajouterDossier(noeud); }
    // Group numbers follow the order of calls: the rows reported after groupe(n) belong to group
    // n.
    void groupe(qsizetype numero) override { groupe_ = numero; }

protected:
    void traiterEvenements() override {
        // Showing rows costs more than finding them: a few times a second is enough, and
        // less often when the sorted list makes each showing long.
        if (publication_.elapsed() >= intervalle_) {
            QElapsedTimer duree;
            duree.start();
            fenetre_->modele_->publier();
            // The next wait is four times the last publishing, at least 100 ms: a publishing of 60
            // ms sets 240 ms, and one of 20 ms keeps 100 ms.
            intervalle_ = qMax<qint64>(100, 4 * duree.elapsed());
            publication_.restart();
        }
        // Clicks on Annuler, on the close box and on the list run here while the search is still
        // on the stack, and the window may be deleted here.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // The QPointer turns null once the window is destroyed; clearing TraitementActif lets the
        // search loop stop.
        if (fenetre_.isNull())
            TraitementActif = false;
    }

private:
    QPointer<frmRecherche> fenetre_;
    QElapsedTimer publication_;
    qint64 intervalle_ = 100;
    qsizetype groupe_ = 0;
};

frmRecherche::frmRecherche(General &general, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      general_(general), modele_(new ModeleResultats(this)) {
    setObjectName(QStringLiteral("frmRecherche"));
    setWindowTitle(kTitreRecherche);
    setWindowIcon(Icone(Image::Fenetre));
    setSizeGripEnabled(true);
    // Group captions: bold, dark blue.
    setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; color: rgb(0, 0, 192); }"));

    TabStrip1 = Nomme(new QTabWidget(this), "TabStrip1");
    // Order matters: construirePortee inserts Frame3 into dispositionRech_, which the first tab
    // creates, and disposer needs every widget. montrerOptions runs before the window has a
    // layout, and its layout() check skips the resize then.
    construireOngletRecherche();
    construireOngletDoubles();
    construireOngletTousDoubles();
    construirePortee();
    construireResultats();
    disposer();

    // Loading: the sources in node order, the last search text selected whole.
    cmbLecteurs->addItems(general_.catalogue.sources());
    // The first source is selected when the catalogue has any; with none the combo stays empty.
    if (cmbLecteurs->count() > 0)
        cmbLecteurs->setCurrentIndex(0);
    txtRecherche->setText(general_.DerniereRecherche);
    txtRecherche->selectAll();
    txtRecherche->setFocus();

    connect(TabStrip1, &QTabWidget::currentChanged, this, &frmRecherche::TabStrip1_Click);
    // currentChanged fires only on a change, so the first tab's title and default button are
    // applied by hand.
    TabStrip1_Click(0);
}

void frmRecherche::construireOngletRecherche() {
    auto *page = new QWidget;
    dispositionRech_ = new QVBoxLayout(page);
    FrameRech = Nomme(new QWidget(page), "FrameRech");
    auto *dispositionFrame = new QVBoxLayout(FrameRech);
    dispositionFrame->setContentsMargins(0, 0, 0, 0);

    Frame1 = Nomme(new QGroupBox(QStringLiteral("Rechercher : "), FrameRech), "Frame1");
    auto *d1 = new QVBoxLayout(Frame1);
    txtRecherche = Nomme(new QLineEdit(Frame1), "txtRecherche");
    QFont police = txtRecherche->font();
    police.setPointSizeF(9.75);
    txtRecherche->setFont(police);
    btnRecherche =
        Nomme(new BoutonParDefaut(Icone(Image::Rechercher), QStringLiteral("Rechercher"), Frame1),
              "btnRecherche");
    btnRecherche->setToolTip(QStringLiteral("Lance la recherche suivant les options choisis"));
    d1->addWidget(txtRecherche);
    d1->addWidget(btnRecherche);

    Frame2 = Nomme(new QGroupBox(QStringLiteral("Rechercher dans : "), FrameRech), "Frame2");
    auto *d2 = new QVBoxLayout(Frame2);
    optFichiers = Nomme(new QRadioButton(QStringLiteral("les fichiers"), Frame2), "optFichiers");
    optDossiers = Nomme(new QRadioButton(QStringLiteral("les dossiers"), Frame2), "optDossiers");
    optLesDeux = Nomme(new QRadioButton(QStringLiteral("les deux"), Frame2), "optLesDeux");
    optFichiers->setChecked(true);
    d2->addWidget(optFichiers);
    d2->addWidget(optDossiers);
    d2->addWidget(optLesDeux);

    dispositionFrame->addWidget(Frame1);
    dispositionFrame->addWidget(Frame2);
    construireOptions(dispositionFrame);
    dispositionRech_->addWidget(FrameRech);
    dispositionRech_->addStretch(1);
    TabStrip1->addTab(page, QStringLiteral("Recherche"));
    TabStrip1->setTabToolTip(0, QStringLiteral("Rechercher un fichier"));

    connect(btnRecherche, &QPushButton::clicked, this, &frmRecherche::btnRecherche_Click);
}

void frmRecherche::construireOptions(QVBoxLayout *disposition) {
    // Folded at first; the options stay as set from one search to the next.
    btnOptions = Nomme(new QToolButton(FrameRech), "btnOptions");
    btnOptions->setCheckable(true);
    btnOptions->setAutoRaise(true);
    btnOptions->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnOptions->setToolTip(QStringLiteral("Affiche ou cache les options de la recherche"));
    FrameOptions = Nomme(new QGroupBox(FrameRech), "FrameOptions");
    auto *grille = new QGridLayout(FrameOptions);

    chkGenerique =
        Nomme(new QCheckBox(QStringLiteral("Caractères génériques (* et ?)"), FrameOptions),
              "chkGenerique");
    chkGenerique->setToolTip(QStringLiteral("Le texte décrit le nom entier : * remplace une suite "
                                            "de caractères, ? un seul caractère"));
    chkTaille = Nomme(new QCheckBox(QStringLiteral("Taille entre"), FrameOptions), "chkTaille");
    // Each size box starts disabled and follows chkTaille through its toggled signal.
    const auto taille = [this](const char *nom, double valeur) {
        auto *boite = Nomme(new QDoubleSpinBox(FrameOptions), nom);
        boite->setDecimals(2);
        // Sizes in Ko with two decimals, from 0 to 10^12.
        boite->setRange(0, 1e12);
        boite->setValue(valeur);
        boite->setEnabled(false);
        connect(chkTaille, &QCheckBox::toggled, boite, &QWidget::setEnabled);
        return boite;
    };
    txtTailleMin = taille("txtTailleMin", 0);
    txtTailleMax = taille("txtTailleMax", 1024);
    chkDate = Nomme(new QCheckBox(QStringLiteral("Modifié entre le"), FrameOptions), "chkDate");
    const QDate aujourdhui = QDate::currentDate();
    const auto date = [this](const char *nom, const QDate &jour) {
        auto *boite = Nomme(new QDateEdit(jour, FrameOptions), nom);
        boite->setCalendarPopup(true);
        boite->setMinimumDate(QDate(1900, 1, 1));
        boite->setEnabled(false);
        connect(chkDate, &QCheckBox::toggled, boite, &QWidget::setEnabled);
        return boite;
    };
    // The default span runs from January 1 of the current year to today.
    dtpDepuis = date("dtpDepuis", QDate(aujourdhui.year(), 1, 1));
    dtpJusquAu = date("dtpJusquAu", aujourdhui);

    grille->addWidget(chkGenerique, 0, 0, 1, 3);
    grille->addWidget(chkTaille, 1, 0, 1, 3);
    grille->addWidget(txtTailleMin, 2, 0);
    grille->addWidget(new QLabel(QStringLiteral("et"), FrameOptions), 2, 1);
    grille->addWidget(txtTailleMax, 2, 2);
    grille->addWidget(new QLabel(QStringLiteral("Ko"), FrameOptions), 2, 3);
    grille->addWidget(chkDate, 3, 0, 1, 3);
    grille->addWidget(dtpDepuis, 4, 0, 1, 3);
    grille->addWidget(new QLabel(QStringLiteral("et le"), FrameOptions), 5, 0);
    grille->addWidget(dtpJusquAu, 6, 0, 1, 3);
    FrameOptions->hide();
    disposition->addWidget(btnOptions);
    disposition->addWidget(FrameOptions);

    connect(btnOptions, &QToolButton::toggled, this, &frmRecherche::montrerOptions);
    // A change to any filter check box re-evaluates the "(actives)" caption.
    for (QCheckBox *c : {chkGenerique, chkTaille, chkDate})
        connect(c, &QCheckBox::toggled, this, &frmRecherche::montrerOptions);
    montrerOptions();
}

void frmRecherche::montrerOptions() {
    const bool visibles = btnOptions->isChecked();
    // isVisibleTo(this) gives the frame's own state even before the window is shown, so the first
    // call with the box unchecked changes nothing here.
    if (visibles != FrameOptions->isVisibleTo(this)) {
        FrameOptions->setVisible(visibles);
        // The unfolded options need their height: the window grows to its new minimum.
        if (QLayout *disposition = layout()) {
            // activate() recomputes the layout now, so the new minimum includes or drops the
            // options' height before the resize.
            disposition->activate();
            ajusterTailleMinimale();
            // The window only grows: folding the options lowers the minimum but keeps the current
            // size.
            resize(size().expandedTo(minimumSize()));
        }
    }
    btnOptions->setArrowType(visibles ? Qt::DownArrow : Qt::RightArrow);
    // Folded options that still act say so.
    btnOptions->setText(!visibles && filtres().actifs() ? QStringLiteral("Options (actives)")
                                                        : QStringLiteral("Options"));
}

FiltresNom frmRecherche::filtres() const {
    FiltresNom f;
    f.generique = chkGenerique->isChecked();
    // An unchecked criterion leaves FiltresNom's default values in place.
    if (chkTaille->isChecked()) {
        // The boxes hold Ko and the filter gets the value times 100, rounded: 1.5 becomes 150 and
        // 1024 becomes 102400.
        f.tailleMin = qRound64(txtTailleMin->value() * 100);
        f.tailleMax = qRound64(txtTailleMax->value() * 100);
    }
    if (chkDate->isChecked()) {
        f.depuis = dtpDepuis->date();
        f.jusquAu = dtpJusquAu->date();
    }
    return f;
}

void frmRecherche::construireOngletDoubles() {
    auto *page = new QWidget;
    dispositionDoubl_ = new QVBoxLayout(page);
    FrameDoubl = Nomme(new QWidget(page), "FrameDoubl");
    auto *dispositionFrame = new QVBoxLayout(FrameDoubl);
    dispositionFrame->setContentsMargins(0, 0, 0, 0);

    Frame6 = Nomme(new QGroupBox(QStringLiteral("Type de comparaison : "), FrameDoubl), "Frame6");
    auto *d6 = new QVBoxLayout(Frame6);
    // Builds one criterion, a check box above its line edit, and hands both pointers back through
    // the reference parameters; the box is enabled only while the check box is ticked.
    const auto critere = [this, d6](const QString &texte, const char *nomCase, const char *nomBoite,
                                    bool coche, QCheckBox *&caseACocher, QLineEdit *&boite) {
        caseACocher = Nomme(new QCheckBox(texte, Frame6), nomCase);
        boite = Nomme(new QLineEdit(Frame6), nomBoite);
        // A disabled box takes the colour of the buttons.
        QPalette palette = boite->palette();
        palette.setColor(QPalette::Disabled, QPalette::Base,
                         palette.color(QPalette::Active, QPalette::Button));
        boite->setPalette(palette);
        caseACocher->setChecked(coche);
        boite->setEnabled(coche);
        connect(caseACocher, &QCheckBox::toggled, boite, &QLineEdit::setEnabled);
        d6->addWidget(caseACocher);
        d6->addWidget(boite);
    };
    // Only "Même nom" starts ticked.
    critere(QStringLiteral("Même nom"), "chkMmNom", "txtMmNom", true, chkMmNom, txtMmNom);
    critere(QStringLiteral("Même taille"), "chkMmTaille", "txtMmTaille", false, chkMmTaille,
            txtMmTaille);
    critere(QStringLiteral("Même date"), "chkMmDate", "txtMmDate", false, chkMmDate, txtMmDate);
    btnDoubles =
        Nomme(new BoutonParDefaut(Icone(Image::Rechercher), QStringLiteral("Rechercher"), Frame6),
              "btnDoubles");
    d6->addWidget(btnDoubles);

    dispositionFrame->addWidget(Frame6);
    dispositionDoubl_->addWidget(FrameDoubl);
    dispositionDoubl_->addStretch(1);
    TabStrip1->addTab(page, QStringLiteral("Doubles"));
    TabStrip1->setTabToolTip(1, QStringLiteral("Rechercher un fichier en double"));

    connect(btnDoubles, &QPushButton::clicked, this, &frmRecherche::btnDoubles_Click);
}

void frmRecherche::construireOngletTousDoubles() {
    auto *page = new QWidget;
    dispositionTous_ = new QVBoxLayout(page);
    FrameTous = Nomme(new QWidget(page), "FrameTous");
    auto *dispositionFrame = new QVBoxLayout(FrameTous);
    dispositionFrame->setContentsMargins(0, 0, 0, 0);

    Frame7 =
        Nomme(new QGroupBox(QStringLiteral("Même nom et même taille : "), FrameTous), "Frame7");
    auto *d7 = new QVBoxLayout(Frame7);
    chkTousDate = Nomme(new QCheckBox(QStringLiteral("Même date aussi"), Frame7), "chkTousDate");
    chkTousDate->setToolTip(QStringLiteral("Ne regroupe que les fichiers de même date"));
    btnTousDoubles =
        Nomme(new QPushButton(Icone(Image::Rechercher), QStringLiteral("Rechercher"), Frame7),
              "btnTousDoubles");
    btnTousDoubles->setToolTip(
        QStringLiteral("Liste chaque groupe de fichiers en double, le plus de place perdue "
                       "d'abord"));
    d7->addWidget(chkTousDate);
    d7->addWidget(btnTousDoubles);

    dispositionFrame->addWidget(Frame7);
    dispositionTous_->addWidget(FrameTous);
    dispositionTous_->addStretch(1);
    TabStrip1->addTab(page, QStringLiteral("Tous les doubles"));
    TabStrip1->setTabToolTip(2, QStringLiteral("Rechercher tous les fichiers en double"));

    connect(btnTousDoubles, &QPushButton::clicked, this, &frmRecherche::btnTousDoubles_Click);
}

void frmRecherche::construirePortee() {
    // Created without a parent; inserting it into the first tab's layout makes that page its
    // parent.
    Frame3 = Nomme(new QGroupBox(QStringLiteral("Chemin : ")), "Frame3");
    auto *d3 = new QVBoxLayout(Frame3);
    optTousLecteurs = Nomme(new QRadioButton(QStringLiteral("Dans tous les lecteurs"), Frame3),
                            "optTousLecteurs");
    optTousLecteurs->setToolTip(QStringLiteral("Recherche dans toute la liste"));
    optUnLecteur =
        Nomme(new QRadioButton(QStringLiteral("Dans un seul lecteur :"), Frame3), "optUnLecteur");
    optUnLecteur->setToolTip(QStringLiteral("Recherche dans un seul dossier racine"));
    cmbLecteurs = Nomme(new QComboBox(Frame3), "cmbLecteurs");
    cmbLecteurs->setToolTip(QStringLiteral("Sélectionnez un lecteur"));
    // Enabled through the toggled connection below, only while optUnLecteur is chosen.
    cmbLecteurs->setEnabled(false);
    optTousLecteurs->setChecked(true);
    d3->addWidget(optTousLecteurs);
    d3->addWidget(optUnLecteur);
    d3->addWidget(cmbLecteurs);
    // The group shows under both tabs: it moves to the page shown (TabStrip1_Click).
    dispositionRech_->insertWidget(1, Frame3);

    connect(optUnLecteur, &QRadioButton::toggled, cmbLecteurs, &QComboBox::setEnabled);
}

void frmRecherche::construireResultats() {
    ProgressBar1 = Nomme(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setTextVisible(false);
    // A 0..1 range at 0 shows an empty bar; a 0..0 range would show a busy animation instead.
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);

    lblInfo = Nomme(new QLabel(this), "lblInfo");
    lblInfo->setAlignment(Qt::AlignCenter);
    QFont police = lblInfo->font();
    police.setPointSizeF(9.75);
    police.setBold(true);
    lblInfo->setFont(police);

    ListFichier = Nomme(new QTableView(this), "ListFichier");
    ListFichier->setModel(modele_);
    ListFichier->setShowGrid(false);
    ListFichier->setWordWrap(false);
    ListFichier->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListFichier->setSelectionMode(QAbstractItemView::SingleSelection);
    ListFichier->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListFichier->setContextMenuPolicy(Qt::CustomContextMenu);
    QHeaderView *lignes = ListFichier->verticalHeader();
    lignes->hide();
    lignes->setSectionResizeMode(QHeaderView::Fixed);
    lignes->setDefaultSectionSize(ListFichier->fontMetrics().height() + 4);
    QHeaderView *entete = ListFichier->horizontalHeader();
    entete->setHighlightSections(false);
    entete->setStretchLastSection(false);
    entete->setSectionsClickable(true);
    entete->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const EchelleTwips echelle = EchelleTwips::De(*this);
    // Column widths are stored in twips in General and turned into pixels here; done converts the
    // path column back.
    entete->resizeSection(ModeleResultats::ColNom, echelle.pixelsX(general_.LargeurColNom));
    entete->resizeSection(ModeleResultats::ColTaille, echelle.pixelsX(general_.LargeurColTaille));
    entete->resizeSection(ModeleResultats::ColDate, echelle.pixelsX(general_.LargeurColDate));
    entete->resizeSection(ModeleResultats::ColChemin, echelle.pixelsX(general_.LargeurColChemin));
    // Kept so that done saves the path column only when the user changed it, and an unchanged
    // width is not rewritten from a rounded value.
    largeurCheminPixels_ = entete->sectionSize(ModeleResultats::ColChemin);
    // The viewport filter catches double clicks and the view's filter, set below, catches key
    // presses; eventFilter tells them apart by object.
    ListFichier->viewport()->installEventFilter(this);

    btnFermer =
        Nomme(new QPushButton(Icone(Image::Quitter), QStringLiteral("Fermer"), this), "btnFermer");
    btnFermer->setToolTip(QStringLiteral("Ferme le moteur de recherche"));
    btnExporter =
        Nomme(new QPushButton(QStringLiteral("Exporter les résultats…"), this), "btnExporter");
    btnExporter->setToolTip(
        QStringLiteral("Enregistre les résultats affichés dans un classeur CSV ou une page web"));
    btnExporter->setAutoDefault(false);
    btnExporter->setEnabled(false);

    mnuDroit = Nomme(new QMenu(this), "mnuDroit");
    mnuCherDoub =
        Nomme(mnuDroit->addAction(QStringLiteral("Rechercher les doubles")), "mnuCherDoub");
    mnuAfficherArbo = Nomme(mnuDroit->addAction(QStringLiteral("Afficher dans l'arborescence")),
                            "mnuAfficherArbo");
    ListFichier->installEventFilter(this);
    // Hidden by default; executer shows the group column for the third tab only.
    ListFichier->setColumnHidden(ModeleResultats::ColGroupe, true);

    connect(entete, &QHeaderView::sectionClicked, this, [this](int colonne) {
        modele_->trierPar(colonne);
        montrerTri();
    });
    // Many rows sort on another thread: the window waits for the new order without
    // freezing, and nothing can change the rows meanwhile.
    connect(modele_, &ModeleResultats::etatTri, this, [this](bool enCours) {
        activerCommandes(!enCours);
        if (enCours)
            ListFichier->setCursor(Qt::BusyCursor);
        else
            ListFichier->unsetCursor();
    });
    // The sort of the last search window comes back, from the last run too.
    modele_->definirTri(general_.TriResultats.colonne, general_.TriResultats.ordre);
    montrerTri();
    connect(ListFichier, &QTableView::clicked, this, &frmRecherche::ListFichier_Click);
    connect(ListFichier, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
        // The row under the pointer is the one the menu uses, as it is highlighted.
        const QModelIndex index = ListFichier->indexAt(point);
        if (index.isValid()) {
            ListFichier->setCurrentIndex(index);
            ListFichier_Click(index);
        }
        // The menu opens on empty space too, and then acts on the selection made before.
        mnuDroit->popup(ListFichier->viewport()->mapToGlobal(point));
    });
    connect(mnuCherDoub, &QAction::triggered, this, &frmRecherche::mnuCherDoub_Click);
    connect(mnuAfficherArbo, &QAction::triggered, this, &frmRecherche::mnuAfficherArbo_Click);
    connect(btnFermer, &QPushButton::clicked, this, &frmRecherche::reject);
    connect(btnExporter, &QPushButton::clicked, this, &frmRecherche::exporterResultats);
    // Export needs rows and an enabled list; the list is disabled during a run, so rows that
    // arrive then do not enable it.
    const auto exportPossible = [this] {
        btnExporter->setEnabled(ListFichier->isEnabled() && modele_->rowCount() > 0);
    };
    connect(modele_, &QAbstractItemModel::rowsInserted, this, exportPossible);
    connect(modele_, &QAbstractItemModel::modelReset, this, exportPossible);
}

void frmRecherche::disposer() {
    const EchelleTwips echelle = EchelleTwips::De(*this);
    const auto x = [&echelle](int twips) { return echelle.pixelsX(twips); };
    const auto y = [&echelle](int twips) { return echelle.pixelsY(twips); };

    for (QPushButton *b : {btnRecherche, btnDoubles, btnTousDoubles, btnFermer}) {
        b->setIconSize(QSize(32, 32));
        b->setMinimumHeight(y(855));
    }
    btnFermer->setMinimumWidth(x(1335));
    ProgressBar1->setFixedHeight(y(255));
    // Wide enough for every tab's caption: none hides behind the scroll arrows.
    TabStrip1->setMinimumWidth(qMax(x(3015), TabStrip1->tabBar()->sizeHint().width() + x(60)));
    TabStrip1->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

    // The right side follows the window: bar, status and list take its width, the list
    // its height, and the close button keeps to the bottom right corner.
    auto *droite = new QVBoxLayout;
    droite->addWidget(ProgressBar1);
    droite->addWidget(lblInfo);
    droite->addWidget(ListFichier, 1);
    auto *bas = new QHBoxLayout;
    bas->addWidget(btnExporter, 0, Qt::AlignBottom);
    bas->addStretch(1);
    bas->addWidget(btnFermer);
    droite->addLayout(bas);

    auto *principale = new QHBoxLayout(this);
    principale->setContentsMargins(x(120), y(120), x(120), y(120));
    principale->addWidget(TabStrip1);
    principale->addLayout(droite, 1);

    // The minimum comes first, so the default size of 10830 × 7680 twips cannot fall below what
    // the controls need.
    ajusterTailleMinimale();
    resize(TailleInterieure(*this, QSize(x(10830), y(7680))).expandedTo(minimumSize()));
    CentrerSurEcran(this);
}

void frmRecherche::ajusterTailleMinimale() {
    // The smallest size is an outer one, frame included, unless the controls need more.
    const EchelleTwips echelle = EchelleTwips::De(*this);
    // Recorded so that moveEvent can tell when the real frame margins differ from the ones counted
    // here.
    margesComptees_ = MargesFenetre(*this);
    // Before disposer sets the layout, only the design's 8000 × 6500 twips counts.
    setMinimumSize(TailleInterieure(*this, QSize(echelle.pixelsX(8000), echelle.pixelsY(6500)))
                       .expandedTo(layout() ? layout()->minimumSize() : QSize()));
}

bool frmRecherche::event(QEvent *event) {
    const bool traite = QDialog::event(event);
    // The layout has just been redone: the group captions turn bold once the window is
    // polished, and the options may unfold.
    if (event->type() == QEvent::LayoutRequest) {
        // A new layout can raise the minimum; the window grows to it but never shrinks here.
        ajusterTailleMinimale();
        resize(size().expandedTo(minimumSize()));
    }
    return traite;
}

void frmRecherche::moveEvent(QMoveEvent *event) {
    QDialog::moveEvent(event);
    // The window manager tells the frame's size with the move that puts the window in it:
    // the design's outer size holds from then on.
    if (MargesFenetre(*this) != margesComptees_) {
        // The client size plus the margins counted so far is the outer size, which is applied
        // again with the real margins: with 8-pixel sides counted as 0, an 800-pixel client
        // becomes 784.
        const QSize exterieure = size().grownBy(margesComptees_);
        ajusterTailleMinimale();
        resize(TailleInterieure(*this, exterieure).expandedTo(minimumSize()));
    }
}

void frmRecherche::TabStrip1_Click(int onglet) {
    const QString titres[] = {kTitreRecherche, kTitreDoubles, kTitreTousDoubles};
    QPushButton *boutons[] = {btnRecherche, btnDoubles, btnTousDoubles};
    QVBoxLayout *dispositions[] = {dispositionRech_, dispositionDoubl_, dispositionTous_};
    // Any other index, such as -1 when no tab is current, is clamped into 0..2 before the arrays
    // are indexed.
    onglet = qBound(0, onglet, 2);
    setWindowTitle(titres[onglet]);
    // Only the shown tab's button is the default, so Enter runs that tab's search.
    for (int i = 0; i < 3; ++i)
        boutons[i]->setDefault(i == onglet);
    for (QVBoxLayout *depart : dispositions) {
        // Frame3 sits at index 1 of whichever page holds it, between the tab's own frame and the
        // stretch; the loop finds that page and moves it.
        if (depart != dispositions[onglet] && depart->indexOf(Frame3) >= 0) {
            depart->removeWidget(Frame3);
            dispositions[onglet]->insertWidget(1, Frame3);
            // Moving Frame3 to another page hides it, so it is shown again.
            Frame3->show();
        }
    }
}

CibleRecherche frmRecherche::cible() const {
    // Fichiers is the answer when neither of the other options is checked.
    if (optDossiers->isChecked())
        return CibleRecherche::Dossiers;
    if (optLesDeux->isChecked())
        return CibleRecherche::LesDeux;
    return CibleRecherche::Fichiers;
}

Portee frmRecherche::portee() const {
    // The combo's text is passed even for all drives; the flag says whether it counts.
    return Portee{optUnLecteur->isChecked(), cmbLecteurs->currentText()};
}

void frmRecherche::btnRecherche_Click() {
    // A new run cannot start while contexte_ is set.
    if (contexte_)
        return;
    // A refusal carries its own title and text, which are shown as they are.
    if (const auto refus = RefusRechercheNom(general_.catalogue)) {
        general_.dialogues.message(this, refus->titre, refus->texte, Dialogues::Erreur);
        return;
    }
    const QString texte = txtRecherche->text();
    // A text that TexteRechercheVide rejects stops here with no message and is not saved as the
    // last search.
    if (TexteRechercheVide(texte))
        return;
    general_.DerniereRecherche = texte;
    // Once the search is over, the keyboard goes back to the search box.
    retourFocus_ = txtRecherche;
    const CriteresNom criteres{texte, cible(), portee()};
    Catalogue &catalogue = general_.catalogue;
    executer(
        [&catalogue, criteres, options = filtres()](Contexte &contexte, SortieRecherche &sortie) {
            return RechercherNom(catalogue, contexte, criteres, sortie, options);
        });
}

void frmRecherche::btnDoubles_Click() {
    if (contexte_)
        return;
    CriteresDoubles criteres;
    criteres.memeNom = chkMmNom->isChecked();
    criteres.nom = txtMmNom->text();
    criteres.memeTaille = chkMmTaille->isChecked();
    criteres.taille = txtMmTaille->text();
    criteres.memeDate = chkMmDate->isChecked();
    criteres.date = txtMmDate->text();
    criteres.portee = portee();
    if (const auto refus = RefusDoubles(general_.catalogue, criteres)) {
        general_.dialogues.message(this, refus->titre, refus->texte, Dialogues::Erreur);
        return;
    }
    Catalogue &catalogue = general_.catalogue;
    executer([&catalogue, criteres](Contexte &contexte, SortieRecherche &sortie) {
        return RechercherDoubles(catalogue, contexte, criteres, sortie);
    });
}

void frmRecherche::btnTousDoubles_Click() {
    if (contexte_)
        return;
    if (const auto refus = RefusRechercheNom(general_.catalogue)) {
        general_.dialogues.message(this, refus->titre, refus->texte, Dialogues::Erreur);
        return;
    }
    CriteresTousDoubles criteres;
    criteres.memeDate = chkTousDate->isChecked();
    criteres.portee = portee();
    Catalogue &catalogue = general_.catalogue;
    executer([&catalogue, criteres](Contexte &contexte, SortieRecherche &sortie) {
        const BilanTousDoubles bilan = RechercherTousDoubles(catalogue, contexte, criteres, sortie);
        // Only termine and the file count go on into the common BilanRecherche.
        return BilanRecherche{bilan.termine, bilan.fichiers};
    });
}

void frmRecherche::executer(const Recherche &recherche) {
    modele_->vider();
    // The group column shows only under the "Tous les doubles" tab.
    ListFichier->setColumnHidden(ModeleResultats::ColGroupe, TabStrip1->currentIndex() != 2);
    DesactiverCommandes();
    btnFermer->setText(QStringLiteral("Annuler"));
    // If the dialog is destroyed during the search, the guard turns null and executer returns
    // without touching any member.
    const QPointer<frmRecherche> garde(this);
    // The context lives in this stack frame, and contexte_ points at it only while the call below
    // runs.
    ContexteRecherche contexte(*this);
    contexte.definirDureeTranche(dureeTranche_);
    contexte_ = &contexte;
    // One object serves as both the Contexte and the SortieRecherche of the search.
    const BilanRecherche bilan = recherche(contexte, contexte);
    if (garde.isNull())
        return;
    contexte_ = nullptr;
    // Shows the rows held back since the last time slice.
    modele_->publier();
    // After Annuler the commands are already back; here a search that finished gets them back.
    if (bilan.termine) {
        ActiverCommandes();
        btnFermer->setText(QStringLiteral("Fermer"));
    }
    // A close asked for during the run is carried out now that the search has left the stack.
    if (fermetureDemandee_) {
        fermetureDemandee_ = false;
        done(QDialog::Rejected);
    }
}

void frmRecherche::Annuler() {
    // Callers reach this only while contexte_ is set. It only clears the flag; the search sees it
    // and returns to executer, which is still on the stack.
    contexte_->TraitementActif = false;
    btnFermer->setText(QStringLiteral("Fermer"));
    ActiverCommandes();
    lblInfo->setText(QStringLiteral("Recherche annulée"));
}

void frmRecherche::activerCommandes(bool actif) {
    // The disabled controls lose the focus: it comes back when they are enabled again.
    if (!actif && !retourFocus_)
        retourFocus_ = focusWidget();
    for (QWidget *w : std::initializer_list<QWidget *>{
             btnRecherche, btnDoubles, btnTousDoubles, TabStrip1, ListFichier, Frame1, Frame2,
             Frame3, Frame6, Frame7, btnOptions, FrameOptions})
        w->setEnabled(actif);
    btnExporter->setEnabled(actif && modele_->rowCount() > 0);
    if (actif && retourFocus_) {
        // The saved widget may have been hidden or disabled meanwhile, for example on another tab;
        // it then gets no focus, and the record is dropped either way.
        if (retourFocus_->isEnabled() && retourFocus_->isVisible())
            retourFocus_->setFocus();
        retourFocus_.clear();
    }
}

void frmRecherche::definirPlage(qint64 minimum, qint64 maximum) {
    // An empty range would turn the bar into a busy indicator.
    ProgressBar1->setRange(VersInt(minimum), VersInt(qMax(maximum, minimum + 1)));
}

void frmRecherche::definirValeur(qint64 valeur) {
    ProgressBar1->setValue(VersInt(valeur));
}

void frmRecherche::exporterResultats() {
    // Nothing is exported during a run or from an empty list.
    if (contexte_ || modele_->rowCount() == 0)
        return;
    Dialogues &dialogues = general_.dialogues;
    const QString chemin = dialogues.enregistrerFichier(
        this, QStringLiteral("Exporter les résultats"),
        QStringLiteral("Classeur CSV (*.csv);;Page web (*.html)"), QString());
    if (chemin.isEmpty())
        return;
    // The format is decided from the chosen path alone, whichever filter the dialog showed.
    const std::optional<FormatExport> format = FormatExportDe(chemin);
    if (!format) {
        dialogues.message(this, QStringLiteral("Cartulane - Exportation"),
                          QStringLiteral("Choisissez un nom de fichier terminé par .csv "
                                         "(classeur)\nou par .html (page web)."),
                          Dialogues::Erreur);
        return;
    }
    // As a search does: the window's commands wait and "Annuler" stops the export.
    const QString resume = lblInfo->text();
    DesactiverCommandes();
    btnFermer->setText(QStringLiteral("Annuler"));
    const QPointer<frmRecherche> garde(this);
    ContexteRecherche contexte(*this);
    contexte.definirDureeTranche(dureeTranche_);
    // Set here because Annuler and reject test this flag to stop the export.
    contexte.TraitementActif = true;
    contexte_ = &contexte;
    const ResultatExport resultat = ExporterLignes(
        modele_->rowCount(), [this](qsizetype i) { return modele_->ligne(int(i)); }, *format,
        chemin, QStringLiteral("Résultats de la recherche"), resume, contexte);
    if (garde.isNull())
        return;
    contexte_ = nullptr;
    definirValeur(0);
    // After Annuler the commands are already back and the status says so; on success or failure
    // they come back here with the saved summary.
    if (resultat == ResultatExport::Annule) {
        lblInfo->setText(QStringLiteral("Exportation annulée"));
    } else {
        ActiverCommandes();
        btnFermer->setText(QStringLiteral("Fermer"));
        lblInfo->setText(resume);
        if (resultat == ResultatExport::Ecrit)
            dialogues.message(this, QStringLiteral("Cartulane - Exportation OK"),
                              QStringLiteral("Fichier ") + chemin + QStringLiteral(" exporté"),
                              Dialogues::Information);
        else
            dialogues.message(this, QStringLiteral("Cartulane - Erreur Exportation"),
                              QStringLiteral("Impossible d'écrire ") + chemin, Dialogues::Erreur);
    }
    if (fermetureDemandee_) {
        fermetureDemandee_ = false;
        done(QDialog::Rejected);
    }
}

void frmRecherche::ListFichier_Click(const QModelIndex &index) {
    // The clicked row goes into General, so the menu, the properties dialog and the main window
    // read the same selection.
    const LigneResultat ligne = modele_->ligne(index.row());
    general_.FichierSelectionne =
        SelectionFichier{ligne.nom, ligne.chemin, ligne.taille, ligne.date};
}

void frmRecherche::preparerDoubles(const QString &nom, const QString &taille, const QString &date) {
    txtMmNom->setText(nom);
    txtMmTaille->setText(taille);
    txtMmDate->setText(date);
    // Changing tab also moves Frame3 and sets the default button through TabStrip1_Click.
    TabStrip1->setCurrentIndex(1);
}

void frmRecherche::mnuCherDoub_Click() {
    const SelectionFichier &selection = general_.FichierSelectionne;
    // Nothing happens until a row has been clicked; then the Doubles tab opens filled with that
    // row's name, size and date.
    if (selection.nom.isEmpty())
        return;
    preparerDoubles(selection.nom, selection.taille, selection.date);
}

void frmRecherche::mnuAfficherArbo_Click() {
    const QModelIndex courant = ListFichier->currentIndex();
    // Ignored during a run, when the rows may still change, and when there is no current row.
    if (contexte_ || !courant.isValid())
        return;
    const ModeleResultats::Emplacement e = modele_->emplacement(courant.row());
    // Emits the row's folder key and file name, then closes the window as Accepted.
    emit afficherDansArborescence(e.cleDossier, e.nomFichier);
    done(QDialog::Accepted);
}

bool frmRecherche::eventFilter(QObject *objet, QEvent *event) {
    // Enter in the list shows the current row in the tree rather than searching again.
    if (objet == ListFichier && event->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent *>(event)->key();
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
            mnuAfficherArbo_Click();
            return true;
        }
    }
    // The double click reads the selection only, wherever it lands in the list.
    if (objet == ListFichier->viewport() && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
        !general_.FichierSelectionne.nom.isEmpty()) {
        // A modal properties dialog for the row already stored through ListFichier_Click by the
        // first click of the double click.
        frmInfosFichier(general_, this).exec();
        return true;
    }
    return QDialog::eventFilter(objet, event);
}

void frmRecherche::montrerTri() {
    // A negative sort column means no sort yet, and the header shows no indicator.
    if (modele_->colonneTri() < 0)
        return;
    QHeaderView *entete = ListFichier->horizontalHeader();
    entete->setSortIndicatorShown(true);
    entete->setSortIndicator(modele_->colonneTri(), modele_->ordreTri());
}

void frmRecherche::reject() {
    // During a run, Esc and Fermer cancel it and leave the window open; otherwise the dialog
    // closes as usual.
    if (contexte_ && contexte_->TraitementActif)
        Annuler();
    else
        QDialog::reject();
}

void frmRecherche::done(int resultat) {
    if (contexte_) {
        // The search is still on the stack: the window closes once it has returned.
        if (contexte_->TraitementActif)
            Annuler();
        // done is called again from executer or exporterResultats once the run has returned.
        fermetureDemandee_ = true;
        return;
    }
    const int pixels = ListFichier->horizontalHeader()->sectionSize(ModeleResultats::ColChemin);
    // The path column is saved only when its width changed, converted back to twips.
    if (pixels != largeurCheminPixels_)
        general_.LargeurColChemin = EchelleTwips::De(*this).twipsX(pixels);
    // The sort is saved on every close, so the next search window starts with it.
    general_.TriResultats = {modele_->colonneTri(), modele_->ordreTri()};
    QDialog::done(resultat);
}

void frmRecherche::closeEvent(QCloseEvent *event) {
    if (contexte_) {
        done(QDialog::Rejected);
        // During a run the close box does not close at once: done cancels the run and the window
        // closes after it returns.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
