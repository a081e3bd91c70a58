// Source statistics on a small known tree.
#include "catalogue/contexte.h"
#include "catalogue/model.h"
#include "catalogue/valeurs.h"
#include "scan/formats.h"
#include "search/statistiques.h"

#include <QtTest>

namespace {

const QLocale kFrancais(QStringLiteral("fr_FR"));

// Two sources; "Photos" is a prefix of "Photos2", which must not count with it.
void Remplir(Catalogue &c) {
    // Folders are keyed by the same "source : path" text that starts each record, and each child
    // names its parent's key; Photos, 2001 and x give this source three folders.
    c.ajouterRacine(QStringLiteral("Photos : /m/p"), QStringLiteral("Photos"));
    c.ajouterEnfant(QStringLiteral("Photos : /m/p"), QStringLiteral("Photos : /m/p/2001"),
                    QStringLiteral("2001"));
    c.ajouterEnfant(QStringLiteral("Photos : /m/p/2001"), QStringLiteral("Photos : /m/p/2001/x"),
                    QStringLiteral("x"));
    // Photos2 is the fourth folder; its key also begins with "Photos", so only a match on the full
    // "Photos : " prefix keeps it apart.
    c.ajouterRacine(QStringLiteral("Photos2 : /m/q"), QStringLiteral("Photos2"));
    // Each record is "source : path/name*size*date". Sizes are written with spaces between
    // thousands and a comma before the hundredths. "[ inconnue ]" and "illisible" are the
    // unreadable size and date. The notes.txt date is in month/day form with AM/PM, and the tests
    // below still count it as readable.
    const char *fiches[] = {
        "Photos : /m/p/a.JPG*1 024,00*20/06/2002 16:33:17",
        "Photos : /m/p/b.jpg*2 048,50*01/02/2001",
        "Photos : /m/p/2001/notes.txt*0,50*6/20/2003 4:33:17 PM",
        "Photos : /m/p/2001/.profile*0,25*15/03/2002",
        "Photos : /m/p/2001/x/LISEZMOI*12,00*illisible",
        "Photos : /m/p/2001/x/vide.*[ inconnue ]*20/06/2002 16:33:17",
        "Photos : /m/p/2001/x/c.jpg*12,00*10/10/2002",
        "Photos2 : /m/q/enorme.iso*9 999 999,00*01/01/1990",
    };
    for (const char *f : fiches)
        c.ajouterFiche(QString::fromUtf8(f));
}

} // namespace

class TestStatistiques : public QObject {
    Q_OBJECT
private slots:
    // Statistics restricted to the "Photos" source of the tree built by Remplir.
    void source() {
        Catalogue catalogue;
        Remplir(catalogue);
        Contexte contexte;
        // Left true so the computation runs to the end; annulation clears it and expects an
        // unfinished result.
        contexte.TraitementActif = true;
        const BilanStatistiques bilan =
            CalculerStatistiques(catalogue, QStringLiteral("Photos"), contexte, kFrancais);
        QVERIFY(bilan.termine);
        const StatistiquesSource &s = bilan.statistiques;
        // Seven records start with "Photos : "; the enorme.iso record of Photos2 is left out.
        QCOMPARE(s.fichiers, 7);
        QCOMPARE(s.dossiers, 3);
        // Sizes are kept in hundredths: 102400 + 204850 + 50 + 25 + 1200 + 1200 = 309725. The
        // vide. record's unreadable size adds nothing to this total.
        QCOMPARE(s.total, 102400 + 204850 + 50 + 25 + 1200 + 1200);
        QCOMPARE(s.taillesIllisibles, 1);
        QCOMPARE(s.datesIllisibles, 1);
        // Dates are returned as the record's own text. 01/02/2001 is read day first, so it is the
        // earliest, and the month-first 2003 date is the latest.
        QCOMPARE(s.datePremiere, QStringLiteral("01/02/2001"));
        QCOMPARE(s.dateDerniere, QStringLiteral("6/20/2003 4:33:17 PM"));

        QStringList gros;
        // Each entry joins the name, the size text as written in the record, and the key of the
        // folder holding the file.
        for (const LigneResultat &l : s.plusGros)
            gros << l.nom + QLatin1Char('|') + l.taille + QLatin1Char('|') + l.chemin;
        // Equal sizes keep the record order; the unreadable size is not among them.
        QCOMPARE(
            gros,
            (QStringList{"b.jpg|2 048,50|Photos : /m/p", "a.JPG|1 024,00|Photos : /m/p",
                         "LISEZMOI|12,00|Photos : /m/p/2001/x", "c.jpg|12,00|Photos : /m/p/2001/x",
                         "notes.txt|0,50|Photos : /m/p/2001", ".profile|0,25|Photos : /m/p/2001"}));

        QStringList extensions;
        // Stored extensions carry no dot and are case-folded; NomExtension adds the dot, or gives
        // "(sans extension)" for an empty one.
        for (const TailleExtension &e : s.extensions)
            extensions << QStringLiteral("%1 %2 %3")
                              .arg(NomExtension(e.extension))
                              .arg(e.nombre)
                              .arg(e.total);
        // ".JPG" and ".jpg" are one; ".profile", "LISEZMOI" and "vide." have none.
        QCOMPARE(extensions,
                 (QStringList{".jpg 3 308450", "(sans extension) 3 1225", ".txt 1 50"}));
    }

