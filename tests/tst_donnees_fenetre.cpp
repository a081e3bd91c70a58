// The catalogue as data in the windows: sort by value, the search options, export from the
// main window and from the search window, and the source's properties.
#include "application/General.h"
#include "dialogs/GraphiqueExtensions.h"
#include "dialogs/frmRecherche.h"
#include "dialogs/frmResultats.h"
#include "mainwindow/ArbreModele.h"
#include "mainwindow/ListeFichiersModele.h"
#include "mainwindow/frmMain.h"
#include "support/Analyse.h"
#include "support/DialoguesTest.h"
#include "support/Fichiers.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// Totals are written with the system's regional settings, which Qt reads once: French
// ones, set before anything reads them.
void ReglagesFrancais() {
    // Setting LC_ALL and TZ pins both the regional formats and the time zone, so the French number
    // and date texts compared below come out the same on any machine.
    qputenv("LC_ALL", "fr_FR.UTF-8");
    qputenv("TZ", "Europe/Paris");
}
// Q_CONSTRUCTOR_FUNCTION runs ReglagesFrancais during static initialisation, before main, and so
// before QTEST_MAIN builds the application object that reads these variables.
Q_CONSTRUCTOR_FUNCTION(ReglagesFrancais)

// Two sources; sizes and dates that sort otherwise as texts, and texts that cannot be read.
void Remplir(Catalogue &c) {
    // ajouterEnfant takes the parent's key, then the new folder's key and its shown name; keys are
    // "source : path", so CD holds the Photos folder and Disque1 has no subfolder.
    c.ajouterRacine(QStringLiteral("CD : /media/cd"), QStringLiteral("CD"));
    c.ajouterEnfant(QStringLiteral("CD : /media/cd"), QStringLiteral("CD : /media/cd/Photos"),
                    QStringLiteral("Photos"));
    c.ajouterRacine(QStringLiteral("Disque1 : D:\\"), QStringLiteral("Disque1"));
    // Each record is "path*size*date"; "[ inconnue ]" and "jamais" are the unreadable size and
    // date, and the last-but-one date is in month/day order with AM/PM, which the sorts below
    // still place by value, after 15/03/2003.
    const char *fiches[] = {
        "CD : /media/cd/Photos/b.jpg*12 056,33*20/06/2002 16:33:17",
        "CD : /media/cd/Photos/a.txt*9,00*01/01/2001",
        "CD : /media/cd/Photos/C.png*0,12*15/03/2003 08:00:00",
        "CD : /media/cd/Photos/d.jpg*[ inconnue ]*jamais",
        "CD : /media/cd/lisezmoi.txt*2,00*6/20/2003 4:33:17 PM",
        "Disque1 : D:\\x.jpg*9,00*01/01/2001",
    };
    for (const char *f : fiches)
        c.ajouterFiche(QString::fromUtf8(f));
    c.synchroniserTable();
}

// Runs the action; `regarder` sees the first modal window it opens, which is then closed.
void AvecFenetreModale(const std::function<void()> &action,
                       const std::function<void(QWidget *)> &regarder) {
    // The timer is single-shot and restarted by hand, so only one check is pending at a time.
    QTimer minuterie;
    minuterie.setSingleShot(true);
    bool vue = false;
    QObject::connect(&minuterie, &QTimer::timeout, [&] {
        QWidget *modale = QApplication::activeModalWidget();
        // When the timeout comes before the window is up, it checks again every 10 ms until a
        // modal widget is active.
        if (!modale) {
            minuterie.start(10);
            return;
        }
        vue = true;
        regarder(modale);
        // Closing the modal window ends its event loop, which lets action() return.
        modale->close();
    });
    // Started before action() so that the zero timeout is delivered by the event loop the modal
    // window runs while action() is still blocked inside it.
    minuterie.start(0);
    action();
    QVERIFY(vue);
}

// Finds a descendant by object name; a missing control stops the whole run with qFatal, since
// every later step would dereference it.
template <typename T> T *Enfant(QObject &parent, const char *nom) {
    T *enfant = parent.findChild<T *>(QLatin1String(nom));
    if (!enfant)
        qFatal("control %s missing", nom);
    return enfant;
}

// Collects the display text of column c for each top-level row in the order the model shows them,
// so it sees the result of a sort.
QStringList Colonne(const QAbstractItemModel &m, int c) {
    QStringList textes;
    for (int r = 0; r < m.rowCount(); ++r)
        textes << m.index(r, c).data().toString();
    return textes;
}

