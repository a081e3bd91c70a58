/*
 * Exercises the About box, its help helpers and the bundled help page under the offscreen
 * platform, with a DialoguesTest recorder standing in for the desktop. Each slot gets a fresh
 * recorder and box from init, so URLs, messages and hover state never carry over between slots.
 * Hover is simulated by sending enter, leave and move events straight to widgets. Setting
 * urlReussit to false forces the desktop hand-off to fail, which also decides whether OuvrirAide
 * falls back to its own help window.
 */
#include "dialogs/Aide.h"
#include "dialogs/frmAbout.h"
#include "support/DialoguesTest.h"
#include "support/Fichiers.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QUrlQuery>
#include <QtTest>

namespace {

// Only visible top-level widgets named frmAide count, so a help window that has been closed but
// not yet destroyed is no longer reported; fenetreAide relies on this with QTRY_VERIFY after
// pressing Fermer.
QList<QDialog *> FenetresAide() {
    QList<QDialog *> fenetres;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmAide") && w->isVisible())
            fenetres.append(qobject_cast<QDialog *>(w));
    return fenetres;
}

} // namespace

class TestFrmAbout : public QObject {
    Q_OBJECT

    DialoguesTest dialogues_;
    // Rebuilt in init and destroyed in cleanup, so every slot starts from a box that has never
    // been hovered, shown or clicked.
    std::unique_ptr<frmAbout> boite_;

    // Looks a label up by object name; a missing name yields null, which labels checks before use.
    QLabel *label(const char *nom) const { return boite_->findChild<QLabel *>(QLatin1String(nom)); }
    static QColor couleur(const QLabel *l) { return l->palette().color(QPalette::WindowText); }

