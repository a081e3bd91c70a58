/*
 * Runs the search for all duplicate files over small hand-built catalogues and checks every row it
 * emits. Each test fills a Catalogue through ajouterRacine and ajouterFiche, then calls
 * RechercherTousDoubles with a tracing Contexte and an output that flattens each file row to
 * "group|name|folder". It compares those strings, the BilanTousDoubles counts and the status
 * texts. The cases cover the scope and same-date criteria, Unicode case folding and composition of
 * names, many colliding groups, agreement with a plain QMap grouping, cancellation, and the
 * conversions between size texts and hundredths.
 */
#include "catalogue/contexte.h"
#include "catalogue/model.h"
#include "search/comparaison.h"
#include "search/recherche.h"
#include "search/tous_doubles.h"

#include <QtTest>

namespace {

// Contexte that records every status text and counts each yield to event processing. When the
// count reaches annulerA it clears TraitementActif, which is how the cancellation test stops the
// search. The default -1 is never reached, because the count starts at 1.
class ContexteTrace : public Contexte {
public:
    QStringList statuts;
    int cessions = 0;
    int annulerA = -1;
    void statut(const QString &texte) override { statuts << texte; }

protected:
    // Pre-incremented, so annulerA = 3 cancels on the third call, and cessions then holds exactly
    // the number of yields made.
    void traiterEvenements() override {
        if (++cessions == annulerA)
            TraitementActif = false;
    }
};

// Each row as "group|name|folder".
class SortieGroupes : public SortieRecherche {
public:
    QStringList lignes;
    // Prefixes each file row with the number last passed to groupe, so a group's number must be
    // announced before its files.
    void fichier(const ListeFiches &fiches, qsizetype i) override {
        const LigneResultat l = LigneFichier(fiches.at(i));
        lignes << QString::number(groupe_) + QLatin1Char('|') + l.nom + QLatin1Char('|') + l.chemin;
    }
    // The all-duplicates search must emit only file rows; any folder row fails the test.
    void dossier(const NoeudDossier &) override { QFAIL("no folder row"); }
    void groupe(qsizetype numero) override { groupe_ = numero; }

private:
    qsizetype groupe_ = 0;
};

// "AB" begins with "A": the one-source scope takes it in with A.
void Remplir(Catalogue &c) {
    c.ajouterRacine(QStringLiteral("A : /a"), QStringLiteral("A"));
    c.ajouterRacine(QStringLiteral("B : /b"), QStringLiteral("B"));
    c.ajouterRacine(QStringLiteral("AB : /ab"), QStringLiteral("AB"));
    // Traps among the records: seul.txt and /b/d/x.txt differ from every other record in size,
    // big.iso and X.TXT differ in date, Cafe plus a combining accent against café differ only in
    // composition, and aa against AA differ only in case.
    const char *fiches[] = {
        "A : /a/x.txt*1,00*01/01/2001",          "A : /a/X.TXT*1,00*02/02/2002",
        "A : /a/sous/x.txt*1,00*01/01/2001",     "A : /a/big.iso*1 000,00*01/01/2001",
        "A : /a/seul.txt*2,00*01/01/2001",       "B : /b/big.iso*1 000,00*05/05/2005",
        "B : /b/x.txt*1,00*01/01/2001",          "B : /b/d/x.txt*3,00*01/01/2001",
        "B : /b/Cafe\u0301.txt*5,00*06/06/2006", "B : /b/d/café.txt*5,00*06/06/2006",
        "B : /b/zz.txt*1,00*09/09/2009",         "B : /b/d/zz.txt*1,00*09/09/2009",
        "B : /b/aa.txt*1,00*09/09/2009",         "B : /b/d/AA.txt*1,00*09/09/2009",
        "AB : /ab/x.txt*1,00*01/01/2001",
    };
    for (const char *f : fiches)
        c.ajouterFiche(QString::fromUtf8(f));
}

} // namespace

