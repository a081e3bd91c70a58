/*
 * Qt Test checks for the catalogue model: the helpers that cut keys and records, the ListeFiches
 * record store and its decoder, and the Catalogue's nodes, file table, folder index and source
 * removal. Two Contexte subclasses stand in for the event loop. ContexteAnnulant lowers
 * TraitementActif after a set number of yields, to cancel a build midway. ContexteTemoin counts
 * yields and records progress, to check how long work is cut up. VerifierNoeuds checks the node
 * invariants after any change to the tree.
 */
#include "catalogue/contexte.h"
#include "catalogue/model.h"

#include <QtTest>

// Cancels after a given number of yields.
class ContexteAnnulant : public Contexte {
public:
    // Yields left before cancelling. With 2, the counter goes 2→1, then 1→0, then 0→-1, so the
    // flag drops on the third yield.
    int restants = 0;

protected:
    void traiterEvenements() override {
        if (--restants < 0)
            TraitementActif = false;
    }
};

// Yields at every step and keeps every progress value; the cancel flag stays down.
class ContexteTemoin : public Contexte {
public:
    ContexteTemoin() { definirDureeTranche(0); }
    // Every range is kept, so a test can check that exactly one range was announced for a whole
    // operation.
    void progressionPlage(qint64 minimum, qint64 maximum) override {
        plages.append({minimum, maximum});
    }
    // Kept in call order, so a test can check that progress never goes back and ends on the
    // announced maximum.
    void progression(qint64 valeur) override { valeurs.append(valeur); }
    QVector<QPair<qint64, qint64>> plages;
    QVector<qint64> valeurs;
    // Counts the calls to traiterEvenements; tests compare it with the number of records handled.
    int cessions = 0;

protected:
    void traiterEvenements() override { ++cessions; }
};

// Every node's key finds it, its parent lists it among its children in node order, and
// the roots are the nodes without parent.
void VerifierNoeuds(const Catalogue &c) {
    // Both lists are rebuilt from the parent links alone, then compared with what the catalogue
    // reports.
    QVector<qsizetype> racines;
    QVector<QVector<qsizetype>> enfants(c.nombreNoeuds());
    for (qsizetype i = 0; i < c.nombreNoeuds(); ++i) {
        const NoeudDossier &n = c.noeud(i);
        QCOMPARE(c.indexNoeud(n.cle), i);
        // A parent always comes before its children in node order, and a root's -1 passes too. So
        // appending i in increasing order rebuilds each child list in node order.
        QVERIFY(n.parent < i);
        (n.parent < 0 ? racines : enfants[n.parent]).append(i);
    }
    // Roots must come back in node order, not in any other order.
    QCOMPARE(c.racines(), racines);
    for (qsizetype i = 0; i < c.nombreNoeuds(); ++i)
        QCOMPARE(c.enfants(i), enfants[i]);
}

// Each slot is one Qt Test case; the *_data slots feed rows to the slot of the same name.
class TestModele : public QObject {
    Q_OBJECT
private slots:
    // Expected parents: the key is cut at the last separator of the part after " : ". A drive root
    // keeps its backslash ("X : D:\Photos" gives "X : D:\") and "/" is kept ("X : /media" gives "X
    // : /"). A key with no separator gives an empty string.
    void cleParent_data() {
        QTest::addColumn<QString>("cle");
        QTest::addColumn<QString>("parent");
        QTest::newRow("racine windows") << "X : D:\\Photos"
                                        << "X : D:\\";
        QTest::newRow("dossier windows") << "X : D:\\Photos\\2001"
                                         << "X : D:\\Photos";
        QTest::newRow("reseau") << "X : \\\\serveur\\partage\\Docs"
                                << "X : \\\\serveur\\partage";
        QTest::newRow("racine linux") << "X : /media"
                                      << "X : /";
        QTest::newRow("dossier linux") << "X : /media/cd/Photos"
                                       << "X : /media/cd";
        // A slash or backslash in the source name before " : " is not taken as a path separator.
        QTest::newRow("source avec barre") << "A/B : /media/x"
                                           << "A/B : /media";
        QTest::newRow("source avec barre inverse") << "A\\B : D:\\x\\y"
                                                   << "A\\B : D:\\x";
        // The runtime key holds two backslashes before Lettres. Only the last one is cut, so the
        // parent ends with a backslash, matching what JoindreChemin builds from that parent.
        QTest::newRow("double barre gardee") << "D : C:\\Mes Documents\\\\Lettres"
                                             << "D : C:\\Mes Documents\\";
        QTest::newRow("sans separateur") << "X : rien"
                                         << "";
    }
    void cleParent() {
        QFETCH(QString, cle);
        QFETCH(QString, parent);
        QCOMPARE(CleParent(cle), parent);
    }

