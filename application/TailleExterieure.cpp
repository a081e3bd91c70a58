#include "application/TailleExterieure.h"

#include "application/Twips.h"

#include <QWidget>

namespace {

// A common desktop frame, in twips: 4-pixel borders and a 28-pixel title bar at 96 DPI.
constexpr int kBordTwips = 60;
constexpr int kTitreTwips = 420;

} // namespace

QMargins MargesFenetre(const QWidget &fenetre) {
    if (fenetre.windowFlags().testFlag(Qt::FramelessWindowHint) || fenetre.isFullScreen())
        return {};
    const QRect interieur = fenetre.geometry();
    const QRect exterieur = fenetre.frameGeometry();
    const QMargins reelles(interieur.left() - exterieur.left(), interieur.top() - exterieur.top(),
                           exterieur.right() - interieur.right(),
                           exterieur.bottom() - interieur.bottom());
    // A frame without a title bar is no window manager's: a bare border or nothing.
    if (fenetre.isVisible() && reelles.top() > reelles.bottom())
        return reelles;
    const EchelleTwips echelle = EchelleTwips::De(fenetre);
    const int bordX = echelle.pixelsX(kBordTwips);
    const int bordY = echelle.pixelsY(kBordTwips);
    return {bordX, bordY + echelle.pixelsY(kTitreTwips), bordX, bordY};
}

QSize TailleInterieure(const QWidget &fenetre, const QSize &exterieure) {
    const QMargins marges = MargesFenetre(fenetre);
    return exterieure.shrunkBy(marges).expandedTo(QSize(0, 0));
}

QSize TailleExterieure(const QWidget &fenetre) {
    return fenetre.size().grownBy(MargesFenetre(fenetre));
}
