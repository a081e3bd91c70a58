/*
 * Tests refreshing one source of a catalogue from its folder on disk. init builds a small tree;
 * Remplir adds it as source Src between two sources that are never walked. Each test changes the
 * tree or the catalogue, then ActualiserSource must report the changes, leave the catalogue as a
 * fresh add would, and keep the other sources as they were. Cancelled and refused refreshes must
 * leave the catalogue whole. ContexteTest records statuses and summaries and can stop the work at
 * a chosen yield.
 */
#include "catalogue/contexte.h"
#include "catalogue/model.h"
#include "scan/actualisation.h"
#include "scan/walker.h"
#include "support/Fichiers.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// French locale, so sizes and dates read as 0,10 and 04/03/2001 in the expected texts.
const QLocale kFrancais(QLocale::French, QLocale::France);

class ContexteTest : public Contexte {
public:
    QStringList statuts;
    QStringList resumes;
    int cessions = 0;
    // Number of the yield at which work is cancelled; the count starts at 1, so -1 cancels
    // nothing.
    int annulerA = -1;
    ContexteTest() { definirDureeTranche(0); }
    void statut(const QString &texte) override { statuts << texte; }
    void resume(const QString &texte) override { resumes << texte; }

protected:
    void traiterEvenements() override {
        // Counts each yield; on reaching annulerA it clears TraitementActif, which annulation
        // expects to end as ResultatAjout::Annule.
        if (++cessions == annulerA)
            TraitementActif = false;
    }
};

// Writes a file of that many 'x' bytes, then sets its modification time so the date in the
// catalogue is known.
void Ecrire(const QString &chemin, int octets, const QDateTime &date) {
    EcrireFichier(chemin, QByteArray(octets, 'x'));
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(date, QFileDevice::FileModificationTime));
}

QDateTime Date(int annee) {
    // March 4 at 05:06:07 of that year, shown as 04/03/<year> 05:06:07 in French reports.
    return QDateTime(QDate(annee, 3, 4), QTime(5, 6, 7));
}

// Node keys and records of a catalogue, in their order.
struct Etat {
    QStringList cles;
    QStringList textes;
    QStringList fiches;
    bool operator==(const Etat &autre) const {
        return cles == autre.cles && textes == autre.textes && fiches == autre.fiches;
    }
};

// Node keys and texts in node order, then the records as listed, so equal snapshots also mean
// equal order.
Etat EtatDe(const Catalogue &c) {
    Etat e;
    for (qsizetype i = 0; i < c.nombreNoeuds(); ++i) {
        e.cles << c.noeud(i).cle;
        e.textes << c.noeud(i).texte;
    }
    e.fiches = c.List2().toList();
    return e;
}

// Each change as one text, the way cartulane-cli writes it.
QStringList Textes(const RapportActualisation &rapport) {
    QStringList lignes;
    for (const Changement &c : rapport.changements) {
        // + for added, - for removed, ~ for changed, then dossier or fichier, then the path; a
        // removed file gives -|fichier|<path>|0,10|<date>.
        QStringList champs{c.genre == Changement::Ajout     ? "+"
                           : c.genre == Changement::Retrait ? "-"
                                                            : "~",
                           c.dossier ? "dossier" : "fichier", c.chemin};
        // Only files carry size and date; a modification adds the new pair, so a changed file has
        // seven fields.
        if (!c.dossier)
            champs << c.taille << c.date;
        if (c.genre == Changement::Modification)
            champs << c.nouvelleTaille << c.nouvelleDate;
        lignes << champs.join(QLatin1Char('|'));
    }
    return lignes;
}

} // namespace

class TestActualisation : public QObject {
    Q_OBJECT

    QTemporaryDir dossier_;
    QString racine_;