    // A record is key*size*date. The name is the key part after its last separator, and the folder
    // is that key's parent as CleParent gives it.
    void decouperFiche_data() {
        QTest::addColumn<QString>("fiche");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("taille");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("dossier");
        QTest::newRow("racine de lecteur") << "X : D:\\a.txt*0,50*01/02/2002 10:00:00"
                                           << "a.txt"
                                           << "0,50"
                                           << "01/02/2002 10:00:00"
                                           << "X : D:\\";
        // The date has no time part and is taken whole.
        QTest::newRow("minuit") << "X : D:\\Photos\\a.jpg*12 056,33*01/02/2002"
                                << "a.jpg"
                                << "12 056,33"
                                << "01/02/2002"
                                << "X : D:\\Photos";
        // The date holds slashes: the folder is cut from the key part only.
        QTest::newRow("linux") << "CD : /media/cd/Photos/a.jpg*1,50*20/06/2002 16:33:17"
                               << "a.jpg"
                               << "1,50"
                               << "20/06/2002 16:33:17"
                               << "CD : /media/cd/Photos";
        QTest::newRow("linux racine") << "CD : /a*0,00*01/01/2000"
                                      << "a"
                                      << "0,00"
                                      << "01/01/2000"
                                      << "CD : /";
        // With no star, size and date are empty and the whole key is cut into folder and name.
        QTest::newRow("sans etoile") << "X : D:\\a.txt"
                                     << "a.txt"
                                     << ""
                                     << ""
                                     << "X : D:\\";
        QTest::newRow("accents") << "Clé : /Été/日本 é.txt*1,00*01/01/2001"
                                 << "日本 é.txt"
                                 << "1,00"
                                 << "01/01/2001"
                                 << "Clé : /Été";
        // An empty record gives four empty fields rather than failing.
        QTest::newRow("vide") << ""
                              << ""
                              << ""
                              << ""
                              << "";
    }
    void decouperFiche() {
        QFETCH(QString, fiche);
        const FicheDecoupee f = DecouperFiche(fiche);
        QTEST(f.NomFichier, "nom");
        QTEST(f.TexteTaille, "taille");
        QTEST(f.TexteDate, "date");
        QTEST(f.CleDossier, "dossier");
        // LongueurCleDossier must give the folder length in the unit of its input. For "Clé :
        // /Été" that is 10 UTF-16 units here and 13 UTF-8 bytes on the next line, since each
        // accented letter takes two bytes.
        QCOMPARE(LongueurCleDossier(fiche), f.CleDossier.size());
        // The same cut on the record as it is kept, in UTF-8.
        QCOMPARE(LongueurCleDossier(QByteArrayView(fiche.toUtf8())), f.CleDossier.toUtf8().size());
    }

    // Expected joins: a root ("C:\" or "/") gets no extra separator. Any other parent ending with
    // a separator gets one more, as "/media/cd/" plus "a" gives "/media/cd//a".
    void joindreChemin() {
        QCOMPARE(JoindreChemin("C:\\", "Photos"), QString("C:\\Photos"));
        QCOMPARE(JoindreChemin("C:\\Docs\\", "x"), QString("C:\\Docs\\\\x"));
        QCOMPARE(JoindreChemin("/", "media"), QString("/media"));
        QCOMPARE(JoindreChemin("/media/cd", "a"), QString("/media/cd/a"));
        QCOMPARE(JoindreChemin("/media/cd/", "a"), QString("/media/cd//a"));
    }

