/*
 * Shows a list of Changement records as a flat, read-only table: one row per change and one column
 * per Colonne value. It gives display text and alignment only, with the size columns
 * right-aligned. The list is moved in at construction and nothing here changes it afterwards, so
 * the model never emits change signals.
 */
#include "dialogs/ModeleChangements.h"

ModeleChangements::ModeleChangements(QVector<Changement> changements, QObject *parent)
    : QAbstractTableModel(parent), changements_(std::move(changements)) {}

int ModeleChangements::rowCount(const QModelIndex &parent) const {
    // A flat table has no children. Any valid parent gets zero rows, so views never expand a row
    // as a tree.
    return parent.isValid() ? 0 : int(changements_.size());
}

int ModeleChangements::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : NombreColonnes;
}

QVariant ModeleChangements::data(const QModelIndex &index, int role) const {
    // An index past the end of the list gives nothing instead of reading outside it.
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    const bool taille = index.column() == ColTaille || index.column() == ColNouvelleTaille;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (taille ? Qt::AlignRight : Qt::AlignLeft));
    if (role != Qt::DisplayRole)
        return QVariant();
    const Changement &c = changements_.at(index.row());
    switch (index.column()) {
    case ColChangement:
        switch (c.genre) {
        case Changement::Ajout:
            return QStringLiteral("Ajouté");
        case Changement::Retrait:
            return QStringLiteral("Supprimé");
        case Changement::Modification:
            return QStringLiteral("Modifié");
        }
        // Reached only for a genre value outside the three listed.
        return QVariant();
    case ColType:
        return c.dossier ? QStringLiteral("Dossier") : QStringLiteral("Fichier");
    case ColChemin:
        return c.chemin;
    case ColTaille:
        // Sizes and dates are returned as stored in the Changement. Their units and formatting
        // come from there, not from this model.
        return c.taille;
    case ColDate:
        return c.date;
    case ColNouvelleTaille:
        return c.nouvelleTaille;
    case ColNouvelleDate:
        return c.nouvelleDate;
    default:
        return QVariant();
    }
}

QVariant ModeleChangements::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case ColChangement:
        return QStringLiteral("Changement");
    case ColType:
        return QStringLiteral("Type");
    case ColChemin:
        return QStringLiteral("Chemin");
    case ColTaille:
        return QStringLiteral("Taille (Ko)");
    case ColDate:
        return QStringLiteral("Date");
    case ColNouvelleTaille:
        return QStringLiteral("Nouvelle taille (Ko)");
    case ColNouvelleDate:
        return QStringLiteral("Nouvelle date");
    default:
        return QVariant();
    }
}
