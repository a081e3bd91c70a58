/*
 * Drives the main window over a real folder, added as source Cle after a source Avant whose path
 * does not exist. It tests the refresh command, its refusal and cancel, showing a file in the
 * tree, and sorts kept across runs. Dialog boxes go through DialoguesTest, so messages are
 * recorded instead of shown. OuvrirModale inspects and closes modal windows from a timer that
 * fires inside the modal's event loop while the opening action is still running.
 */
#include "application/General.h"
#include "dialogs/ModeleChangements.h"
#include "dialogs/frmRecherche.h"
#include "mainwindow/ArbreModele.h"
#include "mainwindow/frmMain.h"
#include "scan/walker.h"
#include "support/DialoguesTest.h"
#include "support/Fichiers.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// What the first modal window opened by the action showed: its class, and for a refresh
// report its summary and rows. The window is then closed.
struct Modale {
    QString classe;
    QString resume;
    int lignes = -1;
};

// A zero-delay single-shot timer is armed before the action, so it fires inside the event loop of
// the modal the action opens; until a modal is active it re-arms every 10 ms. If the action opens
// no modal and returns, the result stays empty: classe empty, lignes -1.
Modale OuvrirModale(const std::function<void()> &action,
                    const std::function<void(QWidget *)> &avantFermeture = {}) {
    Modale m;
    QTimer minuterie;
    minuterie.setSingleShot(true);
    QObject::connect(&minuterie, &QTimer::timeout, [&] {
        QWidget *modale = QApplication::activeModalWidget();
        if (!modale) {
            minuterie.start(10);
            return;
        }
        m.classe = QString::fromLatin1(modale->metaObject()->className());
        // Missing children leave resume empty and lignes at -1, so the helper also serves windows
        // other than the report.
        if (auto *resume = modale->findChild<QLabel *>(QStringLiteral("lblResume")))
            m.resume = resume->text();
        if (auto *liste = modale->findChild<QTableView *>(QStringLiteral("lstChangements")))
            m.lignes = liste->model()->rowCount();
        // With a callback, closing is left to it; without one, rejecting the window ends the
        // action's modal loop.
        if (avantFermeture)
            avantFermeture(modale);
        else
            qobject_cast<QDialog *>(modale)->reject();
    });
    minuterie.start(0);
    action();
    return m;
}

} // namespace

class TestActualisationFenetre : public QObject {
    Q_OBJECT

    QTemporaryDir dossier_;
    QString arbre_;
    DialoguesTest dialogues_;
    std::unique_ptr<General> general_;
    std::unique_ptr<frmMain> fenetre_;

    frmMain &w() { return *fenetre_; }
    // A missing named control aborts the whole run with qFatal rather than failing one test.
    template <typename T> T *controle(const char *nom) {
        T *c = fenetre_->findChild<T *>(QString::fromLatin1(nom));
        if (!c)
            qFatal("control %s missing", nom);
        return c;
    }
    QTreeView *arbre() { return controle<QTreeView>("TreeView1"); }
    ArbreModele *modeleArbre() { return qobject_cast<ArbreModele *>(arbre()->model()); }
    QTreeView *details() { return controle<QTreeView>("ListFichierDetails"); }
    QString cleCourante() {
        // noeudDe is negative when the current index has no node, and the key is then empty.
        const qsizetype n = modeleArbre()->noeudDe(arbre()->currentIndex());
        return n < 0 ? QString() : modeleArbre()->noeud(n).cle;
    }
    void selectionner(const QString &cle) {
        const QModelIndex index = modeleArbre()->indexDe(modeleArbre()->chercher(cle));
        QVERIFY(index.isValid());
        for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
            arbre()->expand(p);
        arbre()->setCurrentIndex(index);
        QCOMPARE(cleCourante(), cle);
    }

private slots:
    void init() {
        QVERIFY(dossier_.isValid());
        arbre_ = dossier_.filePath(QStringLiteral("cle"));
        // Cleared first so each test starts from the same tree: lisezmoi.txt of 3 bytes, folder
        // Photos/2001, and 40 files img00.jpg to img39.jpg.
        QDir(arbre_).removeRecursively();
        QVERIFY(QDir().mkpath(arbre_ + QStringLiteral("/Photos/2001")));
        EcrireFichier(arbre_ + QStringLiteral("/lisezmoi.txt"), "abc");
        for (int i = 0; i < 40; ++i)
            EcrireFichier(
                arbre_ + QStringLiteral("/Photos/img%1.jpg").arg(i, 2, 10, QLatin1Char('0')), "x");
        // A fresh DialoguesTest drops messages and queued answers left by the previous test.
        dialogues_ = DialoguesTest();
        general_ = std::make_unique<General>(dialogues_, dossier_.path());
        Catalogue &c = general_->catalogue;
        c.ajouterRacine(QStringLiteral("Avant : /nulle/part"), QStringLiteral("Avant"));
        c.ajouterFiche(QStringLiteral("Avant : /nulle/part/a.txt*1,00*01/01/2001"));
        OptionsAjout options;
        options.NomSource = QStringLiteral("Cle");
        options.DernierChemin = arbre_;
        Contexte contexte;
        QCOMPARE(AjoutSource(c, contexte, options).resultat, ResultatAjout::Termine);
        // Marked as saved, so tests can see whether a command marks the catalogue changed.
        general_->ListeEnregistree = true;
        fenetre_ = std::make_unique<frmMain>(*general_);
        w().show();
        QVERIFY(QTest::qWaitForWindowActive(&w()));
    }
    void cleanup() {
        // frmMain is built from *general_, so it is destroyed first.
        fenetre_.reset();
        general_.reset();
    }