    // A key belongs to a source only when its text before " : " is exactly the source name. "CD10"
    // is not "CD1", case counts, and a bare "CD1" with nothing after is refused. The same holds on
    // UTF-8 byte views.
    void appartenance() {
        QVERIFY(AppartientASource(QStringLiteral("CD1 : /a"), u"CD1"));
        QVERIFY(!AppartientASource(QStringLiteral("CD10 : /a"), u"CD1"));
        QVERIFY(!AppartientASource(QStringLiteral("cd1 : /a"), u"CD1"));
        QVERIFY(!AppartientASource(QStringLiteral("CD1"), u"CD1"));
        QVERIFY(AppartientASource(QByteArrayView("Clé : /a"), QByteArrayView("Clé")));
        QVERIFY(!AppartientASource(QByteArrayView("Clé1 : /a"), QByteArrayView("Clé")));
        QVERIFY(!AppartientASource(QByteArrayView("Clé"), QByteArrayView("Clé")));
    }

    // Records go in as text or UTF-8 and come out the same, whatever their length, block
    // after block; a copy keeps what it holds whatever happens to the list it came from.
    void listeFiches() {
        const QStringList textes = {
            "A : /a*1*d",
            "",
            "Été : /日本/😀.txt*1,00*01/01/2001",
            QString(200, QLatin1Char('x')),             // a two-byte length
            QString(5 << 20, QChar(0xE9)),              // larger than a block
            QString((4 << 20) - 100, QLatin1Char('y')), // fills the rest of a block
            "après"};
        // Entries of very different lengths are appended one after another, including one past a
        // block's size, to check they read back intact.
        ListeFiches liste;
        for (const QString &t : textes)
            liste.append(t);
        // A UTF-8 view is appended beside the QString entries and reads back as text like them.
        liste.append(QByteArrayView("B : /b*2*d"));
        QStringList attendu = textes;
        attendu.append("B : /b*2*d");
        QCOMPARE(liste.toList(), attendu);
        // octets gives the entry's stored bytes, which must be exactly its UTF-8 encoding.
        QCOMPARE(liste.octets(2), QByteArrayView(textes.at(2).toUtf8()));

        // Removal, append and clear on the source list must leave this copy's contents untouched.
        const ListeFiches copie = liste;
        liste.removeAt(0);
        liste.append(QString("C : /c*3*d"));
        QCOMPARE(copie.toList(), attendu);
        liste.clear();
        QVERIFY(liste.isEmpty());
        QCOMPARE(copie.toList(), attendu);

        // The list from vueVide holds no entries here. reprendre takes entry 2 of copie, and
        // resize pads with two entries that read back as null strings.
        ListeFiches vue = copie.vueVide();
        vue.reprendre(copie, 2);
        vue.resize(3);
        QCOMPARE(vue.toList(), QStringList({textes.at(2), QString(), QString()}));
        QVERIFY(vue.egales(0, copie, 2));
        QVERIFY(vue.egales(1, copie, 1)); // an empty entry and an empty record
        QVERIFY(!vue.egales(0, copie, 0));
        // Appending then removing index 1 shifts "z" down, leaving entry 2 of copie, an empty
        // entry, "z".
        vue.append(QString("z"));
        vue.removeAt(1);
        QCOMPARE(vue.toList(), QStringList({textes.at(2), QString(), "z"}));
        ListeFiches autre;
        autre.append(textes.at(2));
        QVERIFY(autre.egales(0, copie, 2)); // the same text written twice
    }

    // A pass decodes every record into one buffer: the same text as at(), bad bytes and
    // a leading byte-order mark included, after longer records as well as shorter ones.
    void decodeurFiche() {
        // Records of falling and rising lengths, invalid UTF-8 and a leading byte-order mark. All
        // go through the same decoder, so a long record's leftovers would show in a shorter one.
        const QList<QByteArray> octets = {"A : /long.txt*1,00*01/01/2001",
                                          "court",
                                          "",
                                          "Cl\xC3\xA9 : /\xE6\x97\xA5*1*d",
                                          "mauvais \xE9\xC3 octets\xF0\x9F",
                                          "\xEF\xBB\xBFmarque",
                                          "\xF0\x9F\x98\x80 fin"};
        DecodeurFiche decodeur;
        ListeFiches liste;
        for (const QByteArray &o : octets) {
            liste.append(QByteArrayView(o));
            // The expected text puts U+FEFF in front when the bytes start with the mark, so both
            // the decoder and the list must keep the mark as a character of the record.
            const QString attendu = o.startsWith("\xEF\xBB\xBF")
                                        ? QChar(0xFEFF) + QString::fromUtf8(o)
                                        : QString::fromUtf8(o);
            // decoder returns a view into its buffer, turned into a QString before the next record
            // overwrites it.
            QCOMPARE(decodeur.decoder(o).toString(), attendu);
            QCOMPARE(liste.last(), attendu);
        }
    }

