// Places of the main window's controls: the twip rules of Disposition applied to widgets.
#include "application/General.h"
#include "application/TailleExterieure.h"
#include "mainwindow/ArbreDossiers.h"
#include "mainwindow/frmMain.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeView>

// Twip-to-pixel conversions for this window, obtained again at each call rather than stored.
EchelleTwips frmMain::echelle() const {
    return EchelleTwips::De(*this);
}

void frmMain::resizeEvent(QResizeEvent *event) {
    QMainWindow::resizeEvent(event);
    disposer();
}

void frmMain::moveEvent(QMoveEvent *event) {
    QMainWindow::moveEvent(event);
    // The window manager tells the frame's size with the move that puts the window in it,
    // and no resize follows: the outer size has changed all the same.
    if (MargesFenetre(*this) != margesDisposees_) {
        ajusterTailleMinimale();
        disposer();
    }
}

void frmMain::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    ajusterTailleMinimale();
    disposer();
}

// The minimum is given in twips for the outer frame. TailleInterieure turns it into the client
// size that setMinimumSize expects.
void frmMain::ajusterTailleMinimale() {
    const EchelleTwips e = echelle();
    setMinimumSize(
        TailleInterieure(*this, QSize(e.pixelsX(kLargeurMinimale), e.pixelsY(kHauteurMinimale))));
}

void frmMain::disposer() {
    const EchelleTwips e = echelle();
    margesDisposees_ = MargesFenetre(*this);
    // Disposer works on the outer frame, so the client size is grown by the frame margins.
    QSize cadre = size().grownBy(margesDisposees_);
    // A minimized, maximized or full-screen window has its size imposed, so no enlargement is
    // attempted.
    const bool tailleImposee =
        windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
    if (!tailleImposee && (e.twipsX(cadre.width()) < kLargeurMinimale ||
                           e.twipsY(cadre.height()) < kHauteurMinimale)) {
        // When the frame is smaller than the minimum, the window is raised to the minimum, then
        // the real outer size is read back before laying out.
        ajusterTailleMinimale();
        resize(size().expandedTo(minimumSize()));
        cadre = TailleExterieure(*this);
    }
    // Disposer fills geometrie_ in twips from the outer size and the saved splitter position.
    Disposer(geometrie_, e.twipsX(cadre.width()), e.twipsY(cadre.height()),
             general_.PositionSeparateur);
    appliquerGeometrie();
    remettreLargeursColonnes();
}

void frmMain::appliquerGeometrie() {
    const EchelleTwips e = echelle();
    const auto placer = [&e](QWidget *w, const RectTwips &r) {
        w->setGeometry(e.pixelsX(r.gauche), e.pixelsY(r.haut), e.pixelsX(r.largeur),
                       e.pixelsY(r.hauteur));
    };
    const GeometrieFenetre &g = geometrie_;
    placer(Toolbar1, g.Toolbar1);
    for (const ElementBarre &element : std::as_const(elementsBarre_))
        placer(element.widget, {element.gauche, 0, element.largeur, kHauteurBarreOutils});
    placer(ProgressBar1, g.ProgressBar1);
    placer(btnAnnuler, g.btnAnnuler);
    placer(lblInfos, g.lblInfos);
    placer(Label1, g.Label1);
    placer(lblChemin, g.lblChemin);
    placer(btnOK, g.btnOK);
    placer(Frame1, g.Frame1);
    placer(TreeView1, g.TreeView1);
    placer(Frame2, g.Frame2);
    placer(ListFichier, g.ListFichier);
}

// Widths are stored in twips in general_ and turned into pixels here. lireLargeursColonnes does
// the opposite, so widths survive a change of scale.
void frmMain::remettreLargeursColonnes() {
    const EchelleTwips e = echelle();
    QHeaderView *entete = vueDetails_->header();
    entete->resizeSection(0, e.pixelsX(general_.LargeurColNom));
    entete->resizeSection(1, e.pixelsX(general_.LargeurColTaille));
    entete->resizeSection(2, e.pixelsX(general_.LargeurColDate));
}

void frmMain::lireLargeursColonnes() {
    const EchelleTwips e = echelle();
    const QHeaderView *entete = vueDetails_->header();
    general_.LargeurColNom = e.twipsX(entete->sectionSize(0));
    general_.LargeurColTaille = e.twipsX(entete->sectionSize(1));
    general_.LargeurColDate = e.twipsX(entete->sectionSize(2));
}
