#include "dialogs/frmConvert.h"

frmConvert::frmConvert(Dialogues &dialogues, QWidget *parent) : QDialog(parent) {
    Q_UNUSED(dialogues)
}
