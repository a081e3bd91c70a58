/*
 * Tells which program the desktop opens a file name with, and with what icon. ChercherAssociation
 * guesses the MIME type from the extension alone and leaves the program lookup to
 * ChercherProgramme. IconeDuProgramme then turns that program's icon field into a QIcon.
 */
#include "dialogs/IconFichier.h"

#include "dialogs/ProgrammeParDefaut.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>

AssociationFichier ChercherAssociation(const QString &nomFichier) {
    AssociationFichier association;
    const QMimeType type =
        QMimeDatabase().mimeTypeForFile(nomFichier, QMimeDatabase::MatchExtension);
    // An unknown extension gives the default type application/octet-stream. The association is
    // then left empty rather than matched to a catch-all program.
    if (!type.isValid() || type.isDefault())
        return association;
    association.typeMime = type.name();
    ChercherProgramme(type, association);
    return association;
}

QIcon IconeDuProgramme(const QString &icone) {
    if (icone.isEmpty())
        return QIcon();
    if (QDir::isAbsolutePath(icone))
        return QFileInfo(icone).isFile() ? QIcon(icone) : QIcon();
    // A relative value with a slash is neither an absolute file nor a theme name, so it gives no
    // icon.
    if (icone.contains(QLatin1Char('/')))
        return QIcon();
    if (QIcon::hasThemeIcon(icone))
        return QIcon::fromTheme(icone);
    // Without a desktop theme, the hicolor theme and the pixmaps folder still hold it.
    const QStringList dossiersDonnees =
        QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    QIcon trouvee;
    for (const QString &donnees : dossiersDonnees) {
        for (const char *taille :
             {"16x16", "22x22", "24x24", "32x32", "48x48", "64x64", "128x128", "256x256"}) {
            const QString chemin = donnees + QLatin1String("/icons/hicolor/") +
                                   QLatin1String(taille) + QLatin1String("/apps/") + icone +
                                   QLatin1String(".png");
            if (QFileInfo(chemin).isFile())
                trouvee.addFile(chemin);
        }
        // All sizes found in one data folder become a single multi-size icon, and the first folder
        // with any wins.
        if (!trouvee.isNull())
            return trouvee;
    }
    for (const QString &donnees : dossiersDonnees) {
        for (const char *extension : {".png", ".xpm"}) {
            const QString chemin =
                donnees + QLatin1String("/pixmaps/") + icone + QLatin1String(extension);
            if (QFileInfo(chemin).isFile())
                return QIcon(chemin);
        }
    }
    return QIcon();
}
