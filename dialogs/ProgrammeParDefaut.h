#pragma once

#include "dialogs/IconFichier.h"

#include <QMimeType>

// The desktop's default program for a known MIME type (not the catch-all), filled into the
// program's fields of `association`, which stay empty when there is none. Built on GIO
// where it is present, on our own reading of the freedesktop files otherwise.
void ChercherProgramme(const QMimeType &type, AssociationFichier &association);
