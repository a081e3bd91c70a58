#pragma once

#include "catalogue/catalogue_file.h"
#include "catalogue/coupe_fiche.h"

#include <QByteArrayView>
#include <QString>
#include <functional>

class Contexte;

// Streams the records of a catalogue file as LireCatalogue reads them (same header check,
// same encoding rule, the same lines taken for records), without building the catalogue:
// memory stays a few buffers, whatever the size of the file. `fiche` gets each record in
// order, in UTF-8 (a text in UTF-8 goes as it is), with what one pass over its bytes found
// (BalayerFiche), so that the receiver need not look again. When lines were decoded as UTF-8 before
// the text turned out not to be UTF-8, `recommencer` is called and the records come again from the
// first, decoded as Windows-1252. Yields by time slice and returns Annule when TraitementActif goes
// false. A damaged container is Echec, once the records before the damage have been given.
ResultatLecture
ParcourirFiches(const QString &chemin, Contexte &contexte,
                const std::function<void(QByteArrayView, const BalayageFiche &)> &fiche,
                const std::function<void()> &recommencer);
