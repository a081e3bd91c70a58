#include "search/tous_doubles.h"

#include "catalogue/contexte.h"
#include "catalogue/coupe_fiche.h"
#include "catalogue/encodage.h"
#include "catalogue/model.h"
#include "search/comparaison.h"
#include "search/parcours.h"
#include "search/vues_fiche.h"

#include <QStringList>
#include <QtEndian>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace {

// Eight bytes from p, the first one lowest, whatever the processor's byte order.
inline quint64 Charger(const char *p) {
    return qFromLittleEndian<quint64>(p);
}

// The last r bytes (1 to 8) of a field that ends at fin, the first one lowest, the rest 0.
// One load of the eight bytes before fin when they lie in the buffer, which begins at
// plancher (a record's bytes before its field, most often); else pieces of the field
// alone: two overlapping words from 4 bytes on, three single bytes below (the same byte
// twice when r is 1 or 2).
inline quint64 ChargerFin(const char *fin, qsizetype r, const char *plancher) {
    if (fin - plancher >= 8)
        return Charger(fin - 8) >> (8 * (8 - r));
    const char *p = fin - r;
    if (r >= 4)
        return qFromLittleEndian<quint32>(p) |
               (quint64(qFromLittleEndian<quint32>(fin - 4)) << (8 * (r - 4)));
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return u[0] | (quint64(u[r >> 1]) << (8 * (r >> 1))) | (quint64(u[r - 1]) << (8 * (r - 1)));
}

constexpr quint64 kBits7 = 0x8080808080808080ULL;

// The small letters of eight ASCII bytes. Bit 7 of a byte is set by the first sum when it
// is 'A' or above, by the second when it is above 'Z'; the difference adds 0x20 to the
// capitals. No sum carries over into the next byte, since every byte is below 0x80.
inline quint64 MinusculesAscii(quint64 w) {
    const quint64 auMoinsA = w + 0x3F3F3F3F3F3F3F3FULL;
    const quint64 apresZ = w + 0x2525252525252525ULL;
    return w | (((auMoinsA & ~apresZ) & kBits7) >> 2);
}

inline char MinusculeAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

// The hash of a key: its bytes gathered eight by eight into 64-bit words, each word mixed in.
class Hachage {
public:
    void mot(quint64 w) {
        h_ ^= w;
        h_ *= 0x9E3779B97F4A7C15ULL;
        h_ ^= h_ >> 32;
    }
    quint64 valeur() const { return h_; }

private:
    quint64 h_ = 0x243F6A8885A308D3ULL;
};

// Mixes a field into the hash: full words, then its last 1 to 8 bytes as one word. With
// Ascii::Plier the bytes go in as small letters, and the hash stops at the first word that
// is not ASCII: false then, and the hash is left half done.
enum class Ascii { Brut, Plier };
template <Ascii mode> inline bool HacherMot(quint64 w, Hachage &h) {
    if constexpr (mode == Ascii::Plier) {
        if (w & kBits7)
            return false;
        w = MinusculesAscii(w);
    }
    h.mot(w);
    return true;
}
template <Ascii mode>
inline bool HacherChamp(const char *s, qsizetype n, const char *plancher, Hachage &h) {
    if (n == 0)
        return true;
    qsizetype i = 0;
    for (; n - i > 8; i += 8)
        if (!HacherMot<mode>(Charger(s + i), h))
            return false;
    return HacherMot<mode>(ChargerFin(s + n, n - i, plancher), h);
}

// The folded forms of the characters below U+0300, the first one that may compose or
// decompose: a name made of them alone is already composed and folds one character at a
// time, as Replier does.
struct PlisLatins {
    char32_t pli[0x300];
    PlisLatins() {
        for (char16_t c = 0; c < 0x300; ++c)
            pli[c] = PlierUnite(QStringView(&c, 1), 0);
    }
};

