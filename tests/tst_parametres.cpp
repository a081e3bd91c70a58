/*
 * Qt Test checks for reading and writing the settings line, and for the lock that lets one running
 * copy own a settings folder. Each settings case writes raw bytes into a temporary folder at
 * CheminParaOpt's path. It then reads them into a General bound to that folder and a
 * DialoguesTest, and compares fields or written bytes. For the lock cases, main runs this same
 * program again as a child when an environment variable names a folder. The child takes the lock
 * there and exits without releasing it.
 */
#include "application/General.h"
#include "application/Instance.h"
#include "application/Parametres.h"
#include "support/DialoguesTest.h"
#include "support/Fichiers.h"

#include <QtTest>
#include <cstdlib>

namespace {

// Set in a child copy of this program: the folder whose lock it takes before dying.
const char VariableVerrouEnfant[] = "CARTULANE_TEST_VERROU_ENFANT";
// Exit code of the child when the lock is refused. It is kept apart from 0 for a lock taken and
// from LancerCopie's -1.
const int CodeRefuse = 3;

// Null values show as "∅", the others between « ».
QString Decrire(const QStringList &valeurs) {
    // Null and empty entries print differently, so "rien entre virgules" shows ∅ where "chaines
    // vides" shows «».
    QStringList textes;
    for (const QString &v : valeurs)
        textes.append(v.isNull() ? QStringLiteral("∅") : QStringLiteral("«%1»").arg(v));
    return textes.join(u'|');
}

// A second copy of the program: takes the lock of the folder, then ends without
// releasing it, as a crash would.
int CopieQuiMeurt(int argc, char **argv, const QString &dossier) {
    QCoreApplication app(argc, argv);
    VerrouInstance verrou(dossier);
    // std::_Exit ends the process without running destructors, so the lock object is never torn
    // down and whatever it holds is left as in a crash.
    std::_Exit(verrou.acquerir() ? 0 : CodeRefuse);
}

// Returns the child's exit code. It returns -1 when the child has not finished within 60 seconds
// or did not exit normally.
int LancerCopie(const QString &dossier) {
    QProcess copie;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(VariableVerrouEnfant), dossier);
    copie.setProcessEnvironment(env);
    // The child gets no arguments; only the environment variable makes it behave as the dying
    // copy.
    copie.start(QCoreApplication::applicationFilePath(), {});
    if (!copie.waitForFinished(60000))
        return -1;
    return copie.exitStatus() == QProcess::NormalExit ? copie.exitCode() : -1;
}

} // namespace

class TestParametres : public QObject {
    Q_OBJECT
private slots:
    // A comma splits values outside double quotes, and leading spaces are skipped. Nothing between
    // two commas gives a null value, not an empty one. An unclosed quote takes the rest of the
    // line, and text after a closing quote is dropped up to the next comma.
    void lireValeursLigne_data() {
        QTest::addColumn<QString>("ligne");
        QTest::addColumn<QString>("valeurs");
        QTest::newRow("sept valeurs")
            << "46,\"C:\\Mes Documents\",\"vacances\",2880,1200,2400,4000"
            << "«46»|«C:\\Mes Documents»|«vacances»|«2880»|«1200»|«2400»|«4000»";
        QTest::newRow("virgule entre guillemets") << "\"a,b\",3"
                                                  << "«a,b»|«3»";
        QTest::newRow("espaces avant") << "  12,   \"x\" ,  7"
                                       << "«12»|«x»|«7»";
        QTest::newRow("chaines vides") << "\"\",\"\""
                                       << "«»|«»";
        QTest::newRow("rien entre virgules") << "\"X\",,,,"
                                             << "«X»|∅|∅|∅|∅";
        QTest::newRow("guillemet non ferme") << "\"abc,12"
                                             << "«abc,12»";
        QTest::newRow("texte apres guillemet") << "\"a\"b,2"
                                               << "«a»|«2»";
        QTest::newRow("negatif") << "-15,3"
                                 << "«-15»|«3»";
        // Even an empty line yields one null value.
        QTest::newRow("ligne vide") << ""
                                    << "∅";
    }
    void lireValeursLigne() {
        QFETCH(QString, ligne);
        QFETCH(QString, valeurs);
        QCOMPARE(Decrire(LireValeursLigne(ligne)), valeurs);
    }