class TestTousDoubles : public QObject {
    Q_OBJECT
private slots:
    // French locale as default: the expected status texts and the sizes rewritten by
    // TexteCentiemes use its decimal comma and group separator.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    void groupes_data() {
        QTest::addColumn<bool>("memeDate");
        QTest::addColumn<QString>("lecteur");
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<QString>("fin");
        // Wasted size is size × (copies − 1): big.iso 1 000, Café 5, x.txt 4 (five copies of 1),
        // aa 1 and zz 1, for 1 011 in all. Groups come largest waste first, and aa precedes zz at
        // equal waste. /b/d/x.txt stays out because its size is 3.
        QTest::newRow("tout le catalogue")
            << false << QString()
            << QStringList{"1|big.iso|A : /a",    "1|big.iso|B : /b",  "2|Cafe\u0301.txt|B : /b",
                           "2|café.txt|B : /b/d", "3|x.txt|A : /a",    "3|X.TXT|A : /a",
                           "3|x.txt|A : /a/sous", "3|x.txt|B : /b",    "3|x.txt|AB : /ab",
                           "4|aa.txt|B : /b",     "4|AA.txt|B : /b/d", "5|zz.txt|B : /b",
                           "5|zz.txt|B : /b/d"}
            << "Recherche terminée, 5 groupes de doubles trouvés, 1 011,00 Ko en trop";
        // Same date drops big.iso (2001 against 2005) and X.TXT (2002), which leaves four copies
        // of x.txt: 5 + 3 + 1 + 1 = 10.
        QTest::newRow("meme date")
            << true << QString()
            << QStringList{"1|Cafe\u0301.txt|B : /b", "1|café.txt|B : /b/d", "2|x.txt|A : /a",
                           "2|x.txt|A : /a/sous",     "2|x.txt|B : /b",      "2|x.txt|AB : /ab",
                           "3|aa.txt|B : /b",         "3|AA.txt|B : /b/d",   "4|zz.txt|B : /b",
                           "4|zz.txt|B : /b/d"}
            << "Recherche terminée, 4 groupes de doubles trouvés, 10,00 Ko en trop";
        // Scope "a" takes drives A and AB even though it is written in lower case. Only x.txt has
        // copies there, four of them, wasting 3.
        QTest::newRow("un lecteur et ceux qui commencent par son nom")
            << false << "a"
            << QStringList{"1|x.txt|A : /a", "1|X.TXT|A : /a", "1|x.txt|A : /a/sous",
                           "1|x.txt|AB : /ab"}
            << "Recherche terminée, 1 groupes de doubles trouvés, 3,00 Ko en trop";
        // Scope B excludes AB because that name does not begin with B, so only Café, aa and zz
        // remain: 5 + 1 + 1 = 7.
        QTest::newRow("un lecteur, meme date")
            << true << "B"
            << QStringList{"1|Cafe\u0301.txt|B : /b", "1|café.txt|B : /b/d", "2|aa.txt|B : /b",
                           "2|AA.txt|B : /b/d",       "3|zz.txt|B : /b",     "3|zz.txt|B : /b/d"}
            << "Recherche terminée, 3 groupes de doubles trouvés, 7,00 Ko en trop";
        // In AB alone, x.txt has a single record, so the search finds no group but still reports
        // its closing status.
        QTest::newRow("aucun double") << true << "AB" << QStringList{}
                                      << "Recherche terminée, 0 groupes de doubles trouvés, "
                                         "0,00 Ko en trop";
    }
    void groupes() {
        QFETCH(bool, memeDate);
        QFETCH(QString, lecteur);
        QFETCH(QStringList, lignes);
        QFETCH(QString, fin);
        Catalogue c;
        Remplir(c);
        ContexteTrace contexte;
        SortieGroupes sortie;
        CriteresTousDoubles criteres;
        criteres.memeDate = memeDate;
        // The scope flag follows isNull, not isEmpty: the null QString of the first two rows means
        // the whole catalogue.
        criteres.portee = Portee{!lecteur.isNull(), lecteur};
        const BilanTousDoubles bilan = RechercherTousDoubles(c, contexte, criteres, sortie);
        QVERIFY(bilan.termine);
        QCOMPARE(sortie.lignes, lignes);
        // fichiers counts the file rows emitted, one per expected line.
        QCOMPARE(bilan.fichiers, lignes.size());
        // Exactly two statuses: the one announcing the search and the closing summary, with
        // nothing in between.
        QCOMPARE(contexte.statuts, QStringList({"Recherche de tous les doubles en cours...", fin}));
        // A finished search leaves TraitementActif cleared.
        QVERIFY(!contexte.TraitementActif);
    }

    // Names whose folded composed forms meet although their bytes differ: ASCII against
    // characters that fold to ASCII, characters below U+0300 against those above, such
    // characters after the first eight bytes, and names at a record's very start, shorter
    // than eight bytes, beside the same names deep in a path.
    void nomsPlies_data() {
        QTest::addColumn<QStringList>("fiches");
        QTest::addColumn<QStringList>("lignes");
        // The Kelvin sign groups with k and K even though the three dates differ, since the
        // default criteria ignore dates. The /a/f copy stays out because its size is 2.
        QTest::newRow("signe Kelvin et k")
            << QStringList{"A : /a/\u212A1.txt*1,00*01/01/2001", "A : /a/d/k1.txt*1,00*02/02/2002",
                           "A : /a/e/K1.TXT*1,00*03/03/2003", "A : /a/f/k1.txt*2,00*01/01/2001"}
            << QStringList{"1|\u212A1.txt|A : /a", "1|k1.txt|A : /a/d", "1|K1.TXT|A : /a/e"};
        QTest::newRow("s long et s")
            << QStringList{"A : /a/\u017Fac.txt*1,00*01/01/2001",
                           "A : /a/d/SAC.txt*1,00*01/01/2001", "A : /a/e/sac.txt*1,00*01/01/2001"}
            << QStringList{"1|\u017Fac.txt|A : /a", "1|SAC.txt|A : /a/d", "1|sac.txt|A : /a/e"};
        QTest::newRow("signe micro et mu")
            << QStringList{"A : /a/\u00B5.txt*1,00*01/01/2001",
                           "A : /a/d/\u03BC.txt*1,00*01/01/2001",
                           "A : /a/e/\u039C.TXT*1,00*01/01/2001"}
            << QStringList{"1|\u00B5.txt|A : /a", "1|\u03BC.txt|A : /a/d", "1|\u039C.TXT|A : /a/e"};
        QTest::newRow("cyrillique")
            << QStringList{"A : /a/\u0414\u041E\u041A.txt*1,00*01/01/2001",
                           "A : /a/d/\u0434\u043E\u043A.txt*1,00*01/01/2001",
                           "A : /a/e/\u0434\u043E\u043A.txt*2,00*01/01/2001"}
            << QStringList{"1|\u0414\u041E\u041A.txt|A : /a", "1|\u0434\u043E\u043A.txt|A : /a/d"};
        // Past byte eight, é, É and e with a combining acute fall in one group, while plain e has
        // no partner and is dropped. The Kelvin sign meets K in a second group, listed after
        // because it wastes one copy less.
        QTest::newRow("apres huit octets")
            << QStringList{"A : /a/abcdefghij_\u00E9.txt*1,00*01/01/2001",
                           "A : /a/d/ABCDEFGHIJ_\u00C9.TXT*1,00*01/01/2001",
                           "A : /a/e/abcdefghij_e\u0301.txt*1,00*01/01/2001",
                           "A : /a/f/abcdefghij_e.txt*1,00*01/01/2001",
                           "A : /a/g/abcdefghij_\u212A.txt*1,00*01/01/2001",
                           "A : /a/h/ABCDEFGHIJ_K.TXT*1,00*01/01/2001"}
            << QStringList{"1|abcdefghij_\u00E9.txt|A : /a", "1|ABCDEFGHIJ_\u00C9.TXT|A : /a/d",
                           "1|abcdefghij_e\u0301.txt|A : /a/e", "2|abcdefghij_\u212A.txt|A : /a/g",
                           "2|ABCDEFGHIJ_K.TXT|A : /a/h"};
        // Records without a "drive : " prefix name their folder as "/" or "\\". The three
        // spellings of ab meet, and abc stays alone. Sizes written without decimals are accepted.
        QTest::newRow("noms en tete de fiche")
            << QStringList{"/ab*1*01/01/2001", "A : /a/AB*1*01/01/2001", "\\aB*1*01/01/2001",
                           "/abc*1*01/01/2001"}
            << QStringList{"1|ab|/", "1|AB|A : /a", "1|aB|\\"};
    }
    void nomsPlies() {
        QFETCH(QStringList, fiches);
        QFETCH(QStringList, lignes);
        Catalogue c;
        c.ajouterRacine(QStringLiteral("A : /a"), QStringLiteral("A"));
        for (const QString &f : std::as_const(fiches))
            c.ajouterFiche(f);
        ContexteTrace contexte;
        SortieGroupes sortie;
        // Default criteria: the whole catalogue, with dates ignored.
        const BilanTousDoubles bilan = RechercherTousDoubles(c, contexte, {}, sortie);
        QVERIFY(bilan.termine);
        QCOMPARE(sortie.lignes, lignes);
    }

    // Many groups that share hash slots and a growing table: each group holds exactly the
    // records of its key, in record order.
    void beaucoupDeGroupes() {
        Catalogue c;
        c.ajouterRacine(QStringLiteral("A : /a"), QStringLiteral("A"));
        // 3 000 names, each in folders 0, 1 and 2 with the same size i % 7, so every name forms
        // exactly one group of three.
        const int noms = 3000;
        for (int copie = 0; copie < 3; ++copie)
            for (int i = 0; i < noms; ++i)
                c.ajouterFiche(QStringLiteral("A : /a/%1/f%2.txt*%3,00*01/01/2001")
                                   .arg(copie)
                                   .arg(i)
                                   .arg(i % 7));
        ContexteTrace contexte;
        SortieGroupes sortie;
        const BilanTousDoubles bilan = RechercherTousDoubles(c, contexte, {}, sortie);
        // Size 0 wastes nothing: those groups come last, by name.
        QCOMPARE(bilan.groupes, noms);
        QCOMPARE(sortie.lignes.size(), 3 * noms);
        for (int g = 0; g < noms; ++g) {
            const QStringList a = sortie.lignes.at(3 * g).split(QLatin1Char('|'));
            for (int copie = 0; copie < 3; ++copie) {
                const QStringList l = sortie.lignes.at(3 * g + copie).split(QLatin1Char('|'));
                QCOMPARE(l.at(0), QString::number(g + 1));
                QCOMPARE(l.at(1), a.at(1));
                QCOMPARE(l.at(2), QStringLiteral("A : /a/%1").arg(copie));
            }
        }
        // The first group has the largest waste, size 6, which is reached where i % 7 = 6. Among
        // those names f1000 (1000 = 142 × 7 + 6) sorts first, ahead of f104 or f13.
        QCOMPARE(sortie.lignes.first().split(QLatin1Char('|')).at(1), QStringLiteral("f1000.txt"));
    }

    // Thousands of records whose names differ by case, by their composed or decomposed
    // accents, or not at all, over few sizes: the groups are exactly those of a plain
    // grouping by folded composed name and size, however the hashes meet.
    void commeUnRegroupementSimple() {
        Catalogue c;
        c.ajouterRacine(QStringLiteral("A : /a"), QStringLiteral("A"));
        const QStringList formes{QStringLiteral("n%1.txt"), QStringLiteral("N%1.TXT"),
                                 QStringLiteral("café%1"),  QStringLiteral("café%1"),
                                 QStringLiteral("CAFÉ%1"),  QStringLiteral("K%1")};
        QMap<QPair<QString, QString>, QStringList> attendu;
        // Fixed seed, so the same 6 000 records are built on every run.
        QRandomGenerator aleas(12345);
        for (int i = 0; i < 6000; ++i) {
            const QString nom =
                formes.at(int(aleas.bounded(formes.size()))).arg(aleas.bounded(1500));
            const QString taille = QString::number(aleas.bounded(3)) + QStringLiteral(",00");
            const QString dossier = QStringLiteral("A : /a/d") + QString::number(i);
            c.ajouterFiche(dossier + QLatin1Char('/') + nom + QLatin1Char('*') + taille +
                           QStringLiteral("*01/01/2001"));
            // Expected grouping keyed by the folded name from Replier and the size text. Each
            // entry keeps "name|folder" in record order.
            attendu[{Replier(nom), taille}] << nom + QLatin1Char('|') + dossier;
        }
        QList<QStringList> groupesAttendus;
        // Only keys holding two or more records make a group. QMap orders these by key, an order
        // the search need not follow.
        for (const QStringList &g : std::as_const(attendu))
            if (g.size() > 1)
                groupesAttendus << g;

        ContexteTrace contexte;
        SortieGroupes sortie;
        const BilanTousDoubles bilan = RechercherTousDoubles(c, contexte, {}, sortie);
        QMap<int, QStringList> parGroupe;
        for (const QString &l : std::as_const(sortie.lignes))
            parGroupe[l.section(QLatin1Char('|'), 0, 0).toInt()] << l.section(QLatin1Char('|'), 1);
        QList<QStringList> groupes = parGroupe.values();
        QCOMPARE(bilan.groupes, groupesAttendus.size());
        // Inside a group, record order: the folders were numbered in that order.
        const auto cle = [](const QStringList &g) { return g.first(); };
        std::sort(groupes.begin(), groupes.end(),
                  [&](const QStringList &a, const QStringList &b) { return cle(a) < cle(b); });
        std::sort(groupesAttendus.begin(), groupesAttendus.end(),
                  [&](const QStringList &a, const QStringList &b) { return cle(a) < cle(b); });
        QCOMPARE(groupes, groupesAttendus);
    }

    void annulation() {
        Catalogue c;
        c.ajouterRacine(QStringLiteral("A : /a"), QStringLiteral("A"));
        for (int i = 0; i < 5000; ++i)
            c.ajouterFiche(QStringLiteral("A : /a/%1/f.txt*1,00*01/01/2001").arg(i));
        ContexteTrace contexte;
        // Slice duration 0 with cancellation on the third yield: the search must stop there, yield
        // no more, emit no row and skip its closing status.
        contexte.definirDureeTranche(0);
        contexte.annulerA = 3;
        SortieGroupes sortie;
        const BilanTousDoubles bilan = RechercherTousDoubles(c, contexte, {}, sortie);
        QVERIFY(!bilan.termine);
        QCOMPARE(contexte.cessions, 3);
        QVERIFY(sortie.lignes.isEmpty());
        QCOMPARE(contexte.statuts.size(), 1);
    }

    void tailles_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<qint64>("centiemes");
        QTest::addColumn<QString>("reecrit");
        // CentiemesDeTaille reads hundredths, so "1 234,56" gives 123456. TexteCentiemes writes
        // the value back in the default French form.
        QTest::newRow("groupes") << "1 234,56" << qint64(123456) << "1 234,56";
        QTest::newRow("zero") << "0,00" << qint64(0) << "0,00";
        // A point decimal is read as well, but it is rewritten with a comma.
        QTest::newRow("point") << "12.05" << qint64(1205) << "12,05";
        QTest::newRow("millions") << "2 097 152,00" << qint64(209715200) << "2 097 152,00";
        // The folder marker and a too-long number both read as 0 rather than failing.
        QTest::newRow("dossier") << "[ DOSSIER ]" << qint64(0) << "0,00";
        QTest::newRow("trop long") << "99999999999999999999,00" << qint64(0) << "0,00";
    }
    void tailles() {
        QFETCH(QString, texte);
        QFETCH(qint64, centiemes);
        QFETCH(QString, reecrit);
        QCOMPARE(CentiemesDeTaille(texte), centiemes);
        QCOMPARE(TexteCentiemes(centiemes, QLocale()), reecrit);
    }
};

QTEST_GUILESS_MAIN(TestTousDoubles)
#include "tst_tous_doubles.moc"
