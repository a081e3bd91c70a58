/*
 * Reads a catalogue file, possibly packed, and hands each record line of its file section to a
 * callback as UTF-8, along with its BalayerFiche scan. ParcourirFiches takes pieces from a
 * Depaqueteur and feeds them to a Decoupeur. The Decoupeur cuts lines, checks the header, waits
 * for the section line and keeps only lines holding a star. A pass ends with a second,
 * Windows-1252 pass when the first saw UTF-8 beyond ASCII and the container did not vouch for
 * UTF-8. Before that pass `recommencer` runs, so the caller must be able to drop what it has
 * received.
 */
#include "catalogue/fiches_flux.h"

#include "catalogue/contexte.h"
#include "catalogue/coupe_fiche.h"
#include "catalogue/encodage.h"
#include "catalogue/texte_flux.h"

#include <QFile>
#include <zlib.h>

namespace {

using namespace texte_flux;

// Takes the text piece by piece and hands over the lines of the record section that hold
// a star, with the reader's header check and line limit.
class Decoupeur {
public:
    enum class Etat { Suite, FormatNonReconnu, Echec };

    explicit Decoupeur(const std::function<void(QByteArrayView, const BalayageFiche &)> &fiche)
        : fiche_(fiche) {}

    Etat ajouter(QByteArrayView piece, bool pasUtf8) {
        pasUtf8_ = pasUtf8;
        // False when ligne refused a line or when the cutter met a line over its limit.
        if (coupeur_.ajouter(piece, [this](QByteArrayView l) { return ligne(l); }))
            return Etat::Suite;
        // A too-long line while still in the header is an unrecognised format, unless
        // tropLongueEntete holds; then, as in any later phase, it is a failure.
        if (coupeur_.tropLongue())
            return phase_ == Phase::Entete && !coupeur_.tropLongueEntete() ? Etat::FormatNonReconnu
                                                                           : Etat::Echec;
        // Otherwise ligne refused the first line for lacking kEntete.
        return Etat::FormatNonReconnu;
    }

    Etat terminer() {
        // A file that never got past its header, whether empty or refused, is not recognised. One
        // that never reached kSection is a failure.
        if (!coupeur_.terminer([this](QByteArrayView l) { return ligne(l); }) ||
            phase_ == Phase::Entete)
            return Etat::FormatNonReconnu;
        return phase_ == Phase::Fichiers ? Etat::Suite : Etat::Echec;
    }

    // True when a line was decoded as UTF-8 beyond plain ASCII.
    bool optimiste() const { return optimiste_; }

private:
    enum class Phase { Entete, Dossiers, Fichiers };

    // False for a first line that is no catalogue's: the only line that stops the cut.
    bool ligne(QByteArrayView octets) {
        switch (phase_) {
        case Phase::Entete:
            if (!CommencePar(octets, kEntete))
                return false;
            phase_ = Phase::Dossiers;
            break;
        case Phase::Dossiers:
            if (Egal(octets, kSection))
                phase_ = Phase::Fichiers;
            break;
        case Phase::Fichiers: {
            // One pass tells both whether the line is a record and whether it is ASCII.
            const BalayageFiche b = BalayerFiche(octets);
            // Lines without a star are not records and are skipped.
            if (b.premiereEtoile < 0)
                break;
            if (!pasUtf8_) {
                optimiste_ = optimiste_ || b.horsAscii;
                fiche_(octets, b);
            } else if (!b.horsAscii) {
                // The same bytes in both encodings: no conversion.
                fiche_(octets, b);
            } else {
                // A Windows-1252 byte takes at most 3 UTF-8 bytes. The buffer grows to 3n, is
                // reused across lines and never shrinks.
                if (utf8_.size() < 3 * octets.size())
                    utf8_.resize(3 * octets.size());
                const char *fin = Windows1252VersUtf8(octets.data(), octets.size(), utf8_.data());
                const QByteArrayView converti(utf8_.constData(), fin - utf8_.constData());
                // The scan is redone on the converted bytes, because the record's positions move
                // with the longer encoding.
                fiche_(converti, BalayerFiche(converti));
            }
            break;
        }
        }
        return true;
    }

    // A reference: the std::function must outlive the Decoupeur, as it does in ParcourirFiches.
    const std::function<void(QByteArrayView, const BalayageFiche &)> &fiche_;
    Phase phase_ = Phase::Entete;
    CoupeurLignes coupeur_;
    QByteArray utf8_; // a Windows-1252 record in UTF-8
    bool pasUtf8_ = false;
    bool optimiste_ = false;
};

} // namespace

ResultatLecture
ParcourirFiches(const QString &chemin, Contexte &contexte,
                const std::function<void(QByteArrayView, const BalayageFiche &)> &fiche,
                const std::function<void()> &recommencer) {
    QFile fichier;
    if (!OuvrirEnLecture(fichier, chemin))
        return ResultatLecture::Echec;
    for (const bool windows1252 : {false, true}) {
        if (windows1252)
            recommencer();
        // A new Decoupeur per pass restarts the header check and clears optimiste.
        Decoupeur decoupeur(fiche);
        Decoupeur::Etat etat = Decoupeur::Etat::Suite;
        Depaqueteur depaqueteur(fichier);
        for (;;) {
            Depaqueteur::Piece piece;
            const auto prise = depaqueteur.prendre(piece);
            if (prise == Depaqueteur::Prise::Fin)
                break;
            if (prise == Depaqueteur::Prise::Element) {
                etat = decoupeur.ajouter(piece.octets, windows1252 || piece.pasUtf8);
                if (etat != Decoupeur::Etat::Suite)
                    break;
            }
            // Yields after every piece taken, not only after elements.
            if (contexte.finTranche())
                contexte.ceder();
            if (!contexte.TraitementActif)
                return ResultatLecture::Annule;
        }
        if (etat == Decoupeur::Etat::FormatNonReconnu)
            return ResultatLecture::FormatNonReconnu;
        if (etat != Decoupeur::Etat::Suite)
            return ResultatLecture::Echec;
        // joindre comes before resultat. The container's ok is checked before the final cut, and
        // its zlib code only after.
        depaqueteur.joindre();
        const ResultatConteneur conteneur = depaqueteur.resultat();
        if (!conteneur.ok)
            return ResultatLecture::Echec;
        etat = decoupeur.terminer();
        if (etat == Decoupeur::Etat::FormatNonReconnu)
            return ResultatLecture::FormatNonReconnu;
        if (etat != Decoupeur::Etat::Suite || conteneur.code != Z_OK)
            return ResultatLecture::Echec;
        // The first pass is accepted when no line was beyond ASCII or the container vouches for
        // UTF-8. The second pass is always accepted here.
        if (windows1252 || !decoupeur.optimiste() || depaqueteur.utf8())
            return ResultatLecture::Ok;
    }
    return ResultatLecture::Ok;
}
