#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

class Contexte;
class QFile;
class QIODevice;

// The catalogue container: L (4 bytes, little-endian, the unpacked length, 32-bit signed)
// followed by one zlib stream of exactly those L bytes at the given level (callers pass 9),
// which uncompress reads. Readers ignore anything after the end of the stream.
//
// Unpacking never produces more than the buffer a reader sized from L would hold
// (L + L/100 + 12 bytes), and never allocates from L: it inflates by pieces. Result codes
// follow zlib's uncompress: Z_OK (0) for a whole stream, Z_BUF_ERROR when the stream holds
// more than that buffer (the output then stops at its size), Z_DATA_ERROR for a damaged or
// truncated stream (the output holds what came before the damage).

// Packs the array in place as compress2 does; returns zlib's result code (0 on success).
int CompresserOctets(QByteArray &octets, int niveau);
// Unpacks the array in place, expecting L bytes; returns zlib's result code (the array
// then holds what could be unpacked). A negative L, which no container holds, gives
// Z_DATA_ERROR and leaves the array unchanged.
int DecompresserOctets(QByteArray &octets, qint64 longueur);

// Outcome of a file routine: ok is false when a file could not be opened, read or written,
// when the source is empty (or, packing, longer than L can say), or when the receiver of
// the unpacked bytes stopped; code is zlib's result code.
struct ResultatConteneur {
    bool ok = false;
    int code = 0;
};

// Packs the source file into the destination by streaming, on every core (Deflateur of
// deflateur.h): one zlib stream that uncompress reads, with CompresserOctets' bytes for a
// file of one block or less. The destination is replaced only once the new one is complete
// (QSaveFile): a failure leaves the old destination whole, and a destination that is not
// writable is refused. With a context, the progress runs over the source's bytes and
// events run every few milliseconds; the packing cannot be cancelled.
ResultatConteneur CompresserFichier(const QString &source, const QString &destination, int niveau,
                                    Contexte *contexte = nullptr);
// Unpacks the container file into the destination file (created or truncated). After a
// zlib error the destination holds what could be unpacked and ok stays true.
ResultatConteneur DecompresserFichier(const QString &source, const QString &destination);
// Same, into any open device (the command-line tool writes the text to stdout with it).
ResultatConteneur DecompresserVers(const QString &source, QIODevice &destination);

// Receives the unpacked bytes piece by piece; returns false to stop the unpacking (a write
// failure, a cancel), which then gives ok false.
using PuitsOctets = std::function<bool(QByteArrayView)>;
ResultatConteneur DecompresserFlux(const QString &source, const PuitsOctets &puits);
// Same, from a file opened by OuvrirEnLecture, from its first byte whatever its position.
ResultatConteneur DecompresserFlux(QFile &source, const PuitsOctets &puits);

// Opens the file for reading when the path names a regular file (a link to one is
// followed). A FIFO, a device or a folder is refused at once, never waited on. Every file
// routine above opens its source this way.
bool OuvrirEnLecture(QFile &fichier, const QString &chemin);
