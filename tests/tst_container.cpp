/*
 * Tests the length-prefixed zlib container: four little-endian bytes giving the text's length,
 * then one zlib stream. Each slot writes its inputs into a temporary directory, then runs them
 * through the file, device, callback and in-memory APIs. It checks the bytes that come out, the
 * zlib code in ResultatConteneur, and whether the call reports success through `ok`. Besides the
 * normal round trip, it covers damaged and hostile containers, sources and destinations that are
 * missing or can't be written, and receivers that stop early. Across all of these it checks that a
 * failed packing always leaves the old destination intact.
 */
#include "catalogue/container.h"
#include "catalogue/contexte.h"
#include "catalogue/deflateur.h"
#include "support/Fichiers.h"
#include "support/Privileges.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <zlib.h>

namespace {

// Builds the 4-byte little-endian length prefix of a container, e.g. 15 gives the bytes 0F 00 00
// 00.
QByteArray Longueur(qint32 l) {
    QByteArray octets(4, '\0');
    qToLittleEndian(l, octets.data());
    return octets;
}

// A text that mixes repeated catalogue lines and noise, so that deflate makes blocks of
// every kind.
QByteArray TexteVarie(qsizetype taille) {
    // The generator starts from the same seed on each call, so the same size always yields the
    // same bytes. conteneursEndommages relies on this to rebuild the expected text.
    QByteArray texte;
    texte.reserve(taille);
    quint32 graine = 12345;
    qsizetype n = 0;
    while (texte.size() < taille) {
        graine = graine * 1103515245u + 12345u;
        // About one step in seven appends 64 bytes of noise taken from the generator's high byte;
        // the other steps append one numbered catalogue line.
        if (graine % 7 == 0) {
            for (int i = 0; i < 64; ++i) {
                graine = graine * 1103515245u + 12345u;
                texte.append(char(graine >> 24));
            }
        } else {
            texte.append("Disque1 : D:\\Photos\\img" + QByteArray::number(n++) + ".jpg*1 234,56*" +
                         QByteArray::number(graine % 100000) + "\r\n");
        }
    }
    // The last append may go past the requested size, so the text is cut back to it exactly.
    texte.truncate(taille);
    return texte;
}

} // namespace

class TestConteneur : public QObject {
    Q_OBJECT
private:
    // Shared by every slot, so file names are reused between slots and each write replaces the
    // previous one.
    QTemporaryDir dossier_;
    QString chemin(const QString &nom) const { return dossier_.filePath(nom); }

private slots:
    void initTestCase() { QVERIFY(dossier_.isValid()); }

    // The stream's checksum is checked whatever piece of input its four bytes come in, read
    // by pieces of 256 KiB after the 4-byte length: a stream of 256 KiB and 1 to 4 bytes ends
    // with them split across two pieces, or whole in the second. One changed bit there, or in
    // the text, makes the file damaged.
    void controleAChevalSurDeuxLectures_data() {
        QTest::addColumn<int>("depassement"); // bytes of the stream past the first piece
        QTest::addColumn<int>("alteration");  // 0: none, 1: in the checksum, 2: in the text
        for (int depassement = 1; depassement <= 4; ++depassement)
            for (int alteration = 0; alteration <= 2; ++alteration)
                QTest::addRow("%d octet(s) apres, alteration %d", depassement, alteration)
                    << depassement << alteration;
    }
    void controleAChevalSurDeuxLectures() {
        QFETCH(int, depassement);
        QFETCH(int, alteration);
        // Stored blocks (level 0): the stream's length follows the text's, byte for byte.
        const qsizetype voulu = 256 * 1024 + depassement;
        QByteArray base(voulu, Qt::Uninitialized);
        for (qsizetype i = 0; i < voulu; ++i)
            base[i] = char('a' + (i * 7919) % 26);
        QByteArray texte, flux;
        // Stored blocks add a little overhead to the text, so the search starts 100 bytes short
        // and grows the text until the stream is exactly voulu bytes long. The check inside stops
        // the loop if no length fits.
        for (qsizetype n = voulu - 100; flux.size() != voulu; ++n) {
            QVERIFY(n < voulu);
            texte = base.left(n);
            flux = texte;
            QCOMPARE(CompresserOctets(flux, 0), Z_OK);
        }
        // Since (depassement - 1) % 4 equals depassement - 1 here, this flips the byte at size -
        // depassement: the first checksum byte that falls in the second piece.
        if (alteration == 1)
            flux[flux.size() - 1 - (depassement - 1) % 4] ^= 1;
        else if (alteration == 2)
            flux[flux.size() / 2] ^= 1;
        QByteArray longueur(4, Qt::Uninitialized);
        qToLittleEndian(qint32(texte.size()), longueur.data());
        EcrireFichier(chemin("cheval.ctn"), longueur + flux);
        QByteArray lu;
        // The receiver keeps every piece and returns true to keep going, so only the checksum
        // decides the result.
        const ResultatConteneur r = DecompresserFlux(chemin("cheval.ctn"), [&lu](QByteArrayView p) {
            lu.append(p);
            return true;
        });
        // A damaged stream still reports ok; the damage shows only in the zlib code.
        QVERIFY(r.ok);
        QCOMPARE(r.code, alteration == 0 ? Z_OK : Z_DATA_ERROR);
        if (alteration == 0)
            QCOMPARE(lu, texte);
    }

