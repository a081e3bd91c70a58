#pragma once

#include <QDialog>

class Dialogues;

// The about box.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(Dialogues &dialogues, QWidget *parent = nullptr);
};
