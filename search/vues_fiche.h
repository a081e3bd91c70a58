#pragma once

#include "catalogue/coupe_fiche.h"

#include <QByteArrayView>
#include <QStringView>
#include <cstring>

// The name, size and date of a record as views into it: the same cut as DecouperFiche,
// without building a string, for loops that examine every record. The folder key is the
// record's first LongueurCleDossier(fiche) characters (catalogue/model.h).
struct VuesFiche {
    QStringView nom;
    QStringView taille;
    QStringView date;
};

namespace vues_fiche_detail {

// Position where the path begins (after the first " : "), 0 without " : ".
inline qsizetype DebutChemin(const char16_t *s, qsizetype n) {
    for (qsizetype p = 1; p + 1 < n; ++p)
        if (s[p] == u':' && s[p - 1] == u' ' && s[p + 1] == u' ')
            return p + 2;
    return 0;
}

// Position of the last separator of the path of a key, or -1 when its path has none.
// The separator is '/' when the path begins with '/', '\' otherwise.
inline qsizetype DernierSeparateur(QStringView cle) {
    const char16_t *s = reinterpret_cast<const char16_t *>(cle.utf16());
    const qsizetype n = cle.size();
    const qsizetype debut = DebutChemin(s, n);
    const char16_t sep = debut < n && s[debut] == u'/' ? u'/' : u'\\';
    for (qsizetype p = n - 1; p >= debut; --p)
        if (s[p] == sep)
            return p;
    return -1;
}

} // namespace vues_fiche_detail

// The name of the file of a record; *finCle receives the length of its key (the part
// before the first star).
inline QStringView NomDeFiche(QStringView fiche, qsizetype *finCle = nullptr) {
    const qsizetype etoile = fiche.indexOf(QLatin1Char('*'));
    const QStringView cle = etoile < 0 ? fiche : fiche.left(etoile);
    if (finCle)
        *finCle = cle.size();
    return cle.mid(vues_fiche_detail::DernierSeparateur(cle) + 1);
}

// The same cut on the UTF-8 bytes of a record: every mark it looks for is ASCII, one byte
// that no other character's bytes hold, so the name's bytes are those of the name.
inline QByteArrayView NomDeFiche(QByteArrayView fiche) {
    const char *s = fiche.data();
    const CoupeFiche c = CouperFiche(fiche);
    const void *dernier = c.finCle > c.debutChemin ? ::memrchr(s + c.debutChemin, c.separateur,
                                                               size_t(c.finCle - c.debutChemin))
                                                   : nullptr;
    const qsizetype debutNom = dernier ? static_cast<const char *>(dernier) - s + 1 : 0;
    return fiche.sliced(debutNom, c.finCle - debutNom);
}

// The size and date of a record whose key is finCle characters long.
inline void TailleEtDate(QStringView fiche, qsizetype finCle, VuesFiche &v) {
    if (finCle >= fiche.size())
        return;
    const char16_t *s = reinterpret_cast<const char16_t *>(fiche.utf16());
    qsizetype etoile2 = fiche.size() - 1;
    while (s[etoile2] != u'*')
        --etoile2;
    // With a single star both fields run to the end, as DecouperFiche cuts them.
    v.taille = fiche.mid(finCle + 1, etoile2 - finCle - 1);
    v.date = fiche.mid(etoile2 + 1);
}

inline VuesFiche DecouperVues(QStringView fiche) {
    VuesFiche v;
    qsizetype finCle = 0;
    v.nom = NomDeFiche(fiche, &finCle);
    TailleEtDate(fiche, finCle, v);
    return v;
}