    void milleOctets() {
        const QByteArray texte = TexteVarie(1000);
        EcrireFichier(chemin("mille.txt"), texte);
        const ResultatConteneur r = CompresserFichier(chemin("mille.txt"), chemin("mille.ctn"), 9);
        QVERIFY(r.ok);
        QCOMPARE(r.code, Z_OK);
        const QByteArray conteneur = LireFichier(chemin("mille.ctn"));
        // Checks the fixed opening bytes of the container, then that everything after the length
        // matches compress2's output exactly.
        QCOMPARE(conteneur.left(6), QByteArray("\xE8\x03\x00\x00\x78\xDA", 6));
        QCOMPARE(conteneur.mid(4), Compress2(texte));

        const ResultatConteneur d = DecompresserFichier(chemin("mille.ctn"), chemin("mille.out"));
        QVERIFY(d.ok);
        QCOMPARE(d.code, Z_OK);
        QCOMPARE(LireFichier(chemin("mille.out")), texte);
    }

    // A file of one block or less gives compress2's bytes; a longer one is packed by blocks
    // into one stream that reads back whole, within 1% of compress2's size.
    void commeCompress2_data() {
        QTest::addColumn<qsizetype>("taille");
        QTest::newRow("un octet") << qsizetype(1);
        // Sits exactly on the block boundary, the largest size for which the bytes must match
        // compress2's exactly.
        QTest::newRow("un bloc juste") << Deflateur::kTailleBloc;
        QTest::newRow("plusieurs blocs") << qsizetype(3 * 1024 * 1024 + 17);
    }
    void commeCompress2() {
        QFETCH(qsizetype, taille);
        const QByteArray texte = TexteVarie(taille);
        EcrireFichier(chemin("gros.txt"), texte);
        QVERIFY(CompresserFichier(chemin("gros.txt"), chemin("gros.ctn"), 9).ok);
        const QByteArray conteneur = LireFichier(chemin("gros.ctn"));
        QCOMPARE(conteneur.left(4), Longueur(qint32(taille)));
        const QByteArray reference = Compress2(texte);
        if (taille <= Deflateur::kTailleBloc)
            QVERIFY(conteneur.mid(4) == reference);
        else
            QVERIFY(double(conteneur.size() - 4) <= 1.01 * double(reference.size()));

        // CompresserOctets works in place, replacing the buffer's text with the stream.
        QByteArray octets = texte;
        QCOMPARE(CompresserOctets(octets, 9), Z_OK);
        QVERIFY(octets == reference);
        octets = conteneur.mid(4);
        // The in-memory decompressor is given the expected size, here the one written in the
        // prefix.
        QCOMPARE(DecompresserOctets(octets, taille), Z_OK);
        QVERIFY(octets == texte);

        QVERIFY(DecompresserFichier(chemin("gros.ctn"), chemin("gros.out")).ok);
        QVERIFY(LireFichier(chemin("gros.out")) == texte);
    }

