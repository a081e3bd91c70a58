#include "scan/actualisation.h"

#include "catalogue/contexte.h"
#include "catalogue/model.h"
#include "scan/lecteurs.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace {

const QLatin1String kSeparateurSource(" : ");

// The path of a root key: its text after the first " : ".
QString CheminDeRacine(const QString &cle) {
    const qsizetype pos = cle.indexOf(kSeparateurSource);
    return pos < 0 ? QString() : cle.mid(pos + kSeparateurSource.size());
}

// The key part of a record in UTF-8: its bytes before the first star.
QByteArrayView PartieCle(QByteArrayView fiche) {
    const qsizetype etoile = fiche.indexOf('*');
    return etoile < 0 ? fiche : fiche.first(etoile);
}

// The folder keys of a source in node order.
QStringList ClesDeSource(const Catalogue &catalogue, const QString &nom) {
    QStringList cles;
    for (qsizetype i = 0; i < catalogue.nombreNoeuds(); ++i)
        if (AppartientASource(catalogue.noeud(i).cle, nom))
            cles.append(catalogue.noeud(i).cle);
    return cles;
}

void ComparerDossiers(const QStringList &anciennes, const QStringList &nouvelles,
                      RapportActualisation &rapport) {
    const QSet<QString> avant(anciennes.cbegin(), anciennes.cend());
    const QSet<QString> apres(nouvelles.cbegin(), nouvelles.cend());
    for (const QString &cle : nouvelles)
        if (!avant.contains(cle))
            rapport.changements.append({Changement::Ajout, true, cle, {}, {}, {}, {}});
    for (const QString &cle : anciennes)
        if (!apres.contains(cle))
            rapport.changements.append({Changement::Retrait, true, cle, {}, {}, {}, {}});
}

// Reports the changes from the old records to the new ones; true when the two lists are
// equal, record for record.
bool ComparerFichiers(const ListeFiches &anciennes, const ListeFiches &nouvelles,
                      RapportActualisation &rapport) {
    // The walk lists an unchanged tree in the same order as before: the records that are
    // equal, one for one, from the start are set aside at once, the rest go by their key.
    qsizetype debut = 0;
    while (debut < anciennes.size() && debut < nouvelles.size() &&
           anciennes.octets(debut) == nouvelles.octets(debut))
        ++debut;
    if (debut == anciennes.size() && debut == nouvelles.size())
        return true;
    // Equal texts have equal UTF-8 bytes: keys are compared as bytes, and a record is
    // decoded only when it is reported.
    QHash<QByteArrayView, qsizetype> avant;
    avant.reserve(anciennes.size() - debut);
    for (qsizetype i = debut; i < anciennes.size(); ++i)
        avant.insert(PartieCle(anciennes.octets(i)), i);
    QVector<bool> retrouve(anciennes.size() - debut, false);
    QVector<Changement> modifies;
    for (qsizetype n = debut; n < nouvelles.size(); ++n) {
        const QByteArrayView fiche = nouvelles.octets(n);
        const QByteArrayView cle = PartieCle(fiche);
        const auto it = avant.constFind(cle);
        if (it == avant.constEnd()) {
            const FicheDecoupee f = DecouperFiche(nouvelles.at(n));
            rapport.changements.append({Changement::Ajout,
                                        false,
                                        QString::fromUtf8(cle),
                                        f.TexteTaille,
                                        f.TexteDate,
                                        {},
                                        {}});
            continue;
        }
        retrouve[it.value() - debut] = true;
        const QByteArrayView ancienne = anciennes.octets(it.value());
        // Same key and same text after it: same size and date.
        if (ancienne.sliced(cle.size()) == fiche.sliced(cle.size()))
            continue;
        const FicheDecoupee f = DecouperFiche(nouvelles.at(n));
        const FicheDecoupee a = DecouperFiche(anciennes.at(it.value()));
        if (a.TexteTaille != f.TexteTaille || a.TexteDate != f.TexteDate)
            modifies.append({Changement::Modification, false, QString::fromUtf8(cle), a.TexteTaille,
                             a.TexteDate, f.TexteTaille, f.TexteDate});
    }
    for (qsizetype i = debut; i < anciennes.size(); ++i) {
        if (retrouve.at(i - debut))
            continue;
        const FicheDecoupee f = DecouperFiche(anciennes.at(i));
        rapport.changements.append({Changement::Retrait,
                                    false,
                                    QString::fromUtf8(PartieCle(anciennes.octets(i))),
                                    f.TexteTaille,
                                    f.TexteDate,
                                    {},
                                    {}});
    }
    rapport.changements.append(modifies);
    return false;
}

