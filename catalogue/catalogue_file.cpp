#include "catalogue/catalogue_file.h"

#include "catalogue/a_cote.h"
#include "catalogue/container.h"
#include "catalogue/contexte.h"
#include "catalogue/deflateur.h"
#include "catalogue/encodage.h"
#include "catalogue/encodeur_catalogue.h"
#include "catalogue/model.h"
#include "catalogue/texte_flux.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <functional>
#include <zlib.h>

namespace {

using namespace texte_flux;

const QLatin1String kRacine("[Racine]");
const QByteArrayView kMarqueUtf8("\xEF\xBB\xBF");
// The work file of a save is written by pieces this large.
constexpr qsizetype kPieceEcriture = 1024 * 1024;

// Adds the node of a folder line. A root line has two stars and the tail "[Racine]"; a
// folder named "[Racine]" has one star and stays a folder. False when the layout or the
// node collection refuses the line.
bool AjouterDossier(Catalogue &catalogue, const QString &ligne) {
    const qsizetype p = ligne.indexOf(QLatin1Char('*'));
    if (p < 0)
        return false;
    const qsizetype q = ligne.lastIndexOf(QLatin1Char('*'));
    const QString cle = ligne.left(p);
    if (q > p && QStringView(ligne).mid(q + 1) == kRacine) {
        const qsizetype finTexte = ligne.indexOf(QLatin1Char('*'), p + 1);
        return catalogue.ajouterRacine(cle, ligne.mid(p + 1, finTexte - p - 1));
    }
    return catalogue.ajouterEnfant(CleParent(cle), cle, ligne.mid(p + 1));
}

// Turns the catalogue text, given piece by piece, into nodes and records. A line ends at
// its CR, an LF right after it is skipped, a last line without CR counts. Lines are
// decoded as UTF-8 while the text may still be UTF-8, as Windows-1252 once it cannot;
// optimiste() tells whether a line was decoded as UTF-8 beyond plain ASCII, in which case
// a text found not to be UTF-8 in the end must be read again.
class Analyseur {
public:
    enum class Etat { Suite, FormatNonReconnu, Echec, Annule, Fin };

    Analyseur(Catalogue &catalogue, Contexte &contexte)
        : catalogue_(catalogue), contexte_(contexte) {}

    Etat ajouter(QByteArrayView piece, bool pasUtf8) {
        pasUtf8_ = pasUtf8;
        Etat etat = Etat::Suite;
        if (coupeur_.ajouter(piece,
                             [&](QByteArrayView l) { return (etat = ligne(l)) == Etat::Suite; }))
            return Etat::Suite;
        return coupeur_.tropLongue() ? trop() : etat;
    }

    // End of the text: the last line without CR, then the checks of the whole.
    Etat terminer() {
        Etat etat = Etat::Suite;
        if (!coupeur_.terminer([&](QByteArrayView l) { return (etat = ligne(l)) == Etat::Suite; }))
            return etat;
        if (phase_ == Phase::Entete)
            return Etat::FormatNonReconnu; // empty text
        if (phase_ != Phase::Fichiers)
            return Etat::Echec; // no "[Fichiers]" line
        signalerStatut();
        return Etat::Fin;
    }

    bool optimiste() const { return optimiste_; }

private:
    enum class Phase { Entete, Dossiers, Fichiers };

    // A line over the limit: refused, as a foreign text when it is the header line.
    Etat trop() const {
        return phase_ == Phase::Entete && !coupeur_.tropLongueEntete() ? Etat::FormatNonReconnu
                                                                       : Etat::Echec;
    }

    QString decoder(QByteArrayView octets) {
        if (pasUtf8_)
            return DecoderLigne(octets.data(), octets.size(), false);
        QString texte = DecoderLigne(octets.data(), octets.size(), true);
        if (texte.size() != octets.size())
            optimiste_ = true; // not plain ASCII
        return texte;
    }

