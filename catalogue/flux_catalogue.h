#pragma once

#include "catalogue/deflateur.h"
#include "catalogue/encodeur_catalogue.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryFile>
#include <memory>

class Catalogue;
class Contexte;

// Packs the catalogue text while a walk adds to the catalogue, so that saving afterwards
// costs little more than writing the file. It relies on what an add does: it only appends
// folder nodes, then only appends records, so the text grows at its end but for the
// "[Fichiers]" line, which waits for the first new record.
//
// The thread that changes the catalogue calls alimenter() now and then (at each yield of
// the walk): the lines added since the last call are encoded there and a thread of the
// Deflateur packs them, block by block, as EcrireCatalogue packs the whole text. The new
// records may also be handed to fiche() instead of the catalogue: they are then packed as they
// come and never kept. cloturer() and ecrire() then write exactly the file EcrireCatalogue
// would write for the catalogue as it stands, with the records handed over at its end, or
// report that they could not. The stream is dropped when it cannot stay that file: a character
// beyond Windows-1252 once Windows-1252 was chosen, a text that would read back as UTF-8, a node
// added after the records started, nodes or records removed, counts that do not match at the end,
// a text too long for the container. The records handed over then go back to the catalogue, in
// their order, and the caller saves with EcrireCatalogue. abandonner() drops the stream the same
// way; the destructor drops it without giving anything back (a cancel, a failed walk).
class FluxCatalogue {
public:
    enum class Fin {
        Ecrit,     // the catalogue file was replaced
        Abandonne, // the stream was dropped; nothing was written
        Echec      // the file could not be written; the old one is whole
    };

    // Starts with the header and the nodes of the catalogue as it stands.
    explicit FluxCatalogue(Catalogue &catalogue);
    ~FluxCatalogue();
    FluxCatalogue(const FluxCatalogue &) = delete;
    FluxCatalogue &operator=(const FluxCatalogue &) = delete;

    // Encodes what the catalogue gained since the last call and hands it to the packing
    // thread by pieces of some hundred kilobytes; costs in proportion to that. Waits only
    // when that thread is several blocks behind, so that the text waiting in memory stays small.
    void alimenter();
    // Takes one new record, in UTF-8, as if it had been appended to the catalogue; the
    // catalogue must then gain no node or record while the stream lasts. False when the stream
    // is or gets dropped: the record is the caller's to append, after those given back.
    bool fiche(QByteArrayView utf8);
    // False once the stream was dropped.
    bool actif() const { return actif_; }
    // True when records handed to fiche() could not be given back (the packing failed):
    // the catalogue lacks them, and must not be saved.
    bool fichesPerdues() const { return perdues_; }
    void abandonner();

    // Takes the rest of the catalogue and checks that the stream matches it. True when it does: the
    // catalogue is no longer read, and ecrire() gives the file. False when the stream was dropped.
    bool cloturer();
    // Once cloturer() said yes: waits for the packing thread and replaces the catalogue file
    // atomically (4-byte length, then the stream), as EcrireCatalogue does; no work file
    // is left. Reports "Compression de la liste" through the context while it waits.
    Fin ecrire(const QString &fichierCourant, Contexte &contexte);

private:
    void envoyer(bool tout);
    void abandonner(qsizetype gardes);
    bool rendre(qsizetype gardes);

    Catalogue &catalogue_;
    EncodeurCatalogue encodeur_{false};
    bool actif_ = true;
    qsizetype fichesInitiales_;
    qsizetype noeudsEnvoyes_ = 0;
    qsizetype fichesEnvoyees_ = 0;
    bool sectionEnvoyee_ = false;
    bool cloture_ = false;
    // Records taken by fiche(), and the length of the text before the first of them.
    qsizetype fichesPrises_ = 0;
    qint64 debutPrises_ = 0;
    bool perdues_ = false;

    // Two threads pack: the walk's own two threads wait on the file system much of the
    // time, and the records come faster than one thread packs them. The bytes do not
    // depend on the number of threads. Dropped with the stream.
    std::unique_ptr<Deflateur> deflateur_;
    QTemporaryFile paquet_;
    PuitsOctets puits_;
};
