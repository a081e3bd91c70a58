/*
 * Keeps search results as a sortable table model. Rows wait in attente_ until publier moves them
 * into lignes_, and each row points either to a copied file record or to a copied folder.
 * reordonner treats ordre_ as the storage index shown at each display rank. A sort computes
 * per-row keys (numbers for size and date, collation keys for text) and a stable order of storage
 * indexes. From seuilDiffere_ rows the sort runs on a pool thread over copies, guarded by a shared
 * abandon flag and a generation number, so only the latest request is applied; etatTri reports
 * when such a deferred sort starts and ends.
 */
#include "dialogs/frmResultats.h"

#include "catalogue/model.h"
#include "search/vues_fiche.h"

#include <QCollator>
#include <QPalette>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <iterator>
#include <numeric>
#include <utility>

// Qt containers may move Ligne values as raw bytes; the build stops here if Ligne ever stops
// allowing that.
static_assert(QTypeInfo<ModeleResultats::Ligne>::isRelocatable);

ModeleResultats::ModeleResultats(QObject *parent) : QAbstractTableModel(parent) {
    // The end of each deferred sort lands in triCalcule on this object's thread, where stale
    // results are dropped.
    connect(&veilleur_, &QFutureWatcherBase::finished, this, &ModeleResultats::triCalcule);
}

ModeleResultats::~ModeleResultats() {
    // The other thread reads only its own copies; it is stopped and waited for.
    if (abandon_)
        *abandon_ = true;
    // A sort still computing keys sees the flag at its next check (every 4096 rows for values,
    // 1024 for text) and stops; a stable sort already under way is not interrupted.
    veilleur_.waitForFinished();
}

int ModeleResultats::rowCount(const QModelIndex &parent) const {
    // A flat table: no index has child rows.
    return parent.isValid() ? 0 : int(lignes_.size());
}

int ModeleResultats::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : NombreColonnes;
}

