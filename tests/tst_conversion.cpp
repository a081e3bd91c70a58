/*
 * Tests the conversion of a text catalogue in format 1.0 into a container next to it. The new file
 * takes the source's name with " 1.ctn" in place of a final ".ctn". Each slot starts from an empty
 * temporary directory, so listing its files shows what a conversion created. The tests check the
 * new name, the container's length prefix and content, that the result loads as a catalogue, that
 * other formats are refused, and that failures leave the source and directory unchanged.
 */
#include "catalogue/catalogue_file.h"
#include "catalogue/container.h"
#include "catalogue/contexte.h"
#include "catalogue/conversion.h"
#include "catalogue/model.h"
#include "support/Fichiers.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

// A format 1.0 catalogue whose last file name holds two non-ASCII bytes; after loading they are
// expected back as accented characters.
const QByteArray kTexte10 = "Cartulane 1.0\r\n"
                            "Disque1 : D:\\*Disque1*[Racine]\r\n"
                            "Disque1 : D:\\Photos*Photos\r\n"
                            "[Fichiers]\r\n"
                            "Disque1 : D:\\lisezmoi.txt*1,20*20/06/2002 16:33:17\r\n"
                            "Disque1 : D:\\Photos\\\xE9t\xE9.jpg*1 234,56*19/06/2002 09:12:00\r\n";

} // namespace

class TestConversion : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dossier_;
    QString chemin(const QString &nom) const { return dossier_.filePath(nom); }
    // Lists plain files only, so directories made by a test don't appear.
    QStringList fichiers() const { return QDir(dossier_.path()).entryList(QDir::Files); }

