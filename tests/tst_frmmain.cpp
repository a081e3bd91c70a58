/*
 * Drives frmMain through its widgets, menus, keyboard, mouse and the signals of General and its
 * commands. init builds a fresh General in a temporary folder, fills its catalogue with
 * RemplirCatalogue and shows a new frmMain, so no state is carried from one test to the next;
 * cleanup destroys the window before General, which it was built on. Helpers find children by
 * object name, click tree nodes by catalogue key and read list columns and the path-box history.
 * Long operations are made to span many event-loop turns by setting the slice duration to zero or
 * one, while a zero timer samples the window's state on each turn.
 */
#include "application/General.h"
#include "application/Parametres.h"
#include "application/TailleExterieure.h"
#include "catalogue/catalogue_file.h"
#include "mainwindow/ArbreModele.h"
#include "mainwindow/CommandesFichier.h"
#include "mainwindow/EtatFenetre.h"
#include "mainwindow/ListeFichiersModele.h"
#include "mainwindow/Survol.h"
#include "mainwindow/frmMain.h"
#include "scan/actualisation.h"
#include "scan/walker.h"
#include "support/DialoguesTest.h"
#include "support/Fichiers.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// Status text expected whenever the pointer is over a control with no description of its own.
const QString kDefaut =
    QStringLiteral("Cartulane - Pointez sur une commande pour obtenir une description");

// Sources CD1 and CD10 (Linux folders), a drive-root source and a Windows drive source.
void RemplirCatalogue(Catalogue &c) {
    // Keys are "source : path". ajouterEnfant takes the parent's key, the new key and the shown
    // name. The 11 nodes (5 under CD1, 2 each under CD10, Systeme and Disque1) and the 11 records
    // below give the "11 fichiers dans 11 dossiers" title at start.
    c.ajouterRacine("CD1 : /media/cd1", "CD1");
    c.ajouterEnfant("CD1 : /media/cd1", "CD1 : /media/cd1/Photos", "Photos");
    c.ajouterEnfant("CD1 : /media/cd1/Photos", "CD1 : /media/cd1/Photos/2001", "2001");
    c.ajouterEnfant("CD1 : /media/cd1", "CD1 : /media/cd1/Vide", "Vide");
    c.ajouterEnfant("CD1 : /media/cd1/Vide", "CD1 : /media/cd1/Vide/Sous", "Sous");
    c.ajouterRacine("CD10 : /media/cd10", "CD10");
    c.ajouterEnfant("CD10 : /media/cd10", "CD10 : /media/cd10/Photos", "Photos");
    c.ajouterRacine("Systeme : /", "Systeme");
    c.ajouterEnfant("Systeme : /", "Systeme : /etc", "etc");
    c.ajouterRacine("Disque1 : D:\\", "Disque1");
    c.ajouterEnfant("Disque1 : D:\\", "Disque1 : D:\\Photos", "Photos");
    // Each record is key and name, then the size in French notation (comma decimal, space
    // thousands), then a date with or without a time, separated by '*'.
    const char *fiches[] = {
        "CD1 : /media/cd1/lisezmoi.txt*1,50*01/02/2002 10:00:00",
        "CD1 : /media/cd1/Photos/b.jpg*12 056,33*20/06/2002 16:33:17",
        "CD1 : /media/cd1/Photos/a.txt*9,00*01/01/2001",
        "CD1 : /media/cd1/Photos/C.png*0,12*15/03/2003 08:00:00",
        "CD1 : /media/cd1/Photos/2001/a.txt*2,00*02/02/2001",
        "CD10 : /media/cd10/Photos/dix.jpg*3,00*01/01/2010",
        "CD10 : /media/cd10/racine10.txt*4,00*01/01/2010",
        "Systeme : /noyau*5,00*01/01/2000",
        "Systeme : /etc/fstab*0,50*01/01/2000",
        "Disque1 : D:\\a.txt*0,50*01/02/2002 10:00:00",
        "Disque1 : D:\\Photos\\img01.jpg*1 234,56*20/06/2002 16:33:17",
    };
    for (const char *f : fiches)
        c.ajouterFiche(QString::fromUtf8(f));
    // Called after the records are added; tableAJour is expected true afterwards, here and after
    // each removal.
    c.synchroniserTable();
}

// Runs the action and closes the first modal window it opens; returns that window's
// class, or an empty text when none opened.
QString FenetreModale(const std::function<void()> &action) {
    QString classe;
    // Started with a zero delay before the action runs, so its first timeout runs inside the modal
    // window's own event loop. When no modal window is up yet, it retries every 10 ms.
    QTimer minuterie;
    minuterie.setSingleShot(true);
    QObject::connect(&minuterie, &QTimer::timeout, [&classe, &minuterie] {
        QWidget *modale = QApplication::activeModalWidget();
        if (!modale) {
            minuterie.start(10);
            return;
        }
        classe = QString::fromLatin1(modale->metaObject()->className());
        // Rejecting a dialog ends its exec, so the action returns. If no modal window ever opens,
        // the action returns by itself, the timer is destroyed with the function, and an empty
        // class name is returned.
        if (auto *dialogue = qobject_cast<QDialog *>(modale))
            dialogue->reject();
        else
            modale->close();
    });
    minuterie.start(0);
    action();
    return classe;
}

} // namespace

class TestFenetrePrincipale : public QObject {
    Q_OBJECT

    QTemporaryDir dossier_;
    // Reset by assignment in init, so the same object, which General keeps using, starts each test
    // with no messages, answers or files.
    DialoguesTest dialogues_;
    std::unique_ptr<General> general_;
    // Recreated in init, and again in etatRetrouve to test what a new window restores.
    std::unique_ptr<frmMain> fenetre_;

    frmMain &w() { return *fenetre_; }
    // A missing control aborts the whole run at once, rather than having each test dereference a
    // null pointer.
    template <typename T> T *controle(const char *nom) {
        T *c = fenetre_->findChild<T *>(QString::fromLatin1(nom));
        if (!c)
            qFatal("control %s missing", nom);
        return c;
    }
    QTreeView *arbre() { return controle<QTreeView>("TreeView1"); }
    // qobject_cast gives null if the tree's model is not an ArbreModele.
    ArbreModele *modeleArbre() { return qobject_cast<ArbreModele *>(arbre()->model()); }
    QTreeView *details() { return controle<QTreeView>("ListFichierDetails"); }
    QListView *icones() { return controle<QListView>("ListFichierIcones"); }
    QAbstractItemModel *modeleFichiers() { return details()->model(); }
    QComboBox *chemin() { return controle<QComboBox>("lblChemin"); }
    QLabel *infos() { return controle<QLabel>("lblInfos"); }
    QAction *action(const char *nom) { return controle<QAction>(nom); }
    // Conversion between twips and pixels for this window; every size in twips is compared through
    // it, so the checks do not depend on the screen's resolution.
    EchelleTwips echelle() { return EchelleTwips::De(w()); }

    // Catalogue key, then node number, then model index; an unknown key gives an invalid index.
    QModelIndex noeud(const QString &cle) {
        return modeleArbre()->indexDe(modeleArbre()->chercher(cle));
    }
    // A click on a node, its ancestors expanded first so that it can be seen.
    void cliquerNoeud(const QString &cle) {
        const QModelIndex index = noeud(cle);
        QVERIFY(index.isValid());
        for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
            arbre()->expand(p);
        arbre()->scrollTo(index);
        // Scrolled to and clicked at the centre of its row, as visualRect is only meaningful for a
        // row in view.
        QTest::mouseClick(arbre()->viewport(), Qt::LeftButton, {},
                          arbre()->visualRect(index).center());
    }
    // Texts of column c in the order shown, that is, after any sort.
    QStringList colonne(int c) {
        QStringList textes;
        for (int r = 0; r < modeleFichiers()->rowCount(); ++r)
            textes << modeleFichiers()->index(r, c).data().toString();
        return textes;
    }
    void cliquerFichier(int ligne) {
        // Clicks a row of the details view; the icon views have their own clicks where needed.
        const QModelIndex index = modeleFichiers()->index(ligne, 0);
        QTest::mouseClick(details()->viewport(), Qt::LeftButton, {},
                          details()->visualRect(index).center());
    }
    // Each move goes to a new place: a move to where the pointer already is sends nothing.
    void survoler(QWidget *cible, QPoint position = {}) {
        // Cycles 0, 1, 2 pixels to the right of the centre, so two hovers of the same widget still
        // move the pointer and send an event.
        static int decalage = 0;
        if (position.isNull())
            position = cible->rect().center() + QPoint(decalage++ % 3, 0);
        QTest::mouseMove(cible, position);
    }
    // Adds records enough for a save to take a while; returns the count.
    qsizetype AjouterFiches(int n) {
        Catalogue &c = general_->catalogue;
        for (int i = 0; i < n; ++i)
            c.ajouterFiche(
                QStringLiteral("CD1 : /media/cd1/Photos/photo%1.jpg*%2,00*01/01/2010 10:00:00")
                    .arg(i)
                    .arg(i % 977));
        c.synchroniserTable();
        emit general_->fichesChangees();
        return c.nombreFiches();
    }
    QStringList historique() {
        // Every entry of the path box, oldest first, as the window has appended them.
        QStringList textes;
        for (int i = 0; i < chemin()->count(); ++i)
            textes << chemin()->itemText(i);
        return textes;
    }

private slots:
    // The list sorts by the collation of the user's language: French here.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    // ListeEnregistree is set false and OuvertureDirecte true before the window is built;
    // etatDeDepart then expects the opposite values, so construction sets them itself.
    void init() {
        QVERIFY(dossier_.isValid());
        dialogues_ = DialoguesTest();
        general_ = std::make_unique<General>(dialogues_, dossier_.path());
        RemplirCatalogue(general_->catalogue);
        general_->ListeEnregistree = false;
        general_->OuvertureDirecte = true;
        fenetre_ = std::make_unique<frmMain>(*general_);
        w().show();
        QVERIFY(QTest::qWaitForWindowActive(&w()));
    }
    void cleanup() {
        // The window was built on *general_, so it is destroyed first.
        fenetre_.reset();
        general_.reset();
    }

    // --- start state ---

