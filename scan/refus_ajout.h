#pragma once

#include "catalogue/refus.h"

#include <QString>
#include <optional>

class Catalogue;

// True for a character that a source name cannot hold: keys are cut at ":" and "\",
// records at "*", a source name is told from its folders by "[" and "]", and a line break
// would split the catalogue file's lines.
bool CaractereInterditDansNom(QChar c);

// The checks before a source is added, in this order; the first that fails, or none:
// the path names a ready folder; no character of the path breaks the lines of the
// catalogue file ("*", CR, LF), since every key below it begins with it; the name is
// given and is not "Cartulane"; it holds no forbidden character; no source has it yet.
// The name and the path are taken as given (the callers trim them). The texts end with a
// full stop, but for a drive button's (pointFinal false).
std::optional<Refus> RefusAjout(const Catalogue &catalogue, const QString &nom,
                                const QString &chemin, bool pointFinal = true);
