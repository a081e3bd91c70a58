/*
 * Checks how catalogue files are written and read, end to end. Each slot builds a Catalogue or a
 * raw text, writes it with EcrireCatalogue or EcrireConteneur into a temporary folder, and reads
 * it back with LireCatalogue. It then checks the nodes, the records, the reported statuses and
 * that no stray file is left. ContexteTest records every status, summary and progress value and
 * runs a per-test hook at each yield, which is how tests cancel a read, watch the folder or start
 * a second reader in the middle of a read. Texte unpacks a written container so output can be
 * compared byte for byte, and ComparerCatalogues and VerifierAccord check that List2 and
 * TableFichiers stay in step.
 */
#include "catalogue/catalogue_file.h"
#include "catalogue/container.h"
#include "catalogue/contexte.h"
#include "catalogue/conversion.h"
#include "catalogue/deflateur.h"
#include "catalogue/model.h"
#include "support/Fichiers.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Records what the reader and writer report; yields at every step and runs a hook there.
class ContexteTest : public Contexte {
public:
    ContexteTest() {
        // Only a hook that clears this flag ever cancels, so every context starts active.
        TraitementActif = true;
        // Tests that read multi-megabyte texts call definirDureeTranche(15) after construction
        // instead of keeping this zero slice.
        definirDureeTranche(0);
    }
    QStringList statuts;
    QStringList resumes;
    QList<qint64> progressions;
    // Incremented in traiterEvenements; deuxLecteursEnMemeTemps uses the value 1 to act on the
    // first yield only.
    int cessions = 0;
    // May stay empty. It receives the context itself, so it can clear TraitementActif or inspect
    // statuts while the code under test is still running.
    std::function<void(ContexteTest &)> aChaqueCession;

    void statut(const QString &texte) override { statuts.append(texte); }
    void resume(const QString &texte) override { resumes.append(texte); }
    void progression(qint64 valeur) override { progressions.append(valeur); }
    // Reports with a time-slice prefix ("Lecture des fichiers... 12" gives "Lecture des
    // fichiers"): the last one of each kind.
    QString dernier(const QString &debut) const {
        // Scans from the end so a phase reported several times gives its latest count, e.g.
        // "Lecture des fichiers... 2" then "... 4" returns the second. With no match it returns an
        // empty string, which then fails the caller's comparison.
        for (qsizetype i = statuts.size() - 1; i >= 0; --i)
            if (statuts.at(i).startsWith(debut))
                return statuts.at(i);
        return {};
    }

protected:
    // Runs inside the loop of the code under test, so the hook sees the partly built catalogue.
    void traiterEvenements() override {
        ++cessions;
        if (aChaqueCession)
            aChaqueCession(*this);
    }
};

// The unpacked text of a catalogue file.
QByteArray Texte(const QString &chemin) {
    QByteArray octets = LireFichier(chemin);
    // A container starts with a 4-byte little-endian length, and anything shorter cannot hold it.
    // The empty result returned after qFail also makes the caller's comparison fail.
    if (octets.size() < 4) {
        QTest::qFail("no container", __FILE__, __LINE__);
        return QByteArray();
    }
    // The prefix is read as a signed 32-bit value and passed as the unpacked length.
    const qint32 l = qFromLittleEndian<qint32>(octets.constData());
    // Only the compressed payload, without the prefix, goes to DecompresserOctets.
    octets.remove(0, 4);
    // A nonzero result is treated as damage; on success octets holds the unpacked text in place.
    if (DecompresserOctets(octets, l) != 0) {
        QTest::qFail("damaged container", __FILE__, __LINE__);
        return QByteArray();
    }
    return octets;
}

// Two sources, Windows-form and Linux-form keys, a folder named "[Racine]", accents.
Catalogue Exemple() {
    // Keys are "<source> : <path>", and each child is added with its parent's key first. The nodes
    // come out in order: Disque1, Photos, 2001, Été, Docs, [Racine], x, which is seven nodes.
    Catalogue c;
    c.ajouterRacine("Disque1 : D:\\", "Disque1");
    c.ajouterEnfant("Disque1 : D:\\", "Disque1 : D:\\Photos", "Photos");
    c.ajouterEnfant("Disque1 : D:\\Photos", "Disque1 : D:\\Photos\\2001", "2001");
    c.ajouterEnfant("Disque1 : D:\\", "Disque1 : D:\\Été", "Été");
    c.ajouterRacine("Docs : /media/cd", "Docs");
    // A plain folder literally named "[Racine]", so the root marker of the text format must not be
    // confused with a folder name.
    c.ajouterEnfant("Docs : /media/cd", "Docs : /media/cd/[Racine]", "[Racine]");
    c.ajouterEnfant("Docs : /media/cd/[Racine]", "Docs : /media/cd/[Racine]/x", "x");
    // Records are "key*size*date" with a comma decimal and a space as thousands separator, and the
    // time is optional.
    c.ajouterFiche("Disque1 : D:\\lisezmoi.txt*1,20*20/06/2002 16:33:17");
    c.ajouterFiche("Disque1 : D:\\Photos\\img01.jpg*1 234,56*19/06/2002 09:12:00");
    // œ and € exist in Windows-1252 but not in Latin-1, so this record needs the full Windows-1252
    // table to stay single-byte.
    c.ajouterFiche("Disque1 : D:\\Été\\œuvre €.txt*0,00*01/02/2002");
    c.ajouterFiche("Docs : /media/cd/[Racine]/a.txt*0,50*01/02/2002 10:00:00");
    return c;
}

struct TexteEtFiches {
    QByteArray texte;
    QStringList fiches;
};

