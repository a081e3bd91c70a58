/*
 * Paints the button as usual, then adds the style's focus frame only while it both holds the focus
 * and is marked as the default button.
 */
#include "application/BoutonParDefaut.h"

#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

void BoutonParDefaut::paintEvent(QPaintEvent *event) {
    QPushButton::paintEvent(event);
    QStyleOptionButton bouton;
    initStyleOption(&bouton);
    if (!hasFocus() || !(bouton.features & QStyleOptionButton::DefaultButton))
        return;
    QStylePainter peintre(this);
    QStyleOptionFocusRect cadre;
    cadre.initFrom(this);
    // The frame goes where the style places a push button's focus rectangle, computed from this
    // button's own options.
    cadre.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &bouton, this);
    cadre.backgroundColor = palette().color(QPalette::Button);
    peintre.drawPrimitive(QStyle::PE_FrameFocusRect, cadre);
}
