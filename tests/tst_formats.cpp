/*
 * Tests the Qt-based formatting of sizes, time formats and dates used by the folder walk. Each
 * case compares the free functions TexteTaille, FormatHeureSansFuseau and TexteDate with fixed
 * texts, then checks that FormatsRegionaux, which keeps texts between calls and writes sizes into
 * a reusable buffer, gives the same results. The time zone is fixed to Paris first, so the
 * expected local times and summer-time changes hold on any machine.
 */
#include "scan/formats.h"

#include <QtTest>
#include <ctime>

class TestFormats : public QObject {
    Q_OBJECT
private slots:
    // Setting TZ alone does not reach the C library's local-time conversion: tzset() rereads it,
    // and FormatsRegionaux converts seconds by TZ.
    void initTestCase() {
        qputenv("TZ", "Europe/Paris");
        ::tzset();
    }

    // Sizes are shown in units of 1024 bytes with two decimals. For example, 1536 / 1024 = 1.5
    // gives "1.50", and 1264032 / 1024 = 1234.40625 gives "1 234.41".
    void texteTaille_data() {
        QTest::addColumn<qint64>("octets");
        QTest::addColumn<QString>("point");   // English settings
        QTest::addColumn<QString>("virgule"); // French settings
        QTest::newRow("0") << qint64(0) << "0.00"
                           << "0,00";
        // 5 / 1024 ≈ 0.0049 rounds down to "0.00", while 6 / 1024 ≈ 0.0059 rounds up to "0.01".
        QTest::newRow("5") << qint64(5) << "0.00"
                           << "0,00";
        QTest::newRow("6") << qint64(6) << "0.01"
                           << "0,01";
        // 128 / 1024 = 0.125 lies exactly halfway and goes to the even "0.12". 384 / 1024 = 0.375
        // goes to the even "0.38".
        QTest::newRow("128, moitié vers le pair") << qint64(128) << "0.12"
                                                  << "0,12";
        QTest::newRow("384, moitié vers le pair") << qint64(384) << "0.38"
                                                  << "0,38";
        QTest::newRow("1023") << qint64(1023) << "1.00"
                              << "1,00";
        QTest::newRow("1536") << qint64(1536) << "1.50"
                              << "1,50";
        QTest::newRow("1048576") << qint64(1048576) << "1 024.00"
                                 << "1 024,00";
        QTest::newRow("1264032") << qint64(1264032) << "1 234.41"
                                 << "1 234,41";
        QTest::newRow("12345678") << qint64(12345678) << "12 056.33"
                                  << "12 056,33";
        // 2147483647 / 1024 ≈ 2097151.999, which rounds to the same text as exactly 2 Gio.
        QTest::newRow("2147483647") << qint64(2147483647) << "2 097 152.00"
                                    << "2 097 152,00";
        QTest::newRow("2 Gio") << Q_INT64_C(2147483648) << "2 097 152.00"
                               << "2 097 152,00";
        QTest::newRow("5 Gio + 1") << Q_INT64_C(5368709121) << "5 242 880.00"
                                   << "5 242 880,00";
        QTest::newRow("1 Tio") << Q_INT64_C(1099511627776) << "1 073 741 824.00"
                               << "1 073 741 824,00";
        // The largest qint64 divided by 1024 is just under 2^53 and shows as 9 007 199 254 740
        // 992. At that magnitude the quotient can no longer be told apart from 2^53 in floating
        // point.
        QTest::newRow("maximum") << std::numeric_limits<qint64>::max() << "9 007 199 254 740 992.00"
                                 << "9 007 199 254 740 992,00";
        // Negative sizes are shown as zero rather than with a sign.
        QTest::newRow("négatif") << qint64(-1) << "0.00"
                                 << "0,00";
    }
    // The free function and the cached formatter must agree for the same French settings.
    void texteTaille() {
        QFETCH(qint64, octets);
        QTEST(TexteTaille(octets, QLocale(QLocale::English, QLocale::UnitedStates)), "point");
        QTEST(TexteTaille(octets, QLocale(QLocale::French, QLocale::France)), "virgule");
        QTEST(FormatsRegionaux(QLocale(QLocale::French, QLocale::France)).taille(octets),
              "virgule");
    }

