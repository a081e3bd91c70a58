#include "search/comparaison.h"

#include "catalogue/encodage.h"

#include <QtEndian>
#include <algorithm>

namespace {

// Folded form of the UTF-16 unit at position i of s (n units). ASCII goes by a plain
// test; a unit of a surrogate pair is folded together with its partner.
inline char16_t PlierUnite(const char16_t *s, qsizetype n, qsizetype i) {
    const char16_t c = s[i];
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
    if (!QChar::isSurrogate(c))
        return char16_t(QChar::toCaseFolded(char32_t(c)));
    if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1]))
        return QChar::highSurrogate(QChar::toCaseFolded(QChar::surrogateToUcs4(c, s[i + 1])));
    if (QChar::isLowSurrogate(c) && i > 0 && QChar::isHighSurrogate(s[i - 1]))
        return QChar::lowSurrogate(QChar::toCaseFolded(QChar::surrogateToUcs4(s[i - 1], c)));
    return c;
}

inline const char16_t *Unites(QStringView texte) {
    return reinterpret_cast<const char16_t *>(texte.utf16());
}

} // namespace

char16_t PlierUnite(QStringView texte, qsizetype i) {
    return PlierUnite(Unites(texte), texte.size(), i);
}

bool ComposeSansDoute(QStringView texte) {
    for (const QChar c : texte)
        if (c.unicode() >= 0x300)
            return false;
    return true;
}

QString Replier(QStringView texte) {
    QString compose = ComposeSansDoute(texte)
                          ? texte.toString()
                          : texte.toString().normalized(QString::NormalizationForm_C);
    const char16_t *s = Unites(compose);
    QString replie(compose.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < compose.size(); ++i)
        replie[i] = QChar(PlierUnite(s, compose.size(), i));
    return replie;
}

