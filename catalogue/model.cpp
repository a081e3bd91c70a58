#include "catalogue/model.h"

#include "catalogue/contexte.h"
#include "catalogue/coupe_fiche.h"
#include "catalogue/liberation.h"

namespace {

const QLatin1String kSeparateurSource(" : ");

// Position where the path of a key or record begins (after the first " : ").
qsizetype DebutChemin(QStringView texte) {
    const qsizetype pos = texte.indexOf(kSeparateurSource);
    return pos < 0 ? 0 : pos + kSeparateurSource.size();
}

// The key part of a record: everything before its first star.
QStringView PartieCle(QStringView fiche) {
    const qsizetype etoile = fiche.indexOf(QLatin1Char('*'));
    return etoile < 0 ? fiche : fiche.left(etoile);
}

// First and last separator of the path part of a key; -1 when there is none.
void Separateurs(QStringView cle, qsizetype &premier, qsizetype &dernier) {
    const qsizetype debut = DebutChemin(cle);
    const QChar sep = SeparateurDe(cle);
    premier = cle.indexOf(sep, debut);
    dernier = premier < 0 ? -1 : cle.lastIndexOf(sep);
}

// Length of the parent key of a key (see CleParent), or 0 without separator.
qsizetype LongueurParent(QStringView cle) {
    qsizetype premier, dernier;
    Separateurs(cle, premier, dernier);
    if (dernier < 0)
        return 0;
    return dernier == premier ? dernier + 1 : dernier;
}

} // namespace

QChar SeparateurDe(QStringView cleOuFiche) {
    const qsizetype debut = DebutChemin(cleOuFiche);
    return debut < cleOuFiche.size() && cleOuFiche.at(debut) == QLatin1Char('/')
               ? QLatin1Char('/')
               : QLatin1Char('\\');
}

QString SourceDe(QStringView cleOuFiche) {
    const qsizetype pos = cleOuFiche.indexOf(kSeparateurSource);
    return (pos < 0 ? cleOuFiche : cleOuFiche.left(pos)).toString();
}

QString CleParent(QStringView cle) {
    return cle.left(LongueurParent(cle)).toString();
}

qsizetype LongueurCleDossier(QStringView fiche) {
    return LongueurParent(PartieCle(fiche));
}

qsizetype LongueurCleDossier(QByteArrayView fiche) {
    // The same cut as on the text.
    const CoupeFiche c = CouperFiche(fiche);
    const QByteArrayView cle = fiche.first(c.finCle);
    const qsizetype debut = c.debutChemin;
    const char sep = c.separateur;
    const qsizetype premier = cle.indexOf(sep, debut);
    if (premier < 0)
        return 0;
    const qsizetype dernier = cle.lastIndexOf(sep);
    return dernier == premier ? dernier + 1 : dernier;
}

FicheDecoupee DecouperFiche(QStringView fiche) {
    FicheDecoupee f;
    const QStringView cle = PartieCle(fiche);
    qsizetype premier, dernier;
    Separateurs(cle, premier, dernier);
    const qsizetype etoile1 = cle.size() < fiche.size() ? cle.size() : -1;
    const qsizetype etoile2 = fiche.lastIndexOf(QLatin1Char('*'));
    f.NomFichier = cle.mid(dernier + 1).toString();
    if (etoile1 >= 0) {
        f.TexteTaille = fiche.mid(etoile1 + 1, etoile2 - etoile1 - 1).toString();
        f.TexteDate = fiche.mid(etoile2 + 1).toString();
    }
    f.CleDossier = cle.left(LongueurParent(cle)).toString();
    return f;
}

QString JoindreChemin(const QString &dossier, const QString &nom) {
    const QChar sep = dossier.startsWith(QLatin1Char('/')) ? QLatin1Char('/') : QLatin1Char('\\');
    QString chemin = dossier + sep + nom;
    if (chemin.size() >= 4 && chemin.at(1) == QLatin1Char(':') &&
        chemin.at(2) == QLatin1Char('\\') && chemin.at(3) == QLatin1Char('\\'))
        chemin.remove(2, 1);
    else if (chemin.startsWith(QLatin1String("//")))
        chemin.remove(0, 1);
    return chemin;
}

// --- nodes ---

void Catalogue::viderNoeuds() {
    noeuds_.clear();
    enfants_.clear();
    racines_.clear();
    images_.clear();
    index_.clear();
}

bool Catalogue::ajouterRacine(const QString &cle, const QString &texte) {
    const qsizetype i = noeuds_.size();
    if (!index_.ajouter(cle, i))
        return false;
    noeuds_.append(NoeudDossier{cle, texte, -1});
    images_.append(ImageRacine);
    enfants_.append(QVector<qsizetype>());
    racines_.append(i);
    return true;
}

bool Catalogue::ajouterEnfant(const QString &cleParent, const QString &cle, const QString &texte) {
    const qsizetype parent = index_.value(cleParent, -1);
    if (parent < 0)
        return false;
    const qsizetype i = noeuds_.size();
    if (!index_.ajouter(cle, i))
        return false;
    noeuds_.append(NoeudDossier{cle, texte, parent});
    images_.append(ImageDossier);
    enfants_.append(QVector<qsizetype>());
    enfants_[parent].append(i);
    return true;
}