inline char *EcrireUtf8(char32_t c, char *d) {
    if (c < 0x80) {
        *d++ = char(c);
    } else if (c < 0x800) {
        *d++ = char(0xC0 | (c >> 6));
        *d++ = char(0x80 | (c & 0x3F));
    } else {
        *d++ = char(0xE0 | (c >> 12));
        *d++ = char(0x80 | ((c >> 6) & 0x3F));
        *d++ = char(0x80 | (c & 0x3F));
    }
    return d;
}

// The UTF-8 bytes of a name in its composed form, folded as Replier folds it: equal names
// give equal bytes, and the folded bytes of an ASCII name are its small letters. A name of
// characters below U+0300 is read from its bytes; any other is decoded.
class Replieur {
public:
    QByteArrayView replier(QByteArrayView nom) {
        static const PlisLatins plis;
        const char *s = nom.data();
        const auto *u = reinterpret_cast<const unsigned char *>(s);
        const qsizetype n = nom.size();
        // A 2-byte sequence may fold into one of 3 bytes at most, an ASCII byte into one.
        if (tampon_.size() < 2 * n)
            tampon_.resize(2 * n);
        char *d = tampon_.data();
        for (qsizetype i = 0; i < n;) {
            // Eight ASCII bytes at a time where they come, as the hash takes them.
            if (n - i >= 8) {
                const quint64 w = Charger(s + i);
                if (!(w & kBits7)) {
                    qToLittleEndian(MinusculesAscii(w), d);
                    d += 8;
                    i += 8;
                    continue;
                }
            }
            const unsigned char c = u[i];
            if (c < 0x80) {
                *d++ = MinusculeAscii(char(c));
                ++i;
                continue;
            }
            // From 0xCC on a lead byte starts U+0300 or above; 0xC0 and 0xC1 start nothing.
            if (c < 0xC2 || c >= 0xCC || i + 1 == n || (u[i + 1] & 0xC0) != 0x80)
                return decoder(nom);
            d = EcrireUtf8(plis.pli[((c & 0x1F) << 6) | (u[i + 1] & 0x3F)], d);
            i += 2;
        }
        return QByteArrayView(tampon_.constData(), d - tampon_.constData());
    }

private:
    QByteArrayView decoder(QByteArrayView nom) {
        tampon_.resize(0);
        EncoderUtf8(Replier(decodeur_.decoder(nom)), tampon_);
        return tampon_;
    }

    QByteArray tampon_;
    DecodeurFiche decodeur_;
};

// What groups a record: its name, size and (when dates count) date, as views into its
// UTF-8 bytes. The name compares folded, size and date as they are: for texts decoded
// from UTF-8, equal bytes and equal texts go together.
struct Cle {
    QByteArrayView nom;
    QByteArrayView taille;
    QByteArrayView date;
    const char *fiche = nullptr; // the record's first byte
};

// Bit 7 of each byte of w equal to the byte repeated in octet8, the other bits 0. Exact
// for every byte: no sum carries over into the next one.
inline quint64 Egaux(quint64 w, quint64 octet8) {
    constexpr quint64 k7F = 0x7F7F7F7F7F7F7F7FULL;
    const quint64 x = w ^ octet8;
    return ~(((x & k7F) + k7F) | x | k7F);
}

inline quint64 Repeter(char c) {
    return 0x0101010101010101ULL * quint8(c);
}

// The last byte c in [debut, fin), or nullptr: eight bytes at a time from the end.
inline const char *DernierOctet(const char *debut, const char *fin, char c) {
    const quint64 c8 = Repeter(c);
    for (; fin - debut >= 8; fin -= 8)
        if (const quint64 m = Egaux(Charger(fin - 8), c8))
            return fin - 8 + (63 - qCountLeadingZeroBits(m)) / 8;
    while (fin > debut)
        if (*--fin == c)
            return fin;
    return nullptr;
}

