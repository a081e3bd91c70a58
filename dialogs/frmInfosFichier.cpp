#include "dialogs/frmInfosFichier.h"

frmInfosFichier::frmInfosFichier(General &general, QWidget *parent) : QDialog(parent) {
    Q_UNUSED(general)
}