    // What a pass holds stays as it was while the catalogue changes under it: records
    // removed, added, or the whole catalogue emptied.
    void copieDurantUnePasse() {
        Catalogue c;
        c.ajouterRacine("A : /", "A");
        c.ajouterRacine("B : /", "B");
        for (const char *f : {"A : /a*1*d", "B : /b*2*d", "A : /c*3*d"})
            c.ajouterFiche(QString::fromLatin1(f));
        // The pass is taken by value before the catalogue changes, and its texts are saved to
        // compare later.
        const ListeFiches passe = c.List2();
        const QStringList attendu = passe.toList();
        Contexte ctx;
        // Index 0 is the root "A : /". The two A records go, and B's stays.
        QCOMPARE(c.supprimerSource("A", 0, ctx), 2);
        QCOMPARE(c.List2().toList(), QStringList({"B : /b*2*d"}));
        c.ajouterFiche("B : /d*4*d");
        QCOMPARE(passe.toList(), attendu);
        c.vider();
        QCOMPARE(passe.toList(), attendu);
        QVERIFY(c.List2().isEmpty());
    }

    // The tree built here has A at 0, A/x at 1, B/b at 2, A/x/y at 3 and B/b/z at 4.
    void noeuds() {
        Catalogue c;
        QVERIFY(c.ajouterRacine("A : /", "A"));
        // Adding a key already present is refused, as a root or as a child, and so is a child
        // whose parent key is unknown.
        QVERIFY(!c.ajouterRacine("A : /", "A"));
        QVERIFY(c.ajouterEnfant("A : /", "A : /x", "x"));
        QVERIFY(!c.ajouterEnfant("A : /absent", "A : /absent/y", "y"));
        QVERIFY(!c.ajouterEnfant("A : /", "A : /x", "x"));
        QVERIFY(c.ajouterRacine("B : /b", "B"));
        QVERIFY(c.ajouterEnfant("A : /x", "A : /x/y", "y"));
        QVERIFY(c.ajouterEnfant("B : /b", "B : /b/z", "z"));
        QCOMPARE(c.nombreNoeuds(), 5);
        QCOMPARE(c.image(0), int(ImageRacine));
        QCOMPARE(c.image(1), int(ImageDossier));
        // Sources come from the roots, in the order they were added.
        QCOMPARE(c.sources(), QStringList({"A", "B"}));

        // A picture changes without copying the nodes that a view of the tree shares, and
        // the pictures the view took stay as they were.
        const QVector<NoeudDossier> vue = c.noeuds();
        const QVector<quint8> imagesVue = c.images();
        c.definirImage(c.indexNoeud("B : /b/z"), ImageDossierOuvert);
        QVERIFY(vue.isSharedWith(c.noeuds()));
        QCOMPARE(c.image(4), int(ImageDossierOuvert));
        QCOMPARE(imagesVue.at(4), quint8(ImageDossier));

        // Removing root A takes A/x and A/x/y with it. B/b moves from 2 to 0 and B/b/z from 4 to
        // 1, and its parent link follows. Its open-folder picture moves with it.
        c.supprimerNoeud(c.indexNoeud("A : /"));
        QCOMPARE(c.nombreNoeuds(), 2);
        QCOMPARE(c.noeud(0).cle, QString("B : /b"));
        QCOMPARE(c.noeud(1).cle, QString("B : /b/z"));
        QCOMPARE(c.noeud(1).parent, 0);
        QCOMPARE(c.enfants(0), QVector<qsizetype>({1}));
        QCOMPARE(c.racines(), QVector<qsizetype>({0}));
        QCOMPARE(c.indexNoeud("A : /x"), -1);
        QCOMPARE(c.indexNoeud("B : /b/z"), 1);
        QCOMPARE(c.image(0), int(ImageRacine));
        QCOMPARE(c.image(1), int(ImageDossierOuvert));
    }

