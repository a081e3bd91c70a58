// Mouse handling of the main window's controls: hover help in the status line, the
// splitter, and the file list's double click and context menu; the path box's keys.
#include "application/General.h"
#include "mainwindow/ArbreDossiers.h"
#include "mainwindow/ArbreModele.h"
#include "mainwindow/ListeFichiersModele.h"
#include "mainwindow/Survol.h"
#include "mainwindow/frmMain.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeView>

bool frmMain::eventFilter(QObject *objet, QEvent *event) {
    if (lblChemin && (objet == lblChemin || objet == lblChemin->lineEdit())) {
        // Refused here, the key goes to the menu's shortcut instead of the box.
        if (event->type() != QEvent::ShortcutOverride ||
            !raccourciDuMenu(*static_cast<QKeyEvent *>(event)))
            return false;
        event->ignore();
        return true;
    }
    if (objet == Frame2) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            return sourisSeparateur(event);
        default:
            return QMainWindow::eventFilter(objet, event);
        }
    }
    switch (event->type()) {
    case QEvent::MouseMove:
        survoler(objet, static_cast<QMouseEvent *>(event)->position().toPoint());
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
        return sourisListe(objet, event);
    default:
        break;
    }
    return QMainWindow::eventFilter(objet, event);
}

void frmMain::survoler(QObject *objet, const QPoint &position) {
    auto *w = qobject_cast<QWidget *>(objet);
    if (!w)
        return;
    if (w == Toolbar1 || w->parentWidget() == Toolbar1) {
        const int x = echelle().twipsX(w->mapTo(Toolbar1, position).x());
        if (const std::optional<QString> texte = Survol::BarreOutils(x))
            lblInfos->setText(*texte);
        return;
    }
    QString texte = Survol::Defaut();
    if (w == TreeView1->viewport()) {
        if (arbre_->nombreNoeuds() > 0)
            texte = Survol::Arbre();
    } else if (w == vueDetails_->viewport() || w == vueIcones_->viewport() ||
               w == vueDetails_->header()) {
        if (fichiers_->rowCount() > 0)
            texte = Survol::Liste();
    } else if (w == btnAnnuler) {
        texte = Survol::Annuler();
    } else if (w == ProgressBar1) {
        texte = Survol::Progression();
    }
    lblInfos->setText(texte);
}

bool frmMain::sourisSeparateur(QEvent *event) {
    const auto *souris = static_cast<QMouseEvent *>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        DeplacementSeparateur = true;
        break;
    case QEvent::MouseButtonRelease:
        DeplacementSeparateur = false;
        break;
    default:
        lblInfos->setText(Survol::Separateur());
        // Disabled with Frame1 in the busy state, the splitter stays where it is.
        if (DeplacementSeparateur && Frame2->isEnabled()) {
            const int x = echelle().twipsX(qRound(souris->position().x()));
            general_.PositionSeparateur = DeplacerSeparateur(geometrie_, x);
            appliquerGeometrie();
        }
        break;
    }
    return true;
}

bool frmMain::sourisListe(QObject *objet, QEvent *event) {
    const bool liste = objet == vueDetails_->viewport() || objet == vueIcones_->viewport() ||
                       objet == vueDetails_->header();
    if (!liste)
        return QMainWindow::eventFilter(objet, event);
    auto *w = static_cast<QWidget *>(objet);
    // Disabled with Frame1 in the busy state, the list ignores the mouse.
    if (!w->isEnabled())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        const auto *souris = static_cast<QMouseEvent *>(event);
        if (souris->button() != Qt::RightButton)
            return false;
        // The row under the pointer is the one the menu's commands use, as it is highlighted.
        if (objet != vueDetails_->header()) {
            auto *vue = static_cast<QAbstractItemView *>(w->parentWidget());
            const QModelIndex index = vue->indexAt(souris->position().toPoint());
            if (index.isValid()) {
                vue->setCurrentIndex(index);
                fichierClique(index);
            }
        }
        afficherMenuContextuel(souris->globalPosition().toPoint());
        return true;
    }
    case QEvent::MouseButtonDblClick:
        if (objet == vueDetails_->header())
            return false;
        ouvrirProprietes();
        return true;
    default: {
        // The mouse opens the menu on release (above); the keyboard opens it here.
        const auto *menu = static_cast<QContextMenuEvent *>(event);
        if (menu->reason() != QContextMenuEvent::Mouse)
            afficherMenuContextuel(w->mapToGlobal(QPoint(0, 0)));
        return true;
    }
    }
}