    // The group separator is always a plain space, whatever the settings use.
    void tailleSeparateurDeGroupe() {
        // German uses a comma for the decimal point and Swiss German a dot. In both cases the
        // thousands go apart with a plain space.
        QCOMPARE(TexteTaille(1048576, QLocale(QLocale::German, QLocale::Germany)),
                 QString("1 024,00"));
        QCOMPARE(TexteTaille(1048576, QLocale(QLocale::German, QLocale::Switzerland)),
                 QString("1 024.00"));
    }

    // The time zone token "t" is removed, in any run length and wherever it stands. The spaces or
    // parentheses around it go too. A "t" inside quotes is literal text and stays.
    void formatHeureSansFuseau_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("français") << "HH:mm:ss t"
                                  << "HH:mm:ss";
        QTest::newRow("anglais") << "h:mm:ss AP t"
                                 << "h:mm:ss AP";
        QTest::newRow("entre parenthèses") << "H:mm:ss (t)"
                                           << "H:mm:ss";
        QTest::newRow("en tête") << "tttt HH:mm:ss"
                                 << "HH:mm:ss";
        QTest::newRow("t cité gardé") << "HH 'at' mm:ss t"
                                      << "HH 'at' mm:ss";
        QTest::newRow("sans fuseau") << "HH:mm:ss"
                                     << "HH:mm:ss";
    }
    void formatHeureSansFuseau() {
        QFETCH(QString, format);
        QTEST(FormatHeureSansFuseau(format), "attendu");
    }

    void texteDate_data() {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("francais");
        QTest::addColumn<QString>("anglais");
        // In English the year has two digits and the time is on a 12-hour clock.
        QTest::newRow("après-midi")
            << QDateTime(QDate(2002, 6, 20), QTime(16, 33, 17), Qt::LocalTime)
            << "20/06/2002 16:33:17"
            << "6/20/02 4:33:17 PM";
        // A time of exactly midnight is left out, so the text is the date alone. One second later
        // the time is shown again.
        QTest::newRow("minuit exact")
            << QDateTime(QDate(2002, 6, 20), QTime(0, 0), Qt::LocalTime) << "20/06/2002"
            << "6/20/02";
        QTest::newRow("une seconde après minuit")
            << QDateTime(QDate(2002, 6, 20), QTime(0, 0, 1), Qt::LocalTime) << "20/06/2002 00:00:01"
            << "6/20/02 12:00:01 AM";
        // The 999 milliseconds are dropped without rounding the seconds up.
        QTest::newRow("millisecondes ignorées")
            << QDateTime(QDate(2010, 1, 5), QTime(9, 7, 3, 999), Qt::LocalTime)
            << "05/01/2010 09:07:03"
            << "1/5/10 9:07:03 AM";
        // 14:33:17 UTC in June is 16:33:17 in Paris at UTC+2, so UTC times are converted to local
        // time before formatting.
        QTest::newRow("UTC mis à l'heure locale")
            << QDateTime(QDate(2002, 6, 20), QTime(14, 33, 17), Qt::UTC) << "20/06/2002 16:33:17"
            << "6/20/02 4:33:17 PM";
        // An invalid date gives an empty text in both languages.
        QTest::newRow("invalide") << QDateTime() << ""
                                  << "";
    }
    void texteDate() {
        QFETCH(QDateTime, date);
        QTEST(TexteDate(date, QLocale(QLocale::French, QLocale::France)), "francais");
        QTEST(TexteDate(date, QLocale(QLocale::English, QLocale::UnitedStates)), "anglais");
    }

    // The walk's path (seconds since 1970, local time by TZ, cached texts) gives what
    // TexteDate gives, across both changes of summer time and when asked twice.
    void dateDepuisSecondes() {
        FormatsRegionaux formats(QLocale(QLocale::French, QLocale::France));
        QCOMPARE(formats.formatDate(), QString("dd/MM/yyyy"));
        QCOMPARE(formats.formatHeure(), QString("HH:mm:ss"));
        // 2021-03-27 22:00 UTC lies a few hours before the spring change, and 2021-10-30 22:00 UTC
        // a few hours before the autumn one. The six-hour sweeps below therefore cross each
        // change.
        const qint64 debut =
            QDateTime(QDate(2021, 3, 27), QTime(22, 0), Qt::UTC).toSecsSinceEpoch();
        const qint64 automne =
            QDateTime(QDate(2021, 10, 30), QTime(22, 0), Qt::UTC).toSecsSinceEpoch();
        // The step of 599 s is 9 min 59 s, so the minutes and seconds shift at every step. Each
        // second is asked twice so that the second call is served from the kept text. The zero
        // base and the base one year before 1970 cover the epoch and negative seconds.
        for (const qint64 base : {debut, automne, qint64(0), qint64(-86400 * 365)})
            for (qint64 s = base; s < base + 6 * 3600; s += 599)
                for (int fois = 0; fois < 2; ++fois)
                    QCOMPARE(formats.date(s), TexteDate(QDateTime::fromSecsSinceEpoch(s),
                                                        QLocale(QLocale::French, QLocale::France)));
        // This local midnight must give the date alone, as TexteDate does.
        QCOMPARE(formats.date(
                     QDateTime(QDate(2002, 6, 20), QTime(0, 0), Qt::LocalTime).toSecsSinceEpoch()),
                 QString("20/06/2002"));
    }

    // The text kept for the last second asked is that second's: files that follow one
    // another with the same second, the next or the previous one, and the two seconds that
    // read alike when summer time ends, each get the text TexteDate gives.
    void dateDerniereSeconde_data() {
        QTest::addColumn<QList<qint64>>("secondes");
        const auto utc = [](int mois, int jour, int h, int min, int s) {
            return QDateTime(QDate(2021, mois, jour), QTime(h, min, s), Qt::UTC).toSecsSinceEpoch();
        };
        const qint64 t = utc(6, 20, 14, 33, 17);
        QTest::newRow("même seconde") << QList<qint64>{t, t, t, t + 1, t + 1, t};
        QTest::newRow("voisines") << QList<qint64>{t - 1, t, t + 1, t, t - 1, t + 60, t};
        // 21:59:59 UTC is 23:59:59 in Paris. The next second is local midnight of 21 June, asked
        // twice, which shows the date alone.
        QTest::newRow("minuit") << QList<qint64>{utc(6, 20, 21, 59, 59), utc(6, 20, 22, 0, 0),
                                                 utc(6, 20, 22, 0, 0), utc(6, 20, 22, 0, 1)};
        // 02:59:59 in summer time, then the same reading an hour later in winter time.
        const qint64 automne = utc(10, 31, 0, 59, 59);
        // 00:59:59 UTC is 02:59:59 in summer time, and 3600 s later is 02:59:59 in winter time.
        // Going back and forth between them checks that the kept text follows the second and not
        // its local reading.
        QTest::newRow("fin de l'heure d'été") << QList<qint64>{
            automne, automne + 1, automne + 3600, automne, automne + 3600, automne + 3601};
        const qint64 printemps = utc(3, 28, 0, 59, 59);
        // 00:59:59 UTC is 01:59:59 in winter time. One second later the clock reads 03:00:00 in
        // summer time, so the local hour jumps by two.
        QTest::newRow("début de l'heure d'été")
            << QList<qint64>{printemps, printemps + 1, printemps, printemps + 1, printemps + 2};
    }
    void dateDerniereSeconde() {
        QFETCH(QList<qint64>, secondes);
        const QLocale francais(QLocale::French, QLocale::France);
        FormatsRegionaux formats(francais);
        for (const qint64 s : secondes)
            QCOMPARE(formats.date(s), TexteDate(QDateTime::fromSecsSinceEpoch(s), francais));
    }

    // The size written into a buffer is the size text, whatever the separator.
    void tailleDansUnTampon() {
        for (const QLocale &locale : {QLocale(QLocale::French, QLocale::France),
                                      QLocale(QLocale::English, QLocale::UnitedStates)}) {
            const FormatsRegionaux formats(locale);
            // A single buffer is reused for all sizes, so each value must replace everything the
            // previous one left.
            FormatsRegionaux::TamponTaille tampon;
            for (const qint64 octets : {qint64(-1), qint64(0), qint64(1536), qint64(12345678),
                                        std::numeric_limits<qint64>::max()})
                QCOMPARE(formats.taille(octets, tampon).toString(), TexteTaille(octets, locale));
        }
    }
};

QTEST_GUILESS_MAIN(TestFormats)
#include "tst_formats.moc"