    // The table holds one entry per record plus a trailing empty one. An empty catalogue gives a
    // single empty entry, and three records give four.
    void table() {
        Catalogue c;
        Contexte ctx;
        // The flag is raised before a build; ContexteAnnulant lowers it to make the build stop.
        ctx.TraitementActif = true;
        QVERIFY(c.ConstruireTableFichiers(ctx, Catalogue::Progression::Aucune));
        QCOMPARE(c.TableFichiers().toList(), QStringList({QString()}));
        for (const char *f : {"A : /a*1*d", "A : /b*2*d", "A : /c*3*d"})
            c.ajouterFiche(QString::fromLatin1(f));
        // Adding records leaves the table behind until it is built again.
        QVERIFY(!c.tableAJour());
        QVERIFY(c.ConstruireTableFichiers(ctx, Catalogue::Progression::Ajout));
        QCOMPARE(c.TableFichiers().size(), 4);
        QVERIFY(c.TableFichiers().last().isEmpty());
        QVERIFY(c.tableAJour());

        ContexteAnnulant annulant;
        annulant.TraitementActif = true;
        annulant.definirDureeTranche(0);
        // With no slice time and two yields allowed, the build stops with only the first two
        // records copied. The third entry stays empty and the table reads as not up to date.
        annulant.restants = 2;
        QVERIFY(!c.ConstruireTableFichiers(annulant, Catalogue::Progression::Aucune));
        QCOMPARE(c.TableFichiers().at(0), c.List2().at(0));
        QCOMPARE(c.TableFichiers().at(1), c.List2().at(1));
        QVERIFY(c.TableFichiers().at(2).isEmpty());
        QVERIFY(!c.tableAJour());
        // synchroniserTable finishes the table without any context, even after a cancelled build.
        c.synchroniserTable();
        QVERIFY(c.tableAJour());
        QCOMPARE(c.TableFichiers().toList().mid(0, 3), c.List2().toList());
    }

    void fichesEtIndex() {
        Catalogue c;
        const QStringList fiches = {"CD1 : /m/a*1*d",   "CD1 : /m/b*1*d", "CD10 : /m/a*1*d",
                                    "CD1 : /m/x/c*1*d", "CD1 : /m/d*1*d", "CD1 : /e*1*d"};
        for (const QString &f : fiches)
            c.ajouterFiche(f);
        // Only records whose folder is exactly "CD1 : /m" count. The deeper /m/x record (3) and
        // the CD10 record (2) are left out.
        QCOMPARE(c.fichiersDuDossier("CD1 : /m"), QVector<qsizetype>({0, 1, 4}));
        QCOMPARE(c.fichiersDuDossier("CD1 : /m/x"), QVector<qsizetype>({3}));
        QCOMPARE(c.fichiersDuDossier("CD1 : /"), QVector<qsizetype>({5}));
        // Folder keys are matched with case: "/M" finds nothing.
        QCOMPARE(c.fichiersDuDossier("CD1 : /M"), QVector<qsizetype>());
        // Only the five CD1 records go. The CD10 record becomes index 0 and the index follows the
        // renumbering.
        QCOMPARE(c.supprimerFichesDeSource("CD1"), 5);
        QCOMPARE(c.List2().toList(), QStringList({"CD10 : /m/a*1*d"}));
        QCOMPARE(c.fichiersDuDossier("CD1 : /m"), QVector<qsizetype>());
        QCOMPARE(c.fichiersDuDossier("CD10 : /m"), QVector<qsizetype>({0}));
    }

