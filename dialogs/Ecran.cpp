#include "dialogs/Ecran.h"

#include "application/TailleExterieure.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void CentrerSurEcran(QWidget *fenetre) {
    const QScreen *ecran = fenetre->screen();
    if (ecran == nullptr)
        ecran = QGuiApplication::primaryScreen();
    if (ecran == nullptr)
        return;
    // The frame counts, whether or not the window manager has told its size yet.
    QRect cadre(QPoint(), TailleExterieure(*fenetre));
    cadre.moveCenter(ecran->availableGeometry().center());
    fenetre->move(cadre.topLeft());
}
