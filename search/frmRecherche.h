#pragma once

#include <QDialog>

class General;

// The search window: name search and duplicate search over the catalogue.
class frmRecherche : public QDialog {
    Q_OBJECT
public:
    explicit frmRecherche(General &general, QWidget *parent = nullptr);
    // "Rechercher les doubles" from the main window: fills the three reference boxes with
    // the name, size and date of the selection and selects the "Doubles" tab.
    void preparerDoubles(const QString &nom, const QString &taille, const QString &date);
};
