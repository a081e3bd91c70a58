#pragma once

#include <QtGlobal>

// The Adler-32 of the bytes, continued from `adler` (1 for none yet), as zlib's adler32()
// gives it, several times faster: a catalogue of ten million records is checked once per
// open and once per save, and zlib's own loop took a tenth of an open.
quint32 Adler32(quint32 adler, const char *octets, qsizetype taille);
