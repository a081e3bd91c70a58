/*
 * Drives the 1.0-to-1.1 conversion box through its widgets, with a DialoguesTest recorder standing
 * in for file pickers and message boxes. Each slot gets a fresh recorder and box, but the
 * temporary folder belongs to the one test object and is shared by every slot, so files written by
 * earlier slots are still present. Conversions are started by filling txtFile and clicking
 * btnConvert. The outcome is then read from the recorded messages, from the files in the folder
 * and, on success, by loading the new file back with LireCatalogue.
 */
#include "catalogue/catalogue_file.h"
#include "catalogue/contexte.h"
#include "catalogue/model.h"
#include "dialogs/frmConvert.h"
#include "support/DialoguesTest.h"
#include "support/Fichiers.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A small 1.0 catalogue in its text form: the "Cartulane 1.0" header, two node lines before the
// [Fichiers] marker and two file lines after it, all with CRLF endings; conversionReussie expects
// exactly 2 nodes and 2 entries from it.
const QByteArray Catalogue10 = "Cartulane 1.0\r\n"
                               "Disque1 : D:\\*Disque1*[Racine]\r\n"
                               "Disque1 : D:\\Images*Images\r\n"
                               "[Fichiers]\r\n"
                               "Disque1 : D:\\LISEZMOI.TXT*1.50*20/06/2002 10:00:00\r\n"
                               "Disque1 : D:\\Images\\Photo1.jpg*120.00*01/01/2002 08:30:00\r\n";

// Succeeds only when the file opens and every byte is written; an empty array writes 0 bytes and
// still counts as success, which the empty-file row of refus depends on.
bool Ecrire(const QString &chemin, const QByteArray &octets) {
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size();
}

} // namespace

class TestFrmConvert : public QObject {
    Q_OBJECT

    QTemporaryDir dossier_;
    DialoguesTest dialogues_;
    std::unique_ptr<frmConvert> fenetre_;

    QLineEdit *txtFile() { return fenetre_->findChild<QLineEdit *>(QStringLiteral("txtFile")); }
    // The click runs the conversion synchronously, so callers check messages and files straight
    // after it returns.
    void convertir(const QString &texte) {
        txtFile()->setText(texte);
        fenetre_->findChild<QPushButton *>(QStringLiteral("btnConvert"))->click();
    }
    QString chemin(const QString &nom) const { return dossier_.filePath(nom); }

private slots:
    void init() {
        QVERIFY(dossier_.isValid());
        dialogues_ = DialoguesTest();
        fenetre_ = std::make_unique<frmConvert>(dialogues_);
    }
    void cleanup() { fenetre_.reset(); }

    void fenetre() {
        QCOMPARE(fenetre_->windowTitle(), QStringLiteral("Conversion 1.0 en 1.1"));
        const auto *label = fenetre_->findChild<QLabel *>(QStringLiteral("Label1"));
        QVERIFY(label);
        QCOMPARE(label->text(),
                 QStringLiteral("Les fichiers créés avec la verion 1.0 de Cartulane ne sont pas "
                                "compatibles avec la version 1.1, utilisez cet utilitaire pour "
                                "les convertir dans le nouveau format (7 fois plus petit "
                                "environ).     L'ancien fichier est conservé et le nouveau est "
                                "renomé avec l'extension \"1\"."));
        const auto *cadre = fenetre_->findChild<QGroupBox *>(QStringLiteral("Frame1"));
        QVERIFY(cadre);
        QCOMPARE(cadre->title(), QStringLiteral("Fichier a convertir : "));
        QVERIFY(txtFile());
        struct Bouton {
            const char *nom;
            const char *texte;
            const char *bulle;
        };
        for (const Bouton &b :
             {Bouton{"btnParcourir", "Parcourir", "Sélectionnez un fichier à convertir"},
              Bouton{"btnConvert", "Convertir", "Convertir le fichier .ctn au nouveau format"},
              Bouton{"btnFermer", "Fermer", "Ferme cette fenêtre"}}) {
            const auto *bouton = fenetre_->findChild<QPushButton *>(QLatin1String(b.nom));
            QVERIFY2(bouton, b.nom);
            QCOMPARE(bouton->text(), QString::fromUtf8(b.texte));
            QCOMPARE(bouton->toolTip(), QString::fromUtf8(b.bulle));
        }
        // Being the default button is what lets Enter in the path box start a conversion, as
        // entreeConvertit shows.
        QVERIFY(fenetre_->findChild<QPushButton *>(QStringLiteral("btnConvert"))->isDefault());
    }