// The same cut as DecouperVues, on the bytes: every mark it looks for is one ASCII byte,
// which no other character's bytes hold. The separator and the second star are looked
// for from the end of their spans, near which they lie.
Cle CleDe(QByteArrayView fiche, bool avecDate) {
    Cle cle;
    const char *s = fiche.data();
    const qsizetype n = fiche.size();
    cle.fiche = s;
    const CoupeFiche c = CouperFiche(fiche);
    const qsizetype finCle = c.finCle;
    const char *dernier = DernierOctet(s + c.debutChemin, s + finCle, c.separateur);
    const qsizetype debutNom = dernier ? dernier - s + 1 : 0;
    cle.nom = fiche.sliced(debutNom, finCle - debutNom);
    if (finCle >= n)
        return cle;
    const qsizetype etoile2 = DernierOctet(s + finCle, s + n, '*') - s;
    // With a single star both fields run to the end, as DecouperFiche cuts them.
    cle.taille = etoile2 > finCle ? fiche.sliced(finCle + 1, etoile2 - finCle - 1)
                                  : fiche.sliced(finCle + 1);
    if (avecDate)
        cle.date = fiche.sliced(etoile2 + 1);
    return cle;
}

// The hash of a key: its folded name, size and date, then their lengths, so that
// "ab"+"c" and "a"+"bc" differ. An ASCII name hashes its bytes folded word by word, any
// other the bytes of its folded form: the same words for equal names either way.
quint64 Hacher(const Cle &cle, Replieur &replieur) {
    Hachage h;
    const Hachage debut = h;
    qsizetype longueurNom = cle.nom.size();
    if (!HacherChamp<Ascii::Plier>(cle.nom.data(), cle.nom.size(), cle.fiche, h)) {
        h = debut;
        const QByteArrayView replie = replieur.replier(cle.nom);
        longueurNom = replie.size();
        HacherChamp<Ascii::Brut>(replie.data(), replie.size(), replie.data(), h);
    }
    HacherChamp<Ascii::Brut>(cle.taille.data(), cle.taille.size(), cle.fiche, h);
    HacherChamp<Ascii::Brut>(cle.date.data(), cle.date.size(), cle.fiche, h);
    // Lengths past these widths only cost a meeting of hashes, which the table sorts out.
    h.mot(quint64(longueurNom) ^ (quint64(cle.taille.size()) << 24) ^
          (quint64(cle.date.size()) << 44));
    return h.valeur();
}

// Two names meet when their folded composed forms do; two ASCII names, byte by byte.
bool MemeNom(QByteArrayView a, QByteArrayView b, Replieur &replieurA, Replieur &replieurB) {
    if (EstAscii(a) && EstAscii(b)) {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i)
            if (MinusculeAscii(a[i]) != MinusculeAscii(b[i]))
                return false;
        return true;
    }
    return replieurA.replier(a) == replieurB.replier(b);
}

bool MemeCle(const Cle &a, const Cle &b, Replieur &replieurA, Replieur &replieurB) {
    return a.taille == b.taille && a.date == b.date && MemeNom(a.nom, b.nom, replieurA, replieurB);
}

// A group of two records or more with one key, chained in record order through
// Table::suivant.
struct Groupe {
    qsizetype premier;
    qsizetype dernier;
    qsizetype nombre;
};

// Open addressing on a 32-bit tag of the hash, which also gives the slot: the table
// grows without going back to the records. A slot holds a group, or a record alone
// until a second one with its key comes: most records here stay alone, and cost a slot.
class Table {
public:
    // The records to group, by their positions in record order; groups and chains refer
    // to them by their rank in that list.
    explicit Table(const std::vector<qsizetype> &positions)
        : suivant(new qsizetype[positions.size()]), positions_(positions) {
        std::size_t capacite = 1024;
        while (capacite * 7 < positions.size() * 10)
            capacite *= 2;
        redimensionner(capacite);
    }

    // A record about to join the table: its rank and the tag of its hash, whose slot is
    // already being fetched from memory.
    struct Entree {
        qsizetype position;
        quint32 etiquette;
    };
    Entree preparer(qsizetype rang, quint32 etiquette) const {
        __builtin_prefetch(&cases_[etiquette & masque_]);
        return Entree{rang, etiquette};
    }