    // A catalogue of three sources: two without a medium around "Src", the tree.
    void Remplir(Catalogue &c, bool sousDossiers = true) {
        // Source Avant points to a path that does not exist and holds one folder and one record;
        // refus expects it to be refused as not ready.
        c.ajouterRacine(QStringLiteral("Avant : /nulle/part"), QStringLiteral("Avant"));
        c.ajouterEnfant(QStringLiteral("Avant : /nulle/part"),
                        QStringLiteral("Avant : /nulle/part/d"), QStringLiteral("d"));
        c.ajouterFiche(QStringLiteral("Avant : /nulle/part/d/a.txt*1,00*01/01/2001"));
        OptionsAjout options;
        options.NomSource = QStringLiteral("Src");
        // Src comes from a real walk of the tree, so its records are exactly what a fresh add
        // gives.
        options.DernierChemin = racine_;
        options.sousDossiers = sousDossiers;
        options.locale = kFrancais;
        ContexteTest contexte;
        QCOMPARE(AjoutSource(c, contexte, options).resultat, ResultatAjout::Termine);
        // Src2 follows Src, so the tests can check that Src's records stay between the other two
        // sources.
        c.ajouterRacine(QStringLiteral("Src2 : /ailleurs"), QStringLiteral("Src2"));
        c.ajouterFiche(QStringLiteral("Src2 : /ailleurs/b.txt*2,00*02/02/2002"));
        c.synchroniserTable();
    }

    QString F(const QString &relatif) const { return racine_ + QLatin1Char('/') + relatif; }

private slots:
    void init() {
        QVERIFY(dossier_.isValid());
        racine_ = dossier_.filePath(QStringLiteral("arbre"));
        // Cleared first so files changed or removed by the previous test do not carry over into
        // this one.
        QDir(racine_).removeRecursively();
        QVERIFY(QDir().mkpath(racine_ + QStringLiteral("/ancien/sous")));
        QVERIFY(QDir().mkpath(racine_ + QStringLiteral("/garde")));
        // Six files of known size and date: 10 bytes for a.txt, 100 for the others, all dated
        // 2001.
        Ecrire(F("a.txt"), 10, Date(2001));
        Ecrire(F("taille.txt"), 100, Date(2001));
        Ecrire(F("date.txt"), 100, Date(2001));
        Ecrire(F("parti.txt"), 100, Date(2001));
        Ecrire(F("ancien/x.txt"), 100, Date(2001));
        Ecrire(F("garde/y.txt"), 100, Date(2001));
    }

