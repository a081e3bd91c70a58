#pragma once

#include <QByteArrayView>
#include <QLocale>
#include <QString>
#include <functional>

class Catalogue;
class Contexte;

struct OptionsAjout {
    QString NomSource;     // already checked by the caller
    QString DernierChemin; // the path to walk, trimmed
    bool sousDossiers = true;
    QLocale locale = QLocale::system();
    // When set, each record found goes there, in UTF-8 and in the catalogue's order, instead
    // of into the catalogue: the command line packs them as they come, so that they never
    // wait in memory. They come once the last node is added: those found before wait in a
    // temporary file (in memory as listings when none can be made). The counts reported take
    // them in; nothing else may add records meanwhile.
    std::function<void(QByteArrayView)> recepteurFiches;
};

enum class ResultatAjout { Termine, Annule, Erreur };

struct BilanAjout {
    ResultatAjout resultat = ResultatAjout::Termine;
    QString CheminSource;
    qsizetype entreesOmises = 0;      // names the record cannot carry, entries that vanished
    qsizetype nomsIllisibles = 0;     // names not valid UTF-8 that read like another name
    qsizetype dossiersIllisibles = 0; // folders that could not be opened or read
};

// Adds one source: its root node (key NomSource + " : " + the path as given), its folders
// breadth-first in the order the file system lists them, then the records of their
// files. Stays on the file system of the root (a folder where another one is mounted is
// catalogued, not entered); links, devices, pipes and sockets are not catalogued; names
// beginning with "." are. Each folder is opened relative to its parent's descriptor, or
// to that of its nearest ancestor still open through the names in between, never
// following a link; so depth and path length have no limit. The lengths and times of
// files are read on a second thread while the folders are listed. A folder that cannot
// be read gives no entries (or those found before the failure) and is counted. A name
// that is not valid UTF-8 is decoded with replacement characters; one that then reads
// like another name of its folder is left out and counted, so that no two keys or
// records look alike.
// Enters and leaves the busy state through the context and reports status, progress and
// the summary there. Termine: TableFichiers rebuilt. Annule (TraitementActif went false):
// what was found stays, texts untouched, the busy state is Cancel's to leave. Erreur (the
// root key already used, no descriptor or memory left): what was found stays, the failure
// texts are shown. In every case List2 and TableFichiers agree on return. The caller
// shows the failure message and marks the catalogue as changed.
BilanAjout AjoutSource(Catalogue &catalogue, Contexte &contexte, const OptionsAjout &options);

// What to tell the user about the entries left out and the folders that could not be
// read, one line per kind; empty when there were none.
QString TexteOmissions(const BilanAjout &bilan);