    // An empty source name takes every record and folder of the catalogue, Photos2 included.
    void toutLeCatalogue() {
        Catalogue catalogue;
        Remplir(catalogue);
        Contexte contexte;
        contexte.TraitementActif = true;
        const StatistiquesSource s =
            CalculerStatistiques(catalogue, QString(), contexte, kFrancais).statistiques;
        QCOMPARE(s.fichiers, 8);
        QCOMPARE(s.dossiers, 4);
        QCOMPARE(s.datePremiere, QStringLiteral("01/01/1990"));
        QCOMPARE(s.plusGros.first().nom, QStringLiteral("enorme.iso"));
        // enorme.iso's 999999900 hundredths outweigh all other files, so it heads both the largest
        // files and the extensions.
        QCOMPARE(s.extensions.first().extension, QStringLiteral("iso"));
    }

    // Twenty largest at most, the largest first.
    void vingtPlusGros() {
        Catalogue catalogue;
        catalogue.ajouterRacine(QStringLiteral("S : /"), QStringLiteral("S"));
        // Since 37 and 50 share no factor, (i * 37) % 50 for i = 1..50 gives each size 0..49
        // exactly once: i=1 gives 37, i=2 gives 24, i=50 gives 0. The top entries must therefore
        // run 49, 48 and so on downward.
        for (int i = 1; i <= 50; ++i)
            catalogue.ajouterFiche(
                QStringLiteral("S : /f%1*%2,00*01/01/2000").arg(i).arg((i * 37) % 50));
        Contexte contexte;
        contexte.TraitementActif = true;
        const StatistiquesSource s =
            CalculerStatistiques(catalogue, QStringLiteral("S"), contexte, kFrancais).statistiques;
        QCOMPARE(s.plusGros.size(), kNombrePlusGros);
        for (int k = 0; k < kNombrePlusGros; ++k)
            QCOMPARE(s.plusGros[k].taille, QStringLiteral("%1,00").arg(49 - k));
    }