TexteReplie::TexteReplie(QStringView texte) : replie_(Replier(texte)), longueur_(texte.size()) {
    if (!replie_.isEmpty() &&
        std::all_of(replie_.cbegin(), replie_.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        replieAscii_ = replie_.toLatin1();
}

namespace {

// A byte with A-Z folded; bytes from 0x80 up stay as they are.
struct TablePli {
    unsigned char octet[256];
    constexpr TablePli() : octet() {
        for (int c = 0; c < 256; ++c)
            octet[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    }
};
constexpr TablePli kPli;

constexpr quint64 kUns = 0x0101010101010101ull;
constexpr quint64 kHauts = 0x8080808080808080ull;

// The eight bytes of s from i on as one word, the first one lowest; zeros past n.
inline quint64 Mot(const unsigned char *s, qsizetype i, qsizetype n) {
    if (n - i >= 8)
        return qFromLittleEndian<quint64>(s + i);
    quint64 mot = 0;
    for (qsizetype k = 0; k < n - i; ++k)
        mot |= quint64(s[i + k]) << (8 * k);
    return mot;
}

// True when no character of the UTF-8 name may fold to an ASCII letter or change under
// composition, so that an ASCII text is found in its bytes as in its characters: every
// character below U+0300 (lead bytes up to 0xCB), and no U+017F, which folds to "s".
bool ReplieCommeAscii(const unsigned char *s, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i)
        if (s[i] >= 0xCC || (s[i] == 0xC5 && i + 1 < n && s[i + 1] == 0xBF))
            return false;
    return true;
}

} // namespace

bool TexteReplie::contenuDans(QByteArrayView nom, DecodeurFiche &decodeur) const {
    if (replie_.isEmpty())
        return true;
    const qsizetype n = nom.size();
    const qsizetype m = replieAscii_.size();
    // An ASCII name folds to ASCII: a text that does not cannot occur in it.
    if (m == 0)
        return !EstAscii(nom) && contenuDans(decodeur.decoder(nom));
    const auto *h = reinterpret_cast<const unsigned char *>(nom.data());
    quint64 haut = 0;
    for (qsizetype i = 0; i < n; i += 8)
        haut |= Mot(h, i, n);
    if ((haut & kHauts) != 0 && !ReplieCommeAscii(h, n))
        return contenuDans(decodeur.decoder(nom));
    if (n < m)
        return false;
    const auto *aiguille = reinterpret_cast<const unsigned char *>(replieAscii_.constData());
    // The places where the text's first byte may stand, eight bytes at a time: a letter
    // is met in either case by setting the one bit that tells them apart. A place marked
    // there is checked byte by byte, marks past a true one may be false.
    const unsigned char premier = aiguille[0];
    const quint64 casse = premier >= 'a' && premier <= 'z' ? kUns * 0x20 : 0;
    const quint64 cherche = kUns * premier;
    const qsizetype dernier = n - m;
    for (qsizetype debut = 0; debut <= dernier; debut += 8) {
        const quint64 ecart = (Mot(h, debut, n) | casse) ^ cherche;
        for (quint64 marques = (ecart - kUns) & ~ecart & kHauts; marques != 0;
             marques &= marques - 1) {
            const qsizetype i = debut + qCountTrailingZeroBits(marques) / 8;
            if (i > dernier)
                break;
            qsizetype j = 0;
            while (j < m && kPli.octet[h[i + j]] == aiguille[j])
                ++j;
            if (j == m)
                return true;
        }
    }
    return false;
}

bool TexteReplie::contenuDans(QStringView nom) const {
    if (ComposeSansDoute(nom))
        return contenuBrut(nom);
    return contenuBrut(nom.toString().normalized(QString::NormalizationForm_C));
}

bool TexteReplie::egalA(QStringView nom) const {
    if (ComposeSansDoute(nom))
        return egalBrut(nom);
    return egalBrut(nom.toString().normalized(QString::NormalizationForm_C));
}

bool TexteReplie::contenuBrut(QStringView nom) const {
    const qsizetype m = replie_.size();
    const qsizetype n = nom.size();
    if (m == 0)
        return true;
    if (n < m)
        return false;
    const char16_t *aiguille = Unites(replie_);
    const char16_t *h = Unites(nom);
    const char16_t premier = aiguille[0];
    for (qsizetype i = 0; i <= n - m; ++i) {
        if (PlierUnite(h, n, i) != premier)
            continue;
        qsizetype j = 1;
        while (j < m && PlierUnite(h, n, i + j) == aiguille[j])
            ++j;
        if (j == m)
            return true;
    }
    return false;
}

bool TexteReplie::egalBrut(QStringView nom) const {
    const qsizetype n = nom.size();
    if (n != replie_.size())
        return false;
    const char16_t *aiguille = Unites(replie_);
    const char16_t *h = Unites(nom);
    for (qsizetype i = 0; i < n; ++i)
        if (PlierUnite(h, n, i) != aiguille[i])
            return false;
    return true;
}

namespace {

// Length in UTF-16 units of the character at position i: a surrogate pair is one character.
inline qsizetype LongueurCaractere(const char16_t *s, qsizetype n, qsizetype i) {
    return QChar::isHighSurrogate(s[i]) && i + 1 < n && QChar::isLowSurrogate(s[i + 1]) ? 2 : 1;
}

} // namespace

bool TexteReplie::motifDe(QStringView nom) const {
    if (ComposeSansDoute(nom))
        return motifBrut(nom);
    return motifBrut(nom.toString().normalized(QString::NormalizationForm_C));
}

bool TexteReplie::motifBrut(QStringView nom) const {
    const char16_t *motif = Unites(replie_);
    const qsizetype m = replie_.size();
    const char16_t *h = Unites(nom);
    const qsizetype n = nom.size();
    // Greedy matching that goes back to the last star on a mismatch: linear for the usual
    // patterns, never worse than m x n.
    qsizetype p = 0, i = 0;
    qsizetype etoile = -1, reprise = 0;
    while (i < n) {
        if (p < m && motif[p] == u'?') {
            i += LongueurCaractere(h, n, i);
            ++p;
        } else if (p < m && motif[p] == u'*') {
            etoile = p++;
            reprise = i;
        } else if (p < m && PlierUnite(h, n, i) == motif[p]) {
            ++i;
            ++p;
        } else if (etoile >= 0) {
            p = etoile + 1;
            reprise += LongueurCaractere(h, n, reprise);
            i = reprise;
        } else {
            return false;
        }
    }
    while (p < m && motif[p] == u'*')
        ++p;
    return p == m;
}