    // From any folder of the source: the source is walked again, the tree follows, the
    // report window lists the changes.
    void actualiser() {
        // Changes on disk: Photos/2001 removed, Nouveau added, lisezmoi.txt grown from 3 to 4096
        // bytes, img00.jpg removed; these give the four rows and counts below.
        QVERIFY(QDir(arbre_ + QStringLiteral("/Photos/2001")).removeRecursively());
        QVERIFY(QDir().mkpath(arbre_ + QStringLiteral("/Nouveau")));
        EcrireFichier(arbre_ + QStringLiteral("/lisezmoi.txt"), QByteArray(4096, 'a'));
        QVERIFY(QFile::remove(arbre_ + QStringLiteral("/Photos/img00.jpg")));
        // The refresh starts from Photos, not the root, and the selection must come back to
        // Photos.
        selectionner(QStringLiteral("Cle : ") + arbre_ + QStringLiteral("/Photos"));

        const Modale m = OuvrirModale([this] { controle<QAction>("mnuActualiser")->trigger(); });
        QCOMPARE(m.classe, QStringLiteral("frmActualisation"));
        QCOMPARE(m.resume, QStringLiteral("Source [ Cle ] actualisée : 1 dossiers ajoutés, 1 "
                                          "dossiers supprimés, 0 fichiers ajoutés, 1 fichiers "
                                          "supprimés, 1 fichiers modifiés"));
        // One row per change: two folders, one removed file, one modified file.
        QCOMPARE(m.lignes, 4);
        QVERIFY(dialogues_.messages.isEmpty());
        // A refresh that changes the catalogue marks it as unsaved.
        QVERIFY(!general_->ListeEnregistree);
        QVERIFY(modeleArbre()->chercher(QStringLiteral("Cle : ") + arbre_ + "/Nouveau") >= 0);
        QCOMPARE(modeleArbre()->chercher(QStringLiteral("Cle : ") + arbre_ + "/Photos/2001"), -1);
        QCOMPARE(general_->catalogue.sources(), (QStringList{"Avant", "Cle"}));
        QCOMPARE(controle<QGroupBox>("Frame1")->title(), ResumeCatalogue(general_->catalogue));
        QVERIFY(controle<QWidget>("Toolbar1")->isEnabled());
        QCOMPARE(cleCourante(), QStringLiteral("Cle : ") + arbre_ + QStringLiteral("/Photos"));

        // The tree's pop-up offers the same command.
        auto *menu = controle<QMenu>("mnuArbre");
        QVERIFY(menu->actions().contains(controle<QAction>("mnuActualiser")));
    }

    void pasPret() {
        // With the folder gone, the refresh is refused with a message box and no modal opens, so
        // the class comes back empty.
        QVERIFY(QDir(arbre_).removeRecursively());
        selectionner(QStringLiteral("Cle : ") + arbre_);
        const QStringList avant = general_->catalogue.List2().toList();
        const Modale m = OuvrirModale([this] { controle<QAction>("mnuActualiser")->trigger(); });
        QVERIFY(m.classe.isEmpty());
        QCOMPARE(dialogues_.messages.size(), 1);
        QCOMPARE(dialogues_.messages[0].titre, QStringLiteral("Cartulane - Non prêt"));
        QCOMPARE(dialogues_.messages[0].texte,
                 QStringLiteral("Le lecteur choisis n'est pas prêt ou n'existe pas."));
        QCOMPARE(general_->catalogue.List2().toList(), avant);
        // A refused refresh leaves the records unchanged and the catalogue still marked as saved.
        QVERIFY(general_->ListeEnregistree);
    }

