#include "catalogue/deflateur.h"

#include <QtEndian>

namespace {

constexpr qsizetype kPieceSortie = 256 * 1024;

} // namespace

QByteArray EnteteLongueur(qint64 longueur) {
    QByteArray octets(4, Qt::Uninitialized);
    qToLittleEndian(qint32(longueur), octets.data());
    return octets;
}

Deflateur::Deflateur(int niveau) : sortie_(kPieceSortie, Qt::Uninitialized) {
    code_ = deflateInit(&z_, niveau);
    initialise_ = code_ == Z_OK;
}

Deflateur::~Deflateur() {
    if (initialise_)
        deflateEnd(&z_);
}

bool Deflateur::ajouter(QByteArrayView entree, const PuitsOctets &puits) {
    return deflater(entree, Z_NO_FLUSH, puits);
}

bool Deflateur::terminer(const PuitsOctets &puits) {
    return deflater(QByteArrayView(), Z_FINISH, puits);
}

bool Deflateur::deflater(QByteArrayView entree, int vidage, const PuitsOctets &puits) {
    if (code_ != Z_OK)
        return false;
    z_.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(entree.data()));
    z_.avail_in = uInt(entree.size());
    for (;;) {
        z_.next_out = reinterpret_cast<Bytef *>(sortie_.data());
        z_.avail_out = uInt(sortie_.size());
        const int r = deflate(&z_, vidage);
        if (r == Z_STREAM_ERROR) {
            code_ = r;
            return false;
        }
        const qsizetype produit = sortie_.size() - qsizetype(z_.avail_out);
        if (produit > 0 && !puits(QByteArrayView(sortie_.constData(), produit))) {
            code_ = Z_ERRNO;
            return false;
        }
        // Without Z_FINISH the piece is taken once the output was not filled; with it, once
        // the stream ended.
        if (vidage == Z_FINISH ? r == Z_STREAM_END : z_.avail_out != 0)
            return true;
    }
}
