#include "dialogs/Ecran.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void CentrerSurEcran(QWidget *fenetre) {
    const QScreen *ecran = fenetre->screen();
    if (ecran == nullptr)
        ecran = QGuiApplication::primaryScreen();
    if (ecran == nullptr)
        return;
    QRect cadre = fenetre->frameGeometry();
    cadre.moveCenter(ecran->availableGeometry().center());
    fenetre->move(cadre.topLeft());
}
