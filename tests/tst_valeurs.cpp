// Size and date texts read back as values, name patterns, and the name search's options.
#include "catalogue/contexte.h"
#include "catalogue/model.h"
#include "catalogue/valeurs.h"
#include "search/comparaison.h"
#include "search/recherche.h"

#include <QtTest>

namespace {

// Collects matched names in order, marking folders with a leading "[" so they can be told apart
// from files.
class SortieNoms : public SortieRecherche {
public:
    QStringList noms;
    void fichier(const ListeFiches &fiches, qsizetype i) override {
        noms << LigneFichier(fiches.at(i)).nom;
    }
    void dossier(const NoeudDossier &noeud) override { noms << QStringLiteral("[") + noeud.texte; }
};

// Runs a name search with a plain Contexte and returns the matched names. QVERIFY returns from its
// function on failure, so it sits in an immediately called lambda that returns void; the failure
// is still recorded.
QStringList Chercher(const Catalogue &catalogue, const QString &texte, const FiltresNom &filtres,
                     CibleRecherche cible = CibleRecherche::Fichiers) {
    Contexte contexte;
    SortieNoms sortie;
    CriteresNom criteres;
    criteres.texte = texte;
    criteres.cible = cible;
    const BilanRecherche bilan = RechercherNom(catalogue, contexte, criteres, sortie, filtres);
    [&] { QVERIFY(bilan.termine); }();
    return sortie.noms;
}

// Files at the edges of the ranges below, and texts that cannot be read. The texts are
// written so that any regional settings read them the same.
void Remplir(Catalogue &c) {
    // Sizes in hundredths are petit 9 999, bas 10 000, milieu 150 000, haut 200 000, grand 200 001
    // and photo.txt 15 000. Dates run from 14/07 23:59:59 to 01/08, each on or just past a bound
    // used in filtres_data. The size and date of illisible cannot be read.
    c.ajouterRacine(QStringLiteral("D : /d"), QStringLiteral("D"));
    c.ajouterEnfant(QStringLiteral("D : /d"), QStringLiteral("D : /d/photos"),
                    QStringLiteral("photos"));
    const char *fiches[] = {
        "D : /d/petit.jpg*99,99*14/07/2002 23:59:59",
        "D : /d/bas.jpg*100,00*15/07/2002",
        "D : /d/milieu.JPG*1 500,00*20/07/2002 12:00:00",
        "D : /d/haut.jpeg*2 000,00*31/07/2002 23:59:59",
        "D : /d/grand.jpg*2 000,01*01/08/2002",
        "D : /d/photos/illisible.jpg*[ inconnue ]*jamais",
        "D : /d/photos/photo.txt*150,00*20/07/2002 08:00:00",
    };
    for (const char *f : fiches)
        c.ajouterFiche(QString::fromUtf8(f));
}

} // namespace

// Registers FiltresNom so it can serve as a QTest data column.
Q_DECLARE_METATYPE(FiltresNom)

class TestValeurs : public QObject {
    Q_OBJECT
private slots:
    // Fixes the process time zone before any date is read, so expected values don't depend on the
    // machine's zone.
    void initTestCase() { qputenv("TZ", "UTC"); }

