#include "application/Dialogues.h"
#include "application/General.h"
#include "application/Instance.h"
#include "application/Parametres.h"
#include "application/Traductions.h"
#include "mainwindow/frmMain.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Cartulane"));
    // Lets the desktop match the window with its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Cartulane"));
    InstallerTraductionsQt(app);

    DialoguesQt dialogues;
    const QString dossier = DossierParametresParDefaut();
    // A second copy is refused before anything is read or written.
    VerrouInstance verrou(dossier);
    if (!LancementAutorise(verrou, dialogues))
        return 1;

    General general(dialogues, dossier);
    LireParametres(general);
    frmMain fenetre(general);
    fenetre.Demarrer(QApplication::arguments().value(1));
    return QApplication::exec();
}