    // Odd records read as the general cut reads them: stars in a name, no separator, other
    // separators, dots first or last, long or accented extensions, short dates, a source
    // whose name holds " : " or a star. The totals, extensions and first and last dates equal
    // those of a plain reading of DecouperFiche, under each locale.
    void commeLaDecoupeGenerale() {
        // A record that is only "S : /a/f.jpg" has neither size nor date. "**" leaves the size
        // empty.
        const QStringList fiches{
            QStringLiteral("S : /a/b.tar.GZ*1 234,56*20/06/2002 16:33:17"),
            QStringLiteral("S : /a/.bashrc*1,00*20/06/2002 16:33:17"),
            QStringLiteral("S : /a/fin.*2,00*20/06/2002 16:33:17"),
            QStringLiteral("S : /a/sans*3,00*20/06/2002 16:33:17"),
            QStringLiteral("S : a.b*4,00*20/06/2002 16:33:17"),
            QStringLiteral("S : .c*4,50*20/06/2002 16:33:17"),
            QStringLiteral("S : C:\\d.x\\f.TXT*5,00*21/06/2002 16:33:17"),
            QStringLiteral("S : C:\\d\\g/h.txt*5,50*21/06/2002 16:33:17"),
            QStringLiteral("S : /a/x*y.jpg*6,00*22/06/2002 16:33:17"),
            QStringLiteral("S : /a/f.été*7,00*23/06/2002 16:33:17"),
            QStringLiteral("S : /a/f.extension_longue*8,00*24/06/2002 16:33:17"),
            QStringLiteral("S : /a/f.jpg*9,00*20/06/2002"),
            QStringLiteral("S : /a/f.jpg*10,00"),
            QStringLiteral("S : /a/f.jpg"),
            QStringLiteral("S : /a/f.jpg*11,00*20/06/2002 16:33:1x"),
            QStringLiteral("S : /a/f.jpg*1.234,00*13/13/2002 16:33:17"),
            QStringLiteral("S : /a/f.jpg*12*01/02/2002 10:00:00"),
            QStringLiteral("S.x : nom*13,00*20/06/2002 16:33:17"),
            QStringLiteral("a : b : /x/f.png*14,00*20/06/2002 16:33:17"),
            QStringLiteral("a : b : x.png*15,00*20/06/2002 16:33:17"),
            QStringLiteral("S : /a/f.jpg**20/06/2002 16:33:17"),
            QStringLiteral("S : /a/été.JPG*1\u00a0234,56*29/02/2004 10:00:00"),
            QStringLiteral("S : /a/f.jpg*1,00*29/02/2003 10:00:00"),
            // Sizes at the edges of their usual form, and beyond.
            QStringLiteral("S : /a/g.jpg*9999999999999999,99*20/06/2002 16:33:17"),
            QStringLiteral("S : /a/g.jpg*123 456 789 012,34*20/06/2002 16:33:17"),
            QStringLiteral("S : /a/g.jpg*1 234 567 890 123,45*20/06/2002 16:33:17"),
            QStringLiteral("S : /a/g.jpg*12 34 567,00*20/06/2002 16:33:17"),
            QStringLiteral("S : /a/g.jpg*1234 567,00*20/06/2002 16:33:17"),
            QStringLiteral("S : /a/g.jpg*1 234.5*20/06/2002 16:33:17"),
            QStringLiteral("S : /a/g.jpg*1,234.56*20/06/2002 16:33:17"),
            // Dates whose day and month the locale orders, a letter in a date, dates of
            // other forms as the earliest and the latest, equal to one of the usual form that
            // comes after the first and before the second.
            QStringLiteral("S : /a/h.jpg*1,00*01/02/2002 10:00:00"),
            QStringLiteral("S : /a/h.jpg*1,00*13/02/2002 10:00:00"),
            QStringLiteral("S : /a/h.jpg*1,00*20/06/2x02 16:33:17"),
            QStringLiteral("S : /a/h.jpg*1,00*20/06/2002 16;33:17"),
            QStringLiteral("S : /a/h.jpg*1,00*1995-01-01 00:00:00"),
            QStringLiteral("S : /a/h.jpg*1,00*01/01/1995 00:00:00"),
            QStringLiteral("S : /a/h.jpg*1,00*31/12/2030 23:00:00"),
            QStringLiteral("S : /a/h.jpg*1,00*12/31/2030 11:00:00 PM"),
            // Extensions: the letters around the capitals, seven and eight characters, a
            // long name without one.
            QStringLiteral("S : /a/i.@AZ[*1,00*20/06/2002 16:33:17"),
            QStringLiteral("S : /a/i.`az{*2,00*20/06/2002 16:33:17"),
            QStringLiteral("S : /a/i.ABCDEFG*3,00*20/06/2002 16:33:17"),
            QStringLiteral("S : /a/i.ABCDEFGH*4,00*20/06/2002 16:33:17"),
            QStringLiteral("S : /a/LISEZMOI_LONG*5,00*20/06/2002 16:33:17"),
            QStringLiteral("S*x : /a/j.png*16,00*20/06/2002 16:33:17"),
        };
        Catalogue catalogue;
        // Records are added with no roots or children, so this test checks only the counts, sums
        // and dates, not folders.
        for (const QString &f : fiches)
            catalogue.ajouterFiche(f);
        // The expected side reads sizes and dates with each locale in turn, while
        // CalculerStatistiques always gets kFrancais. So the equality needs these records to read
        // alike under all three locales.
        for (const QLocale &locale : {kFrancais, QLocale::c(), QLocale(QStringLiteral("en_US"))})
            for (const QString &source : {QString(), QStringLiteral("S"), QStringLiteral("a : b"),
                                          QStringLiteral("a"), QStringLiteral("S*x")}) {
                const LecteurValeurs lecteur(locale);
                StatistiquesSource attendu;
                QMap<QString, QPair<qsizetype, qint64>> extensionsAttendues;
                std::optional<qint64> premiere, derniere;
                for (const QString &f : fiches) {
                    // Only the "source : " prefix is checked. With source "a" the prefix "a : "
                    // also matches the "a : b : " records, so they count for both "a" and "a : b".
                    if (!source.isEmpty() && !f.startsWith(source + QStringLiteral(" : ")))
                        continue;
                    const FicheDecoupee d = DecouperFiche(f);
                    // Every matching record is a file, even one whose size or date is missing or
                    // unreadable.
                    ++attendu.fichiers;
                    const std::optional<qint64> taille = lecteur.taille(d.TexteTaille);
                    // An unreadable size adds zero to the total and one to the unreadable count.
                    // An unreadable date only increments its counter.
                    attendu.total += taille.value_or(0);
                    attendu.taillesIllisibles += taille ? 0 : 1;
                    const std::optional<qint64> date = lecteur.date(d.TexteDate);
                    attendu.datesIllisibles += date ? 0 : 1;
                    // Among equal dates, the first record's text.
                    if (date && (!premiere || *date < *premiere)) {
                        premiere = date;
                        attendu.datePremiere = d.TexteDate;
                    }
                    if (date && (!derniere || *date > *derniere)) {
                        derniere = date;
                        attendu.dateDerniere = d.TexteDate;
                    }
                    const qsizetype point = d.NomFichier.lastIndexOf(QLatin1Char('.'));
                    // The last dot decides. "b.tar.GZ" gives "gz". ".bashrc" (dot at 0) and "fin."
                    // (dot last) give none, as does "sans" with no dot.
                    const QString extension = point <= 0 || point == d.NomFichier.size() - 1
                                                  ? QString()
                                                  : d.NomFichier.mid(point + 1).toCaseFolded();
                    // A new extension starts at zero files and zero hundredths, so one record
                    // gives a count of 1 and its own size.
                    auto &e = extensionsAttendues[extension];
                    ++e.first;
                    e.second += taille.value_or(0);
                }
                Contexte contexte;
                contexte.TraitementActif = true;
                const StatistiquesSource s =
                    CalculerStatistiques(catalogue, source, contexte, kFrancais).statistiques;
                QCOMPARE(s.fichiers, attendu.fichiers);
                QCOMPARE(s.total, attendu.total);
                QCOMPARE(s.taillesIllisibles, attendu.taillesIllisibles);
                QCOMPARE(s.datesIllisibles, attendu.datesIllisibles);
                QCOMPARE(s.datePremiere, attendu.datePremiere);
                QCOMPARE(s.dateDerniere, attendu.dateDerniere);
                // Turned into a map so only the contents are compared, not the order of the list.
                QMap<QString, QPair<qsizetype, qint64>> extensions;
                for (const TailleExtension &e : s.extensions)
                    extensions.insert(e.extension, {e.nombre, e.total});
                QCOMPARE(extensions, extensionsAttendues);
            }
    }

