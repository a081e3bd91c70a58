#include "mainwindow/frmMain.h"

#include "mainwindow/General.h"

frmMain::frmMain(General &general, QWidget *parent) : QMainWindow(parent), general_(general) {
    setWindowTitle(QStringLiteral("Cartulane - Listeur de supports multimédias"));
}
