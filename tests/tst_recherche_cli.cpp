/*
 * Checks the command-line search against the search core. Each case runs the same criteria through
 * RechercherNom, RechercherDoubles or RechercherTousDoubles on the in-memory catalogue, collects
 * the rows as text and adds the final status line. The command, run on the written catalogue file,
 * must then print exactly those lines, with exit code 0 and no error text. initTestCase writes two
 * catalogue files into a temporary folder: a filled one, and one holding a root but no file. The
 * refusal and bad-usage cases check the error text, exit codes 1 and 2, and that nothing reaches
 * the normal output.
 */
#include "catalogue/catalogue_file.h"
#include "catalogue/contexte.h"
#include "catalogue/model.h"
#include "search/recherche.h"
#include "search/tous_doubles.h"
#include "support/LigneCommande.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Collects rows in the command's text format: name, size, date and path joined by tabs, led by the
// group number once groupe() has been called.
class SortieTexte : public SortieRecherche {
public:
    QStringList lignes;
    void fichier(const ListeFiches &fiches, qsizetype i) override {
        ajouter(LigneFichier(fiches.at(i)));
    }
    void dossier(const NoeudDossier &noeud) override { ajouter(LigneDossier(noeud)); }
    // The number is kept for every later row until the next call, so all rows of a group carry it.
    // A fresh object has none, so name and duplicate searches give four fields.
    void groupe(qsizetype numero) override { groupe_ = QString::number(numero); }

private:
    void ajouter(const LigneResultat &l) {
        // For example, after groupe(1) the README.TXT file gives
        // "1\tREADME.TXT\t1,00\t01/02/2002\tDisque1 : D:\\Photos", the line the grouped case
        // requires first.
        QStringList champs{l.nom, l.taille, l.date, l.chemin};
        if (!groupe_.isEmpty())
            champs.prepend(groupe_);
        lignes << champs.join(QLatin1Char('\t'));
    }
    QString groupe_;
};

// Three roots, two subfolders and six files, each file line putting path, size and date between
// asterisks. "-moins.txt" gives the dash-led texts something to match, and the three readme files,
// one per root, differ only in case.
void Remplir(Catalogue &c) {
    c.ajouterRacine(QStringLiteral("Disque1 : D:\\"), QStringLiteral("Disque1"));
    c.ajouterEnfant(QStringLiteral("Disque1 : D:\\"), QStringLiteral("Disque1 : D:\\Photos"),
                    QStringLiteral("Photos"));
    c.ajouterRacine(QStringLiteral("CD : /media/cd"), QStringLiteral("CD"));
    c.ajouterEnfant(QStringLiteral("CD : /media/cd"), QStringLiteral("CD : /media/cd/Été"),
                    QStringLiteral("Été"));
    c.ajouterRacine(QStringLiteral("CD2 : /media/cd2"), QStringLiteral("CD2"));
    for (const char *f : {"Disque1 : D:\\Photo1.JPG*1 234,56*20/06/2002 16:33:17",
                          "Disque1 : D:\\Photos\\README.TXT*1,00*01/02/2002",
                          "CD : /media/cd/Été/photo été.jpg*1,00*01/01/2000 00:00:01",
                          "CD : /media/cd/readme.txt*1,00*01/01/2000 00:00:01",
                          "CD2 : /media/cd2/Readme.txt*3,00*03/03/2003",
                          "CD2 : /media/cd2/-moins.txt*2,00*04/04/2004"})
        c.ajouterFiche(QString::fromUtf8(f));
}

} // namespace

class TestRechercheCli : public QObject {
    Q_OBJECT

    QTemporaryDir dossier_;
    QString fichier_;
    QString vide_;
    Catalogue catalogue_;

private slots:
    void initTestCase() {
        QVERIFY(dossier_.isValid());
        // The catalogue stays in memory for the core side of each comparison while the command
        // reads the written file, so a difference between the two also fails the comparison.
        Remplir(catalogue_);
        Contexte contexte;
        contexte.TraitementActif = true;
        fichier_ = dossier_.filePath(QStringLiteral("liste.ctn"));
        QVERIFY(EcrireCatalogue(catalogue_, fichier_, contexte));
        // A root with no file: every command given this catalogue must refuse with the "no file to
        // search" message, even a folder search.
        Catalogue dossiersSeuls;
        dossiersSeuls.ajouterRacine(QStringLiteral("A : /a"), QStringLiteral("A"));
        vide_ = dossier_.filePath(QStringLiteral("vide.ctn"));
        QVERIFY(EcrireCatalogue(dossiersSeuls, vide_, contexte));
    }

