#include "dialogs/frmAbout.h"

frmAbout::frmAbout(Dialogues &dialogues, QWidget *parent) : QDialog(parent) {
    Q_UNUSED(dialogues)
}