    // The record joins the group of its key, or the record alone with its key, or takes a
    // slot alone. Its bytes are read only when its tag meets one in the table.
    void ajouter(const ListeFiches &fiches, const Entree &e, bool avecDate) {
        const auto cleDe = [&](qsizetype rang) {
            return CleDe(fiches.octets(positions_[std::size_t(rang)]), avecDate);
        };
        Cle cle;
        bool cleLue = false;
        quint32 i = e.etiquette & masque_;
        for (;; i = (i + 1) & masque_) {
            Case &c = cases_[i];
            if (c.etiquette == 0)
                break;
            if (c.etiquette != e.etiquette)
                continue;
            if (!cleLue) {
                cle = cleDe(e.position);
                cleLue = true;
            }
            const bool seule = c.ref & kSeule;
            const qsizetype premier = seule ? qsizetype(c.ref & ~kSeule) : groupes[c.ref].premier;
            if (!MemeCle(cleDe(premier), cle, replieurs_[0], replieurs_[1]))
                continue;
            suivant[e.position] = -1;
            if (seule) {
                suivant[premier] = e.position;
                c.ref = quint32(groupes.size());
                groupes.push_back(Groupe{premier, e.position, 2});
                return;
            }
            Groupe &g = groupes[c.ref];
            suivant[g.dernier] = e.position;
            g.dernier = e.position;
            ++g.nombre;
            return;
        }
        cases_[i] = Case{e.etiquette, quint32(e.position) | kSeule};
        if (++occupees_ * 10 > cases_.size() * 7)
            redimensionner(cases_.size() * 2);
    }

    std::vector<Groupe> groupes;
    // The next record of the same group, -1 at its end; set only for records of groups.
    std::unique_ptr<qsizetype[]> suivant;

private:
    static constexpr quint32 kSeule = 0x80000000u; // with the rank of a record alone
    struct Case {
        quint32 etiquette = 0;
        quint32 ref = 0; // a group, or kSeule and the rank of a record alone
    };

    void redimensionner(std::size_t capacite) {
        std::vector<Case> anciennes(capacite);
        anciennes.swap(cases_);
        masque_ = quint32(capacite - 1);
        for (const Case &c : anciennes) {
            if (c.etiquette == 0)
                continue;
            quint32 i = c.etiquette & masque_;
            while (cases_[i].etiquette != 0)
                i = (i + 1) & masque_;
            cases_[i] = c;
        }
    }

    const std::vector<qsizetype> &positions_;
    Replieur replieurs_[2]; // the names of two records compared
    std::vector<Case> cases_;
    std::size_t occupees_ = 0;
    quint32 masque_ = 0;
};

// Zeroed memory for a large table: calloc's, which the system gives already zero, page by
// page as each is first touched by a loop that yields. Not huge pages: a fault there may
// wait for the system to gather 2 MB, which held the window for 80 ms at ten million records.
class MemoireNulle {
public:
    explicit MemoireNulle(std::size_t taille) : debut_(std::calloc(taille, 1)) {
        if (!debut_)
            throw std::bad_alloc();
    }
    void *debut() const { return debut_.get(); }

private:
    struct Liberer {
        void operator()(void *p) const { std::free(p); }
    };
    std::unique_ptr<void, Liberer> debut_;
};

// The mark of a record out of the scope among the hashes, which are never 0.
constexpr quint32 kHorsPortee = 0;

// The hash kept for a record: 32 bits are enough to sort records out, since the table
// compares whole keys.
quint32 Etiquette(const Cle &cle, Replieur &replieur) {
    const quint64 h = Hacher(cle, replieur);
    return quint32(h ^ (h >> 32)) | 1u;
}

