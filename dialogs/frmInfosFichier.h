#pragma once

#include <QDialog>

class General;

// Properties of the file or folder in FichierSelectionne.
class frmInfosFichier : public QDialog {
    Q_OBJECT
public:
    explicit frmInfosFichier(General &general, QWidget *parent = nullptr);
};
