#pragma once

#include "catalogue/valeurs.h"
#include "search/recherche.h"

#include <QAbstractTableModel>
#include <QCollator>
#include <QCollatorSortKey>
#include <QString>
#include <QVector>
#include <vector>

// The rows of the search window's result list: "Nom", "Taille (Ko)", "Date", "Chemin",
// and "Groupe" for all duplicates (the window hides it for the other searches).
// A file row keeps its record (a shared copy, no text of its own) and cuts it when
// shown, so a million rows stay small. Rows found by a running search wait until
// publier() shows them. Once a column is chosen, rows stay in its order, rows added later
// included: "Nom" and "Chemin" by their text (locale order, whatever the case), sizes and
// dates by their value (LecteurValeurs), texts that cannot be read after all the others.
class ModeleResultats : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Colonne { ColNom, ColTaille, ColDate, ColChemin, ColGroupe, NombreColonnes };

    explicit ModeleResultats(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Removes every row; the sort column stays.
    void vider();
    // groupe: the row's group of all duplicates (from 1), 0 for the other searches. Rows of
    // even groups are shaded, so that groups stand apart in arrival order.
    void ajouterFichier(const QString &fiche, qsizetype groupe = 0);
    void ajouterDossier(const NoeudDossier &noeud);
    // Shows the rows added since the last call.
    void publier();

    // Sorts by this column from now on, ascending; the same column again reverses the order.
    void trierPar(int colonne);
    // Sorts by this column in this order; an invalid column leaves the order as it is.
    void definirTri(int colonne, Qt::SortOrder ordre);
    // The sort column (-1 while the rows keep their arrival order) and its order.
    int colonneTri() const { return colonneTri_; }
    Qt::SortOrder ordreTri() const { return ordreTri_; }

    // The four texts of a shown row.
    LigneResultat ligne(int rang) const;

    // Where a shown row lies in the tree: the key of a file's folder and the file's name,
    // or the key of a folder row's own folder and no name.
    struct Emplacement {
        QString cleDossier;
        QString nomFichier;
    };
    Emplacement emplacement(int rang) const;

private:
    struct Ligne {
        QString fiche;          // a file row's record
        qsizetype dossier = -1; // or a folder row's index in dossiers_
        qsizetype groupe = 0;
    };

    QString texte(const Ligne &ligne, int colonne) const;
    bool triParValeur() const { return colonneTri_ == ColTaille || colonneTri_ == ColDate; }
    qint64 cleValeur(const Ligne &ligne) const;
    bool avant(qsizetype a, qsizetype b) const;
    qsizetype stockage(int rang) const { return colonneTri_ < 0 ? rang : ordre_[rang]; }
    // Storage indexes from `debut` on, in ascending order of their keys (stable).
    QVector<qsizetype> trierIndexes(qsizetype debut) const;
    void calculerCles(qsizetype debut);
    // Shows the rows in the new order, keeping selections and the current row.
    void reordonner(QVector<qsizetype> nouvelOrdre);

    std::vector<Ligne> lignes_;
    QVector<LigneResultat> dossiers_;
    QStringList clesDossiers_; // the key of each folder of dossiers_
    std::vector<Ligne> attente_;

    int colonneTri_ = -1;
    Qt::SortOrder ordreTri_ = Qt::AscendingOrder;
    QVector<qsizetype> ordre_;           // shown rank -> storage index, while sorted
    std::vector<QCollatorSortKey> cles_; // storage index -> key of a text sort column
    std::vector<qint64> valeurs_;        // storage index -> key of a size or date column
    QCollator collateur_;
    LecteurValeurs lecteur_;
};