    // Annuler during the walk: the catalogue stays as it was, no report.
    void annuler() {
        EcrireFichier(arbre_ + QStringLiteral("/neuf.txt"), "n");
        selectionner(QStringLiteral("Cle : ") + arbre_);
        const QStringList avant = general_->catalogue.List2().toList();
        general_->contexte().definirDureeTranche(0);
        // The click is queued before the command runs, so it reaches Annuler during the walk,
        // before trigger returns.
        QTimer::singleShot(0, &w(), [this] { controle<QPushButton>("btnAnnuler")->click(); });
        controle<QAction>("mnuActualiser")->trigger();
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(dialogues_.messages.isEmpty());
        QCOMPARE(general_->catalogue.List2().toList(), avant);
        QVERIFY(general_->ListeEnregistree);
        QVERIFY(controle<QWidget>("Toolbar1")->isEnabled());
    }

    // The main window shows a result: ancestors expanded, folder selected and listed, the
    // file's row selected once listed, the selection taken as a click would.
    void afficherDansArborescence() {
        const QString photos = QStringLiteral("Cle : ") + arbre_ + QStringLiteral("/Photos");
        // The file's row becomes current only once the listing reaches it, hence QTRY_COMPARE
        // below, which waits for it.
        w().AfficherDansArborescence(photos, QStringLiteral("img37.jpg"));
        QCOMPARE(cleCourante(), photos);
        QVERIFY(arbre()->isExpanded(
            modeleArbre()->indexDe(modeleArbre()->chercher(QStringLiteral("Cle : ") + arbre_))));
        QCOMPARE(controle<QComboBox>("lblChemin")->currentText(), photos);
        QTRY_COMPARE(details()->currentIndex().data().toString(), QStringLiteral("img37.jpg"));
        // The row itself is selected, not only made current.
        QVERIFY(details()->selectionModel()->isRowSelected(details()->currentIndex().row(), {}));
        // FichierSelectionne holds the file name and the folder key, as a click on the row would
        // set them.
        QCOMPARE(general_->FichierSelectionne.nom, QStringLiteral("img37.jpg"));
        QCOMPARE(general_->FichierSelectionne.chemin, photos);
        QVERIFY(!w().listageEnCours());

        // A folder shows itself; an unknown key changes nothing.
        const QString racine = QStringLiteral("Cle : ") + arbre_;
        w().AfficherDansArborescence(racine, QString());
        QCOMPARE(cleCourante(), racine);
        w().AfficherDansArborescence(QStringLiteral("X : /y"), QString());
        QCOMPARE(cleCourante(), racine);
    }

    // From the search window: the choice closes it, then the main window shows the row.
    void depuisLaRecherche() {
        // Inside the search window: search img05, make the first result current, then ask to show
        // it in the tree, which closes the window.
        const Modale m = OuvrirModale(
            [this] { controle<QAction>("mnuRechercher")->trigger(); },
            [](QWidget *fenetre) {
                fenetre->findChild<QLineEdit *>(QStringLiteral("txtRecherche"))
                    ->setText(QStringLiteral("img05"));
                fenetre->findChild<QPushButton *>(QStringLiteral("btnRecherche"))->click();
                auto *liste = fenetre->findChild<QTableView *>(QStringLiteral("ListFichier"));
                liste->setCurrentIndex(liste->model()->index(0, 0));
                fenetre->findChild<QAction *>(QStringLiteral("mnuAfficherArbo"))->trigger();
            });
        QCOMPARE(m.classe, QStringLiteral("frmRecherche"));
        QCOMPARE(cleCourante(), QStringLiteral("Cle : ") + arbre_ + QStringLiteral("/Photos"));
        QTRY_COMPARE(details()->currentIndex().data().toString(), QStringLiteral("img05.jpg"));
    }

