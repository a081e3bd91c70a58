#include "catalogue/adler32.h"
#include "catalogue/deflateur.h"
#include "support/Fichiers.h"

#include <QtTest>
#include <zlib.h>

namespace {

// A catalogue-like text with long shared prefixes, broken by runs of noise so that deflate
// makes blocks of every kind.
QByteArray Texte(qsizetype taille) {
    QByteArray texte;
    texte.reserve(taille + 200);
    quint32 graine = 12345;
    for (qsizetype i = 0; texte.size() < taille; ++i) {
        graine = graine * 1103515245u + 12345u;
        if (graine % 11 == 0) {
            for (int j = 0; j < 48; ++j) {
                graine = graine * 1103515245u + 12345u;
                texte.append(char(graine >> 24));
            }
        } else {
            texte += "Bench : /tmp/arbre/share/doc/paquet" + QByteArray::number(i / 7) +
                     "/fichier" + QByteArray::number(i) + ".txt*" +
                     QByteArray::number(graine % 100000) + ",25*20/06/2002 16:33:17\r\n";
        }
    }
    texte.truncate(taille);
    return texte;
}

// zlib's own one-shot inflater, with exactly the room the text needs.
int Uncompress(const QByteArray &flux, qsizetype taille, QByteArray &texte) {
    texte = QByteArray(taille + 1, '\0');
    uLongf longueur = uLongf(taille);
    const int code =
        uncompress(reinterpret_cast<Bytef *>(texte.data()), &longueur,
                   reinterpret_cast<const Bytef *>(flux.constData()), uLong(flux.size()));
    texte.truncate(qsizetype(longueur));
    return code;
}

// The stream of the text packed by the given threads, handed over by pieces of that size.
QByteArray Paquet(const QByteArray &texte, int travailleurs, qsizetype bloc, qsizetype piece,
                  std::size_t enVol = 0) {
    Deflateur deflateur(9, travailleurs, bloc, enVol);
    if (deflateur.code() != Z_OK)
        return {};
    QByteArray paquet;
    const PuitsOctets puits = [&paquet](QByteArrayView octets) {
        paquet.append(octets);
        return true;
    };
    for (qsizetype i = 0; i < texte.size(); i += piece)
        if (!deflateur.ajouter(QByteArrayView(texte).sliced(i, std::min(piece, texte.size() - i)),
                               puits))
            return {};
    if (!deflateur.terminer(puits) || deflateur.entreeLivree() != texte.size())
        return {};
    return paquet;
}

} // namespace

class TestDeflateur : public QObject {
    Q_OBJECT
private slots:
    // The checksum equals zlib's for any length, start in memory and value carried over:
    // around the 32-byte pieces and the reductions every few kilobytes, and on bytes all at
    // their largest, where the sums overflow first.
    void sommeAdler_data() {
        QTest::addColumn<qsizetype>("taille");
        QTest::addColumn<bool>("pleins");
        for (const qsizetype taille :
             {0, 1, 31, 32, 33, 63, 64, 5535, 5536, 5537, 5552, 5553, 11072, 100000, 1 << 20})
            for (const bool pleins : {false, true})
                QTest::addRow("%lld%s", static_cast<long long>(taille), pleins ? " x FF" : "")
                    << taille << pleins;
    }
    void sommeAdler() {
        QFETCH(qsizetype, taille);
        QFETCH(bool, pleins);
        const QByteArray texte = pleins ? QByteArray(taille + 40, '\xFF') : Texte(taille + 40);
        for (const qsizetype debut : {0, 1, 7, 40}) {
            const qsizetype n = std::min<qsizetype>(taille, texte.size() - debut);
            const char *p = texte.constData() + debut;
            for (const quint32 depart : {1u, 0xFFF0FFF0u, 0x12345678u}) {
                const uLong attendu = adler32(depart, reinterpret_cast<const Bytef *>(p), uInt(n));
                QCOMPARE(Adler32(depart, p, n), quint32(attendu));
            }
        }
    }