    // Every kind of change at once; the source ends as a fresh add would make it, in its
    // place, and the other sources keep everything.
    void rapportComplet() {
        Catalogue c;
        Remplir(c);
        const Etat avant = EtatDe(c);

        // Each change on disk gives one expected row: taille.txt grows to 3000 bytes (3000 / 1024
        // shows as 2,93), date.txt gets a 2003 date, parti.txt and ancien with sous and x.txt go,
        // nouveau with plus and z.txt and an empty e.txt appear.
        Ecrire(F("taille.txt"), 3000, Date(2001));
        Ecrire(F("date.txt"), 100, Date(2003));
        QVERIFY(QFile::remove(F("parti.txt")));
        QVERIFY(QDir(F("ancien")).removeRecursively());
        QVERIFY(QDir().mkpath(F("nouveau/plus")));
        Ecrire(F("nouveau/z.txt"), 2048, Date(2004));
        Ecrire(F("e.txt"), 0, Date(2005));

        // An empty refusal means the source can be refreshed.
        QVERIFY(!RefusActualisation(c, QStringLiteral("Src")));
        ContexteTest contexte;
        OptionsActualisation options;
        options.NomSource = QStringLiteral("Src");
        options.locale = kFrancais;
        const BilanActualisation bilan = ActualiserSource(c, contexte, options);
        QCOMPARE(bilan.parcours.resultat, ResultatAjout::Termine);

        const QString p = QStringLiteral("Src : ") + racine_;
        QStringList attendu{
            "+|dossier|" + p + "/nouveau",
            "+|dossier|" + p + "/nouveau/plus",
            "-|dossier|" + p + "/ancien",
            "-|dossier|" + p + "/ancien/sous",
            "+|fichier|" + p + "/nouveau/z.txt|2,00|04/03/2004 05:06:07",
            "+|fichier|" + p + "/e.txt|0,00|04/03/2005 05:06:07",
            "-|fichier|" + p + "/parti.txt|0,10|04/03/2001 05:06:07",
            "-|fichier|" + p + "/ancien/x.txt|0,10|04/03/2001 05:06:07",
            "~|fichier|" + p + "/taille.txt|0,10|04/03/2001 05:06:07|2,93|04/03/2001 05:06:07",
            "~|fichier|" + p + "/date.txt|0,10|04/03/2001 05:06:07|0,10|04/03/2003 05:06:07",
        };
        // Within one kind the order is the file system's: compare kind by kind.
        QStringList obtenu = Textes(bilan.rapport);
        // Kinds come in a fixed order (added folders, removed folders, added files, removed files,
        // modified files), so they are compared line by line; the full texts are compared after
        // sorting.
        QCOMPARE(obtenu.size(), attendu.size());
        const auto genre = [](const QString &l) { return l.section(QLatin1Char('|'), 0, 1); };
        for (qsizetype i = 0; i < obtenu.size(); ++i)
            QCOMPARE(genre(obtenu.at(i)), genre(attendu.at(i)));
        obtenu.sort();
        attendu.sort();
        QCOMPARE(obtenu, attendu);
        // The false argument counts files only: taille.txt and date.txt.
        QCOMPARE(bilan.rapport.nombre(Changement::Modification, false), 2);
        QCOMPARE(contexte.statuts.last(),
                 QStringLiteral("Source [ Src ] actualisée : 2 dossiers ajoutés, 2 dossiers "
                                "supprimés, 2 fichiers ajoutés, 2 fichiers supprimés, 2 fichiers "
                                "modifiés"));
        QCOMPARE(contexte.resumes.last(), ResumeCatalogue(c));

        // What a fresh add of the changed tree gives, between the untouched sources.
        Catalogue frais;
        frais.ajouterRacine(QStringLiteral("Avant : /nulle/part"), QStringLiteral("Avant"));
        frais.ajouterEnfant(QStringLiteral("Avant : /nulle/part"),
                            QStringLiteral("Avant : /nulle/part/d"), QStringLiteral("d"));
        frais.ajouterFiche(avant.fiches.first());
        OptionsAjout ajout;
        ajout.NomSource = QStringLiteral("Src");
        ajout.DernierChemin = racine_;
        ajout.locale = kFrancais;
        ContexteTest autre;
        QCOMPARE(AjoutSource(frais, autre, ajout).resultat, ResultatAjout::Termine);
        frais.ajouterRacine(QStringLiteral("Src2 : /ailleurs"), QStringLiteral("Src2"));
        frais.ajouterFiche(avant.fiches.last());
        // Equal snapshots mean Src's nodes and records sit where a fresh add puts them, and the
        // other sources are unchanged.
        QCOMPARE(EtatDe(c), EtatDe(frais));
        QVERIFY(c.tableAJour());
        QCOMPARE(c.sources(), (QStringList{"Avant", "Src", "Src2"}));
        QCOMPARE(c.fichiersDuDossier(p + QStringLiteral("/nouveau")).size(), 1);

        // A second refresh finds nothing more.
        ContexteTest encore;
        // Same options again: the tree now matches the catalogue, so the report is empty and the
        // state stays the fresh one.
        const BilanActualisation rien = ActualiserSource(c, encore, options);
        QVERIFY(rien.rapport.changements.isEmpty());
        QCOMPARE(encore.statuts.last(),
                 QStringLiteral("Source [ Src ] actualisée : aucun changement"));
        QCOMPARE(EtatDe(c), EtatDe(frais));
    }

    // An unchanged source whose records stand apart is gathered again where its first
    // record was, as a fresh add would place it; one whose records stand together keeps them.
    void sourceInchangee() {
        Catalogue c;
        Remplir(c);
        const Etat avant = EtatDe(c);
        // Index 0 is Avant's record, so this is Src's first; moving it after Src2's record splits
        // Src's records.
        const QString ecartee = c.List2().at(1);
        c.supprimerFiche(1);
        c.ajouterFiche(ecartee);
        c.synchroniserTable();
        OptionsActualisation options;
        options.NomSource = QStringLiteral("Src");
        options.locale = kFrancais;
        // Run twice: the first refresh regroups the records, the second finds them grouped and
        // changes nothing.
        for (int fois = 0; fois < 2; ++fois) {
            ContexteTest contexte;
            const BilanActualisation bilan = ActualiserSource(c, contexte, options);
            QCOMPARE(bilan.parcours.resultat, ResultatAjout::Termine);
            QVERIFY(bilan.rapport.changements.isEmpty());
            QCOMPARE(EtatDe(c), avant);
            QVERIFY(c.tableAJour());
        }
    }

