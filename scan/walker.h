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

// Adds one source: its root node, its folders breadth-first, the records of its files.
// Enters and leaves the busy state through the context, reports status and the summary
// there. The caller shows the failure message and marks the catalogue as changed.
BilanAjout AjoutSource(Catalogue &catalogue, Contexte &contexte, const OptionsAjout &options);
