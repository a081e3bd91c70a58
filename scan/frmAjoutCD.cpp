/*
 * Constructs the dialog on its parent and makes no use of the General given.
 */
#include "scan/frmAjoutCD.h"

frmAjoutCD::frmAjoutCD(General &general, QWidget *parent) : QDialog(parent) {
    Q_UNUSED(general)
}
