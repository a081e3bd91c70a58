/*
 * Finds the default program for a MIME type by reading the freedesktop files directly.
 * ChercherProgramme lists the type and its ancestors, then asks one shared Recherche about each in
 * turn, using the type's aliases as extra keys. The first type that yields a program wins.
 * Recherche tries the mimeapps.list defaults, then their added associations, then every installed
 * .desktop file that declares the type, and skips any id listed as removed. The chosen entry's
 * localized name and its icon fill the association.
 */
#include "dialogs/ProgrammeParDefaut.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QMimeDatabase>
#include <QSet>
#include <QStandardPaths>
#include <QTextStream>

// Where GIO is absent: mimeapps.list and the .desktop files read by our own code.

namespace {

// The catch-all type is kept out of the ancestor list, so no program is chosen just for opening
// any file.
const QLatin1String TypeInconnu("application/octet-stream");

// Where the freedesktop files are looked for, each list in precedence order.
struct CheminsXdg {
    QStringList dossiersConfig;  // XDG_CONFIG_HOME, then XDG_CONFIG_DIRS
    QStringList dossiersDonnees; // XDG_DATA_HOME, then XDG_DATA_DIRS
    QStringList bureaux;         // XDG_CURRENT_DESKTOP, lower case
};

CheminsXdg CheminsDuSysteme() {
    CheminsXdg chemins;
    chemins.dossiersConfig =
        QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    chemins.dossiersDonnees =
        QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    // XDG_CURRENT_DESKTOP may list several desktops separated by colons. Each is kept in lower
    // case to build the desktop-specific mimeapps.list names.
    const QStringList bureaux =
        qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &b : bureaux)
        chemins.bureaux.append(b.toLower());
    return chemins;
}

// Lines of the group [groupe] of a freedesktop key file, as key -> raw value.
QHash<QString, QString> LireGroupe(const QString &chemin, QLatin1String groupe) {
    QHash<QString, QString> cles;
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly | QIODevice::Text))
        return cles;
    QTextStream flux(&fichier);
    flux.setEncoding(QStringConverter::Utf8);
    bool dedans = false;
    QString ligne;
    while (flux.readLineInto(&ligne)) {
        const QString l = ligne.trimmed();
        if (l.isEmpty() || l.startsWith(QLatin1Char('#')))
            continue;
        if (l.startsWith(QLatin1Char('['))) {
            // Reading stops at the next header after the wanted group, so only the first
            // occurrence of the group is read.
            if (dedans)
                break;
            dedans = (l == QLatin1Char('[') + groupe + QLatin1Char(']'));
            continue;
        }
        if (!dedans)
            continue;
        const qsizetype egal = l.indexOf(QLatin1Char('='));
        // A line with no '=' gives -1 and a line starting with '=' gives 0; neither is a key line.
        if (egal <= 0)
            continue;
        const QString cle = l.left(egal).trimmed();
        // A repeated key keeps its first value.
        if (!cles.contains(cle))
            cles.insert(cle, l.mid(egal + 1).trimmed());
    }
    return cles;
}

// Undoes the key-file escapes \s, \n, \t and \r. Any other escaped character stands for itself, so
// "\\" gives "\" and "\;" gives ";". A lone backslash at the end is kept as is.
QString Deschapper(const QString &valeur) {
    QString texte;
    texte.reserve(valeur.size());
    for (qsizetype i = 0; i < valeur.size(); ++i) {
        const QChar c = valeur.at(i);
        if (c != QLatin1Char('\\') || i + 1 == valeur.size()) {
            texte.append(c);
            continue;
        }
        const QChar suivant = valeur.at(++i);
        switch (suivant.unicode()) {
        case 's':
            texte.append(QLatin1Char(' '));
            break;
        case 'n':
            texte.append(QLatin1Char('\n'));
            break;
        case 't':
            texte.append(QLatin1Char('\t'));
            break;
        case 'r':
            texte.append(QLatin1Char('\r'));
            break;
        default:
            texte.append(suivant);
            break;
        }
    }
    return texte;
}

QStringList Liste(const QString &valeur) {
    QStringList elements;
    // Empty and blank items are dropped: "a.desktop;;b.desktop; " gives two ids.
    const QStringList morceaux = valeur.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &m : morceaux) {
        const QString e = m.trimmed();
        if (!e.isEmpty())
            elements.append(e);
    }
    return elements;
}

// The three association groups of one mimeapps.list, each mapping a MIME type key to its raw,
// semicolon-separated list of desktop ids.
struct ListeMimeApps {
    QHash<QString, QString> defauts;
    QHash<QString, QString> ajouts;
    QHash<QString, QString> retraits;
};

