/*
 * Runs the cartulane-cli tool end to end and checks four things: its exit codes, its standard
 * output, its error text and the catalogue files it leaves behind. Most cases go through
 * LancerCli, whose result gives the exit code, the raw output bytes, the error lines and text
 * accessors. Cases that need a resource limit, another user, a lock held elsewhere or a failing
 * output device start the executable named by CARTULANE_CLI through QProcess directly.
 * initTestCase builds one shared source tree under dir_, and several slots create catalogues in
 * that same folder. The expected codes are 0 for success, 1 for a refused or failed operation and
 * 2 for a usage mistake.
 */
#include "catalogue/container.h"
#include "support/Fichiers.h"
#include "support/LigneCommande.h"

#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

namespace {

// Sets a file's modification time to a local date and time.
void Dater(const QString &chemin, const QDateTime &quand) {
    // Index 0 is the access time and index 1 the modification time; both get the same whole second
    // with zero nanoseconds.
    const timespec t[2] = {{quand.toSecsSinceEpoch(), 0}, {quand.toSecsSinceEpoch(), 0}};
    // With AT_FDCWD and flags 0, a relative path resolves from the current folder and a symbolic
    // link is followed to its target; 0 means success.
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(chemin).constData(), t, 0), 0);
}

// Local time, so the time the tool lists depends on the TZ that initTestCase sets; the listings
// expect 16:33:17.
const QDateTime kDate(QDate(2002, 6, 20), QTime(16, 33, 17), Qt::LocalTime);

} // namespace