    void fermerEtEchap() {
        fenetre_->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenetre_.get()));
        QTest::keyClick(fenetre_.get(), Qt::Key_Escape);
        QVERIFY(!fenetre_->isVisible());
        QCOMPARE(fenetre_->result(), int(QDialog::Rejected));
        fenetre_->show();
        fenetre_->findChild<QPushButton *>(QStringLiteral("btnFermer"))->click();
        QVERIFY(!fenetre_->isVisible());
    }

    void parcourir() {
        // Answers for successive open-file dialogs, taken in order: the first click gets cd.ctn,
        // the second an empty string, which the box treats as a cancelled choice.
        dialogues_.fichiersOuverts = {chemin(QStringLiteral("cd.ctn")), QString()};
        auto *bouton = fenetre_->findChild<QPushButton *>(QStringLiteral("btnParcourir"));
        bouton->click();
        QCOMPARE(dialogues_.titresFichiers,
                 QStringList{QStringLiteral("Sélectionnez un fichier Cartulane 1.0 a convertir")});
        QCOMPARE(dialogues_.filtresFichiers,
                 QStringList{QStringLiteral("Base de données Cartulane (*.ctn)")});
        QCOMPARE(txtFile()->text(), chemin(QStringLiteral("cd.ctn")));
        // A cancelled dialog leaves the box as it was.
        bouton->click();
        QCOMPARE(txtFile()->text(), chemin(QStringLiteral("cd.ctn")));
        QVERIFY(dialogues_.messages.isEmpty());
    }

    // The new file is the container of the old text: it opens as a catalogue, the old
    // file stays as it was, and a second conversion replaces the first one's result.
    void conversionReussie() {
        const QString source = chemin(QStringLiteral("cd.ctn"));
        const QString cible = chemin(QStringLiteral("cd 1.ctn"));
        QVERIFY(Ecrire(source, Catalogue10));
        QVERIFY(Ecrire(cible, "ancien contenu"));

        // The path is padded with spaces, yet the message names the bare path, so the box trims
        // the text before using it; "cd 1.ctn" already exists with other content and gets
        // replaced.
        convertir(QStringLiteral("  ") + source + QStringLiteral("  "));
        QCOMPARE(dialogues_.messages.size(), 1);
        QCOMPARE(dialogues_.messages[0].titre, QStringLiteral("Cartulane - Conversion terminée"));
        QCOMPARE(dialogues_.messages[0].texte, QStringLiteral("Conversion de ") + source +
                                                   QStringLiteral(" en\n") + cible +
                                                   QStringLiteral(" réussie."));
        QCOMPARE(dialogues_.messages[0].icone, Dialogues::Information);
        QCOMPARE(LireFichier(source), Catalogue10);

        Catalogue catalogue;
        Contexte contexte;
        contexte.TraitementActif = true;
        // Reading the result back as a catalogue proves the new file is a valid 1.1 container, not
        // only that some file was written.
        QCOMPARE(LireCatalogue(catalogue, cible, contexte), ResultatLecture::Ok);
        QCOMPARE(catalogue.nombreNoeuds(), 2);
        QCOMPARE(catalogue.nombreFiches(), 2);
        // The second file line survives the conversion unchanged as entry 1 of List2.
        QCOMPARE(catalogue.List2().at(1),
                 QStringLiteral("Disque1 : D:\\Images\\Photo1.jpg*120.00*01/01/2002 08:30:00"));

        // Converting again replaces "cd 1.ctn" with the same result.
        const QByteArray premier = LireFichier(cible);
        convertir(source);
        QCOMPARE(dialogues_.messages.size(), 2);
        QCOMPARE(dialogues_.messages[1].titre, QStringLiteral("Cartulane - Conversion terminée"));
        // Byte-identical output from a second run shows the result does not depend on the earlier
        // file it overwrites.
        QCOMPARE(LireFichier(cible), premier);
    }

    // Enter in the path box presses Convertir, the default button.
    void entreeConvertit() {
        const QString source = chemin(QStringLiteral("entree.ctn"));
        QVERIFY(Ecrire(source, Catalogue10));
        fenetre_->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenetre_.get()));
        txtFile()->setText(source);
        txtFile()->setFocus();
        QTest::keyClick(txtFile(), Qt::Key_Return);
        QCOMPARE(dialogues_.messages.size(), 1);
        QCOMPARE(dialogues_.messages[0].titre, QStringLiteral("Cartulane - Conversion terminée"));
        // A successful conversion leaves the box open for another file.
        QVERIFY(fenetre_->isVisible());
    }

    // Each row is a file that must be refused, with the expected title and text; an empty text
    // stands for the generic message built from the path.
    void refus_data() {
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QString>("texte");
        const QString format = QStringLiteral("Cartulane - Format non reconnu");
        const QString texteFormat = QStringLiteral("Fichier endommagé ou mauvaise version\n"
                                                   "Impossible de convertir ce fichier.");
        // A 1.1 file begins with its unpacked length, then the zlib stream.
        QTest::newRow("catalogue 1.1")
            << QByteArray::fromHex("2a000000789c") << format << texteFormat;
        QTest::newRow("texte etranger")
            << QByteArray("Liste de mes CD\r\n") << format << texteFormat;
        // The header check is case-sensitive: "CARTULANE 1.0" is refused like foreign text.
        QTest::newRow("casse differente")
            << QByteArray("CARTULANE 1.0\r\n") << format << texteFormat;
        QTest::newRow("fichier vide")
            << QByteArray() << QStringLiteral("Cartulane - Erreur fichier") << QString();
    }
    void refus() {
        QFETCH(QByteArray, contenu);
        QFETCH(QString, titre);
        QFETCH(QString, texte);
        const QString source = chemin(QStringLiteral("refus.ctn"));
        QVERIFY(Ecrire(source, contenu));
        // The folder is shared, so an output left by an earlier row is removed before checking
        // that none is created.
        QFile::remove(chemin(QStringLiteral("refus 1.ctn")));

        convertir(source);
        QCOMPARE(dialogues_.messages.size(), 1);
        QCOMPARE(dialogues_.messages[0].titre, titre);
        QCOMPARE(dialogues_.messages[0].texte,
                 texte.isEmpty() ? QStringLiteral("Impossible de convertir le fichier ") + source
                                 : texte);
        QCOMPARE(dialogues_.messages[0].icone, Dialogues::Erreur);
        // A refusal creates no output file and leaves the source byte for byte as it was.
        QVERIFY(!QFile::exists(chemin(QStringLiteral("refus 1.ctn"))));
        QCOMPARE(LireFichier(source), contenu);
    }

    void boiteVide_data() {
        QTest::addColumn<QString>("texte");
        QTest::newRow("vide") << QString();
        QTest::newRow("espaces") << QStringLiteral("     ");
    }
    // A blank or spaces-only path does nothing at all: no message, and the folder listing is
    // compared before and after rather than expected empty, since earlier slots left files there.
    void boiteVide() {
        QFETCH(QString, texte);
        const QStringList avant = QDir(dossier_.path()).entryList(QDir::Files);
        convertir(texte);
        QVERIFY(dialogues_.messages.isEmpty());
        QCOMPARE(QDir(dossier_.path()).entryList(QDir::Files), avant);
    }

    // A failure leaves nothing behind that spoils the next conversion.
    void echecPuisReussite() {
        const QString manquant = chemin(QStringLiteral("absent.ctn"));
        // A missing source gives the file error with its path, the same message as an empty file.
        convertir(manquant);
        QCOMPARE(dialogues_.messages.size(), 1);
        QCOMPARE(dialogues_.messages[0].titre, QStringLiteral("Cartulane - Erreur fichier"));
        QCOMPARE(dialogues_.messages[0].texte,
                 QStringLiteral("Impossible de convertir le fichier ") + manquant);
        QVERIFY(!QFile::exists(chemin(QStringLiteral("absent 1.ctn"))));

        const QString source = chemin(QStringLiteral("bon.ctn"));
        QVERIFY(Ecrire(source, Catalogue10));
        convertir(source);
        QCOMPARE(dialogues_.messages.size(), 2);
        QCOMPARE(dialogues_.messages[1].titre, QStringLiteral("Cartulane - Conversion terminée"));
        QVERIFY(QFile::exists(chemin(QStringLiteral("bon 1.ctn"))));
    }

    // The new name drops a final ".ctn" whatever its case; any other name is kept whole.
    void nomDuNouveauFichier_data() {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("nouveau");
        // Worked cases: liste.ctn loses ".ctn" and gains " 1.ctn"; LISTE.CTN also loses it but the
        // new suffix is lower case; liste.txt keeps ".txt"; a bare name just gains " 1.ctn".
        QTest::newRow("ctn") << "liste.ctn"
                             << "liste 1.ctn";
        QTest::newRow("CTN") << "LISTE.CTN"
                             << "LISTE 1.ctn";
        QTest::newRow("txt") << "liste.txt"
                             << "liste.txt 1.ctn";
        QTest::newRow("sans extension") << "liste"
                                        << "liste 1.ctn";
    }
    void nomDuNouveauFichier() {
        QFETCH(QString, nom);
        QFETCH(QString, nouveau);
        QVERIFY(Ecrire(chemin(nom), Catalogue10));
        convertir(chemin(nom));
        QCOMPARE(dialogues_.messages.size(), 1);
        QCOMPARE(dialogues_.messages[0].texte, QStringLiteral("Conversion de ") + chemin(nom) +
                                                   QStringLiteral(" en\n") + chemin(nouveau) +
                                                   QStringLiteral(" réussie."));
        QVERIFY(QFile::exists(chemin(nouveau)));
        QCOMPARE(LireFichier(chemin(nom)), Catalogue10);
    }

    // The target cannot be written: the error message, and the old file is untouched.
    void cibleImpossible() {
        const QString source = chemin(QStringLiteral("bloque.ctn"));
        QVERIFY(Ecrire(source, Catalogue10));
        // A folder named like the output makes writing the target fail; the check afterwards shows
        // the box neither removes nor replaces that folder.
        QVERIFY(QDir(dossier_.path()).mkdir(QStringLiteral("bloque 1.ctn")));
        convertir(source);
        QCOMPARE(dialogues_.messages.size(), 1);
        QCOMPARE(dialogues_.messages[0].titre, QStringLiteral("Cartulane - Erreur fichier"));
        QCOMPARE(LireFichier(source), Catalogue10);
        QVERIFY(QFileInfo(chemin(QStringLiteral("bloque 1.ctn"))).isDir());
    }
};

// QTEST_MAIN runs the slots with init and cleanup around each; the moc include supplies the
// Q_OBJECT code for this source file.
QTEST_MAIN(TestFrmConvert)
#include "tst_frmconvert.moc"
