#include "catalogue/flux_catalogue.h"

#include "catalogue/catalogue_file.h"
#include "catalogue/contexte.h"
#include "catalogue/deflateur.h"
#include "catalogue/fichier_sur.h"
#include "catalogue/model.h"

#include <QFile>
#include <QSaveFile>

namespace {

// Pieces handed to the worker: at least this large but for the last one, and at most this
// many waiting.
constexpr qsizetype kPieceMin = 256 * 1024;
constexpr std::size_t kPiecesEnAttente = 8;

} // namespace

FluxCatalogue::FluxCatalogue(const Catalogue &catalogue)
    : catalogue_(catalogue), fichesInitiales_(catalogue.nombreFiches()), file_(kPiecesEnAttente),
      fil_([this] { travailler(); }) {
    encodeur_.entete();
    alimenter();
}

FluxCatalogue::~FluxCatalogue() {
    arreter();
}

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
        const QStringList &liste = catalogue_.List2();
        for (; fichesEnvoyees_ < fiches && !encodeur_.inadapte(); ++fichesEnvoyees_)
            encodeur_.fiche(liste.at(fichesEnvoyees_));
    }
    if (encodeur_.inadapte() || encodeur_.total() > LongueurTexteMax()) {
        abandonner();
        return;
    }
    if (encodeur_.enAttente() == 0 || (!tout && encodeur_.enAttente() < kPieceMin))
        return;
    if (!file_.deposer(encodeur_.prendre()))
        abandonner();
}

void FluxCatalogue::abandonner() {
    actif_ = false;
    arreter();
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
    file_.fermer();
    return true;
}

FluxCatalogue::Fin FluxCatalogue::ecrire(const QString &fichierCourant, Contexte &contexte) {
    if (!cloture_)
        return Fin::Abandonne;
    cloture_ = false;
    contexte.statut(QStringLiteral("Compression de la liste"));
    fil_.join();
    if (!paquetOk_ || fichierCourant.isEmpty())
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

void FluxCatalogue::arreter() {
    file_.arreter();
    if (fil_.joinable())
        fil_.join();
}

// Deflates the pieces in order into memory: the packed text is a fraction of the text,
// and the file is only replaced once the stream is known to match.
void FluxCatalogue::travailler() {
    Deflateur deflateur(kNiveauCatalogue);
    QByteArray paquet;
    const PuitsOctets puits = [&paquet](QByteArrayView octets) {
        paquet.append(octets);
        return true;
    };
    bool ok = deflateur.code() == Z_OK;
    // A stopped queue ends the loop too; the result is then never read.
    QByteArray piece;
    while (file_.prendre(piece) == FileBornee<QByteArray>::Prise::Element)
        ok = ok && deflateur.ajouter(piece, puits);
    ok = ok && deflateur.terminer(puits);
    paquet_ = std::move(paquet);
    paquetOk_ = ok;
}