    Etat ligne(QByteArrayView octets) {
        switch (phase_) {
        case Phase::Entete:
            if (!CommencePar(octets, kEntete))
                return Etat::FormatNonReconnu;
            phase_ = Phase::Dossiers;
            break;
        case Phase::Dossiers:
            if (Egal(octets, kSection)) {
                signalerStatut();
                phase_ = Phase::Fichiers;
            } else if (!AjouterDossier(catalogue_, decoder(octets))) {
                return Etat::Echec;
            }
            break;
        case Phase::Fichiers:
            // An empty line, or one without a star, is no record: skipped, so that a small
            // file of millions of such lines costs nothing to keep.
            if (octets.contains('*'))
                ajouterFiche(octets);
            break;
        }
        if (contexte_.finTranche()) {
            signalerStatut();
            contexte_.ceder();
        }
        return contexte_.TraitementActif ? Etat::Suite : Etat::Annule;
    }

    // Records are kept in UTF-8 as they come: a Windows-1252 line beyond ASCII is the only
    // one converted, and a UTF-8 one loses a leading byte-order mark, as it always did.
    void ajouterFiche(QByteArrayView octets) {
        if (EstAscii(octets)) {
            catalogue_.ajouterFicheUtf8(octets);
        } else if (!pasUtf8_) {
            optimiste_ = true;
            catalogue_.ajouterFicheUtf8(octets.startsWith(kMarqueUtf8) ? octets.sliced(3) : octets);
        } else {
            if (utf8_.size() < 3 * octets.size())
                utf8_.resize(3 * octets.size());
            const char *fin = Windows1252VersUtf8(octets.data(), octets.size(), utf8_.data());
            catalogue_.ajouterFicheUtf8(QByteArrayView(utf8_.constData(), fin - utf8_.constData()));
        }
    }

    void signalerStatut() {
        if (phase_ == Phase::Dossiers)
            contexte_.statut(QStringLiteral("Lecture des dossiers... ") +
                             QString::number(catalogue_.nombreNoeuds()));
        else if (phase_ == Phase::Fichiers)
            contexte_.statut(QStringLiteral("Lecture des fichiers... ") +
                             QString::number(catalogue_.nombreFiches()));
    }

    Catalogue &catalogue_;
    Contexte &contexte_;
    Phase phase_ = Phase::Entete;
    CoupeurLignes coupeur_;
    QByteArray utf8_; // a Windows-1252 record in UTF-8
    bool pasUtf8_ = false;
    bool optimiste_ = false;
};

ResultatLecture VersResultat(Analyseur::Etat etat) {
    switch (etat) {
    case Analyseur::Etat::FormatNonReconnu:
        return ResultatLecture::FormatNonReconnu;
    case Analyseur::Etat::Annule:
        return ResultatLecture::Annule;
    case Analyseur::Etat::Suite:
    case Analyseur::Etat::Fin:
        return ResultatLecture::Ok;
    case Analyseur::Etat::Echec:
        break;
    }
    return ResultatLecture::Echec;
}

class Lecture {
public:
    Lecture(Catalogue &catalogue, const QString &fichierCourant, Contexte &contexte)
        : catalogue_(catalogue), source_(fichierCourant), contexte_(contexte) {}

    ResultatLecture executer() {
        catalogue_.vider();
        if (source_.isEmpty()) {
            catalogue_.synchroniserTable();
            return ResultatLecture::Echec;
        }
        ResultatLecture resultat = lire();
        if (resultat == ResultatLecture::Ok)
            resultat = construireTable();
        // A table built to its end matches the records already: checking ten million
        // entries again would stop the window for nothing.
        if (resultat != ResultatLecture::Ok)
            catalogue_.synchroniserTable();
        return resultat;
    }

private:
    struct Passe {
        Analyseur::Etat etat = Analyseur::Etat::Echec;
        int code = Z_OK;     // the container's zlib result
        bool relire = false; // lines were decoded as UTF-8 in a text that is not UTF-8
    };

    // Unpacks and reads at once; unpacks and reads again, as Windows-1252, when lines were
    // decoded as UTF-8 before the text turned out not to be UTF-8. Both passes read the
    // same open file, whatever happens to its path meanwhile.
    ResultatLecture lire() {
        contexte_.statut(QStringLiteral("Décompression de la liste"));
        if (!OuvrirEnLecture(fichier_, source_))
            return ResultatLecture::Echec;
        Passe passe = lirePasse(false);
        if (passe.etat == Analyseur::Etat::Fin && passe.relire) {
            catalogue_.vider();
            passe = lirePasse(true);
        }
        if (passe.etat == Analyseur::Etat::Fin && passe.code != Z_OK)
            return ResultatLecture::Echec; // damaged container, read as far as it goes
        return VersResultat(passe.etat);
    }