    // Delivers the enter event directly rather than moving a cursor, so hover can be tested
    // without showing the box; the position is just a point inside the label.
    void entrer(QLabel *l) {
        QEnterEvent entree(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(l, &entree);
    }
    void quitter(QLabel *l) {
        QEvent sortie(QEvent::Leave);
        QCoreApplication::sendEvent(l, &sortie);
    }
    // A plain move over the box itself at (5, 5), outside every label; the hover test expects it
    // to return links to rest even when no leave event reached them.
    void survolerLeFond() {
        const QPointF fond(5, 5);
        QMouseEvent mouvement(QEvent::MouseMove, fond, boite_->mapToGlobal(fond), Qt::NoButton,
                              Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(boite_.get(), &mouvement);
    }

private slots:
    void init() {
        // The recorder is reset before the box is built on it, so urls and messages hold only this
        // slot's calls.
        dialogues_ = DialoguesTest();
        boite_ = std::make_unique<frmAbout>(dialogues_);
    }
    void cleanup() { boite_.reset(); }

    // At 15 twips per pixel, 7245 / 15 = 483 and 4395 / 15 = 293.
    void fenetre() {
        QVERIFY(boite_->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(boite_->isModal());
        // 7245 x 4395 twips at the 96 DPI of the offscreen screen.
        QCOMPARE(boite_->size(), QSize(483, 293));
    }

    // One row per label: expected text, resting colour, point size, weight, underline, designed
    // rectangle and tooltip; an empty tooltip string means the label has none.
    void labels_data() {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QColor>("couleurLabel");
        QTest::addColumn<qreal>("points");
        QTest::addColumn<bool>("gras");
        QTest::addColumn<bool>("souligne");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QString>("bulle");
        const QColor blanc(255, 255, 255), gris(224, 224, 224);
        QTest::newRow("lblVersion") << "lblVersion"
                                    << "Version 1.1" << blanc << 14.25 << true << false
                                    << QRect(24, 144, 433, 25) << QString();
        QTest::newRow("lblDat") << "lblDat"
                                << "20/06/2002" << blanc << 9.75 << false << false
                                << QRect(24, 184, 433, 17) << QString();
        QTest::newRow("Label1") << "Label1" << LigneCredit() << blanc << 9.75 << false << false
                                << QRect(24, 200, 433, 17) << QString();
        QTest::newRow("Label2")
            << "Label2" << AdresseSite() << gris << 9.75 << true << true << QRect(120, 240, 241, 17)
            << "Cliquez ici pour acceder à mon site et verifier les mise à jour";
        QTest::newRow("lblMail")
            << "lblMail" << AdresseMail() << gris << 9.75 << false << true
            << QRect(188, 256, 113, 17)
            << "Cliquez ici pour me poser une question, me donner un avis, une idée...";
        QTest::newRow("lblFermer") << "lblFermer"
                                   << "FERMER" << gris << 11.25 << true << false
                                   << QRect(376, 256, 97, 17) << "Ferme cette fenêtre";
    }
    void labels() {
        QFETCH(QString, nom);
        QFETCH(QString, texte);
        QFETCH(QColor, couleurLabel);
        QFETCH(qreal, points);
        QFETCH(bool, gras);
        QFETCH(bool, souligne);
        QFETCH(QRect, place);
        QFETCH(QString, bulle);
        const QLabel *l = label(nom.toLatin1().constData());
        QVERIFY(l);
        QCOMPARE(l->text(), texte);
        QCOMPARE(couleur(l), couleurLabel);
        QCOMPARE(l->font().pointSizeF(), points);
        QCOMPARE(l->font().bold(), gras);
        QCOMPARE(l->font().underline(), souligne);
        // On its place, or centred on it and just wide enough when the text is wider.
        QCOMPARE(l->y(), place.y());
        QCOMPARE(l->height(), place.height());
        // Worked example: Label2 is designed 241 wide at x 120, so its centre x is 240; if its
        // text needed 260 pixels the label must be 260 wide and still centred within a pixel of
        // 240, the tolerance covering an odd difference that cannot split evenly.
        QCOMPARE(l->width(), qMax(place.width(), l->sizeHint().width()));
        QVERIFY(qAbs(l->geometry().center().x() - place.center().x()) <= 1);
        QCOMPARE(l->toolTip(), bulle);
        QCOMPARE(l->alignment(), Qt::AlignCenter);
        QVERIFY(!l->autoFillBackground());
    }

    // The settings name no real site or person.
    void reglages() {
        // example.org is a reserved documentation domain, so no run points at a real site or
        // mailbox.
        QVERIFY(QUrl(AdresseSite()).host().endsWith(QLatin1String("example.org")));
        QVERIFY(AdresseMail().endsWith(QLatin1String("@example.org")));
        QVERIFY(!LigneCredit().isEmpty());
    }

    void survolDesLiens() {
        const QColor jaune(255, 255, 0), gris(224, 224, 224);
        QLabel *site = label("Label2");
        QLabel *mail = label("lblMail");
        QLabel *fermer = label("lblFermer");

        entrer(site);
        QCOMPARE(couleur(site), jaune);
        QCOMPARE(couleur(mail), gris);
        // Straight from the web link to the mail link: only the mail link stays yellow.
        entrer(mail);
        QCOMPARE(couleur(mail), jaune);
        QCOMPARE(couleur(site), gris);

        entrer(fermer);
        QCOMPARE(couleur(fermer), jaune);
        QCOMPARE(fermer->font().pointSizeF(), 12.0);
        QVERIFY(fermer->font().bold());

        // Back on the background: every link grey, FERMER at 11 points, not 11.25.
        quitter(fermer);
        survolerLeFond();
        for (const QLabel *l : {site, mail, fermer})
            QCOMPARE(couleur(l), gris);
        QCOMPARE(fermer->font().pointSizeF(), 11.0);

        // A second round checks that the background move alone, with no leave event, also undoes
        // the FERMER enlargement.
        entrer(fermer);
        QCOMPARE(fermer->font().pointSizeF(), 12.0);
        survolerLeFond();
        QCOMPARE(couleur(fermer), gris);
        QCOMPARE(fermer->font().pointSizeF(), 11.0);
    }

    void lienSite() {
        QTest::mouseClick(label("Label2"), Qt::LeftButton);
        QCOMPARE(dialogues_.urls, QList<QUrl>{QUrl(AdresseSite())});
        QVERIFY(dialogues_.messages.isEmpty());
    }

    void lienCourriel() {
        QTest::mouseClick(label("lblMail"), Qt::LeftButton);
        QCOMPARE(dialogues_.urls.size(), 1);
        const QUrl courriel = dialogues_.urls.first();
        // The address travels as a mailto URL with the address as its path and the subject as a
        // query item; FullyDecoded turns percent-encoded spaces back into plain ones before
        // comparing.
        QCOMPARE(courriel.scheme(), QStringLiteral("mailto"));
        QCOMPARE(courriel.path(), AdresseMail());
        QCOMPARE(QUrlQuery(courriel).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                 QStringLiteral("Cartulane Version 1.1"));
    }

    // A failed hand-off shows nothing; the box stays open.
    void liensEnEchec() {
        // Every hand-off now reports failure; both clicks are still recorded, so each link tried
        // exactly once.
        dialogues_.urlReussit = false;
        boite_->show();
        QTest::mouseClick(label("Label2"), Qt::LeftButton);
        QTest::mouseClick(label("lblMail"), Qt::LeftButton);
        QCOMPARE(dialogues_.urls.size(), 2);
        QVERIFY(dialogues_.messages.isEmpty());
        QVERIFY(boite_->isVisible());
    }

    void seuleSortieFermer() {
        boite_->show();
        QVERIFY(QTest::qWaitForWindowExposed(boite_.get()));
        // Neither Escape nor Return closes the box, nor does a click on a plain label or on the
        // background; only the FERMER label hides it, and no URL is opened along the way.
        QTest::keyClick(boite_.get(), Qt::Key_Escape);
        QTest::keyClick(boite_.get(), Qt::Key_Return);
        QTest::mouseClick(label("lblVersion"), Qt::LeftButton);
        QTest::mouseClick(boite_.get(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QVERIFY(boite_->isVisible());
        QTest::mouseClick(label("lblFermer"), Qt::LeftButton);
        QVERIFY(!boite_->isVisible());
        QVERIFY(dialogues_.urls.isEmpty());
    }

    // The help page beside the program, opened by the desktop; no message on failure, and
    // no help window for a page that is not there.
    void aide() {
        dialogues_.urlReussit = false;
        OuvrirAide(dialogues_);
        // With only the recorder as argument, OuvrirAide aims at Aide/Aide.htm beside the running
        // executable, here the test binary's folder.
        QCOMPARE(dialogues_.urls,
                 QList<QUrl>{QUrl::fromLocalFile(QCoreApplication::applicationDirPath() +
                                                 QStringLiteral("/Aide/Aide.htm"))});
        QVERIFY(dialogues_.messages.isEmpty());
        QVERIFY(FenetresAide().isEmpty());
    }

    // Beside the program in a build folder, under share/ once installed anywhere.
    void cheminAide_data() {
        // Each row lists which help pages exist under a temporary prefix and which path CheminAide
        // must choose when given the prefix's bin folder as the program folder.
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("dossier de construction")
            << QStringList{"bin/Aide/Aide.htm"} << "bin/Aide/Aide.htm";
        QTest::newRow("installé") << QStringList{"share/cartulane/Aide/Aide.htm"}
                                  << "share/cartulane/Aide/Aide.htm";
        QTest::newRow("les deux") << QStringList{"bin/Aide/Aide.htm",
                                                 "share/cartulane/Aide/Aide.htm"}
                                  << "bin/Aide/Aide.htm";
        QTest::newRow("aucune") << QStringList() << "bin/Aide/Aide.htm";
    }
    void cheminAide() {
        QFETCH(QStringList, pages);
        QFETCH(QString, attendu);
        QTemporaryDir prefixe;
        // bin is made in every row, even when no page goes in it, because its path is what
        // CheminAide receives.
        QVERIFY(QDir().mkpath(prefixe.filePath("bin")));
        for (const QString &page : pages) {
            QVERIFY(QDir().mkpath(QFileInfo(prefixe.filePath(page)).path()));
            EcrireFichier(prefixe.filePath(page), "<html></html>");
        }
        // QCOMPARE matches strings exactly, so the installed case must come back as a clean path
        // under the prefix, with no ".." left from stepping out of bin.
        QCOMPARE(CheminAide(prefixe.filePath("bin")), prefixe.filePath(attendu));
    }

    // Without a viewer, the page opens in the program's own window, links working inside.
    void fenetreAide() {
        const QString page = QStringLiteral(CARTULANE_SOURCE_DIR "/resources/Aide/Aide.htm");
        dialogues_.urlReussit = true;
        OuvrirAide(dialogues_, page);
        QVERIFY(FenetresAide().isEmpty());

        dialogues_.urls.clear();
        dialogues_.urlReussit = false;
        OuvrirAide(dialogues_, page);
        // Two failed openings make two hand-off attempts but only one window, so a second request
        // reuses the visible window instead of stacking another.
        OuvrirAide(dialogues_, page);
        QCOMPARE(dialogues_.urls.size(), 2);
        QVERIFY(dialogues_.messages.isEmpty());
        const QList<QDialog *> fenetres = FenetresAide();
        QCOMPARE(fenetres.size(), 1);
        QDialog *fenetre = fenetres.first();
        QVERIFY(fenetre->isVisible());
        QCOMPARE(fenetre->windowTitle(), QStringLiteral("Cartulane - Aide"));
        auto *texte = fenetre->findChild<QTextBrowser *>(QStringLiteral("txtAide"));
        QVERIFY(texte);
        QVERIFY(texte->toPlainText().contains(QStringLiteral("Ajouter une source")));

        QUrl ancre = QUrl::fromLocalFile(page);
        ancre.setFragment(QStringLiteral("doubles"));
        // An in-page anchor is followed inside the window, resolved against the page's file URL;
        // the external link below goes to the recorder and leaves the displayed source where it
        // was.
        emit texte->anchorClicked(QUrl(QStringLiteral("#doubles")));
        QCOMPARE(texte->source(), ancre);
        dialogues_.urls.clear();
        emit texte->anchorClicked(QUrl(AdresseSite()));
        QCOMPARE(dialogues_.urls, QList<QUrl>{QUrl(AdresseSite())});
        QCOMPARE(texte->source(), ancre);

        QTest::mouseClick(fenetre->findChild<QPushButton *>(QStringLiteral("btnFermer")),
                          Qt::LeftButton);
        // QTRY_VERIFY polls because the window may disappear only once events are processed after
        // the click.
        QTRY_VERIFY(FenetresAide().isEmpty());
    }

    // The page that the build puts beside the program.
    void pageAide() {
        QFile page(QStringLiteral(CARTULANE_SOURCE_DIR "/resources/Aide/Aide.htm"));
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString texte = QString::fromUtf8(page.readAll());
        QVERIFY(texte.contains(QLatin1String("<html lang=\"fr\">")));
        QVERIFY(texte.contains(QLatin1String("<meta charset=\"utf-8\">")));
        for (const char *sujet :
             {"Ajouter une source", "Rechercher les doubles", "Convertir un ancien catalogue",
              "cartulane-cli", "Actualiser la source", "Tous les doubles",
              "Afficher dans l'arborescence", "cartulane-cli actualiser",
              "doubles disques.ctn --tous"})
            QVERIFY2(texte.contains(QString::fromUtf8(sujet)), sujet);
        // Quotes never part from what they hold at a line's end.
        static const QRegularExpression espaceOrdinaire(QStringLiteral("«(?!&nbsp;)|(?<!&nbsp;)»"));
        // The pattern flags an opening guillemet not followed by &nbsp; or a closing one not
        // preceded by it; on a match the failure message shows 40 characters starting 20 before
        // it.
        const QRegularExpressionMatch trouve = espaceOrdinaire.match(texte);
        QVERIFY2(!trouve.hasMatch(), qPrintable(texte.mid(trouve.capturedStart() - 20, 40)));
    }
};

// QTEST_MAIN builds the application object and runs the private slots with init and cleanup around
// each; the moc include is needed because Q_OBJECT is declared in this source file.
QTEST_MAIN(TestFrmAbout)
#include "tst_frmabout.moc"