    // With a context, events run while the threads pack, and the progress runs over the
    // source's bytes.
    void compressionCedeEtProgresse() {
        // Counts each call to traiterEvenements and records the range's maximum and every progress
        // value, so the test can check the hooks were reached during packing.
        class Suivi : public Contexte {
        public:
            int cessions = 0;
            qint64 maximum = -1;
            QList<qint64> valeurs;
            void progressionPlage(qint64, qint64 m) override { maximum = m; }
            void progression(qint64 v) override { valeurs.append(v); }

        protected:
            void traiterEvenements() override { ++cessions; }
        } suivi;
        const QByteArray texte = TexteVarie(4 * 1024 * 1024);
        EcrireFichier(chemin("suivi.txt"), texte);
        QVERIFY(CompresserFichier(chemin("suivi.txt"), chemin("suivi.ctn"), 9, &suivi).ok);
        QCOMPARE(suivi.maximum, texte.size());
        QVERIFY(suivi.cessions > 0);
        // Progress must never go backwards, and it must end at or below the source size.
        QVERIFY(std::is_sorted(suivi.valeurs.cbegin(), suivi.valeurs.cend()));
        QVERIFY(suivi.valeurs.last() <= texte.size());
        QVERIFY(DecompresserFichier(chemin("suivi.ctn"), chemin("suivi.out")).ok);
        QVERIFY(LireFichier(chemin("suivi.out")) == texte);
    }

    void octetsApresLeFlux() {
        const QByteArray texte("Cartulane 1.1\r\n[Fichiers]\r\n");
        // The explicit size of 22 keeps the four embedded zero bytes, which a plain C string would
        // stop at. Decompression must ignore these bytes after the stream.
        EcrireFichier(chemin("suite.ctn"), Longueur(qint32(texte.size())) + Compress2(texte) +
                                               QByteArray("des octets de trop\0\0\0\0", 22));
        const ResultatConteneur r = DecompresserFichier(chemin("suite.ctn"), chemin("suite.out"));
        QVERIFY(r.ok);
        QCOMPARE(r.code, Z_OK);
        QCOMPARE(LireFichier(chemin("suite.out")), texte);
    }

    void remplaceLaDestination() {
        // The old file is far larger than the new container, so comparing the whole file shows it
        // was replaced rather than overwritten from the start with an old tail left behind.
        EcrireFichier(chemin("ancien.ctn"), QByteArray(100000, 'x'));
        EcrireFichier(chemin("petit.txt"), "Cartulane 1.1\r\n");
        QVERIFY(CompresserFichier(chemin("petit.txt"), chemin("ancien.ctn"), 9).ok);
        const QByteArray conteneur = LireFichier(chemin("ancien.ctn"));
        QCOMPARE(conteneur, Longueur(15) + Compress2("Cartulane 1.1\r\n"));
    }

    void texteSimpleNonConteneur() {
        EcrireFichier(chemin("simple.ctn"), "Cartulane 1.0\r\nDisque1 : D:\\*Disque1*[Racine]\r\n");
        const ResultatConteneur r = DecompresserFichier(chemin("simple.ctn"), chemin("simple.out"));
        QVERIFY(r.ok);
        // Plain text read as a container is reported through the code with ok still true, and it
        // must not be copied through to the output.
        QCOMPARE(r.code, Z_DATA_ERROR);
        QVERIFY(!LireFichier(chemin("simple.out")).startsWith("Cartulane"));
    }

