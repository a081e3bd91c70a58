#pragma once

#include "catalogue/valeurs.h"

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
// in that column's order, items added later included: names by their text, sizes and dates
// by their value (LecteurValeurs), texts that cannot be read after all the others.
class ListeFichiersModele : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Colonne { ColNom, ColTaille, ColDate, NombreColonnes };

    explicit ListeFichiersModele(QObject *parent = nullptr);

    void vider();
    // Appends the files, each at its sorted place when sorting is on.
    void ajouter(const QVector<FichierListe> &lignes);
    // Sorts by this column (0-based), ascending; the same column again reverses the order.
    void trierPar(int colonne);
    // Sorts by this column in this order; an invalid column leaves the order as it is.
    void definirTri(int colonne, Qt::SortOrder ordre);
    // The sort column, or -1 while sorting is off, and its order.
    int colonneTri() const { return colonneTri_; }
    Qt::SortOrder ordreTri() const { return ordreTri_; }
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
    bool triParValeur() const { return colonneTri_ == ColTaille || colonneTri_ == ColDate; }
    qint64 cleValeur(const FichierListe &l) const;
    bool avant(int a, int b) const;
    void trier();
    // Puts the rows in this order (ordre[k]: the old row placed at k), keeping
    // selections and other persistent indexes on their items.
    void reordonner(const QVector<int> &ordre);

    QVector<FichierListe> lignes_;
    int colonneTri_ = -1;
    Qt::SortOrder ordreTri_ = Qt::AscendingOrder;
    // Row -> value of the sort column, while it is a size or a date.
    QVector<qint64> valeurs_;
    LecteurValeurs lecteur_;
    bool grandesIcones_ = false;
    QCollator collateur_;
};
