// Draws the program's pictures into resources/images: every icon at 16, 24, 32, 48 and
// 64 pixels and the background of the about box at 1x and 2x; and the desktop's icons of
// the program and of its catalogues into resources/icones, a hicolor theme tree. The PNGs
// are kept in the repository; run this again after changing a drawing:
//   cmake --build BUILD --target dessiner-images && BUILD/resources/dessiner-images
//   resources/images resources/icones
#include <QConicalGradient>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

using Dessin = std::function<void(QPainter &)>;

// A gradient that varies only along y, with c1 at haut and c2 at bas. Its coordinates are in the
// painter's units, so it scales with the drawing like the shapes.
QLinearGradient Vertical(qreal haut, qreal bas, const QColor &c1, const QColor &c2) {
    QLinearGradient g(0, haut, 0, bas);
    g.setColorAt(0, c1);
    g.setColorAt(1, c2);
    return g;
}

// A default QColor is invalid and leaves the shape without an outline. The pen and brush stay set
// on the painter afterwards, so callers that draw lines next set their own pen first.
void Remplir(QPainter &p, const QPainterPath &forme, const QBrush &fond, const QColor &trait,
             qreal largeur = 1.0) {
    p.setPen(trait.isValid() ? QPen(trait, largeur, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)
                             : QPen(Qt::NoPen));
    p.setBrush(fond);
    p.drawPath(forme);
}

// Takes two opposite corners rather than a size; a radius of 0 keeps square corners.
QPainterPath Rectangle(qreal x1, qreal y1, qreal x2, qreal y2, qreal rayon = 0) {
    QPainterPath c;
    c.addRoundedRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)), rayon, rayon);
    return c;
}

// The path is closed, so the outline joins the last point back to the first.
QPainterPath Polygone(std::initializer_list<QPointF> points) {
    QPainterPath c;
    c.addPolygon(QPolygonF(QVector<QPointF>(points)));
    c.closeSubpath();
    return c;
}

// ---- 32-pixel drawings ----------------------------------------------------------------

void Feuille32(QPainter &p, qreal x1 = 6.5, qreal x2 = 25.5, bool lignes = true) {
    // Edges sit on half units, so at 32 pixels a one-unit stroke covers exactly one pixel row or
    // column. The upper right corner is cut by pli units, and the second shape fills that cut with
    // the folded flap.
    const qreal y1 = 2.5, y2 = 29.5, pli = 7;
    Remplir(p, Polygone({{x1, y1}, {x2 - pli, y1}, {x2, y1 + pli}, {x2, y2}, {x1, y2}}),
            Vertical(y1, y2, QColor(255, 255, 255), QColor(226, 230, 236)), QColor(122, 128, 138));
    Remplir(p, Polygone({{x2 - pli, y1}, {x2 - pli, y1 + pli}, {x2, y1 + pli}}),
            Vertical(y1, y1 + pli, QColor(236, 238, 242), QColor(200, 205, 214)),
            QColor(122, 128, 138));
    if (lignes) {
        p.setPen(QPen(QColor(150, 170, 200), 1));
        // Text lines fall at y 12.5, 15.5, 18.5, 21.5 and 24.5; the last one ends 5 units short,
        // like the end of a paragraph.
        for (qreal y = 12.5; y < 27; y += 3)
            p.drawLine(QPointF(x1 + 3.5, y), QPointF(x2 - 3.5 - (y == 24.5 ? 5 : 0), y));
    }
}

void Dossier32(QPainter &p, bool ouvert) {
    const QColor trait(168, 116, 22);
    // The back panel, with its tab on the left, is drawn first so that the front, open or closed,
    // covers its lower part.
    Remplir(
        p, Polygone({{2.5, 26.5}, {2.5, 5.5}, {11.5, 5.5}, {14.5, 8.5}, {29.5, 8.5}, {29.5, 26.5}}),
        Vertical(5, 27, QColor(232, 178, 60), QColor(204, 142, 30)), trait);
    if (ouvert) {
        Remplir(p, Rectangle(6.5, 10.5, 26.5, 24.5),
                Vertical(10, 25, QColor(255, 255, 255), QColor(225, 228, 232)),
                QColor(150, 150, 150));
        // The open front slants to the right and reaches x 31.5, past the back's 29.5, so it looks
        // tipped forward over the sheet drawn just before it.
        Remplir(p, Polygone({{2.5, 26.5}, {7.5, 13.5}, {31.5, 13.5}, {26.5, 26.5}}),
                Vertical(13, 27, QColor(255, 226, 128), QColor(240, 184, 58)), trait);
        p.setPen(QPen(QColor(255, 244, 200), 1));
        p.drawLine(QPointF(8.3, 14.6), QPointF(30, 14.6));
    } else {
        Remplir(p, Rectangle(2.5, 11.5, 29.5, 26.5, 1),
                Vertical(11, 27, QColor(255, 224, 122), QColor(242, 186, 60)), trait);
        p.setPen(QPen(QColor(255, 244, 200), 1));
        p.drawLine(QPointF(3.5, 12.6), QPointF(28.5, 12.6));
    }
}