    // The command prints the rows the core finds, then the final status.
    void rechercher_data() {
        // Each row pairs the command's options with the criteria the core is run with. {} leaves a
        // field at its default, so options left out must map to those defaults.
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<CriteresNom>("criteres");
        QTest::newRow("fichiers") << QStringList{"photo"}
                                  << CriteresNom{QStringLiteral("photo"), {}, {}};
        QTest::newRow("accents et capitales")
            << QStringList{"ÉTÉ", "--les-deux"}
            << CriteresNom{QStringLiteral("ÉTÉ"), CibleRecherche::LesDeux, {}};
        // The scope names the source in lower case, as typed, while the root is named "CD".
        QTest::newRow("dossiers d'un lecteur")
            << QStringList{"--lecteur", "cd", "t", "--dossiers"}
            << CriteresNom{QStringLiteral("t"), CibleRecherche::Dossiers,
                           Portee{true, QStringLiteral("cd")}};
        QTest::newRow("rien") << QStringList{"zzz"} << CriteresNom{QStringLiteral("zzz"), {}, {}};
        // After "--", a text may begin with a dash, or look like an option.
        QTest::newRow("texte en tiret")
            << QStringList{"--", "-moins"} << CriteresNom{QStringLiteral("-moins"), {}, {}};
        QTest::newRow("options puis texte en tiret")
            << QStringList{"--les-deux", "--lecteur", "CD", "--", "-"}
            << CriteresNom{QStringLiteral("-"), CibleRecherche::LesDeux,
                           Portee{true, QStringLiteral("CD")}};
        QTest::newRow("texte comme une option")
            << QStringList{"--", "--dossiers"} << CriteresNom{QStringLiteral("--dossiers"), {}, {}};
    }
    // The expected lines come from the core, not from fixed text. So this checks that the command
    // parses its options into the same criteria and prints rows in the same order; a case with no
    // hit still expects the status line.
    void rechercher() {
        QFETCH(QStringList, options);
        QFETCH(CriteresNom, criteres);
        Contexte contexte;
        SortieTexte attendu;
        const BilanRecherche bilan = RechercherNom(catalogue_, contexte, criteres, attendu);
        attendu.lignes << StatutFinNom(criteres.cible, bilan.trouves);
        // The catalogue path comes before the options, which keep the order they have in the data
        // row.
        const SortieCli s = LancerCli(QStringList{"rechercher", fichier_} + options);
        QCOMPARE(s.erreur(), QString());
        QCOMPARE(s.code, 0);
        QCOMPARE(s.lignes(), attendu.lignes);
    }