// True when the source's nodes in `catalogue` are those of `neuf`, in the same order, with
// the same texts, pictures and parents.
bool MemesNoeuds(const Catalogue &catalogue, const Catalogue &neuf, const QString &nom) {
    qsizetype j = 0;
    for (qsizetype i = 0; i < catalogue.nombreNoeuds(); ++i) {
        const NoeudDossier &a = catalogue.noeud(i);
        if (!AppartientASource(a.cle, nom))
            continue;
        if (j >= neuf.nombreNoeuds())
            return false;
        const NoeudDossier &b = neuf.noeud(j++);
        if (a.cle != b.cle || a.texte != b.texte || catalogue.image(i) != neuf.image(j - 1) ||
            (a.parent < 0) != (b.parent < 0) ||
            (a.parent >= 0 && catalogue.noeud(a.parent).cle != neuf.noeud(b.parent).cle))
            return false;
    }
    return j == neuf.nombreNoeuds();
}

// Appends node i of `depuis` under its parent's key, keeping its picture.
void CopierNoeud(Catalogue &vers, const Catalogue &depuis, qsizetype i) {
    const NoeudDossier &n = depuis.noeud(i);
    const bool ajoute = n.parent < 0
                            ? vers.ajouterRacine(n.cle, n.texte)
                            : vers.ajouterEnfant(depuis.noeud(n.parent).cle, n.cle, n.texte);
    if (ajoute)
        vers.definirImage(vers.nombreNoeuds() - 1, depuis.image(i));
}

// The catalogue with the source's nodes and records replaced by those of `neuf`, at the
// source's place: its nodes where its root was, its records where its first record was
// (or, when it had none, before the records of the sources that follow it).
Catalogue Remplacer(const Catalogue &catalogue, const Catalogue &neuf, const QString &nom,
                    qsizetype racine) {
    Catalogue resultat;
    for (qsizetype i = 0; i < catalogue.nombreNoeuds(); ++i) {
        if (i == racine) {
            for (qsizetype j = 0; j < neuf.nombreNoeuds(); ++j)
                CopierNoeud(resultat, neuf, j);
        } else if (!AppartientASource(catalogue.noeud(i).cle, nom)) {
            CopierNoeud(resultat, catalogue, i);
        }
    }

    const ListeFiches &fiches = catalogue.List2();
    const QByteArray nomUtf8 = nom.toUtf8();
    qsizetype place = -1;
    for (qsizetype i = 0; i < fiches.size() && place < 0; ++i)
        if (AppartientASource(fiches.octets(i), nomUtf8))
            place = i;
    if (place < 0) {
        QList<QByteArray> suivantes;
        bool apres = false;
        for (const qsizetype r : catalogue.racines()) {
            if (apres)
                suivantes.append(SourceDe(catalogue.noeud(r).cle).toUtf8());
            apres = apres || r == racine;
        }
        for (qsizetype i = 0; i < fiches.size() && place < 0; ++i)
            for (const QByteArray &s : std::as_const(suivantes))
                if (AppartientASource(fiches.octets(i), s)) {
                    place = i;
                    break;
                }
        if (place < 0)
            place = fiches.size();
    }
    for (qsizetype i = 0; i <= fiches.size(); ++i) {
        if (i == place)
            for (qsizetype j = 0; j < neuf.nombreFiches(); ++j)
                resultat.ajouterFicheUtf8(neuf.List2().octets(j));
        if (i < fiches.size() && !AppartientASource(fiches.octets(i), nomUtf8))
            resultat.ajouterFicheUtf8(fiches.octets(i));
    }
    resultat.synchroniserTable();
    return resultat;
}

} // namespace

qsizetype RapportActualisation::nombre(Changement::Genre genre, bool dossier) const {
    qsizetype n = 0;
    for (const Changement &c : changements)
        if (c.genre == genre && c.dossier == dossier)
            ++n;
    return n;
}

qsizetype RacineDeSource(const Catalogue &catalogue, const QString &nom) {
    for (const qsizetype r : catalogue.racines())
        if (SourceDe(catalogue.noeud(r).cle) == nom)
            return r;
    return -1;
}

