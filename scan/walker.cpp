#include "scan/walker.h"

#include "catalogue/contexte.h"
#include "catalogue/model.h"
#include "scan/formats.h"

#include <QByteArray>
#include <QFile>
#include <QStringBuilder>
#include <QVector>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An open folder, read entry by entry in the order the file system gives.
class Repertoire {
public:
    explicit Repertoire(const QByteArray &chemin) {
        const int fd = ::open(chemin.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            erreur_ = errno;
            return;
        }
        dir_ = ::fdopendir(fd);
        if (!dir_) {
            erreur_ = errno;
            ::close(fd);
        }
    }
    ~Repertoire() {
        if (dir_)
            ::closedir(dir_);
    }
    Repertoire(const Repertoire &) = delete;
    Repertoire &operator=(const Repertoire &) = delete;

    bool ouvert() const { return dir_ != nullptr; }
    // errno of the failed opening or of the failed read; 0 at a plain end.
    int erreur() const { return erreur_; }
    int fd() const { return ::dirfd(dir_); }

    // The next entry, or null at the end or on a read error.
    const dirent *suivante() {
        errno = 0;
        const dirent *entree = ::readdir(dir_);
        if (!entree)
            erreur_ = errno;
        return entree;
    }

private:
    DIR *dir_ = nullptr;
    int erreur_ = 0;
};

enum class Suite { Continuer, Annule, Erreur };

// Errors that mean "this folder cannot be read": it then gives no entries.
bool Illisible(int erreur) {
    return erreur == EACCES || erreur == EPERM || erreur == ENOENT || erreur == ENOTDIR ||
           erreur == ENAMETOOLONG || erreur == ELOOP;
}

bool PointOuPointPoint(const char *nom) {
    return nom[0] == '.' && (nom[1] == '\0' || (nom[1] == '.' && nom[2] == '\0'));
}

// The record layout cannot carry a star (it ends the fields) or a line break.
bool NomInterdit(const char *nom) {
    return std::strpbrk(nom, "*\r\n") != nullptr;
}

QByteArray JoindreBrut(const QByteArray &dossier, const char *nom) {
    QByteArray chemin = dossier;
    if (!chemin.endsWith('/'))
        chemin.append('/');
    chemin.append(nom);
    return chemin;
}

// Length of a file that the listing met by its entry type alone: it is read when the
// file walk reaches its folder.
constexpr qint64 kTailleALire = -1;

// The regular files that a folder's listing met, kept for the file walk so that each
// folder is listed once: names one after the other, each ended by '\0', and their
// lengths and modification times in the same order.
struct FichiersVus {
    QByteArray noms;
    QVector<qint64> tailles;
    QVector<qint64> dates;
};

// A folder of the queue, beside its path in List1: its path as the file system names it
// (a name that is not valid UTF-8 still opens), whether it is entered at all (not where
// another file system is mounted), and what its listing found.
struct DossierEnFile {
    QByteArray brut;
    bool aLire = true;
    bool liste = false;
    FichiersVus fichiers;
};

// The state of one add.
struct Marche {
    Catalogue &catalogue;
    Contexte &contexte;
    FormatsRegionaux formats;
    QString prefixeCle; // NomSource + " : "
    QVector<DossierEnFile> dossiers;
    dev_t peripherique = 0;
    qsizetype omises = 0;

    void queue(const QString &chemin, const QByteArray &brut, bool aLire) {
        catalogue.List1.append(chemin);
        dossiers.append(DossierEnFile{brut, aLire, false, {}});
    }
};

const QString &StatutDossiers() {
    static const QString texte = QStringLiteral("Recherche des dossiers en cours... ");
    return texte;
}

const QString &StatutFichiers() {
    static const QString texte = QStringLiteral("Recherche des fichiers en cours... ");
    return texte;
}

// After each entry: report and yield when the time slice is used up, then test the flag.
Suite Ceder(Marche &m, const QString &statut, qsizetype nombre) {
    if (m.contexte.finTranche()) {
        m.contexte.statut(statut + QString::number(nombre));
        m.contexte.ceder();
    }
    return m.contexte.TraitementActif ? Suite::Continuer : Suite::Annule;
}

