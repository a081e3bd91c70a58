#include <QApplication>

#include "mainwindow/Dialogues.h"
#include "mainwindow/General.h"
#include "mainwindow/Parametres.h"
#include "mainwindow/frmMain.h"

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    DialoguesQt dialogues;
    General general(dialogues, DossierParametresParDefaut());
    frmMain fenetre(general);
    fenetre.showMaximized();
    return app.exec();
}