// mimeapps.list files in precedence order; the desktop-specific one first in each folder.
QVector<ListeMimeApps> LireMimeApps(const CheminsXdg &chemins) {
    // Config folders come before the data folders' applications subfolders. Since pourType takes
    // the first list that matches, config lists take precedence.
    QStringList dossiers = chemins.dossiersConfig;
    for (const QString &d : chemins.dossiersDonnees)
        dossiers.append(d + QLatin1String("/applications"));
    QVector<ListeMimeApps> listes;
    for (const QString &dossier : std::as_const(dossiers)) {
        QStringList noms;
        // With desktops "a" and "b", each folder is tried for a-mimeapps.list, then
        // b-mimeapps.list, then mimeapps.list.
        for (const QString &bureau : chemins.bureaux)
            noms.append(bureau + QLatin1String("-mimeapps.list"));
        noms.append(QStringLiteral("mimeapps.list"));
        for (const QString &nom : std::as_const(noms)) {
            const QString chemin = dossier + QLatin1Char('/') + nom;
            if (!QFileInfo(chemin).isFile())
                continue;
            listes.append({LireGroupe(chemin, QLatin1String("Default Applications")),
                           LireGroupe(chemin, QLatin1String("Added Associations")),
                           LireGroupe(chemin, QLatin1String("Removed Associations"))});
        }
    }
    return listes;
}

bool EntreeValide(const QHash<QString, QString> &entree) {
    // Hidden=true marks a deleted entry, and an empty hash means the file or its Desktop Entry
    // group was missing. A missing Type key is accepted alongside Type=Application.
    if (entree.isEmpty() || entree.value(QStringLiteral("Hidden")) == QLatin1String("true"))
        return false;
    const QString type = entree.value(QStringLiteral("Type"));
    return type.isEmpty() || type == QLatin1String("Application");
}

// The .desktop file of a desktop id: "a-b.desktop" may also lie at "a/b.desktop".
QString TrouverDesktop(const QString &id, const CheminsXdg &chemins) {
    // An id with a slash, or without the .desktop suffix, cannot name a file here.
    if (id.contains(QLatin1Char('/')) || !id.endsWith(QLatin1String(".desktop")))
        return QString();
    QStringList relatifs{id};
    QString relatif = id;
    // Dashes are turned into slashes one after another, left to right. "a-b-c.desktop" adds
    // "a/b-c.desktop" and then "a/b/c.desktop". A dash at the very start ends the loop at once.
    for (qsizetype tiret = relatif.indexOf(QLatin1Char('-')); tiret > 0;
         tiret = relatif.indexOf(QLatin1Char('-'), tiret + 1)) {
        relatif[tiret] = QLatin1Char('/');
        relatifs.append(relatif);
    }
    // The outer loop runs over data folders, so every spelling is tried in a higher-precedence
    // folder before any folder below it.
    for (const QString &donnees : chemins.dossiersDonnees) {
        for (const QString &r : std::as_const(relatifs)) {
            const QString chemin = donnees + QLatin1String("/applications/") + r;
            if (QFileInfo(chemin).isFile())
                return chemin;
        }
    }
    return QString();
}

struct Candidat {
    QString chemin;
    QHash<QString, QString> entree;
};

class Recherche {
public:
    // The mimeapps.list files are read once here and reused for every type that ChercherProgramme
    // asks about.
    explicit Recherche(const CheminsXdg &chemins)
        : chemins_(chemins), listes_(LireMimeApps(chemins)) {}

    Candidat pourType(const QStringList &cles) {
        // Removals gathered from every list apply at every step, whichever file lists them.
        const QSet<QString> retires = retraits(cles);
        // The Default Applications of all lists are used up before any Added Associations. So a
        // default in a lower-precedence file still beats an added association in a higher one.
        for (const ListeMimeApps &liste : std::as_const(listes_)) {
            for (const QString &cle : cles) {
                // Within one list, the type's own name is tried before its aliases, following the
                // order of cles.
                const Candidat c = premierInstalle(Liste(liste.defauts.value(cle)), retires);
                if (!c.chemin.isEmpty())
                    return c;
            }
        }
        for (const ListeMimeApps &liste : std::as_const(listes_)) {
            for (const QString &cle : cles) {
                const Candidat c = premierInstalle(Liste(liste.ajouts.value(cle)), retires);
                if (!c.chemin.isEmpty())
                    return c;
            }
        }
        return parTypesDeclares(cles, retires);
    }

private:
    QSet<QString> retraits(const QStringList &cles) const {
        QSet<QString> ids;
        for (const ListeMimeApps &liste : listes_) {
            for (const QString &cle : cles) {
                const QStringList l = Liste(liste.retraits.value(cle));
                for (const QString &id : l)
                    ids.insert(id);
            }
        }
        return ids;
    }

    // Ids that are removed, missing on disk, hidden or not applications are skipped. A default
    // naming an uninstalled program falls through to the next id.
    Candidat premierInstalle(const QStringList &ids, const QSet<QString> &retires) const {
        for (const QString &id : ids) {
            if (retires.contains(id))
                continue;
            const QString chemin = TrouverDesktop(id, chemins_);
            if (chemin.isEmpty())
                continue;
            Candidat c{chemin, LireGroupe(chemin, QLatin1String("Desktop Entry"))};
            if (EntreeValide(c.entree))
                return c;
        }
        return {};
    }

