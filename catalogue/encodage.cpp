/*
 * Converts between the program's text files and QString. Decoding reads a byte text as UTF-8 when
 * a strict validator accepts all of it, and as Windows-1252 otherwise. Encoding tries Windows-1252
 * first and falls back to UTF-8 when a character does not fit, or when the Windows-1252 bytes
 * would pass the validator. One table of the bytes 0x80..0x9F serves both directions, and
 * SauterBlocsAscii lets every scanner skip ASCII eight bytes at a time. ValidateurUtf8 keeps its
 * unfinished sequence between calls, so a text can be fed to it cut anywhere.
 */
#include "catalogue/encodage.h"

#include <QStringEncoder>
#include <cstring>

namespace {

// Characters of the bytes 0x80 to 0x9F in Windows-1252. The five bytes Windows leaves
// undefined map to the control characters of the same value, so they read back whole.
const char16_t kWindows1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                   0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// One high bit per byte: ANDed with eight bytes read at once, a nonzero result means one of them
// is 0x80 or more.
constexpr quint64 kBitsHauts = 0x8080808080808080ULL;

// Skips whole 8-byte blocks of ASCII; returns the start of the first block holding a byte
// of 0x80 or more, or of the tail shorter than a block.
const unsigned char *SauterBlocsAscii(const unsigned char *p, const unsigned char *fin) {
    while (fin - p >= 8) {
        quint64 v;
        // memcpy reads the eight bytes whatever the pointer's alignment; byte order does not
        // matter, since every byte's high bit is tested alike.
        std::memcpy(&v, p, 8);
        if (v & kBitsHauts)
            break;
        p += 8;
    }
    return p;
}

} // namespace

bool EstAscii(QByteArrayView octets) {
    const auto *p = reinterpret_cast<const unsigned char *>(octets.data());
    const unsigned char *fin = p + octets.size();
    // The block that stopped the skip and the tail under eight bytes are checked one byte at a
    // time.
    for (p = SauterBlocsAscii(p, fin); p < fin; ++p)
        if (*p >= 0x80)
            return false;
    return true;
}

namespace {

// True when no byte lies in 0x80..0x9F, where Windows-1252 differs from Latin-1.
bool SansZoneWindows(const unsigned char *p, qsizetype taille) {
    const unsigned char *fin = p + taille;
    for (p = SauterBlocsAscii(p, fin); p < fin; ++p)
        if (*p >= 0x80 && *p <= 0x9F)
            return false;
    return true;
}

QString DecoderWindows1252(const char *octets, qsizetype taille) {
    const auto *p = reinterpret_cast<const unsigned char *>(octets);
    // Without bytes in 0x80..0x9F, Windows-1252 decodes exactly as Latin-1, so Qt's Latin-1
    // decoder gives the same text.
    if (SansZoneWindows(p, taille))
        return QString::fromLatin1(octets, taille);
    QString texte(taille, Qt::Uninitialized);
    QChar *d = texte.data();
    for (qsizetype i = 0; i < taille; ++i) {
        const unsigned char c = p[i];
        // Every table entry lies below U+10000, so each byte gives exactly one UTF-16 unit and the
        // preallocated string is filled exactly.
        d[i] = (c >= 0x80 && c <= 0x9F) ? QChar(kWindows1252[c - 0x80]) : QChar(c);
    }
    return texte;
}

// Characters below 0x80 or in 0xA0..0xFF are their own byte; others are searched in the table
// (U+20AC gives 0x80). A miss clears convient and returns 0.
char OctetWindows1252(char16_t c, bool &convient) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i)
        if (kWindows1252[i] == c)
            return char(0x80 + i);
    convient = false;
    return 0;
}

} // namespace

void ValidateurUtf8::ajouter(const char *octets, qsizetype taille) {
    const auto *p = reinterpret_cast<const unsigned char *>(octets);
    const unsigned char *fin = p + taille;
    while (p < fin && !invalide_) {
        // A pending sequence checks its next byte against min_..max_, which only the byte after
        // the lead may narrow. For example, E0 80 80 fails because E0 requires A0..BF next.
        if (attendus_ > 0) {
            const unsigned char c = *p++;
            if (c < min_ || c > max_) {
                invalide_ = true;
            } else {
                --attendus_;
                min_ = 0x80;
                max_ = 0xBF;
            }
            continue;
        }
        p = SauterBlocsAscii(p, fin);
        while (p < fin && *p < 0x80)
            ++p;
        if (p == fin)
            break;
        // Cleared at the first byte of 0x80 or more, even when that byte then proves invalid.
        ascii_ = false;
        const unsigned char c = *p++;
        min_ = 0x80;
        max_ = 0xBF;
        // C0, C1 and F5..FF can only begin overlong or out-of-range forms, and a stray
        // continuation byte 80..BF begins nothing, so all of them fall to the invalid branch.
        if (c >= 0xC2 && c <= 0xDF) {
            attendus_ = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            attendus_ = 2;
            if (c == 0xE0)
                min_ = 0xA0; // overlong
            else if (c == 0xED)
                max_ = 0x9F; // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            attendus_ = 3;
            if (c == 0xF0)
                min_ = 0x90; // overlong
            else if (c == 0xF4)
                max_ = 0x8F; // above U+10FFFF
        } else {
            invalide_ = true;
        }
    }
}

