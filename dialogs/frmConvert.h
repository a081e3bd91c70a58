#pragma once

#include <QDialog>

class Dialogues;

// Converts 1.0 catalogue files to the 1.1 container.
class frmConvert : public QDialog {
    Q_OBJECT
public:
    explicit frmConvert(Dialogues &dialogues, QWidget *parent = nullptr);
};
