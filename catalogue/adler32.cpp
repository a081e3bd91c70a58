#include "catalogue/adler32.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr quint32 kBase = 65521;
// The most bytes whose sums fit in 32 bits before they are reduced (zlib's NMAX), rounded
// down to whole 32-byte pieces.
constexpr qsizetype kBloc = 5552 / 32 * 32;

void Octets(quint32 &s1, quint32 &s2, const unsigned char *p, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i) {
        s1 += p[i];
        s2 += s1;
    }
}

#ifdef __SSE2__
// The sums of a block of 32-byte pieces: each piece adds its bytes to s1, and to s2 32
// times s1 before it plus its bytes weighted 32 down to 1.
void Morceaux(quint32 &s1, quint32 &s2, const unsigned char *p, qsizetype morceaux) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i poidsA = _mm_setr_epi16(32, 31, 30, 29, 28, 27, 26, 25);
    const __m128i poidsB = _mm_setr_epi16(24, 23, 22, 21, 20, 19, 18, 17);
    const __m128i poidsC = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
    const __m128i poidsD = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
    __m128i sommes = zero;     // bytes, by 64-bit lanes
    __m128i precedents = zero; // the byte sums before each piece, added up
    __m128i ponderes = zero;   // weighted bytes, by 32-bit lanes
    for (qsizetype k = 0; k < morceaux; ++k, p += 32) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16));
        precedents = _mm_add_epi32(precedents, sommes);
        sommes = _mm_add_epi32(sommes, _mm_add_epi32(_mm_sad_epu8(a, zero), _mm_sad_epu8(b, zero)));
        ponderes = _mm_add_epi32(ponderes, _mm_madd_epi16(_mm_unpacklo_epi8(a, zero), poidsA));
        ponderes = _mm_add_epi32(ponderes, _mm_madd_epi16(_mm_unpackhi_epi8(a, zero), poidsB));
        ponderes = _mm_add_epi32(ponderes, _mm_madd_epi16(_mm_unpacklo_epi8(b, zero), poidsC));
        ponderes = _mm_add_epi32(ponderes, _mm_madd_epi16(_mm_unpackhi_epi8(b, zero), poidsD));
    }
    alignas(16) quint32 s[4], pr[4], po[4];
    _mm_store_si128(reinterpret_cast<__m128i *>(s), sommes);
    _mm_store_si128(reinterpret_cast<__m128i *>(pr), precedents);
    _mm_store_si128(reinterpret_cast<__m128i *>(po), ponderes);
    const quint64 somme = quint64(s[0]) + s[2];
    const quint64 precedent = quint64(pr[0]) + pr[2];
    const quint64 pondere = quint64(po[0]) + po[1] + po[2] + po[3];
    s2 = quint32((s2 + 32 * quint64(morceaux) * s1 + 32 * precedent + pondere) % kBase);
    s1 = quint32((s1 + somme) % kBase);
}
#endif

} // namespace

quint32 Adler32(quint32 adler, const char *octets, qsizetype taille) {
    quint32 s1 = adler & 0xFFFF;
    quint32 s2 = adler >> 16;
    const auto *p = reinterpret_cast<const unsigned char *>(octets);
    while (taille > 0) {
        qsizetype n = std::min(taille, kBloc);
#ifdef __SSE2__
        const qsizetype morceaux = n / 32;
        Morceaux(s1, s2, p, morceaux);
        p += morceaux * 32;
        taille -= morceaux * 32;
        n -= morceaux * 32;
#endif
        Octets(s1, s2, p, n);
        p += n;
        taille -= n;
        s1 %= kBase;
        s2 %= kBase;
    }
    return s2 << 16 | s1;
}
