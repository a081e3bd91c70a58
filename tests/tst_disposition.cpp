// The windows' sizes are outer sizes, frame and title bar included, and their controls fill
// the inner area as the design's figures say. CTest runs this at 96 DPI and again on a
// 144 DPI screen.
#include "application/General.h"
#include "application/TailleExterieure.h"
#include "dialogs/frmAjoutCD.h"
#include "dialogs/frmInfosFichier.h"
#include "dialogs/frmRecherche.h"
#include "mainwindow/Disposition.h"
#include "mainwindow/frmMain.h"
#include "support/DialoguesTest.h"
#include "support/Enfants.h"

#include <QGroupBox>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// Pixels may round either way of the twips.
void CompareAuPixel(int obtenu, int attendu, const char *quoi) {
    QVERIFY2(
        qAbs(obtenu - attendu) <= 1,
        qPrintable(QStringLiteral("%1 : %2 au lieu de %3").arg(quoi).arg(obtenu).arg(attendu)));
}

} // namespace

class TestDisposition : public QObject {
    Q_OBJECT

    QTemporaryDir dossier_;
    DialoguesTest dialogues_;
    std::unique_ptr<General> general_;

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        QVERIFY(dossier_.isValid());
        general_ = std::make_unique<General>(dialogues_, dossier_.path());
        // The DPI that the run asked for is the one the windows see.
        const int dpi = qEnvironmentVariableIsSet("QT_FONT_DPI")
                            ? qEnvironmentVariableIntValue("QT_FONT_DPI")
                            : 96;
        QWidget temoin;
        QCOMPARE(temoin.logicalDpiY(), dpi);
        QCOMPARE(temoin.logicalDpiX(), dpi);
    }
    void cleanupTestCase() { general_.reset(); }

    // Without a window manager there is no real frame: the style's stands in for it, so
    // that a desktop's frame does not change the layout much when it arrives.
    void margesSansGestionnaire() {
        QWidget fenetre;
        const QMargins avant = MargesFenetre(fenetre);
        QVERIFY(avant.top() > avant.bottom());
        QVERIFY(avant.left() > 0);
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
        QCOMPARE(MargesFenetre(fenetre), avant);
        QCOMPARE(TailleExterieure(fenetre), fenetre.size().grownBy(avant));
        QCOMPARE(TailleInterieure(fenetre, TailleExterieure(fenetre)), fenetre.size());
        QCOMPARE(TailleInterieure(fenetre, QSize(1, 1)), QSize(0, 0));

        QWidget sansCadre(nullptr, Qt::FramelessWindowHint);
        QCOMPARE(MargesFenetre(sansCadre), QMargins());
    }

    // Frame1 ends 880 twips above the outer bottom edge less the title bar, borders and
    // menu: no empty band under it at any size.
    void fenetrePrincipale_data() {
        QTest::addColumn<int>("largeur"); // outer, twips; 0 = as opened
        QTest::addColumn<int>("hauteur");
        QTest::newRow("conception") << 0 << 0;
        QTest::newRow("grande") << 13500 << 9900;
        QTest::newRow("minimale") << kLargeurMinimale << kHauteurMinimale;
    }
    void fenetrePrincipale() {
        QFETCH(int, largeur);
        QFETCH(int, hauteur);
        frmMain fenetre(*general_);
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
        const EchelleTwips e = EchelleTwips::De(fenetre);
        if (largeur == 0) {
            largeur = kLargeurConception;
            hauteur = kHauteurConception;
        } else {
            fenetre.resize(
                TailleInterieure(fenetre, QSize(e.pixelsX(largeur), e.pixelsY(hauteur))));
        }
        const QSize exterieure = TailleExterieure(fenetre);
        CompareAuPixel(exterieure.width(), e.pixelsX(largeur), "largeur extérieure");
        CompareAuPixel(exterieure.height(), e.pixelsY(hauteur), "hauteur extérieure");

        const QWidget *client = fenetre.centralWidget();
        const auto *cadre = Enfant<QGroupBox>(&fenetre, QStringLiteral("Frame1"));
        const int basCadre = cadre->mapTo(client, QPoint(0, cadre->height())).y();
        CompareAuPixel(basCadre, e.pixelsY(hauteur - 880), "bas de Frame1");
        CompareAuPixel(cadre->mapTo(client, QPoint(cadre->width(), 0)).x(),
                       e.pixelsX(largeur - 240), "droite de Frame1");
        // What the design leaves under the frame once the menu, the title bar and the borders
        // have taken their part: a few pixels, not a band.
        const int bande = client->height() - basCadre;
        QVERIFY2(bande >= 0 && bande < e.pixelsY(300), qPrintable(QString::number(bande)));
        QCOMPARE(client->height() + fenetre.menuBar()->height(), fenetre.height());
    }

    // 6,240 twips high with the frame, whatever the number of drive buttons (the drives'
    // frame gives up some of its design height where the name's description takes three
    // lines); Annuler at the bottom, the frames in order above it.
    void ajoutSource_data() {
        QTest::addColumn<int>("lecteurs");
        QTest::addColumn<int>("largeur");
        QTest::newRow("aucun") << 0 << 5280;
        QTest::newRow("cinq") << 5 << 6450;
        QTest::newRow("huit") << 8 << 10050;
    }
    void ajoutSource() {
        QFETCH(int, lecteurs);
        QFETCH(int, largeur);
        QVector<::Lecteur> liste;
        for (int i = 0; i < lecteurs; ++i)
            liste.append({QStringLiteral("/media/v%1").arg(i), TypeLecteur::Fixe});
        frmAjoutCD dialogue(*general_, liste);
        dialogue.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialogue));
        const EchelleTwips e = EchelleTwips::De(dialogue);
        const QSize exterieure = TailleExterieure(dialogue);
        CompareAuPixel(exterieure.width(), e.pixelsX(largeur), "largeur extérieure");
        CompareAuPixel(exterieure.height(), e.pixelsY(6240), "hauteur extérieure");
        QCOMPARE(dialogue.minimumSize(), dialogue.maximumSize());

        const QRect frame1 = Enfant<QGroupBox>(&dialogue, QStringLiteral("Frame1"))->geometry();
        const QRect frame2 = Enfant<QGroupBox>(&dialogue, QStringLiteral("Frame2"))->geometry();
        const QRect annuler =
            Enfant<QPushButton>(&dialogue, QStringLiteral("btnAnnuler"))->geometry();
        QCOMPARE(frame1.topLeft(), QPoint(e.pixelsX(120), e.pixelsY(120)));
        QVERIFY(frame1.height() <= e.pixelsY(3615));
        const QWidget *ajouter = Enfant<QPushButton>(&dialogue, QStringLiteral("btnAjouter"));
        QVERIFY(ajouter->geometry().bottom() < frame1.height());
        QVERIFY(frame2.top() > frame1.bottom());
        QVERIFY(annuler.top() > frame2.bottom());
        CompareAuPixel(dialogue.height() - 1 - annuler.bottom(), e.pixelsY(120), "marge du bas");
        for (const QWidget *enfant : dialogue.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            QVERIFY2(dialogue.rect().contains(enfant->geometry()),
                     qPrintable(enfant->objectName()));
    }

    // 6,015 by 4,335 twips with the frame; the group and Fermer inside.
    void proprietes() {
        general_->FichierSelectionne = {
            QStringLiteral("img01.jpg"), QStringLiteral("Disque1 : /media/d/Photos"),
            QStringLiteral("1 234,56"), QStringLiteral("20/06/2002 16:33:17")};
        frmInfosFichier dialogue(*general_);
        dialogue.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialogue));
        const EchelleTwips e = EchelleTwips::De(dialogue);
        const QSize exterieure = TailleExterieure(dialogue);
        CompareAuPixel(exterieure.width(), e.pixelsX(6015), "largeur extérieure");
        CompareAuPixel(exterieure.height(), e.pixelsY(4335), "hauteur extérieure");
        QCOMPARE(dialogue.minimumSize(), dialogue.maximumSize());
        const QRect frame1 = Enfant<QGroupBox>(&dialogue, QStringLiteral("Frame1"))->geometry();
        const QRect fermer =
            Enfant<QPushButton>(&dialogue, QStringLiteral("btnFermer"))->geometry();
        QCOMPARE(frame1.topLeft(), QPoint(e.pixelsX(120), e.pixelsY(120)));
        CompareAuPixel(dialogue.width() - 1 - frame1.right(), e.pixelsX(120), "marge de droite");
        QVERIFY(fermer.top() > frame1.bottom());
        QVERIFY(dialogue.rect().contains(fermer));
    }

    // 10,830 by 7,680 twips with the frame when it opens; never below 8,000 by 6,500, nor
    // below what its controls need.
    void recherche() {
        frmRecherche fenetre(*general_);
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
        const EchelleTwips e = EchelleTwips::De(fenetre);
        QSize exterieure = TailleExterieure(fenetre);
        CompareAuPixel(exterieure.width(), e.pixelsX(10830), "largeur extérieure");
        CompareAuPixel(exterieure.height(), e.pixelsY(7680), "hauteur extérieure");
        fenetre.resize(50, 50);
        exterieure = TailleExterieure(fenetre);
        const QSize controles = fenetre.layout()->minimumSize().grownBy(MargesFenetre(fenetre));
        CompareAuPixel(exterieure.width(), qMax(e.pixelsX(8000), controles.width()),
                       "largeur minimale");
        CompareAuPixel(exterieure.height(), qMax(e.pixelsY(6500), controles.height()),
                       "hauteur minimale");
        const QRect fermer = Enfant<QPushButton>(&fenetre, QStringLiteral("btnFermer"))->geometry();
        QVERIFY(fenetre.rect().contains(fermer));
        // Every tab shows its whole caption, at the smallest size too.
        const QTabBar *onglets =
            Enfant<QTabWidget>(&fenetre, QStringLiteral("TabStrip1"))->tabBar();
        for (int i = 0; i < onglets->count(); ++i)
            QVERIFY2(onglets->rect().contains(onglets->tabRect(i)),
                     qPrintable(onglets->tabText(i)));
    }
};

QTEST_MAIN(TestDisposition)
#include "tst_disposition.moc"
