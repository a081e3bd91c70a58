#pragma once

#include "catalogue/container.h"
#include "catalogue/encodage.h"
#include "catalogue/file_bornee.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QLatin1String>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

// The pieces both readers of a catalogue text share: the one that builds the catalogue
// and the one that streams its records.

namespace texte_flux {

const QLatin1String kEntete("Cartulane");
const QLatin1String kSection("[Fichiers]");

// A line may not be longer than this: a damaged or hostile file could otherwise hold one
// line as large as the whole text.
constexpr qsizetype kLigneMax = 1024 * 1024;

inline bool CommencePar(QByteArrayView octets, QLatin1String debut) {
    return octets.size() >= debut.size() &&
           std::memcmp(octets.data(), debut.data(), size_t(debut.size())) == 0;
}

inline bool Egal(QByteArrayView octets, QLatin1String texte) {
    return octets.size() == texte.size() &&
           std::memcmp(octets.data(), texte.data(), size_t(texte.size())) == 0;
}

// Unpacks the catalogue file on a worker thread and hands the text over piece by piece
// through a bounded queue, so that cutting the lines overlaps the unpacking, at most a
// few pieces wait in memory, and nothing is written to disk.
class Depaqueteur {
public:
    struct Piece {
        QByteArray octets;
        bool pasUtf8 = false; // the text up to the end of this piece cannot be UTF-8
    };
    using Prise = FileBornee<Piece>::Prise;

    explicit Depaqueteur(QFile &source) : source_(source), fil_([this] { travailler(); }) {}
    ~Depaqueteur() {
        file_.arreter();
        joindre();
    }
    Depaqueteur(const Depaqueteur &) = delete;
    Depaqueteur &operator=(const Depaqueteur &) = delete;

    // Waits a little for the next piece: Rien when none came in time, Fin once every piece
    // was taken.
    Prise prendre(Piece &piece) { return file_.prendre(piece, std::chrono::milliseconds(10)); }

    // Once Fin was seen: waits for the worker, then gives the container's result and
    // whether the whole text is valid UTF-8.
    void joindre() {
        if (fil_.joinable())
            fil_.join();
    }
    ResultatConteneur resultat() const { return resultat_; }
    bool utf8() const { return utf8_; }

private:
    static constexpr std::size_t kPiecesEnAttente = 4;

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
    FileBornee<Piece> file_{kPiecesEnAttente};
    ResultatConteneur resultat_;
    bool utf8_ = false;
    std::thread fil_; // last: starts once everything above exists
};

// Cuts a text given piece by piece into lines: a CR ends a line, an LF right after it is
// skipped, and a last line without CR counts once terminer() is called. A line may span
// pieces; one longer than kLigneMax stops the cut.
class CoupeurLignes {
public:
    // Gives each whole line to ligne(QByteArrayView), which returns false to stop. False
    // when ligne stopped or a line was too long (tropLongue()).
    template <typename F> bool ajouter(QByteArrayView piece, F &&ligne) {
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
            if (reste_.size() + (finLigne - p) > kLigneMax) {
                // Its start is kept, to tell a foreign text from a damaged one.
                reste_.append(p, std::min<qsizetype>(finLigne - p, kEntete.size()));
                tropLongue_ = true;
                return false;
            }
            if (!cr) {
                reste_.append(p, fin - p);
                break;
            }
            bool suite;
            if (reste_.isEmpty()) {
                suite = ligne(QByteArrayView(p, cr - p));
            } else {
                reste_.append(p, cr - p);
                suite = ligne(QByteArrayView(reste_));
                reste_.resize(0);
            }
            p = cr + 1;
            if (p < fin) {
                if (*p == '\n')
                    ++p;
            } else {
                sauterLf_ = true;
            }
            if (!suite)
                return false;
        }
        return true;
    }

    // The end of the text: its last line, when it has no CR.
    template <typename F> bool terminer(F &&ligne) {
        if (reste_.isEmpty())
            return true;
        const bool suite = ligne(QByteArrayView(reste_));
        reste_.resize(0);
        return suite;
    }

    bool tropLongue() const { return tropLongue_; }
    // After a line too long: whether it began as a catalogue's first line does.
    bool tropLongueEntete() const { return CommencePar(reste_, kEntete); }

private:
    QByteArray reste_; // a line cut by the end of a piece
    bool sauterLf_ = false;
    bool tropLongue_ = false;
};

} // namespace texte_flux
