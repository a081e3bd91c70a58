/*
 * Converts between twips and pixels by multiplying then dividing, with ArrondiPair rounding the
 * exact quotient to the nearest integer, halves to even. A DPI of zero or below becomes 96.
 */
#include "application/Twips.h"

#include <QPaintDevice>

qint64 ArrondiPair(qint64 numerateur, qint64 denominateur) {
    qint64 quotient = numerateur / denominateur;
    qint64 reste = numerateur % denominateur;
    // Bring the remainder to [0, denominateur) so that the quotient is the floor.
    if (reste < 0) {
        reste += denominateur;
        --quotient;
    }
    const qint64 deuxFoisReste = 2 * reste;
    // E.g. 5/2: quotient 2, remainder 1, 2 is even, so 2; 7/2 gives 4; -5/2 floors to -3,
    // remainder 1, and rounds to -2.
    if (deuxFoisReste > denominateur || (deuxFoisReste == denominateur && quotient % 2 != 0))
        ++quotient;
    return quotient;
}

EchelleTwips::EchelleTwips(int dpiX, int dpiY)
    : dpiX_(dpiX > 0 ? dpiX : 96), dpiY_(dpiY > 0 ? dpiY : 96) {}

EchelleTwips EchelleTwips::De(const QPaintDevice &appareil) {
    return EchelleTwips(appareil.logicalDpiX(), appareil.logicalDpiY());
}

int EchelleTwips::pixelsX(qint64 twips) const {
    // At 96 DPI, 60 twips give 60*96/1440 = 4 pixels.
    return int(ArrondiPair(twips * dpiX_, kTwipsParPouce));
}

int EchelleTwips::pixelsY(qint64 twips) const {
    return int(ArrondiPair(twips * dpiY_, kTwipsParPouce));
}

int EchelleTwips::twipsX(qint64 pixels) const {
    return int(ArrondiPair(pixels * kTwipsParPouce, dpiX_));
}

int EchelleTwips::twipsY(qint64 pixels) const {
    return int(ArrondiPair(pixels * kTwipsParPouce, dpiY_));
}