// Lists queue entry i once. With sousDossiers its subfolders are queued and get their
// nodes under the folder's node; its regular files are kept for the file walk. A stat
// that fails because the entry vanished leaves it out (counted); a folder whose entries
// cannot be examined reads as unreadable; any other failure ends the add.
Suite Lister(Marche &m, qsizetype i, bool sousDossiers) {
    m.dossiers[i].liste = true;
    const QString dossier = m.catalogue.List1.at(i);
    const QByteArray brut = m.dossiers.at(i).brut;
    Repertoire rep(brut);
    if (!rep.ouvert())
        return Illisible(rep.erreur()) ? Suite::Continuer : Suite::Erreur;
    const QString cleParent = m.prefixeCle + dossier;
    const QString prefixeChemin = JoindreChemin(dossier, QString());
    FichiersVus vus;
    while (const dirent *entree = rep.suivante()) {
        const char *nom = entree->d_name;
        const unsigned char type = entree->d_type;
        if (type == DT_REG && !PointOuPointPoint(nom)) {
            // Regular by its entry: its length and time are read by the file walk, which
            // lets the folder walk end sooner.
            if (NomInterdit(nom)) {
                ++m.omises;
            } else {
                vus.noms.append(nom, qsizetype(std::strlen(nom)) + 1);
                vus.tailles.append(kTailleALire);
                vus.dates.append(0);
            }
        } else if (!PointOuPointPoint(nom) &&
                   (type == DT_UNKNOWN || (type == DT_DIR && sousDossiers))) {
            struct stat st;
            if (::fstatat(rep.fd(), nom, &st, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno != ENOENT)
                    return Illisible(errno) ? Suite::Continuer : Suite::Erreur;
                ++m.omises;
            } else if (S_ISDIR(st.st_mode) && sousDossiers) {
                const QString texte = QString::fromUtf8(nom);
                const QString chemin = prefixeChemin + texte;
                // Two names that differ only in bytes that are not UTF-8 give one key.
                if (NomInterdit(nom) ||
                    !m.catalogue.ajouterEnfant(cleParent, m.prefixeCle + chemin, texte))
                    ++m.omises;
                else
                    m.queue(chemin, JoindreBrut(brut, nom), st.st_dev == m.peripherique);
            } else if (S_ISREG(st.st_mode)) {
                if (NomInterdit(nom)) {
                    ++m.omises;
                } else {
                    vus.noms.append(nom, qsizetype(std::strlen(nom)) + 1);
                    vus.tailles.append(st.st_size);
                    vus.dates.append(st.st_mtim.tv_sec);
                }
            }
        }
        const Suite suite = sousDossiers ? Ceder(m, StatutDossiers(), m.catalogue.List1.size())
                                         : Ceder(m, StatutFichiers(), m.catalogue.nombreFiches());
        if (suite != Suite::Continuer)
            return suite;
    }
    m.dossiers[i].fichiers = std::move(vus);
    return rep.erreur() == 0 ? Suite::Continuer : Suite::Erreur;
}

// Queues every subfolder of queue entry i and adds its node under that folder's node.
Suite LireDossiers(Marche &m, qsizetype i) {
    return Lister(m, i, true);
}

// Reads the length and time of the files that the listing met by their entry type. A
// file that vanished since, or is no longer a regular file, is left out (a vanished one
// counted); a folder whose files cannot be examined gives no files, as when it cannot be
// listed; any other failure ends the add.
Suite LireTailles(Marche &m, const QByteArray &dossier, FichiersVus &vus) {
    if (!vus.tailles.contains(kTailleALire))
        return Suite::Continuer;
    const int fd = ::open(dossier.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        const int erreur = errno;
        vus = FichiersVus();
        return Illisible(erreur) ? Suite::Continuer : Suite::Erreur;
    }
    const char *nom = vus.noms.constData();
    Suite suite = Suite::Continuer;
    for (qsizetype k = 0; k < vus.tailles.size(); ++k) {
        if (vus.tailles.at(k) == kTailleALire) {
            struct stat st;
            if (::fstatat(fd, nom, &st, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno != ENOENT) {
                    suite = Illisible(errno) ? Suite::Continuer : Suite::Erreur;
                    vus = FichiersVus();
                    break;
                }
                ++m.omises;
            } else if (S_ISREG(st.st_mode)) {
                vus.tailles[k] = st.st_size;
                vus.dates[k] = st.st_mtim.tv_sec;
            }
        }
        nom += std::strlen(nom) + 1;
    }
    ::close(fd);
    return suite;
}

// Appends the record of every regular file of queue entry i whose name matches the
// pattern, from the folder walk's listing, or from a listing of its own when the folders
// were not walked.
Suite LireFichiers(Marche &m, qsizetype i, const char *motif) {
    if (!m.dossiers.at(i).liste) {
        const Suite suite = Lister(m, i, false);
        if (suite != Suite::Continuer)
            return suite;
    }
    FichiersVus vus = std::move(m.dossiers[i].fichiers);
    m.dossiers[i].fichiers = FichiersVus();
    const Suite lus = LireTailles(m, m.dossiers.at(i).brut, vus);
    if (lus != Suite::Continuer)
        return lus;
    const QString prefixe = m.prefixeCle + JoindreChemin(m.catalogue.List1.at(i), QString());
    const char *nom = vus.noms.constData();
    for (qsizetype k = 0; k < vus.tailles.size(); ++k) {
        const qsizetype longueur = qsizetype(std::strlen(nom));
        if (vus.tailles.at(k) != kTailleALire && ::fnmatch(motif, nom, 0) == 0)
            m.catalogue.ajouterFiche(prefixe % QString::fromUtf8(nom, longueur) % QLatin1Char('*') %
                                     m.formats.taille(vus.tailles.at(k)) % QLatin1Char('*') %
                                     m.formats.date(vus.dates.at(k)));
        nom += longueur + 1;
        const Suite suite = Ceder(m, StatutFichiers(), m.catalogue.nombreFiches());
        if (suite != Suite::Continuer)
            return suite;
    }
    return Suite::Continuer;
}

