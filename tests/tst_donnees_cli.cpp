// cartulane-cli exporter, statistiques and the options of rechercher.
#include "catalogue/catalogue_file.h"
#include "catalogue/container.h"
#include "catalogue/contexte.h"
#include "catalogue/exportation.h"
#include "catalogue/model.h"
#include "support/Analyse.h"
#include "support/Fichiers.h"
#include "support/LigneCommande.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

// Header line, then one line per folder of each source, then the [Fichiers] marker; CD has two
// folder lines, so statistiques reports Dossiers 2 for CD and 4 for the whole catalogue.
const QByteArray kDossiers = "Cartulane 1.1\r\n"
                             "CD : /media/cd*CD*[Racine]\r\n"
                             "CD : /media/cd/Photos*Photos\r\n"
                             "CD2 : /m2*CD2*[Racine]\r\n"
                             "Disque1 : D:\\*Disque1*[Racine]\r\n"
                             "[Fichiers]\r\n";

// Seven files, each carrying a case: a name holding the CSV separator ';', a name opening with
// '=', an unreadable size and an unreadable date, a month-first date with PM that the searches
// read as 20 June 2003, and two Disque1 dates on either side of the new year.
const QByteArray kFiches = "CD : /media/cd/Photos/b.jpg*12 056,33*20/06/2002 16:33:17\r\n"
                           "CD : /media/cd/Photos/a;b.txt*9,00*01/01/2001\r\n"
                           "CD : /media/cd/=cmd*0,12*15/03/2003 08:00:00\r\n"
                           "CD : /media/cd/illisible.jpg*[ inconnue ]*jamais\r\n"
                           "CD2 : /m2/lisezmoi.txt*2,00*6/20/2003 4:33:17 PM\r\n"
                           "Disque1 : D:\\x.jpg*100,00*02/01/2001\r\n"
                           "Disque1 : D:\\y.jpg*99,99*31/12/2000 23:59:59\r\n";

} // namespace

// Runs the command-line tool through LancerCli against one shared catalogue and checks its exit
// code, output lines and written files; in these tests 0 is success, 1 a failure on a file or a
// source, and 2 a bad use of the arguments.
class TestDonneesCli : public QObject {
    Q_OBJECT

    QTemporaryDir dossier_;
    // Path of liste.ctn, written once in initTestCase and read by every test after it.
    QString catalogue_;

    // Every file a test writes goes into the temporary folder, so nothing is left behind after the
    // run.
    QString chemin(const QString &nom) const { return dossier_.filePath(nom); }

    // The CSV that the window writes for the same catalogue once read.
    QByteArray CsvDeLaFenetre(const QString &ctn, const SelectionSources &selection = {}) {
        Catalogue c;
        Contexte contexte;
        contexte.TraitementActif = true;
        // QCOMPARE returns from the function it sits in when it fails, and that function must
        // return void; the lambda gives it one inside this helper, which returns bytes.
        [&] { QCOMPARE(LireCatalogue(c, ctn, contexte), ResultatLecture::Ok); }();
        const QString csv = chemin(QStringLiteral("fenetre.csv"));
        // Set again before the export instead of relying on whatever state the read left it in.
        contexte.TraitementActif = true;
        [&] {
            QCOMPARE(ExporterCatalogue(c, selection, FormatExport::Csv, csv, QString(), contexte),
                     ResultatExport::Ecrit);
        }();
        // The expected bytes: what the window's export wrote for the same selection.
        return LireFichier(csv);
    }

private slots:
    void initTestCase() {
        QVERIFY(dossier_.isValid());
        catalogue_ = chemin(QStringLiteral("liste.ctn"));
        // The shared catalogue holds the folder lines followed by all seven files.
        EcrireConteneur(catalogue_, kDossiers + kFiches);
    }