    // Built one record per slice, the index gives what a build at once gives; records
    // added after a slice extend it, a removal starts it over.
    void indexParTranches() {
        Catalogue c;
        for (const char *f : {"CD1 : /m/a*1*d", "CD1 : /m/b*1*d", "CD1 : /n/c*1*d"})
            c.ajouterFiche(QString::fromLatin1(f));
        // A slice of zero time, which the test comment takes as one record per call.
        const Tranche parFiche(0);
        // avancerIndexDossiers returns false while records remain to be indexed; after one call,
        // one record is indexed.
        QVERIFY(!c.avancerIndexDossiers(parFiche));
        QCOMPARE(c.fichiersIndexes(), 1);
        QVERIFY(!c.avancerIndexDossiers(parFiche));
        // The run of "CD1 : /m" goes on across slices and across an addition.
        c.ajouterFiche(QStringLiteral("CD1 : /m/d*1*d"));
        QVERIFY(!c.indexDossiersComplet());
        // The loop stops once a call returns true. The indexed count stays below the record count
        // until then.
        while (!c.avancerIndexDossiers(parFiche))
            QVERIFY(c.fichiersIndexes() < c.nombreFiches());
        QCOMPARE(c.fichiersDuDossier("CD1 : /m"), QVector<qsizetype>({0, 1, 3}));
        QCOMPARE(c.fichiersDuDossier("CD1 : /n"), QVector<qsizetype>({2}));
        // Removing record 0 resets the indexed count. The records become 0:/m/b, 1:/n/c, 2:/m/d,
        // so "/m" gives {0, 2}.
        c.supprimerFiche(0);
        QCOMPARE(c.fichiersIndexes(), 0);
        QVERIFY(!c.avancerIndexDossiers(parFiche));
        QCOMPARE(c.fichiersDuDossier("CD1 : /m"), QVector<qsizetype>({0, 2}));
        QVERIFY(c.indexDossiersComplet());
        // With no records, the index reads complete and finds nothing.
        c.viderFiches();
        QVERIFY(c.indexDossiersComplet());
        QCOMPARE(c.fichiersDuDossier("CD1 : /m"), QVector<qsizetype>());
    }

    // Removing a subtree from the middle of the node order renumbers the nodes after it.
    void supprimerUnSousArbre() {
        // In node order this gives A 0, B/b 1, A/x 2, B/b/z 3, A/x/y 4, A/w 5, A/x/y/v 6, A/w/u 7.
        // Removing A/x takes indices 2, 4 and 6 out of the middle.
        Catalogue c;
        c.ajouterRacine("A : /", "A");
        c.ajouterRacine("B : /b", "B");
        c.ajouterEnfant("A : /", "A : /x", "x");
        c.ajouterEnfant("B : /b", "B : /b/z", "z");
        c.ajouterEnfant("A : /x", "A : /x/y", "y");
        c.ajouterEnfant("A : /", "A : /w", "w");
        c.ajouterEnfant("A : /x/y", "A : /x/y/v", "v");
        c.ajouterEnfant("A : /w", "A : /w/u", "u");
        ContexteTemoin temoin;
        c.supprimerNoeud(c.indexNoeud("A : /x"), temoin);
        // The removal yielded to the context at least once.
        QVERIFY(temoin.cessions > 0);
        QStringList cles;
        for (qsizetype i = 0; i < c.nombreNoeuds(); ++i)
            cles << c.noeud(i).cle;
        QCOMPARE(cles, QStringList({"A : /", "B : /b", "B : /b/z", "A : /w", "A : /w/u"}));
        VerifierNoeuds(c);
        QCOMPARE(c.indexNoeud("A : /x/y/v"), -1);
        // A/w moves from 5 to 3, so root A's only child is now at 3.
        QCOMPARE(c.enfants(0), QVector<qsizetype>({3}));
    }