    // The sorts of the search window's results and of the report's changes, picked by
    // clicks, come back in the next run's windows.
    void trisRetrouves() {
        // Texts of one column of the named table, read top to bottom from its model.
        const auto colonneDe = [](QWidget *fenetre, const char *nom, int colonne) {
            const QAbstractItemModel *m =
                fenetre->findChild<QTableView *>(QLatin1String(nom))->model();
            QStringList textes;
            for (int i = 0; i < m->rowCount(); ++i)
                textes << m->index(i, colonne).data().toString();
            return textes;
        };
        const auto rechercher = [](QWidget *fenetre) {
            fenetre->findChild<QLineEdit *>(QStringLiteral("txtRecherche"))
                ->setText(QStringLiteral("img0"));
            fenetre->findChild<QPushButton *>(QStringLiteral("btnRecherche"))->click();
        };
        // Clicks 5 pixels into the column's header section, at half the header height, as a user
        // sorting by it would.
        const auto cliquer = [](QWidget *fenetre, const char *nom, int colonne) {
            QHeaderView *entete =
                fenetre->findChild<QTableView *>(QLatin1String(nom))->horizontalHeader();
            QTest::mouseClick(
                entete->viewport(), Qt::LeftButton, {},
                QPoint(entete->sectionViewportPosition(colonne) + 5, entete->height() / 2));
        };
        const auto fermer = [](QWidget *fenetre) { qobject_cast<QDialog *>(fenetre)->reject(); };

        // Names in reverse order; changes by path, in reverse order.
        QStringList noms;
        // Two clicks on the name column end in descending order (order 1 is checked on the next
        // run), so img09.jpg comes first of the 10 names img00 to img09.
        OuvrirModale([this] { controle<QAction>("mnuRechercher")->trigger(); },
                     [&](QWidget *fenetre) {
                         rechercher(fenetre);
                         cliquer(fenetre, "ListFichier", 0);
                         cliquer(fenetre, "ListFichier", 0);
                         noms = colonneDe(fenetre, "ListFichier", 0);
                         fermer(fenetre);
                     });
        QCOMPARE(noms.size(), 10);
        QCOMPARE(noms.first(), QStringLiteral("img09.jpg"));
        // Removing img01 and img02 gives the refresh exactly two changes to sort by path.
        QVERIFY(QFile::remove(arbre_ + QStringLiteral("/Photos/img01.jpg")));
        QVERIFY(QFile::remove(arbre_ + QStringLiteral("/Photos/img02.jpg")));
        selectionner(QStringLiteral("Cle : ") + arbre_);
        QStringList chemins;
        OuvrirModale([this] { controle<QAction>("mnuActualiser")->trigger(); },
                     [&](QWidget *fenetre) {
                         cliquer(fenetre, "lstChangements", ModeleChangements::ColChemin);
                         cliquer(fenetre, "lstChangements", ModeleChangements::ColChemin);
                         chemins =
                             colonneDe(fenetre, "lstChangements", ModeleChangements::ColChemin);
                         fermer(fenetre);
                     });
        QCOMPARE(chemins.size(), 2);
        // Sorted by path in descending order, img02 comes before img01.
        QVERIFY(chemins.first().endsWith(QStringLiteral("img02.jpg")));

        // Marked as saved before closing, as the refresh above left it unsaved.
        general_->ListeEnregistree = true;
        QVERIFY(w().close());
        // Whatever this run holds, the next one reads them from its settings.
        general_->TriResultats = TriListe();
        general_->TriChangements = TriListe();
        // A new main window over the same General stands for the next run.
        fenetre_ = std::make_unique<frmMain>(*general_);
        w().Demarrer(QString());
        QVERIFY(QTest::qWaitForWindowExposed(&w()));

        QString indicateur;
        OuvrirModale([this] { controle<QAction>("mnuRechercher")->trigger(); },
                     [&](QWidget *fenetre) {
                         const QHeaderView *entete =
                             fenetre->findChild<QTableView *>(QStringLiteral("ListFichier"))
                                 ->horizontalHeader();
                         indicateur = QStringLiteral("%1 %2")
                                          .arg(entete->sortIndicatorSection())
                                          .arg(int(entete->sortIndicatorOrder()));
                         rechercher(fenetre);
                         noms = colonneDe(fenetre, "ListFichier", 0);
                         fermer(fenetre);
                     });
        // Section 0 with order 1 (Qt::DescendingOrder): the name sort is back before any search is
        // made.
        QCOMPARE(indicateur, QStringLiteral("0 1"));
        // With img01 and img02 gone, 8 of img00 to img09 remain, still in reverse order.
        QCOMPARE(noms.size(), 8);
        QCOMPARE(noms.first(), QStringLiteral("img09.jpg"));
        QCOMPARE(noms.last(), QStringLiteral("img00.jpg"));

        QVERIFY(QFile::remove(arbre_ + QStringLiteral("/Photos/img03.jpg")));
        QVERIFY(QFile::remove(arbre_ + QStringLiteral("/Photos/img04.jpg")));
        selectionner(QStringLiteral("Cle : ") + arbre_);
        OuvrirModale([this] { controle<QAction>("mnuActualiser")->trigger(); },
                     [&](QWidget *fenetre) {
                         const QHeaderView *entete =
                             fenetre->findChild<QTableView *>(QStringLiteral("lstChangements"))
                                 ->horizontalHeader();
                         indicateur = QStringLiteral("%1 %2")
                                          .arg(entete->sortIndicatorSection())
                                          .arg(int(entete->sortIndicatorOrder()));
                         chemins =
                             colonneDe(fenetre, "lstChangements", ModeleChangements::ColChemin);
                         fermer(fenetre);
                     });
        // The report opens already sorted by path in descending order, so img04 is listed before
        // img03.
        QCOMPARE(indicateur, QStringLiteral("%1 1").arg(int(ModeleChangements::ColChemin)));
        QCOMPARE(chemins.size(), 2);
        QVERIFY(chemins.first().endsWith(QStringLiteral("img04.jpg")));
        QVERIFY(chemins.last().endsWith(QStringLiteral("img03.jpg")));
    }
};

QTEST_MAIN(TestActualisationFenetre)
#include "tst_actualisation_fenetre.moc"
