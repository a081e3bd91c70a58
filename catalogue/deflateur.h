#pragma once

#include "catalogue/container.h"

#include <QByteArray>
#include <QByteArrayView>
#include <limits>
#include <zlib.h>

// The longest text a container can carry: L is a 32-bit signed length.
constexpr qint64 kLongueurConteneurMax = std::numeric_limits<qint32>::max();

// The level catalogue files are packed at, as compress2 at 9.
constexpr int kNiveauCatalogue = Z_BEST_COMPRESSION;

// The 4 bytes L in front of a container's stream (little-endian).
QByteArray EnteteLongueur(qint64 longueur);

// One zlib stream packed piece by piece. Its bytes equal those of compress2 on the whole
// input at the same level: deflate's output does not depend on how the input is cut as
// long as nothing is flushed before the end.
class Deflateur {
public:
    explicit Deflateur(int niveau);
    ~Deflateur();
    Deflateur(const Deflateur &) = delete;
    Deflateur &operator=(const Deflateur &) = delete;

    // zlib's code: Z_OK while the stream is sound, else the code that stopped it (an
    // unknown level gives Z_STREAM_ERROR from the start).
    int code() const { return code_; }

    // Packs one piece of input, handing every piece of packed output to the receiver.
    // False, and the stream is spoilt, on a zlib error or when the receiver refuses.
    bool ajouter(QByteArrayView entree, const PuitsOctets &puits);
    // Ends the stream, handing the last packed bytes to the receiver. False as above.
    bool terminer(const PuitsOctets &puits);

private:
    bool deflater(QByteArrayView entree, int vidage, const PuitsOctets &puits);

    z_stream z_{};
    bool initialise_ = false;
    int code_ = Z_OK;
    QByteArray sortie_;
};
