/*
 * Checks, without a window, the arithmetic behind the main window. It covers ArrondiPair's
 * rounding, EchelleTwips's conversions between twips and pixels, and the splitter place as a
 * percentage. It also covers how Disposer lays out a GeometrieFenetre for a size and splitter
 * percentage, DeplacerSeparateur's clamped drag, and the text Survol::BarreOutils gives for an
 * abscissa on the tool bar. Each test starts from a fresh GeometrieFenetre, so places a rule
 * leaves alone keep the values it was built with.
 */
#include "application/Twips.h"
#include "mainwindow/Disposition.h"
#include "mainwindow/Survol.h"

#include <QtTest>

// The main window's arithmetic: twips, layout rules, splitter and tool-bar hover texts.
class TestReglesFenetre : public QObject {
    Q_OBJECT
private slots:
    // Each row divides numerateur by denominateur and rounds to nearest, with exact halves going
    // to the even neighbour: 120000/9600 = 12.5 gives 12, 360000/9600 = 37.5 gives 38, -5/2 = -2.5
    // gives -2, and -7/4 = -1.75 simply rounds to -2.
    void arrondiPair_data() {
        QTest::addColumn<qint64>("numerateur");
        QTest::addColumn<qint64>("denominateur");
        QTest::addColumn<qint64>("attendu");
        QTest::newRow("exact") << qint64(2400 * 100) << qint64(9600) << qint64(25);
        QTest::newRow("demi vers pair bas") << qint64(1200 * 100) << qint64(9600) << qint64(12);
        QTest::newRow("demi vers pair haut") << qint64(3600 * 100) << qint64(9600) << qint64(38);
        QTest::newRow("sous la moitie") << qint64(14) << qint64(10) << qint64(1);
        QTest::newRow("au-dessus") << qint64(16) << qint64(10) << qint64(2);
        QTest::newRow("negatif demi") << qint64(-5) << qint64(2) << qint64(-2);
        QTest::newRow("negatif") << qint64(-7) << qint64(4) << qint64(-2);
        QTest::newRow("zero") << qint64(0) << qint64(7) << qint64(0);
    }
    void arrondiPair() {
        QFETCH(qint64, numerateur);
        QFETCH(qint64, denominateur);
        QTEST(ArrondiPair(numerateur, denominateur), "attendu");
    }

    // At 96 DPI one pixel is 1440/96 = 15 twips, so 585 twips are 39 pixels and 39 pixels go back
    // to exactly 585.
    void echelle() {
        const EchelleTwips e96(96, 96);
        QCOMPARE(e96.pixelsX(1440), 96);
        QCOMPARE(e96.pixelsX(585), 39);
        QCOMPARE(e96.pixelsY(570), 38);
        QCOMPARE(e96.twipsX(39), 585);
        // 2880 twips at 120 DPI are 240 pixels and come back whole.
        const EchelleTwips e120(120, 120);
        QCOMPARE(e120.pixelsX(2880), 240);
        QCOMPARE(e120.twipsX(240), 2880);
        // 7 twips at 96 DPI are 0.4666 pixel.
        QCOMPARE(e96.pixelsX(7), 0);
        // A single pixel converts to a whole 15 twips, so twips to pixels and back loses nothing
        // for multiples of 15.
        QCOMPARE(e96.twipsY(1), 15);
    }

    // The position is the splitter's left edge as a percentage of a 9600-wide frame, rounded like
    // ArrondiPair: 1200 gives 12.5 and thus 12, and 3600 gives 37.5 and thus 38.
    void positionSeparateur_data() {
        QTest::addColumn<int>("gauche");
        QTest::addColumn<int>("position");
        QTest::newRow("2400") << 2400 << 25;
        QTest::newRow("1200") << 1200 << 12;
        QTest::newRow("3600") << 3600 << 38;
    }
    void positionSeparateur() {
        QFETCH(int, gauche);
        QTEST(PositionSeparateurDe(gauche, 9600), "position");
    }

    void dispositionDeConception() {
        // At the design size the rules give back (nearly) the design places.
        GeometrieFenetre g;
        Disposer(g, kLargeurConception, kHauteurConception, 46);
        QCOMPARE(g.lblInfos.largeur, 10590);
        QCOMPARE(g.Frame1.largeur, 10230);
        QCOMPARE(g.Frame1.hauteur, 5210);
        QCOMPARE(g.Frame2.gauche, 4706); // 46 % of 10230 = 4705.8
        QCOMPARE(g.btnOK.gauche, 9480);
        // Both panes are 380 shorter than Frame1: 5210 - 380 = 4830.
        QCOMPARE(g.ListFichier.hauteur, 4830);
        QCOMPARE(g.TreeView1.hauteur, 4830);
        // The tree is the splitter edge minus 140 (4706 - 140 = 4566). The list starts 200
        // further, at 4766, and takes what is left of Frame1 after 300: 10230 - 300 - 4566 = 5364.
        QCOMPARE(g.TreeView1.largeur, 4566);
        QCOMPARE(g.ListFichier.gauche, 4766);
        QCOMPARE(g.ListFichier.largeur, 10230 - 300 - 4566);
        QCOMPARE(g.lblChemin.largeur, 8430);
        QCOMPARE(g.ProgressBar1.largeur, 4390);
        QCOMPARE(g.btnAnnuler.gauche, 8940);
        QCOMPARE(g.Frame2.hauteur, 4830);
        // Places the rules do not touch stay as designed.
        QCOMPARE(g.lblChemin.gauche, 960);
        QCOMPARE(g.Frame1.haut, 1320);
    }

