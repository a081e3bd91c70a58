#pragma once

#include <QString>
#include <optional>

// Texts of the status line when the pointer moves over a control of the main window.
namespace Survol {

QString Defaut();
QString Separateur();
QString Arbre();
QString Liste();
QString Annuler();
QString Progression();

// Text for the pointer at x twips from the tool bar's left edge: it depends on x alone,
// not on the button under the pointer. Empty optional: the text stays as it is.
std::optional<QString> BarreOutils(int x);

} // namespace Survol
