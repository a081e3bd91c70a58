/*
 * Checks the search layer: folding names for substring and whole-name matches, both as text and as
 * UTF-8 bytes, and treating composed and decomposed accents as one. It also checks how records of
 * the form "source : path*size*date" are cut into name, size, date and folder key, and runs the
 * name and duplicate searches over a catalogue. Remplir builds a small catalogue of Windows and
 * Linux sources. ContexteTrace records the status texts, progress ranges and values a search
 * reports, and can cancel at a chosen yield. SortieLignes collects each file or folder reported as
 * a LigneResultat. The refusal checks give the title and text shown before a search is allowed.
 */
#include "catalogue/contexte.h"
#include "catalogue/model.h"
#include "search/comparaison.h"
#include "search/recherche.h"
#include "search/vues_fiche.h"

#include <QtTest>

namespace {

// Records what a search reports; cancels at the given yield when asked.
class ContexteTrace : public Contexte {
public:
    // Every status text, in the order reported.
    QStringList statuts;
    // Each progress range as (minimum, maximum), one per pass.
    QList<QPair<qint64, qint64>> plages;
    QList<qint64> valeurs;
    // Number of yields seen so far.
    int cessions = 0;
    // Yield number at which to cancel; -1 is never reached because the count starts at 1.
    int annulerA = -1;

    void statut(const QString &texte) override { statuts << texte; }
    void progressionPlage(qint64 minimum, qint64 maximum) override {
        plages << qMakePair(minimum, maximum);
    }
    void progression(qint64 valeur) override { valeurs << valeur; }

protected:
    void traiterEvenements() override {
        // Incrementing before comparing means annulerA = 3 clears the flag during the third yield.
        if (++cessions == annulerA)
            TraitementActif = false;
    }
};

class SortieLignes : public SortieRecherche {
public:
    QList<LigneResultat> lignes;
    // Receives the list and an index rather than a record, and turns that record into a result
    // row.
    void fichier(const ListeFiches &fiches, qsizetype i) override {
        lignes << LigneFichier(fiches.at(i));
    }
    void dossier(const NoeudDossier &noeud) override { lignes << LigneDossier(noeud); }
};

// Builds an expected row in the field order nom, taille, date, chemin, from UTF-8 literals so
// accented names survive.
LigneResultat L(const char *nom, const char *taille, const char *date, const char *chemin) {
    return {QString::fromUtf8(nom), QString::fromUtf8(taille), QString::fromUtf8(date),
            QString::fromUtf8(chemin)};
}

// Sources with Windows and Linux paths; "CD" is a prefix of "CD2" and of "cdrom".
void Remplir(Catalogue &c) {
    // Node keys are "source : path", and each child is attached under its parent's key.
    c.ajouterRacine(QStringLiteral("Disque1 : D:\\"), QStringLiteral("Disque1"));
    c.ajouterEnfant(QStringLiteral("Disque1 : D:\\"), QStringLiteral("Disque1 : D:\\Photos"),
                    QStringLiteral("Photos"));
    c.ajouterEnfant(QStringLiteral("Disque1 : D:\\Photos"),
                    QStringLiteral("Disque1 : D:\\Photos\\2001"), QStringLiteral("2001"));
    c.ajouterRacine(QStringLiteral("CD : /media/cd"), QStringLiteral("CD"));
    c.ajouterEnfant(QStringLiteral("CD : /media/cd"), QStringLiteral("CD : /media/cd/photos"),
                    QStringLiteral("photos"));
    c.ajouterRacine(QStringLiteral("CD2 : /media/cd2"), QStringLiteral("CD2"));
    c.ajouterRacine(QStringLiteral("cdrom : /mnt"), QStringLiteral("cdrom"));
    c.ajouterRacine(QStringLiteral("Autre : /"), QStringLiteral("Autre"));
    // Sizes use a space as group separator and a comma for decimals; dates come with or without a
    // time. a?b[c].txt holds wildcard characters to show they are matched literally.
    const char *fiches[] = {
        "Disque1 : D:\\Photo1.JPG*1 234,56*20/06/2002 16:33:17",
        "Disque1 : D:\\Photos\\MaPHOTO.bmp*12,00*01/02/2002",
        "Disque1 : D:\\Photos\\2001\\banana.txt*0,50*01/02/2002 10:00:00",
        "CD : /media/cd/README.TXT*1,00*01/01/2000 00:00:01",
        "CD : /media/cd/photos/été.jpg*2,00*02/02/2002 02:02:02",
        "CD2 : /media/cd2/readme.txt*1,00*01/01/2000 00:00:01",
        "cdrom : /mnt/Readme.txt*1,00*05/05/2005",
        "Autre : /readme.txt*3,00*03/03/2003",
        "Autre : /a?b[c].txt*0,00*04/04/2004",
    };
    for (const char *f : fiches)
        c.ajouterFiche(QString::fromUtf8(f));
}

} // namespace

