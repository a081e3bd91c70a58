#include "catalogue/flux_catalogue.h"

#include "catalogue/catalogue_file.h"
#include "catalogue/contexte.h"
#include "catalogue/deflateur.h"
#include "catalogue/encodage.h"
#include "catalogue/fichier_sur.h"
#include "catalogue/model.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <functional>

namespace {

// Pieces handed to the packing thread: at least this large but for the last one.
constexpr qsizetype kPieceMin = 256 * 1024;
constexpr qsizetype kPieceDepliee = 64 * 1024;
// The walk hands the text over no faster than two threads pack it: a block for each, one
// waiting for each and the one handed over next keep both busy, and no more text waits.
constexpr int kTravailleurs = 2;
constexpr std::size_t kBlocsEnVol = 2 * kTravailleurs + 1;

// Unpacks the whole zlib stream the file holds from its start and hands over each line of
// its text, without its CR LF, from byte debut on. False when the stream is damaged or does
// not end with a whole line.
bool Deplier(QIODevice &paquet, qint64 debut, const std::function<void(QByteArrayView)> &recevoir) {
    z_stream z{};
    if (!paquet.seek(0) || inflateInit(&z) != Z_OK)
        return false;
    QByteArray entree;
    QByteArray piece(kPieceDepliee, Qt::Uninitialized);
    QByteArray lignes; // the text not handed over yet, from a line's start
    int r = Z_OK;
    while (r == Z_OK) {
        if (z.avail_in == 0) {
            entree = paquet.read(kPieceDepliee);
            z.next_in = reinterpret_cast<Bytef *>(entree.data());
            z.avail_in = uInt(entree.size());
        }
        z.next_out = reinterpret_cast<Bytef *>(piece.data());
        z.avail_out = uInt(piece.size());
        r = inflate(&z, Z_NO_FLUSH);
        if (r != Z_OK && r != Z_STREAM_END)
            break;
        QByteArrayView produit(piece.constData(), piece.size() - qsizetype(z.avail_out));
        const qsizetype saut = qsizetype(std::min<qint64>(debut, produit.size()));
        debut -= saut;
        lignes.append(produit.sliced(saut));
        qsizetype pos = 0;
        for (qsizetype fin; (fin = lignes.indexOf("\r\n", pos)) >= 0; pos = fin + 2)
            recevoir(QByteArrayView(lignes).sliced(pos, fin - pos));
        lignes.remove(0, pos);
    }
    inflateEnd(&z);
    return r == Z_STREAM_END && debut == 0 && lignes.isEmpty();
}

} // namespace

// The packed text waits in a temporary file, as the text of a save waits in its work file:
// the catalogue file is only replaced once the stream is known to match.
FluxCatalogue::FluxCatalogue(Catalogue &catalogue)
    : catalogue_(catalogue), fichesInitiales_(catalogue.nombreFiches()),
      deflateur_(std::make_unique<Deflateur>(kNiveauCatalogue, kTravailleurs,
                                             Deflateur::kTailleBloc, kBlocsEnVol)),
      puits_([this](QByteArrayView octets) {
          return paquet_.write(octets.data(), octets.size()) == octets.size();
      }) {
    actif_ = deflateur_->code() == Z_OK && paquet_.open();
    encodeur_.entete();
    alimenter();
}

FluxCatalogue::~FluxCatalogue() = default;

void FluxCatalogue::alimenter() {
    envoyer(false);
}

// Nodes as they come; "[Fichiers]" and the records that were there before once the first
// new record shows that the nodes are complete (or at the end: tout); then new records.
void FluxCatalogue::envoyer(bool tout) {
    if (!actif_)
        return;
    const qsizetype noeuds = catalogue_.nombreNoeuds();
    const qsizetype fiches = catalogue_.nombreFiches();
    if (noeuds < noeudsEnvoyes_ || fiches < fichesEnvoyees_ || fiches < fichesInitiales_ ||
        (sectionEnvoyee_ && noeuds != noeudsEnvoyes_) ||
        (fichesPrises_ > 0 && fiches != fichesEnvoyees_)) {
        abandonner();
        return;
    }
    for (; noeudsEnvoyes_ < noeuds; ++noeudsEnvoyes_)
        encodeur_.noeud(catalogue_.noeud(noeudsEnvoyes_));
    if (!sectionEnvoyee_ && (tout || fiches > fichesInitiales_)) {
        encodeur_.section();
        sectionEnvoyee_ = true;
    }
    if (sectionEnvoyee_) {
        const ListeFiches &liste = catalogue_.List2();
        for (; fichesEnvoyees_ < fiches && !encodeur_.inadapte(); ++fichesEnvoyees_)
            encodeur_.ficheUtf8(liste.octets(fichesEnvoyees_));
    }
    if (encodeur_.inadapte() || encodeur_.total() > LongueurTexteMax()) {
        abandonner();
        return;
    }
    if (encodeur_.enAttente() == 0 || (!tout && encodeur_.enAttente() < kPieceMin))
        return;
    if (!deflateur_->ajouter(encodeur_.prendre(), puits_))
        abandonner();
}