    // Read, then written back: the same bytes.
    void allerRetour_data() {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<int>("separateur");
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<QString>("recherche");
        QTest::addColumn<QList<int>>("largeurs");
        // Columns are separator, last path, last search and the four column widths, as the seven
        // values of the line.
        QTest::newRow("chaine vide")
            << QByteArray("46,\"C:\\Mes Documents\",\"\",2000,1000,1500,3000\r\n") << 46
            << "C:\\Mes Documents"
            << "" << QList<int>{2000, 1000, 1500, 3000};
        QTest::newRow("vacances")
            << QByteArray("46,\"C:\\Mes Documents\",\"vacances\",2880,1200,2400,4000\r\n") << 46
            << "C:\\Mes Documents"
            << "vacances" << QList<int>{2880, 1200, 2400, 4000};
        QTest::newRow("negatifs") << QByteArray("-5,\"/media/cd\",\"x, y\",0,1,2,-1\r\n") << -5
                                  << "/media/cd"
                                  << "x, y" << QList<int>{0, 1, 2, -1};
        // The accented values are single bytes here. They must be read as "Données" and "été" and
        // written back as the same bytes, not as UTF-8.
        QTest::newRow("windows-1252")
            << QByteArray("30,\"C:\\Donn\xe9"
                          "es\",\"\xe9t\xe9\",2880,1200,2400,4000\r\n")
            << 30 << QStringLiteral("C:\\Données") << QStringLiteral("été")
            << QList<int>{2880, 1200, 2400, 4000};
        QTest::newRow("utf-8")
            << QByteArray("30,\"/home/\xe6\x97\xa5\xe6\x9c\xac\",\"\",2880,1200,2400,4000\r\n")
            << 30 << QStringLiteral("/home/日本") << "" << QList<int>{2880, 1200, 2400, 4000};
    }
    void allerRetour() {
        QFETCH(QByteArray, octets);
        QFETCH(int, separateur);
        QFETCH(QString, chemin);
        QFETCH(QString, recherche);
        QFETCH(QList<int>, largeurs);
        QTemporaryDir dossier;
        DialoguesTest dialogues;
        General general(dialogues, dossier.path());
        const QString paraOpt = CheminParaOpt(dossier.path());
        EcrireFichier(paraOpt, octets);

        LireParametres(general);
        QCOMPARE(general.PositionSeparateur, separateur);
        QCOMPARE(general.DernierChemin, chemin);
        QCOMPARE(general.DerniereRecherche, recherche);
        QCOMPARE((QList<int>{general.LargeurColNom, general.LargeurColTaille,
                             general.LargeurColDate, general.LargeurColChemin}),
                 largeurs);

        // The file is removed first, so the bytes compared can only come from EcrireParametres.
        QVERIFY(QFile::remove(paraOpt));
        QVERIFY(EcrireParametres(general));
        // "<absent>" is passed for a missing file, so a write that never happened cannot compare
        // equal to the expected line.
        QCOMPARE(LireFichier(paraOpt, QByteArray("<absent>")), octets);
    }

    void valeursParDefaut_data() {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<int>("separateur");
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<int>("largeurNom");
        QTest::addColumn<int>("largeurChemin");
        // Defaults are separator 30, empty path, widths 2880, 1200, 2400 and 4000. A missing,
        // empty or unreadable file gives all of them.
        QTest::newRow("absent") << QByteArray("<absent>") << 30 << "" << 2880 << 4000;
        QTest::newRow("vide") << QByteArray() << 30 << "" << 2880 << 4000;
        QTest::newRow("illisible") << QByteArray("abc\r\n") << 30 << "" << 2880 << 4000;
        // Only two values: those are taken and the rest fall back to defaults.
        QTest::newRow("court") << QByteArray("45,\"/x\"\r\n") << 45 << "/x" << 2880 << 4000;
        // A separator too large for an int falls back to 30, while the valid widths 12 and 3 on
        // the same line are kept. Each value falls back on its own.
        QTest::newRow("trop grand")
            << QByteArray("99999999999,\"\",\"\",12,1200,2400,3\r\n") << 30 << "" << 12 << 3;
        QTest::newRow("valeur manquante")
            << QByteArray(",,\"\",,1200,2400,4100\r\n") << 30 << "" << 2880 << 4100;
    }
    void valeursParDefaut() {
        QFETCH(QByteArray, octets);
        QFETCH(int, separateur);
        QFETCH(QString, chemin);
        QFETCH(int, largeurNom);
        QFETCH(int, largeurChemin);
        QTemporaryDir dossier;
        DialoguesTest dialogues;
        General general(dialogues, dossier.path());
        // The "<absent>" row writes no file at all.
        if (octets != "<absent>")
            EcrireFichier(CheminParaOpt(dossier.path()), octets);
        LireParametres(general);
        QCOMPARE(general.PositionSeparateur, separateur);
        QCOMPARE(general.DernierChemin, chemin);
        QCOMPARE(general.DerniereRecherche, QString());
        QCOMPARE(general.LargeurColNom, largeurNom);
        QCOMPARE(general.LargeurColTaille, 1200);
        QCOMPARE(general.LargeurColDate, 2400);
        QCOMPARE(general.LargeurColChemin, largeurChemin);
    }

