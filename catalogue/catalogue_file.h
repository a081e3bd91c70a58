#pragma once

#include <QString>

class Catalogue;
class Contexte;

enum class ResultatLecture {
    Ok,               // read to its end
    FormatNonReconnu, // the first line does not begin with "Cartulane"; catalogue empty
    Echec,            // missing or unreadable file, or a line the layout refuses
    Annule            // TraitementActif went false; the work file stays on disk
};

// FichierTemp of a catalogue path: the path followed by "tmp".
QString FichierTempDe(const QString &fichierCourant);

// Replaces the whole catalogue with the content of the catalogue file. Reports status
// and progress through the context; the caller enters and leaves the busy state and
// shows the messages. Whatever the outcome, List2 and TableFichiers agree afterwards.
ResultatLecture LireCatalogue(Catalogue &catalogue, const QString &fichierCourant,
                              Contexte &contexte);

// Writes the catalogue text to the work file, then packs it into the catalogue file,
// which is replaced only once the new one is complete. Records come from List2.
// Returns false on any failure; the old catalogue file is then left whole.
bool EcrireCatalogue(const Catalogue &catalogue, const QString &fichierCourant,
                     Contexte &contexte);