void Catalogue::supprimerNoeud(qsizetype i) {
    Contexte calme;
    supprimerNoeud(i, calme);
}

void Catalogue::supprimerNoeud(qsizetype i, Contexte &contexte) {
    if (i >= 0 && i < noeuds_.size())
        retirerNoeuds(i, contexte, 0);
}

void Catalogue::retirerNoeuds(qsizetype i, Contexte &contexte, qint64 fait) {
    const qsizetype total = noeuds_.size();
    // Every node comes after its parent, so one forward pass finds the whole subtree and
    // numbers the others; -1 marks a node removed. Read through at(): the nodes may be
    // shared with a view of the tree, and a writable access would copy them all.
    QVector<qsizetype> nouvelIndex(total);
    qsizetype restants = 0;
    for (qsizetype j = 0; j < total; ++j) {
        const qsizetype parent = noeuds_.at(j).parent;
        const bool retire = j == i || (parent >= 0 && nouvelIndex[parent] < 0);
        nouvelIndex[j] = retire ? -1 : restants++;
    }
    // The nodes left are copied into new containers: the old ones may be shared with a
    // view of the tree, which then keeps them whole, and changing them in place would copy
    // them all at once.
    QVector<NoeudDossier> noeuds;
    noeuds.reserve(restants);
    QVector<QVector<qsizetype>> enfants;
    enfants.reserve(restants);
    QVector<quint8> images;
    images.reserve(restants);
    IndexNoeuds index;
    index.reserve(restants);
    for (qsizetype j = 0; j < total; ++j) {
        if (contexte.finTranche()) {
            contexte.progression(fait + j);
            contexte.ceder();
        }
        if (nouvelIndex[j] < 0)
            continue;
        NoeudDossier n = noeuds_.at(j);
        if (n.parent >= 0)
            n.parent = nouvelIndex[n.parent];
        QVector<qsizetype> liste = enfants_.at(j);
        if (!liste.isEmpty()) {
            liste.removeIf([&nouvelIndex](qsizetype e) { return nouvelIndex[e] < 0; });
            for (qsizetype &e : liste)
                e = nouvelIndex[e];
        }
        images.append(images_.at(j));
        index.insert(n.cle, noeuds.size());
        noeuds.append(std::move(n));
        enfants.append(std::move(liste));
    }
    racines_.removeIf([&nouvelIndex](qsizetype r) { return nouvelIndex[r] < 0; });
    for (qsizetype &r : racines_)
        r = nouvelIndex[r];
    noeuds_.swap(noeuds);
    enfants_.swap(enfants);
    images_.swap(images);
    index_.swap(index);
    const auto finie = [&contexte] { return contexte.finTranche(); };
    while (!LibererParTranche(index, finie) || !LibererParTranche(noeuds, finie) ||
           !LibererParTranche(enfants, finie))
        contexte.ceder();
}

QStringList Catalogue::sources() const {
    QStringList noms;
    for (qsizetype r : racines_)
        noms.append(noeuds_[r].texte);
    return noms;
}

// --- records ---

void Catalogue::ajouterFiche(const QString &fiche) {
    // The index goes on from where it stopped: earlier records keep their positions.
    list2_.append(fiche);
}

void Catalogue::ajouterFicheUtf8(QByteArrayView fiche) {
    list2_.append(fiche);
}

void Catalogue::supprimerFiche(qsizetype position) {
    if (position < 0 || position >= list2_.size())
        return;
    list2_.removeAt(position);
    invaliderIndexDossiers();
}

qsizetype Catalogue::supprimerFichesDeSource(const QString &source) {
    Contexte calme;
    return retirerFiches(source, false, calme, 0);
}

qsizetype Catalogue::supprimerSource(const QString &source, qsizetype racine, Contexte &contexte) {
    const qsizetype fiches = list2_.size();
    const qsizetype noeuds = racine >= 0 && racine < noeuds_.size() ? noeuds_.size() : 0;
    contexte.progressionPlage(0, fiches + noeuds);
    const qsizetype retires = retirerFiches(source, true, contexte, 0);
    if (noeuds > 0)
        retirerNoeuds(racine, contexte, fiches);
    contexte.progression(fiches + noeuds);
    return retires;
}

qsizetype Catalogue::retirerFiches(const QString &source, bool avecTable, Contexte &contexte,
                                   qint64 fait) {
    const qsizetype n = list2_.size();
    const QByteArray nom = source.toUtf8();
    // The places kept go to a new list, filled as the pass goes: the old one may be shared
    // with a pass or a view, and changing it in place would copy it all at once.
    const QVector<quint64> fiches = list2_.places();
    QVector<quint64> gardees;
    gardees.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        if (contexte.finTranche()) {
            contexte.progression(fait + i);
            contexte.ceder();
        }
        if (!AppartientASource(list2_.octets(i), nom))
            gardees.append(fiches.at(i));
    }
    const qsizetype retires = n - gardees.size();
    list2_.remplacer(std::move(gardees));
    // The table follows the records: it shares their places, whatever it held before.
    if (avecTable)
        synchroniserTable();
    invaliderIndexDossiers(contexte);
    return retires;
}

