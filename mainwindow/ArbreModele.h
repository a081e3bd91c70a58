#pragma once

#include "catalogue/model.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QTimer>
#include <QVector>

// The folder tree of the main window over a copy of the catalogue's nodes. The copy keeps
// the tree whole while a long operation changes the catalogue underneath and lets events
// run; recharger() takes the nodes afresh once the change is done. The copy shares the
// catalogue's containers until one side changes them, and the nodes let go are freed a
// slice at a time from the event loop, so that neither costs a long stop on millions of
// folders. The internal id of an index is the node's position in node order (0-based).
class ArbreModele : public QAbstractItemModel {
    Q_OBJECT
public:
    // The node's key (CleNoeud), for tests and views.
    static constexpr int RoleCle = Qt::UserRole + 1;

    explicit ArbreModele(QObject *parent = nullptr);

    // Replaces the tree with the catalogue's nodes (a model reset).
    void recharger(const Catalogue &catalogue);

    qsizetype nombreNoeuds() const { return noeuds_.size(); }
    // i must be in [0, nombreNoeuds()).
    const NoeudDossier &noeud(qsizetype i) const { return noeuds_[i]; }
    // Node of an index of this model, or -1.
    qsizetype noeudDe(const QModelIndex &index) const;
    // Index of node i, invalid when i is out of range.
    QModelIndex indexDe(qsizetype i) const;
    // Node with exactly this key, or -1.
    qsizetype chercher(const QString &cle) const { return index_.value(cle, -1); }
    bool aDesEnfants(qsizetype i) const { return !enfants_[i].isEmpty(); }
    const QVector<qsizetype> &racines() const { return racines_; }
    const QVector<qsizetype> &enfants(qsizetype i) const { return enfants_[i]; }

    int image(qsizetype i) const { return images_[i]; }
    void definirImage(qsizetype i, int image);
    // The same picture for every child of the node: one change for the whole run.
    void definirImageEnfants(qsizetype parent, int image);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    const QVector<qsizetype> &freres(qsizetype parent) const;
    void liberer();

    QVector<NoeudDossier> noeuds_;
    QVector<QVector<qsizetype>> enfants_;
    QVector<qsizetype> racines_;
    QVector<qsizetype> rangs_; // row of each node among its siblings
    QVector<quint8> images_;
    IndexNoeuds index_;

    // Nodes of earlier loads still to free.
    struct Anciens {
        QVector<NoeudDossier> noeuds;
        QVector<QVector<qsizetype>> enfants;
        IndexNoeuds index;
    };
    QVector<Anciens> anciens_;
    QTimer liberation_;
};