bool EstUtf8Valide(const char *octets, qsizetype taille) {
    ValidateurUtf8 v;
    v.ajouter(octets, taille);
    return v.valide();
}

char *Windows1252VersUtf8(const char *octets, qsizetype taille, char *sortie) {
    const auto *p = reinterpret_cast<const unsigned char *>(octets);
    const unsigned char *fin = p + taille;
    auto *d = reinterpret_cast<unsigned char *>(sortie);
    while (p < fin) {
        // ASCII goes as it is, a block at a time.
        const unsigned char *ascii = SauterBlocsAscii(p, fin);
        std::memcpy(d, p, size_t(ascii - p));
        d += ascii - p;
        p = ascii;
        if (p == fin)
            break;
        const unsigned char c = *p++;
        // Undefined bytes map to their control characters: 0x81 gives U+0081, written C2 81. 0x80
        // gives U+20AC, written E2 82 AC, which is the three-byte worst case.
        const char16_t u = (c >= 0x80 && c <= 0x9F) ? kWindows1252[c - 0x80] : char16_t(c);
        if (u < 0x80) {
            *d++ = static_cast<unsigned char>(u);
        } else if (u < 0x800) {
            *d++ = static_cast<unsigned char>(0xC0 | (u >> 6));
            *d++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
        } else {
            *d++ = static_cast<unsigned char>(0xE0 | (u >> 12));
            *d++ = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
            *d++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
        }
    }
    return reinterpret_cast<char *>(d);
}

QString DecoderLigne(const char *octets, qsizetype taille, bool utf8) {
    return utf8 ? QString::fromUtf8(octets, taille) : DecoderWindows1252(octets, taille);
}

bool EncoderWindows1252(QStringView texte, QByteArray &sortie) {
    const qsizetype debut = sortie.size();
    // One byte per UTF-16 unit. A surrogate half is above 0xFF and absent from the table, so any
    // character outside the BMP makes the encoding fail.
    sortie.resize(debut + texte.size());
    char *d = sortie.data() + debut;
    bool convient = true;
    for (const QChar c : texte) {
        *d++ = OctetWindows1252(c.unicode(), convient);
        if (!convient)
            return false;
    }
    return true;
}

void EncoderUtf8(QStringView texte, QByteArray &sortie) {
    QStringEncoder encodeur(QStringConverter::Utf8);
    const qsizetype debut = sortie.size();
    sortie.resize(debut + encodeur.requiredSpace(texte.size()));
    char *fin = encodeur.appendToBuffer(sortie.data() + debut, texte);
    sortie.resize(fin - sortie.constData());
}

QByteArray EncoderTexte(const QString &texte) {
    QByteArray octets;
    if (EncoderWindows1252(texte, octets)) {
        ValidateurUtf8 v;
        v.ajouter(octets.constData(), octets.size());
        // Windows-1252 is kept when it is plain ASCII, or when it fails UTF-8 validation and so
        // decodes back as Windows-1252. "Ã©" gives C3 A9, which is valid UTF-8, so that text goes
        // out in UTF-8.
        if (v.ascii() || !v.valide())
            return octets;
    }
    return texte.toUtf8();
}

QString DecoderTexte(const QByteArray &octets) {
    return DecoderLigne(octets.constData(), octets.size(),
                        EstUtf8Valide(octets.constData(), octets.size()));
}

QByteArray EncoderLignes(const QStringList &lignes) {
    QString texte;
    for (const QString &ligne : lignes) {
        // The last line also gets CR LF, and DecouperLignes then yields no empty line after it.
        texte += ligne;
        texte += QLatin1String("\r\n");
    }
    return EncoderTexte(texte);
}

QStringList DecouperLignes(QStringView texte) {
    QStringList lignes;
    qsizetype debut = 0;
    // An empty text gives no line. "a\r\nb" gives "a" and "b", while "a\nb" stays one line.
    while (debut < texte.size()) {
        const qsizetype cr = texte.indexOf(QLatin1Char('\r'), debut);
        if (cr < 0) {
            lignes.append(texte.mid(debut).toString());
            break;
        }
        lignes.append(texte.mid(debut, cr - debut).toString());
        debut = cr + 1;
        if (debut < texte.size() && texte.at(debut) == QLatin1Char('\n'))
            ++debut;
    }
    return lignes;
}