// A disk drive seen from the front: a rounded metal box with a light.
void Boitier32(QPainter &p, qreal y1, qreal y2, const QColor &voyant = QColor(60, 200, 60)) {
    // The callers pick the height: 9.5 to 23.5 under a badge, 7.5 to 24.5 alone, 3.5 to 16.5 above
    // a cable, and 17.5 to 29.5 under a disc. The slot and the light always sit 3.5 units above
    // the bottom edge.
    Remplir(p, Rectangle(2.5, y1, 29.5, y2, 2.5),
            Vertical(y1, y2, QColor(222, 226, 232), QColor(150, 156, 166)), QColor(86, 92, 102));
    p.setPen(QPen(QColor(250, 250, 252), 1));
    p.drawLine(QPointF(5, y1 + 1.2), QPointF(27, y1 + 1.2));
    p.setPen(QPen(QColor(110, 116, 126), 1));
    p.drawLine(QPointF(6.5, y2 - 3.5), QPointF(18.5, y2 - 3.5));
    QRadialGradient lumiere(QPointF(24.5, y2 - 3.5), 2.5);
    lumiere.setColorAt(0, voyant.lighter(150));
    lumiere.setColorAt(1, voyant.darker(130));
    p.setPen(Qt::NoPen);
    p.setBrush(lumiere);
    p.drawEllipse(QPointF(24.5, y2 - 3.5), 1.8, 1.8);
}

void Disque32(QPainter &p, QPointF c, qreal r, qreal trait = 1) {
    // The cone starts at 30 degrees, and its first and last stops share a colour, so the sweep of
    // reflections has no seam.
    QConicalGradient reflet(c, 30);
    reflet.setColorAt(0.00, QColor(214, 222, 232));
    reflet.setColorAt(0.15, QColor(255, 244, 200));
    reflet.setColorAt(0.30, QColor(200, 236, 255));
    reflet.setColorAt(0.45, QColor(236, 206, 255));
    reflet.setColorAt(0.55, QColor(206, 214, 226));
    reflet.setColorAt(0.70, QColor(255, 255, 255));
    reflet.setColorAt(0.85, QColor(190, 240, 214));
    reflet.setColorAt(1.00, QColor(214, 222, 232));
    // trait sets the width of all three outlines. FondAPropos passes 0.25 because it scales the
    // disc about six times.
    p.setPen(QPen(QColor(110, 120, 136), trait));
    p.setBrush(reflet);
    p.drawEllipse(c, r, r);
    p.setBrush(QColor(250, 250, 252));
    p.setPen(QPen(QColor(150, 158, 170), trait));
    p.drawEllipse(c, r * 0.36, r * 0.36);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(120, 128, 140), trait));
    p.drawEllipse(c, r * 0.14, r * 0.14);
}

void Pastille(QPainter &p, QPointF c, qreal r, const QColor &clair, const QColor &fonce) {
    // The gradient's centre sits up and to the left of the circle's centre, and its radius is 1.6
    // r, so the light seems to come from the upper left.
    QRadialGradient g(c - QPointF(r * 0.4, r * 0.5), r * 1.6);
    g.setColorAt(0, clair);
    g.setColorAt(1, fonce);
    p.setPen(QPen(fonce.darker(140), 1));
    p.setBrush(g);
    p.drawEllipse(c, r, r);
}

