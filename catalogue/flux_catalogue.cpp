#include "catalogue/flux_catalogue.h"

#include "catalogue/catalogue_file.h"
#include "catalogue/contexte.h"
#include "catalogue/deflateur.h"
#include "catalogue/fichier_sur.h"
#include "catalogue/model.h"

#include <QFile>
#include <QSaveFile>

namespace {

// Pieces handed to the packing thread: at least this large but for the last one.
constexpr qsizetype kPieceMin = 256 * 1024;

} // namespace

// The packed text is kept in memory, a fraction of the text: the file is only replaced
// once the stream is known to match.
FluxCatalogue::FluxCatalogue(const Catalogue &catalogue)
    : catalogue_(catalogue), fichesInitiales_(catalogue.nombreFiches()),
      deflateur_(std::make_unique<Deflateur>(kNiveauCatalogue, 2)),
      puits_([this](QByteArrayView octets) {
          paquet_.append(octets);
          return true;
      }) {
    actif_ = deflateur_->code() == Z_OK;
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
        (sectionEnvoyee_ && noeuds != noeudsEnvoyes_)) {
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

void FluxCatalogue::abandonner() {
    actif_ = false;
    deflateur_.reset();
    paquet_.clear();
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
    const bool paquetOk = deflateur_->terminer(puits_);
    deflateur_.reset();
    if (!paquetOk || fichierCourant.isEmpty())
        return Fin::Echec;
    QSaveFile sortie(fichierCourant);
    const bool ecrit = sortie.open(QIODevice::WriteOnly) &&
                       sortie.write(EnteteLongueur(encodeur_.total())) == 4 &&
                       sortie.write(paquet_) == paquet_.size() && ValiderFichier(sortie);
    paquet_.clear();
    // The save by the work file leaves none behind either.
    QFile::remove(FichierTempDe(fichierCourant));
    return ecrit ? Fin::Ecrit : Fin::Echec;
}