Suite LireTousFichiers(Marche &m, qsizetype i) {
    return LireFichiers(m, i, "*");
}

// Folders breadth-first: the queue is read in order while LireDossiers appends to it.
Suite ParcourirDossiers(Marche &m) {
    for (qsizetype i = 0; i < m.catalogue.List1.size(); ++i) {
        if (!m.dossiers.at(i).aLire)
            continue;
        const Suite suite = LireDossiers(m, i);
        if (suite != Suite::Continuer)
            return suite;
    }
    return Suite::Continuer;
}

Suite ParcourirFichiers(Marche &m) {
    for (qsizetype i = 0; i < m.catalogue.List1.size(); ++i) {
        if (!m.dossiers.at(i).aLire)
            continue;
        const Suite suite = LireTousFichiers(m, i);
        if (suite != Suite::Continuer)
            return suite;
    }
    return Suite::Continuer;
}

// The path as given, but for a run of "/" at its start, which keys below it lose (a joined
// path beginning with "//" drops its first character): the root key must be the parent
// key of its folders, or the catalogue could not be read back.
QString CheminRacine(const QString &chemin) {
    qsizetype barres = 0;
    while (barres < chemin.size() && chemin.at(barres) == QLatin1Char('/'))
        ++barres;
    return barres > 1 ? chemin.mid(barres - 1) : chemin;
}

// Root node and queue head. The root path is followed if it is a link: the user named it.
Suite Commencer(Marche &m, const OptionsAjout &options, const QString &cheminSource) {
    m.catalogue.List1.clear();
    if (!m.catalogue.ajouterRacine(m.prefixeCle + cheminSource, options.NomSource))
        return Suite::Erreur;
    const QByteArray brut = QFile::encodeName(cheminSource);
    struct stat st;
    if (::stat(brut.constData(), &st) != 0) {
        if (!Illisible(errno))
            return Suite::Erreur;
        m.queue(cheminSource, brut, false);
        return Suite::Continuer;
    }
    m.peripherique = st.st_dev;
    m.queue(cheminSource, brut, true);
    return Suite::Continuer;
}

} // namespace

BilanAjout AjoutSource(Catalogue &catalogue, Contexte &contexte, const OptionsAjout &options) {
    BilanAjout bilan;
    bilan.CheminSource = CheminRacine(options.DernierChemin);

    contexte.statut(QStringLiteral("Recherche des dossiers en cours..."));
    contexte.debutTraitement();
    contexte.TraitementActif = true;

    Marche m{catalogue,
             contexte,
             FormatsRegionaux(options.locale),
             options.NomSource + QLatin1String(" : "),
             {},
             0,
             0};
    Suite suite = Commencer(m, options, bilan.CheminSource);
    if (suite == Suite::Continuer && options.sousDossiers)
        suite = ParcourirDossiers(m);
    if (suite == Suite::Continuer) {
        contexte.statut(QStringLiteral("Recherche des fichiers en cours..."));
        suite = ParcourirFichiers(m);
    }
    if (suite == Suite::Continuer) {
        contexte.statut(QStringLiteral("Affichage des dossiers et fichiers trouvés..."));
        if (!catalogue.ConstruireTableFichiers(contexte, Catalogue::Progression::Ajout))
            suite = Suite::Annule;
    }
    bilan.entreesOmises = m.omises;

    switch (suite) {
    case Suite::Continuer: {
        contexte.finTraitement();
        contexte.progression(0);
        const QString resume = ResumeCatalogue(catalogue);
        contexte.resume(resume);
        contexte.statut(QStringLiteral("Terminé ") + resume);
        bilan.resultat = ResultatAjout::Termine;
        break;
    }
    case Suite::Annule:
        // Cancel has already left the busy state; the texts stay as they were.
        catalogue.synchroniserTable();
        bilan.resultat = ResultatAjout::Annule;
        break;
    case Suite::Erreur: {
        catalogue.synchroniserTable();
        contexte.finTraitement();
        contexte.progression(0);
        const QString titre = QStringLiteral("Erreur, ") + ResumeCatalogue(catalogue);
        contexte.resume(titre);
        contexte.statut(QStringLiteral("Non terminé ") + titre);
        bilan.resultat = ResultatAjout::Erreur;
        break;
    }
    }
    return bilan;
}

QString TexteEntreesOmises(qsizetype nombre) {
    const QString texte =
        nombre == 1
            ? QStringLiteral("1 entrée n'a pas été cataloguée : son nom contient « * » ou un saut "
                             "de ligne, que le catalogue ne peut pas enregistrer, ou elle a "
                             "disparu pendant la lecture.")
            : QStringLiteral("%1 entrées n'ont pas été cataloguées : leur nom contient « * » ou "
                             "un saut de ligne, que le catalogue ne peut pas enregistrer, ou elles "
                             "ont disparu pendant la lecture.")
                  .arg(nombre);
    return texte + QStringLiteral("\nUn dossier omis l'est avec tout son contenu.");
}