// A Windows-1252 text of some megabytes whose first record reads as UTF-8 and whose last
// one does not: the reader reads it twice.
TexteEtFiches TexteRelu() {
    TexteEtFiches t;
    // The first record's bytes are valid UTF-8, so its expected form is their Windows-1252 reading
    // "Ã©".
    t.texte = "Cartulane 1.1\r\nX : /*X*[Racine]\r\n[Fichiers]\r\n"
              "X : /\xC3\xA9.txt*1,00*01/01/2001\r\n";
    t.fiches.append("X : /Ã©.txt*1,00*01/01/2001");
    // Filler records grow the text to 3 MiB, so the deciding last byte lies several pieces after
    // the first record.
    for (int i = 0; t.texte.size() < 3 * 1024 * 1024; ++i) {
        const QByteArray fiche = "X : /f" + QByteArray::number(i) + ".txt*0,00*01/01/2001";
        t.texte += fiche + "\r\n";
        t.fiches.append(QString::fromLatin1(fiche));
    }
    // A lone 0xE9 byte is not valid UTF-8, so only here does the text turn out to be Windows-1252.
    t.texte += "X : /\xE9.txt*1,00*01/01/2001\r\n";
    t.fiches.append("X : /é.txt*1,00*01/01/2001");
    return t;
}

void ComparerCatalogues(const Catalogue &lu, const Catalogue &attendu) {
    // Compares node by node in order: key, shown text, image and parent index.
    QCOMPARE(lu.nombreNoeuds(), attendu.nombreNoeuds());
    for (qsizetype i = 0; i < attendu.nombreNoeuds(); ++i) {
        QCOMPARE(lu.noeud(i).cle, attendu.noeud(i).cle);
        QCOMPARE(lu.noeud(i).texte, attendu.noeud(i).texte);
        QCOMPARE(lu.image(i), attendu.image(i));
        QCOMPARE(lu.noeud(i).parent, attendu.noeud(i).parent);
    }
    QCOMPARE(lu.List2().toList(), attendu.List2().toList());
    // TableFichiers must equal List2 plus one trailing empty string. Callers therefore call
    // synchroniserTable on the expected catalogue first.
    QStringList table = attendu.List2().toList();
    table.append(QString());
    QCOMPARE(lu.TableFichiers().toList(), table);
}

// List2 and TableFichiers agree: the state every reader of records relies on.
void VerifierAccord(const Catalogue &c) {
    // Also holds for an empty catalogue, whose table is then a single empty string.
    QStringList table = c.List2().toList();
    table.append(QString());
    QCOMPARE(c.TableFichiers().toList(), table);
}

} // namespace

class TestFichierCatalogue : public QObject {
    Q_OBJECT
private:
    // Every file the tests create lives here and is removed with the folder.
    QTemporaryDir dossier_;
    QString chemin(const QString &nom) const { return dossier_.filePath(nom); }

    // Writes the text as a catalogue file and reads it.
    ResultatLecture lireTexte(const QByteArray &texte, Catalogue &c, ContexteTest &ctx,
                              const QString &nom = "texte.ctn") {
        // EcrireConteneur packs a raw text without going through a Catalogue, so malformed texts
        // can be fed to the reader. The default name is the one tests check for a "texte.ctntmp"
        // leftover.
        EcrireConteneur(chemin(nom), texte);
        return LireCatalogue(c, chemin(nom), ctx);
    }

private slots:
    // Every later test writes into this folder.
    void initTestCase() { QVERIFY(dossier_.isValid()); }

    void texteEcrit() {
        Catalogue c;
        c.ajouterRacine("Disque1 : D:\\", "Disque1");
        c.ajouterEnfant("Disque1 : D:\\", "Disque1 : D:\\Photos", "Photos");
        c.ajouterFiche("Disque1 : D:\\lisezmoi.txt*1,20*20/06/2002 16:33:17");
        c.ajouterFiche("Disque1 : D:\\Photos\\été.jpg*1 234,56*19/06/2002 09:12:00");
        // The writer lets events run, but a save cannot be cancelled: the flag is not read.
        ContexteTest ctx;
        // Clears the flag at every yield, yet the save below must still succeed.
        ctx.aChaqueCession = [](ContexteTest &x) { x.TraitementActif = false; };
        QVERIFY(EcrireCatalogue(c, chemin("exemple.ctn"), ctx));
        // The layout is a header line, then folder lines "key*text" with the root marked
        // "*[Racine]", then "[Fichiers]" and the records, each ending with CRLF. é is written as
        // the single byte 0xE9 because every character fits Windows-1252.
        QCOMPARE(
            Texte(chemin("exemple.ctn")),
            QByteArray("Cartulane 1.1\r\n"
                       "Disque1 : D:\\*Disque1*[Racine]\r\n"
                       "Disque1 : D:\\Photos*Photos\r\n"
                       "[Fichiers]\r\n"
                       "Disque1 : D:\\lisezmoi.txt*1,20*20/06/2002 16:33:17\r\n"
                       "Disque1 : D:\\Photos\\\xE9t\xE9.jpg*1 234,56*19/06/2002 09:12:00\r\n"));
        // Exactly these three statuses, in this order and without counts.
        QCOMPARE(ctx.statuts,
                 QStringList({"Enregistrement des dossiers", "Enregistrement des fichiers",
                              "Compression de la liste"}));
        QVERIFY(ctx.cessions > 0);
        QCOMPARE(ctx.progressions.last(), 0);
        // The save goes through a file named with a "tmp" suffix; echecDEcriture shows that
        // blocking that name makes the save fail.
        QVERIFY(!QFile::exists(chemin("exemple.ctntmp")));
    }