std::optional<Refus> RefusActualisation(const Catalogue &catalogue, const QString &nom) {
    const qsizetype racine = RacineDeSource(catalogue, nom);
    if (racine < 0)
        return RefusSourceInconnue(nom);
    if (!LecteurPret(CheminDeRacine(catalogue.noeud(racine).cle)))
        return Refus{QStringLiteral("Cartulane - Non prêt"),
                     QStringLiteral("Le lecteur choisis n'est pas prêt ou n'existe pas.")};
    return std::nullopt;
}

bool SourceAvecSousDossiers(const Catalogue &catalogue, qsizetype racine) {
    return racine >= 0 && !catalogue.enfants(racine).isEmpty();
}

BilanActualisation ActualiserSource(Catalogue &catalogue, Contexte &contexte,
                                    const OptionsActualisation &options) {
    BilanActualisation bilan;
    const qsizetype racine = RacineDeSource(catalogue, options.NomSource);
    if (racine < 0) {
        bilan.parcours.resultat = ResultatAjout::Erreur;
        return bilan;
    }
    OptionsAjout ajout;
    ajout.NomSource = options.NomSource;
    ajout.DernierChemin = CheminDeRacine(catalogue.noeud(racine).cle);
    ajout.sousDossiers = options.sousDossiers;
    ajout.locale = options.locale;

    // The walk fills a catalogue of its own: a cancel or a failure leaves this one whole.
    Catalogue neuf;
    bilan.parcours = AjoutSource(neuf, contexte, ajout);
    if (bilan.parcours.resultat != ResultatAjout::Termine) {
        // The walk reported the counts of its own catalogue; this one is what remains.
        if (bilan.parcours.resultat == ResultatAjout::Erreur) {
            const QString titre = QStringLiteral("Erreur, ") + ResumeCatalogue(catalogue);
            contexte.resume(titre);
            contexte.statut(QStringLiteral("Non terminé ") + titre);
        } else {
            contexte.resume(ResumeCatalogue(catalogue));
        }
        return bilan;
    }

    ComparerDossiers(ClesDeSource(catalogue, options.NomSource),
                     ClesDeSource(neuf, options.NomSource), bilan.rapport);
    const ListeFiches &fiches = catalogue.List2();
    // The source's records, read in place.
    ListeFiches anciennes = fiches.vueVide();
    qsizetype premiere = -1;
    qsizetype derniere = -1;
    const QByteArray nom = options.NomSource.toUtf8();
    for (qsizetype i = 0; i < fiches.size(); ++i)
        if (AppartientASource(fiches.octets(i), nom)) {
            anciennes.reprendre(fiches, i);
            premiere = premiere < 0 ? i : premiere;
            derniere = i;
        }
    const bool memesFiches = ComparerFichiers(anciennes, neuf.List2(), bilan.rapport);
    // A source found as it was, its records together, stays in place: the replacement would
    // give the same catalogue.
    const bool enPlace = memesFiches && derniere - premiere + 1 == anciennes.size() &&
                         MemesNoeuds(catalogue, neuf, options.NomSource);
    if (!enPlace)
        catalogue = Remplacer(catalogue, neuf, options.NomSource, racine);
    contexte.resume(ResumeCatalogue(catalogue));
    contexte.statut(ResumeActualisation(options.NomSource, bilan.rapport));
    return bilan;
}

QString ResumeActualisation(const QString &nom, const RapportActualisation &rapport) {
    const QString debut = QStringLiteral("Source [ ") + nom + QStringLiteral(" ] actualisée : ");
    if (rapport.changements.isEmpty())
        return debut + QStringLiteral("aucun changement");
    const auto n = [&rapport](Changement::Genre g, bool d) {
        return QString::number(rapport.nombre(g, d));
    };
    return debut + n(Changement::Ajout, true) + QStringLiteral(" dossiers ajoutés, ") +
           n(Changement::Retrait, true) + QStringLiteral(" dossiers supprimés, ") +
           n(Changement::Ajout, false) + QStringLiteral(" fichiers ajoutés, ") +
           n(Changement::Retrait, false) + QStringLiteral(" fichiers supprimés, ") +
           n(Changement::Modification, false) + QStringLiteral(" fichiers modifiés");
}
