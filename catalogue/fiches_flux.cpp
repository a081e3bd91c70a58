#include "catalogue/fiches_flux.h"

#include "catalogue/container.h"
#include "catalogue/contexte.h"
#include "catalogue/encodage.h"
#include "catalogue/file_bornee.h"

#include <QFile>
#include <cstring>
#include <thread>
#include <zlib.h>

namespace {

const QLatin1String kEntete("Cartulane");
const QLatin1String kSection("[Fichiers]");
// As the reader: a longer line is a damaged or hostile file.
constexpr qsizetype kLigneMax = 1024 * 1024;

// Unpacks on a worker thread and hands the text over piece by piece through a bounded
// queue, so that cutting the lines overlaps the unpacking on the second core.
class Depaqueteur {
public:
    struct Piece {
        QByteArray octets;
        bool pasUtf8 = false; // the text up to the end of this piece cannot be UTF-8
    };

    explicit Depaqueteur(QFile &source) : source_(source), fil_([this] { travailler(); }) {}
    ~Depaqueteur() {
        file_.arreter();
        joindre();
    }
    Depaqueteur(const Depaqueteur &) = delete;
    Depaqueteur &operator=(const Depaqueteur &) = delete;

    FileBornee<Piece>::Prise prendre(Piece &piece) {
        return file_.prendre(piece, std::chrono::milliseconds(10));
    }
    // Once every piece was taken: the container's result and whether the text is UTF-8.
    void joindre() {
        if (fil_.joinable())
            fil_.join();
    }
    ResultatConteneur resultat() const { return resultat_; }
    bool utf8() const { return utf8_; }

private:
    void travailler() {
        ValidateurUtf8 validateur;
        resultat_ = DecompresserFlux(source_, [&](QByteArrayView octets) {
            validateur.ajouter(octets.data(), octets.size());
            return file_.deposer(Piece{octets.toByteArray(), validateur.invalide()});
        });
        utf8_ = validateur.valide();
        file_.fermer();
    }

    QFile &source_;
    FileBornee<Piece> file_{4};
    ResultatConteneur resultat_;
    bool utf8_ = false;
    std::thread fil_; // last: starts once everything above exists
};

bool EstAscii(const char *octets, qsizetype taille) {
    for (qsizetype i = 0; i < taille; ++i)
        if (static_cast<unsigned char>(octets[i]) >= 0x80)
            return false;
    return true;
}

// Cuts the text, given piece by piece, into lines (CR ends a line, an LF right after it is
// skipped, a last line without CR counts) and hands over the lines of the record section
// that hold a star.
class Decoupeur {
public:
    enum class Etat { Suite, FormatNonReconnu, Echec };

    explicit Decoupeur(const std::function<void(QByteArrayView)> &fiche) : fiche_(fiche) {}

    Etat ajouter(QByteArrayView piece, bool pasUtf8) {
        pasUtf8_ = pasUtf8;
        const char *p = piece.data();
        const char *fin = p + piece.size();
        if (sauterLf_ && p < fin) {
            if (*p == '\n')
                ++p;
            sauterLf_ = false;
        }
        while (p < fin) {
            const auto *cr = static_cast<const char *>(std::memchr(p, '\r', size_t(fin - p)));
            const char *finLigne = cr ? cr : fin;
            if (reste_.size() + (finLigne - p) > kLigneMax)
                return phase_ == Phase::Entete ? Etat::FormatNonReconnu : Etat::Echec;
            if (!cr) {
                reste_.append(p, fin - p);
                break;
            }
            Etat etat;
            if (reste_.isEmpty()) {
                etat = ligne(p, cr - p);
            } else {
                reste_.append(p, cr - p);
                etat = ligne(reste_.constData(), reste_.size());
                reste_.resize(0);
            }
            p = cr + 1;
            if (p < fin) {
                if (*p == '\n')
                    ++p;
            } else {
                sauterLf_ = true;
            }
            if (etat != Etat::Suite)
                return etat;
        }
        return Etat::Suite;
    }