void Plus(QPainter &p, QPointF c, qreal r) {
    Pastille(p, c, r, QColor(150, 230, 110), QColor(40, 140, 30));
    // For r = 7 the bars are about 2.9 units thick and reach 3.85 units from the centre; the flat
    // caps keep their ends square.
    p.setPen(QPen(Qt::white, r * 0.42, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(c - QPointF(r * 0.55, 0), c + QPointF(r * 0.55, 0));
    p.drawLine(c - QPointF(0, r * 0.55), c + QPointF(0, r * 0.55));
}

void Loupe(QPainter &p, QPointF c, qreal r, qreal epaisseur) {
    // At 45 degrees with y pointing down, the handle runs to the lower right. It is drawn before
    // the glass, which covers its inner end. A wide dark stroke with a narrower light one on top
    // gives the handle an edge.
    const QPointF dir(std::cos(M_PI / 4), std::sin(M_PI / 4));
    p.setPen(QPen(QColor(60, 44, 30), epaisseur * 1.9, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + dir * (r + epaisseur * 0.6), c + dir * (r * 2.15));
    p.setPen(QPen(QColor(140, 100, 60), epaisseur * 0.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + dir * (r + epaisseur * 0.9), c + dir * (r * 2.05));
    // Both stops are partly transparent, so whatever lies under the glass shows through faintly.
    QRadialGradient verre(c - QPointF(r * 0.3, r * 0.35), r * 1.2);
    verre.setColorAt(0, QColor(255, 255, 255, 235));
    verre.setColorAt(1, QColor(160, 205, 245, 220));
    p.setPen(QPen(QColor(70, 78, 92), epaisseur));
    p.setBrush(verre);
    p.drawEllipse(c, r, r);
}

void Fleche(QPainter &p, QPointF c, qreal r) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // A white arrow with no outline, pointing right. It spans from 0.55 r left of c to 0.62 r
    // right of it and 0.55 r above and below. Callers pass a point slightly right of the badge's
    // centre: 16.8 for 16, 23.8 for 23.5, and 8.5 for 8.
    p.drawPath(Polygone({{c.x() - r * 0.55, c.y() - r * 0.2},
                         {c.x(), c.y() - r * 0.2},
                         {c.x(), c.y() - r * 0.55},
                         {c.x() + r * 0.62, c.y()},
                         {c.x(), c.y() + r * 0.55},
                         {c.x(), c.y() + r * 0.2},
                         {c.x() - r * 0.55, c.y() + r * 0.2}}));
}

void Croix(QPainter &p, QPointF c, qreal r) {
    Pastille(p, c, r, QColor(255, 140, 120), QColor(190, 20, 10));
    p.setPen(QPen(Qt::white, r * 0.36, Qt::SolidLine, Qt::RoundCap));
    const qreal d = r * 0.42;
    p.drawLine(c + QPointF(-d, -d), c + QPointF(d, d));
    p.drawLine(c + QPointF(-d, d), c + QPointF(d, -d));
}

void Etoile(QPainter &p, QPointF c, qreal r) {
    QPainterPath etoile;
    for (int i = 0; i < 10; ++i) {
        // Ten vertices 36 degrees apart alternate between the full radius and 0.45 r. Starting at
        // -π/2 puts the first tip straight up.
        const qreal a = -M_PI / 2 + i * M_PI / 5;
        const qreal rr = i % 2 ? r * 0.45 : r;
        const QPointF pt = c + QPointF(std::cos(a) * rr, std::sin(a) * rr);
        if (i == 0)
            etoile.moveTo(pt);
        else
            etoile.lineTo(pt);
    }
    etoile.closeSubpath();
    QRadialGradient g(c, r);
    g.setColorAt(0, QColor(255, 255, 200));
    g.setColorAt(1, QColor(250, 190, 20));
    Remplir(p, etoile, g, QColor(190, 120, 0));
}

void Nouveau(QPainter &p) {
    // A narrower sheet, moved left, with the star over its upper right corner where the fold is.
    Feuille32(p, 5.5, 24.5);
    Etoile(p, QPointF(24, 8), 7.5);
}

void Ouvrir(QPainter &p) {
    Dossier32(p, true);
}

void Enregistrer(QPainter &p) {
    // A floppy disk: the body with a cut corner, the metal shutter with its window, then the label
    // with a red header line.
    Remplir(p, Polygone({{3.5, 3.5}, {25.5, 3.5}, {28.5, 6.5}, {28.5, 28.5}, {3.5, 28.5}}),
            Vertical(3, 29, QColor(92, 132, 206), QColor(38, 70, 146)), QColor(24, 44, 100));
    Remplir(p, Rectangle(9.5, 3.5, 23.5, 12.5),
            Vertical(3, 13, QColor(238, 240, 244), QColor(170, 176, 186)), QColor(90, 96, 108));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 84, 112));
    p.drawRect(QRectF(18, 5, 3, 6));
    Remplir(p, Rectangle(7.5, 16.5, 24.5, 28.5, 1), QColor(252, 252, 248), QColor(24, 44, 100));
    p.setPen(QPen(QColor(200, 90, 90), 1));
    p.drawLine(QPointF(9.5, 19.5), QPointF(22.5, 19.5));
    p.setPen(QPen(QColor(170, 185, 210), 1));
    p.drawLine(QPointF(9.5, 22.5), QPointF(22.5, 22.5));
    p.drawLine(QPointF(9.5, 25.5), QPointF(22.5, 25.5));
}

void Ajouter(QPainter &p) {
    Boitier32(p, 9.5, 23.5);
    Plus(p, QPointF(24, 23), 7);
}

void Rechercher(QPainter &p) {
    Loupe(p, QPointF(13, 13), 8.5, 2.2);
}

void Supprimer(QPainter &p) {
    Boitier32(p, 9.5, 23.5);
    Croix(p, QPointF(24, 23), 7);
}

void Quitter(QPainter &p) {
    // Door frame, the open door, then the way out.
    Remplir(p, Rectangle(5.5, 2.5, 21.5, 29.5), QColor(40, 40, 48), QColor(60, 44, 30));
    // The door's bottom edge goes down to 31.5, below the frame's 29.5, so the door seems to swing
    // toward the viewer.
    Remplir(p, Polygone({{5.5, 2.5}, {14.5, 5.5}, {14.5, 31.5}, {5.5, 29.5}}),
            Vertical(2, 31, QColor(196, 140, 80), QColor(140, 90, 44)), QColor(92, 58, 26));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 220, 120));
    p.drawEllipse(QPointF(12.3, 17.5), 1.1, 1.1);
    Pastille(p, QPointF(23.5, 20.5), 7.5, QColor(150, 230, 110), QColor(40, 140, 30));
    Fleche(p, QPointF(23.8, 20.5), 7.5);
}

