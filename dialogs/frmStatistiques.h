#pragma once

#include "search/statistiques.h"

#include <QDialog>

class General;
class GraphiqueExtensions;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;

// "Propriétés de la source": what a source holds at a glance. Its counts, total size and
// dates, then three tabs: the sizes per extension as a bar chart and as a table, and the
// largest files. A click on one of these files makes it the shared selection; a double
// click shows its properties, as in the other file lists.
class frmStatistiques : public QDialog {
    Q_OBJECT
public:
    // `source`: the source's name; `chemin`: the path of its root.
    frmStatistiques(General &general, const QString &source, const QString &chemin,
                    const StatistiquesSource &statistiques, QWidget *parent = nullptr);

private:
    void remplirExtensions(const StatistiquesSource &s);
    void remplirPlusGros(const StatistiquesSource &s);

    General &general_;
    QVector<LigneResultat> plusGros_;
    QTabWidget *tabStatistiques = nullptr;
    GraphiqueExtensions *picGraphique = nullptr;
    QTableWidget *lstExtensions = nullptr;
    QTableWidget *lstPlusGros = nullptr;
    QPushButton *btnFermer = nullptr;
};
