#pragma once

#include <QIcon>
#include <QString>

// The desktop's association of a file type with a program, after the freedesktop rules:
// the MIME type comes from the file name alone (no file is read or created), the program
// from the desktop's default applications.

struct AssociationFichier {
    QString typeMime;       // empty when the name tells no known type
    QString fichierDesktop; // full path of the program's .desktop file; empty when none
    QString nom;            // the program's name in the user's language
    QString icone;          // the program's icon: a theme name or an absolute path

    bool trouvee() const { return !fichierDesktop.isEmpty(); }
};

// The desktop's default program for files named like nomFichier, from the XDG folders and
// desktop of the environment. Types without a program of their own fall back on the
// programs of their parent types (text/x-csrc on text/plain), never on the catch-all
// application/octet-stream.
AssociationFichier ChercherAssociation(const QString &nomFichier);

// The icon named by a program's icon: an absolute file, a theme icon, or a picture of the
// hicolor theme or of the pixmaps folder of the XDG data folders. Null when none is found.
QIcon IconeDuProgramme(const QString &icone);
