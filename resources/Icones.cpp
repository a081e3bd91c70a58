/*
 * Turns each Image into a QIcon built from the PNG files under :/images, keeps one icon per
 * picture in a cache, and maps the two 1-based picture lists onto Image values. ImageList1 and
 * ImageList2 both go through Icone. Icone looks in Cache first; on a miss it asks NomFichier for
 * the base name and adds every size file that exists.
 */
#include "resources/Icones.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>

namespace {

// Base names of the pictures in resources/images (name-SIZE.png).
const char *NomFichier(Image image) {
    switch (image) {
    case Image::Nouveau:
        return "nouveau";
    case Image::Ouvrir:
        return "ouvrir";
    case Image::Enregistrer:
        return "enregistrer";
    case Image::Ajouter:
        return "ajouter";
    case Image::Rechercher:
        return "rechercher";
    case Image::Supprimer:
        return "supprimer";
    case Image::Quitter:
        return "quitter";
    case Image::Racine:
        return "racine";
    case Image::Dossier:
        return "dossier";
    case Image::DossierOuvert:
        return "dossier-ouvert";
    case Image::Fichier:
    case Image::FichierGrand:
        return "fichier";
    case Image::LecteurAmovible:
        return "lecteur-amovible";
    case Image::LecteurFixe:
        return "lecteur-fixe";
    case Image::LecteurReseau:
        return "lecteur-reseau";
    case Image::LecteurCDROM:
        return "lecteur-cdrom";
    case Image::LecteurIndetermine:
        return "lecteur-indetermine";
    case Image::Atteindre:
        return "atteindre";
    case Image::Parcourir:
        return "parcourir";
    case Image::Fenetre:
        return "cartulane";
    case Image::Executable:
        return "executable";
    }
    // Reached only for a value outside the enumerators, since every case above returns.
    return "";
}

// Icons are shared: the tree asks for the same few pictures for every node. The cache
// is emptied with the application, while the pixmaps can still be released cleanly.
QHash<int, QIcon> &Cache() {
    static QHash<int, QIcon> cache;
    // A function-local static is initialised once, so the post routine is registered on the first
    // call only.
    static const bool nettoyage = [] {
        qAddPostRoutine([] { Cache().clear(); });
        return true;
    }();
    Q_UNUSED(nettoyage)
    return cache;
}

} // namespace

QIcon Icone(Image image) {
    QHash<int, QIcon> &cache = Cache();
    const auto trouve = cache.constFind(int(image));
    if (trouve != cache.constEnd())
        return *trouve;
    QIcon icone;
    // Sizes with no file are skipped. If none exist, the null icon is still cached, so the files
    // are not looked up again.
    for (const int taille : {16, 24, 32, 48, 64}) {
        const QString chemin =
            QStringLiteral(":/images/%1-%2.png").arg(QLatin1String(NomFichier(image))).arg(taille);
        if (QFile::exists(chemin))
            icone.addFile(chemin, QSize(taille, taille));
    }
    // Keyed by the enum's integer value, so Fichier and FichierGrand get separate entries even
    // though they read the same files.
    cache.insert(int(image), icone);
    return icone;
}

QIcon ImageList1(int index) {
    switch (index) {
    case 1:
        return Icone(Image::LecteurFixe);
    case 2:
        return Icone(Image::LecteurCDROM);
    case 3:
        return Icone(Image::Racine);
    case 4:
        return Icone(Image::LecteurAmovible);
    case 5:
        return Icone(Image::Dossier);
    case 6:
        return Icone(Image::DossierOuvert);
    case 7:
        return Icone(Image::Fichier);
    default:
        return QIcon();
    }
}

QIcon ImageList2(int index) {
    static const Image liste[] = {Image::FichierGrand, Image::Nouveau, Image::Ouvrir,
                                  Image::Enregistrer,  Image::Ajouter, Image::Rechercher,
                                  Image::Supprimer,    Image::Quitter};
    // Example: index 8 gives liste[7], Quitter; 0 and 9 give a null icon.
    if (index < 1 || index > int(std::size(liste)))
        return QIcon();
    return Icone(liste[index - 1]);
}
