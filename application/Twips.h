#pragma once

#include <QtGlobal>

class QPaintDevice;

// Twips are 1/1440 inch: the unit of the main window's places and sizes and of the column
// widths kept in para.opt. They are converted at the screen's logical DPI, so that a
// place given in twips keeps its physical size whatever the screen.
constexpr int kTwipsParPouce = 1440;

// numerateur / denominateur rounded to the nearest integer, a half to the even neighbour.
// denominateur must be positive.
qint64 ArrondiPair(qint64 numerateur, qint64 denominateur);

// Conversion between twips and pixels at one logical DPI per axis.
class EchelleTwips {
public:
    explicit EchelleTwips(int dpiX = 96, int dpiY = 96);
    // The logical DPI of a widget's screen.
    static EchelleTwips De(const QPaintDevice &appareil);

    int pixelsX(qint64 twips) const;
    int pixelsY(qint64 twips) const;
    int twipsX(qint64 pixels) const;
    int twipsY(qint64 pixels) const;

private:
    int dpiX_;
    int dpiY_;
};