QString ModeleResultats::texte(const Ligne &ligne, const Sources &sources, int colonne) {
    // Group 0 means no group and shows empty.
    if (colonne == ColGroupe)
        return ligne.groupe > 0 ? QString::number(ligne.groupe) : QString();
    if (ligne.dossier >= 0) {
        const LigneResultat &d = sources.dossiers[ligne.dossier];
        switch (colonne) {
        case ColNom:
            return d.nom;
        case ColTaille:
            return d.taille;
        case ColDate:
            return d.date;
        default:
            // The default here is the Chemin column of a folder row.
            return d.chemin;
        }
    }
    // A file row holds only its record: the folder key is its prefix of length LongueurCleDossier,
    // and the other columns are cut from it.
    const QString fiche = sources.fiches.at(ligne.fiche);
    if (colonne == ColChemin)
        return fiche.left(LongueurCleDossier(fiche));
    const VuesFiche v = DecouperVues(fiche);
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
    // Drops indexes past the end, such as ones kept by a view across a reset.
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    if (role == Qt::DisplayRole)
        return texte(lignes_[stockage(index.row())], sources(), index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter |
                                   (index.column() == ColTaille || index.column() == ColGroupe
                                        ? Qt::AlignRight
                                        : Qt::AlignLeft));
    if (role == Qt::BackgroundRole) {
        const qsizetype groupe = lignes_[stockage(index.row())].groupe;
        // Only even groups are shaded, so neighbouring groups alternate: groups 2 and 4 take the
        // alternate base, while 1, 3 and ungrouped rows (0) stay plain.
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
    // A million rows and their sort keys take a while to free: on the pool, as old keys are.
    QThreadPool::globalInstance()->start(
        [lignes = std::exchange(lignes_, {}), fiches = std::exchange(fiches_, {}),
         dossiers = std::exchange(dossiers_, {}), cles = std::exchange(clesDossiers_, {}),
         tri = std::exchange(tri_, Tri())] {
            Q_UNUSED(lignes)
            Q_UNUSED(fiches)
            Q_UNUSED(dossiers)
            Q_UNUSED(cles)
            Q_UNUSED(tri)
        });
    attente_.clear();
    ordre_.clear();
    // The emptied sort keeps the chosen column and order, so the next publier sorts new rows by
    // them.
    tri_.colonne = colonneTri_;
    tri_.ordre = ordreTri_;
    // A new generation makes triCalcule drop the result of any sort still running.
    ++generation_;
    if (abandon_)
        *abandon_ = true;
    abandon_.reset();
    endResetModel();
    // A deferred sort had announced etatTri(true); this ends that state.
    if (enCours_)
        finirAttente();
}

void ModeleResultats::ajouterFichier(const ListeFiches &fiches, qsizetype i, qsizetype groupe) {
    fiches_.reprendre(fiches, i);
    // The row refers to the record just copied; -1 marks it as not a folder.
    attente_.push_back({fiches_.size() - 1, -1, groupe});
}

void ModeleResultats::ajouterDossier(const NoeudDossier &noeud) {
    dossiers_.append(LigneDossier(noeud));
    clesDossiers_.append(noeud.cle);
    // A fiche of -1 marks a folder row, which has no group.
    attente_.push_back({-1, dossiers_.size() - 1, 0});
}

void ModeleResultats::publier() {
    if (attente_.empty())
        return;
    const qsizetype debut = qsizetype(lignes_.size());
    const qsizetype fin = debut + qsizetype(attente_.size());
    // New rows are shown at the end first, then moved to their places in the order.
    beginInsertRows(QModelIndex(), int(debut), int(fin - 1));
    // Storage indexes follow arrival order and stay fixed until vider.
    std::move(attente_.begin(), attente_.end(), std::back_inserter(lignes_));
    attente_.clear();
    // While sorted, ordre_ must cover every row: new rows take identity places at the end for now.
    if (tri_.colonne >= 0)
        for (qsizetype i = debut; i < fin; ++i)
            ordre_.append(i);
    endInsertRows();
    if (enCours_) {
        // The sort on its way misses these rows: it starts again with them.
        lancerTri();
        return;
    }
    if (tri_.colonne < 0)
        return;
    // calculerCles starts at nombreCles(), so only the new rows get keys; the fresh false flag
    // means it never stops early.
    calculerCles(tri_, sources(), std::atomic_bool(false));
    const QVector<qsizetype> nouveaux = tri_.indexes(debut, fin);
    QVector<qsizetype> fusion;
    fusion.reserve(fin);
    // Merges the first debut sorted ranks with the sorted new rows in one pass: old order [2,0,1]
    // and new [4,3] give one sorted list of five. On equal keys, old rows come first.
    std::merge(ordre_.cbegin(), ordre_.cbegin() + debut, nouveaux.cbegin(), nouveaux.cend(),
               std::back_inserter(fusion),
               [this](qsizetype a, qsizetype b) { return tri_.avant(a, b); });
    reordonner(std::move(fusion));
}

void ModeleResultats::trierPar(int colonne) {
    // Clicking Taille gives ascending, again gives descending, and a third click gives ascending,
    // since only an ascending sort on the same column flips.
    const bool inverser = colonne == colonneTri_ && ordreTri_ == Qt::AscendingOrder;
    definirTri(colonne, inverser ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void ModeleResultats::definirTri(int colonne, Qt::SortOrder ordre) {
    // Columns out of range are ignored.
    if (colonne < 0 || colonne >= NombreColonnes)
        return;
    colonneTri_ = colonne;
    ordreTri_ = ordre;
    lancerTri();
}

void ModeleResultats::lancerTri() {
    // A sort still running elsewhere is dropped: its rows or its column are no longer those.
    if (abandon_)
        *abandon_ = true;
    // The old thread keeps its own pointer to the flag, now true.
    abandon_.reset();
    Tri tri;
    tri.colonne = colonneTri_;
    tri.ordre = ordreTri_;
    tri.generation = ++generation_;
    // The same column again (a reversed order) keeps its keys.
    if (colonneTri_ == tri_.colonne) {
        // Keys depend only on the column, not on the order, so they are reused and only missing
        // ones are computed.
        tri.valeurs = tri_.valeurs;
        tri.cles = tri_.cles;
    }
    // Small tables are sorted at once on this thread.
    if (qsizetype(lignes_.size()) < seuilDiffere_) {
        calculerTri(tri, sources(), std::atomic_bool(false));
        appliquer(std::move(tri));
        // A deferred sort asked for earlier is superseded here, so its waiting state ends.
        if (enCours_)
            finirAttente();
        return;
    }
    abandon_ = std::make_shared<std::atomic_bool>(false);
    // The thread reads copies of the rows, records, folders, reader and locale, so later publier
    // or vider calls do not touch what it reads.
    veilleur_.setFuture(QtConcurrent::run(
        [lignes = lignes_, fiches = fiches_, dossiers = dossiers_, lecteur = lecteur_,
         locale = locale_, abandon = abandon_](Tri tri) {
            calculerTri(tri, {lignes, fiches, dossiers, lecteur, locale}, *abandon);
            return tri;
        },
        std::move(tri)));
    // etatTri(true) is emitted once for a chain of restarted sorts.
    if (!enCours_) {
        enCours_ = true;
        emit etatTri(true);
    }
}

void ModeleResultats::triCalcule() {
    if (!veilleur_.isFinished())
        return;
    Tri tri = veilleur_.result();
    // Only the last sort asked for is shown; an earlier one ends here.
    if (tri.generation != generation_ || !enCours_)
        return;
    abandon_.reset();
    appliquer(std::move(tri));
    finirAttente();
}

void ModeleResultats::finirAttente() {
    enCours_ = false;
    emit etatTri(false);
}

void ModeleResultats::appliquer(Tri tri) {
    // publier only extends ordre_ when a sort is set, so with no earlier sort it is rebuilt as the
    // identity before reordonner maps persistent indexes through it.
    if (tri_.colonne < 0) {
        ordre_.resize(qsizetype(lignes_.size()));
        std::iota(ordre_.begin(), ordre_.end(), qsizetype(0));
    }
    QVector<qsizetype> ordre = std::move(tri.ordreLignes);
    // Half a million text keys take longer to free than the window may wait: the other
    // thread frees them.
    if (tri_.cles.size() > seuilDiffere_ && !tri_.cles.isSharedWith(tri.cles))
        QThreadPool::globalInstance()->start([cles = std::move(tri_.cles)] { Q_UNUSED(cles) });
    tri_ = std::move(tri);
    reordonner(std::move(ordre));
}

LigneResultat ModeleResultats::ligne(int rang) const {
    if (rang < 0 || rang >= rowCount())
        return LigneResultat();
    // A file row's record decoded and cut once for its four texts.
    const Ligne &l = lignes_[stockage(rang)];
    return l.dossier >= 0 ? dossiers_[l.dossier] : LigneFichier(fiches_.at(l.fiche));
}

ModeleResultats::Emplacement ModeleResultats::emplacement(int rang) const {
    // Out-of-range ranks give an empty Emplacement.
    if (rang < 0 || rang >= rowCount())
        return Emplacement();
    const Ligne &l = lignes_[stockage(rang)];
    // A folder row gives its key and no file name.
    if (l.dossier >= 0)
        return {clesDossiers_.at(l.dossier), QString()};
    LigneResultat fichier = LigneFichier(fiches_.at(l.fiche));
    return {std::move(fichier.chemin), std::move(fichier.nom)};
}

bool ModeleResultats::calculerCles(Tri &tri, const Sources &sources,
                                   const std::atomic_bool &abandon) {
    const qsizetype n = qsizetype(sources.lignes.size());
    const LecteurValeurs &lecteur = sources.lecteur;
    if (tri.parValeur()) {
        tri.valeurs.reserve(n);
        // Starts past the keys already present, so reused or earlier keys are kept.
        for (qsizetype i = tri.nombreCles(); i < n; ++i) {
            if ((i & 4095) == 0 && abandon)
                return false;
            const Ligne &l = sources.lignes[i];
            QStringView taille, date;
            // The record is held here because the size and date views point into it.
            QString fiche;
            if (l.dossier >= 0) {
                taille = sources.dossiers[l.dossier].taille;
                date = sources.dossiers[l.dossier].date;
            } else {
                fiche = sources.fiches.at(l.fiche);
                const VuesFiche v = DecouperVues(fiche);
                taille = v.taille;
                date = v.date;
            }
            tri.valeurs.push_back(
                CleDe(tri.colonne == ColTaille ? lecteur.taille(taille) : lecteur.date(date)));
        }
        return true;
    }
    // A collator of this thread: one is not shared between threads.
    QCollator collateur(sources.locale);
    collateur.setCaseSensitivity(Qt::CaseInsensitive);
    tri.cles.reserve(n);
    // Group numbers sort as numbers: padded to one width.
    for (qsizetype i = tri.nombreCles(); i < n; ++i) {
        if ((i & 1023) == 0 && abandon)
            return false;
        const Ligne &l = sources.lignes[i];
        tri.cles.push_back(collateur.sortKey(
            tri.colonne == ColGroupe ? QStringLiteral("%1").arg(l.groupe, 20, 10, QLatin1Char('0'))
                                     : texte(l, sources, tri.colonne)));
    }
    return true;
}

bool ModeleResultats::calculerTri(Tri &tri, const Sources &sources,
                                  const std::atomic_bool &abandon) {
    if (!calculerCles(tri, sources, abandon))
        return false;
    // ordreLignes covers every row, from 0 to the row count.
    tri.ordreLignes = tri.indexes(0, qsizetype(sources.lignes.size()));
    return true;
}

bool ModeleResultats::Tri::avant(qsizetype a, qsizetype b) const {
    if (parValeur()) {
        const qint64 va = valeurs[a];
        const qint64 vb = valeurs[b];
        // Texts that cannot be read stay after the others, in either order.
        if ((va == kCleIllisible) != (vb == kCleIllisible))
            return vb == kCleIllisible;
        return ordre == Qt::AscendingOrder ? va < vb : vb < va;
    }
    // Comparing collator sort keys gives the same result as comparing the texts with that
    // collator.
    const int c = cles[a].compare(cles[b]);
    return ordre == Qt::AscendingOrder ? c < 0 : c > 0;
}

QVector<qsizetype> ModeleResultats::Tri::indexes(qsizetype debut, qsizetype fin) const {
    QVector<qsizetype> resultat(fin - debut);
    std::iota(resultat.begin(), resultat.end(), debut);
    // The stable sort keeps equal keys in storage, that is arrival, order.
    std::stable_sort(resultat.begin(), resultat.end(),
                     [this](qsizetype a, qsizetype b) { return avant(a, b); });
    return resultat;
}

void ModeleResultats::reordonner(QVector<qsizetype> nouvelOrdre) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // rangDe inverts the new order, mapping each storage index to its new rank.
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
