#pragma once

#include <QIcon>
#include <QLocale>
#include <QString>
#include <QStringList>

// The desktop's association of a file type with a program, after the freedesktop rules:
// the MIME type comes from the file name alone (no file is read or created), the program
// from the mimeapps.list files and the .desktop files of the applications folders.

// Where the freedesktop files are looked for, each list in precedence order.
struct CheminsXdg {
    QStringList dossiersConfig;  // XDG_CONFIG_HOME, then XDG_CONFIG_DIRS
    QStringList dossiersDonnees; // XDG_DATA_HOME, then XDG_DATA_DIRS
    QStringList bureaux;         // XDG_CURRENT_DESKTOP, lower case

    // From the environment, with the freedesktop defaults for unset variables.
    static CheminsXdg duSysteme();
};

struct AssociationFichier {
    QString typeMime;       // empty when the name tells no known type
    QString fichierDesktop; // full path of the program's .desktop file; empty when none
    QString nom;            // the program's name in the given locale
    QString icone;          // the Icon key: a theme name or an absolute path

    bool trouvee() const { return !fichierDesktop.isEmpty(); }
};

// The desktop's default program for files named like nomFichier. Types without a program
// of their own fall back on the programs of their parent types (text/x-csrc on text/plain),
// never on the catch-all application/octet-stream.
AssociationFichier ChercherAssociation(const QString &nomFichier,
                                       const CheminsXdg &chemins = CheminsXdg::duSysteme(),
                                       const QLocale &locale = QLocale());

// The icon named by a .desktop Icon key: an absolute file, a theme icon, or a picture of
// the hicolor theme or of the pixmaps folder. Null when none is found.
QIcon IconeDuProgramme(const QString &icone, const CheminsXdg &chemins = CheminsXdg::duSysteme());