    void allerRetour_data() {
        QTest::addColumn<QString>("nomSupplementaire");
        // An empty string keeps Exemple as it is.
        QTest::newRow("windows-1252") << QString();
        // Characters outside Windows-1252 force the text into UTF-8.
        QTest::newRow("utf-8") << QStringLiteral("日本語 Łódź");
        // In Windows-1252 these two characters are the bytes C3 A9, which are also valid UTF-8, so
        // the round trip holds only if the reader does not take them for UTF-8.
        QTest::newRow("pris pour utf-8") << QStringLiteral("Ã©");
        // The row name marks these as undefined bytes in Windows-1252; they must still survive the
        // round trip.
        QTest::newRow("octets non definis") << QStringLiteral("\u0081\u009D");
    }
    void allerRetour() {
        QFETCH(QString, nomSupplementaire);
        Catalogue c = Exemple();
        if (!nomSupplementaire.isEmpty()) {
            // Adds both a folder and a record inside it, so the new name appears in a key, a node
            // text and a record.
            c.ajouterEnfant("Docs : /media/cd", "Docs : /media/cd/" + nomSupplementaire,
                            nomSupplementaire);
            c.ajouterFiche("Docs : /media/cd/" + nomSupplementaire + "/" + nomSupplementaire +
                           ".txt*1,00*01/01/2001");
        }
        ContexteTest ecriture;
        QVERIFY(EcrireCatalogue(c, chemin("ar.ctn"), ecriture));
        Catalogue lu;
        ContexteTest lecture;
        QCOMPARE(LireCatalogue(lu, chemin("ar.ctn"), lecture), ResultatLecture::Ok);
        // Gives the original the trailing empty table entry that ComparerCatalogues expects.
        c.synchroniserTable();
        ComparerCatalogues(lu, c);
        // A successful read sends exactly one summary, equal to ResumeCatalogue of the written
        // catalogue.
        QCOMPARE(lecture.resumes, QStringList{ResumeCatalogue(c)});
        QVERIFY(!QFile::exists(chemin("ar.ctntmp")));
        // Opening does not change the file; saving it again gives the same bytes.
        const QByteArray fichier = LireFichier(chemin("ar.ctn"));
        // Byte-identical output requires both the encoding choice and the compression to depend
        // only on the content.
        QVERIFY(EcrireCatalogue(lu, chemin("ar.ctn"), ecriture));
        QCOMPARE(LireFichier(chemin("ar.ctn")), fichier);
    }

    void sourceNommeeCartulane() {
        Catalogue c;
        // The source name starts with the same word as the header line, so folder and record lines
        // beginning with it must still read as data.
        c.ajouterRacine("Cartulane 2 : D:\\", "Cartulane 2");
        c.ajouterEnfant("Cartulane 2 : D:\\", "Cartulane 2 : D:\\a", "a");
        c.ajouterEnfant("Cartulane 2 : D:\\a", "Cartulane 2 : D:\\a\\b", "b");
        c.ajouterFiche("Cartulane 2 : D:\\a\\b\\f.txt*0,01*01/01/2001");
        ContexteTest ctx;
        QVERIFY(EcrireCatalogue(c, chemin("c2.ctn"), ctx));
        Catalogue lu;
        QCOMPARE(LireCatalogue(lu, chemin("c2.ctn"), ctx), ResultatLecture::Ok);
        c.synchroniserTable();
        ComparerCatalogues(lu, c);
    }

    void dossiersSansFiches() {
        Catalogue c;
        c.ajouterRacine("X : /media", "X");
        c.ajouterEnfant("X : /media", "X : /media/a", "a");
        ContexteTest ctx;
        QVERIFY(EcrireCatalogue(c, chemin("vide.ctn"), ctx));
        Catalogue lu;
        // The target starts with a stale record, so a successful read must replace the records
        // rather than append to them.
        lu.ajouterFiche("ancienne fiche");
        lu.synchroniserTable();
        QCOMPARE(LireCatalogue(lu, chemin("vide.ctn"), ctx), ResultatLecture::Ok);
        QCOMPARE(lu.nombreNoeuds(), 2);
        QVERIFY(lu.List2().isEmpty());
        // Only the empty sentinel entry remains.
        QCOMPARE(lu.TableFichiers().toList(), QStringList{QString()});
        // The files phase still reports its count when it is zero.
        QCOMPARE(ctx.dernier("Lecture des fichiers"), "Lecture des fichiers... 0");
    }

    void lectureDuTexte() {
        Catalogue c;
        ContexteTest ctx;
        // A "1.0" header is accepted too. The third folder has no root marker, so it becomes an
        // ordinary folder under node 0. A lone CR ends record two, while the lone LF inside record
        // three stays part of the name. The blank lines, the repeated section line and the line
        // "a" give no record, and the last record counts without a line ending.
        const QByteArray texte = "Cartulane 1.0\r\n"
                                 "Disque1 : D:\\*Disque1*[Racine]\r\n"
                                 "Disque1 : D:\\Photos*Photos\r\n"
                                 "Disque1 : D:\\[Racine]*[Racine]\r\n"
                                 "[Fichiers]\r\n"
                                 "Disque1 : D:\\lisezmoi.txt*1,20*20/06/2002 16:33:17\r\n"
                                 "Disque1 : D:\\Photos\\\x80 \xE9.jpg*1 234,56*19/06/2002\r"
                                 "Disque1 : D:\\Photos\\b\nc.jpg*0,00*19/06/2002\r\n"
                                 "\r\n"
                                 "[Fichiers]\r\n"
                                 "a\r\n"
                                 "\r\r\n"
                                 "Disque1 : D:\\Photos\\fin.jpg*0,00*19/06/2002";
        QCOMPARE(lireTexte(texte, c, ctx), ResultatLecture::Ok);
        QCOMPARE(c.nombreNoeuds(), 3);
        // Roots take ImageRacine; the folder named "[Racine]" takes ImageDossier.
        QCOMPARE(c.image(0), int(ImageRacine));
        QCOMPARE(c.noeud(0).texte, "Disque1");
        QCOMPARE(c.noeud(1).parent, 0);
        QCOMPARE(c.noeud(2).cle, "Disque1 : D:\\[Racine]");
        QCOMPARE(c.noeud(2).texte, "[Racine]");
        QCOMPARE(c.image(2), int(ImageDossier));
        QCOMPARE(c.noeud(2).parent, 0);
        // The bytes 0x80 and 0xE9 are not valid UTF-8, so the record is decoded as Windows-1252,
        // where 0x80 gives €.
        QCOMPARE(c.List2().toList(),
                 QStringList({"Disque1 : D:\\lisezmoi.txt*1,20*20/06/2002 16:33:17",
                              "Disque1 : D:\\Photos\\€ é.jpg*1 234,56*19/06/2002",
                              "Disque1 : D:\\Photos\\b\nc.jpg*0,00*19/06/2002",
                              "Disque1 : D:\\Photos\\fin.jpg*0,00*19/06/2002"}));
        VerifierAccord(c);
        QVERIFY(ctx.statuts.contains("Décompression de la liste"));
        QCOMPARE(ctx.dernier("Lecture des dossiers"), "Lecture des dossiers... 3");
        QCOMPARE(ctx.dernier("Lecture des fichiers"), "Lecture des fichiers... 4");
        QCOMPARE(ctx.statuts.last(), "Affichage de la liste");
        QCOMPARE(ctx.progressions.last(), 0);
        // Four records in three folders, as the two counts above show.
        QCOMPARE(ctx.resumes, QStringList{"4 fichiers dans 3 dossiers"});
    }