    void doubles_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<CriteresDoubles>("criteres");
        CriteresDoubles nom;
        nom.nom = QStringLiteral("README.TXT");
        // README.TXT is in capitals while the other copies are not. The command line gives only
        // --nom, so the other criteria keep their defaults.
        QTest::newRow("nom") << QStringList{"--nom", "README.TXT"} << nom;
        // Copied from the name case and extended. The options come in another order than the
        // fields are set, and the size keeps its surrounding spaces, so the command must pass the
        // value as given.
        CriteresDoubles nomTaille = nom;
        nomTaille.memeTaille = true;
        nomTaille.taille = QStringLiteral(" 1,00 ");
        nomTaille.portee = Portee{true, QStringLiteral("CD")};
        QTest::newRow("nom, taille, lecteur")
            << QStringList{"--taille", " 1,00 ", "--lecteur", "CD", "--nom", "README.TXT"}
            << nomTaille;
        CriteresDoubles date;
        // Given only --date, the command must leave name comparison off, so the expected criteria
        // clear memeNom.
        date.memeNom = false;
        date.memeDate = true;
        date.date = QStringLiteral("01/01/2000 00:00:01");
        QTest::newRow("date") << QStringList{"--date", "01/01/2000 00:00:01"} << date;
    }
    void doubles() {
        QFETCH(QStringList, options);
        QFETCH(CriteresDoubles, criteres);
        Contexte contexte;
        SortieTexte attendu;
        const BilanRecherche bilan = RechercherDoubles(catalogue_, contexte, criteres, attendu);
        // Guards against a case that would compare only the status line because the core found
        // nothing.
        QVERIFY(bilan.trouves > 0);
        attendu.lignes << StatutFinDoubles(bilan.trouves);
        const SortieCli s = LancerCli(QStringList{"doubles", fichier_} + options);
        QCOMPARE(s.erreur(), QString());
        QCOMPARE(s.code, 0);
        QCOMPARE(s.lignes(), attendu.lignes);
    }

    // Every group of duplicates, each row led by its group number.
    void tousDoubles_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("memeDate");
        QTest::addColumn<QString>("lecteur");
        QTest::addColumn<int>("groupes");
        // Traced from the catalogue: all sources give one group, the readme files. Requiring the
        // same date, or only Disque1, leaves none.
        QTest::newRow("tout") << QStringList{"--tous"} << false << QString() << 1;
        QTest::newRow("meme date") << QStringList{"--date", "--tous"} << true << QString() << 0;
        QTest::newRow("un lecteur")
            << QStringList{"--tous", "--lecteur", "Disque1"} << false << "Disque1" << 0;
    }
    void tousDoubles() {
        QFETCH(QStringList, options);
        QFETCH(bool, memeDate);
        QFETCH(QString, lecteur);
        QFETCH(int, groupes);
        Contexte contexte;
        SortieTexte attendu;
        CriteresTousDoubles criteres;
        criteres.memeDate = memeDate;
        // A null drive name means every source; any other value restricts the search to that
        // source.
        criteres.portee = Portee{!lecteur.isNull(), lecteur};
        const BilanTousDoubles bilan =
            RechercherTousDoubles(catalogue_, contexte, criteres, attendu);
        QCOMPARE(bilan.groupes, groupes);
        // The status line is built with French number formatting, whatever the default locale.
        attendu.lignes << StatutFinTousDoubles(bilan, QLocale(QLocale::French, QLocale::France));
        const SortieCli s = LancerCli(QStringList{"doubles", fichier_} + options);
        QCOMPARE(s.erreur(), QString());
        QCOMPARE(s.code, 0);
        QCOMPARE(s.lignes(), attendu.lignes);
        // Pins the exact text of a grouped row without relying on SortieTexte, which only imitates
        // the command's format.
        if (groupes > 0)
            QCOMPARE(s.lignes().first(),
                     QStringLiteral("1\tREADME.TXT\t1,00\t01/02/2002\tDisque1 : D:\\Photos"));
    }

    void refus_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        // Title and text are joined by ": " and end with a newline. The same message stands for
        // the empty catalogue whatever the command or target.
        const QString vide = QStringLiteral(
            "Cartulane - Recherche: Aucun fichier à rechercher, ouvrez une liste existante\n"
            "ou créez en une nouvelle en cliquant sur Ajouter.\n");
        QTest::newRow("catalogue vide") << QStringList{"rechercher", "VIDE", "a"} << vide;
        QTest::newRow("catalogue vide, dossiers")
            << QStringList{"rechercher", "VIDE", "a", "--dossiers"} << vide;
        QTest::newRow("catalogue vide, doubles") << QStringList{"doubles", "VIDE"} << vide;
        QTest::newRow("catalogue vide, tous les doubles")
            << QStringList{"doubles", "VIDE", "--tous"} << vide;
        // Neither name, size nor date is asked for.
        QTest::newRow("aucun critere")
            << QStringList{"doubles", "LISTE"}
            << "Cartulane - Option manquante: Cochez au moins un type de comparaison\n";
        // Both values are empty and the name comes last on the line, yet the name message wins.
        // The checks run name, then date, then size, whatever the order of the options.
        QTest::newRow("nom vide d'abord")
            << QStringList{"doubles", "LISTE", "--date", "", "--nom", ""}
            << "Cartulane - Option manquante: Tapez un nom de fichier ou décochez cette option\n";
        QTest::newRow("date avant taille")
            << QStringList{"doubles", "LISTE", "--taille", "", "--date", ""}
            << "Cartulane - Option manquante: Tapez une date ou décochez cette option\n";
        QTest::newRow("taille vide")
            << QStringList{"doubles", "LISTE", "--taille", ""}
            << "Cartulane - Option manquante: Tapez une taille ou décochez cette option\n";
    }
    void refus() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        // The placeholders are replaced here because the temporary paths only exist once
        // initTestCase has run.
        arguments.replaceInStrings(QStringLiteral("VIDE"), vide_);
        arguments.replaceInStrings(QStringLiteral("LISTE"), fichier_);
        const SortieCli s = LancerCli(arguments);
        // Exit code 1 goes with these refusal messages; code 2 is kept for bad usage below.
        QCOMPARE(s.code, 1);
        QCOMPARE(s.erreur(), message);
        QVERIFY(s.lignes().isEmpty());
    }

    // One line says what is wrong, the next where the help is.
    void mauvaisUsage_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("texte manquant")
            << QStringList{"rechercher", "LISTE"} << "rechercher attend un catalogue et un texte.";
        QTest::newRow("texte blanc")
            << QStringList{"rechercher", "LISTE", "   "} << "Le texte à rechercher est vide.";
        QTest::newRow("cibles exclusives")
            << QStringList{"rechercher", "LISTE", "a", "--dossiers", "--les-deux"}
            << "--dossiers et --les-deux s'excluent.";
        QTest::newRow("lecteur sans nom") << QStringList{"rechercher", "LISTE", "a", "--lecteur"}
                                          << "Valeur manquante après --lecteur";
        // Without "--", "-moins" is read as short options and its first letter is rejected, hence
        // "-m".
        QTest::newRow("texte en tiret sans --")
            << QStringList{"rechercher", "LISTE", "-moins"} << "Option inconnue : -m";
        QTest::newRow("valeur à une option qui n'en prend pas")
            << QStringList{"rechercher", "LISTE", "a", "--dossiers=oui"}
            << "L'option --dossiers ne prend pas de valeur.";
        QTest::newRow("option inconnue")
            << QStringList{"doubles", "LISTE", "--poids", "1"} << "Option inconnue : --poids";
        // An option may appear once. The form with "=" counts as the same option, as the next row
        // shows.
        QTest::newRow("option repetee")
            << QStringList{"doubles", "LISTE", "--nom", "a", "--nom", "b"}
            << "Option répétée : --nom";
        QTest::newRow("option repetee avec =")
            << QStringList{"doubles", "LISTE", "--date=a", "--date", "b"}
            << "Option répétée : --date";
        // With --tous only --date is allowed, and only as a flag: "--date=a" is refused as a
        // value.
        QTest::newRow("tous avec un nom") << QStringList{"doubles", "LISTE", "--tous", "--nom", "a"}
                                          << "--nom et --taille ne vont pas avec --tous.";
        QTest::newRow("tous, date sans valeur")
            << QStringList{"doubles", "LISTE", "--tous", "--date=a"}
            << "L'option --date ne prend pas de valeur.";
        // --tous is taken as an option, not as the catalogue, so the catalogue counts as missing.
        QTest::newRow("tous sans catalogue")
            << QStringList{"doubles", "--tous"} << "doubles attend un catalogue.";
    }
    void mauvaisUsage() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        arguments.replaceInStrings(QStringLiteral("LISTE"), fichier_);
        const SortieCli s = LancerCli(arguments);
        QCOMPARE(s.code, 2);
        QVERIFY(s.lignes().isEmpty());
        // Every usage error adds a second line pointing to the help.
        QCOMPARE(s.erreur(), message + QStringLiteral("\nEssayez « cartulane-cli --help ».\n"));
    }
};

// No widget is used here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestRechercheCli)
#include "tst_recherche_cli.moc"