    void taille_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<qint64>("centiemes"); // -1: cannot be read
        // In fr_FR, "1,234" reads as 1 234, because three digits after a comma make a group, while
        // "1,23" or "1.23" read as decimals. Spaces, narrow or no-break spaces, commas, points and
        // apostrophes all group. Refused: signs, units, a separator with nothing on one side,
        // later groups not of three digits, a first group over three digits when groups follow,
        // and non-ASCII digits.
        const struct {
            const char *locale, *texte;
            qint64 centiemes;
        } cas[] = {
            {"fr_FR", "1 234,56", 123456},
            {"fr_FR", "12,00", 1200},
            {"fr_FR", "2,00", 200},
            {"fr_FR", "0,5", 50},
            {"fr_FR", "  7,25 ", 725},
            {"fr_FR", "12 056,33", 1205633},
            {"fr_FR", "1\u202F234,56", 123456},
            {"fr_FR", "1\u00A0234\u00A0567,00", 123456700},
            {"fr_FR", "1,234.56", 123456},
            {"fr_FR", "1.234,56", 123456},
            {"fr_FR", "1,234", 123400}, // three decimals: not a French size, a grouped one
            {"fr_FR", "1234", 123400},
            {"en_US", "1,234", 123400},
            {"en_US", "1,234.56", 123456},
            {"en_US", "12,00", 1200},
            {"en_US", "1 234,56", 123456},
            {"de_CH", "1\u2019234.56", 123456},
            {"C", "12,00", 1200},
            {"C", "2 192,95", 219295},
            {"en_US", "1,23", 123},
            {"en_US", "1.234,5", 123450},
            {"fr_FR", "1,234.5", 123450},
            {"fr_FR", "1.23", 123},
            {"fr_FR", "", -1},
            {"fr_FR", "[ DOSSIER ]", -1},
            {"fr_FR", "-5,00", -1},
            {"fr_FR", "1,2,3", -1},
            {"fr_FR", "1 23,00", -1},
            {"fr_FR", "12 ,00", -1},
            {"fr_FR", "12,", -1},
            {"fr_FR", ",50", -1},
            {"fr_FR", "1,234,56", -1},
            {"fr_FR", "12 Ko", -1},
            {"fr_FR", "99999999999999999999,00", -1},
            // The usual form, read at once, and its neighbours.
            {"fr_FR", "1 234 567,89", 123456789},
            {"en_US", "1 234 567.89", 123456789},
            {"C", "1 234 567,89", 123456789},
            {"fr_FR", "1234567890123456,00", 123456789012345600},
            {"fr_FR", "12345678901234567,00", -1},
            {"fr_FR", "1 2345,00", -1},
            {"fr_FR", "1  234,00", -1},
            {"fr_FR", "1234 567,00", -1},
            {"en_US", "1 234,5x", -1},
            {"fr_FR", "9999999999999999,99", 999999999999999999},
            {"C", "9999999999999999.99", 999999999999999999},
            {"fr_FR", "123 456 789 012,34", 12345678901234},
            {"C", "123 456 789 012,34", 12345678901234},
            {"fr_FR", "1 234 567 890 123,45", 123456789012345},
            {"fr_FR", "1 234 567 890 12,00", -1},
            {"fr_FR", "12 34 567,00", -1},
            {"C", "1 234 5678,00", -1},
            {"fr_FR", "123 4,00", -1},
            {"fr_FR", "1234,00", 123400},
            {"C", "12345678,00", 1234567800},
            {"C", "1234 5678,00", -1},
            {"fr_FR", "1 234 ,00", -1},
            {"fr_FR", " 234,00", 23400},
            {"fr_FR", "1x234,00", -1},
            {"C", "1 2;4,00", -1},
            {"fr_FR", "1 234:00", -1},
            {"fr_FR", "1 234,/0", -1},
            {"C", "１２,00", -1},
            {"fr_FR", "1 é34,00", -1},
        };
        // Sixteen integer digits are read ("9999999999999999,99" gives 999 999 999 999 999 999)
        // and seventeen are refused. Each row is named after its locale and text.
        for (const auto &c : cas)
            QTest::addRow("%s %s", c.locale, c.texte)
                << QString::fromLatin1(c.locale) << QString::fromUtf8(c.texte) << c.centiemes;
    }
    void taille() {
        QFETCH(QString, locale);
        QFETCH(QString, texte);
        QFETCH(qint64, centiemes);
        const std::optional<qint64> lu = LecteurValeurs(QLocale(locale)).taille(texte);
        // An unread size compares as -1, the data's marker.
        QCOMPARE(lu.value_or(-1), centiemes);
    }

    void date_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QDateTime>("attendu"); // invalid: cannot be read
        // Reference time reached by many spellings, whether numeric, with a meridiem, ISO or with
        // month names.
        const QDateTime soir(QDate(2002, 6, 20), QTime(16, 33, 17));
        const struct {
            const char *locale, *texte;
            // Day/month order follows the locale when both fit: 01/02 is 1 February in fr_FR and
            // ja_JP but 2 January in en_US, and a number over 12 settles it in either locale.
            // Years 29 and 02 land in the 2000s, 30 in 1930. An invalid QDateTime marks refusal:
            // 31/02, 29/02/1900, 24:00, 60 minutes or seconds, 13:00 PM, a zone, a second
            // meridiem, a three-digit year.
            QDateTime attendu;
        } cas[] = {
            {"fr_FR", "20/06/2002 16:33:17", soir},
            {"fr_FR", "6/20/2002 4:33:17 PM", soir},
            {"fr_FR", "2002-06-20 16:33:17", soir},
            {"fr_FR", "20.06.02 16:33:17", soir},
            {"fr_FR", "20/06/2002 4:33:17 p. m.", soir},
            {"fr_FR", "2002/06/20 16時33分17秒", soir},
            {"fr_FR", "01/02/2002", QDateTime(QDate(2002, 2, 1), QTime(0, 0))},
            {"fr_FR", "20/06/2002 16:33", QDateTime(QDate(2002, 6, 20), QTime(16, 33))},
            {"fr_FR", "12/20/2002 12:00:00 AM", QDateTime(QDate(2002, 12, 20), QTime(0, 0))},
            {"fr_FR", "12/20/2002 12:30:00 PM", QDateTime(QDate(2002, 12, 20), QTime(12, 30))},
            {"fr_FR", "20/06/29", QDateTime(QDate(2029, 6, 20), QTime(0, 0))},
            {"fr_FR", "20/06/30", QDateTime(QDate(1930, 6, 20), QTime(0, 0))},
            {"en_US", "01/02/2002", QDateTime(QDate(2002, 1, 2), QTime(0, 0))},
            {"en_US", "6/20/02 4:33:17 PM", soir},
            {"en_US", "20/06/2002 16:33:17", soir},
            {"sv_SE", "02-06-20 16:33:17", soir},
            {"ko_KR", "02. 6. 20. 오후 4시 33분 17초", soir},
            {"C", "15 Dec 2026 11:42:31", QDateTime(QDate(2026, 12, 15), QTime(11, 42, 31))},
            {"fr_FR", "15 Dec 2026 11:42:31", QDateTime(QDate(2026, 12, 15), QTime(11, 42, 31))},
            {"fr_FR", "20 juin 2002", QDateTime(QDate(2002, 6, 20), QTime(0, 0))},
            {"fr_FR", "20 déc. 02 16:33:17", QDateTime(QDate(2002, 12, 20), QTime(16, 33, 17))},
            {"en_US", "Jun 20, 2002 4:33:17 PM", soir},
            {"fr_FR", "20 jui 2002", QDateTime()},
            {"fr_FR", "20 juin juin 2002", QDateTime()},
            {"fr_FR", "20 06 juin 2002", QDateTime()},
            {"fr_FR", "", QDateTime()},
            {"fr_FR", "jamais", QDateTime()},
            {"fr_FR", "31/02/2002", QDateTime()},
            {"fr_FR", "20/06/2002 24:00:00", QDateTime()},
            {"fr_FR", "20/06/2002 13:00:00 PM", QDateTime()},
            {"fr_FR", "20/06/2002 PM", QDateTime()},
            {"fr_FR", "20/06/2002 16:33:17 UTC", QDateTime()},
            {"fr_FR", "20/06/2002 16:33:17 PM AM", QDateTime()},
            {"fr_FR", "20/06/202", QDateTime()},
            {"fr_FR", "20/06/2002 16", QDateTime()},
            {"fr_FR", "20/06/2002 16:33:17:01", QDateTime()},
            {"fr_FR", "20062002", QDateTime()},
            // The usual form, read at once, and its neighbours.
            {"en_US", "06/20/2002 16:33:17", soir},
            {"fr_FR", "06/20/2002 16:33:17", soir},
            {"fr_FR", "20-06-2002 16:33:17", soir},
            {"fr_FR", "20.06.2002 16:33:17", soir},
            {"fr_FR", "20/06-2002 16:33:17", soir},
            {"fr_FR", "29/02/2000 00:00:00", QDateTime(QDate(2000, 2, 29), QTime(0, 0))},
            {"fr_FR", "29/02/1900 00:00:00", QDateTime()},
            {"fr_FR", "31/04/2002 10:00:00", QDateTime()},
            {"fr_FR", "00/06/2002 16:33:17", QDateTime()},
            {"fr_FR", "20/06/0000 16:33:17", QDateTime()},
            {"fr_FR", "20/06/2002 16:33:60", QDateTime()},
            {"fr_FR", "20/06/2002 16:3x:17", QDateTime()},
            {"fr_FR", "01/02/2002 10:00:00", QDateTime(QDate(2002, 2, 1), QTime(10, 0))},
            {"en_US", "01/02/2002 10:00:00", QDateTime(QDate(2002, 1, 2), QTime(10, 0))},
            {"ja_JP", "01/02/2002 10:00:00", QDateTime(QDate(2002, 2, 1), QTime(10, 0))},
            {"en_US", "13/02/2002 10:00:00", QDateTime(QDate(2002, 2, 13), QTime(10, 0))},
            {"fr_FR", "02/13/2002 10:00:00", QDateTime(QDate(2002, 2, 13), QTime(10, 0))},
            {"fr_FR", "13/13/2002 10:00:00", QDateTime()},
            {"C", "31/12/9999 23:59:59", QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59))},
            {"C", "01/01/0001 00:00:00", QDateTime(QDate(1, 1, 1), QTime(0, 0))},
            {"fr_FR", "29/02/2400 12:00:00", QDateTime(QDate(2400, 2, 29), QTime(12, 0))},
            {"C", "20/06/2002 23:59:59", QDateTime(QDate(2002, 6, 20), QTime(23, 59, 59))},
            {"fr_FR", "20/06/2002 16:60:17", QDateTime()},
            {"fr_FR", "20/06/2002 16:33:17é", QDateTime()},
        };
        for (const auto &c : cas)
            QTest::addRow("%s %s", c.locale, c.texte)
                << QString::fromLatin1(c.locale) << QString::fromUtf8(c.texte) << c.attendu;
        // The usual form with a letter, a character just past the digits, or one outside
        // ASCII in each of its places: no reading at all.
        const QString usuelle = QStringLiteral("20/06/2002 16:33:17");
        // 2 locales × 3 intruders × 19 positions gives 114 rows, every one expected unreadable.
        for (const char *locale : {"fr_FR", "C"})
            for (const QChar intrus : {QChar(u'x'), QChar(u';'), QChar(u'é')})
                for (qsizetype k = 0; k < usuelle.size(); ++k) {
                    QString texte = usuelle;
                    // Exactly one character is replaced per row, so each digit and separator of
                    // the usual form is tried.
                    texte[k] = intrus;
                    QTest::addRow("%s %s", locale, qPrintable(texte))
                        << QString::fromLatin1(locale) << texte << QDateTime();
                }
    }
    void date() {
        QFETCH(QString, locale);
        QFETCH(QString, texte);
        QFETCH(QDateTime, attendu);
        const std::optional<qint64> lu = LecteurValeurs(QLocale(locale)).date(texte);
        QCOMPARE(lu.has_value(), attendu.isValid());
        if (lu)
            QCOMPARE(*lu,
                     DebutDuJour(attendu.date()) + attendu.time().msecsSinceStartOfDay() / 1000);
    }

    // The day numbers agree with QDate's on every day of a spread of years, leap rules
    // included, and no day that QDate refuses has one.
    void joursJuliens() {
        // Fixed years sit on the leap-rule edges (100, 400, 1900, 2000, 2100) and the calendar
        // limits. The extra years step by 97 from 3, which is 1 mod 4, so they cycle through every
        // remainder mod 4.
        QList<int> annees{1, 2, 4, 99, 100, 400, 1582, 1600, 1900, 1930, 2000, 2029, 2100, 9999};
        for (int a = 3; a < 9999; a += 97)
            annees << a;
        for (const int a : annees)
            for (int m = 0; m <= 13; ++m)
                for (int j = 0; j <= 32; ++j) {
                    const QDate d(a, m, j);
                    const std::optional<qint64> jour = JourJulien(a, m, j);
                    QCOMPARE(jour.has_value(), d.isValid());
                    if (jour)
                        QCOMPARE(*jour, d.toJulianDay());
                }
        // QDate has no year 0, and JourJulien refuses it too.
        QVERIFY(!JourJulien(0, 1, 1));
    }

    // Sort keys: values in their order, every unreadable text after them.
    void cles() {
        const LecteurValeurs l(QLocale(QStringLiteral("fr_FR")));
        // 2,00 must sort before 12,00 by value, which is the reverse of their text order.
        QVERIFY(CleDe(l.taille(u"2,00")) < CleDe(l.taille(u"12,00")));
        // Unreadable sizes and dates sort after the largest values.
        QVERIFY(CleDe(l.taille(u"99 999 999,99")) < CleDe(l.taille(u"?")));
        QVERIFY(CleDe(l.date(u"31/12/2002 23:59:59")) < CleDe(l.date(u"01/01/2003")));
        QVERIFY(CleDe(l.date(u"01/01/9999")) < CleDe(l.date(u"")));
    }

    void motif_data() {
        QTest::addColumn<QString>("motif");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<bool>("correspond");
        const struct {
            const char *motif, *nom;
            // A pattern matches the whole name with case folded: "photo" misses MaPhoto, but
            // "*photo*" finds it. ? takes exactly one character, even one outside the BMP made of
            // two UTF-16 units, and never matches an empty name. Accents are kept, so "e*" misses
            // été. Brackets are literal: "[a]" matches only the text "[a]".
            bool correspond;
        } cas[] = {
            {"*.jpg", "photo.JPG", true},
            {"*.jpg", "photo.jpeg", false},
            {"*.jpg", "photo.jpg.txt", false},
            {"ph?to*", "PHOTO1.bmp", true},
            {"photo", "MaPhoto", false},
            {"photo", "PHOTO", true},
            {"*photo*", "MaPhoto.bmp", true},
            {"a*b*c", "aXbYc", true},
            {"a*b*c", "aXbY", false},
            {"a*b*c", "abcbc", true},
            {"*", "x", true},
            {"**", "x", true},
            {"?", "é", true},
            {"?", "\U00010400", true},
            {"??", "\U00010400", false},
            {"?", "", false},
            {"*É*", "été.txt", true},
            {"e*", "été", false},
            {"\U00010428*", "\U00010400x", true},
            {"[a]", "a", false},
            {"[a]*", "[a].txt", true},
            {"*?", "", false},
        };
        for (const auto &c : cas)
            QTest::addRow("%s %s", c.motif, c.nom)
                << QString::fromUtf8(c.motif) << QString::fromUtf8(c.nom) << c.correspond;
    }
    void motif() {
        QFETCH(QString, motif);
        QFETCH(QString, nom);
        // The pattern is folded once by TexteReplie and then matched against the unfolded name.
        QTEST(TexteReplie(motif).motifDe(nom), "correspond");
    }

    // Without options the search finds what it always found; each option narrows it.
    void filtres_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<FiltresNom>("filtres");
        QTest::addColumn<int>("cible");
        QTest::addColumn<QStringList>("noms");
        // The search target travels through the table as an int and is cast back in filtres.
        const int fichiers = int(CibleRecherche::Fichiers);
        const int lesDeux = int(CibleRecherche::LesDeux);
        FiltresNom aucun;
        // Without options "photo" is found inside names: the file photo.txt and the folder photos.
        QTest::newRow("sans option")
            << "photo" << aucun << lesDeux << QStringList{"photo.txt", "[photos"};
        FiltresNom generique;
        generique.generique = true;
        QTest::newRow("motif") << "*.jpg" << generique << fichiers
                               << QStringList{"petit.jpg", "bas.jpg", "milieu.JPG", "grand.jpg",
                                              "illisible.jpg"};
        // A pattern without a star must equal the whole name, so neither photo.txt nor photos
        // matches.
        QTest::newRow("motif sans etoile: nom entier")
            << "photo" << generique << lesDeux << QStringList{};
        QTest::newRow("motif sur les dossiers")
            << "PHOTO?" << generique << lesDeux << QStringList{"[photos"};
        FiltresNom taille;
        taille.tailleMin = 10000;
        taille.tailleMax = 200000;
        // Bounds in hundredths, inclusive: bas and haut sit on the edges and are kept. petit (9
        // 999), grand (200 001) and illisible, whose size can't be read, are left out.
        QTest::newRow("taille, bornes comprises")
            << "" << taille << lesDeux
            << QStringList{"bas.jpg", "milieu.JPG", "haut.jpeg", "photo.txt"};
        FiltresNom tailleExacte;
        tailleExacte.tailleMin = tailleExacte.tailleMax = 150000;
        QTest::newRow("taille exacte")
            << "" << tailleExacte << fichiers << QStringList{"milieu.JPG"};
        FiltresNom minimum;
        minimum.tailleMin = 200001;
        QTest::newRow("taille minimale seule")
            << "" << minimum << fichiers << QStringList{"grand.jpg"};
        FiltresNom dates;
        dates.depuis = QDate(2002, 7, 15);
        dates.jusquAu = QDate(2002, 7, 31);
        // haut at 31/07 23:59:59 is kept because the end day counts whole, and petit at 14/07
        // 23:59:59 is out.
        QTest::newRow("dates, jours compris")
            << "" << dates << lesDeux
            << QStringList{"bas.jpg", "milieu.JPG", "haut.jpeg", "photo.txt"};
        FiltresNom unJour;
        unJour.depuis = unJour.jusquAu = QDate(2002, 7, 20);
        QTest::newRow("un seul jour")
            << "" << unJour << fichiers << QStringList{"milieu.JPG", "photo.txt"};
        FiltresNom jusqua;
        jusqua.jusquAu = QDate(2002, 7, 14);
        // An upper day alone keeps everything up to it, which here is only petit.
        QTest::newRow("jusqu'au seul") << "" << jusqua << fichiers << QStringList{"petit.jpg"};
        FiltresNom tout;
        tout.generique = true;
        tout.tailleMin = 0;
        tout.depuis = QDate(2002, 7, 20);
        tout.jusquAu = QDate(2002, 7, 20);
        // All options at once: *.jpg on 20/07 leaves only milieu.JPG. photo.txt has the day but
        // not the pattern, and no folder is kept.
        QTest::newRow("tout ensemble") << "*.jpg" << tout << lesDeux << QStringList{"milieu.JPG"};
        FiltresNom inverse;
        inverse.tailleMin = 200000;
        inverse.tailleMax = 10000;
        // A minimum above the maximum keeps nothing.
        QTest::newRow("bornes inversees") << "" << inverse << fichiers << QStringList{};
    }
    void filtres() {
        QFETCH(QString, texte);
        QFETCH(FiltresNom, filtres);
        QFETCH(int, cible);
        Catalogue catalogue;
        Remplir(catalogue);
        // An empty text is in every name: what the options keep shows on its own.
        QTEST(Chercher(catalogue, texte, filtres, CibleRecherche(cible)), "noms");
    }
};

QTEST_GUILESS_MAIN(TestValeurs)
#include "tst_valeurs.moc"
