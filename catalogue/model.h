#pragma once

#include "catalogue/index_noeuds.h"
#include "catalogue/liste_fiches.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstring>

class Contexte;
class Tranche;

// Pictures of the tree (indexes into the 16 x 16 image list).
enum ImageNoeud { ImageRacine = 3, ImageDossier = 5, ImageDossierOuvert = 6, ImageFichier = 7 };

// The fields of a file record, cut out of the record text.
struct FicheDecoupee {
    QString NomFichier;
    QString TexteTaille;
    QString TexteDate;
    QString CleDossier;
};

// Separator of the path held in a key or record: '/' when the path after the first
// " : " begins with '/', '\' otherwise.
QChar SeparateurDe(QStringView cleOuFiche);

// Source name of a key or record: the text before the first " : ".
QString SourceDe(QStringView cleOuFiche);

// Key of the folder that holds the folder or file of this key: the key up to its last
// separator, that separator kept only when it is also the first one of the path.
// Returns an empty string for a key without separator.
QString CleParent(QStringView cle);

// Cuts a record "source : path*size*date" into its fields. Never fails: a record
// without stars or separators gives meaningless but bounded fields.
FicheDecoupee DecouperFiche(QStringView fiche);

// Length of the folder key at the start of a record (the CleDossier of DecouperFiche)
// without building any string; used where every record is examined.
qsizetype LongueurCleDossier(QStringView fiche);
// The same on the UTF-8 bytes of a record, in bytes.
qsizetype LongueurCleDossier(QByteArrayView fiche);

// True when the key or record begins with the source name followed by " : ". Inline and
// compared as plain units: whole passes over the records test it once per record.
inline bool AppartientASource(QStringView cleOuFiche, QStringView source) {
    const qsizetype m = source.size();
    if (cleOuFiche.size() < m + 3)
        return false;
    const char16_t *s = cleOuFiche.utf16();
    return s[m] == u' ' && s[m + 1] == u':' && s[m + 2] == u' ' &&
           std::memcmp(s, source.utf16(), size_t(m) * sizeof(char16_t)) == 0;
}

// The same on UTF-8 bytes, with the source name in UTF-8.
inline bool AppartientASource(QByteArrayView fiche, QByteArrayView source) {
    const qsizetype m = source.size();
    if (fiche.size() < m + 3)
        return false;
    const char *s = fiche.data();
    return s[m] == ' ' && s[m + 1] == ':' && s[m + 2] == ' ' &&
           std::memcmp(s, source.data(), size_t(m)) == 0;
}

// Joins a folder path and an entry name with the separator of that path, then mends
// the doubled separator after a drive root ("C:\\x" becomes "C:\x", "//x" becomes "/x").
QString JoindreChemin(const QString &dossier, const QString &nom);

struct NoeudDossier {
    QString cle;
    QString texte;
    qsizetype parent = -1; // index of the parent node, -1 for a root (a source)
};
// Half a million nodes then grow by moving their block, not node by node.
Q_DECLARE_TYPEINFO(NoeudDossier, Q_RELOCATABLE_TYPE);

// The whole in-memory catalogue: folder nodes in insertion order (every node after its
// parent), the authoritative record list List2, its copy TableFichiers and the walker's
// work list List1. Node indexes are 0-based here. The records are kept as UTF-8 bytes in
// large blocks (ListeFiches), which TableFichiers shares.
class Catalogue {
public:
    Catalogue() { table_.resize(1); }

    // --- folder nodes ---
    void viderNoeuds();
    // Appends a root (image 3). Returns false, adding nothing, when the key exists.
    bool ajouterRacine(const QString &cle, const QString &texte);
    // Appends a last child (image 5) of the node with the parent key. Returns false,
    // adding nothing, when the key exists or no node has the parent key.
    bool ajouterEnfant(const QString &cleParent, const QString &cle, const QString &texte);
    qsizetype nombreNoeuds() const { return noeuds_.size(); }
    const NoeudDossier &noeud(qsizetype i) const { return noeuds_[i]; }
    // Index of the node with exactly this key, or -1.
    qsizetype indexNoeud(const QString &cle) const { return index_.value(cle, -1); }
    // The node's picture (ImageNoeud). Kept apart from the nodes, so that changing one
    // never copies the nodes that a view of the tree shares.
    int image(qsizetype i) const { return images_[i]; }
    void definirImage(qsizetype i, int image) { images_[i] = quint8(image); }
    const QVector<qsizetype> &racines() const { return racines_; }
    const QVector<qsizetype> &enfants(qsizetype i) const { return enfants_[i]; }
    // The node containers whole. A copy shares them until either side changes (the tree of
    // the window keeps one that way, at no cost for millions of folders); every change
    // here leaves such a copy as it was.
    const QVector<NoeudDossier> &noeuds() const { return noeuds_; }
    const QVector<QVector<qsizetype>> &listesEnfants() const { return enfants_; }
    const QVector<quint8> &images() const { return images_; }
    const IndexNoeuds &indexNoeuds() const { return index_; }
    // Removes the node and all its descendants; the others keep their order.
    void supprimerNoeud(qsizetype i);
    void supprimerNoeud(qsizetype i, Contexte &contexte);
    // Texts of the roots (the source names), in node order.
    QStringList sources() const;

