/*
 * Checks how the program keeps its five recent-file entries in RecPath.opt: reading them at start,
 * putting opened paths at the front, clearing them, and opening an entry. Each test builds a
 * Programme on a temporary settings folder and may seed the file with raw bytes. It then drives
 * CommandesFichier and compares General::FichiersRecents as rendered by Decrire, the file's exact
 * bytes, the signals emitted and the messages DialoguesTest collected. LireFichiersRecents runs
 * before any add, so the list reflects the seeded file.
 */
#include "application/General.h"
#include "application/Parametres.h"
#include "catalogue/catalogue_file.h"
#include "mainwindow/CommandesFichier.h"
#include "support/DialoguesTest.h"
#include "support/Fichiers.h"

#include <QtTest>
#include <memory>

namespace {

// LireFichier returns this marker when the file is missing, so a file that was never written
// compares unequal to an empty one; rows also use it to mean "write nothing".
const QByteArray Absent("<absent>");

// Entries that never held a path show as "∅", the others between « ».
QString Decrire(const std::array<QString, 5> &entrees) {
    QStringList textes;
    for (const QString &e : entrees)
        textes.append(e.isNull() ? QStringLiteral("∅") : QStringLiteral("«%1»").arg(e));
    return textes.join(u'|');
}

// The program as the recent files see it, on a settings folder of its own.
struct Programme {
    // Fields are built in declaration order: dialogues before general, which takes it, and fenetre
    // before commandes, which takes general and the window. Reordering the fields would hand over
    // objects not yet built.
    explicit Programme(const QString &dossier) : general(dialogues, dossier) {}
    DialoguesTest dialogues;
    General general;
    QWidget fenetre;
    CommandesFichier commandes{general, &fenetre};
    // The file sits inside this instance's own settings folder, so each test reads and writes a
    // separate RecPath.opt.
    QString recPath() const { return CheminRecPathOpt(general.dossierParametres); }
};

} // namespace

