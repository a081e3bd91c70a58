#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

// The program's text files (catalogue text, para.opt, RecPath.opt) are written in
// Windows-1252 when every character fits, so that they interchange byte for byte with
// files made on Windows, and in UTF-8 otherwise. They are read as UTF-8 when the whole
// text is valid UTF-8, as Windows-1252 otherwise. No byte-order mark.

// Encodes a whole text by the rule above. A Windows-1252 encoding that would read back
// as UTF-8 (non-ASCII bytes forming valid UTF-8 sequences, such as "Ã©") is given in
// UTF-8 instead, so that the text always reads back unchanged.
QByteArray EncoderTexte(const QString &texte);
// Decodes a whole text by the rule above.
QString DecoderTexte(const QByteArray &octets);

bool EstUtf8Valide(const char *octets, qsizetype taille);
// Decodes one line, given whether the whole text was found to be UTF-8.
QString DecoderLigne(const char *octets, qsizetype taille, bool utf8);

// Appends the Windows-1252 bytes of the text to the output. Returns false, leaving the
// output with partial bytes at its end, when a character does not fit.
bool EncoderWindows1252(QStringView texte, QByteArray &sortie);
// True when every byte is below 0x80: such a text reads the same in UTF-8 and Windows-1252.
bool EstAscii(QByteArrayView octets);
// Writes the UTF-8 bytes of a Windows-1252 text, as DecoderLigne reads it, from `sortie`
// on, which has room for 3 x taille bytes; returns the end of what it wrote.
char *Windows1252VersUtf8(const char *octets, qsizetype taille, char *sortie);
// Appends the UTF-8 bytes of the text to the output.
void EncoderUtf8(QStringView texte, QByteArray &sortie);

// Lines of a text file: every line followed by CR LF, the whole encoded as EncoderTexte.
QByteArray EncoderLignes(const QStringList &lignes);
// Cuts a decoded text into lines: a line ends at its CR and an LF right after that CR
// is skipped; a last line without CR counts; a lone LF stays in its line.
QStringList DecouperLignes(QStringView texte);

// Checks UTF-8 piece by piece, sequences may straddle pieces. Strict: no overlong forms,
// no surrogates, nothing above U+10FFFF.
class ValidateurUtf8 {
public:
    void ajouter(const char *octets, qsizetype taille);
    // True when everything given so far is valid UTF-8 ending on a whole character.
    bool valide() const { return !invalide_ && attendus_ == 0; }
    // True once a byte was found that no UTF-8 text may hold there; final.
    bool invalide() const { return invalide_; }
    // True while every byte given so far is below 0x80.
    bool ascii() const { return ascii_; }

private:
    int attendus_ = 0; // continuation bytes still expected
    unsigned char min_ = 0x80;
    unsigned char max_ = 0xBF;
    bool invalide_ = false;
    bool ascii_ = true;
};