void Catalogue::viderFiches() {
    list2_.clear();
    invaliderIndexDossiers();
}

void Catalogue::vider() {
    List1.clear();
    viderFiches();
    viderNoeuds();
}

bool Catalogue::ConstruireTableFichiers(Contexte &contexte, Progression progression) {
    const qsizetype n = list2_.size();
    // The table is the records followed by one empty entry, sharing their places: nothing
    // is copied. The pass keeps the progress and the cancel of a rebuild, which leaves the
    // entry where it stopped and those after it empty.
    table_ = list2_.vueVide();
    table_.resize(n + 1);
    if (progression == Progression::Lecture)
        contexte.progressionPlage(0, n - 1);
    else if (progression == Progression::Ajout)
        contexte.progressionPlage(0, n);
    for (qsizetype i = 0; i < n; ++i) {
        if (contexte.finTranche()) {
            if (progression != Progression::Aucune)
                contexte.progression(i);
            contexte.ceder();
        }
        if (!contexte.TraitementActif) {
            table_ = list2_;
            table_.resize(i);
            table_.resize(n + 1);
            return false;
        }
    }
    table_ = list2_;
    table_.resize(n + 1);
    if (progression != Progression::Aucune && n > 0)
        contexte.progression(n - 1);
    return true;
}

void Catalogue::synchroniserTable() {
    table_ = list2_;
    table_.resize(list2_.size() + 1);
}

bool Catalogue::tableAJour() const {
    if (table_.size() != list2_.size() + 1 || !table_.octets(list2_.size()).isEmpty())
        return false;
    for (qsizetype i = 0; i < list2_.size(); ++i)
        if (!table_.egales(i, list2_, i))
            return false;
    return true;
}

// --- folder index ---

void Catalogue::invaliderIndexDossiers() {
    indexDossiers_.clear();
    plages_ = QVector<Plage>();
    fichiersIndexes_ = 0;
    derniereCle_.clear();
}

void Catalogue::invaliderIndexDossiers(Contexte &contexte) {
    // One key per folder.
    QHash<QByteArray, Chaine> ancien;
    ancien.swap(indexDossiers_);
    invaliderIndexDossiers();
    while (!LibererParTranche(ancien, [&contexte] { return contexte.finTranche(); }))
        contexte.ceder();
}

void Catalogue::indexerDossiers(const Tranche *tranche) const {
    if (indexDossiersComplet())
        return;
    // About one entry per folder: growing the table by steps would rehash it within a
    // single slice.
    if (fichiersIndexes_ == 0) {
        indexDossiers_.reserve(noeuds_.size());
        plages_.reserve(noeuds_.size());
    }
    // Records of one folder mostly stand together: one hash lookup per run of records. The
    // run of the last record indexed is the last run.
    QByteArrayView cleCourante = derniereCle_;
    while (fichiersIndexes_ < list2_.size()) {
        const qsizetype i = fichiersIndexes_++;
        const QByteArrayView fiche = list2_.octets(i);
        const QByteArrayView cle = fiche.first(LongueurCleDossier(fiche));
        if (!plages_.isEmpty() && cle == cleCourante && plages_.last().fin == i) {
            plages_.last().fin = i + 1;
        } else {
            cleCourante = cle;
            const qsizetype nouvelle = plages_.size();
            plages_.append(Plage{i, i + 1});
            Chaine &chaine = indexDossiers_[cle.toByteArray()];
            if (chaine.derniere >= 0)
                plages_[chaine.derniere].suivante = nouvelle;
            else
                chaine.premiere = nouvelle;
            chaine.derniere = nouvelle;
        }
        if (tranche && tranche->finie())
            break;
    }
    derniereCle_ = cleCourante.toByteArray();
}

bool Catalogue::avancerIndexDossiers(const Tranche &tranche) const {
    indexerDossiers(&tranche);
    return indexDossiersComplet();
}

QVector<qsizetype> Catalogue::fichiersDuDossier(const QString &cleDossier) const {
    indexerDossiers(nullptr);
    QVector<qsizetype> positions;
    const auto it = indexDossiers_.constFind(cleDossier.toUtf8());
    if (it == indexDossiers_.constEnd())
        return positions;
    for (qsizetype p = it->premiere; p >= 0; p = plages_.at(p).suivante)
        for (qsizetype i = plages_.at(p).debut; i < plages_.at(p).fin; ++i)
            positions.append(i);
    return positions;
}

QString ResumeCatalogue(const Catalogue &catalogue) {
    return ResumeCatalogue(catalogue.nombreFiches(), catalogue.nombreNoeuds());
}

QString ResumeCatalogue(qsizetype fiches, qsizetype dossiers) {
    return QString::number(fiches) + QLatin1String(" fichiers dans ") + QString::number(dossiers) +
           QLatin1String(" dossiers");
}
