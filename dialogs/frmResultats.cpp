#include "dialogs/frmResultats.h"

#include "catalogue/model.h"
#include "search/vues_fiche.h"

#include <QPalette>
#include <algorithm>
#include <iterator>
#include <numeric>

ModeleResultats::ModeleResultats(QObject *parent) : QAbstractTableModel(parent) {
    collateur_.setCaseSensitivity(Qt::CaseInsensitive);
}

int ModeleResultats::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(lignes_.size());
}

int ModeleResultats::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : NombreColonnes;
}

QString ModeleResultats::texte(const Ligne &ligne, int colonne) const {
    if (colonne == ColGroupe)
        return ligne.groupe > 0 ? QString::number(ligne.groupe) : QString();
    if (ligne.dossier >= 0) {
        const LigneResultat &d = dossiers_[ligne.dossier];
        switch (colonne) {
        case ColNom:
            return d.nom;
        case ColTaille:
            return d.taille;
        case ColDate:
            return d.date;
        default:
            return d.chemin;
        }
    }
    if (colonne == ColChemin)
        return ligne.fiche.left(LongueurCleDossier(ligne.fiche));
    const VuesFiche v = DecouperVues(ligne.fiche);
    switch (colonne) {
    case ColNom:
        return v.nom.toString();
    case ColTaille:
        return v.taille.toString();
    default:
        return v.date.toString();
    }
}

QVariant ModeleResultats::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    if (role == Qt::DisplayRole)
        return texte(lignes_[stockage(index.row())], index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter |
                                   (index.column() == ColTaille || index.column() == ColGroupe
                                        ? Qt::AlignRight
                                        : Qt::AlignLeft));
    if (role == Qt::BackgroundRole) {
        const qsizetype groupe = lignes_[stockage(index.row())].groupe;
        if (groupe > 0 && groupe % 2 == 0)
            return QPalette().brush(QPalette::AlternateBase);
    }
    return QVariant();
}

QVariant ModeleResultats::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return QVariant();
    if (role == Qt::DisplayRole) {
        switch (section) {
        case ColNom:
            return QStringLiteral("Nom");
        case ColTaille:
            return QStringLiteral("Taille (Ko)");
        case ColDate:
            return QStringLiteral("Date");
        case ColChemin:
            return QStringLiteral("Chemin");
        case ColGroupe:
            return QStringLiteral("Groupe");
        default:
            return QVariant();
        }
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(
            Qt::AlignVCenter |
            (section == ColTaille || section == ColGroupe ? Qt::AlignRight : Qt::AlignLeft));
    return QVariant();
}

void ModeleResultats::vider() {
    beginResetModel();
    lignes_.clear();
    dossiers_.clear();
    clesDossiers_.clear();
    attente_.clear();
    ordre_.clear();
    cles_.clear();
    valeurs_.clear();
    endResetModel();
}

void ModeleResultats::ajouterFichier(const QString &fiche, qsizetype groupe) {
    attente_.push_back({fiche, -1, groupe});
}

void ModeleResultats::ajouterDossier(const NoeudDossier &noeud) {
    dossiers_.append(LigneDossier(noeud));
    clesDossiers_.append(noeud.cle);
    attente_.push_back({QString(), dossiers_.size() - 1, 0});
}

void ModeleResultats::publier() {
    if (attente_.empty())
        return;
    const qsizetype debut = qsizetype(lignes_.size());
    const qsizetype fin = debut + qsizetype(attente_.size());
    // New rows are shown at the end first, then moved to their places in the order.
    beginInsertRows(QModelIndex(), int(debut), int(fin - 1));
    std::move(attente_.begin(), attente_.end(), std::back_inserter(lignes_));
    attente_.clear();
    if (colonneTri_ >= 0)
        for (qsizetype i = debut; i < fin; ++i)
            ordre_.append(i);
    endInsertRows();
    if (colonneTri_ < 0)
        return;
    calculerCles(debut);
    const QVector<qsizetype> nouveaux = trierIndexes(debut);
    QVector<qsizetype> fusion;
    fusion.reserve(fin);
    std::merge(ordre_.cbegin(), ordre_.cbegin() + debut, nouveaux.cbegin(), nouveaux.cend(),
               std::back_inserter(fusion),
               [this](qsizetype a, qsizetype b) { return avant(a, b); });
    reordonner(std::move(fusion));
}