    // One standard stream that uncompress reads whole, whatever the block count; the same
    // bytes whatever the threads, the blocks in flight and the cut of the input; compress2's bytes
    // within one block; within 1% of compress2's size over many.
    void fluxStandard_data() {
        QTest::addColumn<qsizetype>("taille");
        QTest::addColumn<qsizetype>("bloc");
        QTest::newRow("texte vide") << qsizetype(0) << qsizetype(1000);
        QTest::newRow("plus court qu'un bloc") << qsizetype(999) << qsizetype(1000);
        QTest::newRow("un bloc juste") << qsizetype(1000) << qsizetype(1000);
        QTest::newRow("un octet de plus") << qsizetype(1001) << qsizetype(1000);
        // Blocks shorter than the 32 KiB window: a dictionary spans several of them.
        QTest::newRow("60 petits blocs et un reste") << qsizetype(60017) << qsizetype(1000);
        QTest::newRow("blocs entiers de 64 Kio") << qsizetype(16 * 65536) << qsizetype(65536);
        QTest::newRow("bloc par defaut")
            << qsizetype(5 * Deflateur::kTailleBloc + 12345) << Deflateur::kTailleBloc;
    }
    void fluxStandard() {
        QFETCH(qsizetype, taille);
        QFETCH(qsizetype, bloc);
        const QByteArray texte = Texte(taille);
        const QByteArray paquet = Paquet(texte, 2, bloc, 4096);
        QVERIFY(!paquet.isEmpty());
        QCOMPARE(paquet.left(2), QByteArray("\x78\xDA"));
        QByteArray relu;
        QCOMPARE(Uncompress(paquet, taille, relu), Z_OK);
        QVERIFY(relu == texte);

        for (const int travailleurs : {1, 3})
            for (const qsizetype piece : {qsizetype(7), qsizetype(1) << 30})
                for (const std::size_t enVol : {std::size_t(0), std::size_t(1), std::size_t(2)})
                    QVERIFY2(Paquet(texte, travailleurs, bloc, piece, enVol) == paquet,
                             qPrintable(QStringLiteral("%1 fils, pieces de %2 octets, %3 en vol")
                                            .arg(travailleurs)
                                            .arg(piece)
                                            .arg(enVol)));

        const QByteArray reference = Compress2(texte);
        if (taille <= bloc)
            QVERIFY(paquet == reference);
        else if (bloc >= 65536)
            QVERIFY2(double(paquet.size()) <= 1.01 * double(reference.size()),
                     qPrintable(QStringLiteral("%1 octets, compress2 %2")
                                    .arg(paquet.size())
                                    .arg(reference.size())));
    }

    // The waiting caller is called back while the threads work, and sees the progress.
    void attenteEtProgression() {
        const QByteArray texte = Texte(4 * 65536);
        Deflateur deflateur(9, 1, 1024);
        qint64 vu = -1;
        bool monotone = true;
        deflateur.definirAttente([&] {
            monotone = monotone && deflateur.entreeLivree() >= vu;
            vu = deflateur.entreeLivree();
        });
        QByteArray paquet;
        const PuitsOctets puits = [&paquet](QByteArrayView octets) {
            paquet.append(octets);
            return true;
        };
        QVERIFY(deflateur.ajouter(texte, puits));
        QVERIFY(deflateur.terminer(puits));
        QVERIFY(monotone);
        QCOMPARE(deflateur.entreeLivree(), texte.size());
        QByteArray relu;
        QCOMPARE(Uncompress(paquet, texte.size(), relu), Z_OK);
        QVERIFY(relu == texte);
    }

    void refus() {
        QCOMPARE(Deflateur(42).code(), Z_STREAM_ERROR);
        QVERIFY(!Deflateur(42).ajouter("abc", [](QByteArrayView) { return true; }));
        // A receiver that refuses spoils the stream at once, whichever block it refuses.
        for (const int accepte : {0, 1, 3}) {
            Deflateur deflateur(9, 2, 1000);
            int recus = 0;
            const PuitsOctets puits = [&recus, accepte](QByteArrayView) {
                return recus++ < accepte;
            };
            const bool ajoute = deflateur.ajouter(Texte(50000), puits);
            QVERIFY(!ajoute || !deflateur.terminer(puits));
            QVERIFY(deflateur.code() != Z_OK);
            QVERIFY(!deflateur.ajouter("x", puits));
            QVERIFY(!deflateur.terminer(puits));
        }
    }
};

QTEST_GUILESS_MAIN(TestDeflateur)
#include "tst_deflateur.moc"