class TestRecherche : public QObject {
    Q_OBJECT
private slots:
    // Each row asks whether the folded text occurs in the name. Case is ignored, accents count, *,
    // ? and [ ] are plain characters, and an empty text is found in any name.
    void comparaison_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<bool>("contenu");
        QTest::newRow("capitales") << "photo"
                                   << "Photo1.JPG" << true;
        QTest::newRow("au milieu") << "photo"
                                   << "MaPHOTO.bmp" << true;
        QTest::newRow("accent et capitale") << "été"
                                            << "ÉTÉ.txt" << true;
        QTest::newRow("accent compte") << "ete"
                                       << "été.txt" << false;
        QTest::newRow("accent compte a l'envers") << "é"
                                                  << "e.txt" << false;
        QTest::newRow("etoile litterale") << "*.txt"
                                          << "a.txt" << false;
        QTest::newRow("etoile presente") << "a*b"
                                         << "xa*by" << true;
        QTest::newRow("point d'interrogation") << "?"
                                               << "ab.txt" << false;
        QTest::newRow("point d'interrogation present") << "a?b"
                                                       << "a?b.txt" << true;
        QTest::newRow("crochets") << "[a]"
                                  << "a.txt" << false;
        QTest::newRow("crochets presents") << "[c]"
                                           << "a?b[c].txt" << true;
        QTest::newRow("texte plus long") << "banana.txt"
                                         << "banana" << false;
        QTest::newRow("texte vide") << ""
                                    << "x" << true;
        // Letters outside the basic plane, stored as surrogate pairs, still fold to their lower
        // case.
        QTest::newRow("hors du plan de base") << "𐐨"
                                              << "a𐐀b" << true;
        // Folding maps one character to one character: the Kelvin sign matches k, but dotless ı
        // does not match I, and ß does not expand to ss.
        QTest::newRow("signe kelvin") << "k"
                                      << "\u212A" << true;
        QTest::newRow("i sans point") << "\u0131"
                                      << "I" << false;
        QTest::newRow("eszett") << "ss"
                                << "ß" << false;
        // Texts that fold to ASCII from beyond it, against ASCII names.
        QTest::newRow("signe kelvin tape") << "\u212A"
                                           << "k.txt" << true;
        QTest::newRow("s long tape") << "\u017Fa"
                                     << "Sa.txt" << true;
        QTest::newRow("texte hors ASCII, nom ASCII") << "é"
                                                     << "e.txt" << false;
        // ASCII texts against names holding other characters, compared on their bytes.
        QTest::newRow("accents autour") << "photo"
                                        << "étéPHOTO_é.jpg" << true;
        QTest::newRow("accent dans le texte cherche") << "ete"
                                                      << "ÉTÉ_ete.txt" << true;
        QTest::newRow("s long dans le nom") << "ps"
                                            << "pſ.txt" << true;
        QTest::newRow("a l'octet pres") << "é"
                                        << "É" << true;
        // A name longer than 300 characters must still be searched to its end.
        QTest::newRow("nom tres long")
            << "photo" << QString(300, QLatin1Char('x')) + "Photo" << true;
        // Names read eight bytes at a time: the text across two of them, at the very end, after
        // a false start, or where only the bit that folds letters differs.
        QTest::newRow("a cheval") << "photo"
                                  << "abcdefPHOTO" << true;
        QTest::newRow("tout a la fin") << "jpg"
                                       << "12345678.JPG" << true;
        QTest::newRow("juste trop court") << "jpg"
                                          << "12345678.JP" << false;
        QTest::newRow("faux depart") << "pho"
                                     << "phphpPhO" << true;
        // @ and ` differ only by the 0x20 bit, as A and a do, but they are not letters and must
        // not match each other.
        QTest::newRow("signe hors lettres") << "@a"
                                            << "x`a" << false;
        QTest::newRow("lettre contre signe") << "`a"
                                             << "x@a" << false;
        QTest::newRow("chiffre") << "2019"
                                 << "IMG_20190101.jpg" << true;
    }

    // A name compared on its bytes holds the ASCII texts it holds as characters only if no
    // character below U+0300 but U+017F folds to ASCII.
    void replisVersAscii() {
        // Walks U+0080 to U+02FF and requires each folded result to stay outside ASCII, except
        // U+017F, which folds to s as the "s long tape" row shows.
        for (char32_t c = 0x80; c < 0x300; ++c) {
            const QString replie = Replier(QString(QChar(c)));
            QVERIFY2(replie.at(0).unicode() >= 0x80 || c == 0x17F,
                     qPrintable(QString::number(c, 16)));
        }
    }
    // Each row is checked three ways: on the text, on the UTF-8 bytes through a DecodeurFiche, and
    // for whole-name equality.
    void comparaison() {
        QFETCH(QString, texte);
        QFETCH(QString, nom);
        QFETCH(bool, contenu);
        const TexteReplie replie(texte);
        QCOMPARE(replie.contenuDans(nom), contenu);
        // The same on the name as records keep it, in UTF-8.
        DecodeurFiche decodeur;
        QCOMPARE(replie.contenuDans(QByteArrayView(nom.toUtf8()), decodeur), contenu);
        // Whole-name equality must agree with Qt's case-insensitive compare for every row.
        QCOMPARE(replie.egalA(nom), QString::compare(texte, nom, Qt::CaseInsensitive) == 0);
    }

    // Names written decomposed (as on a Mac: "e" then a combining accent) read as the
    // same names written composed; accents still count.
    void formesComposees_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<bool>("contenu");
        QTest::addColumn<bool>("egal");
        // "e" followed by U+0301, the combining acute accent.
        const QString decompose = QStringLiteral("Cafe\u0301.txt");
        QTest::newRow("texte compose, nom decompose") << "café" << decompose << true << false;
        QTest::newRow("nom entier") << "CAFÉ.TXT" << decompose << true << true;
        QTest::newRow("texte decompose, nom compose") << "cafe\u0301"
                                                      << "Café.txt" << true << false;
        QTest::newRow("sans accent, nom decompose") << "cafe" << decompose << false << false;
        QTest::newRow("sans accent, nom compose") << "cafe"
                                                  << "Café.txt" << false << false;
        // A lone combining accent is not found in the decomposed name, so names are composed
        // before comparing and the accent does not stand as a character of its own.
        QTest::newRow("accent seul") << "\u0301" << decompose << false << false;
        QTest::newRow("deux formes egales") << "Cafe\u0301.TXT"
                                            << "café.txt" << true << true;
        // A Hangul syllable equals its two jamo written separately, so composition applies beyond
        // Latin accents.
        QTest::newRow("hangul decompose") << "\uAC00"
                                          << "\u1100\u1161" << true << true;
    }
    void formesComposees() {
        QFETCH(QString, texte);
        QFETCH(QString, nom);
        QFETCH(bool, contenu);
        QFETCH(bool, egal);
        const TexteReplie replie(texte);
        QCOMPARE(replie.contenuDans(nom), contenu);
        DecodeurFiche decodeur;
        QCOMPARE(replie.contenuDans(QByteArrayView(nom.toUtf8()), decodeur), contenu);
        QCOMPARE(replie.egalA(nom), egal);
        // Folding itself composes: two folded strings are equal exactly when egalA says so.
        QCOMPARE(Replier(texte) == Replier(nom), egal);
    }

    // The name of a record cut from its UTF-8 bytes is the name cut from its text.
    void nomDesOctets_data() {
        QTest::addColumn<QString>("fiche");
        QTest::newRow("linux") << "CD : /media/cd/Photos/a.jpg*1,50*20/06/2002 16:33:17";
        QTest::newRow("windows") << "X : D:\\Photos\\été.jpg*1,50*20/06/2002";
        QTest::newRow("accents partout") << "Clé : /Été/日本 é.txt*1,00*01/01/2001";
        QTest::newRow("racine") << "CD : /a*0,00*01/01/2000";
        QTest::newRow("sans etoile") << "X : D:\\a.txt";
        QTest::newRow("sans separateur") << "X : a.txt*1*d";
        QTest::newRow("sans source") << "/a/b.txt*1*d";
        QTest::newRow("etoile dans la source") << "a/b*c : /x/y.txt*1*d";
        QTest::newRow("nom vide") << "CD : /dossier/*1*d";
        QTest::newRow("vide") << "";
    }
    // Cutting the name from the bytes and decoding it must give the same result as cutting it from
    // the text, even for odd rows with no star, no source, no separator, an empty name or an empty
    // record.
    void nomDesOctets() {
        QFETCH(QString, fiche);
        const QByteArray octets = fiche.toUtf8();
        QCOMPARE(QString::fromUtf8(NomDeFiche(QByteArrayView(octets))),
                 NomDeFiche(QStringView(fiche)).toString());
    }

    // One catalogue holding both forms: each search finds both, and shows each name as stored.
    void recherchesSurLesDeuxFormes() {
        // One Mac record stored decomposed, one PC record composed and one without an accent.
        Catalogue c;
        c.ajouterRacine(QStringLiteral("Mac : /Volumes/Mac"), QStringLiteral("Mac"));
        c.ajouterRacine(QStringLiteral("PC : /media/pc"), QStringLiteral("PC"));
        const QString decompose = QStringLiteral("Cafe\u0301.txt");
        c.ajouterFiche(QStringLiteral("Mac : /Volumes/Mac/") + decompose +
                       QStringLiteral("*1,00*01/01/2001"));
        c.ajouterFiche(QStringLiteral("PC : /media/pc/Café.txt*1,00*01/01/2001"));
        c.ajouterFiche(QStringLiteral("PC : /media/pc/Cafe.txt*1,00*01/01/2001"));
        const auto noms = [](const SortieLignes &sortie) {
            QStringList n;
            for (const LigneResultat &l : sortie.lignes)
                n << l.nom;
            return n;
        };
        // Both spellings of the text find the two accented names, never Cafe.txt, and each row
        // shows the name as stored.
        for (const QString &texte : {QStringLiteral("café"), QStringLiteral("CAFE\u0301")}) {
            ContexteTrace contexte;
            SortieLignes sortie;
            RechercherNom(c, contexte, CriteresNom{texte, {}, {}}, sortie);
            QCOMPARE(noms(sortie), (QStringList{decompose, QStringLiteral("Café.txt")}));
        }
        ContexteTrace contexte;
        SortieLignes sortie;
        // The text without an accent finds only the name without one.
        RechercherNom(c, contexte, CriteresNom{QStringLiteral("cafe"), {}, {}}, sortie);
        QCOMPARE(noms(sortie), QStringList{QStringLiteral("Cafe.txt")});
        // A duplicate search on the name matches both stored forms of Café.txt.
        CriteresDoubles doubles;
        doubles.nom = QStringLiteral("Café.txt");
        SortieLignes memeNom;
        RechercherDoubles(c, contexte, doubles, memeNom);
        QCOMPARE(noms(memeNom), (QStringList{decompose, QStringLiteral("Café.txt")}));
    }

    // egalA compares whole names ignoring case; "1234,56" and "1 234,56" differ because spaces are
    // not ignored inside the text.
    void egalite() {
        QVERIFY(TexteReplie(u"README.TXT").egalA(u"readme.txt"));
        QVERIFY(!TexteReplie(u"readme.txt").egalA(u"readme.txt2"));
        QVERIFY(!TexteReplie(u"1234,56").egalA(u"1 234,56"));
        // debutDe is a prefix test: "cd" starts "CD2 : /x", but "CD2" is not a start of the
        // shorter "CD".
        QVERIFY(TexteReplie(u"cd").debutDe(u"CD2 : /x"));
        QVERIFY(!TexteReplie(u"CD2").debutDe(u"CD"));
        // SansEspaces trims only the space character at each end, so tabs stay, and
        // TexteRechercheVide is true only for a text made of spaces.
        QCOMPARE(SansEspaces(u"  photo  "), u"photo");
        QCOMPARE(SansEspaces(u"\tphoto \t"), u"\tphoto \t");
        QCOMPARE(SansEspaces(u"   "), u"");
        QVERIFY(TexteRechercheVide(QStringLiteral("   ")));
        QVERIFY(!TexteRechercheVide(QStringLiteral(" \t ")));
    }

    // The cut used by the searches gives the same fields as DecouperFiche, odd records too.
    void decoupage_data() {
        QTest::addColumn<QString>("fiche");
        for (const char *f :
             {"X : D:\\a.txt*0,50*01/02/2002 10:00:00",
              "X : D:\\Photos\\a.jpg*12 056,33*01/02/2002",
              "CD : /media/cd/Photos/a.jpg*1,50*20/06/2002 16:33:17", "CD : /a*0,00*01/01/2000",
              "A/B : /m/x*1*d", "A\\B : D:\\x\\y*1*d", "X : /dos\\sier/a\\b*1*d", "X : D:\\a.txt",
              "X : D:\\a*0,50", "X : D:\\a*b*c*d", "X : rien*1*d", "sans separateur", "X : /", "*",
              "**", "X :  : /a/b*1*2", ""})
            QTest::newRow(f) << QString::fromUtf8(f);
    }
    // The views from DecouperVues, the name from NomDeFiche and the row from LigneFichier must all
    // equal the fields DecouperFiche gives.
    void decoupage() {
        QFETCH(QString, fiche);
        const FicheDecoupee attendu = DecouperFiche(fiche);
        const VuesFiche v = DecouperVues(fiche);
        QCOMPARE(v.nom.toString(), attendu.NomFichier);
        QCOMPARE(v.taille.toString(), attendu.TexteTaille);
        QCOMPARE(v.date.toString(), attendu.TexteDate);
        QCOMPARE(NomDeFiche(fiche).toString(), attendu.NomFichier);
        const LigneResultat ligne = LigneFichier(fiche);
        QCOMPARE(ligne.chemin, attendu.CleDossier);
        QCOMPARE(ligne.nom, attendu.NomFichier);
    }

    // The parent path keeps its last separator: "Disque1 : D:\Photos\2001" gives "Disque1 :
    // D:\Photos\". A drive root or a "/" root gives itself.
    void cheminDossier_data() {
        QTest::addColumn<QString>("cle");
        QTest::addColumn<QString>("chemin");
        QTest::newRow("racine de lecteur") << "Disque1 : D:\\"
                                           << "Disque1 : D:\\";
        QTest::newRow("dossier") << "Disque1 : D:\\Photos\\2001"
                                 << "Disque1 : D:\\Photos\\";
        QTest::newRow("sous la racine") << "Disque1 : D:\\Photos"
                                        << "Disque1 : D:\\";
        QTest::newRow("racine linux") << "CD : /media/cd"
                                      << "CD : /media/";
        QTest::newRow("racine /") << "X : /"
                                  << "X : /";
        // The separator is looked for in the path after " : ", so the / in "A/B" does not count,
        // and in a Linux path a backslash is part of a name.
        QTest::newRow("source avec barre") << "A/B : /m/x"
                                           << "A/B : /m/";
        QTest::newRow("reseau") << "X : \\\\serveur\\partage"
                                << "X : \\\\serveur\\";
        QTest::newRow("barre inverse dans un nom linux") << "X : /m/a\\b"
                                                         << "X : /m/";
    }
    void cheminDossier() {
        QFETCH(QString, cle);
        QTEST(CheminDossier(cle), "chemin");
        // A folder row's chemin is the same parent path CheminDossier gives.
        QTEST(LigneDossier(NoeudDossier{cle, QStringLiteral("t"), -1}).chemin, "chemin");
    }

    void rechercheNom_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("cible");
        QTest::addColumn<QString>("lecteur");
        QTest::addColumn<QList<LigneResultat>>("lignes");
        QTest::addColumn<QString>("fin");
        // The target is carried as an int so the data table can hold it.
        const int fichiers = int(CibleRecherche::Fichiers);
        const int dossiers = int(CibleRecherche::Dossiers);
        const int lesDeux = int(CibleRecherche::LesDeux);
        const auto photo1 = L("Photo1.JPG", "1 234,56", "20/06/2002 16:33:17", "Disque1 : D:\\");
        const auto maPhoto = L("MaPHOTO.bmp", "12,00", "01/02/2002", "Disque1 : D:\\Photos");
        // Folder rows show "[ DOSSIER ]" as size, an empty date and the parent path from
        // CheminDossier; file rows carry their folder's own key.
        const auto dPhotos = L("Photos", "[ DOSSIER ]", "", "Disque1 : D:\\");
        const auto dphotos = L("photos", "[ DOSSIER ]", "", "CD : /media/cd/");
        QTest::newRow("fichiers") << "photo" << fichiers << QString()
                                  << QList<LigneResultat>{photo1, maPhoto}
                                  << "Recherche terminée, 2 fichiers trouvés";
        // Spaces around the text are trimmed before searching.
        QTest::newRow("espaces autour")
            << "  photo  " << fichiers << QString() << QList<LigneResultat>{photo1, maPhoto}
            << "Recherche terminée, 2 fichiers trouvés";
        QTest::newRow("dossiers") << "PHOTO" << dossiers << QString()
                                  << QList<LigneResultat>{dPhotos, dphotos}
                                  << "Recherche terminée, 2 dossiers trouvés";
        // With both targets, the file pass reports first, then the folder pass, and the final
        // status says "fichiers et dossiers".
        QTest::newRow("les deux, fichiers d'abord")
            << "photo" << lesDeux << QString()
            << QList<LigneResultat>{photo1, maPhoto, dPhotos, dphotos}
            << "Recherche terminée, 4 fichiers et dossiers trouvés";
        // A source root is found as a folder named after its source, with its own key as path
        // because it is a drive root.
        QTest::newRow("source trouvee comme dossier")
            << "disque" << dossiers << QString()
            << QList<LigneResultat>{L("Disque1", "[ DOSSIER ]", "", "Disque1 : D:\\")}
            << "Recherche terminée, 1 dossiers trouvés";
        QTest::newRow("les fichiers seuls ignorent les dossiers")
            << "disque" << fichiers << QString() << QList<LigneResultat>{}
            << "Recherche terminée, 0 fichiers trouvés";
        QTest::newRow("motif a etoile")
            << "*.txt" << fichiers << QString() << QList<LigneResultat>{}
            << "Recherche terminée, 0 fichiers trouvés";
        QTest::newRow("point d'interrogation")
            << "?" << fichiers << QString()
            << QList<LigneResultat>{L("a?b[c].txt", "0,00", "04/04/2004", "Autre : /")}
            << "Recherche terminée, 1 fichiers trouvés";
        // "an" occurs twice in banana.txt but gives one row.
        QTest::newRow("une seule ligne par nom")
            << "an" << fichiers << QString()
            << QList<LigneResultat>{L("banana.txt", "0,50", "01/02/2002 10:00:00",
                                      "Disque1 : D:\\Photos\\2001")}
            << "Recherche terminée, 1 fichiers trouvés";
        // ETE does not match été, while ÉTÉ does in the next row: accents count, case does not.
        QTest::newRow("accents") << "ETE" << fichiers << QString() << QList<LigneResultat>{}
                                 << "Recherche terminée, 0 fichiers trouvés";
        QTest::newRow("accents capitales")
            << "ÉTÉ" << fichiers << QString()
            << QList<LigneResultat>{L("été.jpg", "2,00", "02/02/2002 02:02:02",
                                      "CD : /media/cd/photos")}
            << "Recherche terminée, 1 fichiers trouvés";
        // The chosen name is compared with the first characters only: CD takes in CD2 and
        // cdrom, whatever the case.
        const QList<LigneResultat> readmeCD{
            L("README.TXT", "1,00", "01/01/2000 00:00:01", "CD : /media/cd"),
            L("readme.txt", "1,00", "01/01/2000 00:00:01", "CD2 : /media/cd2"),
            L("Readme.txt", "1,00", "05/05/2005", "cdrom : /mnt")};
        QTest::newRow("un lecteur")
            << "readme" << fichiers << "CD" << readmeCD << "Recherche terminée, 3 fichiers trouvés";
        QTest::newRow("un lecteur en minuscules")
            << "readme" << fichiers << "cd" << readmeCD << "Recherche terminée, 3 fichiers trouvés";
        // Scoped to CD2, the only folder holding "c" is the CD2 root, shown with the parent path
        // "CD2 : /media/".
        QTest::newRow("un lecteur, dossiers")
            << "c" << dossiers << "CD2"
            << QList<LigneResultat>{L("CD2", "[ DOSSIER ]", "", "CD2 : /media/")}
            << "Recherche terminée, 1 dossiers trouvés";
        // The "/" root keeps "Autre : /" as its path.
        QTest::newRow("dossiers sous une racine /")
            << "autre" << dossiers << "Autre"
            << QList<LigneResultat>{L("Autre", "[ DOSSIER ]", "", "Autre : /")}
            << "Recherche terminée, 1 dossiers trouvés";
    }
    // A null lecteur means the search is not limited to a drive; any other value turns the limit
    // on.
    void rechercheNom() {
        QFETCH(QString, texte);
        QFETCH(int, cible);
        QFETCH(QString, lecteur);
        QFETCH(QList<LigneResultat>, lignes);
        QFETCH(QString, fin);
        Catalogue c;
        Remplir(c);
        ContexteTrace contexte;
        SortieLignes sortie;
        const CriteresNom criteres{texte, CibleRecherche(cible),
                                   Portee{!lecteur.isNull(), lecteur}};
        const BilanRecherche bilan = RechercherNom(c, contexte, criteres, sortie);
        // A finished search ends with its summary status, a progress value of 0 and the processing
        // flag cleared.
        QVERIFY(bilan.termine);
        QCOMPARE(bilan.trouves, lignes.size());
        QCOMPARE(sortie.lignes, lignes);
        QCOMPARE(contexte.statuts.last(), fin);
        QCOMPARE(contexte.valeurs.last(), 0);
        QVERIFY(!contexte.TraitementActif);
    }

    // With "zzz" nothing matches, which isolates the statuses and ranges of the two passes.
    void etapesDesDeuxPasses() {
        Catalogue c;
        Remplir(c);
        ContexteTrace contexte;
        SortieLignes sortie;
        RechercherNom(c, contexte, CriteresNom{QStringLiteral("zzz"), CibleRecherche::LesDeux, {}},
                      sortie);
        QCOMPARE(
            contexte.statuts,
            QStringList({"Recherche des fichiers en cours...", "Recherche des dossiers en cours...",
                         "Recherche terminée, 0 fichiers et dossiers trouvés"}));
        const qint64 fiches = c.nombreFiches();
        const qint64 noeuds = c.nombreNoeuds();
        // The file pass runs from 0 to one less than the record count, while the folder pass runs
        // from 0 to the node count itself.
        QCOMPARE(contexte.plages, (QList<QPair<qint64, qint64>>{{0, fiches - 1}, {0, noeuds}}));
    }

    // Cancel: the rows found so far stay, nothing more is reported, the bar keeps its place.
    void annulation_data() {
        QTest::addColumn<bool>("doubles");
        QTest::newRow("nom") << false;
        QTest::newRow("doubles") << true;
    }
    // 5000 records f00000.txt to f04999.txt all match "F" when case is ignored, and all share the
    // date used by the duplicate search.
    void annulation() {
        QFETCH(bool, doubles);
        Catalogue c;
        c.ajouterRacine(QStringLiteral("A : /a"), QStringLiteral("A"));
        const int total = 5000;
        for (int i = 0; i < total; ++i)
            c.ajouterFiche(
                QStringLiteral("A : /a/f%1.txt*1,00*01/01/2001").arg(i, 5, 10, QLatin1Char('0')));
        ContexteTrace contexte;
        // With a zero slice duration the test expects the third yield to come before all 5000
        // records are checked.
        contexte.definirDureeTranche(0);
        contexte.annulerA = 3;
        SortieLignes sortie;
        CriteresDoubles criteresDoubles;
        criteresDoubles.memeNom = false;
        criteresDoubles.memeDate = true;
        criteresDoubles.date = QStringLiteral("01/01/2001");
        const BilanRecherche bilan =
            doubles ? RechercherDoubles(c, contexte, criteresDoubles, sortie)
                    : RechercherNom(c, contexte, CriteresNom{QStringLiteral("F"), {}, {}}, sortie);
        // After the cancel there are no further yields, the rows are the first records in
        // catalogue order, only the opening status was reported and the progress value is not
        // reset to 0.
        QVERIFY(!bilan.termine);
        QCOMPARE(contexte.cessions, 3);
        QVERIFY(bilan.trouves > 0 && bilan.trouves < total);
        QCOMPARE(sortie.lignes.size(), bilan.trouves);
        for (qsizetype i = 0; i < sortie.lignes.size(); ++i)
            QCOMPARE(sortie.lignes.at(i).nom,
                     QStringLiteral("f%1.txt").arg(i, 5, 10, QLatin1Char('0')));
        QCOMPARE(contexte.statuts.size(), 1);
        QVERIFY(contexte.valeurs.last() > 0);
        QVERIFY(!contexte.TraitementActif);
    }

    // Checks come in a fixed order: an empty catalogue first, then no box checked, then the name,
    // the date and the size.
    void refusDoubles_data() {
        QTest::addColumn<bool>("vide");
        QTest::addColumn<bool>("nom");
        QTest::addColumn<QString>("texteNom");
        QTest::addColumn<bool>("taille");
        QTest::addColumn<QString>("texteTaille");
        QTest::addColumn<bool>("date");
        QTest::addColumn<QString>("texteDate");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QString>("texte");
        const QString option = QStringLiteral("Cartulane - Option manquante");
        QTest::newRow("catalogue vide d'abord")
            << true << false << "" << false << "" << false << ""
            << "Cartulane - Recherche"
            << "Aucun fichier à rechercher, ouvrez une liste existante\n"
               "ou créez en une nouvelle en cliquant sur Ajouter.";
        QTest::newRow("aucune case") << false << false << "x" << false << "x" << false << "x"
                                     << option << "Cochez au moins un type de comparaison";
        QTest::newRow("nom avant date") << false << true << "" << true << "" << true << "" << option
                                        << "Tapez un nom de fichier ou décochez cette option";
        QTest::newRow("date avant taille") << false << false << "" << true << "" << true << ""
                                           << option << "Tapez une date ou décochez cette option";
        QTest::newRow("taille") << false << true << "x" << true << "" << false << "" << option
                                << "Tapez une taille ou décochez cette option";
        // Texts made only of spaces pass these checks, and the texts of unchecked boxes are
        // ignored.
        QTest::newRow("espaces acceptes")
            << false << true << "  " << true << " " << true << " " << QString() << QString();
        QTest::newRow("boite decochee ignoree")
            << false << true << "x" << false << "" << false << "" << QString() << QString();
    }
    void refusDoubles() {
        QFETCH(bool, vide);
        QFETCH(QString, titre);
        QFETCH(QString, texte);
        Catalogue c;
        if (!vide)
            Remplir(c);
        CriteresDoubles criteres;
        QFETCH(bool, nom);
        QFETCH(bool, taille);
        QFETCH(bool, date);
        criteres.memeNom = nom;
        criteres.memeTaille = taille;
        criteres.memeDate = date;
        QFETCH(QString, texteNom);
        QFETCH(QString, texteTaille);
        QFETCH(QString, texteDate);
        criteres.nom = texteNom;
        criteres.taille = texteTaille;
        criteres.date = texteDate;
        const std::optional<Refus> refus = RefusDoubles(c, criteres);
        QCOMPARE(refus.has_value(), !titre.isNull());
        if (refus) {
            QCOMPARE(refus->titre, titre);
            QCOMPARE(refus->texte, texte);
        }
    }

    // A catalogue holding only a root and no record is refused; once records are added it is not.
    void refusNom() {
        Catalogue c;
        c.ajouterRacine(QStringLiteral("A : /a"), QStringLiteral("A"));
        const auto refus = RefusRechercheNom(c);
        QVERIFY(refus);
        QCOMPARE(refus->titre, QStringLiteral("Cartulane - Recherche"));
        Remplir(c);
        QVERIFY(!RefusRechercheNom(c));
    }

    // A null argument leaves that criterion unchecked, and a drive limit is set only when a
    // lecteur is given.
    void doubles_data() {
        QTest::addColumn<CriteresDoubles>("criteres");
        QTest::addColumn<QStringList>("chemins");
        const auto criteres = [](const char *nom, const char *taille, const char *date,
                                 const char *lecteur = nullptr) {
            CriteresDoubles c;
            c.memeNom = nom != nullptr;
            c.nom = QString::fromUtf8(nom);
            c.memeTaille = taille != nullptr;
            c.taille = QString::fromUtf8(taille);
            c.memeDate = date != nullptr;
            c.date = QString::fromUtf8(date);
            c.portee = Portee{lecteur != nullptr, QString::fromUtf8(lecteur)};
            return c;
        };
        // Matching on name ignores case and spans sources, so four readme files are found; the
        // rows are compared by folder key.
        QTest::newRow("meme nom partout")
            << criteres("README.TXT", nullptr, nullptr)
            << QStringList{"CD : /media/cd", "CD2 : /media/cd2", "cdrom : /mnt", "Autre : /"};
        QTest::newRow("nom et taille")
            << criteres("readme.txt", "1,00", nullptr)
            << QStringList{"CD : /media/cd", "CD2 : /media/cd2", "cdrom : /mnt"};
        // Spaces around each criterion are trimmed before comparing.
        QTest::newRow("trois criteres") << criteres(" readme.txt ", " 1,00", "01/01/2000 00:00:01 ")
                                        << QStringList{"CD : /media/cd", "CD2 : /media/cd2"};
        // Sizes are compared as written: "1234,56" does not match the record's "1 234,56".
        QTest::newRow("taille sans espace de groupe")
            << criteres(nullptr, "1234,56", nullptr) << QStringList{};
        QTest::newRow("taille ecrite comme la fiche")
            << criteres(nullptr, "1 234,56", nullptr) << QStringList{"Disque1 : D:\\"};
        // A date without a time matches only records stored without a time, so banana.txt, dated
        // 01/02/2002 10:00:00, is left out.
        QTest::newRow("date sans heure")
            << criteres(nullptr, nullptr, "01/02/2002") << QStringList{"Disque1 : D:\\Photos"};
        // A name made of spaces passes the refusal checks but matches nothing.
        QTest::newRow("espaces seuls") << criteres("   ", nullptr, nullptr) << QStringList{};
        QTest::newRow("un lecteur")
            << criteres("readme.txt", nullptr, nullptr, "CD2") << QStringList{"CD2 : /media/cd2"};
    }
    void doubles() {
        QFETCH(CriteresDoubles, criteres);
        QFETCH(QStringList, chemins);
        Catalogue c;
        Remplir(c);
        ContexteTrace contexte;
        SortieLignes sortie;
        const BilanRecherche bilan = RechercherDoubles(c, contexte, criteres, sortie);
        QVERIFY(bilan.termine);
        QStringList obtenus;
        for (const LigneResultat &l : sortie.lignes)
            obtenus << l.chemin;
        QCOMPARE(obtenus, chemins);
        QCOMPARE(contexte.statuts,
                 QStringList({"Recherche des fichiers en double en cours...",
                              QStringLiteral("Recherche terminée, %1 fichiers identiques trouvés")
                                  .arg(chemins.size())}));
        // One pass over the records, ranging from 0 to one less than their count.
        QCOMPARE(contexte.plages, (QList<QPair<qint64, qint64>>{{0, c.nombreFiches() - 1}}));
        QVERIFY(!contexte.TraitementActif);
    }

    // A reference taken from a row finds at least that file.
    void referenceTrouveElleMeme() {
        Catalogue c;
        Remplir(c);
        // For every record, the size and date taken from its displayed row must find the row
        // itself, so the displayed format and the compared format agree, for example "1 234,56"
        // with its group space.
        for (const QString &fiche : c.List2()) {
            const LigneResultat l = LigneFichier(fiche);
            CriteresDoubles criteres;
            criteres.memeTaille = criteres.memeDate = true;
            criteres.nom = l.nom;
            criteres.taille = l.taille;
            criteres.date = l.date;
            ContexteTrace contexte;
            SortieLignes sortie;
            RechercherDoubles(c, contexte, criteres, sortie);
            QVERIFY(sortie.lignes.contains(l));
        }
    }
};

// No widget is created here, so the GUI-less test entry point is enough.
QTEST_GUILESS_MAIN(TestRecherche)
#include "tst_recherche.moc"
