#include "search/tous_doubles.h"

#include "catalogue/contexte.h"
#include "catalogue/model.h"
#include "search/comparaison.h"
#include "search/parcours.h"
#include "search/vues_fiche.h"

#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace {

inline char16_t Plier(QStringView texte, qsizetype i) {
    const char16_t c = texte.utf16()[i];
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
    return PlierUnite(texte, i);
}

// The name in its composed form: the name itself when it surely is, else a copy in tampon.
QStringView Compose(QStringView nom, QString &tampon) {
    if (ComposeSansDoute(nom))
        return nom;
    tampon = nom.toString().normalized(QString::NormalizationForm_C);
    return tampon;
}

// The hash of a key: its units gathered four by four into 64-bit words, each word mixed in.
class Hachage {
public:
    void mot(quint64 w) {
        h_ ^= w;
        h_ *= 0x9E3779B97F4A7C15ULL;
        h_ ^= h_ >> 32;
    }
    void unite(char16_t c) {
        mot_ |= quint64(c) << (16 * n_);
        if (++n_ == 4)
            vider();
    }
    // Ends a field: what is left of its last word, then its length, so that "ab"+"c"
    // and "a"+"bc" differ.
    void finChamp(qsizetype longueur) {
        vider();
        mot(quint64(longueur) | (quint64(1) << 63));
    }
    quint64 valeur() const { return h_; }

private:
    void vider() {
        if (n_ > 0)
            mot(mot_);
        mot_ = 0;
        n_ = 0;
    }
    quint64 h_ = 0x243F6A8885A308D3ULL;
    quint64 mot_ = 0;
    int n_ = 0;
};

// Folds a name, in its composed form, into the hash. Four ASCII units at a time go through
// one word test and a lowercase made by bit operations; any other unit, one by one, gives
// the same words. A unit from U+0300 up may take part in a composition: the name is then
// hashed again in its composed form.
void HacherNom(QStringView nom, Hachage &h, bool compose = false) {
    const Hachage debut = h;
    const char16_t *s = nom.utf16();
    const qsizetype n = nom.size();
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        quint64 w;
        std::memcpy(&w, s + i, sizeof w);
        if (w & 0xFF80FF80FF80FF80ULL)
            break;
        // Bit 7 of a lane is set by the first sum when the unit is 'A' or above, by the
        // second when it is above 'Z'; the difference adds 0x20 to the capitals.
        const quint64 auMoinsA = w + 0x003F003F003F003FULL;
        const quint64 apresZ = w + 0x0025002500250025ULL;
        h.mot(w | (((auMoinsA & ~apresZ) & 0x0080008000800080ULL) >> 2));
    }
    for (; i < n; ++i) {
        if (!compose && s[i] >= 0x300) {
            h = debut;
            HacherNom(nom.toString().normalized(QString::NormalizationForm_C), h, true);
            return;
        }
        h.unite(Plier(nom, i));
    }
    h.finChamp(n);
}

// A text compared as it is: its units four by four, then the rest one by one.
void HacherBrut(QStringView texte, Hachage &h) {
    const char16_t *s = texte.utf16();
    const qsizetype n = texte.size();
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        quint64 w;
        std::memcpy(&w, s + i, sizeof w);
        h.mot(w);
    }
    for (; i < n; ++i)
        h.unite(s[i]);
    h.finChamp(n);
}

// What groups a record: its name, size and (when dates count) date.
struct Cle {
    QStringView nom;
    QStringView taille;
    QStringView date;
};

Cle CleDe(QStringView fiche, bool avecDate) {
    VuesFiche v = DecouperVues(fiche);
    return Cle{v.nom, v.taille, avecDate ? v.date : QStringView()};
}

quint64 Hacher(const Cle &cle) {
    Hachage h;
    HacherNom(cle.nom, h);
    HacherBrut(cle.taille, h);
    HacherBrut(cle.date, h);
    return h.valeur();
}

bool MemeNom(QStringView a, QStringView b) {
    QString tamponA, tamponB;
    a = Compose(a, tamponA);
    b = Compose(b, tamponB);
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (Plier(a, i) != Plier(b, i))
            return false;
    return true;
}

bool MemeCle(const Cle &a, const Cle &b) {
    return a.taille == b.taille && a.date == b.date && MemeNom(a.nom, b.nom);
}

// A group of records with one key, chained in record order through Table::suivant.
struct Groupe {
    qsizetype premier;
    qsizetype dernier;
    qsizetype nombre;
};

// Open addressing on a 32-bit tag of the hash, which also gives the slot: the table
// grows without going back to the records.
class Table {
public:
    // The records to group, by their positions in record order; groups and chains refer
    // to them by their rank in that list.
    explicit Table(const std::vector<qsizetype> &positions)
        : suivant(positions.size(), -1), positions_(positions) {
        std::size_t capacite = 1024;
        while (capacite * 7 < positions.size() * 10)
            capacite *= 2;
        redimensionner(capacite);
        groupes.reserve(positions.size());
    }