class TestRecents : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the bytes on disk and the five slots expected after reading. A bare field
    // between commas reads as never set (∅) and a quoted empty field as «». Fields past the fifth
    // are dropped, and a file with fewer fields leaves the remaining slots unset.
    void lectureAuDemarrage_data() {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QString>("entrees");
        QTest::newRow("absent") << Absent << "∅|∅|∅|∅|∅";
        QTest::newRow("vide") << QByteArray() << "∅|∅|∅|∅|∅";
        QTest::newRow("court") << QByteArray("\"/a.ctn\",\"/b.ctn\"\r\n")
                               << "«/a.ctn»|«/b.ctn»|∅|∅|∅";
        QTest::newRow("trous") << QByteArray("\"/a.ctn\",,\"/c.ctn\",\"\",\r\n")
                               << "«/a.ctn»|∅|«/c.ctn»|«»|∅";
        QTest::newRow("trop long")
            << QByteArray("\"1\",\"2\",\"3\",\"4\",\"5\",\"6\"\r\n") << "«1»|«2»|«3»|«4»|«5»";
        // The path holds a byte that is not valid UTF-8; the expected value shows it must still
        // read as the accented letter of Données.
        QTest::newRow("windows-1252") << QByteArray("\"C:\\Donn\xe9"
                                                    "es\\cd.ctn\",,,,\r\n")
                                      << QStringLiteral("«C:\\Données\\cd.ctn»|∅|∅|∅|∅");
    }
    void lectureAuDemarrage() {
        QFETCH(QByteArray, octets);
        QFETCH(QString, entrees);
        QTemporaryDir dossier;
        Programme p(dossier.path());
        if (octets != Absent)
            EcrireFichier(p.recPath(), octets);
        // The spy is attached before reading, so the one display signal from LireFichiersRecents
        // is counted even when the file is absent or empty.
        QSignalSpy affiches(&p.commandes, &CommandesFichier::fichiersRecentsAffiches);
        p.commandes.LireFichiersRecents();
        QCOMPARE(Decrire(p.general.FichiersRecents), entrees);
        QCOMPARE(affiches.size(), 1);
        // Reading must not rewrite the file: the same bytes come back, or the marker if there was
        // no file.
        QCOMPARE(LireFichier(p.recPath(), Absent), octets);
        // No row raises a message, not even the over-long one or the one with a non-UTF-8 byte.
        QVERIFY(p.dialogues.messages.isEmpty());
    }

    // Each row gives the file before, the paths added in order, the slots expected, the exact file
    // after and the number of display signals the adds emit.
    void ajouts_data() {
        QTest::addColumn<QByteArray>("avant");
        QTest::addColumn<QStringList>("chemins");
        QTest::addColumn<QString>("entrees");
        QTest::addColumn<QByteArray>("apres");
        QTest::addColumn<int>("affichages");
        QTest::newRow("premier ajout")
            << QByteArray() << QStringList{"C:\\Listes\\cd.ctn"} << "«C:\\Listes\\cd.ctn»|∅|∅|∅|∅"
            << QByteArray("\"C:\\Listes\\cd.ctn\",,,,\r\n") << 1;
        // Each add goes to the front and the oldest falls off: after six adds /c/1.ctn is gone,
        // and each add emits one display signal.
        QTest::newRow("six ouvertures")
            << Absent
            << QStringList{"/c/1.ctn", "/c/2.ctn", "/c/3.ctn", "/c/4.ctn", "/c/5.ctn", "/c/6.ctn"}
            << "«/c/6.ctn»|«/c/5.ctn»|«/c/4.ctn»|«/c/3.ctn»|«/c/2.ctn»"
            << QByteArray("\"/c/6.ctn\",\"/c/5.ctn\",\"/c/4.ctn\",\"/c/3.ctn\",\"/c/2.ctn\"\r\n")
            << 6;
        // Written by hand with spaces: a rewrite would show.
        const QByteArray trois("\"/a.ctn\", \"/b.ctn\", \"/c.ctn\",,\r\n");
        // Adding a path that is already listed moves nothing. The file keeps its hand-written
        // spaces, which shows it was not rewritten, and no display signal is sent.
        QTest::newRow("deja en entree 3")
            << trois << QStringList{"/c.ctn"} << "«/a.ctn»|«/b.ctn»|«/c.ctn»|∅|∅" << trois << 0;
        // Paths that differ only in case are two separate entries, newest first.
        QTest::newRow("casse differente")
            << Absent << QStringList{"/x/Cd.ctn", "/x/cd.ctn"} << "«/x/cd.ctn»|«/x/Cd.ctn»|∅|∅|∅"
            << QByteArray("\"/x/cd.ctn\",\"/x/Cd.ctn\",,,\r\n") << 2;
        // A quoted empty field read from disk stays «», moves down like any path and is written
        // back quoted. Never-set slots stay bare.
        QTest::newRow("entree videe a la main")
            << QByteArray("\"/a.ctn\",\"\",,,\r\n") << QStringList{"/n.ctn"}
            << "«/n.ctn»|«/a.ctn»|«»|∅|∅" << QByteArray("\"/n.ctn\",\"/a.ctn\",\"\",,\r\n") << 1;
        // The layout cannot carry a double quote: the entry lives for this run only.
        QTest::newRow("guillemet")
            << Absent << QStringList{"/x/\"a\".ctn", "/y.ctn"} << "«/y.ctn»|«/x/\"a\".ctn»|∅|∅|∅"
            << QByteArray("\"/y.ctn\",\"\",,,\r\n") << 2;
    }
    void ajouts() {
        QFETCH(QByteArray, avant);
        QFETCH(QStringList, chemins);
        QFETCH(QString, entrees);
        QFETCH(QByteArray, apres);
        QFETCH(int, affichages);
        QTemporaryDir dossier;
        Programme p(dossier.path());
        if (avant != Absent)
            EcrireFichier(p.recPath(), avant);
        p.commandes.LireFichiersRecents();
        // The spy starts after the first read, so only the display signals from the adds are
        // counted.
        QSignalSpy affiches(&p.commandes, &CommandesFichier::fichiersRecentsAffiches);
        for (const QString &chemin : chemins)
            QVERIFY(p.commandes.AjouterFichierRecent(chemin));
        QCOMPARE(Decrire(p.general.FichiersRecents), entrees);
        QCOMPARE(LireFichier(p.recPath(), Absent), apres);
        QCOMPARE(affiches.size(), affichages);
    }

    // Clearing truncates the file to zero bytes but keeps it, and fills the slots with empty
    // strings rather than null. The next add therefore writes all four remaining fields as quoted
    // empties. Only a fresh start that reads the emptied file gets never-set slots, which are then
    // written bare.
    void effacerPuisAjouter() {
        QTemporaryDir dossier;
        Programme p(dossier.path());
        EcrireFichier(p.recPath(), "\"/a.ctn\",\"/b.ctn\",,,\r\n");
        p.commandes.LireFichiersRecents();
        QSignalSpy effaces(&p.commandes, &CommandesFichier::fichiersRecentsEffaces);
        p.commandes.EffacerFichiersRecents();
        QCOMPARE(effaces.size(), 1);
        QVERIFY(QFileInfo::exists(p.recPath()));
        QCOMPARE(QFileInfo(p.recPath()).size(), 0);
        QCOMPARE(Decrire(p.general.FichiersRecents), "«»|«»|«»|«»|«»");

        QVERIFY(p.commandes.AjouterFichierRecent("/n.ctn"));
        QCOMPARE(Decrire(p.general.FichiersRecents), "«/n.ctn»|«»|«»|«»|«»");
        QCOMPARE(LireFichier(p.recPath(), Absent),
                 QByteArray("\"/n.ctn\",\"\",\"\",\"\",\"\"\r\n"));

        // The next start reads an emptied file: entries that never held a path.
        p.commandes.EffacerFichiersRecents();
        // A second Programme on the same folder stands for the next start of the program.
        Programme suivant(dossier.path());
        suivant.commandes.LireFichiersRecents();
        QVERIFY(suivant.commandes.AjouterFichierRecent("/m.ctn"));
        QCOMPARE(LireFichier(suivant.recPath(), Absent), QByteArray("\"/m.ctn\",,,,\r\n"));
    }

    // RecPath.opt cannot be written: the list stays as it was, and the open it belongs to
    // fails before touching the catalogue.
    void ecritureImpossible() {
        QTemporaryDir dossier;
        // The settings folder does not exist, so RecPath.opt cannot be created in it.
        Programme p(dossier.filePath("absent"));
        p.general.FichiersRecents[0] = "/a.ctn";
        p.general.FichierCourant = "/actuel.ctn";
        // One root node gives the catalogue a size that shows whether the failed open touched it.
        p.general.catalogue.ajouterRacine("X : /m", "X");
        QSignalSpy titres(&p.commandes, &CommandesFichier::titreChange);

        // The failed add reports false and leaves the slot set just before it untouched.
        QVERIFY(!p.commandes.AjouterFichierRecent("/b.ctn"));
        QCOMPARE(Decrire(p.general.FichiersRecents), "«/a.ctn»|∅|∅|∅|∅");

        p.commandes.Ouvrir("/b.ctn");
        QCOMPARE(p.dialogues.messages.size(), 1);
        QCOMPARE(p.dialogues.messages[0].titre, QStringLiteral("Cartulane - Erreur d'ouverture"));
        QCOMPARE(p.dialogues.messages[0].texte, QStringLiteral("Impossible d'ouvrir /b.ctn"));
        QCOMPARE(p.dialogues.messages[0].icone, Dialogues::Erreur);
        // The catalogue still holds its single node, the current file is unchanged and no title
        // signal was sent.
        QCOMPARE(p.general.catalogue.nombreNoeuds(), 1);
        QCOMPARE(p.general.FichierCourant, QStringLiteral("/actuel.ctn"));
        QVERIFY(titres.isEmpty());

        // Clearing also fails here: it adds a second error message and keeps the list as it was.
        p.commandes.EffacerFichiersRecents();
        QCOMPARE(p.dialogues.messages.size(), 2);
        QCOMPARE(p.dialogues.messages[1].icone, Dialogues::Erreur);
        QCOMPARE(Decrire(p.general.FichiersRecents), "«/a.ctn»|∅|∅|∅|∅");
    }

    // After two adds the deleted file's path is in slot 2 and /autre.ctn in slot 1;
    // OuvrirFichierRecent counts from 1.
    void entreeDontLeFichierAEteSupprime() {
        QTemporaryDir dossier;
        Programme p(dossier.path());
        const QString chemin = dossier.filePath("disparu.ctn");
        EcrireFichier(chemin, "x");
        QVERIFY(p.commandes.AjouterFichierRecent(chemin));
        QVERIFY(p.commandes.AjouterFichierRecent("/autre.ctn"));
        QVERIFY(QFile::remove(chemin));
        // Snapshot of the recents file, used to show that the failed open does not rewrite it.
        const QByteArray recents = LireFichier(p.recPath(), Absent);

        QList<bool> directePendantLecture;
        QList<bool> occupe;
        // Records the busy state at each change, together with OuvertureDirecte at that moment.
        // The test uses this to show the read ran in direct mode and the flag was cleared
        // afterwards.
        connect(&p.general, &General::etatOccupeChange, this, [&](bool etat) {
            occupe.append(etat);
            directePendantLecture.append(p.general.OuvertureDirecte);
        });
        p.commandes.OuvrirFichierRecent(2);

        QCOMPARE(p.dialogues.messages.size(), 1);
        QCOMPARE(p.dialogues.messages[0].titre, QStringLiteral("Cartulane - Erreur d'ouverture"));
        QCOMPARE(p.dialogues.messages[0].texte, "Impossible d'ouvrir " + chemin);
        QCOMPARE(p.dialogues.messages[0].icone, Dialogues::Erreur);
        QVERIFY(!occupe.isEmpty());
        QCOMPARE(occupe.first(), true);
        QCOMPARE(directePendantLecture.first(), true);
        QCOMPARE(occupe.last(), false);
        QVERIFY(!p.general.OuvertureDirecte);
        // After the failed read the current file is the entry's path, and the entry is neither
        // dropped nor moved to the front.
        QCOMPARE(p.general.FichierCourant, chemin);
        QCOMPARE(Decrire(p.general.FichiersRecents), "«/autre.ctn»|«" + chemin + "»|∅|∅|∅");
        QCOMPARE(LireFichier(p.recPath(), Absent), recents);

        // An entry with no path opens nothing.
        p.commandes.OuvrirFichierRecent(3);
        // Slot 3 never held a path and 6 is past the five slots; neither opens anything nor adds a
        // message.
        p.commandes.OuvrirFichierRecent(6);
        QCOMPARE(p.dialogues.messages.size(), 1);
    }

    // Unsaved changes and Yes: the open catalogue goes to its own file, then the entry's
    // file is read, and left as it was.
    void entreeAvecModifications() {
        // First builds catalogue B and saves it to b.ctn, keeping its bytes to show later that
        // opening it does not rewrite it.
        QTemporaryDir dossier;
        Programme p(dossier.path());
        Catalogue &c = p.general.catalogue;
        c.ajouterRacine("B : /b", "B");
        c.ajouterFiche("B : /b/f.txt*1,00*01/02/2002 10:00:00");
        // Processing is switched on before the table is built, and the reread below runs with the
        // same flag on.
        p.general.definirTraitementActif(true);
        c.ConstruireTableFichiers(p.general.contexte(), Catalogue::Progression::Aucune);
        const QString fichierB = dossier.filePath("b.ctn");
        QVERIFY(EcrireCatalogue(c, fichierB, p.general.contexte()));
        const QByteArray octetsB = LireFichier(fichierB, Absent);

        // A new list A with two records, marked unsaved at a.ctn, is the open catalogue when the
        // recent entry for b.ctn is chosen.
        p.commandes.NouvelleListe();
        c.ajouterRacine("A : /a", "A");
        c.ajouterFiche("A : /a/g.txt*2,00*01/02/2002 10:00:00");
        c.ajouterFiche("A : /a/h.txt*3,00*01/02/2002 10:00:00");
        c.ConstruireTableFichiers(p.general.contexte(), Catalogue::Progression::Aucune);
        const QString fichierA = dossier.filePath("a.ctn");
        p.general.FichierCourant = fichierA;
        p.general.ListeEnregistree = false;
        QVERIFY(p.commandes.AjouterFichierRecent(fichierB));
        // The scripted reply answers Yes to the prompt about unsaved changes.
        p.dialogues.reponses = {Dialogues::RepOui};

        p.commandes.OuvrirFichierRecent(1);

        // Two messages come in order: the prompt, then the notice that a.ctn was saved.
        QCOMPARE(p.dialogues.messages.size(), 2);
        QCOMPARE(p.dialogues.messages[0].titre, QStringLiteral("Cartulane"));
        QCOMPARE(p.dialogues.messages[1].texte, "Fichier " + fichierA + " enregistré");
        QCOMPARE(LireFichier(fichierB, Absent), octetsB);
        QCOMPARE(p.general.FichierCourant, fichierB);
        QCOMPARE(c.sources(), QStringList{"B"});
        QCOMPARE(c.nombreFiches(), 1);

        Catalogue relu;
        Contexte contexte;
        contexte.TraitementActif = true;
        // Rereading a.ctn finds both records, which shows A was saved before B replaced it in
        // memory.
        QCOMPARE(LireCatalogue(relu, fichierA, contexte), ResultatLecture::Ok);
        QCOMPARE(relu.nombreFiches(), 2);
    }
};

// QTEST_MAIN is used because Programme creates a QWidget, which needs a widget application.
QTEST_MAIN(TestRecents)
#include "tst_recents.moc"