    // A damaged or hostile container never gives more than the buffer sized from L, and a
    // cut stream gives what came before the cut.
    void conteneursEndommages_data() {
        QTest::addColumn<QByteArray>("conteneur");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("attendu");
        const QByteArray texte = TexteVarie(5000);
        const QByteArray flux = Compress2(texte);
        QTest::newRow("L trop petit") << Longueur(100) + flux << Z_BUF_ERROR << texte.left(113);
        QTest::newRow("L juste") << Longueur(5000) + flux << Z_OK << texte;
        // Taken with "L trop petit", shows the prefix only caps the output: a too-small L cuts it,
        // while a huge L doesn't stop the whole text from being produced.
        QTest::newRow("L enorme") << Longueur(0x7FFFFFFF) + flux << Z_OK << texte;
        QTest::newRow("L negatif") << Longueur(-1) + flux << Z_DATA_ERROR << QByteArray();
        QTest::newRow("flux coupe")
            << Longueur(5000) + flux.left(flux.size() / 2) << Z_DATA_ERROR << QByteArray("partiel");
        QByteArray abime = flux;
        // Changes a byte inside the stream's closing checksum, so the text itself is intact but
        // the check fails.
        abime[abime.size() - 2] = char(abime.at(abime.size() - 2) ^ 0x55);
        QTest::newRow("somme fausse") << Longueur(5000) + abime << Z_DATA_ERROR << texte;
        QTest::newRow("longueur seule") << Longueur(5000) << Z_DATA_ERROR << QByteArray();
        QTest::newRow("moins de 4 octets")
            << QByteArray("\x10\x00", 2) << Z_DATA_ERROR << QByteArray();
        // Ten megabytes of zeros behind a small L: a bomb stopped at the buffer's size.
        QTest::newRow("bombe") << Longueur(1000) + Compress2(QByteArray(10 * 1024 * 1024, '\0'))
                               << Z_BUF_ERROR << QByteArray(1022, '\0');
    }
    void conteneursEndommages() {
        QFETCH(QByteArray, conteneur);
        QFETCH(int, code);
        QFETCH(QByteArray, attendu);
        EcrireFichier(chemin("abime.ctn"), conteneur);
        const ResultatConteneur r = DecompresserFichier(chemin("abime.ctn"), chemin("abime.out"));
        QVERIFY(r.ok);
        QCOMPARE(r.code, code);
        const QByteArray sortie = LireFichier(chemin("abime.out"));
        if (attendu == "partiel") {
            QVERIFY(!sortie.isEmpty());
            QVERIFY(TexteVarie(5000).startsWith(sortie));
        } else {
            QCOMPARE(sortie, attendu);
        }

        // Runs the same container through the in-memory API. A container under 4 bytes gets length
        // 0, and the content is compared only when L is not negative.
        QByteArray octets = conteneur.mid(4);
        const qint64 l =
            conteneur.size() >= 4 ? qFromLittleEndian<qint32>(conteneur.constData()) : 0;
        QCOMPARE(DecompresserOctets(octets, l), code);
        if (attendu != "partiel" && l >= 0)
            QCOMPARE(octets, attendu);
    }

    void fichiersAbsentsOuVides() {
        // An empty source is refused both for packing and for unpacking.
        EcrireFichier(chemin("vide"), QByteArray());
        EcrireFichier(chemin("texte.txt"), "abc");
        QVERIFY(!CompresserFichier(chemin("absent"), chemin("x.ctn"), 9).ok);
        // A failed packing must not leave a destination file behind.
        QVERIFY(!QFile::exists(chemin("x.ctn")));
        QVERIFY(!CompresserFichier(chemin("vide"), chemin("x.ctn"), 9).ok);
        QVERIFY(!QFile::exists(chemin("x.ctn")));
        QVERIFY(!CompresserFichier(chemin("texte.txt"), chemin("pas/de/dossier.ctn"), 9).ok);
        QVERIFY(!DecompresserFichier(chemin("absent"), chemin("x.out")).ok);
        QVERIFY(!DecompresserFichier(chemin("vide"), chemin("x.out")).ok);
        QVERIFY(!DecompresserFichier(chemin("texte.txt"), chemin("pas/de/dossier.out")).ok);
    }

