#pragma once

#include "catalogue/valeurs.h"
#include "search/recherche.h"

#include <QAbstractTableModel>
#include <QCollatorSortKey>
#include <QFutureWatcher>
#include <QLocale>
#include <QString>
#include <QVector>
#include <atomic>
#include <memory>
#include <vector>

// The rows of the search window's result list: "Nom", "Taille (Ko)", "Date", "Chemin",
// and "Groupe" for all duplicates (the window hides it for the other searches).
// A file row keeps its record's place in the catalogue's blocks, no text of its own, and
// decodes it when shown, so a million rows stay small. Rows found by a running search wait until
// publier() shows them. Once a column is chosen, rows stay in its order, rows added later
// included: "Nom" and "Chemin" by their text (locale order, whatever the case), sizes and
// dates by their value (LecteurValeurs), texts that cannot be read after all the others.
// Many rows are sorted on another thread, over shared copies of the rows: the event loop
// keeps turning and the new order replaces the old one once it is ready.
class ModeleResultats : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Colonne { ColNom, ColTaille, ColDate, ColChemin, ColGroupe, NombreColonnes };

    explicit ModeleResultats(QObject *parent = nullptr);
    ~ModeleResultats() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Removes every row; the sort column stays.
    void vider();
    // groupe: the row's group of all duplicates (from 1), 0 for the other searches. Rows of
    // even groups are shaded, so that groups stand apart in arrival order.
    void ajouterFichier(const ListeFiches &fiches, qsizetype i, qsizetype groupe = 0);
    void ajouterDossier(const NoeudDossier &noeud);
    // Shows the rows added since the last call.
    void publier();

    // Sorts by this column from now on, ascending; the same column again reverses the order.
    void trierPar(int colonne);
    // Sorts by this column in this order; an invalid column leaves the order as it is.
    void definirTri(int colonne, Qt::SortOrder ordre);
    // The sort column (-1 while the rows keep their arrival order) and its order, as last
    // asked for: a sort on the other thread may still be on its way.
    int colonneTri() const { return colonneTri_; }
    Qt::SortOrder ordreTri() const { return ordreTri_; }
    // True while a sort runs on the other thread; the rows keep their former order.
    bool triEnCours() const { return enCours_; }
    // Sorts of at least this many rows run on the other thread (tests lower it).
    void definirSeuilTriDiffere(qsizetype lignes) { seuilDiffere_ = lignes; }

    // The four texts of a shown row.
    LigneResultat ligne(int rang) const;

    // Where a shown row lies in the tree: the key of a file's folder and the file's name,
    // or the key of a folder row's own folder and no name.
    struct Emplacement {
        QString cleDossier;
        QString nomFichier;
    };
    Emplacement emplacement(int rang) const;

signals:
    // A sort on the other thread begins (true), or its order is shown or dropped (false).
    void etatTri(bool enCours);

public:
    // One stored row. Public only so that it can be declared relocatable: a million rows
    // then grow by moving their block, not row by row.
    struct Ligne {
        qsizetype fiche = -1;   // a file row's index in fiches_
        qsizetype dossier = -1; // or a folder row's index in dossiers_
        qsizetype groupe = 0;
    };

private:
    // A column's order and the keys it comes from, one key per stored row from the first.
    struct Tri {
        int colonne = -1;
        Qt::SortOrder ordre = Qt::AscendingOrder;
        QVector<qint64> valeurs;        // key of a size or date column
        QVector<QCollatorSortKey> cles; // key of a text column
        QVector<qsizetype> ordreLignes; // shown rank -> storage index, once sorted
        quint64 generation = 0;
        bool parValeur() const { return colonne == ColTaille || colonne == ColDate; }
        qsizetype nombreCles() const {
            return qsizetype(parValeur() ? valeurs.size() : cles.size());
        }
        bool avant(qsizetype a, qsizetype b) const;
        // Storage indexes [debut, fin) in ascending order of their keys (stable).
        QVector<qsizetype> indexes(qsizetype debut, qsizetype fin) const;
    };
    // What a sort reads. The other thread reads shared copies taken beforehand.
    struct Sources {
        const QVector<Ligne> &lignes;
        const ListeFiches &fiches;
        const QVector<LigneResultat> &dossiers;
        const LecteurValeurs &lecteur;
        const QLocale &locale;
    };

    static QString texte(const Ligne &ligne, const Sources &sources, int colonne);
    // Adds the keys of the rows that have none yet; false when stopped halfway.
    static bool calculerCles(Tri &tri, const Sources &sources, const std::atomic_bool &abandon);
    // The keys and the whole order; false when stopped halfway.
    static bool calculerTri(Tri &tri, const Sources &sources, const std::atomic_bool &abandon);
    Sources sources() const { return {lignes_, fiches_, dossiers_, lecteur_, locale_}; }
    qsizetype stockage(int rang) const { return tri_.colonne < 0 ? rang : ordre_[rang]; }
    // Starts the sort asked for, at once or on the other thread; a sort still running
    // there is dropped.
    void lancerTri();
    void triCalcule();
    void appliquer(Tri tri);
    void finirAttente();
    // Shows the rows in the new order, keeping selections and the current row.
    void reordonner(QVector<qsizetype> nouvelOrdre);

    // Implicitly shared: the other thread's copy costs nothing until a row is added.
    QVector<Ligne> lignes_;
    ListeFiches fiches_; // the records of the file rows, shown or waiting
    QVector<LigneResultat> dossiers_;
    QStringList clesDossiers_; // the key of each folder of dossiers_
    std::vector<Ligne> attente_;

    int colonneTri_ = -1;
    Qt::SortOrder ordreTri_ = Qt::AscendingOrder;
    Tri tri_;                  // the order shown and its keys
    QVector<qsizetype> ordre_; // shown rank -> storage index, while sorted
    LecteurValeurs lecteur_;
    QLocale locale_; // of the text order

    qsizetype seuilDiffere_ = 20000;
    bool enCours_ = false;
    quint64 generation_ = 0;
    std::shared_ptr<std::atomic_bool> abandon_;
    QFutureWatcher<Tri> veilleur_;
};
Q_DECLARE_TYPEINFO(ModeleResultats::Ligne, Q_RELOCATABLE_TYPE);