    void separateurAZeroRefuseLaLargeurNegative() {
        GeometrieFenetre g;
        Disposer(g, kLargeurConception, kHauteurConception, 0);
        // 0 % of 10230 is 0, so the splitter edge itself is still moved to the frame's left side.
        QCOMPARE(g.Frame2.gauche, 0);
        // The tree would be -140 wide: it keeps its design width, the list follows it.
        QCOMPARE(g.TreeView1.largeur, 4575);
        QCOMPARE(g.ListFichier.gauche, 4775);
        QCOMPARE(g.ListFichier.largeur, 10230 - 300 - 4575);
        QCOMPARE(g.Frame1.largeur, 10230);
    }

    // A window 2300 high leaves Frame1 only 100 twips tall, too short for the panes' 380-twip
    // margin.
    void hauteurNegativeRefusee() {
        GeometrieFenetre g;
        Disposer(g, 9000, 2300, 30);
        QCOMPARE(g.Frame1.hauteur, 100);
        // 100 - 380 is refused: the list and the tree keep their heights.
        QCOMPARE(g.ListFichier.hauteur, 5055);
        QCOMPARE(g.TreeView1.hauteur, 5055);
    }

    // x is the drag distance added to the current edge, and the result is clamped to 400..9200.
    // For example, 2400 - 5000 = -2600 becomes 400, which is 4.17 % and rounds to 4, while 2400 +
    // 50000 becomes 9200, which is 95.83 % and rounds to 96.
    void glissementDuSeparateur_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("gauche");
        QTest::addColumn<int>("position");
        // Frame1 is 9600 wide, the splitter starts at 2400.
        QTest::newRow("vers la gauche, borne") << -5000 << 400 << 4;
        QTest::newRow("vers la droite, borne") << 50000 << 9200 << 96;
        QTest::newRow("demi pair") << -1200 << 1200 << 12;
        QTest::newRow("sur place") << 0 << 2400 << 25;
        QTest::newRow("1200 plus loin") << 1200 << 3600 << 38;
    }
    void glissementDuSeparateur() {
        QFETCH(int, x);
        QFETCH(int, gauche);
        GeometrieFenetre g;
        g.Frame1.largeur = 9600;
        g.Frame2.gauche = 2400;
        const int position = DeplacerSeparateur(g, x);
        QCOMPARE(g.Frame2.gauche, gauche);
        QTEST(position, "position");
        // After a drag the panes follow the new edge with Disposer's offsets: the tree is 140
        // short of it, the list starts 200 after the tree, and the list takes Frame1's width minus
        // 300.
        QCOMPARE(g.TreeView1.largeur, gauche - 140);
        QCOMPARE(g.ListFichier.gauche, gauche - 140 + 200);
        QCOMPARE(g.ListFichier.largeur, 9600 - 300 - (gauche - 140));
    }

    // The rows pin each boundary in twips. A button covers 585 (0 to 584, then 585 to 1169), and
    // separators give an empty text. At 4365 there is no text at all, so the caller keeps what it
    // shows, and from 4366 the general prompt returns.
    void survolBarreOutils_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<QString>("texte"); // "-" : unchanged
        const QString nouveau = "Crée une nouvelle liste de lecteurs, dossiers et fichiers";
        QTest::newRow("0") << 0 << nouveau;
        QTest::newRow("584") << 584 << nouveau;
        QTest::newRow("585") << 585 << "Ouvre une liste existante";
        QTest::newRow("1169") << 1169 << "Ouvre une liste existante";
        QTest::newRow("1170") << 1170 << "Enregistre la liste actuelle";
        QTest::newRow("premier separateur") << 1755 << "";
        QTest::newRow("fin du separateur") << 1889 << "";
        QTest::newRow("1890") << 1890 << "Ajoute un lecteur ou un dossier à la liste";
        QTest::newRow("2475") << 2475 << "Recherche un fichier ou un dossier";
        QTest::newRow("3060") << 3060 << "Supprime le lecteur sélectionné de la liste";
        QTest::newRow("second separateur") << 3700 << "";
        QTest::newRow("3780") << 3780 << "Quitte le programme";
        QTest::newRow("4364") << 4364 << "Quitte le programme";
        QTest::newRow("4365") << 4365 << "-";
        QTest::newRow("4366")
            << 4366 << "Cartulane - Pointez sur une commande pour obtenir une description";
    }
    void survolBarreOutils() {
        QFETCH(int, x);
        QFETCH(QString, texte);
        // An empty optional means the status text is left as it is, which the rows mark with "-".
        const std::optional<QString> obtenu = Survol::BarreOutils(x);
        if (texte == "-") {
            QVERIFY(!obtenu);
        } else {
            QVERIFY(obtenu);
            QCOMPARE(*obtenu, texte);
        }
    }
};

// QTEST_GUILESS_MAIN builds only a QCoreApplication, enough for this arithmetic.
QTEST_GUILESS_MAIN(TestReglesFenetre)
#include "tst_frmmain_regles.moc"