void Racine32(QPainter &p) {
    Disque32(p, QPointF(16, 16), 13.5);
}

void Fixe(QPainter &p) {
    Boitier32(p, 7.5, 24.5);
}

void Amovible(QPainter &p) {
    // A plug on the left with two contact holes, then the stick's body overlapping the plug's
    // right end.
    Remplir(p, Rectangle(2.5, 11.5, 10.5, 20.5, 0.5),
            Vertical(11, 21, QColor(240, 242, 246), QColor(168, 174, 184)), QColor(96, 102, 112));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(80, 86, 96));
    p.drawRect(QRectF(4.5, 13.5, 2, 2));
    p.drawRect(QRectF(4.5, 16.5, 2, 2));
    Remplir(p, Rectangle(10.5, 8.5, 29.5, 23.5, 3),
            Vertical(8, 24, QColor(96, 150, 226), QColor(30, 70, 150)), QColor(20, 44, 100));
    p.setPen(QPen(QColor(170, 205, 250), 1));
    p.drawLine(QPointF(13, 10), QPointF(27, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 170, 40));
    p.drawEllipse(QPointF(25.5, 19.5), 1.5, 1.5);
}

void Reseau(QPainter &p) {
    // The box on top, a cable down from its middle to a bar, and three nodes. The middle node is
    // taller and drawn last, so it covers the point where the cable meets the bar.
    Boitier32(p, 3.5, 16.5);
    p.setPen(QPen(QColor(40, 120, 40), 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(16, 16.5), QPointF(16, 24));
    p.drawLine(QPointF(5, 24), QPointF(27, 24));
    for (const qreal x : {5.0, 27.0}) {
        Remplir(p, Rectangle(x - 3.5, 24.5, x + 3.5, 29.5, 1),
                Vertical(24, 30, QColor(120, 210, 110), QColor(40, 130, 40)), QColor(30, 90, 30));
    }
    Remplir(p, Rectangle(12.5, 21.5, 19.5, 27.5, 1),
            Vertical(21, 28, QColor(120, 210, 110), QColor(40, 130, 40)), QColor(30, 90, 30));
}

void CDROM(QPainter &p) {
    // The disc is drawn first and the box over it from y 17.5, while the disc reaches down to
    // 21.5, so the disc seems to come out of the drive; the line at 20.5 marks a slot.
    Disque32(p, QPointF(16, 11.5), 10);
    Boitier32(p, 17.5, 29.5, QColor(255, 160, 40));
    p.setPen(QPen(QColor(80, 86, 96), 1));
    p.drawLine(QPointF(6.5, 20.5), QPointF(25.5, 20.5));
}

void Indetermine(QPainter &p) {
    Boitier32(p, 12.5, 26.5, QColor(170, 170, 170));
    Pastille(p, QPointF(16, 10), 8.5, QColor(140, 190, 255), QColor(30, 80, 170));
    // The pixel size is in grid units, so the question mark scales with the icon like the shapes.
    QFont police(QStringLiteral("DejaVu Sans"));
    police.setBold(true);
    police.setPixelSize(13);
    p.setFont(police);
    p.setPen(Qt::white);
    p.drawText(QRectF(8, 2, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
}

void Atteindre32(QPainter &p) {
    Pastille(p, QPointF(16, 16), 13.5, QColor(150, 230, 110), QColor(40, 140, 30));
    Fleche(p, QPointF(16.8, 16), 13.5);
}

void Parcourir32(QPainter &p) {
    Dossier32(p, false);
    Loupe(p, QPointF(20.5, 18.5), 5.5, 1.8);
}

void Executable32(QPainter &p) {
    Remplir(p, Rectangle(2.5, 4.5, 29.5, 27.5, 1.5),
            Vertical(4, 28, QColor(248, 249, 251), QColor(214, 218, 226)), QColor(70, 80, 100));
    p.setPen(Qt::NoPen);
    // A blue title bar with a small light square at its right end.
    p.setBrush(Vertical(5, 10, QColor(80, 130, 210), QColor(34, 74, 150)));
    p.drawRect(QRectF(3, 5, 26, 5));
    p.setBrush(QColor(240, 240, 240));
    p.drawRect(QRectF(24.5, 6.5, 2, 2));
    // A cog in the window: a program, not a document.
    QPainterPath roue;
    const QPointF c(16, 19);
    // Sixteen vertices 22.5 degrees apart alternate between radius 7.2 and 5.4, giving eight
    // pointed teeth.
    for (int i = 0; i < 16; ++i) {
        const qreal a = i * M_PI / 8;
        const qreal r = (i % 2 == 0) ? 7.2 : 5.4;
        const QPointF pt = c + QPointF(std::cos(a) * r, std::sin(a) * r);
        if (i == 0)
            roue.moveTo(pt);
        else
            roue.lineTo(pt);
    }
    roue.closeSubpath();
    QPainterPath trou;
    trou.addEllipse(c, 2.2, 2.2);
    // Subtracting the circle leaves a hole in the path, so the window shows through the cog's
    // centre.
    Remplir(p, roue.subtracted(trou), Vertical(11, 27, QColor(150, 160, 176), QColor(84, 94, 110)),
            QColor(60, 66, 78));
}

void Cartulane32(QPainter &p) {
    // The program: a catalogue box of index cards with a disc in front.
    Remplir(p, Rectangle(4.5, 3.5, 22.5, 20.5, 1),
            Vertical(3, 21, QColor(255, 255, 255), QColor(220, 226, 236)), QColor(120, 128, 140));
    p.setPen(QPen(QColor(60, 110, 190), 1));
    for (const qreal y : {7.5, 10.5, 13.5})
        p.drawLine(QPointF(7.5, y), QPointF(19.5, y));
    // The box's front covers the card's lower part from y 14.5. Its handle is the small light
    // rectangle, and the disc overlaps the box's right edge.
    Remplir(p, Polygone({{2.5, 14.5}, {24.5, 14.5}, {24.5, 29.5}, {2.5, 29.5}}),
            Vertical(14, 30, QColor(66, 118, 204), QColor(26, 58, 132)), QColor(16, 36, 90));
    Remplir(p, Rectangle(9.5, 19.5, 17.5, 22.5, 1), QColor(220, 226, 236), QColor(16, 36, 90));
    Disque32(p, QPointF(23.5, 21.5), 8);
}

void Catalogue32(QPainter &p) {
    // A catalogue file: a sheet with the program's box on it.
    Feuille32(p, 4.5, 27.5, false);
    p.save();
    // At 0.62, the whole 32-unit drawing fits in about 19.8 units from (7, 9). The box's left edge
    // at 2.5 goes to 8.55 and the disc's right edge at 31.5 goes to 26.5, inside the sheet's 4.5
    // to 27.5. save and restore keep the transform from reaching later drawings.
    p.translate(7, 9);
    p.scale(0.62, 0.62);
    Cartulane32(p);
    p.restore();
}

// ---- 16-pixel drawings ----------------------------------------------------------------

void Feuille16(QPainter &p) {
    Remplir(p, Polygone({{2.5, 0.5}, {9.5, 0.5}, {13.5, 4.5}, {13.5, 15.5}, {2.5, 15.5}}),
            Vertical(0, 16, QColor(255, 255, 255), QColor(224, 228, 234)), QColor(118, 124, 134));
    Remplir(p, Polygone({{9.5, 0.5}, {9.5, 4.5}, {13.5, 4.5}}), QColor(210, 214, 222),
            QColor(118, 124, 134));
    p.setPen(QPen(QColor(150, 170, 200), 1));
    for (const qreal y : {7.5, 9.5, 11.5})
        p.drawLine(QPointF(4.5, y), QPointF(11.5, y));
}

void Dossier16(QPainter &p, bool ouvert) {
    const QColor trait(160, 110, 20);
    Remplir(p,
            Polygone({{0.5, 13.5}, {0.5, 1.5}, {5.5, 1.5}, {7.5, 3.5}, {15.5, 3.5}, {15.5, 13.5}}),
            Vertical(1, 14, QColor(232, 178, 60), QColor(204, 142, 30)), trait);
    if (ouvert) {
        Remplir(p, Rectangle(2.5, 4.5, 13.5, 11.5), QColor(250, 250, 250), QColor(150, 150, 150));
        Remplir(p, Polygone({{0.5, 13.5}, {3.5, 6.5}, {15.5, 6.5}, {12.5, 13.5}}),
                Vertical(6, 14, QColor(255, 226, 128), QColor(240, 184, 58)), trait);
    } else {
        Remplir(p, Rectangle(0.5, 5.5, 15.5, 13.5),
                Vertical(5, 14, QColor(255, 224, 122), QColor(242, 186, 60)), trait);
        p.setPen(QPen(QColor(255, 244, 200), 1));
        p.drawLine(QPointF(1.5, 6.5), QPointF(14.5, 6.5));
    }
}

void Racine16(QPainter &p) {
    // Reuses the 32 drawing at half size, with a radius of 14.5 instead of 13.5. On the 16 grid
    // the disc then has radius 7.25 around (8, 8), leaving 0.75 to the edge.
    p.save();
    p.scale(0.5, 0.5);
    Disque32(p, QPointF(16, 16), 14.5);
    p.restore();
}

void Atteindre16(QPainter &p) {
    Pastille(p, QPointF(8, 8), 7, QColor(150, 230, 110), QColor(40, 140, 30));
    Fleche(p, QPointF(8.5, 8), 7);
}

// ---- output -----------------------------------------------------------------------------

QImage Rendre(const Dessin &dessin, int grille, int taille) {
    // A new QImage holds undefined pixels, so it is cleared to transparent before drawing.
    QImage image(taille, taille, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Maps the grid onto the image. A 32 grid scales by 1.5 at 48 pixels and by 0.5 at 16; a 16
    // grid at 24 pixels also scales by 1.5.
    p.scale(qreal(taille) / grille, qreal(taille) / grille);
    dessin(p);
    return image;
}

bool Ecrire(const QImage &image, const QString &chemin) {
    // A failure is reported and returned but does not stop the program, so the remaining files are
    // still written.
    if (!image.save(chemin, "PNG")) {
        std::fprintf(stderr, "Impossible d'écrire %s\n", qPrintable(chemin));
        return false;
    }
    return true;
}

// Icons whose 16 and 24 pixel sizes have a drawing of their own on a 16 grid.
bool EcrireIcone(const QString &dossier, const char *nom, const Dessin &grand,
                 const Dessin &petit = {}) {
    bool ok = true;
    for (const int taille : {16, 24, 32, 48, 64}) {
        // An empty std::function tests false, so icons without a small drawing use the 32 grid at
        // every size. Example: racine at 24 pixels is Racine16 scaled by 1.5, and at 32 it is
        // Racine32 unscaled.
        const bool petite = taille < 32 && petit;
        const QImage image = petite ? Rendre(petit, 16, taille) : Rendre(grand, 32, taille);
        // Ecrire comes before && ok, so an earlier failure never skips the later sizes by
        // short-circuit; main uses the same order.
        ok = Ecrire(image,
                    QStringLiteral("%1/%2-%3.png").arg(dossier, QLatin1String(nom)).arg(taille)) &&
             ok;
    }
    return ok;
}

// The desktop's icon theme: DOSSIER/hicolor/NxN/GENRE/NOM.png at every size it asks for.
bool EcrireIconeTheme(const QString &dossier, const char *genre, const char *nom,
                      const Dessin &dessin) {
    bool ok = true;
    // The theme also takes 128 and 256, always drawn from the 32 grid.
    for (const int taille : {16, 24, 32, 48, 64, 128, 256}) {
        const QString sousDossier =
            QStringLiteral("%1/hicolor/%2x%2/%3").arg(dossier).arg(taille).arg(genre);
        // If mkpath fails, Ecrire is skipped for that size and ok turns false, but the loop goes
        // on to the next size.
        ok = QDir().mkpath(sousDossier) &&
             Ecrire(Rendre(dessin, 32, taille),
                    sousDossier + QLatin1Char('/') + QLatin1String(nom) + QStringLiteral(".png")) &&
             ok;
    }
    return ok;
}

void FondAPropos(QPainter &p) {
    // The box is 483 by 293 units; main scales the painter by 1 or 2 for the two files.
    const QRectF cadre(0, 0, 483, 293);
    p.fillRect(cadre, Vertical(0, 293, QColor(18, 52, 108), QColor(6, 20, 48)));
    // A soft light in the upper left whose alpha falls from 120 to 0 over 300 units.
    QRadialGradient halo(QPointF(90, 40), 300);
    halo.setColorAt(0, QColor(70, 130, 210, 120));
    halo.setColorAt(1, QColor(70, 130, 210, 0));
    p.fillRect(cadre, halo);

    // Faint index cards, the catalogue, behind everything.
    p.setPen(QPen(QColor(255, 255, 255, 14), 1));
    // Rows of almost transparent white every 12 units, from 150 to 282.
    for (int y = 150; y < 293; y += 12)
        p.drawLine(QPointF(0, y + 0.5), QPointF(483, y + 0.5));

    // A large disc in the upper right corner.
    p.save();
    p.setOpacity(0.9);
    // Read the transforms from the last step: the disc's centre (16, 16) moves to the origin, is
    // scaled so that radius 13.5 becomes 80, then lands at (392, 74). The pen width of 0.25
    // becomes about 1.5 units.
    p.translate(392, 74);
    p.scale(80.0 / 13.5, 80.0 / 13.5);
    p.translate(-16, -16);
    Disque32(p, QPointF(16, 16), 13.5, 0.25);
    p.restore();

    QFont titre(QStringLiteral("DejaVu Sans"));
    titre.setBold(true);
    titre.setPixelSize(50);
    titre.setLetterSpacing(QFont::PercentageSpacing, 96);
    p.setFont(titre);
    // The shadow is the same text drawn 3 units right and down, first and in translucent black.
    p.setPen(QColor(0, 0, 0, 110));
    p.drawText(QPointF(33, 85), QStringLiteral("Cartulane"));
    // A pen with a gradient brush colours the glyphs; the gradient spans y 40 to 85, around the
    // baseline at 82.
    QLinearGradient or_(0, 40, 0, 85);
    or_.setColorAt(0, QColor(255, 255, 255));
    or_.setColorAt(1, QColor(190, 214, 250));
    p.setPen(QPen(QBrush(or_), 1));
    p.drawText(QPointF(30, 82), QStringLiteral("Cartulane"));

    QFont sousTitre(QStringLiteral("DejaVu Sans"));
    sousTitre.setPixelSize(14);
    p.setFont(sousTitre);
    p.setPen(QColor(170, 200, 240));
    p.drawText(QPointF(33, 108), QStringLiteral("Listeur de supports multimédias"));

    // Fades from transparent at both ends to alpha 150 in the middle; the same pen draws both
    // rules.
    QLinearGradient filet(24, 0, 459, 0);
    filet.setColorAt(0, QColor(255, 255, 255, 0));
    filet.setColorAt(0.5, QColor(255, 255, 255, 150));
    filet.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(QPen(QBrush(filet), 1));
    p.drawLine(QPointF(24, 132.5), QPointF(459, 132.5));
    p.drawLine(QPointF(24, 229.5), QPointF(459, 229.5));
}

} // namespace

int main(int argc, char **argv) {
    // Created before the argument check because QGuiApplication removes Qt's own options from argc
    // and argv. It is also needed for fonts when text is drawn on a QImage.
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: dessiner-images IMAGES ICONES\n");
        return 2;
    }
    const QString dossier = QString::fromLocal8Bit(argv[1]);
    // Its result is not checked; a missing folder shows up as write errors from Ecrire.
    QDir().mkpath(dossier);
    bool ok = true;
    ok = EcrireIcone(dossier, "nouveau", Nouveau) && ok;
    ok = EcrireIcone(dossier, "ouvrir", Ouvrir, [](QPainter &p) { Dossier16(p, true); }) && ok;
    ok = EcrireIcone(dossier, "enregistrer", Enregistrer) && ok;
    ok = EcrireIcone(dossier, "ajouter", Ajouter) && ok;
    ok = EcrireIcone(dossier, "rechercher", Rechercher) && ok;
    ok = EcrireIcone(dossier, "supprimer", Supprimer) && ok;
    ok = EcrireIcone(dossier, "quitter", Quitter) && ok;
    ok = EcrireIcone(dossier, "racine", Racine32, Racine16) && ok;
    ok = EcrireIcone(
             dossier, "dossier", [](QPainter &p) { Dossier32(p, false); },
             [](QPainter &p) { Dossier16(p, false); }) &&
         ok;
    ok = EcrireIcone(
             dossier, "dossier-ouvert", [](QPainter &p) { Dossier32(p, true); },
             [](QPainter &p) { Dossier16(p, true); }) &&
         ok;
    ok = EcrireIcone(
             dossier, "fichier", [](QPainter &p) { Feuille32(p); }, Feuille16) &&
         ok;
    ok = EcrireIcone(dossier, "lecteur-amovible", Amovible) && ok;
    ok = EcrireIcone(dossier, "lecteur-fixe", Fixe) && ok;
    ok = EcrireIcone(dossier, "lecteur-reseau", Reseau) && ok;
    ok = EcrireIcone(dossier, "lecteur-cdrom", CDROM) && ok;
    ok = EcrireIcone(dossier, "lecteur-indetermine", Indetermine) && ok;
    ok = EcrireIcone(dossier, "atteindre", Atteindre32, Atteindre16) && ok;
    ok = EcrireIcone(dossier, "parcourir", Parcourir32) && ok;
    ok = EcrireIcone(dossier, "cartulane", Cartulane32) && ok;
    ok = EcrireIcone(dossier, "executable", Executable32) && ok;
    for (const int echelle : {1, 2}) {
        // RGB32 has no alpha, and FondAPropos fills the whole frame, so no clearing is needed.
        QImage fond(483 * echelle, 293 * echelle, QImage::Format_RGB32);
        QPainter p(&fond);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(echelle, echelle);
        FondAPropos(p);
        // end() finishes painting before the image is saved.
        p.end();
        ok = Ecrire(fond, dossier + (echelle == 1 ? QStringLiteral("/apropos.png")
                                                  : QStringLiteral("/apropos@2x.png"))) &&
             ok;
    }
    const QString icones = QString::fromLocal8Bit(argv[2]);
    // The application icon's name matches the desktop file name set in main.cpp; the catalogue
    // type's icon goes under mimetypes.
    ok = EcrireIconeTheme(icones, "apps", "org.example.Cartulane", Cartulane32) && ok;
    ok = EcrireIconeTheme(icones, "mimetypes", "application-x-cartulane-catalogue", Catalogue32) &&
         ok;
    // Returns 1 if any file failed, after every file was attempted; 2 is kept for the usage error.
    return ok ? 0 : 1;
}
