/*
 * Serves a Qt tree over vectors taken from a Catalogue. An index's internal id is the node's
 * position, its row comes from rangs_, and parents and children are looked up in noeuds_ and
 * enfants_. recharger() swaps in the catalogue's vectors inside a model reset and queues the
 * replaced ones in anciens_. A zero-interval single-shot timer then frees them a slice at a time,
 * restarting until the queue is empty. Each node's picture is kept in images_, and changes to it
 * are announced with dataChanged on the decoration role.
 */
#include "mainwindow/ArbreModele.h"

#include "catalogue/contexte.h"
#include "catalogue/liberation.h"
#include "resources/Icones.h"

ArbreModele::ArbreModele(QObject *parent) : QAbstractItemModel(parent) {
    liberation_.setSingleShot(true);
    // With an interval of 0, liberer runs as soon as the event loop is free again, after the reset
    // has been handled.
    liberation_.setInterval(0);
    connect(&liberation_, &QTimer::timeout, this, &ArbreModele::liberer);
}

void ArbreModele::recharger(const Catalogue &catalogue) {
    beginResetModel();
    // std::exchange moves the current vectors into anciens_ instead of destroying them here.
    // liberer frees them later.
    anciens_.append({std::exchange(noeuds_, catalogue.noeuds()),
                     std::exchange(enfants_, catalogue.listesEnfants()),
                     std::exchange(index_, catalogue.indexNoeuds())});
    images_ = catalogue.images();
    racines_ = catalogue.racines();
    const qsizetype n = noeuds_.size();
    // Roots and children are listed in node order, every node after its parent: the rank
    // of a node among its siblings is how many of them came before it, counted in one pass
    // over the nodes instead of a visit to half a million lists of children.
    rangs_.fill(0, n);
    QVector<qsizetype> suivants(n, 0); // the rank of the next child of each node
    qsizetype racine = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype parent = noeuds_.at(i).parent;
        // Example: node 0 is a root, node 1 has parent 0, node 2 is a root and node 3 has parent
        // 0. The pass gives ranks 0, 0, 1 and 1.
        rangs_[i] = parent < 0 ? racine++ : suivants[parent]++;
    }
    endResetModel();
    liberation_.start();
}

void ArbreModele::liberer() {
    const Tranche tranche;
    const auto finie = [&tranche] { return tranche.finie(); };
    while (!anciens_.isEmpty()) {
        Anciens &a = anciens_.first();
        // A false return from any of the three calls restarts the timer and leaves the entry in
        // place, so the next tick resumes it. The entry is removed only once all three calls
        // return true.
        if (!LibererParTranche(a.index, finie) || !LibererParTranche(a.noeuds, finie) ||
            !LibererParTranche(a.enfants, finie)) {
            liberation_.start();
            return;
        }
        anciens_.removeFirst();
    }
}

qsizetype ArbreModele::noeudDe(const QModelIndex &index) const {
    if (!index.isValid() || index.model() != this)
        return -1;
    // Ids at or past the current node count map to -1, so a stale id never reads past noeuds_.
    const auto i = qsizetype(index.internalId());
    return i < noeuds_.size() ? i : -1;
}

QModelIndex ArbreModele::indexDe(qsizetype i) const {
    if (i < 0 || i >= noeuds_.size())
        return {};
    // The row comes from the precomputed rangs_, so the sibling list is not searched.
    return createIndex(int(rangs_[i]), 0, quintptr(i));
}

void ArbreModele::definirImage(qsizetype i, int image) {
    if (i < 0 || i >= noeuds_.size() || images_[i] == image)
        return;
    images_[i] = quint8(image);
    const QModelIndex idx = indexDe(i);
    emit dataChanged(idx, idx, {Qt::DecorationRole});
}

void ArbreModele::definirImageEnfants(qsizetype parent, int image) {
    const QVector<qsizetype> &enfants = enfants_[parent];
    if (enfants.isEmpty())
        return;
    for (const qsizetype e : enfants)
        images_[e] = quint8(image);
    // Children are rows 0 to size-1 under their parent, so a single dataChanged from the first
    // child to the last covers the whole run.
    emit dataChanged(indexDe(enfants.first()), indexDe(enfants.last()), {Qt::DecorationRole});
}

const QVector<qsizetype> &ArbreModele::freres(qsizetype parent) const {
    // A parent of -1 means the top level, whose list is racines_.
    return parent < 0 ? racines_ : enfants_[parent];
}

QModelIndex ArbreModele::index(int row, int column, const QModelIndex &parent) const {
    if (column != 0 || row < 0)
        return {};
    qsizetype p = -1;
    if (parent.isValid()) {
        p = noeudDe(parent);
        if (p < 0)
            return {};
    }
    const QVector<qsizetype> &liste = freres(p);
    if (row >= liste.size())
        return {};
    // The internal id is the node position stored at this row of the sibling list.
    return createIndex(row, 0, quintptr(liste[row]));
}

QModelIndex ArbreModele::parent(const QModelIndex &index) const {
    const qsizetype i = noeudDe(index);
    // A root's parent field is negative, so indexDe returns an invalid index, which Qt reads as
    // the top level.
    return i < 0 ? QModelIndex() : indexDe(noeuds_[i].parent);
}

int ArbreModele::rowCount(const QModelIndex &parent) const {
    if (!parent.isValid())
        return int(racines_.size());
    // Only column 0 has children.
    if (parent.column() != 0)
        return 0;
    const qsizetype i = noeudDe(parent);
    return i < 0 ? 0 : int(enfants_[i].size());
}

int ArbreModele::columnCount(const QModelIndex &) const {
    return 1;
}

bool ArbreModele::hasChildren(const QModelIndex &parent) const {
    return rowCount(parent) > 0;
}

QVariant ArbreModele::data(const QModelIndex &index, int role) const {
    const qsizetype i = noeudDe(index);
    if (i < 0)
        return {};
    const NoeudDossier &n = noeuds_[i];
    switch (role) {
    case Qt::DisplayRole:
        return n.texte;
    case Qt::DecorationRole:
        return ImageList1(images_[i]);
    case RoleCle:
        return n.cle;
    default:
        return {};
    }
}

Qt::ItemFlags ArbreModele::flags(const QModelIndex &index) const {
    if (noeudDe(index) < 0)
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