    Etat terminer() {
        if (!reste_.isEmpty()) {
            const Etat etat = ligne(reste_.constData(), reste_.size());
            if (etat != Etat::Suite)
                return etat;
        }
        if (phase_ == Phase::Entete)
            return Etat::FormatNonReconnu;
        return phase_ == Phase::Fichiers ? Etat::Suite : Etat::Echec;
    }

    // True when a line was decoded as UTF-8 beyond plain ASCII.
    bool optimiste() const { return optimiste_; }

private:
    enum class Phase { Entete, Dossiers, Fichiers };

    Etat ligne(const char *octets, qsizetype taille) {
        switch (phase_) {
        case Phase::Entete:
            if (taille < kEntete.size() || std::memcmp(octets, kEntete.data(), kEntete.size()) != 0)
                return Etat::FormatNonReconnu;
            phase_ = Phase::Dossiers;
            break;
        case Phase::Dossiers:
            if (QByteArrayView(octets, taille) == QByteArrayView(kSection.data(), kSection.size()))
                phase_ = Phase::Fichiers;
            break;
        case Phase::Fichiers:
            if (!std::memchr(octets, '*', size_t(taille)))
                break;
            if (pasUtf8_) {
                if (utf8_.size() < 3 * taille)
                    utf8_.resize(3 * taille);
                const char *fin = Windows1252VersUtf8(octets, taille, utf8_.data());
                fiche_(QByteArrayView(utf8_.constData(), fin - utf8_.constData()));
            } else {
                optimiste_ = optimiste_ || !EstAscii(octets, taille);
                fiche_(QByteArrayView(octets, taille));
            }
            break;
        }
        return Etat::Suite;
    }

    const std::function<void(QByteArrayView)> &fiche_;
    Phase phase_ = Phase::Entete;
    QByteArray reste_;
    QByteArray utf8_; // a Windows-1252 record in UTF-8
    bool sauterLf_ = false;
    bool pasUtf8_ = false;
    bool optimiste_ = false;
};

} // namespace

ResultatLecture ParcourirFiches(const QString &chemin, Contexte &contexte,
                                const std::function<void(QByteArrayView)> &fiche,
                                const std::function<void()> &recommencer) {
    QFile fichier;
    if (!OuvrirEnLecture(fichier, chemin))
        return ResultatLecture::Echec;
    for (const bool windows1252 : {false, true}) {
        if (windows1252)
            recommencer();
        Decoupeur decoupeur(fiche);
        Decoupeur::Etat etat = Decoupeur::Etat::Suite;
        Depaqueteur depaqueteur(fichier);
        for (;;) {
            Depaqueteur::Piece piece;
            const auto prise = depaqueteur.prendre(piece);
            if (prise == FileBornee<Depaqueteur::Piece>::Prise::Fin)
                break;
            if (prise == FileBornee<Depaqueteur::Piece>::Prise::Element) {
                etat = decoupeur.ajouter(piece.octets, windows1252 || piece.pasUtf8);
                if (etat != Decoupeur::Etat::Suite)
                    break;
            }
            if (contexte.finTranche())
                contexte.ceder();
            if (!contexte.TraitementActif)
                return ResultatLecture::Annule;
        }
        if (etat == Decoupeur::Etat::FormatNonReconnu)
            return ResultatLecture::FormatNonReconnu;
        if (etat != Decoupeur::Etat::Suite)
            return ResultatLecture::Echec;
        depaqueteur.joindre();
        const ResultatConteneur conteneur = depaqueteur.resultat();
        if (!conteneur.ok)
            return ResultatLecture::Echec;
        etat = decoupeur.terminer();
        if (etat == Decoupeur::Etat::FormatNonReconnu)
            return ResultatLecture::FormatNonReconnu;
        if (etat != Decoupeur::Etat::Suite || conteneur.code != Z_OK)
            return ResultatLecture::Echec;
        if (windows1252 || !decoupeur.optimiste() || depaqueteur.utf8())
            return ResultatLecture::Ok;
    }
    return ResultatLecture::Ok;
}