    // A source with no matching record or folder must give zero counts and empty lists and dates,
    // not an error.
    void sourceVide() {
        Catalogue catalogue;
        Remplir(catalogue);
        Contexte contexte;
        contexte.TraitementActif = true;
        const StatistiquesSource s =
            CalculerStatistiques(catalogue, QStringLiteral("Inconnue"), contexte, kFrancais)
                .statistiques;
        QCOMPARE(s.fichiers, 0);
        QCOMPARE(s.dossiers, 0);
        QVERIFY(s.datePremiere.isEmpty());
        QVERIFY(s.plusGros.isEmpty());
        QVERIFY(s.extensions.isEmpty());
    }

    void annulation() {
        Catalogue catalogue;
        Remplir(catalogue);
        Contexte contexte;
        // With a zero slice duration and the active flag already cleared, the computation has to
        // give up and report that it did not finish.
        contexte.definirDureeTranche(0);
        contexte.TraitementActif = false;
        QVERIFY(!CalculerStatistiques(catalogue, QString(), contexte, kFrancais).termine);
    }

    void tailleTotale_data() {
        // The input is in hundredths of Ko: 102400 is 1 024,00 Ko.
        QTest::addColumn<qint64>("centiemes");
        QTest::addColumn<QString>("texte");
        QTest::newRow("zero") << qint64(0) << "0,00 Ko";
        // Just under 1024 Ko, so no Mo figure is added.
        QTest::newRow("sous le Mo") << qint64(102399) << "1 023,99 Ko";
        QTest::newRow("un Mo") << qint64(102400) << "1 024,00 Ko (1,00 Mo)";
        // 12 056,33 Ko / 1024 = 11,77 Mo once rounded to two places.
        QTest::newRow("exemple") << qint64(1205633) << "12 056,33 Ko (11,77 Mo)";
        // 104857600 hundredths is 1024 × 1024 Ko, so the bracket switches from Mo to Go.
        QTest::newRow("un Go") << qint64(104857600) << "1 048 576,00 Ko (1,00 Go)";
        // 15 032 385 536 Ko / 1 048 576 = 14 336 Go, which checks that the digit grouping also
        // applies inside the bracket.
        QTest::newRow("grand") << qint64(1503238553600) << "15 032 385 536,00 Ko (14 336,00 Go)";
    }
    void tailleTotale() {
        QFETCH(qint64, centiemes);
        // QTEST compares the result with the "texte" column of the current data row.
        QTEST(TexteTailleTotale(centiemes, kFrancais), "texte");
    }
};

// Runs the test slots under a core application, with no GUI needed.
QTEST_GUILESS_MAIN(TestStatistiques)
#include "tst_statistiques.moc"