    void etatDeDepart() {
        QCOMPARE(w().windowTitle(), QString("Cartulane - Listeur de supports multimédias"));
        QVERIFY(general_->ListeEnregistree);
        QVERIFY(!general_->OuvertureDirecte);

        QCOMPARE(infos()->text(), kDefaut);
        QVERIFY(infos()->font().bold());
        // Bold 9.75 points on a grey background with white text, centred.
        QCOMPARE(infos()->font().pointSizeF(), 9.75);
        QCOMPARE(infos()->palette().color(QPalette::Window), QColor(128, 128, 128));
        QCOMPARE(infos()->palette().color(QPalette::WindowText), QColor(Qt::white));
        QVERIFY(infos()->alignment() & Qt::AlignHCenter);

        auto *label = controle<QLabel>("Label1");
        QCOMPARE(label->text(), QString("Chemin :"));
        QVERIFY(label->alignment() & Qt::AlignRight);
        QVERIFY(label->font().bold());
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 0, 192));

        QVERIFY(chemin()->isEditable());
        QCOMPARE(chemin()->currentText(), QString());
        QCOMPARE(chemin()->count(), 0);
        auto *ok = controle<QPushButton>("btnOK");
        QVERIFY(ok->text().isEmpty());
        QVERIFY(ok->toolTip().isEmpty());

        auto *annuler = controle<QPushButton>("btnAnnuler");
        QCOMPARE(annuler->text(), QString("Annuler"));
        QVERIFY(!annuler->isEnabled());
        QCOMPARE(controle<QProgressBar>("ProgressBar1")->value(), 0);
        controle<QWidget>("Toolbar1");
        QCOMPARE(controle<QWidget>("Frame2")->cursor().shape(), Qt::SplitHCursor);
        // The title counts the records and folders of the catalogue filled in init.
        QCOMPARE(controle<QGroupBox>("Frame1")->title(), QString("11 fichiers dans 11 dossiers"));

        // Columns of the file list, widths from the settings in twips.
        QAbstractItemModel *m = modeleFichiers();
        QCOMPARE(m->columnCount(), 3);
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QString("Nom"));
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QString("Taille (Ko)"));
        QCOMPARE(m->headerData(2, Qt::Horizontal).toString(), QString("Date"));
        QVERIFY(m->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
        const QHeaderView *entete = details()->header();
        // Widths come from the settings in twips: 2880, 1200 and 2400, that is 2, 5/6 and 5/3 of
        // an inch at 1440 twips per inch.
        QCOMPARE(entete->sectionSize(0), echelle().pixelsX(2880));
        QCOMPARE(entete->sectionSize(1), echelle().pixelsX(1200));
        QCOMPARE(entete->sectionSize(2), echelle().pixelsX(2400));
        QCOMPARE(controle<QStackedWidget>("ListFichier")->currentWidget(), details());

        // Tree: one root per source, in node order.
        QCOMPARE(modeleArbre()->rowCount(), 4);
        // Roots keep the order in which they were added: CD1, CD10, Systeme, Disque1.
        QCOMPARE(modeleArbre()->index(1, 0).data().toString(), QString("CD10"));
        QCOMPARE(modeleArbre()->index(1, 0).data(ArbreModele::RoleCle).toString(),
                 QString("CD10 : /media/cd10"));
    }

    void menus() {
        const QList<QAction *> titres = w().menuBar()->actions();
        QCOMPARE(titres.size(), 4);
        const char *noms[] = {"mnuFichier", "mnuList", "mnuAffichage", "mnuAid"};
        const char *textes[] = {"&Fichier", "&Liste", "&Affichage", "A&ide"};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(titres[i]->menu()->objectName(), QString(noms[i]));
            QCOMPARE(titres[i]->text(), QString(textes[i]));
        }
        QStringList ordre;
        for (QAction *a : controle<QMenu>("mnuFichier")->actions())
            ordre << a->objectName();
        QCOMPARE(ordre,
                 QStringList({"mnuNouv", "mnuOuvrir", "mnuEnregSous", "mnuEnreg", "mnuExporter",
                              "mnuSepar0", "mnuRecent1", "mnuRecent2", "mnuRecent3", "mnuRecent4",
                              "mnuRecent5", "mnuEffRec", "mnuSepar1", "mnuQuitter"}));
        // The recent entries, their clear item and their closing separator are hidden at start,
        // while the separator above them shows.
        for (const char *cache : {"mnuRecent1", "mnuRecent5", "mnuEffRec", "mnuSepar1"})
            QVERIFY2(!action(cache)->isVisible(), cache);
        QVERIFY(action("mnuSepar0")->isVisible());

        const struct {
            const char *nom;
            const char *texte;
            QKeySequence raccourci;
        } items[] = {
            {"mnuNouv", "&Nouveau", QKeySequence("Ctrl+N")},
            {"mnuOuvrir", "&Ouvrir", QKeySequence("Ctrl+O")},
            {"mnuEnregSous", "Enregistrer &sous...", QKeySequence()},
            {"mnuEnreg", "&Enregistrer", QKeySequence("Ctrl+S")},
            {"mnuExporter", "E&xporter…", QKeySequence()},
            {"mnuEffRec", "E&ffacer cette liste (fichiers récents)", QKeySequence()},
            {"mnuQuitter", "&Quitter", QKeySequence()},
            {"mnuAjout", "&Ajouter un lecteur", QKeySequence("Ctrl+A")},
            {"mnuRechercher", "&Rechercher", QKeySequence("Ctrl+F")},
            {"mnuSuppr", "&Supprimer un lecteur", QKeySequence(Qt::Key_Delete)},
            {"mnuActualiser", "A&ctualiser la source", QKeySequence(Qt::Key_F5)},
            {"mnuDevTout", "&Développer tout", QKeySequence()},
            {"mnuRedTout", "&Réduire tout", QKeySequence()},
            {"mnuAide", "&Aide", QKeySequence(Qt::Key_F1)},
            {"mnuConver", "&Conversion 1.0 -> 1.1", QKeySequence()},
            {"mnuApropos", "A &Propos...", QKeySequence()},
            {"mnuRechDoubles", "&Rechercher les doubles", QKeySequence()},
            {"mnuGrandIcon", "&Grandes icônes", QKeySequence()},
            {"mnuPetitIcon", "&Petites icônes", QKeySequence()},
            {"mnuListe", "&Liste", QKeySequence()},
            {"mnuDetail", "&Détails", QKeySequence()},
        };
        for (const auto &i : items) {
            QCOMPARE(action(i.nom)->text(), QString::fromUtf8(i.texte));
            QCOMPARE(action(i.nom)->shortcut(), i.raccourci);
        }
        QStringList liste;
        for (QAction *a : controle<QMenu>("mnuList")->actions())
            liste << (a->isSeparator() ? QString("-") : a->objectName());
        QCOMPARE(liste,
                 QStringList({"mnuAjout", "mnuRechercher", "-", "mnuSuppr", "mnuActualiser"}));
        QStringList aide;
        for (QAction *a : controle<QMenu>("mnuAid")->actions())
            aide << (a->isSeparator() ? QString("-") : a->objectName());
        QCOMPARE(aide, QStringList({"mnuAide", "mnuConver", "-", "mnuApropos"}));
        QCOMPARE(controle<QMenu>("mnuVue")->title(), QString("&Vue"));

        // Alt and a letter: each title and item has its own letter in its menu (the recent
        // files show their paths only).
        QList<QList<QAction *>> menus{titres};
        for (QMenu *m : w().findChildren<QMenu *>())
            menus << m->actions();
        for (const QList<QAction *> &menu : std::as_const(menus)) {
            QSet<QChar> lettres;
            for (const QAction *a : menu) {
                if (a->isSeparator() || a->objectName().startsWith("mnuRecent"))
                    continue;
                const QKeySequence mnemonique = QKeySequence::mnemonic(a->text());
                QVERIFY2(!mnemonique.isEmpty(), qPrintable(a->text()));
                const QChar lettre = a->text().at(a->text().indexOf('&') + 1).toLower();
                QVERIFY2(!lettres.contains(lettre), qPrintable(a->text()));
                lettres.insert(lettre);
            }
        }
    }

    void boutonsDeLaBarreOutils() {
        auto *barre = controle<QWidget>("Toolbar1");
        const QList<QToolButton *> boutons = barre->findChildren<QToolButton *>();
        QStringList cles;
        for (QToolButton *b : boutons) {
            cles << b->objectName();
            // No button takes the focus, so a click leaves it where it was;
            // suppressionSelonLeFocus relies on this for the tree.
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
            QCOMPARE(b->iconSize(), QSize(32, 32));
        }
        QCOMPARE(cles, QStringList({"Nouveau", "Ouvrir", "Enregistrer", "Ajouter", "Rechercher",
                                    "Supprimer", "Quitter"}));
        // Buttons 585 twips wide, separators 135: "Ajouter" begins at 1890 twips.
        QCOMPARE(boutons[3]->x(), echelle().pixelsX(1890));
        QCOMPARE(boutons[6]->x(), echelle().pixelsX(3780));
        QCOMPARE(boutons[6]->width(), echelle().pixelsX(585));
    }

    void fichiersRecents() {
        // Five slots, where an empty text means unused. The '&' in the first path must show as a
        // literal, so the menu text doubles it.
        general_->FichiersRecents = {"/tmp/a & b.ctn", "/tmp/b.ctn", "", "", ""};
        emit w().commandes().fichiersRecentsAffiches();
        QVERIFY(action("mnuRecent1")->isVisible());
        QCOMPARE(action("mnuRecent1")->text(), QString("/tmp/a && b.ctn"));
        QVERIFY(action("mnuRecent2")->isVisible());
        QVERIFY(!action("mnuRecent3")->isVisible());
        QVERIFY(action("mnuEffRec")->isVisible());
        QVERIFY(action("mnuSepar1")->isVisible());
        // Shown entries are never hidden by a refresh, only by the clear command.
        general_->FichiersRecents = {"/tmp/c.ctn", "", "", "", ""};
        emit w().commandes().fichiersRecentsAffiches();
        QVERIFY(action("mnuRecent2")->isVisible());
        emit w().commandes().fichiersRecentsEffaces();
        for (const char *nom : {"mnuRecent1", "mnuRecent2", "mnuRecent5", "mnuEffRec", "mnuSepar1"})
            QVERIFY2(!action(nom)->isVisible(), nom);
    }

    void signauxDeLaCommande() {
        emit w().commandes().titreChange("Cartulane - /tmp/x.ctn");
        QCOMPARE(w().windowTitle(), QString("Cartulane - /tmp/x.ctn"));
        cliquerNoeud("CD1 : /media/cd1/Photos");
        QCOMPARE(modeleFichiers()->rowCount(), 3);
        // false empties the list but keeps the path box text; true also clears the path text, the
        // OK hint and the frame title.
        emit w().commandes().catalogueRemplace(false);
        QCOMPARE(modeleFichiers()->rowCount(), 0);
        QCOMPARE(chemin()->currentText(), QString("CD1 : /media/cd1/Photos"));
        cliquerNoeud("CD1 : /media/cd1/Photos");
        emit w().commandes().catalogueRemplace(true);
        QCOMPARE(modeleFichiers()->rowCount(), 0);
        QCOMPARE(chemin()->currentText(), QString());
        QVERIFY(controle<QPushButton>("btnOK")->toolTip().isEmpty());
        QCOMPARE(controle<QGroupBox>("Frame1")->title(), QString());
    }

    // --- busy state ---

    void etatOccupe() {
        auto *annuler = controle<QPushButton>("btnAnnuler");
        // Checks each control for the given state. The path box, btnOK and the bar stay enabled in
        // both states.
        const auto verifier = [&](bool occupe) {
            QCOMPARE(annuler->isEnabled(), occupe);
            QCOMPARE(controle<QWidget>("Toolbar1")->isEnabled(), !occupe);
            QCOMPARE(controle<QWidget>("Frame1")->isEnabled(), !occupe);
            QCOMPARE(arbre()->isEnabled(), !occupe);
            for (const char *menu : {"mnuFichier", "mnuList", "mnuAffichage", "mnuAid"})
                QCOMPARE(controle<QMenu>(menu)->menuAction()->isEnabled(), !occupe);
            // The items too, so that their shortcuts are dead while busy.
            for (const char *item : {"mnuNouv", "mnuOuvrir", "mnuSuppr", "mnuAjout", "mnuAide"})
                QCOMPARE(action(item)->isEnabled(), !occupe);
            QVERIFY(chemin()->isEnabled());
            QVERIFY(controle<QPushButton>("btnOK")->isEnabled());
            QVERIFY(controle<QProgressBar>("ProgressBar1")->isEnabled());
        };
        general_->DebutTraitement();
        verifier(true);
        // After two DebutTraitement, a single FinTraitement ends the busy state: the calls are not
        // counted in pairs.
        general_->DebutTraitement();
        general_->FinTraitement();
        verifier(false);
        // A hidden recent entry stays hidden after the busy state.
        QVERIFY(!action("mnuRecent1")->isVisible());
    }

    void annuler() {
        // The operation flag is set by hand so that the Cancel click has something to clear; the
        // click must also leave the busy state.
        general_->definirTraitementActif(true);
        general_->DebutTraitement();
        QTest::mouseClick(controle<QPushButton>("btnAnnuler"), Qt::LeftButton);
        QVERIFY(!general_->traitementActif());
        QVERIFY(!controle<QPushButton>("btnAnnuler")->isEnabled());
        QVERIFY(controle<QWidget>("Toolbar1")->isEnabled());
    }

    void occupeLaListeEtLeSeparateurSontInertes() {
        cliquerNoeud("CD1 : /media/cd1/Photos");
        cliquerFichier(0);
        general_->DebutTraitement();
        // Disabled with Frame1: no properties, no pop-up, no move of the splitter.
        QCOMPARE(FenetreModale([&] {
                     QTest::mouseDClick(details()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
                 }),
                 QString());
        QTest::mouseClick(details()->viewport(), Qt::RightButton, {}, QPoint(10, 10));
        QVERIFY(!controle<QMenu>("mnuVue")->isVisible());
        auto *separateur = controle<QWidget>("Frame2");
        // Splitter position in twips and in the settings, taken before the drag so that both can
        // be shown unchanged.
        const int gauche = w().geometrieTwips().Frame2.gauche;
        const int position = general_->PositionSeparateur;
        QTest::mousePress(separateur, Qt::LeftButton, {}, QPoint(1, 5));
        // Built by hand so that the move carries the held left button, as a drag needs.
        QMouseEvent deplacement(QEvent::MouseMove, QPointF(60, 5),
                                separateur->mapToGlobal(QPointF(60, 5)), Qt::NoButton,
                                Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(separateur, &deplacement);
        QTest::mouseRelease(separateur, Qt::LeftButton, {}, QPoint(60, 5));
        QCOMPARE(w().geometrieTwips().Frame2.gauche, gauche);
        QCOMPARE(general_->PositionSeparateur, position);
        // Enabled again, the list answers.
        general_->FinTraitement();
        QCOMPARE(FenetreModale([&] {
                     QTest::mouseDClick(details()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
                 }),
                 QString("frmInfosFichier"));
    }

    void rapportsDesOperations() {
        emit general_->statutChange("Lecture en cours...");
        QCOMPARE(infos()->text(), QString("Lecture en cours..."));
        auto *barre = controle<QProgressBar>("ProgressBar1");
        emit general_->progressionPlageChange(0, 999);
        emit general_->progressionChange(500);
        QCOMPARE(barre->maximum(), 999);
        QCOMPARE(barre->value(), 500);
        // Beyond the range of an int, the bar still goes from empty to full.
        emit general_->progressionPlageChange(0, qint64(1) << 40);
        emit general_->progressionChange(qint64(1) << 39);
        QVERIFY(barre->value() * 2 >= barre->maximum() - 1);
        QVERIFY(barre->value() * 2 <= barre->maximum() + 1);
        emit general_->resumeChange("3 fichiers dans 2 dossiers");
        QCOMPARE(controle<QGroupBox>("Frame1")->title(), QString("3 fichiers dans 2 dossiers"));
    }

    // --- tree and list ---

    void modeles() {
        // The testers check every change each model reports, during the clicks, the sort, the
        // second listing and the added root that follow.
        QAbstractItemModelTester arbreTeste(modeleArbre(),
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester listeTestee(
            modeleFichiers(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        cliquerNoeud("CD1 : /media/cd1/Photos");
        QTest::mouseClick(details()->header()->viewport(), Qt::LeftButton, {},
                          QPoint(details()->header()->sectionViewportPosition(1) + 5, 5));
        cliquerNoeud("CD10 : /media/cd10/Photos");
        general_->catalogue.ajouterRacine("Nouveau : /n", "Nouveau");
        emit general_->noeudsChanges();
        QCOMPARE(modeleArbre()->rowCount(), 5);
    }

    // Each key lists only the records directly in that folder, in record order. "CD10 n'est pas
    // CD1" checks that CD1's key is not matched as a prefix of CD10's.
    void listage_data() {
        QTest::addColumn<QString>("cle");
        QTest::addColumn<QStringList>("noms");
        QTest::newRow("racine de CD1") << "CD1 : /media/cd1" << QStringList{"lisezmoi.txt"};
        QTest::newRow("dossier, pas ses sous-dossiers")
            << "CD1 : /media/cd1/Photos" << QStringList{"b.jpg", "a.txt", "C.png"};
        QTest::newRow("meme nom ailleurs")
            << "CD1 : /media/cd1/Photos/2001" << QStringList{"a.txt"};
        QTest::newRow("seulement des sous-dossiers") << "CD1 : /media/cd1/Vide" << QStringList{};
        QTest::newRow("CD10 n'est pas CD1") << "CD10 : /media/cd10" << QStringList{"racine10.txt"};
        QTest::newRow("racine du systeme") << "Systeme : /" << QStringList{"noyau"};
        QTest::newRow("sous la racine du systeme") << "Systeme : /etc" << QStringList{"fstab"};
        QTest::newRow("racine de lecteur") << "Disque1 : D:\\" << QStringList{"a.txt"};
        QTest::newRow("dossier de lecteur") << "Disque1 : D:\\Photos" << QStringList{"img01.jpg"};
    }
    void listage() {
        QFETCH(QString, cle);
        // Listing another folder first makes the click on the row's key a real change of folder.
        cliquerNoeud("CD10 : /media/cd10/Photos");
        cliquerNoeud(cle);
        // A small folder is listed within the click, so no wait is needed before reading the
        // column.
        QVERIFY(!w().listageEnCours());
        QTEST(colonne(0), "noms");
        QCOMPARE(chemin()->currentText(), cle);
        QCOMPARE(historique().last(), cle);
        // The hint of btnOK names the key that is now in the path box.
        QCOMPARE(controle<QPushButton>("btnOK")->toolTip(), "Atteindre [ " + cle + " ]");
    }

    void champsDesFichiers() {
        cliquerNoeud("Disque1 : D:\\Photos");
        // Size and date are shown exactly as stored in the record, and the size is right-aligned.
        QCOMPARE(colonne(1), QStringList{"1 234,56"});
        QCOMPARE(colonne(2), QStringList{"20/06/2002 16:33:17"});
        QVERIFY(modeleFichiers()->index(0, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
    }

    void longListageRemplace() {
        // A folder long enough for its listing to span several slices.
        Catalogue &c = general_->catalogue;
        c.ajouterEnfant("CD10 : /media/cd10", "CD10 : /media/cd10/Gros", "Gros");
        // 300,000 records in one folder, enough for the listing to take several slices.
        for (int i = 0; i < 300000; ++i)
            c.ajouterFiche(QStringLiteral("CD10 : /media/cd10/Gros/f%1*1,00*01/01/2010").arg(i));
        c.synchroniserTable();
        emit general_->noeudsChanges();
        w().ListerFichiers("CD10 : /media/cd10/Gros");
        // A second listing started before the first one ends must replace it.
        w().ListerFichiers("CD1 : /media/cd1/Photos");
        // The long listing does not come back once the events have run.
        QTRY_COMPARE(colonne(0), QStringList({"b.jpg", "a.txt", "C.png"}));
        // Events are run once more after the expected rows appear, proving that no later slice of
        // the abandoned listing comes back.
        QCoreApplication::processEvents();
        QCOMPARE(colonne(0), QStringList({"b.jpg", "a.txt", "C.png"}));
        // Left alone, the long listing ends with every file, in record order.
        w().ListerFichiers("CD10 : /media/cd10/Gros");
        // Up to a minute for the full listing; the last row must be the last record added.
        QTRY_VERIFY_WITH_TIMEOUT(!w().listageEnCours(), 60000);
        QCOMPARE(modeleFichiers()->rowCount(), 300000);
        QCOMPARE(modeleFichiers()->index(299999, 0).data().toString(), QString("f299999"));
    }

    // With one record per slice, the folder index is built over many turns of the event
    // loop, its progress on the bar; a click elsewhere, a removal or the window closing
    // meanwhile leaves no stale row.
    void indexParTranches_data() {
        QTest::addColumn<QString>("pendant");
        QTest::newRow("clic") << "clic";
        QTest::newRow("suppression") << "suppression";
        QTest::newRow("fermeture") << "fermeture";
    }
    void indexParTranches() {
        QFETCH(QString, pendant);
        Catalogue &c = general_->catalogue;
        c.ajouterEnfant("CD10 : /media/cd10", "CD10 : /media/cd10/Gros", "Gros");
        for (int i = 0; i < 40; ++i)
            c.ajouterFiche(QStringLiteral("CD10 : /media/cd10/Gros/f%1*1,00*01/01/2010").arg(i));
        c.synchroniserTable();
        emit general_->noeudsChanges();
        // A zero duration makes each slice handle one record, so the listing started by the click
        // is still running when the click returns.
        w().definirDureeTranche(0);
        cliquerNoeud("CD1 : /media/cd1/Photos");
        auto *barre = controle<QProgressBar>("ProgressBar1");
        QVERIFY(w().listageEnCours());
        QCOMPARE(modeleFichiers()->rowCount(), 0);
        // The bar counts every record in the catalogue, 11 + 40 = 51, and has moved partway.
        QCOMPARE(barre->maximum(), c.nombreFiches());
        QVERIFY(barre->value() > 0 && barre->value() < barre->maximum());
        if (pendant == "fermeture") {
            // Destroying the window during the listing, then running events, must not let a
            // pending slice reach it.
            fenetre_.reset();
            QCoreApplication::processEvents();
            return;
        }
        if (pendant == "suppression") {
            // The CD1 root is clicked while its listing still runs, then removed with Yes: the
            // listing stops at once, and the list and bar are left empty.
            cliquerNoeud("CD1 : /media/cd1");
            QVERIFY(w().listageEnCours());
            arbre()->setFocus();
            dialogues_.reponses = {Dialogues::RepOui};
            action("mnuSuppr")->trigger();
            QVERIFY(!w().listageEnCours());
            QCoreApplication::processEvents();
            QCOMPARE(modeleFichiers()->rowCount(), 0);
            QCOMPARE(barre->value(), 0);
        }
        // Whatever happened before, a new listing runs to its end: 40 rows, first f0, and the bar
        // back at zero.
        cliquerNoeud("CD10 : /media/cd10/Gros");
        QTRY_VERIFY(!w().listageEnCours());
        QCOMPARE(modeleFichiers()->rowCount(), 40);
        QCOMPARE(colonne(0).first(), QString("f0"));
        QCOMPARE(barre->value(), 0);
    }

    void tri() {
        cliquerNoeud("CD1 : /media/cd1/Photos");
        QHeaderView *entete = details()->header();
        const auto cliquerEntete = [&](int c) {
            QTest::mouseClick(entete->viewport(), Qt::LeftButton, {},
                              QPoint(entete->sectionViewportPosition(c) + 5, 5));
        };
        // Sorting by size compares numeric values, not texts.
        cliquerEntete(1);
        // Sizes sort by value, not as texts: 9,00 before 12 056,33.
        QCOMPARE(colonne(1), QStringList({"0,12", "9,00", "12 056,33"}));
        QCOMPARE(entete->sortIndicatorOrder(), Qt::AscendingOrder);
        // A second click on the same header reverses the order.
        cliquerEntete(1);
        QCOMPARE(colonne(1), QStringList({"12 056,33", "9,00", "0,12"}));
        QCOMPARE(entete->sortIndicatorOrder(), Qt::DescendingOrder);
        cliquerEntete(0);
        // Names follow the French collation, ignoring case: "C.png" comes after "b.jpg".
        QCOMPARE(colonne(0), QStringList({"a.txt", "b.jpg", "C.png"}));
        // Later listings stay sorted.
        cliquerNoeud("CD1 : /media/cd1/Photos/2001");
        cliquerNoeud("CD1 : /media/cd1/Photos");
        QCOMPARE(colonne(0), QStringList({"a.txt", "b.jpg", "C.png"}));
        cliquerEntete(2);
        // Dates sort chronologically; as texts, "15/03/2003" would come before "20/06/2002".
        QCOMPARE(colonne(2),
                 QStringList({"01/01/2001", "20/06/2002 16:33:17", "15/03/2003 08:00:00"}));
    }

    void fichierSelectionne() {
        cliquerNoeud("CD1 : /media/cd1/Photos");
        cliquerFichier(0);
        const SelectionFichier &s = general_->FichierSelectionne;
        QCOMPARE(s.nom, QString("b.jpg"));
        QCOMPARE(s.chemin, QString("CD1 : /media/cd1/Photos"));
        QCOMPARE(s.taille, QString("12 056,33"));
        QCOMPARE(s.date, QString("20/06/2002 16:33:17"));
        // A typed path that was not confirmed is recorded as it stands.
        chemin()->lineEdit()->setFocus();
        // The focus does not select the text, so the typed text is appended to "CD1 :
        // /media/cd1/Photos", and the next file click records that unconfirmed text as the path.
        QTest::keyClicks(chemin()->lineEdit(), "/tape");
        cliquerFichier(1);
        QCOMPARE(s.nom, QString("a.txt"));
        QCOMPARE(s.chemin, QString("CD1 : /media/cd1/Photos/tape"));
        // Listing another folder or removing a source leaves the selection.
        cliquerNoeud("CD10 : /media/cd10");
        QCOMPARE(s.nom, QString("a.txt"));
    }

    void doubleClic() {
        // Nothing clicked yet: nothing opens.
        cliquerNoeud("CD1 : /media/cd1/Photos");
        QCOMPARE(FenetreModale([&] {
                     // The point lies below the three rows, and no file has been clicked yet, so
                     // nothing opens.
                     QTest::mouseDClick(details()->viewport(), Qt::LeftButton, {}, QPoint(5, 200));
                 }),
                 QString());
        cliquerFichier(2);
        QCOMPARE(FenetreModale([&] {
                     const QModelIndex i = modeleFichiers()->index(2, 0);
                     QTest::mouseDClick(details()->viewport(), Qt::LeftButton, {},
                                        details()->visualRect(i).center());
                 }),
                 QString("frmInfosFichier"));
        // On an empty list, the file clicked last.
        cliquerNoeud("CD1 : /media/cd1/Vide");
        QCOMPARE(modeleFichiers()->rowCount(), 0);
        QCOMPARE(FenetreModale([&] {
                     QTest::mouseDClick(details()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
                 }),
                 QString("frmInfosFichier"));
    }

    void developperReduire() {
        const QString photos = "CD1 : /media/cd1/Photos";
        cliquerNoeud("CD10 : /media/cd10/Photos");
        // Expanding by the user selects the folder and gives it the open picture; the list
        // still shows the folder clicked before.
        arbre()->collapse(noeud("CD1 : /media/cd1"));
        arbre()->expand(noeud("CD1 : /media/cd1"));
        arbre()->expand(noeud(photos));
        QCOMPARE(arbre()->currentIndex(), noeud(photos));
        const Catalogue &c = general_->catalogue;
        QCOMPARE(c.image(c.indexNoeud(photos)), int(ImageDossierOuvert));
        QCOMPARE(c.image(c.indexNoeud("CD1 : /media/cd1")), int(ImageRacine));
        QCOMPARE(colonne(0), QStringList{"dix.jpg"});
        arbre()->collapse(noeud(photos));
        QCOMPARE(c.image(c.indexNoeud(photos)), int(ImageDossier));

        // Every non-root node gets the open picture and every node with children is expanded; the
        // roots keep ImageRacine. The current node ends on Disque1's Photos, the last node.
        action("mnuDevTout")->trigger();
        for (qsizetype i = 0; i < c.nombreNoeuds(); ++i) {
            const bool racine = c.noeud(i).parent < 0;
            QCOMPARE(c.image(i), racine ? int(ImageRacine) : int(ImageDossierOuvert));
            if (modeleArbre()->aDesEnfants(i))
                QVERIFY(arbre()->isExpanded(modeleArbre()->indexDe(i)));
        }
        QCOMPARE(arbre()->currentIndex(), noeud("Disque1 : D:\\Photos"));

        // Everything collapses back to the closed picture, and the current node moves to the root
        // of the now hidden Disque1 Photos.
        action("mnuRedTout")->trigger();
        for (qsizetype i = 0; i < c.nombreNoeuds(); ++i) {
            const bool racine = c.noeud(i).parent < 0;
            QCOMPARE(c.image(i), racine ? int(ImageRacine) : int(ImageDossier));
            QVERIFY(!arbre()->isExpanded(modeleArbre()->indexDe(i)));
        }
        // The hidden selection went to its root.
        QCOMPARE(arbre()->currentIndex(), noeud("Disque1 : D:\\"));
    }

    // On a large tree both commands let the event loop turn, busy throughout with the bar
    // moving; the tree ends as at once: every folder open in display order (or none), the
    // pictures and the selection as above.
    void developperReduireSansGel_data() {
        QTest::addColumn<bool>("developper");
        QTest::newRow("mnuDevTout") << true;
        QTest::newRow("mnuRedTout") << false;
    }
    void developperReduireSansGel() {
        QFETCH(bool, developper);
        Catalogue &c = general_->catalogue;
        // Three levels under CD10, laid out breadth first as a walk adds them.
        QStringList niveau = {"CD10 : /media/cd10/Photos"};
        for (int profondeur = 0; profondeur < 3; ++profondeur) {
            QStringList suivant;
            for (const QString &parent : std::as_const(niveau))
                for (int k = 0; k < 6; ++k) {
                    const QString cle = parent + QStringLiteral("/d%1").arg(k);
                    c.ajouterEnfant(parent, cle, QStringLiteral("d%1").arg(k));
                    suivant << cle;
                }
            niveau = suivant;
        }
        emit general_->noeudsChanges();
        // Collapsing is only tested from a fully expanded tree.
        if (!developper)
            action("mnuDevTout")->trigger();
        cliquerNoeud("CD10 : /media/cd10/Photos/d2/d3");
        // Zero-length slices force the command to yield between steps; the timer below samples
        // each turn.
        general_->contexte().definirDureeTranche(0);
        auto *barre = controle<QProgressBar>("ProgressBar1");
        int tours = 0;
        bool toujoursOccupe = true;
        bool barreBouge = false;
        QTimer minuterie;
        connect(&minuterie, &QTimer::timeout, this, [&] {
            ++tours;
            toujoursOccupe = toujoursOccupe && !controle<QWidget>("Toolbar1")->isEnabled() &&
                             !action("mnuDevTout")->isEnabled();
            barreBouge = barreBouge || barre->value() > barre->minimum();
        });
        minuterie.start(0);
        action(developper ? "mnuDevTout" : "mnuRedTout")->trigger();
        minuterie.stop();

        // More than three turns proves the command let the event loop run; on every turn the tool
        // bar and the command must have been disabled, and the bar must have moved at least once.
        QVERIFY(tours > 3);
        QVERIFY(toujoursOccupe);
        QVERIFY(barreBouge);
        QCOMPARE(barre->value(), barre->minimum());
        QVERIFY(controle<QWidget>("Toolbar1")->isEnabled());
        // The rows shown, top to bottom: each folder followed by its subtree when open.
        QStringList attendues;
        // Expected rows: each root, then, when expanding, its subtree depth first in child order.
        const std::function<void(qsizetype)> montrer = [&](qsizetype n) {
            attendues << modeleArbre()->noeud(n).cle;
            if (developper)
                for (const qsizetype e : modeleArbre()->enfants(n))
                    montrer(e);
        };
        for (const qsizetype r : modeleArbre()->racines())
            montrer(r);
        QStringList lignes;
        // Walks the rows the view actually shows with indexBelow, which skips the content of
        // collapsed folders.
        for (QModelIndex i = modeleArbre()->index(0, 0); i.isValid(); i = arbre()->indexBelow(i))
            lignes << i.data(ArbreModele::RoleCle).toString();
        QCOMPARE(lignes, attendues);
        for (qsizetype i = 0; i < c.nombreNoeuds(); ++i) {
            const bool racine = c.noeud(i).parent < 0;
            const int image = racine       ? int(ImageRacine)
                              : developper ? int(ImageDossierOuvert)
                                           : int(ImageDossier);
            QCOMPARE(c.image(i), image);
            QCOMPARE(modeleArbre()->image(i), image);
        }
        // Expanding ends on the last node, the last one added under CD10; collapsing moves the
        // deep selection up to its root, CD10.
        QCOMPARE(arbre()->currentIndex(),
                 developper ? modeleArbre()->indexDe(modeleArbre()->nombreNoeuds() - 1)
                            : noeud("CD10 : /media/cd10"));
    }

    // A folder chosen with the keyboard is listed and put in the path box as a click does;
    // moving the keyboard over the tree is what Del then acts on.
    void clavierDansLArbre() {
        cliquerNoeud("CD1 : /media/cd1");
        arbre()->setFocus();
        const int avant = chemin()->count();
        // Expanding keeps the folder: nothing is listed anew.
        QTest::keyClick(arbre(), Qt::Key_Right);
        QVERIFY(arbre()->isExpanded(noeud("CD1 : /media/cd1")));
        QCOMPARE(chemin()->count(), avant);
        QTest::keyClick(arbre(), Qt::Key_Down);
        QCOMPARE(chemin()->currentText(), QString("CD1 : /media/cd1/Photos"));
        QCOMPARE(colonne(0), QStringList({"b.jpg", "a.txt", "C.png"}));
        // End reaches Disque1's root, the last row shown, because only CD1 is expanded.
        QTest::keyClick(arbre(), Qt::Key_End);
        QCOMPARE(chemin()->currentText(), QString("Disque1 : D:\\"));
        QCOMPARE(colonne(0), QStringList{"a.txt"});
        QTest::keyClick(arbre(), Qt::Key_Home);
        QCOMPARE(chemin()->currentText(), QString("CD1 : /media/cd1"));
        QCOMPARE(colonne(0), QStringList{"lisezmoi.txt"});
        // Typed letters choose a folder too.
        QTest::keyClicks(arbre(), "Sys");
        QCOMPARE(chemin()->currentText(), QString("Systeme : /"));
        QCOMPARE(colonne(0), QStringList{"noyau"});
        // Down, End, Home and the typed search each added one entry.
        QCOMPARE(historique().mid(avant), QStringList({"CD1 : /media/cd1/Photos", "Disque1 : D:\\",
                                                       "CD1 : /media/cd1", "Systeme : /"}));
        // Del asks about the source that is listed.
        dialogues_.reponses = {Dialogues::RepNon};
        // With No as the answer, only the question is recorded; it names Systeme, the listed
        // source.
        QTest::keyClick(arbre(), Qt::Key_Delete);
        QCOMPARE(dialogues_.messages.size(), 1);
        QCOMPARE(dialogues_.messages[0].texte,
                 QString("Voulez vous supprimer le lecteur [ Systeme ] ?\n"
                         "(Cette action ne pourra pas être annulée)"));
    }

    // A held key lists the folder it stops on, not every folder it passes over.
    void toucheRepetee() {
        cliquerNoeud("CD1 : /media/cd1");
        const int avant = chemin()->count();
        const auto envoyer = [this](QEvent::Type type, Qt::Key touche, bool repetee) {
            QKeyEvent evenement(type, touche, Qt::NoModifier, QString(), repetee);
            QApplication::sendEvent(arbre(), &evenement);
        };
        // A first press that is not a repeat lists at once.
        envoyer(QEvent::KeyPress, Qt::Key_Down, false);
        QCOMPARE(chemin()->currentText(), QString("CD10 : /media/cd10"));
        envoyer(QEvent::KeyRelease, Qt::Key_Down, true);
        // Repeated presses move the current row without listing: the current row reaches Disque1
        // while CD10 stays listed.
        envoyer(QEvent::KeyPress, Qt::Key_Down, true);
        envoyer(QEvent::KeyRelease, Qt::Key_Down, true);
        envoyer(QEvent::KeyPress, Qt::Key_Down, true);
        QCOMPARE(arbre()->currentIndex(), noeud("Disque1 : D:\\"));
        QCOMPARE(chemin()->currentText(), QString("CD10 : /media/cd10"));
        QCOMPARE(colonne(0), QStringList{"racine10.txt"});
        // The final release that is not a repeat lists the row reached. Only two entries join the
        // history, not one per row passed.
        envoyer(QEvent::KeyRelease, Qt::Key_Down, false);
        QCOMPARE(chemin()->currentText(), QString("Disque1 : D:\\"));
        QCOMPARE(colonne(0), QStringList{"a.txt"});
        QCOMPARE(historique().mid(avant), QStringList({"CD10 : /media/cd10", "Disque1 : D:\\"}));
        // A repeat whose release never comes lists once the repeat has paused.
        envoyer(QEvent::KeyPress, Qt::Key_Up, true);
        QCOMPARE(chemin()->currentText(), QString("Disque1 : D:\\"));
        QTRY_COMPARE(chemin()->currentText(), QString("Systeme : /"));
        QCOMPARE(colonne(0), QStringList{"noyau"});
    }

    void rafraichissementGardeLesDossiersOuverts() {
        arbre()->expand(noeud("CD1 : /media/cd1"));
        arbre()->expand(noeud("CD1 : /media/cd1/Photos"));
        cliquerNoeud("CD1 : /media/cd1/Photos/2001");
        // A new root and a refresh keep the expanded folders and the current node, which are found
        // again by key.
        general_->catalogue.ajouterRacine("CD2 : /media/cd2", "CD2");
        emit general_->noeudsChanges();
        QVERIFY(arbre()->isExpanded(noeud("CD1 : /media/cd1")));
        QVERIFY(arbre()->isExpanded(noeud("CD1 : /media/cd1/Photos")));
        QVERIFY(!arbre()->isExpanded(noeud("CD10 : /media/cd10")));
        QCOMPARE(arbre()->currentIndex(), noeud("CD1 : /media/cd1/Photos/2001"));
        QCOMPARE(modeleArbre()->rowCount(), 5);
        // The same keys read anew: open again, with the open picture.
        Catalogue &c = general_->catalogue;
        // Emptied and refilled with the same keys, the expanded folders are restored, with the
        // open picture on them and the closed one on the rest.
        c.vider();
        RemplirCatalogue(c);
        emit general_->noeudsChanges();
        QVERIFY(arbre()->isExpanded(noeud("CD1 : /media/cd1/Photos")));
        QCOMPARE(c.image(c.indexNoeud("CD1 : /media/cd1/Photos")), int(ImageDossierOuvert));
        QCOMPARE(c.image(c.indexNoeud("CD1 : /media/cd1")), int(ImageRacine));
        QCOMPARE(c.image(c.indexNoeud("CD10 : /media/cd10/Photos")), int(ImageDossier));
    }

    void arbreIsoleDuCatalogueQuiChange() {
        // A reading empties and refills the catalogue while events run: the tree keeps its
        // own nodes until it is told the change is done.
        arbre()->expand(noeud("CD1 : /media/cd1"));
        // The catalogue is emptied without notice. The repaint must still draw the tree's own four
        // roots, and AtteindreDossier must do nothing harmful until noeudsChanges announces the
        // change.
        general_->catalogue.vider();
        arbre()->viewport()->repaint();
        QCOMPARE(modeleArbre()->rowCount(), 4);
        w().AtteindreDossier();
        emit general_->noeudsChanges();
        QCOMPARE(modeleArbre()->rowCount(), 0);
    }

    // --- path box ---

    void historiqueDuChemin() {
        auto *ok = controle<QPushButton>("btnOK");
        chemin()->lineEdit()->setFocus();
        QTest::keyClicks(chemin()->lineEdit(), "abc");
        // Each typed character appends the new text: "a", "ab", "abc".
        QCOMPARE(historique(), QStringList({"a", "ab", "abc"}));
        QCOMPARE(chemin()->currentText(), QString("abc"));
        QCOMPARE(ok->toolTip(), QString("Atteindre [ abc ]"));
        // Three backspaces append "ab" and "a" but not the final empty text: five entries, and no
        // hint for an empty box.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(chemin()->lineEdit(), Qt::Key_Backspace);
        QCOMPARE(historique(), QStringList({"a", "ab", "abc", "ab", "a"}));
        QVERIFY(ok->toolTip().isEmpty());
        // Choosing an entry of the list appends nothing and keeps the hint.
        chemin()->setCurrentIndex(2);
        QCOMPARE(chemin()->currentText(), QString("abc"));
        QCOMPARE(chemin()->count(), 5);
        QVERIFY(ok->toolTip().isEmpty());
        // The same node clicked twice is recorded twice.
        cliquerNoeud("CD10 : /media/cd10");
        // History entries are not merged: the same key clicked twice appears twice.
        cliquerNoeud("CD10 : /media/cd10");
        QCOMPARE(historique().mid(5), QStringList({"CD10 : /media/cd10", "CD10 : /media/cd10"}));
    }

    // Only an exact key finds a folder: a trailing separator, another case, a partial key and an
    // empty text all fail.
    void atteindreDossier_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("trouve");
        QTest::newRow("dossier") << "CD1 : /media/cd1/Photos/2001" << true;
        QTest::newRow("racine de lecteur") << "Disque1 : D:\\" << true;
        QTest::newRow("dossier de lecteur") << "Disque1 : D:\\Photos" << true;
        QTest::newRow("separateur final") << "Disque1 : D:\\Photos\\" << false;
        QTest::newRow("separateur final linux") << "CD1 : /media/cd1/Photos/" << false;
        QTest::newRow("autre casse") << "cd1 : /media/cd1/Photos" << false;
        QTest::newRow("partiel") << "CD1 : /media/cd" << false;
        QTest::newRow("vide") << "" << false;
    }
    void atteindreDossier() {
        QFETCH(QString, texte);
        QFETCH(bool, trouve);
        cliquerNoeud("CD10 : /media/cd10");
        const QStringList avant = colonne(0);
        const int entrees = chemin()->count();
        chemin()->lineEdit()->setFocus();
        chemin()->lineEdit()->selectAll();
        // The selected text is cleared first; the empty text adds no entry.
        QTest::keyClick(chemin()->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(chemin()->lineEdit(), texte);
        const int tapees = chemin()->count();
        // Typing adds one entry per character: "CD1 : /media/cd" has 15 characters and adds 15.
        QCOMPARE(tapees, entrees + int(texte.size()));
        QTest::keyClick(chemin()->lineEdit(), Qt::Key_Return);
        // When no folder matches, Return changes nothing: neither the list nor the history nor the
        // current node.
        if (!trouve) {
            QCOMPARE(colonne(0), avant);
            QCOMPARE(chemin()->count(), tapees);
            QCOMPARE(arbre()->currentIndex(), noeud("CD10 : /media/cd10"));
            return;
        }
        const QModelIndex cible = noeud(texte);
        QCOMPARE(arbre()->currentIndex(), cible);
        for (QModelIndex p = cible.parent(); p.isValid(); p = p.parent())
            QVERIFY(arbre()->isExpanded(p));
        // A match selects the node, expands its ancestors and appends the key once more.
        QCOMPARE(chemin()->count(), tapees + 1);
        QCOMPARE(historique().last(), texte);
        // The listing is rebuilt directly to get the expected rows; btnOK must give the same rows
        // and append another entry.
        w().ListerFichiers(texte);
        const QStringList attendus = colonne(0);
        QTest::mouseClick(controle<QPushButton>("btnOK"), Qt::LeftButton);
        QCOMPARE(colonne(0), attendus);
        QCOMPARE(chemin()->count(), tapees + 2);
    }

    // Ctrl+A belongs to "Ajouter un lecteur" in the path box too, while the command is on.
    void ctrlADansLeChemin() {
        QLineEdit *edition = chemin()->lineEdit();
        chemin()->setFocus();
        // Typing into the combo reaches its line edit, so the text is there before the shortcut is
        // tried.
        QTest::keyClicks(chemin(), "abc");
        QCOMPARE(edition->text(), QString("abc"));
        // Keys reach the box first, which hands them to its line edit: both ways lead to
        // the command.
        for (QWidget *cible : {static_cast<QWidget *>(chemin()), static_cast<QWidget *>(edition)}) {
            // The window closed last gives the activation back to no one offscreen.
            w().activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w()));
            QCOMPARE(FenetreModale([&] { QTest::keyClick(cible, Qt::Key_A, Qt::ControlModifier); }),
                     QString("frmAjoutCD"));
        }
        // The line edit did not take Ctrl+A as select-all.
        QVERIFY(!edition->hasSelectedText());
        w().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w()));
        // While busy the command is disabled, so Ctrl+A falls through to the line edit, which
        // selects its text.
        general_->DebutTraitement();
        QCOMPARE(FenetreModale([&] { QTest::keyClick(chemin(), Qt::Key_A, Qt::ControlModifier); }),
                 QString());
        QCOMPARE(edition->selectedText(), QString("abc"));
        general_->FinTraitement();
    }

    // Leaving the busy state gives the focus back to the control that held it, without the
    // path box's text selected for the next key to replace.
    void focusApresOccupation() {
        cliquerNoeud("CD1 : /media/cd1");
        arbre()->setFocus();
        general_->DebutTraitement();
        // The busy state takes the focus off the tree; Cancel must give it back, with no text
        // selected in the path box.
        QVERIFY(!arbre()->hasFocus());
        QTest::mouseClick(controle<QPushButton>("btnAnnuler"), Qt::LeftButton);
        QVERIFY(!controle<QPushButton>("btnAnnuler")->isEnabled());
        QCOMPARE(QApplication::focusWidget(), arbre());
        QVERIFY(!chemin()->lineEdit()->hasSelectedText());
        // An operation that ends by itself gives it back as well.
        details()->setFocus();
        general_->DebutTraitement();
        // Two starts and one end, as in etatOccupe: ending the busy state by itself also gives the
        // focus back.
        general_->DebutTraitement();
        general_->FinTraitement();
        QCOMPARE(QApplication::focusWidget(), details());
    }

    // btnOK, the window's default button, shows the keyboard focus like any control.
    void marqueDuFocusSurOK() {
        auto *ok = controle<QPushButton>("btnOK");
        chemin()->setFocus();
        // Tab from the path box reaches btnOK; its look with the focus must differ from its look
        // after Backtab.
        QTest::keyClick(chemin(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), ok);
        const QImage avec = ok->grab().toImage();
        QTest::keyClick(ok, Qt::Key_Backtab);
        QVERIFY(!ok->hasFocus());
        QVERIFY(ok->grab().toImage() != avec);
    }

    // --- source deletion ---

    void suppressionSelonLeFocus() {
        cliquerNoeud("CD1 : /media/cd1");
        chemin()->lineEdit()->setFocus();
        // Del in the path box, Del in the file list and the menu command with the focus outside
        // the tree ask nothing and remove nothing.
        QTest::keyClick(chemin()->lineEdit(), Qt::Key_Delete);
        details()->setFocus();
        QTest::keyClick(details(), Qt::Key_Delete);
        action("mnuSuppr")->trigger();
        QVERIFY(dialogues_.messages.isEmpty());
        QCOMPARE(general_->catalogue.nombreNoeuds(), 11);
        // The tool-bar button leaves the focus in the tree, and the command acts.
        arbre()->setFocus();
        dialogues_.reponses = {Dialogues::RepNon};
        // The tool-bar button takes no focus, so the tree keeps it and the removal is asked for;
        // Del in the tree asks again.
        QTest::mouseClick(controle<QToolButton>("Supprimer"), Qt::LeftButton);
        QVERIFY(arbre()->hasFocus());
        QCOMPARE(dialogues_.messages.size(), 1);
        QTest::keyClick(arbre(), Qt::Key_Delete);
        QCOMPARE(dialogues_.messages.size(), 2);
    }

    void suppressionDUnDossier() {
        cliquerNoeud("CD1 : /media/cd1/Photos");
        // The frame title is changed first: the refusal must set the catalogue summary back.
        emit general_->resumeChange("autre");
        arbre()->setFocus();
        action("mnuSuppr")->trigger();
        QCOMPARE(dialogues_.messages.size(), 1);
        const DialoguesTest::Message &m = dialogues_.messages.first();
        QCOMPARE(m.titre, QString("Suppression d'un lecteur"));
        QCOMPARE(m.texte, QString("Impossible de supprimer un dossier seul, sélectionnez\n"
                                  "le dossier racine pour supprimer le lecteur complet"));
        // Only a root can be removed. For a folder, the warning is shown with OK alone, and the
        // catalogue, the list and the saved flag are left unchanged.
        QCOMPARE(m.icone, Dialogues::Exclamation);
        QCOMPARE(m.boutons, Dialogues::Ok);
        QCOMPARE(general_->catalogue.nombreNoeuds(), 11);
        QCOMPARE(colonne(0).size(), 3);
        QCOMPARE(controle<QGroupBox>("Frame1")->title(), QString("11 fichiers dans 11 dossiers"));
        QVERIFY(general_->ListeEnregistree);
    }

    void suppressionRefusee() {
        cliquerNoeud("CD1 : /media/cd1");
        arbre()->setFocus();
        dialogues_.reponses = {Dialogues::RepNon};
        action("mnuSuppr")->trigger();
        const DialoguesTest::Message &m = dialogues_.messages.first();
        QCOMPARE(m.titre, QString("Confirmation"));
        QCOMPARE(m.texte, QString("Voulez vous supprimer le lecteur [ CD1 ] ?\n"
                                  "(Cette action ne pourra pas être annulée)"));
        QCOMPARE(m.icone, Dialogues::AucuneIcone);
        QCOMPARE(m.boutons, Dialogues::OuiNon);
        // The answer is stored in DerniereReponse; No leaves the 11 nodes and 11 records.
        QCOMPARE(general_->DerniereReponse, int(Dialogues::RepNon));
        QCOMPARE(general_->catalogue.nombreNoeuds(), 11);
        QCOMPARE(general_->catalogue.nombreFiches(), 11);
        QVERIFY(general_->ListeEnregistree);
    }

    void suppressionDeCD1GardeCD10() {
        // CD10 is expanded and a file of CD1 is selected before the removal, to check what the
        // removal keeps.
        arbre()->expand(noeud("CD10 : /media/cd10"));
        cliquerNoeud("CD1 : /media/cd1/Photos");
        cliquerFichier(0);
        cliquerNoeud("CD1 : /media/cd1");
        arbre()->setFocus();
        dialogues_.reponses = {Dialogues::RepOui};
        action("mnuSuppr")->trigger();
        QCOMPARE(general_->DerniereReponse, int(Dialogues::RepOui));
        const Catalogue &c = general_->catalogue;
        QCOMPARE(c.sources(), QStringList({"CD10", "Systeme", "Disque1"}));
        // CD1 held 5 nodes and 5 records, so 11 − 5 = 6 of each remain, and no record key keeps
        // the CD1 prefix.
        QCOMPARE(c.nombreNoeuds(), 6);
        QCOMPARE(c.nombreFiches(), 6);
        for (const QString &f : c.List2())
            QVERIFY2(!f.startsWith("CD1 : "), qPrintable(f));
        QVERIFY(c.tableAJour());
        QCOMPARE(modeleArbre()->rowCount(), 3);
        QVERIFY(arbre()->isExpanded(noeud("CD10 : /media/cd10")));
        QCOMPARE(modeleFichiers()->rowCount(), 0);
        QVERIFY(!general_->ListeEnregistree);
        QCOMPARE(controle<QGroupBox>("Frame1")->title(), QString("6 fichiers dans 6 dossiers"));
        // The path box and the selection are left as they were.
        QCOMPARE(chemin()->currentText(), QString("CD1 : /media/cd1"));
        QCOMPARE(general_->FichierSelectionne.nom, QString("b.jpg"));
        // Going to a key of the removed source does nothing; CD10 still lists.
        w().AtteindreDossier();
        QCOMPARE(modeleFichiers()->rowCount(), 0);
        cliquerNoeud("CD10 : /media/cd10/Photos");
        QCOMPARE(colonne(0), QStringList{"dix.jpg"});
    }

    // A removal lets the event loop turn: busy throughout with Cancel disabled (a press on
    // it or a request to cancel changes nothing) and the bar moving, then the window at rest
    // again with the focus back in the tree. A close request meanwhile waits for its end.
    void suppressionSansGel_data() {
        QTest::addColumn<bool>("fermer");
        QTest::newRow("suppression") << false;
        QTest::newRow("fermeture pendant") << true;
    }
    void suppressionSansGel() {
        QFETCH(bool, fermer);
        // 2000 more records under CD1 give the removal enough work to span many turns.
        AjouterFiches(2000);
        cliquerNoeud("CD1 : /media/cd1");
        arbre()->setFocus();
        general_->contexte().definirDureeTranche(0);
        auto *annuler = controle<QPushButton>("btnAnnuler");
        auto *barre = controle<QProgressBar>("ProgressBar1");
        int tours = 0;
        bool toujoursOccupe = true;
        bool barreBouge = false;
        QTimer minuterie;
        connect(&minuterie, &QTimer::timeout, this, [&] {
            ++tours;
            toujoursOccupe = toujoursOccupe && !annuler->isEnabled() &&
                             !controle<QWidget>("Toolbar1")->isEnabled() &&
                             !controle<QWidget>("Frame1")->isEnabled() &&
                             !action("mnuSuppr")->isEnabled();
            barreBouge = barreBouge || barre->value() > barre->minimum();
            // On every turn, Cancel is clicked and Annuler is called; neither may stop the
            // removal. On the second turn, the close request of the second row is made.
            QTest::mouseClick(annuler, Qt::LeftButton);
            general_->Annuler();
            if (fermer && tours == 2)
                w().close();
        });
        minuterie.start(0);
        // Yes to the removal, then No to saving the changes before closing.
        dialogues_.reponses = {Dialogues::RepOui, Dialogues::RepNon};
        action("mnuSuppr")->trigger();
        minuterie.stop();

        QVERIFY(tours > 3);
        QVERIFY(toujoursOccupe);
        QVERIFY(barreBouge);
        const Catalogue &c = general_->catalogue;
        QCOMPARE(c.sources(), QStringList({"CD10", "Systeme", "Disque1"}));
        // The 2005 records of CD1 are gone, leaving the 6 of the other sources, and the
        // catalogue's table is up to date.
        QCOMPARE(c.nombreFiches(), 6);
        QVERIFY(c.tableAJour());
        QCOMPARE(modeleArbre()->rowCount(), 3);
        QCOMPARE(controle<QGroupBox>("Frame1")->title(), QString("6 fichiers dans 6 dossiers"));
        QVERIFY(!general_->ListeEnregistree);
        QVERIFY(controle<QWidget>("Toolbar1")->isEnabled());
        QCOMPARE(barre->value(), barre->minimum());
        // Without a close request, only the confirmation was asked, and the focus is back in the
        // tree.
        if (!fermer) {
            QVERIFY(w().isVisible());
            QVERIFY(arbre()->hasFocus());
            QCOMPARE(dialogues_.messages.size(), 1);
            return;
        }
        // The close waited for the end of the removal, then asked about saving.
        QTRY_VERIFY(!w().isVisible());
        QCOMPARE(dialogues_.messages.size(), 2);
        QCOMPARE(dialogues_.messages[1].texte,
                 QString("Enregistrer les modifications apportées à cette liste ?"));
    }

    void suppressionDeLaSeuleSource() {
        general_->catalogue.vider();
        general_->catalogue.ajouterRacine("Seul : /s", "Seul");
        general_->catalogue.ajouterFiche("Seul : /s/f*1,00*01/01/2000");
        general_->catalogue.synchroniserTable();
        emit general_->noeudsChanges();
        cliquerNoeud("Seul : /s");
        QCOMPARE(modeleFichiers()->rowCount(), 1);
        arbre()->setFocus();
        dialogues_.reponses = {Dialogues::RepOui};
        // Del with Yes removes the only source: no rows are left, and the frame counts zero of
        // each.
        QTest::keyClick(arbre(), Qt::Key_Delete);
        QCOMPARE(modeleArbre()->rowCount(), 0);
        QCOMPARE(modeleFichiers()->rowCount(), 0);
        QCOMPARE(controle<QGroupBox>("Frame1")->title(), QString("0 fichiers dans 0 dossiers"));
        // Nothing left to remove: silence.
        action("mnuSuppr")->trigger();
        QCOMPARE(dialogues_.messages.size(), 1);
    }

    // After a cancel or a failure, the frame tells what the catalogue in memory holds,
    // whatever the operation and whatever the frame said before.
    void resumeApresArret_data() {
        QTest::addColumn<QString>("cas");
        // The expected frame title is this prefix followed by the catalogue summary; only the
        // failed add has one.
        QTest::addColumn<QString>("prefixe");
        QTest::newRow("ouverture annulée") << "ouverture annulée" << QString();
        QTest::newRow("ouverture en échec") << "ouverture en échec" << QString();
        QTest::newRow("format non reconnu") << "format non reconnu" << QString();
        QTest::newRow("ajout annulé après Nouveau") << "ajout annulé" << QString();
        QTest::newRow("ajout en échec après Nouveau") << "ajout en échec"
                                                      << "Erreur, ";
        QTest::newRow("actualisation annulée") << "actualisation annulée" << QString();
    }
    void resumeApresArret() {
        QFETCH(QString, cas);
        QFETCH(QString, prefixe);
        QTemporaryDir d;
        const QString racine = d.filePath("src");
        // Four folders of 20 files each: the source has 5 nodes and 80 files.
        for (int i = 0; i < 4; ++i) {
            const QString sous = racine + QStringLiteral("/d%1").arg(i);
            QVERIFY(QDir().mkpath(sous));
            for (int f = 0; f < 20; ++f)
                EcrireFichier(sous + QStringLiteral("/f%1.txt").arg(f), "x");
        }
        const auto ajouter = [&](const QString &nom) {
            OptionsAjout options;
            options.NomSource = nom;
            options.DernierChemin = racine;
            // Runs the add directly on the catalogue and the shared context, without the add
            // dialog.
            return AjoutSource(general_->catalogue, general_->contexte(), options).resultat;
        };
        // Makes each slice one step, then cancels on the first status that starts with the given
        // text while an operation is active; general_ is rebuilt per test, so the connection ends
        // with it.
        const auto annulerA = [&](const QString &debut) {
            general_->contexte().definirDureeTranche(0);
            connect(general_.get(), &General::statutChange, this, [this, debut](const QString &t) {
                if (general_->traitementActif() && t.startsWith(debut))
                    general_->Annuler();
            });
        };
        auto *cadre = controle<QGroupBox>("Frame1");
        dialogues_.reponses = {Dialogues::RepNon};
        // New, with No to the save question, gives an empty catalogue and an empty title.
        action("mnuNouv")->trigger();
        QCOMPARE(cadre->title(), QString());

        if (cas.startsWith("ouverture") || cas == "format non reconnu") {
            // A header line, a root line, and 3000 records under it, enough for the reading to be
            // cancelled partway.
            QByteArray texte("Cartulane 1.1\r\nD : /m*D*[Racine]\r\n[Fichiers]\r\n");
            for (int f = 0; f < 3000; ++f)
                texte += "D : /m/f" + QByteArray::number(f) + ".txt*1,00*01/02/2002\r\n";
            const QString fichier = d.filePath("cd.ctn");
            if (cas == "ouverture annulée") {
                EcrireConteneur(fichier, texte);
                annulerA("Lecture des fichiers");
            } else if (cas == "ouverture en échec") {
                // Only the first 200 bytes of the packed text are written, so the reading fails.
                EcrireFichier(fichier, Conteneur(texte).left(200));
            } else {
                EcrireConteneur(fichier, "Cher ami,\r\n");
            }
            // A catalogue in memory that the open replaces.
            QCOMPARE(ajouter("Avant"), ResultatAjout::Termine);
            dialogues_.reponses = {Dialogues::RepNon};
            dialogues_.fichiersOuverts = {fichier};
            action("mnuOuvrir")->trigger();
            if (cas == "ouverture annulée") {
                // The cancelled reading keeps its root and part of the records.
                QCOMPARE(general_->catalogue.nombreNoeuds(), 1);
                QVERIFY(general_->catalogue.nombreFiches() < 3000);
            }
        } else if (cas == "ajout annulé") {
            annulerA("Recherche des fichiers");
            QCOMPARE(ajouter("S"), ResultatAjout::Annule);
            // The cancel comes during the file search, after the 5 folders were added.
            QCOMPARE(general_->catalogue.nombreNoeuds(), 5);
        } else if (cas == "ajout en échec") {
            // A name already used.
            QCOMPARE(ajouter("S"), ResultatAjout::Termine);
            // A second source with the same name fails.
            QCOMPARE(ajouter("S"), ResultatAjout::Erreur);
        } else {
            QCOMPARE(ajouter("S"), ResultatAjout::Termine);
            annulerA("Recherche des fichiers");
            OptionsActualisation options;
            options.NomSource = QStringLiteral("S");
            QCOMPARE(ActualiserSource(general_->catalogue, general_->contexte(), options)
                         .parcours.resultat,
                     ResultatAjout::Annule);
            // The cancelled refresh leaves the 80 files of the first add.
            QCOMPARE(general_->catalogue.nombreFiches(), 80);
        }
        QCOMPARE(cadre->title(), prefixe + ResumeCatalogue(general_->catalogue));
    }

    // --- layout ---

    void tailleMinimale() {
        w().showNormal();
        w().resize(50, 50);
        // The smallest size is an outer one, frame included.
        QTRY_VERIFY(echelle().twipsX(TailleExterieure(w()).width()) >= kLargeurMinimale - 15);
        QVERIFY(echelle().twipsY(TailleExterieure(w()).height()) >= kHauteurMinimale - 15);
        QVERIFY(TailleExterieure(w()).width() < echelle().pixelsX(kLargeurMinimale) + 2);
        QVERIFY(TailleExterieure(w()).height() < echelle().pixelsY(kHauteurMinimale) + 2);
    }

    void separateurALaSouris() {
        auto *separateur = controle<QWidget>("Frame2");
        auto *cadre = controle<QWidget>("Frame1");
        const auto glisser = [&](int dx) {
            QTest::mousePress(separateur, Qt::LeftButton, {}, QPoint(1, 5));
            QMouseEvent deplacement(QEvent::MouseMove, QPointF(dx, 5),
                                    separateur->mapToGlobal(QPointF(dx, 5)), Qt::NoButton,
                                    Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(separateur, &deplacement);
            QTest::mouseRelease(separateur, Qt::LeftButton, {}, QPoint(dx, 5));
        };
        glisser(-5000);
        // Dragged far left, the splitter stops 400 twips from the frame's edge; the settings value
        // is derived from that position and the frame's width.
        QCOMPARE(w().geometrieTwips().Frame2.gauche, 400);
        QCOMPARE(separateur->x(), echelle().pixelsX(400));
        QCOMPARE(arbre()->width(), echelle().pixelsX(260));
        QCOMPARE(general_->PositionSeparateur,
                 PositionSeparateurDe(400, w().geometrieTwips().Frame1.largeur));
        glisser(5000);
        const int largeur = w().geometrieTwips().Frame1.largeur;
        // Dragged far right, it stops 400 twips before the frame's width.
        QCOMPARE(w().geometrieTwips().Frame2.gauche, largeur - 400);
        QCOMPARE(cadre->width(), echelle().pixelsX(largeur));
        // Without a press, a move only shows the hint.
        const int avant = w().geometrieTwips().Frame2.gauche;
        // A move with no button held only shows the splitter's hint.
        QTest::mouseMove(separateur, QPoint(1, 5));
        QCOMPARE(w().geometrieTwips().Frame2.gauche, avant);
        QCOMPARE(infos()->text(),
                 QString("Glissez à droite ou à gauche pour redimentionner les fenêtres"));
        // The next layout applies the position the splitter left.
        general_->PositionSeparateur = 50;
        w().resize(w().width() + 40, w().height());
        // With the setting at 50 and a resize, the splitter is placed at ArrondiPair of the frame
        // width times 50 over 100.
        QTRY_COMPARE(w().geometrieTwips().Frame2.gauche,
                     int(ArrondiPair(qint64(w().geometrieTwips().Frame1.largeur) * 50, 100)));
    }

    // The place, the view mode and the sort column and order come back at the next start,
    // in a file of their own: para.opt keeps its one line of seven values.
    void etatRetrouve() {
        w().definirVue(frmMain::Vue::Liste);
        // Two clicks on the same header: column 1, descending.
        emit details()->header()->sectionClicked(1);
        emit details()->header()->sectionClicked(1);
        w().showNormal();
        w().setGeometry(QRect(QPoint(20, 30), QSize(600, 400)));
        QTRY_COMPARE(w().geometry().size(), QSize(600, 400));
        const QRect place = w().geometry();
        QVERIFY(w().close());
        // para.opt keeps a single CRLF line of seven comma-separated values; the window state goes
        // to a file of its own.
        const QByteArray para = LireFichier(CheminParaOpt(dossier_.path()));
        QCOMPARE(para.count("\r\n"), 1);
        QCOMPARE(para.count(','), 6);
        QVERIFY(QFile::exists(CheminEtatFenetre(dossier_.path())));

        fenetre_ = std::make_unique<frmMain>(*general_);
        // A new window started with no file must restore the view mode, the sort column and order,
        // both in the header and in the model, and the geometry.
        w().Demarrer(QString());
        QVERIFY(QTest::qWaitForWindowExposed(&w()));
        QCOMPARE(w().vue(), frmMain::Vue::Liste);
        QCOMPARE(details()->header()->sortIndicatorSection(), 1);
        QCOMPARE(details()->header()->sortIndicatorOrder(), Qt::DescendingOrder);
        const auto *fichiers = qobject_cast<const ListeFichiersModele *>(details()->model());
        QCOMPARE(fichiers->colonneTri(), 1);
        QCOMPARE(fichiers->ordreTri(), Qt::DescendingOrder);
        QVERIFY(!w().isMaximized());
        QCOMPARE(w().geometry(), place);

        // A place off every screen is brought back onto one.
        w().move(20000, 15000);
        QVERIFY(w().close());
        fenetre_ = std::make_unique<frmMain>(*general_);
        w().Demarrer(QString());
        QVERIFY(QTest::qWaitForWindowExposed(&w()));
        QVERIFY(w().screen()->availableGeometry().intersects(w().frameGeometry()));
    }

    void colonnesRemisesAChaqueTaille() {
        QHeaderView *entete = details()->header();
        entete->resizeSection(0, entete->sectionSize(0) + 60);
        const int elargie = entete->sectionSize(0);
        w().resize(w().width() + 30, w().height() + 30);
        // Any resize sets the columns back to their widths in the settings.
        QTRY_COMPARE(entete->sectionSize(0), echelle().pixelsX(2880));
        // Quitting without a resize keeps the widened width in para.opt.
        entete->resizeSection(0, elargie);
        QVERIFY(w().close());
        // Without a resize after the widening, the widened width is saved in twips; the size
        // column keeps its 1200.
        QCOMPARE(general_->LargeurColNom, echelle().twipsX(elargie));
        QCOMPARE(general_->LargeurColTaille, 1200);
        const QString para = CheminParaOpt(dossier_.path());
        QVERIFY(QFile::exists(para));
        QVERIFY(LirePremiereLigne(para).contains(QString::number(echelle().twipsX(elargie))));
    }

    void geometrieSuitLaFenetre() {
        w().showNormal();
        // A window 12000 × 9000 twips. The status label spans the whole outer width, the file list
        // is 380 twips shorter than the frame, and Cancel sits 1650 twips before the label's right
        // edge.
        w().resize(echelle().pixelsX(12000), echelle().pixelsY(9000));
        QTRY_COMPARE(w().geometrieTwips().lblInfos.largeur,
                     echelle().twipsX(TailleExterieure(w()).width()));
        const GeometrieFenetre &g = w().geometrieTwips();
        QCOMPARE(controle<QWidget>("Frame1")->width(), echelle().pixelsX(g.Frame1.largeur));
        QCOMPARE(controle<QWidget>("ListFichier")->height(),
                 echelle().pixelsY(g.Frame1.hauteur - 380));
        QCOMPARE(controle<QWidget>("btnAnnuler")->x(),
                 echelle().pixelsX(g.lblInfos.largeur - 1650));
    }

    // --- hover help ---

    void survol() {
        // The bottom-left corner of the central background shows the default text.
        survoler(controle<QWidget>("fond"), QPoint(3, w().centralWidget()->height() - 3));
        QCOMPARE(infos()->text(), kDefaut);
        survoler(arbre()->viewport());
        QCOMPARE(infos()->text(), QString("Dossiers - Double-cliquez pour développer un dossier"));
        survoler(details()->viewport());
        // The empty list shows the default text; once it has files, the list shows its own.
        QCOMPARE(infos()->text(), kDefaut); // empty list
        cliquerNoeud("CD1 : /media/cd1/Photos");
        survoler(details()->viewport());
        QCOMPARE(infos()->text(),
                 QString("Fichiers - Double-cliquez pour obtenir des informations"));
        // The path box, its button and the labels leave the text alone.
        const QString liste = infos()->text();
        // The path box, btnOK and the label leave the previous text in place.
        survoler(chemin());
        QCOMPARE(infos()->text(), liste);
        survoler(controle<QWidget>("btnOK"));
        QCOMPARE(infos()->text(), liste);
        survoler(controle<QWidget>("Label1"));
        QCOMPARE(infos()->text(), liste);
        survoler(infos());
        QCOMPARE(infos()->text(),
                 QString("Fichiers - Double-cliquez pour obtenir des informations"));
        // A disabled button still shows its description.
        survoler(controle<QWidget>("btnAnnuler")); // disabled
        QCOMPARE(infos()->text(),
                 QString("Arrête l'ouverture, l'enregistrement ou la recherche de fichiers"));
        survoler(controle<QWidget>("ProgressBar1"));
        QCOMPARE(infos()->text(),
                 QString("Barre de progression pour l'ajout, l'ouverture, l'enregistrement..."));
        survoler(controle<QWidget>("Frame1"), QPoint(2, 2));
        QCOMPARE(infos()->text(), kDefaut);
        // On the tool bar the position decides, buttons or not.
        auto *barre = controle<QWidget>("Toolbar1");
        survoler(controle<QWidget>("Ouvrir"), QPoint(2, 2));
        QCOMPARE(infos()->text(), QString("Ouvre une liste existante"));
        // 1800 twips lies in the separator between Enregistrer and Ajouter, which gives an empty
        // text; past Quitter, which ends at 3780 + 585 = 4365 twips, the bar gives the default
        // text.
        survoler(barre, QPoint(echelle().pixelsX(1800), 5));
        QCOMPARE(infos()->text(), QString());
        survoler(controle<QWidget>("Quitter"), QPoint(2, 2));
        QCOMPARE(infos()->text(), QString("Quitte le programme"));
        survoler(barre, QPoint(echelle().pixelsX(4380) + 1, 5));
        QCOMPARE(infos()->text(), kDefaut);
        // The tree, emptied.
        general_->catalogue.vider();
        emit general_->noeudsChanges();
        // The emptied tree shows the default text rather than the folder hint.
        survoler(arbre()->viewport());
        QCOMPARE(infos()->text(), kDefaut);
    }

    // --- views and context menu ---

    void vues() {
        cliquerNoeud("CD1 : /media/cd1/Photos");
        auto *pile = controle<QStackedWidget>("ListFichier");
        QVERIFY(action("mnuDetail")->isChecked());
        action("mnuGrandIcon")->trigger();
        QCOMPARE(w().vue(), frmMain::Vue::GrandesIcones);
        QCOMPARE(pile->currentWidget(), icones());
        QCOMPARE(icones()->viewMode(), QListView::IconMode);
        // Large icons at 32 pixels in icon mode; small ones at 16 in a left-to-right list; the
        // list mode flows top to bottom.
        QCOMPARE(icones()->iconSize(), QSize(32, 32));
        QCOMPARE(icones()->model()->rowCount(), 3);
        action("mnuPetitIcon")->trigger();
        QCOMPARE(icones()->viewMode(), QListView::ListMode);
        QCOMPARE(icones()->flow(), QListView::LeftToRight);
        QCOMPARE(icones()->iconSize(), QSize(16, 16));
        action("mnuListe")->trigger();
        QCOMPARE(icones()->flow(), QListView::TopToBottom);
        int coches = 0;
        // The four view items act as one exclusive group: exactly one is checked.
        for (const char *nom : {"mnuGrandIcon", "mnuPetitIcon", "mnuListe", "mnuDetail"})
            coches += action(nom)->isChecked();
        QCOMPARE(coches, 1);
        QVERIFY(action("mnuListe")->isChecked());
        // A click in the icon views selects a file too.
        QTest::mouseClick(icones()->viewport(), Qt::LeftButton, {},
                          icones()->visualRect(icones()->model()->index(1, 0)).center());
        QCOMPARE(general_->FichierSelectionne.nom, QString("a.txt"));
        // Each view looks the same whatever view came before it.
        action("mnuGrandIcon")->trigger();
        QCOMPARE(icones()->viewMode(), QListView::IconMode);
        QCOMPARE(icones()->flow(), QListView::LeftToRight);
        QVERIFY(icones()->isWrapping());
        action("mnuDetail")->trigger();
        QCOMPARE(pile->currentWidget(), details());
    }

    void menuContextuel() {
        auto *vue = controle<QMenu>("mnuVue");
        // Right button released over the empty list: the pop-up, with the duplicate search.
        QTest::mouseClick(details()->viewport(), Qt::RightButton, {}, QPoint(10, 10));
        QTRY_VERIFY(vue->isVisible());
        QVERIFY(action("mnuRechDoubles")->isVisible());
        QVERIFY(action("mnuSepar5")->isVisible());
        QCOMPARE(vue->actions().first(), action("mnuRechDoubles"));
        vue->hide();
        QVERIFY(!action("mnuRechDoubles")->isVisible());
        QVERIFY(!action("mnuSepar5")->isVisible());
        // Nothing clicked yet: the duplicate search does nothing.
        QCOMPARE(FenetreModale([&] { action("mnuRechDoubles")->trigger(); }), QString());
        // The row under a right click becomes the selected file, as it is highlighted; a
        // right click beside the rows keeps the file clicked last.
        cliquerNoeud("CD1 : /media/cd1/Photos");
        cliquerFichier(0);
        const QRect ligne = details()->visualRect(modeleFichiers()->index(2, 0));
        // A right click on a row selects that file and highlights the row; a right click below the
        // rows keeps the file clicked last.
        QTest::mouseClick(details()->viewport(), Qt::RightButton, {}, ligne.center());
        QTRY_VERIFY(vue->isVisible());
        vue->hide();
        QCOMPARE(general_->FichierSelectionne.nom, QString("C.png"));
        QCOMPARE(general_->FichierSelectionne.chemin, QString("CD1 : /media/cd1/Photos"));
        QCOMPARE(details()->currentIndex().row(), 2);
        QVERIFY(details()->selectionModel()->isRowSelected(2));
        QTest::mouseClick(details()->viewport(), Qt::RightButton, {},
                          QPoint(5, ligne.bottom() + 3 * ligne.height()));
        QTRY_VERIFY(vue->isVisible());
        vue->hide();
        QCOMPARE(general_->FichierSelectionne.nom, QString("C.png"));
        action("mnuGrandIcon")->trigger();
        // The icon view does the same with its item.
        QTest::mouseClick(icones()->viewport(), Qt::RightButton, {},
                          icones()->visualRect(modeleFichiers()->index(1, 0)).center());
        QTRY_VERIFY(vue->isVisible());
        vue->hide();
        QCOMPARE(general_->FichierSelectionne.nom, QString("a.txt"));
        action("mnuDetail")->trigger();
        // Choosing the entry in the pop-up opens the search.
        cliquerFichier(0);
        // The pop-up is opened directly, and a click on the duplicate search in it opens
        // frmRecherche; the item hides again afterwards.
        w().afficherMenuContextuel(details()->viewport()->mapToGlobal(QPoint(10, 10)));
        QTRY_VERIFY(vue->isVisible());
        const QRect place = vue->actionGeometry(action("mnuRechDoubles"));
        QCOMPARE(FenetreModale([&] { QTest::mouseClick(vue, Qt::LeftButton, {}, place.center()); }),
                 QString("frmRecherche"));
        QVERIFY(!action("mnuRechDoubles")->isVisible());
    }

    // --- windows opened by the menus ---

    void fenetresDesMenus_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("fenetre");
        QTest::newRow("ajout") << "mnuAjout"
                               << "frmAjoutCD";
        QTest::newRow("recherche") << "mnuRechercher"
                                   << "frmRecherche";
        QTest::newRow("conversion") << "mnuConver"
                                    << "frmConvert";
        QTest::newRow("a propos") << "mnuApropos"
                                  << "frmAbout";
    }
    void fenetresDesMenus() {
        QFETCH(QString, item);
        // Each menu item opens a modal window of the class named in its row.
        QTEST(FenetreModale([&] { action(qPrintable(item))->trigger(); }), "fenetre");
    }

    // --- save ---

    // A save lets the event loop turn: busy throughout, Cancel disabled (a save cannot be
    // cancelled, a press on it or a request to cancel changes nothing), the status tells
    // the packing and the bar moves; the file reads back whole.
    void enregistrementSansGel() {
        // 60,000 records are added to the 11 initial ones. The slice is set to 1 ms, so the save
        // yields often.
        const qsizetype fiches = AjouterFiches(60000);
        const QString fichier = dossier_.filePath("sauve.ctn");
        dialogues_.fichiersEnregistres = {fichier};
        general_->contexte().definirDureeTranche(1);
        QStringList statuts;
        connect(general_.get(), &General::statutChange, this,
                [&statuts](const QString &texte) { statuts << texte; });
        auto *annuler = controle<QPushButton>("btnAnnuler");
        auto *barre = controle<QProgressBar>("ProgressBar1");
        int tours = 0;
        bool toujoursOccupe = true;
        bool barreBouge = false;
        QTimer minuterie;
        connect(&minuterie, &QTimer::timeout, this, [&] {
            ++tours;
            toujoursOccupe = toujoursOccupe && !annuler->isEnabled() &&
                             !controle<QWidget>("Toolbar1")->isEnabled() &&
                             !controle<QWidget>("Frame1")->isEnabled() &&
                             !action("mnuOuvrir")->isEnabled();
            barreBouge = barreBouge || barre->value() > barre->minimum();
            // Cancel is clicked and Annuler is called on every turn; the save must finish anyway.
            QTest::mouseClick(annuler, Qt::LeftButton);
            general_->Annuler();
        });
        minuterie.start(0);
        action("mnuEnregSous")->trigger();
        minuterie.stop();

        QVERIFY(tours > 3);
        QVERIFY(toujoursOccupe);
        QVERIFY(barreBouge);
        QVERIFY(statuts.contains("Compression de la liste"));
        QCOMPARE(dialogues_.messages.size(), 1);
        QCOMPARE(dialogues_.messages[0].titre, QString("Cartulane - Enregistrement OK"));
        QVERIFY(general_->ListeEnregistree);
        QVERIFY(controle<QWidget>("Toolbar1")->isEnabled());
        QVERIFY(!annuler->isEnabled());
        QCOMPARE(barre->value(), barre->minimum());
        // No file with "tmp" appended to the name remains, and the file reads back with every
        // record in the same order.
        QVERIFY(!QFile::exists(fichier + "tmp"));
        Catalogue relu;
        Contexte contexte;
        contexte.TraitementActif = true;
        QCOMPARE(LireCatalogue(relu, fichier, contexte), ResultatLecture::Ok);
        QCOMPARE(relu.nombreFiches(), fiches);
        QVERIFY(relu.List2().toList() == general_->catalogue.List2().toList());
    }

    // A close request during a save waits for it, then closes without a question.
    void fermeturePendantUnEnregistrement() {
        const qsizetype fiches = AjouterFiches(60000);
        const QString fichier = dossier_.filePath("ferme.ctn");
        dialogues_.fichiersEnregistres = {fichier};
        general_->contexte().definirDureeTranche(1);
        bool occupeApres = true;
        // The close is requested from the event loop while the save runs; right after it, the
        // window must still be busy.
        QTimer::singleShot(0, &w(), [&] {
            w().close();
            occupeApres = !controle<QWidget>("Toolbar1")->isEnabled();
        });
        action("mnuEnregSous")->trigger();
        QVERIFY(occupeApres);
        QTRY_VERIFY(!w().isVisible());
        // Only the success message is shown, with no save question, and the file reads back
        // complete.
        QCOMPARE(dialogues_.messages.size(), 1);
        QCOMPARE(dialogues_.messages[0].titre, QString("Cartulane - Enregistrement OK"));
        Catalogue relu;
        Contexte contexte;
        contexte.TraitementActif = true;
        QCOMPARE(LireCatalogue(relu, fichier, contexte), ResultatLecture::Ok);
        QCOMPARE(relu.nombreFiches(), fiches);
    }

    void fermeture() {
        QVERIFY(w().close());
        // Closing writes para.opt into the settings folder.
        QVERIFY(QFile::exists(CheminParaOpt(dossier_.path())));
    }

    void fermeturePendantUneLecture() {
        // A catalogue long enough for its reading to let events run.
        Catalogue gros;
        gros.ajouterRacine("G : /g", "G");
        // 200,000 records, so that a reading with zero-length slices is still running when the
        // close request arrives.
        for (int i = 0; i < 200000; ++i)
            gros.ajouterFiche(QStringLiteral("G : /g/f%1*1,00*01/01/2010").arg(i));
        Contexte contexte;
        const QString fichier = dossier_.filePath("gros.ctn");
        QVERIFY(EcrireCatalogue(gros, fichier, contexte));

        // Marked as saved, so opening asks no question before reading.
        general_->ListeEnregistree = true;
        dialogues_.fichiersOuverts = {fichier};
        // The reading yields at every step, so the close request comes before its end.
        general_->contexte().definirDureeTranche(0);
        bool occupeALaFermeture = false;
        QTimer::singleShot(0, &w(), [&] {
            // Cancel is enabled only while the reading runs.
            occupeALaFermeture = controle<QPushButton>("btnAnnuler")->isEnabled();
            w().close();
        });
        action("mnuOuvrir")->trigger();
        // The close request cancelled the reading, then closed once it had returned.
        QVERIFY(occupeALaFermeture);
        QVERIFY(!general_->traitementActif());
        QVERIFY(general_->catalogue.nombreFiches() < 200000);
        // The reading was cancelled and returned, with part of the records. The window is still
        // visible at that point, then hides, writes para.opt and shows no message.
        QVERIFY(w().isVisible());
        QTRY_VERIFY(!w().isVisible());
        QVERIFY(QFile::exists(CheminParaOpt(dossier_.path())));
        QVERIFY(dialogues_.messages.isEmpty());
    }
};

QTEST_MAIN(TestFenetrePrincipale)
#include "tst_frmmain.moc"