// Reads field c from parsed rows, each a JSON array of strings; a header row, when the parser
// returns one, comes first.
QStringList Colonne(const QJsonArray &lignes, int c) {
    QStringList textes;
    for (const QJsonValue &l : lignes)
        textes << l.toArray().at(c).toString();
    return textes;
}

} // namespace

class TestDonneesFenetre : public QObject {
    Q_OBJECT

    QTemporaryDir dossier_;
    // Tests queue answers and file names in reponses and fichiersEnregistres before acting, then
    // read back the messages, file dialog titles and filters it recorded.
    DialoguesTest dialogues_;
    // Rebuilt in init and released in cleanup, so each test function gets its own General over the
    // same catalogue contents.
    std::unique_ptr<General> general_;

    QString fichier(const char *nom) const { return dossier_.filePath(QLatin1String(nom)); }

private slots:
    void initTestCase() {
        QVERIFY(dossier_.isValid());
        // Also sets the default QLocale, which QLocale objects built without arguments then use.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    }
    void init() {
        // Resetting dialogues_ clears what the previous test queued or recorded before the new
        // General is given it.
        dialogues_ = DialoguesTest();
        general_ = std::make_unique<General>(dialogues_, dossier_.path());
        Remplir(general_->catalogue);
    }
    void cleanup() { general_.reset(); }

    // Sizes and dates by value, unreadable texts last in either order, names by text; rows
    // added later take their places.
    void triListe() {
        ListeFichiersModele m;
        // The tester watches every signal the model emits while it lives and reports an
        // inconsistent change as a test failure.
        QAbstractItemModelTester testeur(&m,
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
        m.ajouter({{"a", "12,00", "20/06/2002 16:33:17"},
                   {"b", "2,00", "01/02/2002"},
                   {"c", "?", "jamais"},
                   {"d", "1 234,56", "6/20/2003 4:33:17 PM"},
                   {"e", "2,00", "31/12/2001 23:59:59"}});
        m.trierPar(ListeFichiersModele::ColTaille);
        // By size: b and e, both 2,00, keep their insertion order, then a at 12, d at 1 234,56,
        // and c, whose "?" is unreadable, last.
        QCOMPARE(Colonne(m, 0), QStringList({"b", "e", "a", "d", "c"}));
        m.trierPar(ListeFichiersModele::ColTaille);
        QCOMPARE(m.ordreTri(), Qt::DescendingOrder);
        // A second click on the same column turns the order to descending; the ties b and e still
        // keep their insertion order and c stays last rather than moving to the top.
        QCOMPARE(Colonne(m, 0), QStringList({"d", "a", "b", "e", "c"}));
        m.trierPar(ListeFichiersModele::ColDate);
        // Moving to another column starts over in ascending order.
        QCOMPARE(m.ordreTri(), Qt::AscendingOrder);
        // By date: e 31/12/2001, b 01/02/2002, a 20/06/2002, d read as 20 June 2003 from its AM/PM
        // text, and c's "jamais" last.
        QCOMPARE(Colonne(m, 0), QStringList({"e", "b", "a", "d", "c"}));
        m.ajouter({{"f", "0,01", "01/01/1990"}, {"g", "0,01", ""}});
        // Rows added while sorted by date take their places: f from 1990 goes first and g, with an
        // empty date, goes with the unreadable ones after c.
        QCOMPARE(Colonne(m, 0), QStringList({"f", "e", "b", "a", "d", "c", "g"}));
        m.trierPar(ListeFichiersModele::ColNom);
        // The first click on the name column sorts ascending and the second turns it, so names run
        // from g down to a.
        m.trierPar(ListeFichiersModele::ColNom);
        QCOMPARE(Colonne(m, 0), QStringList({"g", "f", "e", "d", "c", "b", "a"}));
    }

    void triResultats() {
        ModeleResultats m;
        QAbstractItemModelTester testeur(&m,
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
        const Catalogue &c = general_->catalogue;
        for (qsizetype i = 0; i < c.List2().size(); ++i)
            m.ajouterFichier(c.List2(), i);
        // noeud(1) is the second folder Remplir adds, "CD : /media/cd/Photos", which shows as a
        // row named Photos.
        m.ajouterDossier(c.noeud(1));
        // Rows added with ajouterFichier and ajouterDossier become visible at publier().
        m.publier();
        m.trierPar(ModeleResultats::ColTaille);
        // Ascending sizes: C.png 0,12, lisezmoi.txt 2, a.txt and x.jpg at 9 in insertion order,
        // b.jpg 12 056,33, then d.jpg with its unreadable size and the folder row.
        QCOMPARE(Colonne(m, 0), QStringList({"C.png", "lisezmoi.txt", "a.txt", "x.jpg", "b.jpg",
                                             "d.jpg", "Photos"}));
        m.trierPar(ModeleResultats::ColTaille);
        // Descending turns only the readable sizes; the tie a.txt, x.jpg keeps its order and d.jpg
        // and Photos stay at the end.
        QCOMPARE(Colonne(m, 0), QStringList({"b.jpg", "a.txt", "x.jpg", "lisezmoi.txt", "C.png",
                                             "d.jpg", "Photos"}));
        m.trierPar(ModeleResultats::ColDate);
        // Dates sort by value but show as the record wrote them; the folder row has an empty date
        // and comes after "jamais".
        QCOMPARE(Colonne(m, 2),
                 QStringList({"01/01/2001", "01/01/2001", "20/06/2002 16:33:17",
                              "15/03/2003 08:00:00", "6/20/2003 4:33:17 PM", "jamais", ""}));
        {
            // A record of another list, gone before its row is shown: the row keeps it.
            ListeFiches autre;
            autre.append(QStringLiteral("CD : /e.txt*1,00*31/12/2002"));
            m.ajouterFichier(autre, 0);
        }
        m.publier();
        // Published while sorted by date, e.txt of 31/12/2002 lands at row 3, after the two
        // 01/01/2001 rows and 20/06/2002.
        QCOMPARE(m.ligne(3).nom, QStringLiteral("e.txt"));
        // The path keeps its text order.
        m.trierPar(ModeleResultats::ColChemin);
        // e.txt's path "CD : /" is a prefix of the others, so it sorts first as text.
        QCOMPARE(m.ligne(0).chemin, QStringLiteral("CD : /"));
    }

    // Sorted on the other thread, the rows keep their order until the new one is ready, then
    // stand as a sort at once puts them; rows published meanwhile join the sort, a clear
    // drops it, and the model can go while a sort runs.
    void triDiffere_data() {
        // Each row lists the header columns clicked in turn; the same column twice reverses the
        // order.
        QTest::addColumn<QVector<int>>("clics");
        QTest::newRow("taille") << QVector<int>{ModeleResultats::ColTaille};
        QTest::newRow("taille inverse")
            << QVector<int>{ModeleResultats::ColTaille, ModeleResultats::ColTaille};
        QTest::newRow("date puis nom")
            << QVector<int>{ModeleResultats::ColDate, ModeleResultats::ColNom};
        QTest::newRow("chemin inverse")
            << QVector<int>{ModeleResultats::ColChemin, ModeleResultats::ColChemin};
    }
    void triDiffere() {
        QFETCH(QVector<int>, clics);
        ModeleResultats differe;
        ModeleResultats immediat;
        // A threshold of 0 sends every sort of this model to the other thread, while immediat
        // keeps the default and sorts at once, giving the order to compare with.
        differe.definirSeuilTriDiffere(0);
        QAbstractItemModelTester testeur(&differe,
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
        // etatTri is expected twice per click, once when the sort starts and once, with false,
        // when its order is shown.
        QSignalSpy etat(&differe, &ModeleResultats::etatTri);
        const Catalogue &c = general_->catalogue;
        // Both models get the same six records and the Photos folder so their sorted orders can be
        // compared row by row.
        for (ModeleResultats *m : {&differe, &immediat}) {
            for (qsizetype i = 0; i < c.List2().size(); ++i)
                m->ajouterFichier(c.List2(), i);
            m->ajouterDossier(c.noeud(1));
            m->publier();
        }
        for (const int colonne : std::as_const(clics)) {
            const QStringList avant = Colonne(differe, 0);
            differe.trierPar(colonne);
            immediat.trierPar(colonne);
            QVERIFY(differe.triEnCours());
            // Right after trierPar the view still shows the previous order.
            QCOMPARE(Colonne(differe, 0), avant);
            // QTRY_VERIFY runs the event loop while waiting, which is what lets the finished sort
            // be delivered.
            QTRY_VERIFY(!differe.triEnCours());
            QCOMPARE(Colonne(differe, 0), Colonne(immediat, 0));
            QCOMPARE(differe.ordreTri(), immediat.ordreTri());
        }
        QCOMPARE(etat.size(), 2 * clics.size());
        QCOMPARE(etat.last().at(0).toBool(), false);

        ListeFiches ajout;
        ajout.append(QStringLiteral("CD : /e.txt*0,01*31/12/2002"));
        // The record is added and published while the size sort runs; the final order must still
        // match the model that sorted at once.
        differe.trierPar(ModeleResultats::ColTaille);
        immediat.trierPar(ModeleResultats::ColTaille);
        for (ModeleResultats *m : {&differe, &immediat}) {
            m->ajouterFichier(ajout, 0);
            m->publier();
        }
        QTRY_VERIFY(!differe.triEnCours());
        QCOMPARE(Colonne(differe, 0), Colonne(immediat, 0));

        differe.trierPar(ModeleResultats::ColDate);
        // vider() during a running sort ends it at once, and the 20 ms wait gives any late result
        // the chance to bring rows back, which it must not.
        differe.vider();
        QVERIFY(!differe.triEnCours());
        QTest::qWait(20);
        QCOMPARE(differe.rowCount(), 0);

        auto ephemere = std::make_unique<ModeleResultats>();
        ephemere->definirSeuilTriDiffere(0);
        for (qsizetype i = 0; i < c.List2().size(); ++i)
            ephemere->ajouterFichier(c.List2(), i);
        ephemere->publier();
        ephemere->trierPar(ModeleResultats::ColNom);
        // The model is destroyed while its sort runs; processing the pending events afterwards
        // must not reach it.
        ephemere.reset();
        QCoreApplication::processEvents();
    }

    // In the window, a sort on the other thread holds the list and the search commands
    // until its order is shown, with the header telling the order asked for.
    void triDiffereFenetre() {
        auto f = std::make_unique<frmRecherche>(*general_);
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        Enfant<QLineEdit>(*f, "txtRecherche")->setText(QStringLiteral("."));
        auto *rechercher = Enfant<QPushButton>(*f, "btnRecherche");
        rechercher->click();
        auto *liste = Enfant<QTableView>(*f, "ListFichier");
        auto *m = qobject_cast<ModeleResultats *>(liste->model());
        // Set after the first search, on the model the table uses, so only the header clicks below
        // sort on the other thread.
        m->definirSeuilTriDiffere(0);
        QHeaderView *entete = liste->horizontalHeader();
        for (const Qt::SortOrder ordre : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            // Emitting sectionClicked acts as a click on the size header.
            emit entete->sectionClicked(ModeleResultats::ColTaille);
            // While the sort runs, the list and the search button are disabled.
            QVERIFY(!liste->isEnabled());
            QVERIFY(!rechercher->isEnabled());
            QTRY_VERIFY(liste->isEnabled());
            QVERIFY(rechercher->isEnabled());
            QCOMPARE(entete->sortIndicatorSection(), int(ModeleResultats::ColTaille));
            // The same column clicked twice gives ascending on the first pass and descending on
            // the second, and the header indicator must say so.
            QCOMPARE(entete->sortIndicatorOrder(), ordre);
            const QStringList tailles = Colonne(*m, 1);
            const LecteurValeurs lecteur;
            for (int r = 1; r < tailles.size(); ++r) {
                const qint64 a = CleDe(lecteur.taille(tailles.at(r - 1)));
                const qint64 b = CleDe(lecteur.taille(tailles.at(r)));
                // Each neighbouring pair must be in order by key; a row whose size is unreadable
                // is exempt as the second of a pair because such rows sort last, and a failure
                // prints the whole column joined with '|'.
                QVERIFY2(b == kCleIllisible || (ordre == Qt::AscendingOrder ? a <= b : a >= b),
                         qPrintable(tailles.join(QLatin1Char('|'))));
            }
        }
        // Closing while a sort runs.
        emit entete->sectionClicked(ModeleResultats::ColDate);
        // The date sort is still running when the window is rejected and destroyed; processEvents
        // then delivers whatever the sort left pending.
        QVERIFY(!liste->isEnabled());
        f->reject();
        f.reset();
        QCoreApplication::processEvents();
    }

    // The options are folded at first, narrow the search at their bounds, stay as set
    // from one search to the next, and say when they act while folded.
    void options() {
        frmRecherche f(*general_);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        auto *bouton = Enfant<QToolButton>(f, "btnOptions");
        auto *cadre = Enfant<QWidget>(f, "FrameOptions");
        QCOMPARE(bouton->text(), QStringLiteral("Options"));
        // The options frame is hidden when the window opens, and each bound field stays disabled
        // until its box is checked.
        QVERIFY(!cadre->isVisible());
        QCOMPARE(Enfant<QCheckBox>(f, "chkGenerique")->text(),
                 QStringLiteral("Caractères génériques (* et ?)"));
        QCOMPARE(Enfant<QCheckBox>(f, "chkTaille")->text(), QStringLiteral("Taille entre"));
        QCOMPARE(Enfant<QCheckBox>(f, "chkDate")->text(), QStringLiteral("Modifié entre le"));
        QVERIFY(!Enfant<QDoubleSpinBox>(f, "txtTailleMin")->isEnabled());
        QVERIFY(!Enfant<QDateEdit>(f, "dtpDepuis")->isEnabled());

        bouton->click();
        QVERIFY(cadre->isVisible());
        Enfant<QCheckBox>(f, "chkTaille")->setChecked(true);
        QVERIFY(Enfant<QDoubleSpinBox>(f, "txtTailleMin")->isEnabled());
        Enfant<QDoubleSpinBox>(f, "txtTailleMin")->setValue(2);
        Enfant<QDoubleSpinBox>(f, "txtTailleMax")->setValue(9);
        Enfant<QLineEdit>(f, "txtRecherche")->setText(QStringLiteral("."));
        auto *rechercher = Enfant<QPushButton>(f, "btnRecherche");
        const QAbstractItemModel &m = *Enfant<QTableView>(f, "ListFichier")->model();
        rechercher->click();
        // Bounds 2 and 9 are inclusive: lisezmoi.txt at 2 and a.txt and x.jpg at 9 stay; C.png,
        // b.jpg and the unreadable d.jpg drop out.
        QCOMPARE(Colonne(m, 0), QStringList({"a.txt", "lisezmoi.txt", "x.jpg"}));

        bouton->click();
        QVERIFY(!cadre->isVisible());
        // Folding the frame with an option still checked marks the button as active.
        QCOMPARE(bouton->text(), QStringLiteral("Options (actives)"));
        Enfant<QCheckBox>(f, "chkGenerique")->setChecked(true);
        Enfant<QCheckBox>(f, "chkDate")->setChecked(true);
        Enfant<QDateEdit>(f, "dtpDepuis")->setDate(QDate(2001, 1, 1));
        Enfant<QDateEdit>(f, "dtpJusquAu")->setDate(QDate(2001, 1, 1));
        Enfant<QLineEdit>(f, "txtRecherche")->setText(QStringLiteral("*.JPG"));
        rechercher->click();
        // The size bounds are still in force; with "*.JPG" matching regardless of case and both
        // dates on 01/01/2001, only x.jpg is left, as a.txt is no jpg.
        QCOMPARE(Colonne(m, 0), QStringList({"x.jpg"}));

        for (const char *c : {"chkGenerique", "chkTaille", "chkDate"})
            Enfant<QCheckBox>(f, c)->setChecked(false);
        // With every option unchecked the button drops its mark even while folded.
        QCOMPARE(bouton->text(), QStringLiteral("Options"));
        Enfant<QLineEdit>(f, "txtRecherche")->setText(QStringLiteral("jpg"));
        rechercher->click();
        // Without the wildcard, "jpg" matches anywhere in the name, and d.jpg comes back since no
        // size bound applies; rows are in catalogue order.
        QCOMPARE(Colonne(m, 0), QStringList({"b.jpg", "d.jpg", "x.jpg"}));
    }

    // The rows shown, in the order shown, go to the file; a name without a known
    // extension is refused.
    void exportResultats() {
        frmRecherche f(*general_);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        auto *exporter = Enfant<QPushButton>(f, "btnExporter");
        QCOMPARE(exporter->text(), QStringLiteral("Exporter les résultats…"));
        // Export stays disabled until a search has given rows.
        QVERIFY(!exporter->isEnabled());
        Enfant<QLineEdit>(f, "txtRecherche")->setText(QStringLiteral("jpg"));
        Enfant<QPushButton>(f, "btnRecherche")->click();
        QVERIFY(exporter->isEnabled());
        // The size sort puts x.jpg (9) before b.jpg (12 056,33) and the unreadable d.jpg last, the
        // order the file must keep.
        qobject_cast<ModeleResultats *>(Enfant<QTableView>(f, "ListFichier")->model())
            ->trierPar(ModeleResultats::ColTaille);

        // The next save prompt returns this name; a .txt name is refused with a message and no
        // file is written.
        dialogues_.fichiersEnregistres << fichier("resultats.txt");
        exporter->click();
        QCOMPARE(dialogues_.messages.last().titre, QStringLiteral("Cartulane - Exportation"));
        QVERIFY(!QFile::exists(fichier("resultats.txt")));

        // A second queued name, with a known extension, for the next click.
        dialogues_.fichiersEnregistres << fichier("resultats.csv");
        exporter->click();
        QCOMPARE(dialogues_.titresFichiers.last(), QStringLiteral("Exporter les résultats"));
        QCOMPARE(dialogues_.filtresFichiers.last(),
                 QStringLiteral("Classeur CSV (*.csv);;Page web (*.html)"));
        QCOMPARE(dialogues_.messages.last().titre, QStringLiteral("Cartulane - Exportation OK"));
        QCOMPARE(dialogues_.messages.last().texte, QStringLiteral("Fichier ") +
                                                       fichier("resultats.csv") +
                                                       QStringLiteral(" exporté"));
        const QJsonArray lignes = AnalyserCsv(fichier("resultats.csv")).array();
        // Field 2 is the name, header included; the folder field holds the path without its
        // "source : " prefix.
        QCOMPARE(Colonne(lignes, 2), QStringList({"Nom", "x.jpg", "b.jpg", "d.jpg"}));
        QCOMPARE(Colonne(lignes, 1),
                 QStringList({"Dossier", "D:\\", "/media/cd/Photos", "/media/cd/Photos"}));
        // The button is enabled again after export and the info line still gives the search's
        // count.
        QVERIFY(exporter->isEnabled());
        QCOMPARE(Enfant<QLabel>(f, "lblInfo")->text(),
                 QStringLiteral("Recherche terminée, 3 fichiers trouvés"));
    }

    // "Exporter…" asks whether to take the selected folder's source only.
    void exporterCatalogue_data() {
        // reponse answers the source question, nom is the file to save to, empty when no save
        // prompt is expected, and sources are those the file must hold.
        QTest::addColumn<int>("reponse");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QStringList>("sources");
        QTest::newRow("oui") << int(Dialogues::RepOui) << "cd.csv" << QStringList{"CD"};
        QTest::newRow("non") << int(Dialogues::RepNon) << "tout.csv"
                             << QStringList{"CD", "Disque1"};
        QTest::newRow("page web") << int(Dialogues::RepOui) << "cd.html" << QStringList{"CD"};
        QTest::newRow("annuler") << int(Dialogues::RepAnnuler) << "" << QStringList{};
    }
    void exporterCatalogue() {
        QFETCH(int, reponse);
        QFETCH(QString, nom);
        frmMain w(*general_);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *arbre = Enfant<QTreeView>(w, "TreeView1");
        auto *modele = qobject_cast<ArbreModele *>(arbre->model());
        // chercher gives the node for a folder key and indexDe its model index; expanding the
        // parent CD makes the row reachable before it becomes current.
        const QModelIndex photos = modele->indexDe(modele->chercher("CD : /media/cd/Photos"));
        arbre->expand(photos.parent());
        arbre->setCurrentIndex(photos);
        dialogues_.reponses << reponse;
        const QString chemin = dossier_.filePath(nom);
        // A name is queued only when the save prompt is expected, so a cancel leaves the queue
        // empty.
        if (!nom.isEmpty())
            dialogues_.fichiersEnregistres << chemin;
        Enfant<QAction>(w, "mnuExporter")->trigger();

        // The first message asks about the source of the selected folder, CD, not about Photos.
        QCOMPARE(dialogues_.messages.first().titre, QStringLiteral("Cartulane - Exportation"));
        QCOMPARE(dialogues_.messages.first().texte,
                 QStringLiteral("Exporter seulement la source [ CD ] ?\n"
                                "(Non : tout le catalogue est exporté)"));
        if (nom.isEmpty()) {
            // Cancel stops before any save prompt.
            QVERIFY(dialogues_.titresFichiers.isEmpty());
            return;
        }
        QCOMPARE(dialogues_.titresFichiers, QStringList{"Exporter le catalogue"});
        QCOMPARE(dialogues_.messages.last().titre, QStringLiteral("Cartulane - Exportation OK"));
        QCOMPARE(Enfant<QLabel>(w, "lblInfos")->text(),
                 QStringLiteral("Fichier [ ") + chemin + QStringLiteral(" ] exporté"));
        QStringList sources;
        // For a web page the source names are its h2 headings; for a CSV they are field 0 below
        // the header, one per record, so duplicates are dropped.
        if (nom.endsWith(QLatin1String(".html"))) {
            sources = [](const QJsonValue &v) {
                QStringList t;
                for (const QJsonValue &e : v.toArray())
                    t << e.toString();
                return t;
            }(AnalyserHtml(chemin).object()["h2"]);
        } else {
            sources = Colonne(AnalyserCsv(chemin).array(), 0).mid(1);
            sources.removeDuplicates();
        }
        QTEST(sources, "sources");
    }

    // Every folder sits at its rank among its siblings, as the catalogue lists them, after
    // removals too; the model agrees with itself throughout.
    void rangsDesNoeuds() {
        Catalogue c;
        // Folders are added interleaved across parents so that node numbers differ from ranks: A's
        // children x, y and w are nodes 1, 3 and 6.
        c.ajouterRacine("A : /", "A");
        c.ajouterEnfant("A : /", "A : /x", "x");
        c.ajouterRacine("B : /", "B");
        c.ajouterEnfant("A : /", "A : /y", "y");
        c.ajouterEnfant("A : /x", "A : /x/p", "p");
        c.ajouterEnfant("B : /", "B : /z", "z");
        c.ajouterEnfant("A : /", "A : /w", "w");
        c.ajouterEnfant("A : /x", "A : /x/q", "q");
        ArbreModele modele;
        QAbstractItemModelTester testeur(&modele,
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The first pass removes nothing; the next two remove y and then p, and the model is
        // reloaded after each.
        for (const QString &retiree : {QString(), QString("A : /y"), QString("A : /x/p")}) {
            if (!retiree.isEmpty())
                c.supprimerNoeud(c.indexNoeud(retiree));
            modele.recharger(c);
            for (qsizetype i = 0; i < c.nombreNoeuds(); ++i) {
                const qsizetype parent = c.noeud(i).parent;
                // A node with a negative parent is a root, ranked among racines().
                const QVector<qsizetype> &freres = parent < 0 ? c.racines() : c.enfants(parent);
                const QModelIndex index = modele.indexDe(i);
                // The model row must equal the node's position in its parent's list of children,
                // or among the roots.
                QCOMPARE(index.row(), freres.indexOf(i));
                // Rebuilding the index from its row and parent must give the same index back.
                QCOMPARE(modele.index(index.row(), 0, index.parent()), index);
            }
        }
    }

    void exporterCatalogueVide() {
        // Emptied before the window is built; the window is never shown, only its action is
        // triggered.
        general_->catalogue.vider();
        frmMain w(*general_);
        Enfant<QAction>(w, "mnuExporter")->trigger();
        // One message only: the empty catalogue is refused before any question or save prompt.
        QCOMPARE(dialogues_.messages.size(), 1);
        QCOMPARE(dialogues_.messages[0].texte,
                 QStringLiteral("Le catalogue est vide : il n'y a rien à exporter."));
        QVERIFY(dialogues_.titresFichiers.isEmpty());
    }

    // The tree's context menu opens the source's properties, whatever folder it is on.
    void proprietesSource() {
        frmMain w(*general_);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *arbre = Enfant<QTreeView>(w, "TreeView1");
        auto *modele = qobject_cast<ArbreModele *>(arbre->model());
        const QModelIndex photos = modele->indexDe(modele->chercher("CD : /media/cd/Photos"));
        arbre->expand(photos.parent());
        // Emitting the tree's context-menu signal at the Photos row's centre opens the menu on
        // that row.
        emit arbre->customContextMenuRequested(arbre->visualRect(photos).center());
        auto *menu = Enfant<QMenu>(w, "mnuArbre");
        // QTRY waits for the menu to show, and the right click must have made Photos the current
        // folder.
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(arbre->currentIndex(), photos);
        QAction *proprietes = Enfant<QAction>(w, "mnuProprSource");
        QCOMPARE(proprietes->text(), QStringLiteral("&Propriétés de la source"));
        menu->close();

        QMap<QString, QString> textes;
        int plusGros = 0;
        QList<GraphiqueExtensions::Barre> barres;
        // The action opens a modal window; the second callback reads its labels, the row count of
        // the largest-files table and the chart's bars while it is open, and the window is then
        // closed.
        AvecFenetreModale(
            [&] { proprietes->trigger(); },
            [&](QWidget *fenetre) {
                QCOMPARE(fenetre->windowTitle(), QStringLiteral("Propriétés de la source"));
                for (const char *nom :
                     {"lblChemin", "lblFichiers", "lblDossiers", "lblTaille", "lblDates"})
                    textes[nom] = Enfant<QLabel>(*fenetre, nom)->text();
                plusGros = Enfant<QTableWidget>(*fenetre, "lstPlusGros")->rowCount();
                barres = Enfant<GraphiqueExtensions>(*fenetre, "picGraphique")->barres();
            });
        // The properties are those of the CD source even though Photos was selected.
        QCOMPARE(textes["lblChemin"], QStringLiteral("/media/cd"));
        // Five files in CD; two folders, the source root and Photos.
        QCOMPARE(textes["lblFichiers"], QStringLiteral("5"));
        QCOMPARE(textes["lblDossiers"], QStringLiteral("2"));
        // 12 056,33 + 9,00 + 0,12 + 2,00 = 12 067,45 Ko, which is 11,78 Mo over 1 024; d.jpg's
        // unreadable size is counted apart.
        QCOMPARE(textes["lblTaille"],
                 QStringLiteral("12 067,45 Ko (11,78 Mo), sans 1 taille(s) illisible(s)"));
        // The range runs from a.txt's 01/01/2001 to lisezmoi.txt's date, shown as its record
        // writes it, leaving out d.jpg's "jamais".
        QCOMPARE(textes["lblDates"],
                 QStringLiteral("du 01/01/2001 au 6/20/2003 4:33:17 PM, sans 1 date(s) "
                                "illisible(s)"));
        QCOMPARE(plusGros, 4);
        // Three extensions, .jpg, .txt and .png; .jpg comes first with 12 056,33 Ko, 11,77 Mo,
        // since d.jpg adds nothing.
        QCOMPARE(barres.size(), 3);
        QCOMPARE(barres[0].libelle, QStringLiteral(".jpg"));
        QCOMPARE(barres[0].valeur, QStringLiteral("11,77 Mo"));
    }

    // Bars in proportion to the totals, the smallest gathered past the twelfth.
    void graphique() {
        QVector<TailleExtension> extensions;
        // Fifteen extensions e0 to e14, with totals from 1 500 down to 100 in steps of 100.
        for (int i = 0; i < 15; ++i)
            extensions.append({QStringLiteral("e%1").arg(i), 1, qint64(1500 - i * 100)});
        GraphiqueExtensions g;
        g.definir(extensions, QLocale(QLocale::French, QLocale::France));
        g.resize(600, 400);
        const QVector<GraphiqueExtensions::Barre> &barres = g.barres();
        QCOMPARE(barres.size(), GraphiqueExtensions::kBarresMax);
        QCOMPARE(barres[0].libelle, QStringLiteral(".e0"));
        // e11 to e14, with totals 400, 300, 200 and 100, are gathered into the last bar, so eleven
        // extensions get a bar each and kBarresMax is twelve.
        QCOMPARE(barres.last().libelle, QStringLiteral("autres (4 extensions)"));
        QCOMPARE(barres.last().total, 400 + 300 + 200 + 100);
        // e1's total of 1 400 is written as 14,00 Ko.
        QCOMPARE(barres[1].valeur, QStringLiteral("14,00 Ko"));
        const QVector<QRectF> r = g.rectangles();
        for (int i = 1; i < r.size(); ++i) {
            // Each bar lies wholly below the one before.
            QVERIFY(r[i].top() > r[i - 1].bottom());
            // Widths follow the totals within 1 %: e1 at 1 400 must be about 14/15 of e0's width,
            // e0 being the largest at 1 500.
            QVERIFY(qAbs(r[i].width() / r[0].width() - double(barres[i].total) / 1500) < 0.01);
        }
        // grab() paints the widget into an image; the pixels at the first bar's centre and at the
        // gathered bar's centre are compared with fixed colours.
        const QImage image = g.grab().toImage();
        QCOMPARE(image.pixelColor(r[0].center().toPoint()), QColor(42, 111, 176));
        QCOMPARE(image.pixelColor(r.last().center().toPoint()), QColor(150, 150, 150));
    }
};

// QTEST_MAIN builds a full QApplication, which the windows above need.
QTEST_MAIN(TestDonneesFenetre)
#include "tst_donnees_fenetre.moc"