    // The CSV streams from the file: the same bytes as the window's export, whatever the
    // text's encoding, a Windows-1252 text that starts like UTF-8 included.
    void exporterCsv_data() {
        QTest::addColumn<QByteArray>("texte");
        QTest::addColumn<int>("lignes");
        // Eight rows: the CSV header row plus the seven files.
        QTest::newRow("ascii") << kDossiers + kFiches << 8;
        QTest::newRow("utf-8") << kDossiers + "CD : /media/cd/été 日本.txt*1,00*01/01/2001\r\n"
                               << 2;
        QTest::newRow("windows-1252")
            << kDossiers + "CD : /media/cd/\xE9t\xE9 \x80.txt*1,00*01/01/2001\r\n"
            << 2;
        // "Ã©" is valid UTF-8: the text reads as UTF-8 until a later byte says otherwise.
        QTest::newRow("windows-1252 tardif")
            << kDossiers + "CD : /media/cd/\xC3\xA9.txt*1,00*01/01/2001\r\n" + kFiches +
                   "CD : /media/cd/fin\xE9.txt*1,00*01/01/2001\r\n"
            << 10;
        // With no file in the catalogue, the CSV still holds its header row.
        QTest::newRow("sans fiche") << kDossiers << 1;
        // Blank lines and lines without a star add no record, and the last line is read even
        // without CRLF; the expected 3 is the header plus two records.
        QTest::newRow("lignes sans etoile, LF seuls")
            << kDossiers + "\r\nrien\r\nCD : /a\nb*1,00*d\r\nCD : /c*1,00*d" << 3;
    }
    void exporterCsv() {
        QFETCH(QByteArray, texte);
        QFETCH(int, lignes);
        const QString ctn = chemin(QStringLiteral("encodage.ctn"));
        EcrireConteneur(ctn, texte);
        const QString csv = chemin(QStringLiteral("encodage.csv"));
        // The command writes the CSV itself; its output must be exactly one confirmation line
        // naming the file.
        const SortieCli s = LancerCli({"exporter", ctn, csv});
        QCOMPARE(s.code, 0);
        QCOMPARE(s.lignes(), QStringList{"Fichier " + csv + " exporté"});
        const QByteArray octets = LireFichier(csv);
        // Byte for byte, whichever encoding the text was in.
        QCOMPARE(octets, CsvDeLaFenetre(ctn));
        QCOMPARE(AnalyserCsv(csv).array().size(), lignes);
    }

    void exporterCsvContenu() {
        const QString csv = chemin(QStringLiteral("tout.csv"));
        QCOMPARE(LancerCli({"exporter", catalogue_, csv}).code, 0);
        // Row 0 is the header, and the files follow in catalogue order, so row 2 is the second
        // file.
        const QJsonArray lignes = AnalyserCsv(csv).array();
        QCOMPARE(lignes.size(), 8);
        // The ';' stays inside the name field instead of splitting it, and the path is cut into
        // source and folder.
        QCOMPARE(lignes[2].toArray(),
                 (QJsonArray{"CD", "/media/cd/Photos", "a;b.txt", "9,00", "01/01/2001"}));
        // A name that opens with '=' is written with an apostrophe in front of it.
        QCOMPARE(lignes[3].toArray(),
                 (QJsonArray{"CD", "/media/cd", "'=cmd", "0,12", "15/03/2003 08:00:00"}));
    }

    // --lecteur takes the sources as the search does: every name beginning with it.
    void exporterLecteur() {
        const QString csv = chemin(QStringLiteral("cd.csv"));
        // Lower-case cd still selects CD and CD2, but not Disque1.
        QCOMPARE(LancerCli({"exporter", catalogue_, csv, "--lecteur", "cd"}).code, 0);
        QCOMPARE(LireFichier(csv), CsvDeLaFenetre(catalogue_, {SelectionSources::Mode::Portee,
                                                               QStringLiteral("cd")}));
        QStringList sources;
        for (const QJsonValue &l : AnalyserCsv(csv).array())
            sources << l.toArray().first().toString();
        // Header row, then CD's four files, then CD2's one file.
        QCOMPARE(sources, (QStringList{"Source", "CD", "CD", "CD", "CD", "CD2"}));

        const QString html = chemin(QStringLiteral("cd.html"));
        // In HTML, the selection shows up as one h2 heading per source kept.
        QCOMPARE(LancerCli({"exporter", catalogue_, html, "--lecteur", "CD2"}).code, 0);
        QStringList titres;
        const QJsonObject page = AnalyserHtml(html).object();
        for (const QJsonValue &t : page["h2"].toArray())
            titres << t.toString();
        QCOMPARE(titres, QStringList{"CD2"});
        // The page title names the catalogue by its file name.
        QCOMPARE(page["title"].toArray().first().toString(), QStringLiteral("Catalogue liste.ctn"));
    }

