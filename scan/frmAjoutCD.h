#pragma once

#include <QDialog>

class General;

// The add-source dialog: chooses a drive or folder and a source name, then runs the walker in the main window's busy state.
class frmAjoutCD : public QDialog {
    Q_OBJECT
public:
    explicit frmAjoutCD(General &general, QWidget *parent = nullptr);
};
