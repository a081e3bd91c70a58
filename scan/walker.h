#pragma once

#include <QLocale>
#include <QString>

class Catalogue;
class Contexte;

struct OptionsAjout {
    QString NomSource;     // already checked by the caller
    QString DernierChemin; // the path to walk, trimmed
    bool sousDossiers = true;
    QLocale locale = QLocale::system();
};

enum class ResultatAjout { Termine, Annule, Erreur };

struct BilanAjout {
    ResultatAjout resultat = ResultatAjout::Termine;
    QString CheminSource;
    qsizetype entreesOmises = 0; // names the record cannot carry, entries that vanished
};

// Adds one source: its root node (key NomSource + " : " + the path as given), its folders
// breadth-first in the order the file system lists them, then the records of their
// files. Stays on the file system of the root (a folder where another one is mounted is
// catalogued, not entered); links, devices, pipes and sockets are not catalogued; names
// beginning with "." are. A folder that cannot be read gives no entries.
// Enters and leaves the busy state through the context and reports status, progress and
// the summary there. Termine: TableFichiers rebuilt. Annule (TraitementActif went false):
// what was found stays, texts untouched, the busy state is Cancel's to leave. Erreur (a
// read refused by the file system, the root key already used): what was found stays,
// the failure texts are shown. In every case List2 and TableFichiers agree on return.
// The caller shows the failure message and marks the catalogue as changed.
BilanAjout AjoutSource(Catalogue &catalogue, Contexte &contexte, const OptionsAjout &options);

// What to tell the user when entries were left out (BilanAjout::entreesOmises > 0).
QString TexteEntreesOmises(qsizetype nombre);