    // A source goes whole by slices, progress over its records and nodes, whatever the
    // cancel flag says; the table ends in line with the records however it stood before.
    void supprimerSource_data() {
        // The states of the file table before the removal: built and in line, built then one
        // record added, or a build cancelled partway. The last row passes no root node.
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("avecRacine");
        QTest::newRow("table a jour") << "a jour" << true;
        QTest::newRow("table en retard") << "en retard" << true;
        QTest::newRow("table inachevee") << "inachevee" << true;
        QTest::newRow("sans noeud") << "a jour" << false;
    }
    void supprimerSource() {
        QFETCH(QString, table);
        QFETCH(bool, avecRacine);
        Catalogue c;
        // Nodes: A 0, AB/ab 1, A/x 2, AB/ab/z 3, A/x/y 4. Records from A and AB alternate, so
        // removing A leaves gaps all through the list.
        c.ajouterRacine("A : /", "A");
        c.ajouterRacine("AB : /ab", "AB");
        c.ajouterEnfant("A : /", "A : /x", "x");
        c.ajouterEnfant("AB : /ab", "AB : /ab/z", "z");
        c.ajouterEnfant("A : /x", "A : /x/y", "y");
        const QStringList fiches = {"A : /a*1*d",       "AB : /ab/b*2*d", "A : /x/c*3*d",
                                    "AB : /ab/z/e*4*d", "A : /x/y/f*5*d", "AB : /ab/g*6*d"};
        for (const QString &f : fiches)
            c.ajouterFiche(f);
        if (table == "a jour") {
            c.synchroniserTable();
        } else if (table == "en retard") {
            c.synchroniserTable();
            c.ajouterFiche("AB : /ab/z/h*7*d");
        } else {
            ContexteAnnulant annulant;
            annulant.TraitementActif = true;
            annulant.definirDureeTranche(0);
            annulant.restants = 2;
            QVERIFY(!c.ConstruireTableFichiers(annulant, Catalogue::Progression::Aucune));
        }
        QCOMPARE(c.fichiersDuDossier("AB : /ab"), QVector<qsizetype>({1, 5}));
        // Progress counts records plus nodes only when a subtree is removed. For the in-line table
        // that is 6 + 5 = 11; with no node it is 6.
        const qint64 total = c.nombreFiches() + (avecRacine ? c.nombreNoeuds() : 0);
        const qsizetype restantes = c.nombreFiches() - 3;

        ContexteTemoin temoin;
        // Three records go in every row, and the name "A" must not take the AB records.
        QCOMPARE(c.supprimerSource("A", avecRacine ? c.indexNoeud("A : /") : -1, temoin), 3);
        QStringList attendues = {"AB : /ab/b*2*d", "AB : /ab/z/e*4*d", "AB : /ab/g*6*d"};
        if (table == "en retard")
            attendues << "AB : /ab/z/h*7*d";
        QCOMPARE(c.List2().toList(), attendues);
        QCOMPARE(c.nombreFiches(), restantes);
        QVERIFY(c.tableAJour());
        // However the table stood before, it ends with one entry per remaining record plus the
        // empty one.
        QCOMPARE(c.TableFichiers().toList(), attendues + QStringList{QString()});
        // AB/ab's records move from 1 and 5 to 0 and 2.
        QCOMPARE(c.fichiersDuDossier("AB : /ab"), QVector<qsizetype>({0, 2}));
        // With the root given, A, A/x and A/x/y go and 2 nodes remain. Without it, all 5 stay.
        QCOMPARE(c.nombreNoeuds(), avecRacine ? 2 : 5);
        if (avecRacine)
            QCOMPARE(c.sources(), QStringList{"AB"});
        VerifierNoeuds(c);

        QVERIFY(temoin.cessions >= c.nombreFiches());
        // A single range from 0 to the total, then values that never go back and end on it.
        QCOMPARE(temoin.plages, (QVector<QPair<qint64, qint64>>{{0, total}}));
        QVERIFY(std::is_sorted(temoin.valeurs.cbegin(), temoin.valeurs.cend()));
        QCOMPARE(temoin.valeurs.last(), total);
    }

    void resume() {
        Catalogue c;
        // The summary counts records and folders, with "0 fichiers dans 0 dossiers" for an empty
        // catalogue.
        QCOMPARE(ResumeCatalogue(c), QString("0 fichiers dans 0 dossiers"));
        c.ajouterRacine("A : /", "A");
        c.ajouterFiche("A : /a*1*d");
        QCOMPARE(ResumeCatalogue(c), QString("1 fichiers dans 1 dossiers"));
    }
};

// Qt Test entry point that runs TestModele under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestModele)
#include "tst_model.moc"