    // A record about to join the table: its key and the tag of its hash, whose slot is
    // already being fetched from memory.
    // The key's views point into the decoder given to preparer().
    struct Entree {
        qsizetype position;
        Cle cle;
        quint32 etiquette;
    };
    Entree preparer(const ListeFiches &fiches, qsizetype rang, quint32 etiquette, bool avecDate,
                    DecodeurFiche &decodeur) const {
        __builtin_prefetch(&cases_[etiquette & masque_]);
        return Entree{
            rang, CleDe(decodeur.decoder(fiches.octets(positions_[std::size_t(rang)])), avecDate),
            etiquette};
    }

    // The record joins the group of its key, made when the key is new.
    void ajouter(const ListeFiches &fiches, const Entree &e, bool avecDate) {
        quint32 i = e.etiquette & masque_;
        for (;; i = (i + 1) & masque_) {
            Case &c = cases_[i];
            if (c.etiquette == 0)
                break;
            if (c.etiquette != e.etiquette)
                continue;
            Groupe &g = groupes[c.groupe];
            const QStringView premier =
                decodeur_.decoder(fiches.octets(positions_[std::size_t(g.premier)]));
            if (!MemeCle(CleDe(premier, avecDate), e.cle))
                continue;
            suivant[g.dernier] = e.position;
            g.dernier = e.position;
            ++g.nombre;
            return;
        }
        cases_[i] = Case{e.etiquette, quint32(groupes.size())};
        groupes.push_back(Groupe{e.position, e.position, 1});
        if (qsizetype(groupes.size()) * 10 > qsizetype(cases_.size()) * 7)
            redimensionner(cases_.size() * 2);
    }

    std::vector<Groupe> groupes;
    std::vector<qsizetype> suivant; // next record of the same group, -1 at its end

private:
    struct Case {
        quint32 etiquette = 0;
        quint32 groupe = 0;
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
    DecodeurFiche decodeur_; // the first record of a group, compared
    std::vector<Case> cases_;
    quint32 masque_ = 0;
};

// The mark of a record out of the scope among the hashes, which are never 0.
constexpr quint32 kHorsPortee = 0;

// The hash kept for a record: 32 bits are enough to sort records out, since the table
// compares whole keys.
quint32 Etiquette(const Cle &cle) {
    const quint64 h = Hacher(cle);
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
        mots_.reset(static_cast<quint64 *>(std::calloc(std::size_t(1) << (bits_ - 5), 8)));
        if (!mots_)
            throw std::bad_alloc();
    }
    void prefetch(quint32 h) const { __builtin_prefetch(&mots_[Case(h) >> 5]); }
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

    struct Liberer {
        void operator()(quint64 *p) const { std::free(p); }
    };
    int bits_ = 5;
    std::unique_ptr<quint64[], Liberer> mots_;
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
    const std::unique_ptr<quint32[]> hachages(new quint32[n]);
    for (qsizetype i = 0; i < fiches.size(); ++i) {
        const QStringView fiche = decodeur.decoder(fiches.octets(i));
        hachages[std::size_t(i)] =
            portee.contient(fiche) ? Etiquette(CleDe(fiche, criteres.memeDate)) : kHorsPortee;
        if (!Continuer(contexte, i))
            return bilan;
    }
    VusDeuxFois filtre(fiches.size());
    // The time is read every 16 steps: 16 blocks of 256 scattered writes, each one perhaps
    // the first touch of a page of the table, stay well within a slice.
    constexpr std::size_t kBloc = 256;
    for (std::size_t debut = 0; debut < n; debut += kBloc) {
        const std::size_t finBloc = std::min(n, debut + kBloc);
        for (std::size_t i = debut; i < finBloc; ++i)
            if (hachages[i] != kHorsPortee)
                filtre.ajouter(hachages[i]);
        if (!Continuer(contexte, fiches.size() - 1))
            return bilan;
    }

    // Then the records whose hash came back at least twice, grouped by their whole key.
    std::vector<qsizetype> candidats;
    constexpr qsizetype kLot = 16;
    for (qsizetype i = 0; i < fiches.size(); ++i) {
        if (i + kLot < fiches.size() && hachages[std::size_t(i + kLot)] != kHorsPortee)
            filtre.prefetch(hachages[std::size_t(i + kLot)]);
        const quint32 h = hachages[std::size_t(i)];
        if (h != kHorsPortee && filtre.deuxFois(h))
            candidats.push_back(i);
        if (!Continuer(contexte, fiches.size() + i))
            return bilan;
    }
    Table table(candidats);
    Table::Entree lot[kLot];
    DecodeurFiche decodeurs[kLot];
    for (std::size_t debut = 0; debut < candidats.size(); debut += kLot) {
        const std::size_t finLot = std::min(candidats.size(), debut + std::size_t(kLot));
        for (std::size_t k = debut; k < finLot; ++k)
            lot[k - debut] =
                table.preparer(fiches, qsizetype(k), hachages[std::size_t(candidats[k])],
                               criteres.memeDate, decodeurs[k - debut]);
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
        if (groupe.nombre < 2)
            continue;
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
