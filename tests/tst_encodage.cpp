/*
 * Checks the codec of catalogue texts: EncoderTexte writes one byte per character when every
 * character has a Windows-1252 byte and UTF-8 otherwise, and DecoderTexte reads the whole text as
 * UTF-8 when its bytes are valid UTF-8 and as Windows-1252 when they are not. Each table row
 * drives one function through QFETCH, and the encoding rows are also decoded, so both directions
 * must agree. DecouperLignes and EncoderLignes cover lines ended by CR or CRLF. ValidateurUtf8
 * must give the same verdict when the bytes come in two pieces.
 */
#include "catalogue/encodage.h"

#include <QtTest>

class TestEncodage : public QObject {
    Q_OBJECT
private slots:
    void encoder_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QByteArray>("octets");
        QTest::newRow("ascii") << "Cartulane 1.1" << QByteArray("Cartulane 1.1");
        QTest::newRow("latin") << "Été à Noël" << QByteArray("\xC9t\xE9 \xE0 No\xEBl");
        QTest::newRow("zone windows")
            << "€ Œuvre – “x”" << QByteArray("\x80 \x8Cuvre \x96 \x93x\x94");
        // These five code points have no character of their own in Windows-1252 and go out as
        // bytes of the same value, which read back to them.
        QTest::newRow("octets non definis") << QStringLiteral("\u0081\u008D\u008F\u0090\u009D")
                                            << QByteArray("\x81\x8D\x8F\x90\x9D");
        // One character outside the table makes the whole text go out as UTF-8.
        QTest::newRow("hors windows-1252") << "Łódź 日本" << QString("Łódź 日本").toUtf8();
        // U+0080 has no byte in the table, so the text goes out as UTF-8 though its letters alone
        // would fit.
        QTest::newRow("controle c1 hors table") << QStringLiteral("a\u0080b")
                                                << QByteArray("a\xC2\x80"
                                                              "b");
        // The Windows-1252 bytes C3 A9 would read back as UTF-8 "é".
        QTest::newRow("pris pour utf-8") << "Ã©" << QByteArray("\xC3\x83\xC2\xA9");
        QTest::newRow("vide") << "" << QByteArray();
    }
    void encoder() {
        QFETCH(QString, texte);
        QFETCH(QByteArray, octets);
        QCOMPARE(EncoderTexte(texte), octets);
        // Every row is read back too, so encoding and decoding round-trip.
        QCOMPARE(DecoderTexte(octets), texte);
    }

    void decoder_data() {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QString>("texte");
        QTest::newRow("utf-8") << QByteArray("\xC3\xA9t\xC3\xA9") << "été";
        QTest::newRow("utf-8 4 octets") << QByteArray("\xF0\x9F\x93\x80") << "📀";
        QTest::newRow("windows") << QByteArray("\xE9t\xE9 \x80") << "été €";
        QTest::newRow("melange") << QByteArray("\xC3\xA9 \xE9") << "Ã© é";
        // Overlong forms, surrogates, code points past 10FFFF and a sequence cut at the end are
        // not valid UTF-8, so the whole text falls back to Windows-1252.
        QTest::newRow("surlong") << QByteArray("\xC0\xAF") << "À¯";
        QTest::newRow("surrogat") << QByteArray("\xED\xA0\x80") << "í\u00A0€";
        QTest::newRow("au-dela de 10FFFF") << QByteArray("\xF4\x90\x80\x80") << "ô\u0090€€";
        QTest::newRow("sequence coupee a la fin") << QByteArray("a\xC3") << "aÃ";
        // A NUL byte is kept as a character, not taken as the end.
        QTest::newRow("nul") << QByteArray("a\0b", 3) << QString::fromLatin1("a\0b", 3);
    }
    void decoder() {
        QFETCH(QByteArray, octets);
        QFETCH(QString, texte);
        QCOMPARE(DecoderTexte(octets), texte);
    }

    void decoderLigne() {
        // The flag picks the decoding without looking at the bytes, true for UTF-8 and false for
        // Windows-1252; the middle argument is the byte count.
        QCOMPARE(DecoderLigne("\xC3\xA9", 2, true), QStringLiteral("é"));
        QCOMPARE(DecoderLigne("\xC3\xA9", 2, false), QStringLiteral("Ã©"));
        QCOMPARE(DecoderLigne("\x9C", 1, false), QStringLiteral("œ"));
    }

    // Every split of a text into two pieces gives the same verdict as the whole.
    void validateurParMorceaux_data() {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<bool>("valide");
        QTest::newRow("ascii long") << QByteArray(40, 'a') << true;
        QTest::newRow("utf-8") << QString("Été 日本 📀 fin de ligne assez longue").toUtf8() << true;
        QTest::newRow("windows") << QByteArray("une ligne bien longue \xE9t\xE9 encore") << false;
        QTest::newRow("coupee") << QByteArray("abcdefghijkl\xE2\x82") << false;
        QTest::newRow("continuation seule") << QByteArray("abcdefghijkl\x80mnop") << false;
    }
    void validateurParMorceaux() {
        QFETCH(QByteArray, octets);
        QFETCH(bool, valide);
        QCOMPARE(EstUtf8Valide(octets.constData(), octets.size()), valide);
        // Every cut from 0 to the full size, an empty first or second piece included.
        for (qsizetype i = 0; i <= octets.size(); ++i) {
            ValidateurUtf8 v;
            v.ajouter(octets.constData(), i);
            v.ajouter(octets.constData() + i, octets.size() - i);
            QCOMPARE(v.valide(), valide);
        }
        ValidateurUtf8 ascii;
        ascii.ajouter(octets.constData(), octets.size());
        // ascii() must be true exactly when no byte is 0x80 or above.
        QCOMPARE(ascii.ascii(),
                 std::all_of(octets.begin(), octets.end(), [](char c) { return uchar(c) < 0x80; }));
    }

    void lignes_data() {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QStringList>("lignes");
        QTest::newRow("crlf") << "a\r\nb\r\n" << QStringList{"a", "b"};
        QTest::newRow("cr seul") << "a\rb\r" << QStringList{"a", "b"};
        // A final terminator adds no empty line, and a missing one loses nothing.
        QTest::newRow("derniere sans fin") << "a\r\nb" << QStringList{"a", "b"};
        // A lone LF does not end a line and stays inside it.
        QTest::newRow("lf seul garde") << "a\nb\r\n" << QStringList{"a\nb"};
        // A CR right before CRLF ends an empty line of its own, so the text gives a, two empty
        // lines and b.
        QTest::newRow("ligne vide") << "a\r\r\n\r\nb" << QStringList{"a", "", "", "b"};
        QTest::newRow("vide") << "" << QStringList{};
        QTest::newRow("lf apres cr seulement") << "a\r\n\nb" << QStringList{"a", "\nb"};
    }
    void lignes() {
        QFETCH(QString, texte);
        QFETCH(QStringList, lignes);
        QCOMPARE(DecouperLignes(texte), lignes);
    }

    void encoderLignes() {
        // Every line, the last and the empty one included, ends in CRLF.
        QCOMPARE(EncoderLignes({"46", "C:\\Mes Documents", ""}),
                 QByteArray("46\r\nC:\\Mes Documents\r\n\r\n"));
        QCOMPARE(EncoderLignes({"é"}), QByteArray("\xE9\r\n"));
        // One line that needs UTF-8 makes all of them UTF-8.
        QCOMPARE(EncoderLignes({"é", "ł"}), QString("é\r\nł\r\n").toUtf8());
        // Both lines fit the table, so the text goes out in Windows-1252 and reads back to the
        // same lines.
        QCOMPARE(DecouperLignes(DecoderTexte(EncoderLignes({"é", "Ã©", ""}))),
                 QStringList({"é", "Ã©", ""}));
    }
};

QTEST_GUILESS_MAIN(TestEncodage)
#include "tst_encodage.moc"