    Passe lirePasse(bool windows1252) {
        Passe passe;
        Depaqueteur depaqueteur(fichier_);
        Analyseur analyseur(catalogue_, contexte_);
        for (;;) {
            Depaqueteur::Piece piece;
            const Depaqueteur::Prise prise = depaqueteur.prendre(piece);
            if (prise == Depaqueteur::Prise::Fin)
                break;
            if (prise == Depaqueteur::Prise::Element) {
                passe.etat = analyseur.ajouter(piece.octets, windows1252 || piece.pasUtf8);
                if (passe.etat != Analyseur::Etat::Suite)
                    return passe;
            } else if (contexte_.finTranche()) {
                contexte_.ceder();
            }
            if (!contexte_.TraitementActif) {
                passe.etat = Analyseur::Etat::Annule;
                return passe;
            }
        }
        depaqueteur.joindre();
        const ResultatConteneur conteneur = depaqueteur.resultat();
        if (!conteneur.ok) {
            passe.etat = Analyseur::Etat::Echec;
            return passe;
        }
        passe.etat = analyseur.terminer();
        passe.code = conteneur.code;
        passe.relire = !windows1252 && analyseur.optimiste() && !depaqueteur.utf8();
        return passe;
    }

    ResultatLecture construireTable() {
        contexte_.statut(QStringLiteral("Affichage de la liste"));
        if (!catalogue_.ConstruireTableFichiers(contexte_, Catalogue::Progression::Lecture))
            return ResultatLecture::Annule;
        contexte_.progression(0);
        contexte_.resume(ResumeCatalogue(catalogue_));
        return ResultatLecture::Ok;
    }

