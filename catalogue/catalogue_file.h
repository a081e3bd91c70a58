#pragma once

#include <QString>

class Catalogue;
class Contexte;

// The catalogue text, carried by the container of container.h:
//   "Cartulane 1.1"
//   one line per folder node, in node order: key*text*[Racine] for a root, key*text
//   otherwise
//   "[Fichiers]"
//   one line per record of List2, unchanged (the reader skips a line without a star)
// every line ended by CR LF, encoded as encodage.h says.

enum class ResultatLecture {
    Ok,               // read to its end
    FormatNonReconnu, // the first line does not begin with "Cartulane"; catalogue empty
    Echec,            // missing or unreadable file, damaged container, or a line the
                      // layout refuses; the catalogue holds what was read before it
    Annule            // TraitementActif went false
};

// FichierTemp of a catalogue path, the work file of a save: the path followed by "tmp".
QString FichierTempDe(const QString &fichierCourant);

// Replaces the whole catalogue with the content of the catalogue file: empties it, unpacks
// the file and reads the folders and the records as the text streams out, then rebuilds
// TableFichiers. Writes nothing anywhere, so that catalogues on read-only media open and
// readers of one file never meet; a path that is not a regular file (a FIFO, a device, a
// folder) fails at once. Reports "Décompression de la liste", "Lecture des
// dossiers... N", "Lecture des fichiers... N" and "Affichage de la liste" through the
// context, yields by time slice and stops at once when TraitementActif goes false. On
// success it also resets the progress to 0 and gives the context the ResumeCatalogue.
// Whatever the outcome, List2 and TableFichiers agree afterwards.
// Left to the caller: setting TraitementActif, the busy state, the window caption, the
// final status "Fichier [ ... ] ouvert", the messages, and telling the windows that the
// nodes and records changed.
ResultatLecture LireCatalogue(Catalogue &catalogue, const QString &fichierCourant,
                              Contexte &contexte);

// The longest catalogue text a save accepts: a catalogue file gives the text's length as a
// 32-bit signed number, so 2 GiB - 1 bytes. Tests lower it.
qint64 LongueurTexteMax();
void DefinirLongueurTexteMax(qint64 octets);
// True when the catalogue text would be longer than that; EcrireCatalogue then refuses
// before writing anything. Costs a glance at each record's length, and an encoding without
// writing only for a catalogue near the limit.
bool TexteTropLong(const Catalogue &catalogue);
// What to tell the user then (second line after a line break).
QString TexteCatalogueTropLong(const QString &fichierCourant);

// Writes the catalogue text to the work file, then packs it on every core into the
// catalogue file, which is replaced only once the new one is complete, and deletes the work
// file. Records come from List2 (the authoritative list), so a TableFichiers left short by
// a cancel does not matter. Reports "Enregistrement des dossiers", "Enregistrement des
// fichiers" (progress over the nodes, then the records) and "Compression de la liste" (progress
// over the text's bytes, then 0) through the context and yields by time slice, but cannot be
// cancelled: TraitementActif is not read, and the catalogue must not change meanwhile.
// Returns false on any failure, a text too long among them; the old catalogue file is then
// left whole.
// Left to the caller: the busy state, the window caption, the message, ListeEnregistree.
bool EcrireCatalogue(const Catalogue &catalogue, const QString &fichierCourant, Contexte &contexte);

// EcrireCatalogue, telling a text too long apart from the other failures, so that the
// caller gives the right message without measuring the text again.
enum class ResultatEcriture { Faite, TropLong, Echec };
ResultatEcriture EcrireCatalogueDetaille(const Catalogue &catalogue, const QString &fichierCourant,
                                         Contexte &contexte);
