#pragma once

#include <QByteArray>
#include <QString>

// The catalogue container: L (4 bytes, little-endian, the unpacked length) followed by
// a zlib stream of exactly those L bytes, written at the given level (callers pass 9).

// Packs the array in place; returns zlib's result code (0 on success).
int CompresserOctets(QByteArray &octets, int niveau);
// Unpacks the array in place, expecting L bytes; returns zlib's result code. Bytes after
// the stream are ignored. Never allocates from L alone.
int DecompresserOctets(QByteArray &octets, qint64 longueur);

// Outcome of a file routine: ok is false when a file could not be read or written (the
// caller reports it); code is zlib's result code.
struct ResultatConteneur {
    bool ok = false;
    int code = 0;
};

// Packs the source file into the destination, replacing it only once the new one is
// complete: a failure leaves the old destination whole.
ResultatConteneur CompresserFichier(const QString &source, const QString &destination,
                                    int niveau);
// Unpacks the container file into the destination.
ResultatConteneur DecompresserFichier(const QString &source, const QString &destination);
