#include "search/statistiques.h"

#include "catalogue/contexte.h"
#include "catalogue/model.h"
#include "catalogue/valeurs.h"
#include "search/vues_fiche.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <string>
#include <type_traits>
#include <unordered_map>

namespace {

// A large file met so far: its size and its record's position.
struct Gros {
    qint64 taille;
    qsizetype position;
    // Larger first; among equals, the earlier record first.
    bool avant(const Gros &autre) const {
        return taille != autre.taille ? taille > autre.taille : position < autre.position;
    }
};

// The extension of a name, case folded into `pli`: the text after its last dot, when that
// dot is neither the first nor the last character (".profile" has none).
void Extension(QStringView nom, std::u16string &pli) {
    pli.clear();
    const qsizetype point = nom.lastIndexOf(QLatin1Char('.'));
    if (point <= 0 || point == nom.size() - 1)
        return;
    for (const QChar c : nom.mid(point + 1)) {
        const char16_t u = c.unicode();
        pli.push_back(u < 0x80 ? (u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u)
                               : char16_t(c.toCaseFolded().unicode()));
    }
}

// The entry of each extension in the statistics. Nearly every extension is a few ASCII
// letters: those are packed into one number, its length in the top byte, and found without
// building a string; the others go by their folded text.
class EntreesExtensions {
public:
    explicit EntreesExtensions(QVector<TailleExtension> &extensions) : extensions_(extensions) {}

    // The entry of the extension packed as `cle` (Paquet); the extension of `nom` when it
    // does not pack.
    TailleExtension &entree(QStringView nom, quint64 cle) {
        if (cle != kSansPaquet) {
            Recente &r = recentes_[(cle * 0x9E3779B97F4A7C15ull) >> 60];
            if (r.indice < 0 || r.cle != cle) {
                auto trouvee = paquets_.constFind(cle);
                if (trouvee == paquets_.cend())
                    trouvee = paquets_.insert(cle, nouvelle(Depaqueter(cle)));
                r = Recente{cle, *trouvee};
            }
            return extensions_[r.indice];
        }
        Extension(nom, pli_);
        auto trouvee = textes_.find(pli_);
        if (trouvee == textes_.end())
            trouvee = textes_.emplace(pli_, nouvelle(QString::fromStdU16String(pli_))).first;
        return extensions_[trouvee->second];
    }

    static constexpr quint64 kSansPaquet = ~quint64(0);

    // The extension of the characters (UTF-16 units or UTF-8 bytes) s[point + 1, fin)
    // packed, kSansPaquet when it does not fit.
    template <typename Car> static quint64 Paquet(const Car *s, qsizetype point, qsizetype fin) {
        const qsizetype longueur = fin - 1 - point;
        if (longueur > 7)
            return kSansPaquet;
        quint64 cle = quint64(longueur) << 56;
        for (qsizetype k = 0; k < longueur; ++k) {
            char16_t u = char16_t(std::make_unsigned_t<Car>(s[point + 1 + k]));
            if (u >= 0x80)
                return kSansPaquet;
            if (u >= u'A' && u <= u'Z')
                u += u'a' - u'A';
            cle |= quint64(u) << (8 * k);
        }
        return cle;
    }

    // The extension of a name packed, 0 for none, kSansPaquet when it does not fit.
    static quint64 Paquet(QStringView nom) {
        const char16_t *s = nom.utf16();
        const qsizetype n = nom.size();
        qsizetype point = n - 1;
        while (point > 0 && s[point] != u'.')
            --point;
        if (point <= 0 || point == n - 1)
            return 0;
        return Paquet(s, point, n);
    }

private:
    // The text of a packed extension: its letters, already folded.
    static QString Depaqueter(quint64 cle) {
        QString texte;
        for (quint64 k = 0; k < (cle >> 56); ++k)
            texte.append(QChar(char16_t((cle >> (8 * k)) & 0xFF)));
        return texte;
    }
    qsizetype nouvelle(const QString &extension) {
        extensions_.append(TailleExtension{extension, 0, 0});
        return extensions_.size() - 1;
    }

    QVector<TailleExtension> &extensions_;
    QHash<quint64, qsizetype> paquets_;
    std::unordered_map<std::u16string, qsizetype> textes_;
    std::u16string pli_;
    // The entries met last, by a few bits of their packed key: most lookups end here.
    struct Recente {
        quint64 cle = 0;
        qsizetype indice = -1;
    };
    Recente recentes_[16];
};

// What the pass reads of a record.
struct Lecture {
    std::optional<qint64> taille;
    std::optional<qint64> date;
    quint64 extension = 0; // packed, as EntreesExtensions::Paquet gives it
    QStringView nom;       // the name, when its extension does not pack
};

// The usual record, "source : /path/name.ext*size*dd/mm/yyyy hh:mm:ss", read on its UTF-8
// bytes without decoding them: every mark it looks for is ASCII. `fin` is the record from
// the separator before its name, `etoile` the place there of its first star. False for any
// other form, and for an extension that does not pack, which then go through the general cut.
bool LectureRapide(QByteArrayView fin, qsizetype etoile, const LecteurValeurs &lecteur,
                   Lecture &l) {
    const char *s = fin.data();
    const qsizetype n = fin.size();
    if (n - etoile < 21 || s[n - 20] != '*')
        return false;
    // A date read there holds no star, so that star is the record's last one.
    l.date = lecteur.date(fin.sliced(n - 19));
    if (!l.date)
        return false;
    const char sep = s[0];
    qsizetype p = etoile - 1;
    while (s[p] != '.' && s[p] != sep)
        --p;
    l.taille = lecteur.taille(fin.sliced(etoile + 1, n - 20 - etoile - 1));
    if (s[p] == sep || p == etoile - 1 || s[p - 1] == sep) {
        l.extension = 0;
        return true;
    }
    l.extension = EntreesExtensions::Paquet(s, p, etoile);
    return l.extension != EntreesExtensions::kSansPaquet;
}

} // namespace