    Catalogue &catalogue_;
    const QString source_;
    Contexte &contexte_;
    QFile fichier_;
};

enum class Ecriture { Faite, Inadaptee, Echec };

// Receives the encoded text by large pieces; false stops the encoding.
using PuitsTexte = std::function<bool(const QByteArray &)>;

// Encodes the catalogue text into the receiver, reporting the writer's status texts when
// given a context. A first pass lets the encoder choose; it is told to use UTF-8 when
// Windows-1252 turned out unfit.
Ecriture EncoderTexte(const Catalogue &catalogue, bool utf8, const PuitsTexte &puits,
                      Contexte *contexte) {
    EncodeurCatalogue encodeur(utf8);
    bool recu = true;
    const auto vider = [&] {
        if (recu && !puits(encodeur.prendre()))
            recu = false;
    };
    const auto suite = [&] {
        if (encodeur.enAttente() >= kPieceEcriture)
            vider();
        return recu && !encodeur.inadapte();
    };
    if (contexte)
        contexte->statut(QStringLiteral("Enregistrement des dossiers"));
    encodeur.entete();
    const auto ceder = [contexte](qsizetype i) {
        if (contexte && contexte->finTranche()) {
            contexte->progression(i);
            contexte->ceder();
        }
    };
    if (contexte)
        contexte->progressionPlage(0, catalogue.nombreNoeuds());
    for (qsizetype i = 0; suite() && i < catalogue.nombreNoeuds(); ++i) {
        encodeur.noeud(catalogue.noeud(i));
        ceder(i);
    }
    if (suite()) {
        if (contexte)
            contexte->statut(QStringLiteral("Enregistrement des fichiers"));
        encodeur.section();
    }
    const ListeFiches &fiches = catalogue.List2();
    if (contexte)
        contexte->progressionPlage(0, fiches.size());
    for (qsizetype i = 0; suite() && i < fiches.size(); ++i) {
        encodeur.ficheUtf8(fiches.octets(i));
        ceder(i);
    }
    if (!encodeur.inadapte())
        vider();
    if (!recu)
        return Ecriture::Echec;
    if (encodeur.inadapte() || encodeur.ambigu())
        return Ecriture::Inadaptee;
    return Ecriture::Faite;
}

// Writes the catalogue text to the work file.
Ecriture EcrireTexte(const Catalogue &catalogue, const QString &temp, Contexte &contexte,
                     bool utf8) {
    QFile fichier(temp);
    if (!fichier.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return Ecriture::Echec;
    const Ecriture ecriture = EncoderTexte(
        catalogue, utf8,
        [&fichier](const QByteArray &octets) { return fichier.write(octets) == octets.size(); },
        &contexte);
    fichier.close();
    if (ecriture == Ecriture::Faite && fichier.error() != QFileDevice::NoError)
        return Ecriture::Echec;
    return ecriture;
}

qint64 gLongueurTexteMax = kLongueurConteneurMax;

// At least the length of the text in bytes: each UTF-16 unit of a folder line gives at
// most three bytes, and a record takes at most its UTF-8 bytes in either encoding.
qint64 BorneTexte(const Catalogue &catalogue) {
    qint64 unites = 32; // header and section lines
    for (qsizetype i = 0; i < catalogue.nombreNoeuds(); ++i)
        unites += catalogue.noeud(i).cle.size() + catalogue.noeud(i).texte.size() + 11;
    qint64 octets = 0;
    const ListeFiches &fiches = catalogue.List2();
    for (qsizetype i = 0; i < fiches.size(); ++i)
        octets += fiches.octets(i).size() + 2;
    return 3 * unites + octets;
}

} // namespace

QString FichierTempDe(const QString &fichierCourant) {
    return fichierCourant + QLatin1String("tmp");
}

ResultatLecture LireCatalogue(Catalogue &catalogue, const QString &fichierCourant,
                              Contexte &contexte) {
    return Lecture(catalogue, fichierCourant, contexte).executer();
}

qint64 LongueurTexteMax() {
    return gLongueurTexteMax;
}

void DefinirLongueurTexteMax(qint64 octets) {
    gLongueurTexteMax = octets;
}

bool TexteTropLong(const Catalogue &catalogue) {
    const qint64 limite = LongueurTexteMax();
    if (BorneTexte(catalogue) <= limite)
        return false;
    // Near the limit: the exact length, by encoding without writing.
    qint64 total = 0;
    const PuitsTexte compter = [&total, limite](const QByteArray &octets) {
        total += octets.size();
        return total <= limite;
    };
    Ecriture ecriture = EncoderTexte(catalogue, false, compter, nullptr);
    if (ecriture == Ecriture::Inadaptee) {
        total = 0;
        ecriture = EncoderTexte(catalogue, true, compter, nullptr);
    }
    return ecriture == Ecriture::Echec;
}

QString TexteCatalogueTropLong(const QString &fichierCourant) {
    return QStringLiteral("Impossible d'enregistrer ") + fichierCourant +
           QStringLiteral("\nLe catalogue est trop volumineux pour un fichier Cartulane "
                          "(2 Go de texte au plus).");
}

namespace {

ResultatEcriture Ecrire(const Catalogue &catalogue, const QString &fichierCourant,
                        Contexte &contexte) {
    if (TexteTropLong(catalogue))
        return ResultatEcriture::TropLong;
    const QString temp = FichierTempDe(fichierCourant);
    Ecriture ecriture = EcrireTexte(catalogue, temp, contexte, false);
    if (ecriture == Ecriture::Inadaptee)
        ecriture = EcrireTexte(catalogue, temp, contexte, true);
    if (ecriture != Ecriture::Faite) {
        QFile::remove(temp);
        return ResultatEcriture::Echec;
    }
    contexte.statut(QStringLiteral("Compression de la liste"));
    const ResultatConteneur r =
        CompresserFichier(temp, fichierCourant, kNiveauCatalogue, &contexte);
    contexte.progression(0);
    QFile::remove(temp);
    return r.ok && r.code == Z_OK ? ResultatEcriture::Faite : ResultatEcriture::Echec;
}

} // namespace

ResultatEcriture EcrireCatalogueDetaille(const Catalogue &catalogue, const QString &fichierCourant,
                                         Contexte &contexte) {
    if (fichierCourant.isEmpty())
        return ResultatEcriture::Echec;
    // Writing the text can wait on the disk for seconds (the kernel holds back a writer of
    // many pages), and so can removing the work file: all of it runs beside the caller.
    ResultatEcriture resultat = ResultatEcriture::Echec;
    ExecuterACote(contexte,
                  [&](Contexte &aCote) { resultat = Ecrire(catalogue, fichierCourant, aCote); });
    return resultat;
}

bool EcrireCatalogue(const Catalogue &catalogue, const QString &fichierCourant,
                     Contexte &contexte) {
    return EcrireCatalogueDetaille(catalogue, fichierCourant, contexte) == ResultatEcriture::Faite;
}