    // --- file records ---
    const ListeFiches &List2() const { return list2_; }
    qsizetype nombreFiches() const { return list2_.size(); }
    void ajouterFiche(const QString &fiche);
    // The same, given in UTF-8.
    void ajouterFicheUtf8(QByteArrayView fiche);
    void supprimerFiche(qsizetype position);
    // Removes every record of the source (exact membership); returns how many.
    // TableFichiers is left as it was.
    qsizetype supprimerFichesDeSource(const QString &source);
    // Removes a source whole: its records (exact membership), then the root node with its
    // descendants (none when racine is -1). TableFichiers follows the records. Yields by time
    // slice through the context and reports progress over records and nodes, but cannot be
    // cancelled: TraitementActif is not looked at. Returns how many records went.
    qsizetype supprimerSource(const QString &source, qsizetype racine, Contexte &contexte);
    void viderFiches();

    // --- record index ---
    // Count + 1 entries after a complete rebuild, the last one empty.
    const ListeFiches &TableFichiers() const { return table_; }
    enum class Progression { Aucune, Lecture, Ajout };
    // Rebuilds TableFichiers from List2, yielding by time slice and stopping when the
    // context's TraitementActif goes false (entries from there on stay empty).
    // Returns true when the rebuild ran to its end.
    bool ConstruireTableFichiers(Contexte &contexte, Progression progression);
    // Brings TableFichiers in line with List2 at once, without yielding; run after a
    // cancelled or failed operation so that every reader sees the same records.
    void synchroniserTable();
    bool tableAJour() const;

    // Positions of the records whose folder key equals this key, in record order. Costs
    // in proportion to the answer once the folder index is built (on first use, or ahead
    // by avancerIndexDossiers).
    QVector<qsizetype> fichiersDuDossier(const QString &cleDossier) const;
    // Goes on building the folder index until the slice is used up; true once it covers
    // every record. Records added later extend it; a removal starts it over.
    bool avancerIndexDossiers(const Tranche &tranche) const;
    bool indexDossiersComplet() const { return fichiersIndexes_ == list2_.size(); }
    // Records that the folder index covers so far.
    qsizetype fichiersIndexes() const { return fichiersIndexes_; }

    // The walker's queue of folders still to scan.
    QStringList List1;

    // Empties List1, List2 and the nodes; TableFichiers stays as it was.
    void vider();

private:
    void invaliderIndexDossiers();
    // Both leave progress from `fait` on, counting one step per record or node.
    qsizetype retirerFiches(const QString &source, bool avecTable, Contexte &contexte, qint64 fait);
    void retirerNoeuds(qsizetype i, Contexte &contexte, qint64 fait);
    void invaliderIndexDossiers(Contexte &contexte);
    // Indexes records until the slice, if any, is used up.
    void indexerDossiers(const Tranche *tranche) const;

    QVector<NoeudDossier> noeuds_;
    QVector<QVector<qsizetype>> enfants_;
    QVector<qsizetype> racines_;
    QVector<quint8> images_;
    IndexNoeuds index_;
    ListeFiches list2_;
    ListeFiches table_;

    // The runs of records of every folder, chained folder by folder in one list: a list of
    // its own per folder would cost one small block each, slow to free by the million.
    struct Plage {
        qsizetype debut;
        qsizetype fin;           // exclusive
        qsizetype suivante = -1; // next run of the same folder
    };
    struct Chaine {
        qsizetype premiere = -1;
        qsizetype derniere = -1;
    };
    mutable QHash<QByteArray, Chaine> indexDossiers_; // folder keys in UTF-8
    mutable QVector<Plage> plages_;
    mutable qsizetype fichiersIndexes_ = 0;
    mutable QByteArray derniereCle_; // folder key of the last record indexed
};

// "N fichiers dans M dossiers" over the whole catalogue.
QString ResumeCatalogue(const Catalogue &catalogue);
// The same for these counts of records and folders.
QString ResumeCatalogue(qsizetype fiches, qsizetype dossiers);