BilanStatistiques CalculerStatistiques(const Catalogue &catalogue, const QString &source,
                                       Contexte &contexte, const QLocale &locale) {
    BilanStatistiques bilan;
    StatistiquesSource &s = bilan.statistiques;
    const LecteurValeurs lecteur(locale);
    const bool toutes = source.isEmpty();

    for (qsizetype k = 0; k < catalogue.nombreNoeuds(); ++k)
        if (toutes || AppartientASource(catalogue.noeud(k).cle, source))
            ++s.dossiers;

    // Heap of the largest files so far, its top the smallest of them.
    std::vector<Gros> gros;
    const auto plusPetitEnHaut = [](const Gros &a, const Gros &b) { return a.avant(b); };
    EntreesExtensions extensions(s.extensions);
    qint64 datePremiere = 0, dateDerniere = 0;
    qsizetype positionPremiere = -1, positionDerniere = -1;

    // A shared copy: the records stay as they were even if the list changes meanwhile.
    const ListeFiches fiches = catalogue.List2();
    const QByteArray sourceUtf8 = source.toUtf8();
    DecodeurFiche decodeur;
    contexte.progressionPlage(0, fiches.size() - 1);
    for (qsizetype i = 0; i < fiches.size(); ++i) {
        if (contexte.finTranche()) {
            contexte.progression(i);
            contexte.ceder();
            if (!contexte.TraitementActif)
                return bilan;
        }
        const QByteArrayView octets = fiches.octets(i);
        if (!toutes && !AppartientASource(octets, sourceUtf8))
            continue;
        ++s.fichiers;
        // The usual record is read on its bytes from the separator before its name; any
        // other form is decoded whole for the general cut. Without a separator the name
        // would run into the source's name.
        const QByteArrayView nom = NomDeFiche(octets);
        const qsizetype debutNom = nom.data() - octets.data();
        Lecture l;
        if (debutNom == 0 ||
            !LectureRapide(octets.sliced(debutNom - 1), nom.size() + 1, lecteur, l)) {
            const VuesFiche v = DecouperVues(decodeur.decoder(octets));
            l.taille = lecteur.taille(v.taille);
            l.date = lecteur.date(v.date);
            l.nom = v.nom;
            l.extension = EntreesExtensions::Paquet(v.nom);
        }

        const std::optional<qint64> taille = l.taille;
        if (taille) {
            s.total += *taille;
            const Gros g{*taille, i};
            if (gros.size() < size_t(kNombrePlusGros)) {
                gros.push_back(g);
                std::push_heap(gros.begin(), gros.end(), plusPetitEnHaut);
            } else if (g.avant(gros.front())) {
                std::pop_heap(gros.begin(), gros.end(), plusPetitEnHaut);
                gros.back() = g;
                std::push_heap(gros.begin(), gros.end(), plusPetitEnHaut);
            }
        } else {
            ++s.taillesIllisibles;
        }

        TailleExtension &e = extensions.entree(l.nom, l.extension);
        ++e.nombre;
        e.total += taille.value_or(0);

        if (const std::optional<qint64> date = l.date) {
            if (positionPremiere < 0 || *date < datePremiere) {
                datePremiere = *date;
                positionPremiere = i;
            }
            if (positionDerniere < 0 || *date > dateDerniere) {
                dateDerniere = *date;
                positionDerniere = i;
            }
        } else {
            ++s.datesIllisibles;
        }
    }

    if (positionPremiere >= 0) {
        s.datePremiere = DecouperVues(fiches.at(positionPremiere)).date.toString();
        s.dateDerniere = DecouperVues(fiches.at(positionDerniere)).date.toString();
    }
    std::sort(gros.begin(), gros.end(), [](const Gros &a, const Gros &b) { return a.avant(b); });
    for (const Gros &g : gros)
        s.plusGros.append(LigneFichier(fiches.at(g.position)));
    std::sort(s.extensions.begin(), s.extensions.end(),
              [](const TailleExtension &a, const TailleExtension &b) {
                  if (a.total != b.total)
                      return a.total > b.total;
                  if (a.nombre != b.nombre)
                      return a.nombre > b.nombre;
                  return a.extension < b.extension;
              });
    bilan.termine = true;
    return bilan;
}

QString NomExtension(const QString &extension) {
    return extension.isEmpty() ? QStringLiteral("(sans extension)") : QLatin1Char('.') + extension;
}
