#pragma once

#include "scan/actualisation.h"

#include <QAbstractTableModel>
#include <QVector>

// The rows of a refresh report: "Changement", "Type", "Chemin", "Taille (Ko)", "Date",
// "Nouvelle taille (Ko)", "Nouvelle date". Sorting is left to a proxy.
class ModeleChangements : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Colonne {
        ColChangement,
        ColType,
        ColChemin,
        ColTaille,
        ColDate,
        ColNouvelleTaille,
        ColNouvelleDate,
        NombreColonnes
    };

    explicit ModeleChangements(QVector<Changement> changements, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QVector<Changement> changements_;
};