    void lectureUtf8() {
        Catalogue c;
        ContexteTest ctx;
        // The source name itself is non-ASCII, so keys and node texts rely on the UTF-8 decoding
        // too.
        const QByteArray texte = QString("Cartulane 1.1\r\nÉté : /*Été*[Racine]\r\n[Fichiers]\r\n"
                                         "Été : /日本.txt*1,00*01/01/2001\r\n"
                                         "\uFEFFÉté : /b.txt*2,00*01/01/2001\r\n")
                                     .toUtf8();
        QCOMPARE(lireTexte(texte, c, ctx), ResultatLecture::Ok);
        QCOMPARE(c.noeud(0).texte, "Été");
        // A byte-order mark at the start of a line is no character of the record.
        QCOMPARE(c.List2().toList(),
                 QStringList({"Été : /日本.txt*1,00*01/01/2001", "Été : /b.txt*2,00*01/01/2001"}));
    }

    // Lines already read as UTF-8 are read again when a later byte shows that the text is
    // Windows-1252; lines cut across pieces of the unpacked text keep their bytes.
    void encodageDecideSurToutLeTexte() {
        // Same shape as TexteRelu, except that the last record has no line ending.
        QByteArray texte = "Cartulane 1.1\r\nX : /*X*[Racine]\r\n[Fichiers]\r\n"
                           "X : /\xC3\xA9.txt*1,00*01/01/2001\r\n";
        QStringList attendu{"X : /Ã©.txt*1,00*01/01/2001"};
        for (int i = 0; texte.size() < 3 * 1024 * 1024; ++i) {
            const QByteArray fiche = "X : /f" + QByteArray::number(i) + ".txt*0,00*01/01/2001";
            texte += fiche + "\r\n";
            attendu.append(QString::fromLatin1(fiche));
        }
        texte += "X : /\xE9.txt*1,00*01/01/2001";
        attendu.append("X : /é.txt*1,00*01/01/2001");
        Catalogue c;
        ContexteTest ctx;
        // With a 15 slice the read yields by time instead of at every step, so the multi-megabyte
        // text reads in a reasonable number of yields.
        ctx.definirDureeTranche(15);
        QCOMPARE(lireTexte(texte, c, ctx), ResultatLecture::Ok);
        QCOMPARE(c.List2().toList(), attendu);
        VerifierAccord(c);
    }

    // The unpacked text comes in pieces of 1 MiB: a CR at the very end of a piece, with
    // its LF at the start of the next, ends one line only.
    void finDeLigneACheval() {
        const qsizetype piece = 1024 * 1024;
        QByteArray texte = "Cartulane 1.1\r\nX : /*X*[Racine]\r\n[Fichiers]\r\n";
        QStringList attendu;
        const QByteArray modele = "X : /fichier.txt*0,00*01/01/2001";
        // Fills with fixed records until fewer than 100 bytes remain before the 1 MiB boundary.
        while (texte.size() + modele.size() + 2 < piece - 100) {
            texte += modele + "\r\n";
            attendu.append(QString::fromLatin1(modele));
        }
        // The pad makes the CR land on index piece-1. If texte.size() is 1048476, the pad is
        // 1048575-1048476-6 = 93, and the CR falls at 1048476+6+93 = 1048575.
        QByteArray longue = "X : /*" + QByteArray(piece - 1 - texte.size() - 6, 'a');
        texte += longue + "\r\n"; // the CR is the last byte of the first piece
        attendu.append(QString::fromLatin1(longue));
        // Guards the arithmetic above, so the test cannot silently stop testing the split.
        QCOMPARE(texte.indexOf('\r', piece - 10), piece - 1);
        // If the split LF were taken as an extra line ending, this record would not follow
        // directly in the expected list.
        texte += "X : /derniere*0,00*01/01/2001\r\n";
        attendu.append("X : /derniere*0,00*01/01/2001");
        Catalogue c;
        ContexteTest ctx;
        ctx.definirDureeTranche(15);
        QCOMPARE(lireTexte(texte, c, ctx), ResultatLecture::Ok);
        QCOMPARE(c.List2().toList(), attendu);
    }

