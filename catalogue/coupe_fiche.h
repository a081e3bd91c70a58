#pragma once

#include <QByteArrayView>
#include <QtAlgorithms>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// Where the parts of a record's UTF-8 bytes lie, for the passes that read every record
// without decoding it: its key runs to its first star (or to its end), and the path in the
// key begins after the key's first " : " (at 0 without one). Every mark is ASCII, one byte
// that no other character's bytes hold. The path's separator is '/' when the path begins
// with '/', '\' otherwise.
struct CoupeFiche {
    qsizetype finCle;
    qsizetype debutChemin;
    char separateur;
};

// The same with the key's end known already: the first star, or the record's end.
inline CoupeFiche CouperFiche(QByteArrayView fiche, qsizetype finCle) {
    const char *s = fiche.data();
    CoupeFiche c{finCle, 0, '\\'};
    for (qsizetype p = 1; p + 1 < c.finCle; ++p)
        if (s[p] == ':' && s[p - 1] == ' ' && s[p + 1] == ' ') {
            c.debutChemin = p + 2;
            break;
        }
    if (c.debutChemin < c.finCle && s[c.debutChemin] == '/')
        c.separateur = '/';
    return c;
}

inline CoupeFiche CouperFiche(QByteArrayView fiche) {
    const qsizetype n = fiche.size();
    const void *etoile = n > 0 ? std::memchr(fiche.data(), '*', size_t(n)) : nullptr;
    return CouperFiche(fiche, etoile ? static_cast<const char *>(etoile) - fiche.data() : n);
}

// What one pass over a record's bytes finds, for the passes that stream every record of a
// file (an export): its first and last stars (-1 without), whether a byte lies beyond
// ASCII, and whether it holds ";", a quote, a CR or an LF, which a CSV field must quote.
// Sixteen bytes at a time where the processor allows: one pass instead of one per question.
struct BalayageFiche {
    qsizetype premiereEtoile = -1;
    qsizetype derniereEtoile = -1;
    bool horsAscii = false;
    bool aGuillemeter = false;
};

inline BalayageFiche BalayerFiche(QByteArrayView fiche) {
    const char *s = fiche.data();
    const qsizetype n = fiche.size();
    BalayageFiche b;
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i etoile = _mm_set1_epi8('*');
    const __m128i pointVirgule = _mm_set1_epi8(';');
    const __m128i guillemet = _mm_set1_epi8('"');
    const __m128i retour = _mm_set1_epi8('\r');
    const __m128i saut = _mm_set1_epi8('\n');
    unsigned hors = 0, aGuillemeter = 0;
    // The sixteen bytes from s + debut, of which those before s + i were seen already.
    const auto examiner = [&](qsizetype debut) {
        const unsigned deja = unsigned(i - debut);
        const __m128i o = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + debut));
        if (const unsigned etoiles =
                unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(o, etoile))) >> deja) {
            if (b.premiereEtoile < 0)
                b.premiereEtoile = i + qCountTrailingZeroBits(etoiles);
            b.derniereEtoile = i + 31 - qCountLeadingZeroBits(etoiles);
        }
        hors |= unsigned(_mm_movemask_epi8(o)) >> deja;
        aGuillemeter |=
            unsigned(_mm_movemask_epi8(_mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(o, pointVirgule), _mm_cmpeq_epi8(o, guillemet)),
                _mm_or_si128(_mm_cmpeq_epi8(o, retour), _mm_cmpeq_epi8(o, saut))))) >>
            deja;
    };
    for (; i + 16 <= n; i += 16)
        examiner(i);
    // The last bytes within the sixteen that end the record, when it has that many.
    if (i < n && n >= 16) {
        examiner(n - 16);
        i = n;
    }
    b.horsAscii = hors != 0;
    b.aGuillemeter = aGuillemeter != 0;
#endif
    for (; i < n; ++i) {
        const char c = s[i];
        if (c == '*') {
            if (b.premiereEtoile < 0)
                b.premiereEtoile = i;
            b.derniereEtoile = i;
        }
        b.horsAscii = b.horsAscii || static_cast<unsigned char>(c) >= 0x80;
        b.aGuillemeter = b.aGuillemeter || c == ';' || c == '"' || c == '\r' || c == '\n';
    }
    return b;
}