    // The programs that declare the type in their MimeType key, applications folders in
    // precedence order, ids in alphabetical order within a folder.
    Candidat parTypesDeclares(const QStringList &cles, const QSet<QString> &retires) {
        // The full scan runs only when no mimeapps.list names a usable program, and at most once
        // per Recherche.
        chargerProgrammes();
        for (const Candidat &c : std::as_const(programmes_)) {
            const QStringList types = Liste(c.entree.value(QStringLiteral("MimeType")));
            bool declare = false;
            for (const QString &cle : cles)
                declare = declare || types.contains(cle);
            // The removal check uses the id under which the file was found, which is kept in ids_.
            if (declare && !retires.contains(ids_.value(c.chemin)))
                return c;
        }
        return {};
    }

    void chargerProgrammes() {
        if (charges_)
            return;
        // Set before the scan, so a scan that finds nothing is not repeated.
        charges_ = true;
        QSet<QString> vus;
        for (const QString &donnees : chemins_.dossiersDonnees) {
            const QString racine = donnees + QLatin1String("/applications");
            QStringList relatifs;
            QDirIterator it(racine, {QStringLiteral("*.desktop")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext())
                relatifs.append(QDir(racine).relativeFilePath(it.next()));
            // Sorting makes the pick within one folder alphabetical by relative path.
            relatifs.sort();
            for (const QString &relatif : std::as_const(relatifs)) {
                QString id = relatif;
                // Subfolders are flattened with dashes: "sub/foo.desktop" has the id
                // "sub-foo.desktop".
                id.replace(QLatin1Char('/'), QLatin1Char('-'));
                if (vus.contains(id))
                    continue;
                // An id is marked as seen before its entry is checked, so the first folder that
                // holds an id hides the same id in later folders, even when that entry is invalid.
                vus.insert(id);
                const QString chemin = racine + QLatin1Char('/') + relatif;
                Candidat c{chemin, LireGroupe(chemin, QLatin1String("Desktop Entry"))};
                if (!EntreeValide(c.entree))
                    continue;
                ids_.insert(chemin, id);
                programmes_.append(c);
            }
        }
    }

    // A reference: the CheminsXdg must outlive the Recherche, as it does in ChercherProgramme.
    const CheminsXdg &chemins_;
    const QVector<ListeMimeApps> listes_;
    bool charges_ = false;
    QVector<Candidat> programmes_;
    // Maps each loaded .desktop path to its desktop id, for the removal check in parTypesDeclares.
    QHash<QString, QString> ids_;
};

QString NomLocalise(const QHash<QString, QString> &entree, const QLocale &locale) {
    const QString nomLocale = locale.name(); // "fr_FR"
    const QString langue = nomLocale.section(QLatin1Char('_'), 0, 0);
    // Tries Name[fr_FR], then Name[fr], then Name, and unescapes the first non-empty value.
    for (const QString &cle : {QStringLiteral("Name[%1]").arg(nomLocale),
                               QStringLiteral("Name[%1]").arg(langue), QStringLiteral("Name")}) {
        const QString valeur = entree.value(cle);
        if (!valeur.isEmpty())
            return Deschapper(valeur);
    }
    return QString();
}

} // namespace

void ChercherProgramme(const QMimeType &type, AssociationFichier &association) {
    const QMimeDatabase base;
    QStringList types{type.name()};
    const QStringList ancetres = type.allAncestors();
    // allAncestors walks up the parent chain. Duplicates and the catch-all are dropped, so the
    // type itself is always tried first.
    for (const QString &a : ancetres) {
        if (a != TypeInconnu && !types.contains(a))
            types.append(a);
    }
    // Paths are read from the environment once per call and shared by every type tried.
    const CheminsXdg chemins = CheminsDuSysteme();
    Recherche recherche(chemins);
    for (const QString &t : std::as_const(types)) {
        QStringList cles{t};
        // Aliases are looked up as keys too, since a mimeapps.list or MimeType key may name the
        // type by an alias.
        cles.append(base.mimeTypeForName(t).aliases());
        const Candidat c = recherche.pourType(cles);
        if (c.chemin.isEmpty())
            continue;
        association.fichierDesktop = c.chemin;
        association.nom = NomLocalise(c.entree, QLocale());
        // Without any Name key, the file's base name is used: "foo.desktop" gives "foo".
        if (association.nom.isEmpty())
            association.nom = QFileInfo(c.chemin).completeBaseName();
        // The Icon value is unescaped here. IconeDuProgramme takes it as a theme name or an
        // absolute path.
        association.icone = Deschapper(c.entree.value(QStringLiteral("Icon")));
        // The first type with a program ends the search, so ancestors are tried only when the type
        // itself has none.
        break;
    }
}