    void formatNonReconnu_data() {
        QTest::addColumn<QByteArray>("texte");
        // The header match is case-sensitive.
        QTest::newRow("minuscule") << QByteArray("cartulane 1.1\r\n[Fichiers]\r\n");
        QTest::newRow("autre titre") << QByteArray("Liste 1.1\r\n[Fichiers]\r\n");
        QTest::newRow("texte vide") << QByteArray();
        // The header is cut before its line ends.
        QTest::newRow("en-tete coupe") << QByteArray("Cartulan");
        // 3 MiB without any line ending, so no header line can ever be found.
        QTest::newRow("premiere ligne enorme") << QByteArray(3 * 1024 * 1024, 'z');
    }
    void formatNonReconnu() {
        QFETCH(QByteArray, texte);
        Catalogue c;
        ContexteTest ctx;
        // An unrecognised text leaves the catalogue empty, with no partial state.
        QCOMPARE(lireTexte(texte, c, ctx), ResultatLecture::FormatNonReconnu);
        QCOMPARE(c.nombreNoeuds(), 0);
        QCOMPARE(c.nombreFiches(), 0);
        VerifierAccord(c);
        QVERIFY(!QFile::exists(chemin("texte.ctntmp")));
    }

    void fichierNonConteneur() {
        QFile f(chemin("simple.ctn"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Plain text without the length prefix or compression counts as an unrecognised format,
        // not as a failure.
        f.write("Cartulane 1.0\r\nX : D:\\*X*[Racine]\r\n[Fichiers]\r\n");
        f.close();
        Catalogue c;
        ContexteTest ctx;
        QCOMPARE(LireCatalogue(c, chemin("simple.ctn"), ctx), ResultatLecture::FormatNonReconnu);
        QVERIFY(!QFile::exists(chemin("simple.ctntmp")));
    }

    void fichierAbsentOuVide() {
        Catalogue c;
        ContexteTest ctx;
        // A missing file is a failure, not an unrecognised format.
        QCOMPARE(LireCatalogue(c, chemin("absent.ctn"), ctx), ResultatLecture::Echec);
        QVERIFY(!QFile::exists(chemin("absent.ctntmp")));
        QFile vide(chemin("vide0.ctn"));
        QVERIFY(vide.open(QIODevice::WriteOnly));
        vide.close();
        // A zero-byte file, too short for the length prefix, also fails.
        QCOMPARE(LireCatalogue(c, chemin("vide0.ctn"), ctx), ResultatLecture::Echec);
        VerifierAccord(c);
        QCOMPARE(LireCatalogue(c, QString(), ctx), ResultatLecture::Echec);
        // With an empty path, only the suffix "tmp" would be left as a name in the working folder.
        QVERIFY(!QFile::exists("tmp"));
    }

    // Lines the layout refuses stop the reading; what came before stays, in agreement.
    void lignesRefusees_data() {
        QTest::addColumn<QByteArray>("texte");
        QTest::addColumn<int>("noeuds");
        QTest::addColumn<int>("fiches");
        const QByteArray debut = "Cartulane 1.1\r\nX : D:\\*X*[Racine]\r\n";
        // A folder line without a star.
        QTest::newRow("dossier sans etoile") << debut + "X : D:\\a\r\n[Fichiers]\r\n" << 1 << 0;
        // Its parent key "X : D:\a" was never declared.
        QTest::newRow("parent inconnu") << debut + "X : D:\\a\\b*b\r\n[Fichiers]\r\n" << 1 << 0;
        // The first copy is kept, so two nodes remain.
        QTest::newRow("cle en double") << debut + "X : D:\\a*a\r\nX : D:\\a*a\r\n" << 2 << 0;
        QTest::newRow("racine en double") << debut + "X : D:\\*X*[Racine]\r\n" << 1 << 0;
        // The text ends while still in the folder part, and the folders already read stay.
        QTest::newRow("sans section") << debut + "X : D:\\a*a\r\n" << 2 << 0;
        // A blank line is refused among folders, unlike the blank lines skipped among records in
        // lectureDuTexte.
        QTest::newRow("ligne vide de dossier") << debut + "\r\n[Fichiers]\r\n" << 1 << 0;
        // The first record is kept and the 2 MiB one stops the read, which leaves one record.
        QTest::newRow("fiche enorme") << debut + "[Fichiers]\r\nX : D:\\a*1*1\r\nX : D:\\" +
                                             QByteArray(2 * 1024 * 1024, 'b') + "\r\n"
                                      << 1 << 1;
        // A final record one byte over 1 MiB (1048577 bytes) without a line ending is refused as
        // well.
        QTest::newRow("derniere fiche enorme")
            << debut + "[Fichiers]\r\n" + QByteArray(1024 * 1024 + 1, 'b') << 1 << 0;
    }
    void lignesRefusees() {
        QFETCH(QByteArray, texte);
        QFETCH(int, noeuds);
        QFETCH(int, fiches);
        Catalogue c;
        ContexteTest ctx;
        QCOMPARE(lireTexte(texte, c, ctx), ResultatLecture::Echec);
        QCOMPARE(c.nombreNoeuds(), noeuds);
        QCOMPARE(c.nombreFiches(), fiches);
        VerifierAccord(c);
        QVERIFY(!QFile::exists(chemin("texte.ctntmp")));
        // No summary is sent when the read fails.
        QVERIFY(ctx.resumes.isEmpty());
    }

    // A container cut short still gives its text up to the cut, reported as a failure.
    void conteneurCoupe() {
        Catalogue c = Exemple();
        // 20000 records make the file large enough that half of it still holds every folder and
        // some records.
        for (int i = 0; i < 20000; ++i)
            c.ajouterFiche("Disque1 : D:\\Photos\\f" + QString::number(i) + "*1,00*01/01/2001");
        ContexteTest ctx;
        QVERIFY(EcrireCatalogue(c, chemin("coupe.ctn"), ctx));
        QFile f(chemin("coupe.ctn"));
        QVERIFY(f.resize(f.size() / 2));
        Catalogue lu;
        QCOMPARE(LireCatalogue(lu, chemin("coupe.ctn"), ctx), ResultatLecture::Echec);
        // The folders all precede the cut; the records are only partly read.
        QCOMPARE(lu.nombreNoeuds(), c.nombreNoeuds());
        QVERIFY(lu.nombreFiches() > 0);
        QVERIFY(lu.nombreFiches() < c.nombreFiches());
        VerifierAccord(lu);
        QVERIFY(!QFile::exists(chemin("coupe.ctntmp")));
    }

    void annulation_data() {
        QTest::addColumn<QString>("phase");
        QTest::newRow("dossiers") << "Lecture des dossiers";
        QTest::newRow("fichiers") << "Lecture des fichiers";
        QTest::newRow("affichage") << "Affichage de la liste";
    }
    void annulation() {
        QFETCH(QString, phase);
        Catalogue c = Exemple();
        ContexteTest ecriture;
        QVERIFY(EcrireCatalogue(c, chemin("annule.ctn"), ecriture));
        Catalogue lu;
        ContexteTest ctx;
        // Stops after two nodes, after two records, or at the first step of the rebuild.
        ctx.aChaqueCession = [&](ContexteTest &x) {
            // Yields outside the chosen phase are ignored.
            if (!x.statuts.last().startsWith(phase))
                return;
            if ((phase == "Lecture des dossiers" && lu.nombreNoeuds() == 2) ||
                (phase == "Lecture des fichiers" && lu.nombreFiches() == 2) ||
                phase == "Affichage de la liste")
                x.TraitementActif = false;
        };
        // Cancelling reports Annule rather than Echec.
        QCOMPARE(LireCatalogue(lu, chemin("annule.ctn"), ctx), ResultatLecture::Annule);
        QVERIFY(!QFile::exists(chemin("annule.ctntmp")));
        VerifierAccord(lu);
        QVERIFY(ctx.resumes.isEmpty());
        if (phase == "Lecture des dossiers") {
            QCOMPARE(lu.nombreNoeuds(), 2);
            QCOMPARE(lu.nombreFiches(), 0);
        } else {
            // In the files phase only the first two records remain; a cancelled rebuild keeps all
            // of List2 and still satisfies VerifierAccord.
            QCOMPARE(lu.nombreNoeuds(), c.nombreNoeuds());
            QCOMPARE(lu.List2().toList(), phase == "Lecture des fichiers"
                                              ? c.List2().toList().mid(0, 2)
                                              : c.List2().toList());
        }
        // A fresh context with no hook reads into the same partly filled catalogue and succeeds.
        ContexteTest suite;
        QCOMPARE(LireCatalogue(lu, chemin("annule.ctn"), suite), ResultatLecture::Ok);
    }

    // Reading writes nothing at all: a catalogue opens from a folder nobody may write to,
    // and nothing appears beside it at any moment of the read, the text read again as
    // Windows-1252 included.
    // Files written before records were kept in UTF-8, one in Windows-1252 and one in
    // UTF-8: they read as they did, and written again they give the very same text.
    void fichiersDeLAncienEcrivain_data() {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QStringList>("dossiers");
        QTest::addColumn<QStringList>("fiches");
        QTest::newRow("windows-1252")
            << "ancien_1252.ctn" << QStringList{"Disque 1", "Été 2024"}
            << QStringList{"Disque 1 : /tmp/fx/a/plain.txt*0,00*05/03/2024 14:07:09",
                           "Disque 1 : /tmp/fx/a/Été 2024/café.txt*0,01*05/03/2024 14:07:09",
                           "Disque 1 : /tmp/fx/a/Été 2024/Überblick.pdf*1,21*05/03/2024 14:07:09"};
        QTest::newRow("utf-8")
            << "ancien_utf8.ctn" << QStringList{"Clé USB", "Été 2024", "Ωmega", "Ωmega"}
            << QStringList{"Clé USB : /tmp/fx/a/plain.txt*0,00*05/03/2024 14:07:09",
                           "Clé USB : /tmp/fx/a/Été 2024/café.txt*0,01*05/03/2024 14:07:09",
                           "Clé USB : /tmp/fx/a/Été 2024/Überblick.pdf*1,21*05/03/2024 14:07:09",
                           "Ωmega : /tmp/fx/b/€uro naïve.txt*0,00*05/03/2024 14:07:09",
                           "Ωmega : /tmp/fx/b/plain.txt*0,00*05/03/2024 14:07:09",
                           "Ωmega : /tmp/fx/b/Ωmega/日本.txt*0,00*05/03/2024 14:07:09"};
    }
    void fichiersDeLAncienEcrivain() {
        QFETCH(QString, nom);
        QFETCH(QStringList, dossiers);
        QFETCH(QStringList, fiches);
        // The reference files come from the source tree and are only read, never rewritten.
        const QString ancien = QStringLiteral(CARTULANE_SOURCE_DIR "/tests/donnees/") + nom;
        Catalogue c;
        ContexteTest ctx;
        QCOMPARE(LireCatalogue(c, ancien, ctx), ResultatLecture::Ok);
        QStringList textes;
        for (qsizetype i = 0; i < c.nombreNoeuds(); ++i)
            textes.append(c.noeud(i).texte);
        QCOMPARE(textes, dossiers);
        QCOMPARE(c.List2().toList(), fiches);
        VerifierAccord(c);
        // The records of node 1 ("Été 2024") are the List2 entries at indices 1 and 2.
        QCOMPARE(c.fichiersDuDossier(c.noeud(1).cle), QVector<qsizetype>({1, 2}));

        QVERIFY(EcrireCatalogue(c, chemin(nom), ctx));
        QBuffer avant, apres;
        QVERIFY(avant.open(QIODevice::WriteOnly) && apres.open(QIODevice::WriteOnly));
        // The unpacked texts are compared rather than the files, so only the text must match byte
        // for byte.
        QVERIFY(DecompresserVers(ancien, avant).ok);
        QVERIFY(DecompresserVers(chemin(nom), apres).ok);
        QCOMPARE(apres.data(), avant.data());
    }

    void lectureSansRienEcrire() {
        const QString dossier = chemin("seule");
        QVERIFY(QDir().mkpath(dossier));
        const QString ctn = dossier + "/cd.ctn";
        // TexteRelu forces the second, Windows-1252 reading of the whole text.
        EcrireConteneur(ctn, TexteRelu().texte);
        // Without WriteOwner nobody may create a file in the folder, so any attempt to write
        // beside the catalogue would fail the read.
        QVERIFY(QFile::setPermissions(dossier, QFile::ReadOwner | QFile::ExeOwner |
                                                   QFile::ReadOther | QFile::ExeOther));
        Catalogue c;
        ContexteTest ctx;
        int vues = 0;
        QStringList autres;
        // With the zero slice the 3 MiB read yields very often, so the folder is listed only on
        // every 1000th yield.
        ctx.aChaqueCession = [&](ContexteTest &) {
            if (++vues % 1000 != 0)
                return;
            autres +=
                QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            autres.removeAll("cd.ctn");
        };
        const ResultatLecture resultat = LireCatalogue(c, ctn, ctx);
        // Write permission is restored right after the read and before any check, so an early
        // return on failure cannot leave the folder locked.
        QVERIFY(
            QFile::setPermissions(dossier, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QCOMPARE(resultat, ResultatLecture::Ok);
        QCOMPARE(c.List2().toList(), TexteRelu().fiches);
        // Proves that the listing ran at least once.
        QVERIFY(vues > 1000);
        QCOMPARE(autres, QStringList());
        QCOMPARE(QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"cd.ctn"});
    }

    // A volume with no room for the unpacked text: the process may not write any file
    // larger than 4 KiB while the catalogue, whose text is far larger, is read.
    void lectureSansPlaceSurLeDisque() {
        const TexteEtFiches attendu = TexteRelu();
        EcrireConteneur(chemin("plein.ctn"), attendu.texte);
        Catalogue c;
        ContexteTest ctx;
        ctx.definirDureeTranche(15);
        rlimit ancienne{};
        // RLIMIT_FSIZE caps the size of any file this process writes; only the soft limit is
        // lowered.
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &ancienne), 0);
        rlimit petite = ancienne;
        petite.rlim_cur = 4096;
        // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignoring it
        // makes such a write fail with an error instead.
        const auto signalAncien = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &petite), 0);
        const ResultatLecture resultat = LireCatalogue(c, chemin("plein.ctn"), ctx);
        // The limit and the signal handler are restored before any verdict, so later tests can
        // write normally.
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &ancienne), 0);
        std::signal(SIGXFSZ, signalAncien);
        QCOMPARE(resultat, ResultatLecture::Ok);
        QCOMPARE(c.List2().toList(), attendu.fiches);
    }

    // Two readers of one catalogue at once both get every record, the text read again as
    // Windows-1252 included: the second reads the whole file while the first is unpacking.
    void deuxLecteursEnMemeTemps() {
        const TexteEtFiches attendu = TexteRelu();
        EcrireConteneur(chemin("partage.ctn"), attendu.texte);
        Catalogue premier;
        Catalogue second;
        ContexteTest ctx;
        // Starts as Echec, so the check fails if the hook never ran the second read.
        ResultatLecture resultatSecond = ResultatLecture::Echec;
        ctx.aChaqueCession = [&](ContexteTest &) {
            if (ctx.cessions != 1)
                return;
            ContexteTest autre;
            // The nested read uses its own context with no hook, so it cannot start a third
            // reader.
            resultatSecond = LireCatalogue(second, chemin("partage.ctn"), autre);
        };
        QCOMPARE(LireCatalogue(premier, chemin("partage.ctn"), ctx), ResultatLecture::Ok);
        QCOMPARE(resultatSecond, ResultatLecture::Ok);
        QCOMPARE(premier.List2().toList(), attendu.fiches);
        QCOMPARE(second.List2().toList(), attendu.fiches);
    }

    // A path that is not a regular file fails at once instead of waiting for a writer.
    void cheminQuiNestPasUnFichier_data() {
        QTest::addColumn<QString>("nom");
        QTest::newRow("fifo") << "fifo.ctn";
        QTest::newRow("dossier") << "dossier.ctn";
        QTest::newRow("peripherique") << "/dev/null";
        QTest::newRow("lien vers une fifo") << "lien.ctn";
    }
    void cheminQuiNestPasUnFichier() {
        QFETCH(QString, nom);
        // The special files are created by the first data row only; later rows reuse them.
        if (!QFile::exists(chemin("fifo.ctn"))) {
            QCOMPARE(::mkfifo(QFile::encodeName(chemin("fifo.ctn")).constData(), 0600), 0);
            QVERIFY(QDir(dossier_.path()).mkdir("dossier.ctn"));
            QVERIFY(QFile::link(chemin("fifo.ctn"), chemin("lien.ctn")));
        }
        // An absolute name such as /dev/null is used as given.
        const QString cible = nom.startsWith('/') ? nom : chemin(nom);
        Catalogue c;
        ContexteTest ctx;
        QCOMPARE(LireCatalogue(c, cible, ctx), ResultatLecture::Echec);
        // Only the first status is sent, so the failure comes before any reading phase.
        QCOMPARE(ctx.statuts, QStringList{"Décompression de la liste"});
        VerifierAccord(c);
        QBuffer sortie;
        QVERIFY(sortie.open(QIODevice::WriteOnly));
        // Unpacking to a buffer and converting refuse the same paths.
        QVERIFY(!DecompresserVers(cible, sortie).ok);
        QCOMPARE(ConvertirCatalogue(cible), ResultatConversion::Erreur);
    }

    // The writer takes its records from List2, whatever a cancelled rebuild left in
    // TableFichiers.
    void ecritureApresReconstructionAnnulee() {
        Catalogue c = Exemple();
        ContexteTest annulant;
        annulant.aChaqueCession = [](ContexteTest &x) { x.TraitementActif = false; };
        // The hook cancels at the first yield, so the rebuild returns false and leaves
        // TableFichiers unfinished.
        QVERIFY(!c.ConstruireTableFichiers(annulant, Catalogue::Progression::Aucune));
        ContexteTest ctx;
        QVERIFY(EcrireCatalogue(c, chemin("apres.ctn"), ctx));
        Catalogue lu;
        QCOMPARE(LireCatalogue(lu, chemin("apres.ctn"), ctx), ResultatLecture::Ok);
        QCOMPARE(lu.List2().toList(), c.List2().toList());
    }

    // A failed save leaves the old catalogue file whole.
    void echecDEcriture() {
        Catalogue c = Exemple();
        ContexteTest ctx;
        QVERIFY(EcrireCatalogue(c, chemin("garde.ctn"), ctx));
        const QByteArray ancien = LireFichier(chemin("garde.ctn"));
        c.ajouterFiche("Disque1 : D:\\nouveau.txt*1,00*01/01/2001");
        // A folder occupying the temporary name makes the save fail before the target is replaced.
        QVERIFY(QDir(dossier_.path()).mkdir("garde.ctntmp"));
        QVERIFY(!EcrireCatalogue(c, chemin("garde.ctn"), ctx));
        QCOMPARE(LireFichier(chemin("garde.ctn")), ancien);
        // Removed so that later saves in the shared folder are not blocked.
        QVERIFY(QDir(dossier_.path()).rmdir("garde.ctntmp"));

        // The parent folders do not exist.
        QVERIFY(!EcrireCatalogue(c, chemin("pas/de/dossier.ctn"), ctx));
        QVERIFY(!EcrireCatalogue(c, QString(), ctx));
    }

    // A text longer than a catalogue file can say is refused before anything is written;
    // the limit is lowered here to a few hundred bytes. The exact length counts, in the
    // encoding the save would choose.
    void texteTropLong_data() {
        QTest::addColumn<QString>("nom");
        QTest::newRow("windows-1252") << QStringLiteral("été");
        QTest::newRow("utf-8") << QStringLiteral("日本");
    }
    void texteTropLong() {
        QFETCH(QString, nom);
        Catalogue c = Exemple();
        c.ajouterFiche("Docs : /media/cd/" + nom + "*1,00*01/01/2001");
        ContexteTest ctx;
        QVERIFY(EcrireCatalogue(c, chemin("limite.ctn"), ctx));
        // The exact unpacked length in bytes, in the encoding this save chose.
        const qint64 longueur = Texte(chemin("limite.ctn")).size();
        const QByteArray ancien = LireFichier(chemin("limite.ctn"));
        // The default limit is far above a text of a few hundred bytes.
        QVERIFY(!TexteTropLong(c));

        // The limit is inclusive: with a 400-byte text a limit of 400 passes and 399 refuses.
        DefinirLongueurTexteMax(longueur);
        QVERIFY(!TexteTropLong(c));
        QVERIFY(EcrireCatalogue(c, chemin("limite.ctn"), ctx));
        DefinirLongueurTexteMax(longueur - 1);
        QVERIFY(TexteTropLong(c));
        ContexteTest refus;
        QVERIFY(!EcrireCatalogue(c, chemin("limite.ctn"), refus));
        // The default is restored before the checks, so a failing check cannot leave the lowered
        // limit for later tests.
        DefinirLongueurTexteMax(kLongueurConteneurMax);
        // Refusal happens before any status is sent.
        QVERIFY(refus.statuts.isEmpty());
        QCOMPARE(LireFichier(chemin("limite.ctn")), ancien);
        QVERIFY(!QFile::exists(chemin("limite.ctntmp")));
        QCOMPARE(TexteCatalogueTropLong("/m/c.ctn"),
                 "Impossible d'enregistrer /m/c.ctn\nLe catalogue est trop volumineux pour un "
                 "fichier Cartulane (2 Go de texte au plus).");
    }

    void ecritureRemplace() {
        Catalogue grand = Exemple();
        // 5000 records make the first file much larger, so the second save must fully replace it,
        // not overwrite its start.
        for (int i = 0; i < 5000; ++i)
            grand.ajouterFiche("Disque1 : D:\\f" + QString::number(i) + "*1,00*01/01/2001");
        ContexteTest ctx;
        QVERIFY(EcrireCatalogue(grand, chemin("remplace.ctn"), ctx));
        const Catalogue petit = Exemple();
        QVERIFY(EcrireCatalogue(petit, chemin("remplace.ctn"), ctx));
        Catalogue lu;
        QCOMPARE(LireCatalogue(lu, chemin("remplace.ctn"), ctx), ResultatLecture::Ok);
        QCOMPARE(lu.List2().toList(), petit.List2().toList());
        // Only the target matches, so no temporary file is left.
        QCOMPARE(QDir(dossier_.path()).entryList({"remplace.ctn*"}, QDir::Files | QDir::Hidden),
                 QStringList{"remplace.ctn"});
    }
};

// Runs the tests with a non-GUI application object, as nothing here needs widgets.
QTEST_GUILESS_MAIN(TestFichierCatalogue)
#include "tst_catalogue_file.moc"