// Two bits per slot of a hash's top bits, in a space of sixteen slots or more per record: a
// hash met once, and one met twice. Equal keys have equal hashes, so every double is seen
// twice; a few records alone are too, when their hashes share a slot, and the table sets
// them apart. Both bits of a slot share a word: one fetch from memory each.
class VusDeuxFois {
public:
    explicit VusDeuxFois(qsizetype fiches) {
        while ((quint64(1) << bits_) < quint64(fiches) * 16 && bits_ < 32)
            ++bits_;
        // Tens of megabytes at ten million records: calloc takes them from the system
        // already zero, page by page as the filling loop, which yields, first touches them,
        // where a vector would write them all before the first yield.
        memoire_ = std::make_unique<MemoireNulle>((std::size_t(1) << (bits_ - 5)) * 8);
        mots_ = static_cast<quint64 *>(memoire_->debut());
    }
    void prefetch(quint32 h) const { __builtin_prefetch(&mots_[Case(h) >> 5], 1); }
    void ajouter(quint32 h) {
        const std::size_t c = Case(h);
        const unsigned bit = unsigned(c & 31) * 2;
        quint64 &mot = mots_[c >> 5];
        mot |= (((mot >> bit) & 1) << (bit + 1)) | (quint64(1) << bit);
    }
    bool deuxFois(quint32 h) const {
        const std::size_t c = Case(h);
        return (mots_[c >> 5] >> (unsigned(c & 31) * 2 + 1)) & 1;
    }

private:
    std::size_t Case(quint32 h) const { return std::size_t(h) >> (32 - bits_); }

    int bits_ = 5;
    std::unique_ptr<MemoireNulle> memoire_;
    quint64 *mots_;
};

} // namespace

qint64 CentiemesDeTaille(QStringView taille) {
    qint64 centiemes = 0;
    for (const QChar c : taille) {
        if (!c.isDigit() || c.unicode() > u'9')
            continue;
        // A text this long is no size the walker writes: it counts as nothing.
        if (centiemes > (std::numeric_limits<qint64>::max() - 9) / 10)
            return 0;
        centiemes = centiemes * 10 + (c.unicode() - u'0');
    }
    return centiemes;
}

QString StatutFinTousDoubles(const BilanTousDoubles &bilan, const QLocale &locale) {
    return QStringLiteral("Recherche terminée, ") + QString::number(bilan.groupes) +
           QStringLiteral(" groupes de doubles trouvés, ") +
           TexteCentiemes(bilan.centiemesEnTrop, locale) + QStringLiteral(" Ko en trop");
}

