/*
 * Holds the file list as a flat table of name, size and date, kept in the current sort as rows
 * arrive. Rows sort by name through collateur_, or, when triParValeur holds, by a number cleValeur
 * derives from the size or date text. valeurs_ then caches one such number per row, in the same
 * order as lignes_, and is rebuilt whenever the sort column changes. Both sorting paths end in
 * reordonner, which moves rows, cached numbers and persistent indexes together in one layout
 * change.
 */
#include "mainwindow/ListeFichiersModele.h"

#include "resources/Icones.h"

#include <algorithm>
#include <numeric>

ListeFichiersModele::ListeFichiersModele(QObject *parent) : QAbstractTableModel(parent) {}

void ListeFichiersModele::vider() {
    // When already empty, no reset is signalled.
    if (lignes_.isEmpty())
        return;
    beginResetModel();
    lignes_.clear();
    valeurs_.clear();
    endResetModel();
}

void ListeFichiersModele::ajouter(const QVector<FichierListe> &lignes) {
    if (lignes.isEmpty())
        return;
    // New rows are first inserted at the end, and a sort then moves them with a layout change.
    // With three sorted rows and two new ones, rows 3 and 4 are sorted alone and the two runs are
    // then merged.
    const int avantAjout = int(lignes_.size());
    beginInsertRows({}, avantAjout, avantAjout + int(lignes.size()) - 1);
    lignes_.append(lignes);
    // The numbers are appended in the same order, so valeurs_ stays row for row with lignes_.
    if (triParValeur())
        for (const FichierListe &l : lignes)
            valeurs_.append(cleValeur(l));
    endInsertRows();
    // Without a sort column, rows keep their arrival order.
    if (colonneTri_ < 0)
        return;
    // The rows already there are in order: sort the new ones and merge them in, the old
    // ones first among equals.
    QVector<int> ordre(lignes_.size());
    std::iota(ordre.begin(), ordre.end(), 0);
    const auto comparer = [this](int a, int b) { return avant(a, b); };
    std::stable_sort(ordre.begin() + avantAjout, ordre.end(), comparer);
    std::inplace_merge(ordre.begin(), ordre.begin() + avantAjout, ordre.end(), comparer);
    reordonner(ordre);
}

void ListeFichiersModele::trierPar(int colonne) {
    // A click on the column sorted ascending turns it descending. Any other click, including one
    // on the column sorted descending, sorts ascending.
    const bool inverser = colonne == colonneTri_ && ordreTri_ == Qt::AscendingOrder;
    definirTri(colonne, inverser ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void ListeFichiersModele::definirTri(int colonne, Qt::SortOrder ordre) {
    if (colonne < 0 || colonne >= NombreColonnes)
        return;
    // The cached numbers depend only on the column, so a change of order alone reuses them. A
    // column that does not sort by value leaves valeurs_ empty.
    if (colonne != colonneTri_) {
        colonneTri_ = colonne;
        valeurs_.clear();
        if (triParValeur())
            for (const FichierListe &l : std::as_const(lignes_))
                valeurs_.append(cleValeur(l));
    }
    ordreTri_ = ordre;
    trier();
}

void ListeFichiersModele::trier() {
    QVector<int> ordre(lignes_.size());
    std::iota(ordre.begin(), ordre.end(), 0);
    std::stable_sort(ordre.begin(), ordre.end(), [this](int a, int b) { return avant(a, b); });
    reordonner(ordre);
}

void ListeFichiersModele::definirGrandesIcones(bool grandes) {
    if (grandes == grandesIcones_)
        return;
    grandesIcones_ = grandes;
    // Only the name column's icon depends on the icon size, so only that column is reported as
    // changed.
    if (!lignes_.isEmpty())
        emit dataChanged(index(0, ColNom), index(int(lignes_.size()) - 1, ColNom),
                         {Qt::DecorationRole});
}

qint64 ListeFichiersModele::cleValeur(const FichierListe &l) const {
    // ColTaille reads the size text and any other column the date text, each turned into a number
    // through lecteur_ and CleDe.
    return CleDe(colonneTri_ == ColTaille ? lecteur_.taille(l.taille) : lecteur_.date(l.date));
}

bool ListeFichiersModele::avant(int a, int b) const {
    if (triParValeur()) {
        const qint64 va = valeurs_[a];
        const qint64 vb = valeurs_[b];
        // Texts that cannot be read stay after the others, in either order.
        if ((va == kCleIllisible) != (vb == kCleIllisible))
            return vb == kCleIllisible;
        // Equal numbers are not ordered before each other, so stable_sort and inplace_merge keep
        // their earlier order.
        return ordreTri_ == Qt::AscendingOrder ? va < vb : vb < va;
    }
    // Names are compared by collateur_ rather than by QString's own ordering.
    const int c = collateur_.compare(lignes_[a].nom, lignes_[b].nom);
    return ordreTri_ == Qt::AscendingOrder ? c < 0 : c > 0;
}

void ListeFichiersModele::reordonner(const QVector<int> &ordre) {
    // ordre[k] is the old row that goes to place k. An unchanged order sends no layout signals.
    bool change = false;
    for (int k = 0; k < ordre.size() && !change; ++k)
        change = ordre[k] != k;
    if (!change)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // nouvelleLigne is the inverse: with ordre {2, 0, 1}, old row 2 goes to 0, row 0 to 1 and row
    // 1 to 2. Persistent indexes are moved through it, so they stay on the same files.
    QVector<int> nouvelleLigne(ordre.size());
    QVector<FichierListe> lignes;
    lignes.reserve(ordre.size());
    QVector<qint64> valeurs;
    valeurs.reserve(valeurs_.size());
    for (int k = 0; k < ordre.size(); ++k) {
        nouvelleLigne[ordre[k]] = k;
        lignes.append(std::move(lignes_[ordre[k]]));
        // valeurs_ is empty when sorting by name, and it stays so.
        if (!valeurs_.isEmpty())
            valeurs.append(valeurs_[ordre[k]]);
    }
    lignes_ = std::move(lignes);
    valeurs_ = std::move(valeurs);
    const QModelIndexList anciens = persistentIndexList();
    QModelIndexList nouveaux;
    nouveaux.reserve(anciens.size());
    for (const QModelIndex &i : anciens)
        nouveaux.append(index(nouvelleLigne[i.row()], i.column()));
    changePersistentIndexList(anciens, nouveaux);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int ListeFichiersModele::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(lignes_.size());
}

int ListeFichiersModele::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : NombreColonnes;
}

QVariant ListeFichiersModele::data(const QModelIndex &index, int role) const {
    // Invalid indexes and rows past the end give no data.
    if (!index.isValid() || index.row() >= lignes_.size())
        return {};
    const FichierListe &l = lignes_[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case ColNom:
            return l.nom;
        case ColTaille:
            // The size is shown as its stored text; sorting by size uses the derived number
            // instead.
            return l.taille;
        case ColDate:
            return l.date;
        default:
            return {};
        }
    case Qt::DecorationRole:
        if (index.column() == ColNom)
            return grandesIcones_ ? ImageList2(1) : ImageList1(7);
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == ColTaille)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant ListeFichiersModele::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole) {
        switch (section) {
        case ColNom:
            return QStringLiteral("Nom");
        case ColTaille:
            return QStringLiteral("Taille (Ko)");
        case ColDate:
            return QStringLiteral("Date");
        default:
            return {};
        }
    }
    if (role == Qt::TextAlignmentRole && section == ColTaille)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags ListeFichiersModele::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