    void exporterEchecs_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("erreur");
        const QString absent = chemin(QStringLiteral("absent.ctn"));
        // A usage error, caught before any file is touched.
        QTest::newRow("extension") << QStringList{"exporter", "liste.ctn", "x.txt"} << 2
                                   << "Le fichier d'exportation doit finir par .csv, .html ou .htm";
        QTest::newRow("catalogue absent csv")
            << QStringList{"exporter", absent, chemin("a.csv")} << 1
            << "Cartulane - Erreur d'ouverture: Impossible d'ouvrir " + absent;
        QTest::newRow("catalogue absent html")
            << QStringList{"exporter", absent, chemin("a.html")} << 1
            << "Cartulane - Erreur d'ouverture: Impossible d'ouvrir " + absent;
        // An existing file that is not a catalogue fails with exit code 1.
        QTest::newRow("pas un catalogue")
            << QStringList{"exporter", CARTULANE_SOURCE_DIR "/README.md", chemin("a.csv")} << 1
            << "Cartulane - Format non reconnu";
        QTest::newRow("dossier absent")
            << QStringList{"exporter", "CATALOGUE", chemin("absent/a.csv")} << 1
            << "Cartulane - Erreur Exportation: Impossible d'écrire " + chemin("absent/a.csv");
        QTest::newRow("argument manquant")
            << QStringList{"exporter", "liste.ctn"} << 2 << "exporter attend un catalogue";
    }
    void exporterEchecs() {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, erreur);
        // The placeholder becomes the real catalogue path, so this case fails only on the missing
        // folder.
        arguments.replaceInStrings(QStringLiteral("CATALOGUE"), catalogue_);
        const SortieCli s = LancerCli(arguments);
        QCOMPARE(s.code, code);
        QVERIFY2(s.erreur().contains(erreur), qPrintable(s.erreur()));
        // A failure prints nothing on standard output and leaves no export file behind.
        QVERIFY(s.lignes().isEmpty());
        QVERIFY(!QFile::exists(chemin("a.csv")));
        QVERIFY(!QFile::exists(chemin("a.html")));
    }

    void statistiques() {
        // The source is named exactly, so only the four CD files are counted.
        const SortieCli s = LancerCli({"statistiques", catalogue_, "CD"});
        QCOMPARE(s.code, 0);
        // 12 056,33 + 9,00 + 0,12 = 12 065,45 Ko, and / 1024 = 11,78 Mo; illisible.jpg counts as a
        // .jpg file but adds no size and is not among the three largest, which come in descending
        // order.
        QCOMPARE(s.lignes(), (QStringList{
                                 "Fichiers\t4",
                                 "Dossiers\t2",
                                 "Taille totale\t12 065,45 Ko (11,78 Mo)",
                                 "Tailles illisibles\t1",
                                 "Première date\t01/01/2001",
                                 "Dernière date\t15/03/2003 08:00:00",
                                 "Dates illisibles\t1",
                                 "Gros fichier\tb.jpg\t12 056,33\t20/06/2002 16:33:17\tCD : "
                                 "/media/cd/Photos",
                                 "Gros fichier\ta;b.txt\t9,00\t01/01/2001\tCD : /media/cd/Photos",
                                 "Gros fichier\t=cmd\t0,12\t15/03/2003 08:00:00\tCD : /media/cd",
                                 "Extension\t.jpg\t2\t12 056,33",
                                 "Extension\t.txt\t1\t9,00",
                                 "Extension\t(sans extension)\t1\t0,12",
                             }));
        const SortieCli tout = LancerCli({"statistiques", catalogue_});
        QCOMPARE(tout.code, 0);
        // Over the whole catalogue, all seven files are counted.
        QCOMPARE(tout.lignes().first(), QStringLiteral("Fichiers\t7"));
        QCOMPARE(tout.lignes()[1], QStringLiteral("Dossiers\t4"));
        // Index 4 is the first date, now y.jpg's, from before 2001.
        QCOMPARE(tout.lignes()[4], QStringLiteral("Première date\t31/12/2000 23:59:59"));

        // Unlike --lecteur, the source name here must match exactly, case included, so cd fails
        // with code 1.
        const SortieCli inconnue = LancerCli({"statistiques", catalogue_, "cd"});
        QCOMPARE(inconnue.code, 1);
        QCOMPARE(inconnue.erreur(), QStringLiteral("Cartulane - Source inconnue: Aucune source du "
                                                   "catalogue ne s'appelle cd\n"));
        // Only one source name is allowed after the catalogue, and the catalogue itself is
        // required.
        QCOMPARE(LancerCli({"statistiques", catalogue_, "CD", "CD2"}).code, 2);
        QCOMPARE(LancerCli({"statistiques"}).code, 2);
    }

    // The options of the name search, at their bounds; without them, the search as before.
    void rechercher_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QStringList>("noms");
        // Without options, the text is found anywhere in the name.
        QTest::newRow("sans option")
            << QStringList{} << "jpg" << QStringList{"b.jpg", "illisible.jpg", "x.jpg", "y.jpg"};
        // In generic mode '?' stands for exactly one character and case is ignored, so "?.JPG"
        // finds the one-letter .jpg names.
        QTest::newRow("generique")
            << QStringList{"--generique"} << "?.JPG" << QStringList{"b.jpg", "x.jpg", "y.jpg"};
        // Both bounds are inclusive: 9,00 and 100,00 are kept; "." leaves out =cmd, which has no
        // dot.
        QTest::newRow("taille") << QStringList{"--taille-min", "9", "--taille-max", "100,00"} << "."
                                << QStringList{"a;b.txt", "x.jpg", "y.jpg"};
        // "99.99" is read with a dot as the decimal mark, and "1,000" as a thousand, since x.jpg
        // at 100,00 is kept.
        QTest::newRow("taille, autre forme")
            << QStringList{"--taille-min", "99.99", "--taille-max", "1,000"} << "."
            << QStringList{"x.jpg", "y.jpg"};
        // Unpadded day and month are accepted, and both bound days are included: y.jpg at 23:59:59
        // is in, x.jpg on 02/01/2001 is out.
        QTest::newRow("dates") << QStringList{"--depuis", "31/12/2000", "--jusqu-au", "1/1/2001"}
                               << "." << QStringList{"a;b.txt", "y.jpg"};
        QTest::newRow("depuis seul")
            << QStringList{"--depuis", "20/06/2003"} << "t" << QStringList{"lisezmoi.txt"};
        // Every name matches "*", yet illisible.jpg, with an unreadable size and date, and y.jpg,
        // from before 2001, are filtered out.
        QTest::newRow("tout") << QStringList{"--generique", "--taille-min", "0",
                                             "--depuis",    "01/01/2001",   "--les-deux"}
                              << "*"
                              << QStringList{"b.jpg", "a;b.txt", "=cmd", "lisezmoi.txt", "x.jpg"};
    }
    void rechercher() {
        QFETCH(QStringList, options);
        QFETCH(QString, texte);
        const SortieCli s = LancerCli(QStringList{"rechercher", catalogue_, texte} + options);
        QCOMPARE(s.code, 0);
        QStringList noms;
        // Every output line but the last is a result, and its first tab-separated field is the
        // name.
        for (const QString &l : s.lignes().mid(0, s.lignes().size() - 1))
            noms << l.section(QLatin1Char('\t'), 0, 0);
        QTEST(noms, "noms");
    }

    void rechercherMauvaisUsage_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("erreur");
        QTest::newRow("taille") << QStringList{"--taille-min", "douze"}
                                << "Taille en Ko invalide pour --taille-min : douze";
        QTest::newRow("date") << QStringList{"--depuis", "2002-06-20"}
                              << "Date invalide pour --depuis : 2002-06-20 (JJ/MM/AAAA attendu)";
        // The form is right but the day does not exist, so the date is still rejected.
        QTest::newRow("date impossible") << QStringList{"--jusqu-au", "31/02/2002"}
                                         << "Date invalide pour --jusqu-au : 31/02/2002";
        QTest::newRow("valeur manquante")
            << QStringList{"--taille-max"} << "Valeur manquante après --taille-max";
    }
    void rechercherMauvaisUsage() {
        QFETCH(QStringList, options);
        QFETCH(QString, erreur);
        const SortieCli s = LancerCli(QStringList{"rechercher", catalogue_, "x"} + options);
        // Every bad option value is a usage error with code 2.
        QCOMPARE(s.code, 2);
        QVERIFY2(s.erreur().contains(erreur), qPrintable(s.erreur()));
    }
};

QTEST_GUILESS_MAIN(TestDonneesCli)
#include "tst_donnees_cli.moc"