void ModeleResultats::trierPar(int colonne) {
    const bool inverser = colonne == colonneTri_ && ordreTri_ == Qt::AscendingOrder;
    definirTri(colonne, inverser ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void ModeleResultats::definirTri(int colonne, Qt::SortOrder ordre) {
    if (colonne < 0 || colonne >= NombreColonnes)
        return;
    if (colonne != colonneTri_) {
        if (colonneTri_ < 0) {
            ordre_.resize(qsizetype(lignes_.size()));
            std::iota(ordre_.begin(), ordre_.end(), qsizetype(0));
        }
        colonneTri_ = colonne;
        cles_.clear();
        valeurs_.clear();
        calculerCles(0);
    }
    ordreTri_ = ordre;
    reordonner(trierIndexes(0));
}

LigneResultat ModeleResultats::ligne(int rang) const {
    if (rang < 0 || rang >= rowCount())
        return LigneResultat();
    const Ligne &l = lignes_[stockage(rang)];
    return {texte(l, ColNom), texte(l, ColTaille), texte(l, ColDate), texte(l, ColChemin)};
}

ModeleResultats::Emplacement ModeleResultats::emplacement(int rang) const {
    if (rang < 0 || rang >= rowCount())
        return Emplacement();
    const Ligne &l = lignes_[stockage(rang)];
    if (l.dossier >= 0)
        return {clesDossiers_.at(l.dossier), QString()};
    return {texte(l, ColChemin), texte(l, ColNom)};
}

void ModeleResultats::calculerCles(qsizetype debut) {
    if (triParValeur()) {
        valeurs_.reserve(lignes_.size());
        for (qsizetype i = debut; i < qsizetype(lignes_.size()); ++i)
            valeurs_.push_back(cleValeur(lignes_[i]));
        return;
    }
    cles_.reserve(lignes_.size());
    // Group numbers sort as numbers: padded to one width.
    for (qsizetype i = debut; i < qsizetype(lignes_.size()); ++i)
        cles_.push_back(collateur_.sortKey(
            colonneTri_ == ColGroupe
                ? QStringLiteral("%1").arg(lignes_[i].groupe, 20, 10, QLatin1Char('0'))
                : texte(lignes_[i], colonneTri_)));
}

qint64 ModeleResultats::cleValeur(const Ligne &ligne) const {
    if (ligne.dossier >= 0) {
        const LigneResultat &d = dossiers_[ligne.dossier];
        return CleDe(colonneTri_ == ColTaille ? lecteur_.taille(d.taille) : lecteur_.date(d.date));
    }
    const VuesFiche v = DecouperVues(ligne.fiche);
    return CleDe(colonneTri_ == ColTaille ? lecteur_.taille(v.taille) : lecteur_.date(v.date));
}

bool ModeleResultats::avant(qsizetype a, qsizetype b) const {
    if (triParValeur()) {
        const qint64 va = valeurs_[a];
        const qint64 vb = valeurs_[b];
        // Texts that cannot be read stay after the others, in either order.
        if ((va == kCleIllisible) != (vb == kCleIllisible))
            return vb == kCleIllisible;
        return ordreTri_ == Qt::AscendingOrder ? va < vb : vb < va;
    }
    const int c = cles_[a].compare(cles_[b]);
    return ordreTri_ == Qt::AscendingOrder ? c < 0 : c > 0;
}

QVector<qsizetype> ModeleResultats::trierIndexes(qsizetype debut) const {
    QVector<qsizetype> indexes(qsizetype(lignes_.size()) - debut);
    std::iota(indexes.begin(), indexes.end(), debut);
    std::stable_sort(indexes.begin(), indexes.end(),
                     [this](qsizetype a, qsizetype b) { return avant(a, b); });
    return indexes;
}

void ModeleResultats::reordonner(QVector<qsizetype> nouvelOrdre) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QVector<qsizetype> rangDe(nouvelOrdre.size());
    for (qsizetype r = 0; r < nouvelOrdre.size(); ++r)
        rangDe[nouvelOrdre[r]] = r;
    const QModelIndexList anciens = persistentIndexList();
    QModelIndexList nouveaux;
    nouveaux.reserve(anciens.size());
    for (const QModelIndex &i : anciens)
        nouveaux.append(index(int(rangDe[ordre_[i.row()]]), i.column()));
    ordre_ = std::move(nouvelOrdre);
    changePersistentIndexList(anciens, nouveaux);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