    // A double quote or a line break would break the line: such a value is written as "".
    void chaineIntransportable() {
        QTemporaryDir dossier;
        DialoguesTest dialogues;
        General general(dialogues, dossier.path());
        // Both values hold a character that would break the line, so each is written as "" in the
        // file.
        general.DernierChemin = QStringLiteral("/media/a\nb");
        general.DerniereRecherche = QStringLiteral("dit \"oui\"");
        QVERIFY(EcrireParametres(general));
        QCOMPARE(LireFichier(CheminParaOpt(dossier.path()), QByteArray("<absent>")),
                 QByteArray("30,\"\",\"\",2880,1200,2400,4000\r\n"));
        // Only the written file is changed; the in-memory value stays as it was.
        QCOMPARE(general.DerniereRecherche, QStringLiteral("dit \"oui\""));
    }

    void ecritureImpossible() {
        QTemporaryDir dossier;
        DialoguesTest dialogues;
        // The settings folder does not exist. Writing fails, and the folder must not be created by
        // the attempt.
        General general(dialogues, dossier.filePath(QStringLiteral("absent")));
        QVERIFY(!EcrireParametres(general));
        QVERIFY(!QFileInfo::exists(dossier.filePath(QStringLiteral("absent"))));
    }

    void dossierParDefaut() {
        // The test program's folder is writable: the settings lie beside it.
        QCOMPARE(DossierParametresParDefaut(), QCoreApplication::applicationDirPath());
    }

    // The first lock is held in this process while a second object on the same folder asks to
    // start.
    void secondeCopieRefusee() {
        QTemporaryDir dossier;
        const QByteArray para("46,\"/x\",\"\",2000,1000,1500,3000\r\n");
        const QByteArray recents("\"/a.ctn\",,,,\r\n");
        EcrireFichier(CheminParaOpt(dossier.path()), para);
        EcrireFichier(CheminRecPathOpt(dossier.path()), recents);

        VerrouInstance premiere(dossier.path());
        QVERIFY(premiere.acquerir());
        VerrouInstance seconde(dossier.path());
        DialoguesTest dialogues;
        // The refusal shows exactly one error message, with the title and text checked below.
        QVERIFY(!LancementAutorise(seconde, dialogues));
        QVERIFY(!seconde.estAcquis());
        QCOMPARE(dialogues.messages.size(), 1);
        QCOMPARE(dialogues.messages[0].titre,
                 QStringLiteral("Cartulane - Erreur de chargement..."));
        QCOMPARE(dialogues.messages[0].texte,
                 QStringLiteral("Impossible de lancer Cartulane car il est déjà ouvert\n"
                                "vérifiez qu'il n'est pas réduit dans la barre des tâches."));
        QCOMPARE(dialogues.messages[0].icone, Dialogues::Erreur);

        // Another process is refused the same way, and nothing of the settings moves.
        QCOMPARE(LancerCopie(dossier.path()), CodeRefuse);
        QVERIFY(premiere.estAcquis());
        QCOMPARE(LireFichier(CheminParaOpt(dossier.path()), QByteArray("<absent>")), para);
        QCOMPARE(LireFichier(CheminRecPathOpt(dossier.path()), QByteArray("<absent>")), recents);

        // Another settings folder is another copy.
        QTemporaryDir autre;
        VerrouInstance ailleurs(autre.path());
        QVERIFY(ailleurs.acquerir());
    }

    void verrouRelache() {
        QTemporaryDir dossier;
        {
            VerrouInstance premiere(dossier.path());
            QVERIFY(premiere.acquerir());
        }
        VerrouInstance suivante(dossier.path());
        DialoguesTest dialogues;
        QVERIFY(LancementAutorise(suivante, dialogues));
        QVERIFY(dialogues.messages.isEmpty());
    }

    void copieMorteNeBloquePas() {
        QTemporaryDir dossier;
        // The child takes the lock and exits with 0, and the lock file is left on disk. Its
        // presence alone must not block the next copy.
        QCOMPARE(LancerCopie(dossier.path()), 0);
        QVERIFY(QFileInfo::exists(dossier.filePath(QStringLiteral("cartulane.lock"))));
        VerrouInstance suivante(dossier.path());
        QVERIFY(suivante.acquerir());
        QVERIFY(suivante.estAcquis());
    }

    // Without a lock file to create, the program still starts.
    void dossierSansVerrou() {
        QTemporaryDir dossier;
        VerrouInstance verrou(dossier.filePath(QStringLiteral("absent")));
        // acquerir allows the start even though no lock could be held, as estAcquis shows.
        QVERIFY(verrou.acquerir());
        QVERIFY(!verrou.estAcquis());
    }
};

int main(int argc, char **argv) {
    // Checked before any test runs. Any non-empty value sends this process down the child path, so
    // a child never runs the tests.
    const QString dossierEnfant = qEnvironmentVariable(VariableVerrouEnfant);
    if (!dossierEnfant.isEmpty())
        return CopieQuiMeurt(argc, argv, dossierEnfant);
    // A QCoreApplication must exist for applicationFilePath and applicationDirPath, which the
    // tests call.
    QCoreApplication app(argc, argv);
    TestParametres test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_parametres.moc"
