// Export to CSV and HTML, read back by independent parsers.
#include "catalogue/contexte.h"
#include "catalogue/coupe_fiche.h"
#include "catalogue/exportation.h"
#include "catalogue/model.h"
#include "search/recherche.h"
#include "support/Analyse.h"
#include "support/Fichiers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Names that a spreadsheet or a browser would take for something else.
void Remplir(Catalogue &c) {
    // Disque1 has nested folders Photos and 2001 and a Vide folder with no records, CD has a
    // folder named <i>, and CD2 has none.
    c.ajouterRacine(QStringLiteral("Disque1 : D:\\"), QStringLiteral("Disque1"));
    c.ajouterEnfant(QStringLiteral("Disque1 : D:\\"), QStringLiteral("Disque1 : D:\\Photos"),
                    QStringLiteral("Photos"));
    c.ajouterEnfant(QStringLiteral("Disque1 : D:\\Photos"),
                    QStringLiteral("Disque1 : D:\\Photos\\2001"), QStringLiteral("2001"));
    c.ajouterEnfant(QStringLiteral("Disque1 : D:\\"), QStringLiteral("Disque1 : D:\\Vide"),
                    QStringLiteral("Vide"));
    c.ajouterRacine(QStringLiteral("CD : /media/cd"), QStringLiteral("CD"));
    c.ajouterEnfant(QStringLiteral("CD : /media/cd"), QStringLiteral("CD : /media/cd/<i>"),
                    QStringLiteral("<i>"));
    c.ajouterRacine(QStringLiteral("CD2 : /m2"), QStringLiteral("CD2"));
    // Records are added in this order, which the CSV rows keep, so the sources interleave.
    const char *fiches[] = {
        "Disque1 : D:\\a;b.txt*1 234,56*20/06/2002 16:33:17",
        "CD : /media/cd/+1.txt*1,00*01/01/2000",
        "Disque1 : D:\\Photos\\=SOMME(A1).xls*12,00*01/02/2002",
        "Disque1 : D:\\Photos\\2001\\dit \"bonjour\".txt*0,50*01/02/2002 10:00:00",
        "CD : /media/cd/<i>/-moins*2,00*02/02/2002 02:02:02",
        "CD : /media/cd/<i>/@arobase*=1+1*jamais",
        "CD : /media/cd/<i>/<b>&'été'\".jpg*2,00*02/02/2002 02:02:02",
        "CD2 : /m2/x.txt*3,00*03/03/2003",
    };
    for (const char *f : fiches)
        c.ajouterFiche(QString::fromUtf8(f));
}

QJsonArray Ligne(std::initializer_list<const char *> champs) {
    QJsonArray ligne;
    for (const char *c : champs)
        ligne.append(QString::fromUtf8(c));
    return ligne;
}

// The header row every CSV must start with.
const QJsonArray kEntete = Ligne({"Source", "Dossier", "Nom", "Taille (Ko)", "Date"});

ResultatExport Exporter(const Catalogue &catalogue, const SelectionSources &selection,
                        FormatExport format, const QString &chemin) {
    Contexte contexte;
    // With TraitementActif true the export runs to the end; echecs sets it false and gets Annule.
    contexte.TraitementActif = true;
    // The title, with markup, and the French locale feed the HTML title and the number formats.
    return ExporterCatalogue(catalogue, selection, format, chemin,
                             QStringLiteral("Catalogue <test>"), contexte,
                             QLocale(QStringLiteral("fr_FR")));
}

// Text values of a JSON array; a value that is not an array gives an empty list.
QStringList Textes(const QJsonValue &tableau) {
    QStringList textes;
    for (const QJsonValue &v : tableau.toArray())
        textes << v.toString();
    return textes;
}

} // namespace

class TestExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // The one pass over a record's bytes finds what a byte-by-byte look finds, with the
    // marks at every place of records of every length around its sixteen-byte steps.
    void balayage() {
        // The marks are '*', ';', '"', CR, LF and a byte of 0x80 or above.
        const QByteArray marques("*;\"\r\n\xC3");
        // Lengths 0 to 50 cover records shorter than, equal to and spanning several sixteen-byte
        // steps; a length of 0 has no position and checks nothing.
        for (qsizetype n = 0; n <= 50; ++n)
            for (qsizetype p = 0; p < n; ++p)
                for (const char marque : marques)
                    for (const qsizetype autre : {qsizetype(-1), qsizetype(0), n - 1, n / 2}) {
                        QByteArray fiche(n, 'a');
                        fiche[p] = marque;
                        // A second '*' is put nowhere (-1), at the start, at the end or in the
                        // middle, so first and last star can differ.
                        if (autre >= 0)
                            fiche[autre] = '*';
                        // The expected scan is built byte by byte: first and last '*', whether any
                        // byte is 0x80 or above, and whether any byte forces CSV quoting.
                        BalayageFiche attendu;
                        attendu.premiereEtoile = fiche.indexOf('*');
                        attendu.derniereEtoile = fiche.lastIndexOf('*');
                        for (const char c : fiche) {
                            attendu.horsAscii =
                                attendu.horsAscii || static_cast<unsigned char>(c) >= 0x80;
                            attendu.aGuillemeter = attendu.aGuillemeter || c == ';' || c == '"' ||
                                                   c == '\r' || c == '\n';
                        }
                        const BalayageFiche b = BalayerFiche(fiche);
                        const bool pareil = b.premiereEtoile == attendu.premiereEtoile &&
                                            b.derniereEtoile == attendu.derniereEtoile &&
                                            b.horsAscii == attendu.horsAscii &&
                                            b.aGuillemeter == attendu.aGuillemeter;
                        // A failure prints the record percent-encoded so its control bytes can be
                        // read.
                        QVERIFY2(pareil, fiche.toPercentEncoding().constData());
                    }
    }

    void format_data() {
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<int>("format"); // -1: refused
        QTest::newRow("csv") << "/t/a.csv" << int(FormatExport::Csv);
        // The extension is recognised regardless of case.
        QTest::newRow("CSV") << "/t/a.CSV" << int(FormatExport::Csv);
        QTest::newRow("html") << "a.html" << int(FormatExport::Html);
        // Only the file name's suffix counts; the dot in the folder "a.b" is ignored.
        QTest::newRow("htm") << "/t/a.b/c.Htm" << int(FormatExport::Html);
        QTest::newRow("txt") << "a.txt" << -1;
        QTest::newRow("sans extension") << "/t/csv" << -1;
        // "b" has no extension although a folder on its path ends in .csv.
        QTest::newRow("dossier pointe") << "/t/a.csv/b" << -1;
    }
    void format() {
        QFETCH(QString, chemin);
        const std::optional<FormatExport> f = FormatExportDe(chemin);
        QTEST(f ? int(*f) : -1, "format");
    }

    // One row per record in catalogue order; fields that would run as formulas are kept as
    // text; the bytes are what a French spreadsheet expects.
    void csv() {
        Catalogue catalogue;
        Remplir(catalogue);
        const QString chemin = dir_.filePath("tout.csv");
        // An empty selection exports every source.
        QCOMPARE(Exporter(catalogue, {}, FormatExport::Csv, chemin), ResultatExport::Ecrit);
        // Rows follow the records' order, not the tree; names and sizes starting with +, =, - or @
        // get a leading apostrophe, while names with ';' or quotes are left as they are.
        const QJsonArray attendu{
            kEntete,
            Ligne({"Disque1", "D:\\", "a;b.txt", "1 234,56", "20/06/2002 16:33:17"}),
            Ligne({"CD", "/media/cd", "'+1.txt", "1,00", "01/01/2000"}),
            Ligne({"Disque1", "D:\\Photos", "'=SOMME(A1).xls", "12,00", "01/02/2002"}),
            Ligne({"Disque1", "D:\\Photos\\2001", "dit \"bonjour\".txt", "0,50",
                   "01/02/2002 10:00:00"}),
            Ligne({"CD", "/media/cd/<i>", "'-moins", "2,00", "02/02/2002 02:02:02"}),
            Ligne({"CD", "/media/cd/<i>", "'@arobase", "'=1+1", "jamais"}),
            Ligne({"CD", "/media/cd/<i>", "<b>&'été'\".jpg", "2,00", "02/02/2002 02:02:02"}),
            Ligne({"CD2", "/m2", "x.txt", "3,00", "03/03/2003"}),
        };
        QCOMPARE(AnalyserCsv(chemin).array(), attendu);

        const QByteArray octets = LireFichier(chemin);
        // The file starts with a UTF-8 byte order mark, fields are separated by ';' and rows end
        // in CRLF.
        QVERIFY(octets.startsWith("\xEF\xBB\xBFSource;Dossier;Nom;Taille (Ko);Date\r\n"));
        QCOMPARE(octets.count("\r\n"), attendu.size());
        // Equal counts of CRLF and LF mean no bare LF, and one CRLF per row means the last row is
        // terminated too.
        QCOMPARE(octets.count('\n'), attendu.size());
        // A field holding ';' is quoted.
        QVERIFY(octets.contains("\r\nDisque1;D:\\;\"a;b.txt\";1 234,56;20/06/2002 16:33:17\r\n"));
        QVERIFY(octets.contains(";\"'=SOMME(A1).xls\";"));
        // A quote inside a field is doubled within the quotes.
        QVERIFY(octets.contains(";\"dit \"\"bonjour\"\".txt\";"));
        QVERIFY(octets.contains("\xC3\xA9t\xC3\xA9")); // UTF-8
    }

    // The window exports one source exactly; the command line follows the search's rule.
    void selection_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QStringList>("sources");
        // Exacte takes only the source named CD, four records, and not CD2.
        QTest::newRow("exacte") << int(SelectionSources::Mode::Exacte) << "CD"
                                << QStringList{"CD", "CD", "CD", "CD"};
        // Portee matches "cd" regardless of case and also takes CD2.
        QTest::newRow("portee") << int(SelectionSources::Mode::Portee) << "cd"
                                << QStringList{"CD", "CD", "CD", "CD", "CD2"};
        // An unknown source still writes a file, holding only the header.
        QTest::newRow("inconnue") << int(SelectionSources::Mode::Exacte) << "Autre"
                                  << QStringList{};
    }
    void selection() {
        QFETCH(int, mode);
        QFETCH(QString, nom);
        Catalogue catalogue;
        Remplir(catalogue);
        const QString chemin = dir_.filePath("selection.csv");
        QCOMPARE(
            Exporter(catalogue, {SelectionSources::Mode(mode), nom}, FormatExport::Csv, chemin),
            ResultatExport::Ecrit);
        const QJsonArray lignes = AnalyserCsv(chemin).array();
        QCOMPARE(lignes.first().toArray(), kEntete);
        QStringList sources;
        for (qsizetype i = 1; i < lignes.size(); ++i)
            sources << lignes[i].toArray().first().toString();
        QTEST(sources, "sources");
    }

    // The page parses with its elements in order, says every text as it is, fetches
    // nothing, and shows the sources, their summaries and their folders in tree order.
    void html() {
        Catalogue catalogue;
        Remplir(catalogue);
        const QString chemin = dir_.filePath("tout.html");
        QCOMPARE(Exporter(catalogue, {}, FormatExport::Html, chemin), ResultatExport::Ecrit);
        const QJsonObject page = AnalyserHtml(chemin).object();
        QCOMPARE(Textes(page["erreurs"]), QStringList());
        QCOMPARE(Textes(page["externes"]), QStringList());
        // One anchor per source, numbered from 1 in catalogue order.
        QCOMPARE(Textes(page["liens"]), (QStringList{"#source-1", "#source-2", "#source-3"}));
        QCOMPARE(Textes(page["title"]), QStringList{"Catalogue <test>"});
        QCOMPARE(Textes(page["h2"]), (QStringList{"Disque1", "CD", "CD2"}));
        // Folder headings in tree order, each source's root first, the empty Vide folder included.
        QCOMPARE(Textes(page["h3"]),
                 (QStringList{"D:\\", "D:\\Photos", "D:\\Photos\\2001", "D:\\Vide", "/media/cd",
                              "/media/cd/<i>", "/m2"}));

        QStringList lignes;
        for (const QJsonValue &l : page["lignes"].toArray())
            lignes << Textes(l).join(QLatin1Char('|'));
        // Disque1 has three files in four folders, 1 234,56 + 12,00 + 0,50 = 1 247,06 Ko, 1,22 Mo
        // over 1 024; Vide, with no records, gets no table, and names keep no apostrophe. CD's
        // 5,00 Ko counts 1 + 2 + 2, leaving out the "=1+1" size, and its dates leave out "jamais".
        const QStringList attendu{
            "Chemin|D:\\",
            "Fichiers|3",
            "Dossiers|4",
            "Taille totale|1 247,06 Ko (1,22 Mo)",
            "Dates|du 01/02/2002 au 20/06/2002 16:33:17",
            "Nom|Taille (Ko)|Date",
            "a;b.txt|1 234,56|20/06/2002 16:33:17",
            "Nom|Taille (Ko)|Date",
            "=SOMME(A1).xls|12,00|01/02/2002",
            "Nom|Taille (Ko)|Date",
            "dit \"bonjour\".txt|0,50|01/02/2002 10:00:00",
            "Chemin|/media/cd",
            "Fichiers|4",
            "Dossiers|2",
            "Taille totale|5,00 Ko",
            "Dates|du 01/01/2000 au 02/02/2002 02:02:02",
            "Nom|Taille (Ko)|Date",
            "+1.txt|1,00|01/01/2000",
            "Nom|Taille (Ko)|Date",
            "-moins|2,00|02/02/2002 02:02:02",
            "@arobase|=1+1|jamais",
            "<b>&'été'\".jpg|2,00|02/02/2002 02:02:02",
            "Chemin|/m2",
            "Fichiers|1",
            "Dossiers|1",
            "Taille totale|3,00 Ko",
            "Dates|du 03/03/2003 au 03/03/2003",
            "Nom|Taille (Ko)|Date",
            "x.txt|3,00|03/03/2003",
        };
        QCOMPARE(lignes, attendu);
        const QByteArray octets = LireFichier(chemin);
        // Markup, ampersand, apostrophes and quotes in a name are written as entities, and "é" as
        // UTF-8 bytes.
        QVERIFY(octets.contains("&lt;b&gt;&amp;&#39;\xC3\xA9t\xC3\xA9&#39;&quot;.jpg"));
        QVERIFY(octets.contains("<meta charset=\"utf-8\">"));
    }

    void htmlUneSource() {
        Catalogue catalogue;
        Remplir(catalogue);
        // The .htm suffix is taken as HTML too, and Exacte keeps only CD's folders.
        const QString chemin = dir_.filePath("cd.htm");
        QCOMPARE(
            Exporter(catalogue, {SelectionSources::Mode::Exacte, "CD"}, FormatExport::Html, chemin),
            ResultatExport::Ecrit);
        const QJsonObject page = AnalyserHtml(chemin).object();
        QCOMPARE(Textes(page["h2"]), QStringList{"CD"});
        QCOMPARE(Textes(page["h3"]), (QStringList{"/media/cd", "/media/cd/<i>"}));
    }

    // The rows of a result list, a folder row among them.
    void lignes() {
        // A folder row has "[ DOSSIER ]" as its size and no date.
        const QVector<LigneResultat> lignes{
            {"=x.txt", "1,00", "01/01/2000", "CD : /media/cd"},
            {"Photos", "[ DOSSIER ]", "", "Disque1 : D:\\"},
        };
        // ExporterLignes reads rows through this accessor by index, up to the count given.
        const auto ligne = [&](qsizetype i) { return lignes[i]; };
        Contexte contexte;
        contexte.TraitementActif = true;
        const QString csv = dir_.filePath("resultats.csv");
        // The CSV splits the path "CD : /media/cd" into source and folder and puts the apostrophe
        // before "=x.txt"; the folder row's empty date stays empty.
        QCOMPARE(ExporterLignes(lignes.size(), ligne, FormatExport::Csv, csv, QStringLiteral("R"),
                                QString(), contexte),
                 ResultatExport::Ecrit);
        QCOMPARE(AnalyserCsv(csv).array(),
                 (QJsonArray{kEntete, Ligne({"CD", "/media/cd", "'=x.txt", "1,00", "01/01/2000"}),
                             Ligne({"Disque1", "D:\\", "Photos", "[ DOSSIER ]", ""})}));

        const QString html = dir_.filePath("resultats.html");
        // The title becomes the page's h1; the HTML rows keep the full path in a fourth column and
        // the name without an apostrophe.
        QCOMPARE(ExporterLignes(lignes.size(), ligne, FormatExport::Html, html,
                                QStringLiteral("Résultats"),
                                QStringLiteral("Recherche terminée, 2 fichiers trouvés"), contexte),
                 ResultatExport::Ecrit);
        const QJsonObject page = AnalyserHtml(html).object();
        QCOMPARE(Textes(page["erreurs"]), QStringList());
        QCOMPARE(Textes(page["h1"]), QStringList{"Résultats"});
        QCOMPARE(page["lignes"].toArray(),
                 (QJsonArray{Ligne({"Nom", "Taille (Ko)", "Date", "Chemin"}),
                             Ligne({"=x.txt", "1,00", "01/01/2000", "CD : /media/cd"}),
                             Ligne({"Photos", "[ DOSSIER ]", "", "Disque1 : D:\\"})}));
    }

    // A cancelled or failed export leaves an old file of that name as it was.
    void echecs() {
        Catalogue catalogue;
        Remplir(catalogue);
        const QString chemin = dir_.filePath("ancien.csv");
        EcrireFichier(chemin, "ancien");
        Contexte contexte;
        contexte.definirDureeTranche(0);
        // With TraitementActif false the export reports Annule.
        contexte.TraitementActif = false;
        QCOMPARE(ExporterCatalogue(catalogue, {}, FormatExport::Csv, chemin, QString(), contexte),
                 ResultatExport::Annule);
        // The old file keeps its bytes, and no other file starting with its name, hidden ones
        // included, is left beside it.
        QCOMPARE(LireFichier(chemin), QByteArray("ancien"));
        QCOMPARE(QDir(dir_.path()).entryList({"ancien.csv*"}, QDir::Files | QDir::Hidden),
                 QStringList{"ancien.csv"});

        // A missing folder makes the export fail, and the folder is not created.
        QCOMPARE(Exporter(catalogue, {}, FormatExport::Csv, dir_.filePath("absent/x.csv")),
                 ResultatExport::Echec);
        QVERIFY(!QFile::exists(dir_.filePath("absent")));
    }

private:
    // Temporary folder for every written file, removed with the test object.
    QTemporaryDir dir_;
};

QTEST_GUILESS_MAIN(TestExport)
#include "tst_export.moc"