    // A failed packing leaves the old destination whole.
    void echecGardeLAncien() {
        const QByteArray ancien = Longueur(3) + Compress2("abc");
        EcrireFichier(chemin("garde.ctn"), ancien);
        QVERIFY(!CompresserFichier(chemin("absent"), chemin("garde.ctn"), 9).ok);
        QCOMPARE(LireFichier(chemin("garde.ctn")), ancien);
        QVERIFY(QDir(dossier_.path()).mkdir("dossier.txt"));
        QVERIFY(!CompresserFichier(chemin("dossier.txt"), chemin("garde.ctn"), 9).ok);
        QCOMPARE(LireFichier(chemin("garde.ctn")), ancien);
        EcrireFichier(chemin("source.txt"), "nouveau");
        // Level 42 is outside zlib's range of 0 to 9, so the packing has to fail before the
        // destination is touched.
        QVERIFY(!CompresserFichier(chemin("source.txt"), chemin("garde.ctn"), 42).ok);
        QCOMPARE(LireFichier(chemin("garde.ctn")), ancien);
        // No room for the new file, as on a full disk: its writes fail, even those that only
        // reach the disk when the file is closed, and the old one stays.
        QByteArray grand;
        for (int i = 0; i < 2000; ++i)
            grand += QByteArray::number(i * 7919) + "\r\n";
        EcrireFichier(chemin("grand.txt"), grand);
        {
            const LimiteTailleFichier limite(quint64(ancien.size()) + 64);
            QVERIFY(!CompresserFichier(chemin("grand.txt"), chemin("garde.ctn"), 9).ok);
        }
        QCOMPARE(LireFichier(chemin("garde.ctn")), ancien);
        // Hidden files are listed too, so a temporary file left beside the destination would show
        // up here.
        QCOMPARE(QDir(dossier_.path()).entryList({"garde.ctn*"}, QDir::Files | QDir::Hidden),
                 QStringList{"garde.ctn"});
    }

    void destinationEnLectureSeule() {
        QTemporaryDir dossier;
        QVERIFY(EnUtilisateurOrdinaire(dossier.path(), [&dossier] {
            const QString protege = dossier.filePath("protege.ctn");
            const QString source = dossier.filePath("source.txt");
            const QByteArray ancien = Longueur(3) + Compress2("abc");
            EcrireFichier(protege, ancien);
            EcrireFichier(source, "nouveau");
            // Only the owner's read bit stays set, so the packing must fail and leave the
            // protected bytes as they were.
            QVERIFY(QFile::setPermissions(protege, QFile::ReadOwner));
            QVERIFY(!CompresserFichier(source, protege, 9).ok);
            QCOMPARE(LireFichier(protege), ancien);
        }));
    }

    void versUnPeripherique() {
        const QByteArray texte = TexteVarie(2 * 1024 * 1024);
        EcrireFichier(chemin("vers.txt"), texte);
        QVERIFY(CompresserFichier(chemin("vers.txt"), chemin("vers.ctn"), 9).ok);
        QBuffer tampon;
        tampon.open(QIODevice::WriteOnly);
        const ResultatConteneur r = DecompresserVers(chemin("vers.ctn"), tampon);
        QVERIFY(r.ok);
        QCOMPARE(r.code, Z_OK);
        QVERIFY(tampon.data() == texte);

        // This buffer is never opened, so decompressing into it must fail.
        QBuffer ferme;
        QVERIFY(!DecompresserVers(chemin("vers.ctn"), ferme).ok);
    }

    void receveurQuiArrete() {
        const QByteArray texte = TexteVarie(3 * 1024 * 1024);
        EcrireFichier(chemin("flux.txt"), texte);
        QVERIFY(CompresserFichier(chemin("flux.txt"), chemin("flux.ctn"), 9).ok);
        QByteArray recu;
        int pieces = 0;
        const ResultatConteneur r = DecompresserFlux(chemin("flux.ctn"), [&](QByteArrayView p) {
            recu.append(p);
            // The receiver returns false on the second piece, so decompression must stop there,
            // report failure, and have handed over only a prefix of the text.
            return ++pieces < 2;
        });
        QVERIFY(!r.ok);
        QCOMPARE(pieces, 2);
        QVERIFY(texte.startsWith(recu));
        QVERIFY(recu.size() < texte.size());
    }
};

QTEST_GUILESS_MAIN(TestConteneur)
#include "tst_container.moc"