private slots:
    void initTestCase() { QVERIFY(dossier_.isValid()); }
    // Clears the files left by the previous slot so the listings compare exactly.
    void init() {
        for (const QString &f : fichiers())
            QFile::remove(chemin(f));
    }

    void nomConverti_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("nom");
        QTest::newRow("windows") << "D:\\Listes\\cd.ctn"
                                 << "D:\\Listes\\cd 1.ctn";
        QTest::newRow("linux") << "/home/a/cd.ctn"
                               << "/home/a/cd 1.ctn";
        QTest::newRow("majuscules") << "/home/a/CD.CTN"
                                    << "/home/a/CD 1.ctn";
        // Only a final .ctn, in any case, is dropped. Any other extension stays in the name before
        // " 1.ctn".
        QTest::newRow("autre extension") << "/home/a/cd.txt"
                                         << "/home/a/cd.txt 1.ctn";
        QTest::newRow("sans extension") << "/home/a/ctn"
                                        << "/home/a/ctn 1.ctn";
        QTest::newRow("double extension") << "/home/a/cd.ctn.ctn"
                                          << "/home/a/cd.ctn 1.ctn";
        QTest::newRow("court") << "a"
                               << "a 1.ctn";
    }
    void nomConverti() {
        QFETCH(QString, source);
        QFETCH(QString, nom);
        QCOMPARE(NomConverti(source), nom);
    }

    void conversion() {
        EcrireFichier(chemin("cd.ctn"), kTexte10);
        QString nom;
        QCOMPARE(ConvertirCatalogue(chemin("cd.ctn"), &nom), ResultatConversion::Ok);
        QCOMPARE(nom, chemin("cd 1.ctn"));
        // The source must be left byte for byte as it was.
        QCOMPARE(LireFichier(chemin("cd.ctn")), kTexte10);

        QByteArray conteneur = LireFichier(nom);
        QCOMPARE(qFromLittleEndian<qint32>(conteneur.constData()), kTexte10.size());
        conteneur.remove(0, 4);
        // Strips the 4-byte prefix, then inflates the rest to the size it gave.
        QCOMPARE(DecompresserOctets(conteneur, kTexte10.size()), 0);
        QCOMPARE(conteneur, kTexte10);

        Catalogue c;
        Contexte ctx;
        ctx.TraitementActif = true;
        QCOMPARE(LireCatalogue(c, nom, ctx), ResultatLecture::Ok);
        QCOMPARE(c.nombreNoeuds(), 2);
        QCOMPARE(c.List2().last(), "Disque1 : D:\\Photos\\été.jpg*1 234,56*19/06/2002 09:12:00");
    }

    void refus_data() {
        QTest::addColumn<QByteArray>("contenu");
        QByteArray format11 = kTexte10;
        // Builds a container that is already in format 1.1, which conversion must refuse as well.
        QCOMPARE(CompresserOctets(format11, 9), 0);
        QByteArray longueur(4, '\0');
        qToLittleEndian(qint32(kTexte10.size()), longueur.data());
        QTest::newRow("format 1.1") << longueur + format11;
        QTest::newRow("autre texte") << QByteArray("Liste 1.0\r\n[Fichiers]\r\n");
        QTest::newRow("minuscule") << QByteArray("cartulane 1.0\r\n");
        QTest::newRow("court") << QByteArray("Cart");
    }
    void refus() {
        QFETCH(QByteArray, contenu);
        EcrireFichier(chemin("cd.ctn"), contenu);
        QCOMPARE(ConvertirCatalogue(chemin("cd.ctn")), ResultatConversion::FormatNonReconnu);
        // After a refusal, only the source remains and it is unchanged.
        QCOMPARE(fichiers(), QStringList{"cd.ctn"});
        QCOMPARE(LireFichier(chemin("cd.ctn")), contenu);
    }

    void erreurs() {
        QCOMPARE(ConvertirCatalogue(chemin("absent.ctn")), ResultatConversion::Erreur);
        QCOMPARE(ConvertirCatalogue(QString()), ResultatConversion::Erreur);
        EcrireFichier(chemin("vide.ctn"), QByteArray());
        QCOMPARE(ConvertirCatalogue(chemin("vide.ctn")), ResultatConversion::Erreur);
        QCOMPARE(fichiers(), QStringList{"vide.ctn"});
        QVERIFY(QDir(dossier_.path()).mkdir("dossier.ctn"));
        QCOMPARE(ConvertirCatalogue(chemin("dossier.ctn")), ResultatConversion::Erreur);
        QVERIFY(QDir(dossier_.path()).rmdir("dossier.ctn"));

        // A target that cannot be written: the source stays as it was.
        EcrireFichier(chemin("cd.ctn"), kTexte10);
        // A directory already holding the target's name makes the write fail.
        QVERIFY(QDir(dossier_.path()).mkdir("cd 1.ctn"));
        QCOMPARE(ConvertirCatalogue(chemin("cd.ctn")), ResultatConversion::Erreur);
        QCOMPARE(LireFichier(chemin("cd.ctn")), kTexte10);
        QVERIFY(QDir(dossier_.path()).rmdir("cd 1.ctn"));

        // A failure does not hinder the next conversion.
        QCOMPARE(ConvertirCatalogue(chemin("cd.ctn")), ResultatConversion::Ok);
        QVERIFY(QFile::exists(chemin("cd 1.ctn")));
    }

    void conversionRepeteeRemplace() {
        EcrireFichier(chemin("cd.ctn"), kTexte10 + QByteArray(50000, 'x'));
        QCOMPARE(ConvertirCatalogue(chemin("cd.ctn")), ResultatConversion::Ok);
        const QByteArray premier = LireFichier(chemin("cd 1.ctn"));
        EcrireFichier(chemin("cd.ctn"), kTexte10);
        QCOMPARE(ConvertirCatalogue(chemin("cd.ctn")), ResultatConversion::Ok);
        const QByteArray second = LireFichier(chemin("cd 1.ctn"));
        // The second, shorter text replaces the first target entirely, and no extra file is left
        // beside it.
        QVERIFY(second != premier);
        QCOMPARE(qFromLittleEndian<qint32>(second.constData()), kTexte10.size());
        QCOMPARE(fichiers(), QStringList({"cd 1.ctn", "cd.ctn"}));
    }

    void nomSansExtension() {
        EcrireFichier(chemin("ancien.txt"), kTexte10);
        QString nom;
        QCOMPARE(ConvertirCatalogue(chemin("ancien.txt"), &nom), ResultatConversion::Ok);
        QCOMPARE(nom, chemin("ancien.txt 1.ctn"));
        QVERIFY(QFile::exists(nom));
    }
};

QTEST_GUILESS_MAIN(TestConversion)
#include "tst_conversion.moc"
