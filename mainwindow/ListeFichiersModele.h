#pragma once

#include <QAbstractTableModel>
#include <QCollator>
#include <QVector>

// One file of the listed folder, its texts exactly as the record holds them.
struct FichierListe {
    QString nom;
    QString taille;
    QString date;
};

// The files of the main window's file list: three columns "Nom", "Taille (Ko)" and "Date".
// Items come in record order until a column is chosen for sorting; from then on they stay
// in ascending order of that column's text, items added later included.
class ListeFichiersModele : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Colonne { ColNom, ColTaille, ColDate, NombreColonnes };

    explicit ListeFichiersModele(QObject *parent = nullptr);

    void vider();
    // Appends the files, each at its sorted place when sorting is on.
    void ajouter(const QVector<FichierListe> &lignes);
    // Turns sorting on by this column (0-based); the same column again changes nothing.
    void trierPar(int colonne);
    // The sort column, or -1 while sorting is off.
    int colonneTri() const { return colonneTri_; }
    // Large icons (32 x 32) for the icon view, small ones (16 x 16) otherwise.
    void definirGrandesIcones(bool grandes);

    const FichierListe &ligne(int row) const { return lignes_[row]; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    const QString &texte(const FichierListe &l) const;
    bool avant(int a, int b) const;
    // Puts the rows in this order (ordre[k]: the old row placed at k), keeping
    // selections and other persistent indexes on their items.
    void reordonner(const QVector<int> &ordre);

    QVector<FichierListe> lignes_;
    int colonneTri_ = -1;
    bool grandesIcones_ = false;
    QCollator collateur_;
};
