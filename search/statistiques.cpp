#include "search/statistiques.h"

#include "catalogue/contexte.h"
#include "catalogue/model.h"
#include "catalogue/valeurs.h"
#include "search/vues_fiche.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <string>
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
            return entrees_[r.indice];
        }
        Extension(nom, pli_);
        auto trouvee = textes_.find(pli_);
        if (trouvee == textes_.end())
            trouvee = textes_.emplace(pli_, nouvelle(QString::fromStdU16String(pli_))).first;
        return extensions_[trouvee->second];
    }

    static constexpr quint64 kSansPaquet = ~quint64(0);

    // The extension of `longueur` bytes (at most seven), the low lanes of `mot`, the other
    // lanes zero, packed; kSansPaquet when a byte is not ASCII.
    static quint64 Paquet(quint64 mot, qsizetype longueur) {
        using namespace huit_octets;
        if ((mot & Partout(0x80)) != 0)
            return kSansPaquet;
        // A capital reaches 0x80 by 'A' and not by 'Z' + 1; below 0x80 no lane carries.
        const quint64 majuscules =
            (mot + Partout(0x80 - 'A')) & ~(mot + Partout(0x80 - 'Z' - 1)) & Partout(0x80);
        return (mot | majuscules >> 2) | quint64(longueur) << 56;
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
        const qsizetype longueur = n - 1 - point;
        if (longueur > 7)
            return kSansPaquet;
        quint64 mot = 0;
        for (qsizetype k = 0; k < longueur; ++k) {
            const char16_t u = s[point + 1 + k];
            if (u >= 0x80)
                return kSansPaquet;
            mot |= quint64(u) << (8 * k);
        }
        return Paquet(mot, longueur);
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
        entrees_ = extensions_.data();
        return extensions_.size() - 1;
    }

    QVector<TailleExtension> &extensions_;
    // Its entries, without the check for a shared copy that each access by index makes.
    TailleExtension *entrees_ = nullptr;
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

// What the pass reads of a record: a size or date below zero could not be read.
struct Lecture {
    qint64 taille = -1;
    qint64 date = -1;
    bool cleDate = false;  // date is a key of LecteurValeurs::CleDateCourante
    quint64 extension = 0; // packed, as EntreesExtensions::Paquet gives it
    QStringView nom;       // the name, when its extension does not pack
};

// The earliest and latest dates met and their records' positions, the earlier record
// among equal dates.
struct Extremes {
    qint64 min = 0, max = 0;
    qsizetype premiere = -1, derniere = -1;
    void voir(qint64 date, qsizetype position) {
        if (premiere < 0 || date < min || (date == min && position < premiere)) {
            min = date;
            premiere = position;
        }
        if (derniere < 0 || date > max || (date == max && position < derniere)) {
            max = date;
            derniere = position;
        }
    }
};

qint64 ValeurOuMoins1(const std::optional<qint64> &valeur) {
    return valeur ? *valeur : -1;
}

// The usual record, "source : /path/name.ext*size*dd/mm/yyyy hh:mm:ss", read on its UTF-8
// bytes without decoding them: every mark it looks for is ASCII. `etoile` is the place of its
// first star, `sep` its path's separator, of which one lies between the path's start and the
// star. False for any other form, and for an extension that does not pack, which then go
// through the general cut.
Q_ALWAYS_INLINE bool LectureRapide(QByteArrayView fiche, qsizetype etoile, char sep,
                                   const LecteurValeurs &lecteur, Lecture &l) {
    const char *s = fiche.data();
    const qsizetype n = fiche.size();
    if (n - etoile < 21 || s[n - 20] != '*')
        return false;
    // A date read there holds no star, so that star is the record's last one. Any other
    // form of date goes through the general cut, which reads the same text.
    l.date = lecteur.CleDateCourante(s + n - 19, 19);
    l.cleDate = true;
    if (l.date < 0)
        return false;
    const QByteArrayView taille = fiche.sliced(etoile + 1, n - 20 - etoile - 1);
    l.taille = LecteurValeurs::TailleCourante(taille.data(), taille.size());
    if (l.taille == LecteurValeurs::kAutreForme)
        l.taille = ValeurOuMoins1(lecteur.taille(taille));
    // Back from the star to the name's last dot, or to the separator before the name.
    qsizetype p = etoile - 1;
    while (s[p] != '.' && s[p] != sep)
        --p;
    if (s[p] == sep || p == etoile - 1 || s[p - 1] == sep) {
        l.extension = 0;
        return true;
    }
    // The extension's bytes, read with the star after them, and what follows.
    const qsizetype longueur = etoile - 1 - p;
    if (longueur > 7)
        return false;
    const quint64 mot = huit_octets::Mot(s + p + 1) & ((quint64(1) << (8 * longueur)) - 1);
    l.extension = EntreesExtensions::Paquet(mot, longueur);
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
    // The dates read in full, and those read as keys, apart: two scales.
    Extremes extremes, extremesCles;

    // A shared copy: the records stay as they were even if the list changes meanwhile.
    const ListeFiches fiches = catalogue.List2();
    const QByteArray sourceUtf8 = source.toUtf8();
    // Where the path of a record of the source begins: after "source : ", the record's first
    // " : " and before its first star when the name holds neither; 0 when not known so.
    const qsizetype debutChemin =
        toutes || sourceUtf8.contains(':') || sourceUtf8.contains('*') ? 0 : sourceUtf8.size() + 3;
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
        // The usual record is read on its bytes; any other form is decoded whole for the
        // general cut. A path of the source that starts with '/' after "source : " has '/'
        // for separator, and one before any name: the cut needs only the record's first star.
        // Otherwise, without a separator the name would run into the source's name.
        qsizetype etoile = -1;
        char sep = '/';
        if (debutChemin > 0 && octets.size() > debutChemin && octets[debutChemin] == '/') {
            if (const void *e = std::memchr(octets.data() + debutChemin, '*',
                                            size_t(octets.size() - debutChemin)))
                etoile = static_cast<const char *>(e) - octets.data();
        } else {
            const QByteArrayView nom = NomDeFiche(octets);
            const qsizetype debutNom = nom.data() - octets.data();
            if (debutNom > 0) {
                etoile = debutNom + nom.size();
                sep = octets[debutNom - 1];
            }
        }
        Lecture l;
        if (etoile < 0 || !LectureRapide(octets, etoile, sep, lecteur, l)) {
            const VuesFiche v = DecouperVues(decodeur.decoder(octets));
            l.taille = ValeurOuMoins1(lecteur.taille(v.taille));
            l.date = ValeurOuMoins1(lecteur.date(v.date));
            l.cleDate = false;
            l.nom = v.nom;
            l.extension = EntreesExtensions::Paquet(v.nom);
        }

        if (l.taille >= 0) {
            s.total += l.taille;
            const Gros g{l.taille, i};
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
        e.total += std::max<qint64>(l.taille, 0);

        if (l.date >= 0)
            (l.cleDate ? extremesCles : extremes).voir(l.date, i);
        else
            ++s.datesIllisibles;
    }

    // The keys' extremes among the dates: equal dates keep the earlier record.
    if (extremesCles.premiere >= 0) {
        extremes.voir(LecteurValeurs::DateDeCle(extremesCles.min), extremesCles.premiere);
        extremes.voir(LecteurValeurs::DateDeCle(extremesCles.max), extremesCles.derniere);
    }
    const qsizetype positionPremiere = extremes.premiere, positionDerniere = extremes.derniere;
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
