#pragma once

#include "scan/actualisation.h"

struct TriListe;

#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;

// The report of a refreshed source: what changed, in a list sorted by a click on a column
// header, with the counts of each kind above it. The list starts in the sort `tri` holds,
// and `tri` follows the clicks.
class frmActualisation : public QDialog {
    Q_OBJECT
public:
    frmActualisation(const QString &nomSource, const RapportActualisation &rapport, TriListe &tri,
                     QWidget *parent = nullptr);

private:
    QLabel *lblResume = nullptr;
    QTableView *lstChangements = nullptr;
    QPushButton *btnFermer = nullptr;
};