    // A source whose records were all gone gets its new ones before the next source's.
    void sourceSansFichiers() {
        Catalogue c;
        // Src has a root node but no folder nodes and no records.
        c.ajouterRacine(QStringLiteral("Src : ") + racine_, QStringLiteral("Src"));
        c.ajouterRacine(QStringLiteral("Src2 : /ailleurs"), QStringLiteral("Src2"));
        c.ajouterFiche(QStringLiteral("Src2 : /ailleurs/b.txt*2,00*02/02/2002"));
        c.synchroniserTable();
        ContexteTest contexte;
        OptionsActualisation options;
        options.NomSource = QStringLiteral("Src");
        // With no subfolder nodes the source counts as added without subfolders, so only the top
        // folder is walked.
        options.sousDossiers = SourceAvecSousDossiers(c, RacineDeSource(c, options.NomSource));
        QVERIFY(!options.sousDossiers);
        options.locale = kFrancais;
        const BilanActualisation bilan = ActualiserSource(c, contexte, options);
        QCOMPARE(bilan.parcours.resultat, ResultatAjout::Termine);
        // Without its subfolders: the four files of the top folder.
        QCOMPARE(bilan.rapport.nombre(Changement::Ajout, false), 4);
        QCOMPARE(bilan.rapport.nombre(Changement::Ajout, true), 0);
        // Four new records plus Src2's, which stays last; no node is added beyond the two roots.
        QCOMPARE(c.nombreFiches(), 5);
        QCOMPARE(c.List2().last(), QStringLiteral("Src2 : /ailleurs/b.txt*2,00*02/02/2002"));
        QCOMPARE(c.nombreNoeuds(), 2);
    }

    // Cancel at any yield of the walk, or a walk that fails: the catalogue stays whole.
    void annulation_data() {
        QTest::addColumn<int>("annulerA");
        for (int a : {1, 2, 5, 9})
            QTest::addRow("cession %d", a) << a;
    }
    void annulation() {
        QFETCH(int, annulerA);
        Catalogue c;
        Remplir(c);
        const Etat avant = EtatDe(c);
        // A removal and an addition, so any partial refresh would show in the snapshot.
        QVERIFY(QFile::remove(F("parti.txt")));
        Ecrire(F("neuf.txt"), 1, Date(2010));
        ContexteTest contexte;
        contexte.annulerA = annulerA;
        OptionsActualisation options;
        options.NomSource = QStringLiteral("Src");
        const BilanActualisation bilan = ActualiserSource(c, contexte, options);
        QCOMPARE(bilan.parcours.resultat, ResultatAjout::Annule);
        QVERIFY(bilan.rapport.changements.isEmpty());
        QVERIFY(EtatDe(c) == avant);
        QVERIFY(c.tableAJour());
        // The frame counts the catalogue kept, not the walk's own.
        QCOMPARE(contexte.resumes.last(), ResumeCatalogue(c));
    }

    void refus_data() {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QString>("texte");
        // Three refusals: a name differing from Src only in case, a source whose path never
        // existed, and Src once its folder is removed below.
        QTest::newRow("inconnue") << "src"
                                  << "Cartulane - Source inconnue"
                                  << "Le catalogue ne contient aucune source nommée src.";
        QTest::newRow("pas prete") << "Avant"
                                   << "Cartulane - Non prêt"
                                   << "Le lecteur choisis n'est pas prêt ou n'existe pas.";
        QTest::newRow("dossier disparu") << "Src"
                                         << "Cartulane - Non prêt"
                                         << "Le lecteur choisis n'est pas prêt ou n'existe pas.";
    }
    void refus() {
        QFETCH(QString, nom);
        QFETCH(QString, titre);
        QFETCH(QString, texte);
        Catalogue c;
        Remplir(c);
        // With the tree gone, Src is not ready either.
        QVERIFY(QDir(racine_).removeRecursively());
        const auto refus = RefusActualisation(c, nom);
        QVERIFY(refus);
        QCOMPARE(refus->titre, titre);
        QCOMPARE(refus->texte, texte);
        // Unknown to the refresh itself too: nothing is walked or changed.
        const Etat avant = EtatDe(c);
        ContexteTest contexte;
        OptionsActualisation options;
        // Whatever the row, the refresh is asked for a name the catalogue lacks; it must end with
        // Erreur and change nothing.
        options.NomSource = QStringLiteral("inconnue");
        QCOMPARE(ActualiserSource(c, contexte, options).parcours.resultat, ResultatAjout::Erreur);
        QVERIFY(EtatDe(c) == avant);
    }
};

QTEST_GUILESS_MAIN(TestActualisation)
#include "tst_actualisation.moc"