// Each private slot is one test case, and QtTest runs them in declaration order; a slot ending in
// _data supplies the rows its partner runs with. dir_ lives as long as the object, so catalogues
// made by one slot stay on disk for later ones.
class TestCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Set before any tool process starts, so children that inherit this environment read the
        // same local times as the test.
        qputenv("TZ", "Europe/Paris");
        QVERIFY(dir_.isValid());
        source_ = dir_.filePath("cd");
        QVERIFY(QDir().mkpath(source_ + "/Photos"));
        // The tree holds lisezmoi.txt (1536 bytes), Photos/img01.jpg (128 bytes) and a Photos file
        // with a star in its name, which the catalogue cannot store; adding it gives 2 files in 2
        // folders plus one omitted entry.
        EcrireFichier(source_ + "/lisezmoi.txt", QByteArray(1536, 'x'));
        EcrireFichier(source_ + "/Photos/img01.jpg", QByteArray(128, 'y'));
        EcrireFichier(source_ + "/Photos/nom*étoile.jpg", "z");
        Dater(source_ + "/lisezmoi.txt", kDate);
        // These are the refus rows' paths: a star, a carriage return in a parent folder, and a
        // newline; mkpath also makes "c" under "a\rb".
        for (const char *interdit : {"a*b", "a\rb/c", "a\nb"})
            QVERIFY(QDir().mkpath(dir_.filePath(QString("interdits/") + interdit)));
        // Exactly midnight, which ajouterPuisLire expects listed as the date alone.
        Dater(source_ + "/Photos/img01.jpg",
              QDateTime(QDate(2002, 1, 2), QTime(0, 0), Qt::LocalTime));
    }

    // Adding, listing and printing the stored text of a new catalogue.
    void ajouterPuisLire() {
        const QString ctn = dir_.filePath("nouveau.ctn");
        // The name " Disque1 " is stored trimmed as "Disque1", as the folder keys below show.
        const SortieCli a = LancerCli({"ajouter", ctn, " Disque1 ", source_});
        QCOMPARE(a.code, 0);
        // lisezmoi.txt and img01.jpg are the 2 files, the root and Photos the 2 folders; the
        // starred name is the one entry reported on stderr.
        QCOMPARE(a.texte(), QString("Terminé 2 fichiers dans 2 dossiers\n"));
        QCOMPARE(a.erreur(),
                 QString("Cartulane - Entrées omises: 1 entrée n'a pas été cataloguée : son nom "
                         "contient « * » ou un saut de ligne, que le catalogue ne peut pas "
                         "enregistrer, ou elle a disparu pendant la lecture.\nUn dossier omis "
                         "l'est avec tout son contenu.\n"));
        QVERIFY(QFile::exists(ctn));
        QVERIFY(!QFile::exists(ctn + "tmp"));

        // A folder key is the source name, " : " and the folder's full path, one per line in
        // catalogue order.
        const SortieCli d = LancerCli({"dossiers", ctn});
        QCOMPARE(d.code, 0);
        QCOMPARE(d.texte(), "Disque1 : " + source_ + "\nDisque1 : " + source_ + "/Photos\n");
        QVERIFY(d.erreurs.isEmpty());

        // lister shows only that folder's own files, tab-separated: name, size in KiB with two
        // decimals and a comma (1536 / 1024 = 1,50), then local date and time.
        const SortieCli l = LancerCli({"lister", ctn, "Disque1 : " + source_});
        QCOMPARE(l.code, 0);
        QCOMPARE(l.texte(), QString("lisezmoi.txt\t1,50\t20/06/2002 16:33:17\n"));
        const SortieCli p = LancerCli({"lister", ctn, "Disque1 : " + source_ + "/Photos"});
        // 128 bytes is 0.125 KiB, expected as 0,12; the midnight time is expected without a time
        // of day.
        QCOMPARE(p.texte(), QString("img01.jpg\t0,12\t02/01/2002\n"));

        // texte must print the stored text byte for byte, so the test decompresses the file itself
        // and compares; the text uses CRLF line ends and star-separated fields.
        const SortieCli t = LancerCli({"texte", ctn});
        QCOMPARE(t.code, 0);
        QTemporaryDir tmp;
        // A separate temporary folder keeps the decompressed copy out of dir_.
        QVERIFY(DecompresserFichier(ctn, tmp.filePath("t")).ok);
        QCOMPARE(t.sortie, LireFichier(tmp.filePath("t")));
        QVERIFY(t.sortie.startsWith("Cartulane 1.1\r\n"));
        QVERIFY(t.texte().contains("Disque1 : " + source_ +
                                   "/lisezmoi.txt*1,50*20/06/2002 16:33:17\r\n"));
    }

    // The regional settings come from the environment.
    void parametresRegionaux() {
        const QString ctn = dir_.filePath("anglais.ctn");
        // The second LancerCli argument is the locale the tool runs under; with en_US the size
        // takes a point and the date the US short form.
        QCOMPARE(LancerCli({"ajouter", ctn, "CD", source_}, "en_US.UTF-8").code, 0);
        const SortieCli l = LancerCli({"lister", ctn, "CD : " + source_}, "en_US.UTF-8");
        QCOMPARE(l.texte(), QString("lisezmoi.txt\t1.50\t6/20/02 4:33:17 PM\n"));
    }

    void sansSousDossiersEtCheminRelatif() {
        const QString ctn = dir_.filePath("plat.ctn");
        // The third argument is the working folder: from dir_, "cd/." names source_, and the
        // stored key is the absolute path without "/.".
        const SortieCli a = LancerCli({"ajouter", ctn, "Plat", "cd/.", "--sans-sous-dossiers"},
                                      "fr_FR.UTF-8", dir_.path());
        QCOMPARE(a.code, 0);
        // Only the root is walked: lisezmoi.txt in one folder, and the starred file in Photos is
        // never reached, so no omission warning.
        QCOMPARE(a.texte(), QString("Terminé 1 fichiers dans 1 dossiers\n"));
        QVERIFY(a.erreurs.isEmpty());
        QCOMPARE(LancerCli({"dossiers", ctn}).texte(), "Plat : " + source_ + "\n");
    }

    // The add dialog's checks, in its order; a refusal leaves the catalogue file as it was.
    void refus_data() {
        // The path column is empty where the row means source_; message is the whole stderr text
        // expected.
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<QString>("message");
        const QString nonPret = "Cartulane - Non prêt: Le lecteur choisis n'est pas prêt ou "
                                "n'existe pas.\n";
        const QString sansNom =
            "Cartulane - Données incomplètes: Veuillez taper un nom pour la source.\n";
        const QString incorrect = "Cartulane - Nom incorrect: Le nom de la source ne peut "
                                  "contenir aucun des caractères \\ : * [ ] ni de saut de "
                                  "ligne.\n";
        // Every key below such a root would hold the character: the file could not be read.
        const QString chemin = "Cartulane - Chemin incorrect: Ce dossier ne peut pas être "
                               "ajouté : son chemin contient %1, que le catalogue ne peut pas "
                               "enregistrer.\n";
        // The rows follow the dialog's check order: a missing folder wins over an empty name, and
        // a bad path character wins over a bad name.
        QTest::newRow("dossier absent") << "X"
                                        << "/cartulane/absent" << nonPret;
        // Drive and network share forms name no folder on this system, so they fail as a missing
        // folder does.
        QTest::newRow("chemin windows") << "X"
                                        << "C:\\Photos" << nonPret;
        QTest::newRow("réseau") << "X"
                                << "\\\\serveur\\partage" << nonPret;
        QTest::newRow("non prêt avant le nom") << ""
                                               << "/cartulane/absent" << nonPret;
        QTest::newRow("étoile dans le chemin")
            << "X" << dir_.filePath("interdits/a*b") << chemin.arg("le caractère « * »");
        QTest::newRow("retour chariot dans le chemin")
            << "X" << dir_.filePath("interdits/a\rb/c") << chemin.arg("un retour chariot");
        QTest::newRow("saut de ligne dans le chemin")
            << "X" << dir_.filePath("interdits/a\nb") << chemin.arg("un saut de ligne");
        QTest::newRow("chemin avant le nom")
            << "" << dir_.filePath("interdits/a*b") << chemin.arg("le caractère « * »");
        // A name of spaces is empty once trimmed; the reserved name Cartulane gets the same
        // "incomplete" message.
        QTest::newRow("nom vide") << "   "
                                  << "" << sansNom;
        QTest::newRow("nom réservé") << "Cartulane"
                                     << "" << sansNom;
        // Colon, star, brackets, backslash and newline in a name all give the one "incorrect"
        // message.
        QTest::newRow("deux-points") << "a:b"
                                     << "" << incorrect;
        QTest::newRow("étoile") << "a*b"
                                << "" << incorrect;
        QTest::newRow("crochets") << "a[1]"
                                  << "" << incorrect;
        QTest::newRow("barre inverse") << "a\\b"
                                       << "" << incorrect;
        QTest::newRow("retour à la ligne") << "a\nb"
                                           << "" << incorrect;
        // Existant is the first source put in refus.ctn, so only that catalogue refuses it.
        QTest::newRow("nom existant") << "Existant"
                                      << ""
                                      << "Cartulane - Nom existant: Nom de la source déjà "
                                         "utilisé.\n";
    }
    void refus() {
        QFETCH(QString, nom);
        QFETCH(QString, chemin);
        QFETCH(QString, message);
        const QString ctn = dir_.filePath("refus.ctn");
        // refus.ctn is created on the first row and reused by every later row.
        if (!QFile::exists(ctn))
            QCOMPARE(LancerCli({"ajouter", ctn, "Existant", source_}).code, 0);
        // Bytes before the refused add, compared afterwards to show the file was not rewritten.
        const QByteArray avant = LireFichier(ctn);
        const SortieCli s = LancerCli({"ajouter", ctn, nom, chemin.isEmpty() ? source_ : chemin});
        // A refusal is code 1, not the usage code 2, and prints nothing on stdout.
        QCOMPARE(s.code, 1);
        QCOMPARE(s.erreur(), message);
        QVERIFY(s.sortie.isEmpty());
        QCOMPARE(LireFichier(ctn), avant);
        // The untouched catalogue must still open.
        QCOMPARE(LancerCli({"dossiers", ctn}).code, 0);

        const QString neuf = dir_.filePath("jamais.ctn");
        // The same add against a catalogue that does not exist: every row but Existant fails and
        // creates no file; Existant is a new name there, so it succeeds and the file is removed
        // for the next row.
        QCOMPARE(LancerCli({"ajouter", neuf, nom, chemin.isEmpty() ? source_ : chemin}).code,
                 nom == "Existant" ? 0 : 1);
        QCOMPARE(QFile::exists(neuf), nom == "Existant");
        QFile::remove(neuf);
    }

    // Names are compared exactly: "cartulane" and "CD10" beside "CD1" are new names.
    void nomsAcceptes() {
        const QString ctn = dir_.filePath("noms.ctn");
        // All four are accepted although CD1 is a prefix of CD10 and cartulane differs from the
        // reserved name only by case.
        for (const char *nom : {"CD1", "CD10", "cartulane", "Cartulane 2"})
            QCOMPARE(LancerCli({"ajouter", ctn, nom, source_}).code, 0);
        const SortieCli d = LancerCli({"dossiers", ctn});
        // 4 sources of 2 folders each (root and Photos) give 8 keys, one per line.
        QCOMPARE(d.texte().count(QLatin1Char('\n')), 8);
    }

    // As in the add dialog, only spaces are cut from the name and the path: a tab belongs
    // to them, so "dossier\t" is walked, not its neighbour "dossier".
    void seulsLesEspacesRetires() {
        QTemporaryDir d;
        QVERIFY(QDir().mkpath(d.filePath("dossier")));
        // Two folders that differ only by a trailing tab; trimming the tab would walk the wrong
        // one.
        QVERIFY(QDir().mkpath(d.filePath("dossier\t")));
        const QString ctn = d.filePath("blancs.ctn");
        const SortieCli a =
            LancerCli({"ajouter", ctn, " Cartulane\t ", "  " + d.filePath("dossier\t") + " "});
        QCOMPARE(a.code, 0);
        QCOMPARE(LancerCli({"dossiers", ctn}).texte(),
                 "Cartulane\t : " + d.filePath("dossier\t") + "\n");
        // The stored name has its tab: "Cartulane" is unknown, while " Cartulane\t" matches once
        // its spaces are cut.
        QCOMPARE(LancerCli({"supprimer", ctn, "Cartulane"}).code, 1);
        QCOMPARE(LancerCli({"supprimer", ctn, " Cartulane\t"}).code, 0);

        // A version 1.0 text catalogue whose file name has a tab before ".ctn".
        EcrireFichier(d.filePath("cd\t.ctn"),
                      "Cartulane 1.0\r\nV : /v*V*[Racine]\r\n[Fichiers]\r\n");
        const SortieCli c = LancerCli({"convertir", " " + d.filePath("cd\t.ctn") + " "});
        QCOMPARE(c.code, 0);
        // The padding spaces are cut and the copy is named by adding " 1" before the extension,
        // tab kept: "cd\t.ctn" gives "cd\t 1.ctn".
        QVERIFY(QFile::exists(d.filePath("cd\t 1.ctn")));
    }

    void supprimer() {
        const QString ctn = dir_.filePath("suppr.ctn");
        // CD1 and CD10 share a prefix, and "CD" below must match neither.
        QCOMPARE(LancerCli({"ajouter", ctn, "CD1", source_}).code, 0);
        QCOMPARE(LancerCli({"ajouter", ctn, "CD10", source_}).code, 0);

        const QByteArray avant = LireFichier(ctn);
        const SortieCli inconnu = LancerCli({"supprimer", ctn, "CD"});
        QCOMPARE(inconnu.code, 1);
        QCOMPARE(inconnu.erreur(), QString("Cartulane - Source inconnue: Le catalogue ne "
                                           "contient aucune source nommée CD.\n"));
        QCOMPARE(LireFichier(ctn), avant);

        const SortieCli s = LancerCli({"supprimer", ctn, "CD1"});
        QCOMPARE(s.code, 0);
        // The counts are what the catalogue still holds: CD10's 2 files in 2 folders;
        // finDesOptions confirms it, where removing a one-file source prints zero.
        QCOMPARE(s.texte(), QString("2 fichiers dans 2 dossiers\n"));
        QCOMPARE(LancerCli({"dossiers", ctn}).texte(),
                 "CD10 : " + source_ + "\nCD10 : " + source_ + "/Photos\n");
        const SortieCli t = LancerCli({"texte", ctn});
        QVERIFY(!t.texte().contains("CD1 : "));
        // CD10's 2 folder records and 2 file records each start with "CD10 : ", and "CD1 : "
        // cannot occur inside that text.
        QCOMPARE(t.texte().count("CD10 : "), 4);

        QCOMPARE(LancerCli({"supprimer", ctn, "CD10"}).texte(),
                 QString("0 fichiers dans 0 dossiers\n"));
        // Removing the last source leaves a catalogue with no folder keys.
        QCOMPARE(LancerCli({"dossiers", ctn}).texte(), QString());
    }

    // A tree changed in every way: one row per change, then the summary; the catalogue is
    // saved; refusals leave the file as it was.
    void actualiser() {
        const QString arbre = dir_.filePath("actualise");
        QVERIFY(QDir().mkpath(arbre + "/ancien"));
        EcrireFichier(arbre + "/garde.txt", QByteArray(10, 'a'));
        EcrireFichier(arbre + "/taille.txt", QByteArray(1024, 'a'));
        EcrireFichier(arbre + "/parti.txt", QByteArray(10, 'a'));
        EcrireFichier(arbre + "/ancien/x.txt", QByteArray(10, 'a'));
        // Three 10-byte files and one of 1024 bytes, all dated kDate, so later differences come
        // only from the changes made below.
        for (const char *f : {"/garde.txt", "/taille.txt", "/parti.txt", "/ancien/x.txt"})
            Dater(arbre + f, kDate);
        const QString ctn = dir_.filePath("actualise.ctn");
        QCOMPARE(LancerCli({"ajouter", ctn, "Avant", source_}).code, 0);
        // Cle sits between two other sources, so the later key listing can show that it keeps its
        // place.
        QCOMPARE(LancerCli({"ajouter", ctn, "Cle", arbre}).code, 0);
        QCOMPARE(LancerCli({"ajouter", ctn, "Apres", source_}).code, 0);

        EcrireFichier(arbre + "/taille.txt", QByteArray(2048, 'a'));
        // The write moved the date, so it is reset: taille.txt differs only in size, 1024 to 2048
        // bytes.
        Dater(arbre + "/taille.txt", kDate);
        // garde.txt differs only in date; its size stays 10 bytes.
        Dater(arbre + "/garde.txt", QDateTime(QDate(2003, 1, 1), QTime(0, 0), Qt::LocalTime));
        // With parti.txt and ancien removed and nouveau added with a 512-byte file, the summary
        // expects 1 folder added, 1 removed, 1 file added, 2 removed and 2 modified.
        QVERIFY(QFile::remove(arbre + "/parti.txt"));
        QVERIFY(QDir(arbre + "/ancien").removeRecursively());
        QVERIFY(QDir().mkpath(arbre + "/nouveau"));
        EcrireFichier(arbre + "/nouveau/n.txt", QByteArray(512, 'a'));
        Dater(arbre + "/nouveau/n.txt", kDate);

        const QString p = "Cle : " + arbre;
        // The spaces around the name are cut, so it matches Cle.
        const SortieCli s = LancerCli({"actualiser", ctn, " Cle "});
        QCOMPARE(s.erreur(), QString());
        QCOMPARE(s.code, 0);
        QStringList lignes = s.texte().split('\n');
        // The output ends with a newline, so splitting leaves an empty last item; the one before
        // it is the summary.
        QCOMPARE(lignes.takeLast(), QString());
        QCOMPARE(lignes.takeLast(),
                 QString("Source [ Cle ] actualisée : 1 dossiers ajoutés, 1 dossiers supprimés, "
                         "1 fichiers ajoutés, 2 fichiers supprimés, 2 fichiers modifiés"));
        // Each row holds a sign, the kind, the key path, then size and date; a modified file has
        // its old and new pair. 10 bytes is about 0.0098 KiB, expected as 0,01; 512 bytes is 0,50.
        QStringList attendu{
            "+\tdossier\t" + p + "/nouveau",
            "-\tdossier\t" + p + "/ancien",
            "+\tfichier\t" + p + "/nouveau/n.txt\t0,50\t20/06/2002 16:33:17",
            "-\tfichier\t" + p + "/parti.txt\t0,01\t20/06/2002 16:33:17",
            "-\tfichier\t" + p + "/ancien/x.txt\t0,01\t20/06/2002 16:33:17",
            "~\tfichier\t" + p + "/garde.txt\t0,01\t20/06/2002 16:33:17\t0,01\t01/01/2003",
            "~\tfichier\t" + p +
                "/taille.txt\t1,00\t20/06/2002 16:33:17\t2,00\t20/06/2002 16:33:17"};
        // The order within a kind is the file system's.
        QCOMPARE(lignes.mid(0, 2), attendu.mid(0, 2));
        // Only the first two rows have a fixed order, folder added then folder removed; the rest
        // are compared after sorting both lists.
        lignes.sort();
        attendu.sort();
        QCOMPARE(lignes, attendu);
        // Cle's keys now hold nouveau, not ancien, and stay between Avant's and Apres's.
        QCOMPARE(LancerCli({"dossiers", ctn}).texte(),
                 "Avant : " + source_ + "\nAvant : " + source_ + "/Photos\n" + p + "\n" + p +
                     "/nouveau\nApres : " + source_ + "\nApres : " + source_ + "/Photos\n");

        // Nothing changed since: the summary alone.
        const SortieCli rien = LancerCli({"actualiser", ctn, "Cle"});
        QCOMPARE(rien.code, 0);
        QCOMPARE(rien.texte(), QString("Source [ Cle ] actualisée : aucun changement\n"));

        // Without subfolders, the folder below goes.
        const SortieCli plat = LancerCli({"actualiser", ctn, "Cle", "--sans-sous-dossiers"});
        QCOMPARE(plat.code, 0);
        // Without subfolders, nouveau leaves the catalogue: its folder row comes first, then its
        // file row.
        QVERIFY(plat.texte().startsWith("-\tdossier\t" + p + "/nouveau\n-\tfichier\t" + p +
                                        "/nouveau/n.txt\t"));

        // Bytes after the flat update; each refusal below must leave them unchanged.
        const QByteArray avant = LireFichier(ctn);
        // Names are compared with case, so "cle" is not "Cle".
        const SortieCli inconnue = LancerCli({"actualiser", ctn, "cle"});
        QCOMPARE(inconnue.code, 1);
        QCOMPARE(inconnue.erreur(), QString("Cartulane - Source inconnue: Le catalogue ne "
                                            "contient aucune source nommée cle.\n"));
        QVERIFY(QDir(arbre).removeRecursively());
        // With the tree gone, the update is refused as "not ready" instead of emptying the source,
        // and nothing reaches stdout.
        const SortieCli absente = LancerCli({"actualiser", ctn, "Cle"});
        QCOMPARE(absente.code, 1);
        QCOMPARE(absente.erreur(), QString("Cartulane - Non prêt: Le lecteur choisis n'est pas "
                                           "prêt ou n'existe pas.\n"));
        QVERIFY(absente.sortie.isEmpty());
        QCOMPARE(LireFichier(ctn), avant);
        // A missing name or an unknown option is a usage mistake, code 2.
        QCOMPARE(LancerCli({"actualiser", ctn}).code, 2);
        QCOMPARE(LancerCli({"actualiser", ctn, "Cle", "--tout"}).code, 2);
    }

    // A mistake gets one line saying what is wrong and one saying where the help is;
    // nothing is read or written.
    void mauvaisUsage_data() {
        // Each row holds the arguments and the first stderr line; the second line is always the
        // pointer to --help.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("rien") << QStringList() << "Commande manquante.";
        QTest::newRow("commande inconnue")
            << QStringList{"ouvrir", "x.ctn"} << "Commande inconnue : ouvrir";
        // Options come after the command, so one placed before it is unknown.
        QTest::newRow("option avant la commande")
            << QStringList{"--verbeux", "dossiers", "x.ctn"} << "Option inconnue : --verbeux";
        QTest::newRow("ajouter incomplet")
            << QStringList{"ajouter", "x.ctn", "Nom"}
            << "ajouter attend un catalogue, un nom de source et un dossier.";
        QTest::newRow("option inconnue")
            << QStringList{"ajouter", "x.ctn", "Nom", "/tmp", "--recursif"}
            << "Option inconnue : --recursif";
        QTest::newRow("option courte inconnue")
            << QStringList{"dossiers", "-x", "x.ctn"} << "Option inconnue : -x";
        // Each command accepts only its own options, so --lecteur is unknown to dossiers.
        QTest::newRow("option d'une autre commande")
            << QStringList{"dossiers", "x.ctn", "--lecteur", "CD"} << "Option inconnue : --lecteur";
        QTest::newRow("lister sans clé") << QStringList{"lister", "x.ctn"}
                                         << "lister attend un catalogue et une clé de dossier.";
        // An argument of spaces counts as missing once trimmed.
        QTest::newRow("convertir vide")
            << QStringList{"convertir", "  "} << "convertir attend un fichier.";
        QTest::newRow("texte en trop")
            << QStringList{"texte", "a.ctn", "b.ctn"} << "texte attend un catalogue.";
        QTest::newRow("version avec valeur")
            << QStringList{"--version=2"} << "L'option --version ne prend pas de valeur.";
    }
    void mauvaisUsage() {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QTemporaryDir vide;
        // The tool runs in an empty folder, so the relative x.ctn names a file there; the folder
        // must still be empty afterwards, so nothing at all was created.
        const SortieCli s = LancerCli(args, QStringLiteral("fr_FR.UTF-8"), vide.path());
        QCOMPARE(s.code, 2);
        QVERIFY(s.sortie.isEmpty());
        QCOMPARE(s.erreur(), message + "\nEssayez « cartulane-cli --help ».\n");
        QVERIFY(QDir(vide.path()).isEmpty());
    }

    // The whole help only on request, on stdout; each command's help lists its options.
    void aide_data() {
        // debut is how stdout must begin, and each item of lignes must appear there as a whole
        // line.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("debut");
        QTest::addColumn<QStringList>("lignes");
        // A sample of the general help: only these lines are checked.
        const QStringList generale{"Usage : cartulane-cli COMMANDE ARGUMENTS...",
                                   "  ajouter CATALOGUE NOM CHEMIN [--sans-sous-dossiers]",
                                   "  doubles CATALOGUE [--nom N] [--taille T] [--date D] "
                                   "[--lecteur NOM] [--tous]",
                                   "  actualiser CATALOGUE NOM [--sans-sous-dossiers]",
                                   "  --version   Affiche le nom et la version du programme."};
        QTest::newRow("--help") << QStringList{"--help"} << "Usage : cartulane-cli COMMANDE"
                                << generale;
        // "-h" and the command "aide" give the same general help as --help.
        QTest::newRow("-h") << QStringList{"-h"} << "Usage : cartulane-cli COMMANDE" << generale;
        QTest::newRow("aide") << QStringList{"aide"} << "Usage : cartulane-cli COMMANDE"
                              << generale;
        const QStringList rechercher{
            "Usage : cartulane-cli rechercher CATALOGUE TEXTE [--dossiers] [--les-deux]",
            "                      [--lecteur NOM] [--generique] [--taille-min KO]",
            "  --dossiers             Cherche les dossiers au lieu des fichiers.",
            "  --jusqu-au JJ/MM/AAAA  Retient les fichiers modifiés ce jour-là ou avant.",
            "  -h, --help             Affiche cette aide."};
        const QString debut = "Usage : cartulane-cli rechercher ";
        // Help for one command is asked four ways: after it, among its arguments (shown instead of
        // running the search), before it, or as "aide rechercher".
        QTest::newRow("commande --help")
            << QStringList{"rechercher", "--help"} << debut << rechercher;
        QTest::newRow("arguments et -h")
            << QStringList{"rechercher", "x.ctn", "-h", "texte"} << debut << rechercher;
        QTest::newRow("--help commande")
            << QStringList{"--help", "rechercher"} << debut << rechercher;
        QTest::newRow("aide commande") << QStringList{"aide", "rechercher"} << debut << rechercher;
        // A command without options prints its usage line and a description.
        QTest::newRow("sans option")
            << QStringList{"dossiers", "--help"} << "Usage : cartulane-cli dossiers CATALOGUE\n"
            << QStringList{"Affiche la clé de chaque dossier, dans l'ordre du catalogue."};
    }
    void aide() {
        QFETCH(QStringList, args);
        QFETCH(QString, debut);
        QFETCH(QStringList, lignes);
        const SortieCli s = LancerCli(args);
        QCOMPARE(s.code, 0);
        QVERIFY(s.erreurs.isEmpty());
        // On failure the whole output is printed, to show what came instead.
        QVERIFY2(s.texte().startsWith(debut), qPrintable(s.texte()));
        const QStringList sortie = s.texte().split('\n');
        for (const QString &ligne : lignes)
            QVERIFY2(sortie.contains(ligne), qPrintable(ligne));
        // Every line fits in 79 columns, except usage lines, which may run longer.
        for (const QString &ligne : sortie)
            QVERIFY2(ligne.size() <= 79 || ligne.startsWith("Usage : "), qPrintable(ligne));
    }

    void version() {
        const SortieCli s = LancerCli({"--version"});
        QCOMPARE(s.code, 0);
        QCOMPARE(s.texte(), QString("cartulane-cli 1.1\n"));
        QVERIFY(s.erreurs.isEmpty());
    }

    // After "--", names and keys that begin with a dash are arguments.
    void finDesOptions() {
        QTemporaryDir d;
        QVERIFY(QDir().mkpath(d.filePath("-tiret")));
        EcrireFichier(d.filePath("-tiret/-a.txt"), "a");
        const QString ctn = d.filePath("-t.ctn");
        // "--" ends the options, so "-S" is taken as the source name.
        QCOMPARE(LancerCli({"ajouter", "--", ctn, "-S", d.filePath("-tiret")}).code, 0);
        // The folder key begins with a dash as well, so it too comes after "--".
        const SortieCli l = LancerCli({"lister", ctn, "--", "-S : " + d.filePath("-tiret")});
        QCOMPARE(l.code, 0);
        QVERIFY(l.texte().startsWith("-a.txt\t"));
        QCOMPARE(LancerCli({"supprimer", ctn, "--", "-S"}).texte(),
                 QString("0 fichiers dans 0 dossiers\n"));
    }

    // A missing, foreign or damaged file is refused with a message, never a crash, and
    // an add does not overwrite it.
    void fichiersIllisibles_data() {
        // An empty contenu means no file; "tronque" and "emballe" choose the two files built in
        // the slot; any other value is written as is. titre is the prefix each error must start
        // with.
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<QString>("titre");
        QTest::newRow("absent") << QByteArray() << "Cartulane - Erreur d'ouverture";
        QTest::newRow("texte étranger") << QByteArray("Bonjour\r\n") << "Cartulane - ";
        // Eight raw bytes per row; the slot checks only that they are refused with a message.
        QTest::newRow("octets au hasard")
            << QByteArray("\x10\x00\x00\x00\x78\x9c\xff\xff", 8) << "Cartulane - ";
        QTest::newRow("longueur énorme")
            << QByteArray("\xff\xff\xff\x7f\x78\x9c\x03\x00", 8) << "Cartulane - ";
        QTest::newRow("catalogue tronqué") << QByteArray("tronque") << "Cartulane - ";
        QTest::newRow("autre en-tête") << QByteArray("emballe") << "Cartulane - Format non reconnu";
    }
    void fichiersIllisibles() {
        QFETCH(QByteArray, contenu);
        QFETCH(QString, titre);
        QTemporaryDir d;
        const QString ctn = d.filePath("x.ctn");
        if (contenu == "tronque") {
            // A real catalogue cut to half its bytes.
            QCOMPARE(LancerCli({"ajouter", ctn, "S", source_}).code, 0);
            const QByteArray entier = LireFichier(ctn);
            EcrireFichier(ctn, entier.left(entier.size() / 2));
        } else if (contenu == "emballe") {
            // A valid text under another header, compressed at level 9 with CompresserFichier, so
            // only the header is wrong.
            EcrireFichier(d.filePath("liste.txt"),
                          "Liste 1.1\r\nS : /x*S*[Racine]\r\n[Fichiers]\r\n");
            QVERIFY(CompresserFichier(d.filePath("liste.txt"), ctn, 9).ok);
        } else if (!contenu.isEmpty()) {
            EcrireFichier(ctn, contenu);
        }
        // For the absent row this reads a missing file; the same call after each command must give
        // the same result.
        const QByteArray avant = LireFichier(ctn);
        // A missing catalogue is a new one for "ajouter" only.
        QList<QStringList> commandes{
            {"dossiers", ctn}, {"lister", ctn, "S : /x"}, {"texte", ctn}, {"supprimer", ctn, "S"}};
        // Only when a file exists, since a missing catalogue is a valid target for ajouter.
        if (!contenu.isEmpty())
            commandes.append({"ajouter", ctn, "Nouveau", source_});
        for (const QStringList &args : commandes) {
            const SortieCli s = LancerCli(args);
            // Each command fails with code 1, starts its message with the row's title, leaves the
            // bytes as they were and creates no missing file.
            QCOMPARE(s.code, 1);
            QVERIFY2(s.erreur().startsWith(titre), qPrintable(args.first() + ": " + s.erreur()));
            QCOMPARE(LireFichier(ctn), avant);
            QCOMPARE(QFile::exists(ctn), !contenu.isEmpty());
        }
        if (titre == "Cartulane - Format non reconnu")
            QCOMPARE(LancerCli({"dossiers", ctn}).erreur(),
                     QString("Cartulane - Format non reconnu: Fichier endommagé ou mauvaise "
                             "version\nImpossible de lire ce fichier.\n"));
        if (contenu.isEmpty())
            QCOMPARE(LancerCli({"dossiers", ctn}).erreur(),
                     "Cartulane - Erreur d'ouverture: Impossible d'ouvrir " + ctn + "\n");
    }

    // A small file of millions of empty lines, or of lines without a star, opens within a
    // small memory bound: such lines are no records and cost nothing to keep. The tool
    // runs with 300 MB of address space; keeping those 40 million lines took far more.
    void lignesVidesSansMemoire() {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer reserves more address space than the bound.");
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
        QSKIP("AddressSanitizer reserves more address space than the bound.");
#endif
#endif
        QTemporaryDir d;
        const QString ctn = d.filePath("vide.ctn");
        // 30 million empty lines (60 MB) and 10 million lines "a" with no star (30 MB), then one
        // file record that lister must still find.
        const QByteArray texte = "Cartulane 1.1\r\nS : /x*S*[Racine]\r\n[Fichiers]\r\n" +
                                 QByteArray("\r\n").repeated(30'000'000) +
                                 QByteArray("a\r\n").repeated(10'000'000) +
                                 "S : /x/f*1,00*01/01/2001\r\n";
        // compressBound is the largest possible compressed size; 4 extra bytes in front are kept
        // for a length.
        uLongf taille = compressBound(uLong(texte.size()));
        QByteArray paquet(qsizetype(taille) + 4, '\0');
        // The data goes after the 4-byte prefix, and taille becomes the real compressed size.
        QCOMPARE(compress2(reinterpret_cast<Bytef *>(paquet.data() + 4), &taille,
                           reinterpret_cast<const Bytef *>(texte.constData()), uLong(texte.size()),
                           Z_BEST_SPEED),
                 Z_OK);
        // Shrinks the buffer to the prefix plus the real size.
        paquet.resize(qsizetype(taille) + 4);
        // The prefix is the uncompressed length as a little-endian 32-bit integer; about 90
        // million fits.
        qToLittleEndian<qint32>(qint32(texte.size()), paquet.data());
        EcrireFichier(ctn, paquet);
        // Repeated lines compress well, so under 1 MiB on disk expands to about 90 MB.
        QVERIFY(paquet.size() < 1024 * 1024);

        QProcess p;
        // sh -c passes the tool as $0 and the catalogue as $1; ulimit -v caps the address space at
        // 300000 kilobytes, and exec makes the tool itself the limited process, whose exit code is
        // checked.
        p.start("/bin/sh", {"-c", "ulimit -v 300000 && exec \"$0\" lister \"$1\" \"S : /x\"",
                            QStringLiteral(CARTULANE_CLI), ctn});
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        // The only file record under "S : /x" is f, listed first with a tab after its name.
        QCOMPARE(p.readAllStandardOutput().left(2), QByteArray("f\t"));
    }

    // A disk too full for the new catalogue: the add fails and the old file stays whole,
    // even when the last bytes would only have failed as the file was closed.
    void disquePlein() {
        QTemporaryDir d;
        const QString ctn = d.filePath("plein.ctn");
        QCOMPARE(LancerCli({"ajouter", ctn, "A", source_}).code, 0);
        // The catalogue with source A only, compared after the failed add.
        const QByteArray ancien = LireFichier(ctn);
        QVERIFY(QDir().mkpath(d.filePath("b")));
        // 400 one-byte files with varied names under b give the new catalogue far more to write
        // than the old one.
        for (int i = 0; i < 400; ++i)
            EcrireFichier(d.filePath("b/fichier_" + QString::number(i * 7919) + ".txt"), "x");
        QProcess p;
        // 2 KiB at most per file: the new catalogue needs more, but less than Qt buffers.
        p.start("/bin/sh",
                {"-c", "trap '' XFSZ; ulimit -f 2 && exec \"$0\" ajouter \"$1\" B \"$2\"",
                 QStringLiteral(CARTULANE_CLI), ctn, d.filePath("b")});
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        // A normal exit with code 1, and the old catalogue byte for byte.
        QCOMPARE(p.exitCode(), 1);
        QCOMPARE(LireFichier(ctn), ancien);
    }

    // Two adds to one catalogue at once: the second waits for the first, and both sources
    // are kept.
    void deuxAjoutsEnMemeTemps() {
        QTemporaryDir d;
        for (const char *nom : {"a", "b"}) {
            QVERIFY(QDir().mkpath(d.filePath(nom)));
            // 1500 files per tree so each add takes long enough for the two to overlap.
            for (int i = 0; i < 1500; ++i)
                EcrireFichier(d.filePath(QString(nom) + "/f" + QString::number(i)), "x");
        }
        // Three rounds, each on a new catalogue, since one round may not make the adds meet.
        for (int essai = 0; essai < 3; ++essai) {
            const QString ctn = d.filePath("commun" + QString::number(essai) + ".ctn");
            QProcess premier;
            QProcess second;
            premier.start(QStringLiteral(CARTULANE_CLI), {"ajouter", ctn, "A", d.filePath("a")});
            // Both start without waiting for each other, so the second may reach the catalogue
            // while the first still holds it.
            second.start(QStringLiteral(CARTULANE_CLI), {"ajouter", ctn, "B", d.filePath("b")});
            QVERIFY(premier.waitForFinished(120000));
            QVERIFY(second.waitForFinished(120000));
            QCOMPARE(premier.exitCode(), 0);
            QCOMPARE(second.exitCode(), 0);
            const SortieCli s = LancerCli({"dossiers", ctn});
            QCOMPARE(s.code, 0);
            // Both sources present means neither add wrote over the other's result.
            QVERIFY2(s.texte().contains("A : " + d.filePath("a") + "\n") &&
                         s.texte().contains("B : " + d.filePath("b") + "\n"),
                     qPrintable(s.texte()));
            // No lock file is left beside the catalogue once both are done.
            QVERIFY(!QFile::exists(ctn + ".lock"));
        }
    }

    // A writer that does not finish in time: the second one gives up with a message and
    // changes nothing. A lock left by a writer that died is taken over.
    void catalogueOccupe() {
        QTemporaryDir d;
        const QString ctn = d.filePath("occupe.ctn");
        QCOMPARE(LancerCli({"ajouter", ctn, "S", source_}).code, 0);
        const QByteArray avant = LireFichier(ctn);
        {
            // This process holds the lock for the whole block, so the tool cannot get it.
            QLockFile verrou(ctn + ".lock");
            QVERIFY(verrou.lock());
            // The tool gives up with code 1 and the "busy" message, naming the catalogue, and the
            // file stays unchanged.
            const SortieCli s = LancerCli({"ajouter", ctn, "T", source_});
            QCOMPARE(s.code, 1);
            QCOMPARE(s.erreur(), "Cartulane - Catalogue occupé: Le catalogue " + ctn +
                                     " est en cours de modification par un autre programme.\n"
                                     "Réessayez quand il aura fini.\n");
            QCOMPARE(LireFichier(ctn), avant);
        }
        const pid_t enfant = ::fork();
        // The child takes the lock and leaves through _exit, which runs no destructors, so the
        // lock file stays behind naming a process that is gone.
        if (enfant == 0) {
            QLockFile abandonne(ctn + ".lock");
            ::_exit(abandonne.lock() ? 0 : 1);
        }
        int statut = 0;
        // Waiting reaps the child, so its PID names no live process; status 0 means it did get the
        // lock.
        QCOMPARE(::waitpid(enfant, &statut, 0), enfant);
        QCOMPARE(statut, 0);
        // The stale lock is still there; supprimer takes it over, succeeds and removes it.
        QVERIFY(QFile::exists(ctn + ".lock"));
        QCOMPARE(LancerCli({"supprimer", ctn, "S"}).code, 0);
        QVERIFY(!QFile::exists(ctn + ".lock"));
    }

    // A folder the user cannot write to: the lock goes to the user's runtime folder, and
    // the save's own failure is what the user reads.
    void verrouHorsDuDossier() {
        if (::geteuid() != 0)
            QSKIP("Needs root to run the tool as another user.");
        QTemporaryDir d;
        // Owner read, write and enter; others read and enter only, so another user cannot create
        // files in the folder.
        QVERIFY(QFile::setPermissions(d.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                    QFile::ExeOwner | QFile::ReadOther |
                                                    QFile::ExeOther));
        const QString ctn = d.filePath("seul.ctn");
        // Made as root, so the catalogue belongs to root as well.
        QCOMPARE(LancerCli({"ajouter", ctn, "S", source_}).code, 0);
        const QByteArray avant = LireFichier(ctn);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The other user gets no runtime folder from the environment.
        env.remove("XDG_RUNTIME_DIR");
        p.setProcessEnvironment(env);
        // setpriv runs the tool as uid and gid 65534 with no extra groups: it can read the
        // catalogue but not write in its folder.
        p.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups",
                            QStringLiteral(CARTULANE_CLI), "supprimer", ctn, "S"});
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitCode(), 1);
        const QString erreurs = QString::fromUtf8(p.readAllStandardError());
        // The message must be the save failure naming the catalogue, not the "busy" message.
        QVERIFY2(erreurs.contains("Cartulane - Erreur Enregistrement: Impossible d'enregistrer " +
                                  ctn) &&
                     !erreurs.contains("occupé"),
                 qPrintable(erreurs));
        QCOMPARE(LireFichier(ctn), avant);
    }

    void listerDossierInconnu() {
        const QString ctn = dir_.filePath("inconnu.ctn");
        QCOMPARE(LancerCli({"ajouter", ctn, "S", source_}).code, 0);
        // No folder has this key, so lister fails with 1 and names the key.
        const SortieCli s = LancerCli({"lister", ctn, "S : /ailleurs"});
        QCOMPARE(s.code, 1);
        QCOMPARE(s.erreur(),
                 QString("Cartulane - Dossier inconnu: Aucun dossier du catalogue n'a la clé "
                         "S : /ailleurs\n"));
    }

    // Output lost on the way (a full disk) is a failure, not a success.
    void sortiePerdue() {
        // A different file from disquePlein's, which lives in that slot's own temporary folder.
        const QString ctn = dir_.filePath("plein.ctn");
        QCOMPARE(LancerCli({"ajouter", ctn, "S", source_}).code, 0);
        QProcess p;
        // Every write to /dev/full fails as on a full disk.
        p.setStandardOutputFile("/dev/full");
        p.start(QStringLiteral(CARTULANE_CLI), {"dossiers", ctn});
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        // The tool must notice the failed write, end with 1 instead of 0 and report a write error.
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(p.readAllStandardError().startsWith("Cartulane - Erreur d'écriture: "));
    }

    void convertir() {
        QTemporaryDir d;
        // A version 1.0 text catalogue with one folder and one file.
        const QByteArray texte = "Cartulane 1.0\r\nV : /v*V*[Racine]\r\n[Fichiers]\r\n"
                                 "V : /v/a.txt*1,00*01/02/2002 10:00:00\r\n";
        EcrireFichier(d.filePath("cd.ctn"), texte);
        const SortieCli s = LancerCli({"convertir", d.filePath("cd.ctn")});
        QCOMPARE(s.code, 0);
        // The copy is named by adding " 1" before the extension, and the message runs over two
        // lines.
        QCOMPARE(s.texte(), "Conversion de " + d.filePath("cd.ctn") + " en\n" +
                                d.filePath("cd 1.ctn") + " réussie.\n");
        // The original stays unchanged.
        QCOMPARE(LireFichier(d.filePath("cd.ctn")), texte);
        // The converted catalogue's stored text is the source text byte for byte, header included.
        QCOMPARE(LancerCli({"texte", d.filePath("cd 1.ctn")}).sortie, texte);
        QCOMPARE(LancerCli({"lister", d.filePath("cd 1.ctn"), "V : /v"}).texte(),
                 QString("a.txt\t1,00\t01/02/2002 10:00:00\n"));

        const SortieCli deja = LancerCli({"convertir", d.filePath("cd 1.ctn")});
        // A converted file is no 1.0 text, so converting it again is refused and no "cd 1 1.ctn"
        // appears.
        QCOMPARE(deja.code, 1);
        QCOMPARE(deja.erreur(), QString("Cartulane - Format non reconnu: Fichier endommagé ou "
                                        "mauvaise version\nImpossible de convertir ce fichier.\n"));
        QVERIFY(!QFile::exists(d.filePath("cd 1 1.ctn")));

        // A missing input gets a file error naming its path.
        const SortieCli absent = LancerCli({"convertir", d.filePath("absent.ctn")});
        QCOMPARE(absent.code, 1);
        QCOMPARE(absent.erreur(), "Cartulane - Erreur fichier: Impossible de convertir le "
                                  "fichier " +
                                      d.filePath("absent.ctn") + "\n");
    }

private:
    // Holds source_ and the catalogues of several slots; it is deleted with the test object.
    QTemporaryDir dir_;
    // Set in initTestCase to the "cd" tree inside dir_.
    QString source_;
};

// Creates a QCoreApplication without a GUI and runs every slot of TestCli.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