BilanTousDoubles RechercherTousDoubles(const Catalogue &catalogue, Contexte &contexte,
                                       const CriteresTousDoubles &criteres,
                                       SortieRecherche &sortie) {
    const TestPortee portee(criteres.portee);
    BilanTousDoubles bilan;
    contexte.TraitementActif = true;

    // A shared copy: the records stay as they were even if the list changes meanwhile.
    const ListeFiches fiches = catalogue.List2();
    DecodeurFiche decodeur;
    Replieur replieur;
    contexte.statut(QStringLiteral("Recherche de tous les doubles en cours..."));
    // Two passes: the second one's progress follows the first one's.
    const qsizetype fin = 2 * fiches.size() - 1;
    contexte.progressionPlage(0, fin);

    // First the hash of every record of the scope, then which hashes come back: most records
    // have no double, and they leave the pass here, without a place in the table. The
    // table of hashes seen is filled in a loop of its own, so that its scattered fetches
    // do not hold up the walk through the records.
    // Not filled ahead (40 MB at ten million records): the loop, which yields, writes each.
    const std::size_t n = std::size_t(fiches.size());
    const MemoireNulle memoireHachages(n * sizeof(quint32));
    quint32 *const hachages = static_cast<quint32 *>(memoireHachages.debut());
    // The passes over every record count a step every kPas records: the time, read every
    // 16 steps, is then read every few thousand records, well within a slice.
    constexpr std::size_t kPas = 16;
    for (std::size_t i = 0; i < n; ++i) {
        const QByteArrayView fiche = fiches.octets(qsizetype(i));
        const quint32 h = !portee.actif() || portee.contient(decodeur.decoder(fiche))
                              ? Etiquette(CleDe(fiche, criteres.memeDate), replieur)
                              : kHorsPortee;
        hachages[i] = h;
        if (i % kPas == kPas - 1 && !Continuer(contexte, qsizetype(i)))
            return bilan;
    }
    VusDeuxFois filtre(fiches.size());
    // Each scattered write's word is fetched kAvance hashes ahead, as each test's in the
    // next pass.
    constexpr std::size_t kAvance = 32;
    // The time is read every 16 steps: 16 blocks of 256 scattered writes, each one perhaps
    // the first touch of a page of the table, stay well within a slice.
    constexpr std::size_t kBloc = 256;
    for (std::size_t debut = 0; debut < n; debut += kBloc) {
        const std::size_t finBloc = std::min(n, debut + kBloc);
        for (std::size_t i = debut; i < finBloc; ++i) {
            if (i + kAvance < n && hachages[i + kAvance] != kHorsPortee)
                filtre.prefetch(hachages[i + kAvance]);
            if (hachages[i] != kHorsPortee)
                filtre.ajouter(hachages[i]);
        }
        if (!Continuer(contexte, fiches.size() - 1))
            return bilan;
    }

    // Then the records whose hash came back at least twice, grouped by their whole key.
    std::vector<qsizetype> candidats;
    constexpr qsizetype kLot = 16;
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kAvance < n && hachages[i + kAvance] != kHorsPortee)
            filtre.prefetch(hachages[i + kAvance]);
        if (hachages[i] != kHorsPortee && filtre.deuxFois(hachages[i]))
            candidats.push_back(qsizetype(i));
        if (i % kPas == kPas - 1 && !Continuer(contexte, fiches.size() + qsizetype(i)))
            return bilan;
    }
    Table table(candidats);
    Table::Entree lot[kLot];
    for (std::size_t debut = 0; debut < candidats.size(); debut += kLot) {
        const std::size_t finLot = std::min(candidats.size(), debut + std::size_t(kLot));
        for (std::size_t k = debut; k < finLot; ++k)
            lot[k - debut] = table.preparer(qsizetype(k), hachages[std::size_t(candidats[k])]);
        for (std::size_t k = debut; k < finLot; ++k)
            table.ajouter(fiches, lot[k - debut], criteres.memeDate);
        if (!Continuer(contexte, fin))
            return bilan;
    }

    struct Rang {
        qsizetype groupe;
        qint64 enTrop;
        QString nom;
    };
    std::vector<Rang> rangs;
    for (std::size_t g = 0; g < table.groupes.size(); ++g) {
        const Groupe &groupe = table.groupes[g];
        const VuesFiche v =
            DecouperVues(decodeur.decoder(fiches.octets(candidats[std::size_t(groupe.premier)])));
        rangs.push_back(
            Rang{qsizetype(g), CentiemesDeTaille(v.taille) * (groupe.nombre - 1), Replier(v.nom)});
    }
    std::sort(rangs.begin(), rangs.end(), [&table](const Rang &a, const Rang &b) {
        if (a.enTrop != b.enTrop)
            return a.enTrop > b.enTrop;
        if (a.nom != b.nom)
            return a.nom < b.nom;
        return table.groupes[a.groupe].premier < table.groupes[b.groupe].premier;
    });

    for (const Rang &r : rangs) {
        ++bilan.groupes;
        bilan.centiemesEnTrop += r.enTrop;
        sortie.groupe(bilan.groupes);
        for (qsizetype p = table.groupes[r.groupe].premier; p >= 0; p = table.suivant[p]) {
            sortie.fichier(fiches, candidats[std::size_t(p)]);
            ++bilan.fichiers;
        }
        if (!Continuer(contexte, fin))
            return bilan;
    }

    TerminerRecherche(contexte, StatutFinTousDoubles(bilan));
    bilan.termine = true;
    return bilan;
}