bool FluxCatalogue::fiche(QByteArrayView utf8) {
    if (!actif_)
        return false;
    if (fichesPrises_ == 0) {
        // The nodes are complete: they, "[Fichiers]" and the records already there go first.
        envoyer(true);
        if (!actif_)
            return false;
        debutPrises_ = encodeur_.total();
    }
    const qsizetype avant = encodeur_.enAttente();
    encodeur_.ficheUtf8(utf8);
    if (encodeur_.inadapte() || encodeur_.total() > LongueurTexteMax()) {
        abandonner(avant);
        return false;
    }
    ++fichesPrises_;
    if (encodeur_.enAttente() >= kPieceMin && !deflateur_->ajouter(encodeur_.prendre(), puits_))
        abandonner();
    return true;
}

void FluxCatalogue::abandonner() {
    abandonner(encodeur_.enAttente());
}

// Keeps the first `gardes` bytes waiting in the encoder: those after them belong to a line
// that could not be encoded whole.
void FluxCatalogue::abandonner(qsizetype gardes) {
    actif_ = false;
    if (fichesPrises_ > 0 && !rendre(gardes))
        perdues_ = true;
    fichesPrises_ = 0;
    deflateur_.reset();
    paquet_.resize(0);
}

// The records taken are nowhere but in the packed text: ends the stream and unpacks it
// again from the first of them, decoding each line as it was encoded.
bool FluxCatalogue::rendre(qsizetype gardes) {
    QByteArray reste = encodeur_.prendre();
    reste.truncate(gardes);
    if (!deflateur_ || !deflateur_->ajouter(reste, puits_) || !deflateur_->terminer(puits_) ||
        !paquet_.flush())
        return false;
    deflateur_.reset();
    const bool utf8 = encodeur_.utf8();
    qsizetype rendues = 0;
    const bool deplie = Deplier(paquet_, debutPrises_, [&](QByteArrayView ligne) {
        if (utf8)
            catalogue_.ajouterFicheUtf8(ligne);
        else
            catalogue_.ajouterFiche(DecoderLigne(ligne.data(), ligne.size(), false));
        ++rendues;
    });
    return deplie && rendues == fichesPrises_;
}

bool FluxCatalogue::cloturer() {
    envoyer(true);
    if (actif_ && (encodeur_.ambigu() || noeudsEnvoyes_ != catalogue_.nombreNoeuds() ||
                   fichesEnvoyees_ != catalogue_.nombreFiches()))
        abandonner();
    if (!actif_)
        return false;
    actif_ = false;
    cloture_ = true;
    return true;
}

FluxCatalogue::Fin FluxCatalogue::ecrire(const QString &fichierCourant, Contexte &contexte) {
    if (!cloture_)
        return Fin::Abandonne;
    cloture_ = false;
    contexte.statut(QStringLiteral("Compression de la liste"));
    const bool paquetOk = deflateur_->terminer(puits_) && paquet_.flush() && paquet_.seek(0);
    deflateur_.reset();
    if (!paquetOk || fichierCourant.isEmpty())
        return Fin::Echec;
    QSaveFile sortie(fichierCourant);
    bool ecrit =
        sortie.open(QIODevice::WriteOnly) && sortie.write(EnteteLongueur(encodeur_.total())) == 4;
    qint64 copies = 0;
    while (ecrit && copies < paquet_.size()) {
        const QByteArray piece = paquet_.read(kPieceDepliee);
        ecrit = !piece.isEmpty() && sortie.write(piece) == piece.size();
        copies += piece.size();
    }
    ecrit = ecrit && ValiderFichier(sortie);
    paquet_.resize(0);
    // The save by the work file leaves none behind either.
    QFile::remove(FichierTempDe(fichierCourant));
    return ecrit ? Fin::Ecrit : Fin::Echec;
}
