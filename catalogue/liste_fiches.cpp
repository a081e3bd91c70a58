#include "catalogue/liste_fiches.h"

#include <cstring>
#include <new>
#include <sys/mman.h>

namespace {

// Records are gathered in blocks this large; a longer record has a block of its own.
constexpr qsizetype kBloc = qsizetype(4) << 20;
// Blocks begin on a huge page: the system then maps them 2 MiB at a time, where 4 KiB
// pages would cost one fault each, a tenth of the whole time of an open.
constexpr std::size_t kGrandePage = std::size_t(2) << 20;
// Room for the length in front of the bytes: 7 bits per byte.
constexpr qsizetype kLongueurMax = 10;

} // namespace

quint64 BlocsFiches::ecrire(QByteArrayView octets) {
    const qsizetype besoin = octets.size() + kLongueurMax;
    if (blocs_.empty() || capacite_ - utilises_ < besoin) {
        capacite_ = qMax(kBloc, besoin);
        // Not zeroed: a page is touched only once records reach it.
        const std::size_t taille =
            (std::size_t(capacite_) + kGrandePage - 1) / kGrandePage * kGrandePage;
        char *bloc = static_cast<char *>(std::aligned_alloc(kGrandePage, taille));
        if (!bloc)
            throw std::bad_alloc();
        ::madvise(bloc, taille, MADV_HUGEPAGE);
        blocs_.emplace_back(bloc);
        utilises_ = 0;
    }
    const quint64 place = (quint64(blocs_.size() - 1) << 32) | quint64(utilises_);
    auto *p = reinterpret_cast<unsigned char *>(blocs_.back().get() + utilises_);
    quint64 taille = quint64(octets.size());
    do {
        *p++ = static_cast<unsigned char>((taille & 0x7F) | (taille > 0x7F ? 0x80 : 0));
        taille >>= 7;
    } while (taille != 0);
    if (!octets.isEmpty())
        std::memcpy(p, octets.data(), size_t(octets.size()));
    utilises_ = reinterpret_cast<char *>(p) + octets.size() - blocs_.back().get();
    return place;
}

ListeFiches::ListeFiches() : blocs_(std::make_shared<BlocsFiches>()) {}

QStringList ListeFiches::toList() const {
    QStringList liste;
    liste.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        liste.append(at(i));
    return liste;
}

QString ListeFiches::at(qsizetype i) const {
    const QByteArrayView utf8 = octets(i);
    QString texte(utf8.size(), Qt::Uninitialized);
    QStringDecoder decodeur = DecodeurUtf8();
    texte.truncate(decodeur.appendToBuffer(texte.data(), utf8) - texte.constData());
    return texte;
}

ListeFiches ListeFiches::vueVide() const {
    ListeFiches vue;
    vue.blocs_ = blocs_;
    return vue;
}

bool ListeFiches::egales(qsizetype i, const ListeFiches &autre, qsizetype j) const {
    if (blocs_ == autre.blocs_ && place(i) == autre.place(j))
        return true;
    return octets(i) == autre.octets(j);
}

void ListeFiches::reprendre(const ListeFiches &autre, qsizetype i) {
    if (blocs_ != autre.blocs_ && isEmpty())
        blocs_ = autre.blocs_;
    const quint64 p = autre.place(i);
    if (blocs_ == autre.blocs_ || p == kVide)
        ajouterPlace(p);
    else
        append(autre.octets(i));
}

void ListeFiches::ajouterPlace(quint64 place) {
    if (vides_ > 0) {
        places_.resize(places_.size() + vides_, kVide);
        vides_ = 0;
    }
    places_.append(place);
}

void ListeFiches::removeAt(qsizetype i) {
    if (i >= places_.size())
        --vides_;
    else
        places_.removeAt(i);
}

void ListeFiches::resize(qsizetype n) {
    if (n >= places_.size()) {
        vides_ = n - places_.size();
    } else {
        places_.resize(n);
        vides_ = 0;
    }
}

void ListeFiches::clear() {
    places_ = QVector<quint64>();
    vides_ = 0;
    blocs_ = std::make_shared<BlocsFiches>();
}
