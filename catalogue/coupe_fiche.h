#pragma once

#include <QByteArrayView>
#include <cstring>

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

inline CoupeFiche CouperFiche(QByteArrayView fiche) {
    const char *s = fiche.data();
    const qsizetype n = fiche.size();
    const void *etoile = n > 0 ? std::memchr(s, '*', size_t(n)) : nullptr;
    CoupeFiche c{etoile ? static_cast<const char *>(etoile) - s : n, 0, '\\'};
    for (qsizetype p = 1; p + 1 < c.finCle; ++p)
        if (s[p] == ':' && s[p - 1] == ' ' && s[p + 1] == ' ') {
            c.debutChemin = p + 2;
            break;
        }
    if (c.debutChemin < c.finCle && s[c.debutChemin] == '/')
        c.separateur = '/';
    return c;
}
