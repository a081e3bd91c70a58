#pragma once

#include <QStringView>

// The text less the spaces at both ends; tabs and other blanks are kept, since they
// belong to a typed path or name.
QStringView SansEspaces(QStringView texte);
