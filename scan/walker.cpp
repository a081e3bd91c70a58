#include "scan/walker.h"

#include "catalogue/contexte.h"
#include "catalogue/encodage.h"
#include "catalogue/file_bornee.h"
#include "catalogue/model.h"
#include "scan/formats.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringBuilder>
#include <QStringList>
#include <QTemporaryFile>
#include <QVector>
#include <QtEndian>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <limits>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The entries of an open folder, read in the order the file system gives them straight
// through its descriptor (which stays its owner's): no second descriptor per folder.
class Entrees {
public:
    explicit Entrees(int fd) : fd_(fd) {}

    // errno of the failed read; 0 at a plain end.
    int erreur() const { return erreur_; }

    // The next entry, or null at the end or on a read error.
    const dirent64 *suivante() {
        if (pos_ == fin_) {
            const ssize_t lus = ::getdents64(fd_, tampon_, sizeof tampon_);
            if (lus <= 0) {
                erreur_ = lus < 0 ? errno : 0;
                return nullptr;
            }
            pos_ = 0;
            fin_ = size_t(lus);
        }
        const auto *entree = reinterpret_cast<const dirent64 *>(tampon_ + pos_);
        pos_ += entree->d_reclen;
        return entree;
    }

private:
    int fd_;
    int erreur_ = 0;
    size_t pos_ = 0;
    size_t fin_ = 0;
    alignas(dirent64) char tampon_[32 * 1024];
};

enum class Suite { Continuer, Annule, Erreur };

// Errors that end the add: the machine ran out of something. Any other failure to open
// or read a folder means that this folder cannot be read: it then gives no entries.
bool Epuisement(int erreur) {
    return erreur == EMFILE || erreur == ENFILE || erreur == ENOMEM;
}

bool PointOuPointPoint(const char *nom) {
    return nom[0] == '.' && (nom[1] == '\0' || (nom[1] == '.' && nom[2] == '\0'));
}

// The record layout cannot carry a star (it ends the fields) or a line break.
bool NomInterdit(const char *nom) {
    return std::strpbrk(nom, "*\r\n") != nullptr;
}

bool EstAscii(const char *nom, qsizetype longueur) {
    unsigned char ou = 0;
    for (qsizetype k = 0; k < longueur; ++k)
        ou |= static_cast<unsigned char>(nom[k]);
    return ou < 0x80;
}

bool NomLisible(const char *nom, qsizetype longueur) {
    return EstUtf8Valide(nom, longueur);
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
    bool illisibles = false; // a name is not valid UTF-8
};

// A folder of the queue, beside its path in List1: where the file system finds it (its
// name in its parent, so that it opens relative to the parent's descriptor whatever the
// depth; the root's whole path), whether it is entered at all (not where another file
// system is mounted), and where its files wait for the file walk.
struct DossierEnFile {
    qsizetype parent = -1; // queue index, -1 for the root
    QByteArray nom;
    bool aLire = true;
    bool liste = false;
    bool illisible = false; // counted once among the folders that could not be read
    bool confie = false;    // its files are examined by the Examinateur
};

// Opens the folder at a relative path of several names below the folder of descriptor fd,
// in one call that follows no link on the way; -1 with errno set otherwise (ENOSYS or
// EPERM: the system cannot resolve a path that way).
int OuvrirSansLien(int fd, const char *chemin) {
    open_how comment{};
    comment.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    comment.resolve = RESOLVE_NO_SYMLINKS;
    return int(::syscall(SYS_openat2, fd, chemin, &comment, sizeof comment));
}

// Descriptors of folders: the root's, kept for the whole walk, and those opened last. A
// folder opens relative to its parent's descriptor. The breadth-first walk takes the
// children of one folder one after the other, so that their parent is opened once for
// them all; when it is not kept, it is opened in one call from its nearest ancestor that
// is (the root at worst), through the names between them. Folders below the root are
// never followed if they became links.
class Descripteurs {
public:
    explicit Descripteurs(const QVector<DossierEnFile> &dossiers) : dossiers_(dossiers) {}
    ~Descripteurs() {
        for (const Entree &e : entrees_)
            ::close(e.fd);
        if (racine_ >= 0)
            ::close(racine_);
    }
    Descripteurs(const Descripteurs &) = delete;
    Descripteurs &operator=(const Descripteurs &) = delete;

    // The descriptor of queue entry i, lent until the next call; -1 with errno set when
    // it or one of its parents cannot be opened.
    int de(qsizetype i) {
        const int fd = trouver(i);
        return fd >= 0 ? fd : ouvrir(i);
    }

    // A new descriptor of queue entry i, whose entries are read from their start; lent
    // and failing as de's.
    int ouvrir(qsizetype i) {
        const DossierEnFile &d = dossiers_.at(i);
        if (d.parent < 0) {
            if (racine_ >= 0)
                ::close(racine_);
            racine_ = ::open(d.nom.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            return racine_;
        }
        int parent = trouver(d.parent);
        if (parent < 0)
            parent = atteindre(d.parent);
        if (parent < 0)
            return -1;
        const int fd =
            ::openat(parent, d.nom.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0)
            garder(i, fd);
        return fd;
    }

    // Gives up the descriptor of queue entry i, kept and not the root's, to the caller;
    // -1 when it is not kept.
    int relacher(qsizetype i) {
        for (qsizetype k = entrees_.size() - 1; k >= 0; --k)
            if (entrees_.at(k).index == i && dossiers_.at(i).parent >= 0) {
                const int fd = entrees_.at(k).fd;
                entrees_.remove(k);
                return fd;
            }
        return -1;
    }

    static constexpr qsizetype kGardes = 16;

private:
    // Longest path opened in one call, well below what the system accepts.
    static constexpr qsizetype kMorceau = 1024;
    struct Entree {
        qsizetype index;
        int fd;
    };

    int trouver(qsizetype i) {
        if (dossiers_.at(i).parent < 0)
            return racine_;
        for (qsizetype k = entrees_.size() - 1; k >= 0; --k)
            if (entrees_.at(k).index == i) {
                const Entree e = entrees_.at(k);
                entrees_.remove(k);
                entrees_.append(e);
                return e.fd;
            }
        return -1;
    }

    // Opens queue entry i, which is not kept, from its nearest ancestor that is: by pieces
    // of path no longer than kMorceau, or name by name where the system cannot open a
    // path without following links.
    int atteindre(qsizetype i) {
        QVector<qsizetype> chaine; // entries still to open, the deepest first
        int fd = -1;
        for (qsizetype j = i; fd < 0; j = dossiers_.at(j).parent) {
            chaine.append(j);
            if (dossiers_.at(j).parent < 0)
                break;
            fd = trouver(dossiers_.at(j).parent);
        }
        if (fd < 0 && (fd = ouvrir(chaine.takeLast())) < 0)
            return -1;
        QByteArray chemin;
        for (qsizetype k = chaine.size() - 1; k >= 0;) {
            // The longest run of names from chaine[k] down that fits in one piece.
            chemin = dossiers_.at(chaine.at(k)).nom;
            qsizetype fin = k;
            while (!nomParNom_ && fin > 0 &&
                   chemin.size() + 1 + dossiers_.at(chaine.at(fin - 1)).nom.size() <= kMorceau) {
                --fin;
                chemin.append('/').append(dossiers_.at(chaine.at(fin)).nom);
            }
            int nouveau = -1;
            if (fin == k) {
                nouveau = ::openat(fd, chemin.constData(),
                                   O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            } else if ((nouveau = OuvrirSansLien(fd, chemin.constData())) < 0 &&
                       (errno == ENOSYS || errno == EPERM)) {
                nomParNom_ = true;
                continue;
            }
            if (nouveau < 0)
                return -1;
            garder(chaine.at(fin), nouveau);
            fd = nouveau;
            k = fin - 1;
        }
        return fd;
    }

    void garder(qsizetype i, int fd) {
        if (entrees_.size() == kGardes) {
            ::close(entrees_.first().fd);
            entrees_.removeFirst();
        }
        entrees_.append(Entree{i, fd});
    }

    const QVector<DossierEnFile> &dossiers_;
    int racine_ = -1;
    QVector<Entree> entrees_; // the last used last
    bool nomParNom_ = false;  // the system cannot open a path without following links
};

// A descriptor that closes with its holder.
class DescripteurPossede {
public:
    explicit DescripteurPossede(int fd = -1) : fd_(fd) {}
    ~DescripteurPossede() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    DescripteurPossede(DescripteurPossede &&autre) noexcept : fd_(std::exchange(autre.fd_, -1)) {}
    DescripteurPossede &operator=(DescripteurPossede &&autre) noexcept {
        std::swap(fd_, autre.fd_);
        return *this;
    }
    int fd() const { return fd_; }

private:
    int fd_;
};

bool TaillesALire(const FichiersVus &vus) {
    return vus.tailles.contains(kTailleALire);
}

// Reads, through the folder's descriptor, the length and time of the files that its
// listing met by their entry type. A file that vanished since is counted in disparus; one
// that is no longer a regular file is left out. Returns 0, or the errno that kept the
// files from being examined (vus is then emptied). Returns early once arret is set.
int LireTailles(int fd, FichiersVus &vus, qsizetype &disparus,
                const std::atomic<bool> *arret = nullptr) {
    const char *nom = vus.noms.constData();
    for (qsizetype k = 0; k < vus.tailles.size(); ++k) {
        if (vus.tailles.at(k) == kTailleALire) {
            struct stat st;
            if (::fstatat(fd, nom, &st, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno != ENOENT) {
                    const int erreur = errno;
                    vus = FichiersVus();
                    return erreur;
                }
                ++disparus;
            } else if (S_ISREG(st.st_mode)) {
                vus.tailles[k] = st.st_size;
                vus.dates[k] = st.st_mtim.tv_sec;
            }
            if (arret && (k & 255) == 0 && arret->load(std::memory_order_relaxed))
                return 0;
        }
        nom += std::strlen(nom) + 1;
    }
    return 0;
}

// Reads the lengths and times of the files that the folder walk met, on a thread of its
// own, while the walk lists the next folders: the second core does that work before the
// file walk needs it. The folders come with a descriptor of their own and leave, in the
// same order, with their files examined; they go by lots, so that the thread wakes
// seldom. Stops with its owner, dropping what is left.
class Examinateur {
public:
    struct Dossier {
        qsizetype index = -1;
        DescripteurPossede fd;
        FichiersVus vus;
        int erreur = 0; // errno that kept the files from being examined
        qsizetype disparus = 0;
    };
    using Lot = std::vector<Dossier>;
    using Prise = FileBornee<Lot>::Prise;

    Examinateur() = default;
    ~Examinateur() {
        arret_ = true;
        entree_.arreter();
        sortie_.arreter();
        if (fil_.joinable())
            fil_.join();
    }
    Examinateur(const Examinateur &) = delete;
    Examinateur &operator=(const Examinateur &) = delete;

    // Hands a folder over. Waits while a few lots wait already, so that few descriptors
    // stay open.
    void confier(Dossier dossier) {
        lot_.push_back(std::move(dossier));
        if (lot_.size() == kLot)
            envoyer();
    }
    // The next folder examined, waiting for it at most the delay; the folders handed over
    // and not sent yet leave first.
    Prise prendre(Dossier &dossier, std::chrono::milliseconds delai) {
        envoyer();
        return recevoir(dossier, delai);
    }
    // The next folder examined if it is there already; the lot being gathered stays.
    Prise prendreSiPret(Dossier &dossier) {
        return recevoir(dossier, std::chrono::milliseconds(0));
    }

private:
    static constexpr std::size_t kLot = 16;

    Prise recevoir(Dossier &dossier, std::chrono::milliseconds delai) {
        if (suivant_ == recus_.size()) {
            const Prise prise = sortie_.prendre(recus_, delai);
            if (prise != Prise::Element)
                return prise;
            suivant_ = 0;
        }
        dossier = std::move(recus_[suivant_++]);
        return Prise::Element;
    }

    void envoyer() {
        if (lot_.empty())
            return;
        if (!fil_.joinable())
            fil_ = std::thread([this] { travailler(); });
        entree_.deposer(std::move(lot_));
        lot_ = Lot();
    }

    void travailler() {
        Lot lot;
        while (entree_.prendre(lot) == Prise::Element) {
            for (Dossier &d : lot) {
                d.erreur = LireTailles(d.fd.fd(), d.vus, d.disparus, &arret_);
                d.fd = DescripteurPossede();
            }
            if (!sortie_.deposer(std::move(lot)))
                break;
            lot = Lot();
        }
    }

    std::atomic<bool> arret_{false};
    Lot lot_;   // handed over, not sent yet
    Lot recus_; // examined, taken from suivant_ on
    std::size_t suivant_ = 0;
    FileBornee<Lot> entree_{4};
    FileBornee<Lot> sortie_{std::numeric_limits<std::size_t>::max()};
    std::thread fil_;
};

// The state of one add.
struct Marche {
    Marche(Catalogue &c, Contexte &x, const OptionsAjout &options)
        : catalogue(c), contexte(x), formats(options.locale),
          prefixeCle(options.NomSource + QLatin1String(" : ")), recepteur(options.recepteurFiches),
          fichesAvant(c.nombreFiches()) {}

    Catalogue &catalogue;
    Contexte &contexte;
    FormatsRegionaux formats;
    QString prefixeCle; // NomSource + " : "
    QVector<DossierEnFile> dossiers;
    Descripteurs descripteurs{dossiers};
    Examinateur examinateur;
    FichiersVus listage; // the files of the folder being listed
    // The files found by listings that the Examinateur does not examine, until the file walk:
    // few folders have any, and every folder of the queue stays until the end.
    QHash<qsizetype, FichiersVus> fichiersGardes;
    dev_t peripherique = 0;
    qsizetype omises = 0;
    qsizetype nomsIllisibles = 0;
    qsizetype dossiersIllisibles = 0;
    const std::function<void(QByteArrayView)> &recepteur;
    const qsizetype fichesAvant;
    qsizetype fichesTrouvees = 0;
    bool dossiersEnCours = false; // the folder walk is under way
    // With a receiver, records cannot go to it before the last node. Those of the folders
    // examined during the folder walk wait in this file, each after its length, rather than
    // as listings in memory; the file walk hands them over first. A full disk there ends
    // the add as running out of memory does.
    QTemporaryFile attente;
    qsizetype enAttente = 0;
    qsizetype ecrits = 0; // queue entries whose records are written, from the first on

    // False when a record that must wait cannot be written down.
    bool ajouterFiche(const QString &fiche) {
        if (!recepteur) {
            catalogue.ajouterFiche(fiche);
        } else if (!dossiersEnCours) {
            recepteur(fiche.toUtf8());
        } else {
            const QByteArray utf8 = fiche.toUtf8();
            char longueur[4];
            qToLittleEndian(qint32(utf8.size()), longueur);
            if (attente.write(longueur, 4) != 4 || attente.write(utf8) != utf8.size())
                return false;
            ++enAttente;
        }
        ++fichesTrouvees;
        return true;
    }
    // The records of the catalogue with those handed to the receiver.
    qsizetype fiches() const {
        return recepteur ? fichesAvant + fichesTrouvees : catalogue.nombreFiches();
    }
    QString resume() const { return ResumeCatalogue(fiches(), catalogue.nombreNoeuds()); }

    void queue(const QString &chemin, qsizetype parent, const QByteArray &nom, bool aLire) {
        catalogue.List1.append(chemin);
        dossiers.append(DossierEnFile{parent, nom, aLire, false, false, false});
    }

    // Folder i, or what is left of it, could not be read: it stays as far as it got.
    // Running out of descriptors or memory ends the add instead.
    Suite illisible(qsizetype i, int erreur) {
        if (Epuisement(erreur))
            return Suite::Erreur;
        if (!dossiers.at(i).illisible) {
            dossiers[i].illisible = true;
            ++dossiersIllisibles;
        }
        return Suite::Continuer;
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

// The same, with the status of the walk under way.
Suite CederMarche(Marche &m) {
    return m.dossiersEnCours ? Ceder(m, StatutDossiers(), m.catalogue.List1.size())
                             : Ceder(m, StatutFichiers(), m.fiches());
}

// The two texts joined in a string of their size: the key and the path of every folder stay
// for the whole add, and joining them by + would leave each room to grow.
QString Joindre(QStringView debut, QStringView fin) {
    QString joint;
    joint.reserve(debut.size() + fin.size());
    joint.append(debut).append(fin);
    return joint;
}

// Gives a subfolder of queue entry i its node and queues it. A name that is not valid
// UTF-8 is decoded as ever; when it then reads like another name of the folder, the
// second one is left out and counted with the unreadable names, so that no two keys look
// alike.
void AjouterSousDossier(Marche &m, qsizetype i, const QString &cleParent,
                        const QString &prefixeChemin, const char *nom, bool memeSysteme,
                        bool &illisiblesVus) {
    const qsizetype longueur = qsizetype(std::strlen(nom));
    if (!NomLisible(nom, longueur))
        illisiblesVus = true;
    const QString texte = QString::fromUtf8(nom, longueur);
    const QString chemin = Joindre(prefixeChemin, texte);
    if (m.catalogue.ajouterEnfant(cleParent, Joindre(m.prefixeCle, chemin), texte))
        m.queue(chemin, i, QByteArray(nom, longueur), memeSysteme);
    else
        ++(illisiblesVus ? m.nomsIllisibles : m.omises);
}

// The room a listing keeps from one folder to the next: most folders hold fewer names.
constexpr qsizetype kListageGarde = 64 * 1024;

// A copy of the files a listing found, that holds no more room than they take: the listing
// itself grows in a buffer kept from one folder to the next.
FichiersVus CopieAjustee(const FichiersVus &vus) {
    FichiersVus copie;
    copie.noms = QByteArray(vus.noms.constData(), vus.noms.size());
    copie.tailles = QVector<qint64>(vus.tailles.cbegin(), vus.tailles.cend());
    copie.dates = QVector<qint64>(vus.dates.cbegin(), vus.dates.cend());
    copie.illisibles = vus.illisibles;
    return copie;
}

void Garder(FichiersVus &vus, const char *nom, qint64 taille, qint64 date) {
    const qsizetype longueur = qsizetype(std::strlen(nom));
    vus.noms.append(nom, longueur + 1);
    vus.tailles.append(taille);
    vus.dates.append(date);
    if (!vus.illisibles && !NomLisible(nom, longueur))
        vus.illisibles = true;
}

// Lists queue entry i once. With sousDossiers its subfolders are queued and get their
// nodes under the folder's node; its regular files are kept for the file walk. An entry
// that vanished before its stat is left out (counted). A folder that cannot be opened or
// read, or whose entries cannot be examined, keeps what was found and is counted among
// the folders that could not be read.
Suite Lister(Marche &m, qsizetype i, bool sousDossiers) {
    m.dossiers[i].liste = true;
    const int fd = m.descripteurs.ouvrir(i);
    if (fd < 0)
        return m.illisible(i, errno);
    Entrees rep(fd);
    const qsizetype dejaEnFile = m.catalogue.List1.size();
    const QString dossier = m.catalogue.List1.at(i);
    const QString cleParent = m.prefixeCle + dossier;
    const QString prefixeChemin = JoindreChemin(dossier, QString());
    bool illisiblesVus = false;
    FichiersVus &trouves = m.listage;
    trouves.noms.resize(0);
    trouves.tailles.resize(0);
    trouves.dates.resize(0);
    trouves.illisibles = false;
    Suite suite = Suite::Continuer;
    while (const dirent64 *entree = rep.suivante()) {
        const char *nom = entree->d_name;
        const unsigned char type = entree->d_type;
        if (type == DT_REG && !PointOuPointPoint(nom)) {
            // Regular by its entry: its length and time are read by the file walk, which
            // lets the folder walk end sooner.
            if (NomInterdit(nom))
                ++m.omises;
            else
                Garder(trouves, nom, kTailleALire, 0);
        } else if (!PointOuPointPoint(nom) &&
                   (type == DT_UNKNOWN || (type == DT_DIR && sousDossiers))) {
            struct stat st;
            if (::fstatat(fd, nom, &st, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno != ENOENT) {
                    suite = m.illisible(i, errno);
                    break;
                }
                ++m.omises;
            } else if (S_ISDIR(st.st_mode) && sousDossiers) {
                if (NomInterdit(nom))
                    ++m.omises;
                else
                    AjouterSousDossier(m, i, cleParent, prefixeChemin, nom,
                                       st.st_dev == m.peripherique, illisiblesVus);
            } else if (S_ISREG(st.st_mode)) {
                if (NomInterdit(nom))
                    ++m.omises;
                else
                    Garder(trouves, nom, st.st_size, st.st_mtim.tv_sec);
            }
        }
        suite = sousDossiers ? Ceder(m, StatutDossiers(), m.catalogue.List1.size())
                             : Ceder(m, StatutFichiers(), m.fiches());
        if (suite != Suite::Continuer)
            break;
    }
    if (suite == Suite::Continuer && rep.erreur() != 0)
        suite = m.illisible(i, rep.erreur());
    FichiersVus vus = CopieAjustee(trouves);
    // The buffer is kept for the next folder unless one of the few crowded folders grew it.
    if (trouves.noms.capacity() > kListageGarde)
        trouves = FichiersVus();
    if (suite == Suite::Continuer && sousDossiers && TaillesALire(vus)) {
        // The files are examined beside the folder walk, through a descriptor of their own:
        // the folder's own unless the walk opens subfolders from it soon, while it is
        // still kept (the folders listed until then each open one at least).
        const bool bientot =
            m.catalogue.List1.size() > dejaEnFile && dejaEnFile - i < Descripteurs::kGardes;
        int propre = bientot ? -1 : m.descripteurs.relacher(i);
        if (propre < 0 && (propre = ::fcntl(fd, F_DUPFD_CLOEXEC, 0)) < 0)
            return m.illisible(i, errno);
        m.dossiers[i].confie = true;
        m.examinateur.confier({i, DescripteurPossede(propre), std::move(vus)});
        return suite;
    }
    if (!vus.tailles.isEmpty())
        m.fichiersGardes.emplace(i, std::move(vus));
    return suite;
}

// Queues every subfolder of queue entry i and adds its node under that folder's node.
Suite LireDossiers(Marche &m, qsizetype i) {
    return Lister(m, i, true);
}

// The files of queue entry i that the Examinateur does not examine, their lengths and times
// read here if need be. A folder whose files cannot be examined gives none and is counted
// as one that cannot be read.
Suite FichiersGardes(Marche &m, qsizetype i, FichiersVus &vus) {
    vus = m.fichiersGardes.take(i);
    if (!TaillesALire(vus))
        return Suite::Continuer;
    const int fd = m.descripteurs.de(i);
    const int erreur = fd < 0 ? errno : LireTailles(fd, vus, m.omises);
    if (erreur == 0)
        return Suite::Continuer;
    vus = FichiersVus();
    return m.illisible(i, erreur);
}

// The files of a folder the Examinateur gave back.
Suite FichiersRecus(Marche &m, Examinateur::Dossier &d, FichiersVus &vus) {
    m.omises += d.disparus;
    vus = std::move(d.vus);
    return d.erreur == 0 ? Suite::Continuer : m.illisible(d.index, d.erreur);
}

// The files of queue entry i with their lengths and times: from the Examinateur, waiting
// for them while letting events run, or read here.
Suite FichiersExamines(Marche &m, qsizetype i, FichiersVus &vus) {
    if (!m.dossiers.at(i).confie)
        return FichiersGardes(m, i, vus);
    Examinateur::Dossier d;
    for (;;) {
        const Examinateur::Prise prise = m.examinateur.prendre(d, std::chrono::milliseconds(5));
        if (prise == Examinateur::Prise::Element)
            break;
        if (prise == Examinateur::Prise::Fin)
            return Suite::Erreur;
        const Suite suite = Ceder(m, StatutFichiers(), m.fiches());
        if (suite != Suite::Continuer)
            return suite;
    }
    Q_ASSERT(d.index == i);
    return FichiersRecus(m, d, vus);
}

// The decoded names of the files of a folder that holds names not valid UTF-8 and that
// are taken already: the valid ones. A name not valid UTF-8 that reads like a taken one is
// left out, so that no two records look alike.
QSet<QString> NomsPris(const FichiersVus &vus) {
    QSet<QString> pris;
    const char *nom = vus.noms.constData();
    for (qsizetype k = 0; k < vus.tailles.size(); ++k) {
        const qsizetype longueur = qsizetype(std::strlen(nom));
        if (vus.tailles.at(k) != kTailleALire && NomLisible(nom, longueur))
            pris.insert(QString::fromUtf8(nom, longueur));
        nom += longueur + 1;
    }
    return pris;
}

// Appends the record of every regular file of queue entry i, listed in vus, whose name
// matches the pattern.
Suite EcrireFiches(Marche &m, qsizetype i, const FichiersVus &vus, const char *motif) {
    const bool tous = std::strcmp(motif, "*") == 0;
    QSet<QString> pris = vus.illisibles ? NomsPris(vus) : QSet<QString>();
    const QString prefixe = m.prefixeCle + JoindreChemin(m.catalogue.List1.at(i), QString());
    FormatsRegionaux::TamponTaille tampon;
    const char *nom = vus.noms.constData();
    for (qsizetype k = 0; k < vus.tailles.size(); ++k) {
        const qsizetype longueur = qsizetype(std::strlen(nom));
        if (vus.tailles.at(k) != kTailleALire && (tous || ::fnmatch(motif, nom, 0) == 0)) {
            const QStringView taille = m.formats.taille(vus.tailles.at(k), tampon);
            if (!vus.illisibles && EstAscii(nom, longueur)) {
                // Most names: their bytes are their characters.
                if (!m.ajouterFiche(prefixe % QLatin1String(nom, longueur) % u'*' % taille % u'*' %
                                    m.formats.date(vus.dates.at(k))))
                    return Suite::Erreur;
            } else {
                const QString texte = QString::fromUtf8(nom, longueur);
                if (!vus.illisibles || NomLisible(nom, longueur) || !pris.contains(texte)) {
                    if (vus.illisibles)
                        pris.insert(texte);
                    if (!m.ajouterFiche(prefixe % texte % u'*' % taille % u'*' %
                                        m.formats.date(vus.dates.at(k))))
                        return Suite::Erreur;
                } else {
                    ++m.nomsIllisibles;
                }
            }
        }
        nom += longueur + 1;
        const Suite suite = CederMarche(m);
        if (suite != Suite::Continuer)
            return suite;
    }
    return Suite::Continuer;
}

// Appends the records of queue entry i whose names match the pattern, from the folder walk's
// listing, or from a listing of its own when the folders were not walked.
Suite LireFichiers(Marche &m, qsizetype i, const char *motif) {
    if (!m.dossiers.at(i).liste) {
        const Suite suite = Lister(m, i, false);
        if (suite != Suite::Continuer)
            return suite;
    }
    FichiersVus vus;
    const Suite lus = FichiersExamines(m, i, vus);
    return lus == Suite::Continuer ? EcrireFiches(m, i, vus, motif) : lus;
}

Suite LireTousFichiers(Marche &m, qsizetype i) {
    return LireFichiers(m, i, "*");
}

// With a receiver: the records of the folders listed so far whose files are examined
// already, in queue order, so that their listings do not wait for the file walk.
Suite AvancerFiches(Marche &m) {
    for (; m.ecrits < m.dossiers.size(); ++m.ecrits) {
        const qsizetype i = m.ecrits;
        const DossierEnFile &d = m.dossiers.at(i);
        if (!d.aLire)
            continue;
        if (!d.liste)
            break;
        FichiersVus vus;
        Suite suite = Suite::Continuer;
        if (d.confie) {
            Examinateur::Dossier recu;
            const Examinateur::Prise prise = m.examinateur.prendreSiPret(recu);
            if (prise == Examinateur::Prise::Rien)
                break;
            if (prise == Examinateur::Prise::Fin)
                return Suite::Erreur;
            Q_ASSERT(recu.index == i);
            suite = FichiersRecus(m, recu, vus);
        } else {
            suite = FichiersGardes(m, i, vus);
        }
        if (suite == Suite::Continuer)
            suite = EcrireFiches(m, i, vus, "*");
        if (suite != Suite::Continuer)
            return suite;
        // Nothing reads the folder's path again: it leaves the work list, which then holds
        // little more than the folders still to walk.
        m.catalogue.List1[i] = QString();
    }
    return Suite::Continuer;
}

// Folders breadth-first: the queue is read in order while LireDossiers appends to it.
Suite ParcourirDossiers(Marche &m) {
    m.dossiersEnCours = true;
    // Without a temporary file the listings wait for the file walk, as without a receiver.
    const bool enAvance = m.recepteur && m.attente.open();
    for (qsizetype i = 0; i < m.catalogue.List1.size(); ++i) {
        if (!m.dossiers.at(i).aLire)
            continue;
        Suite suite = LireDossiers(m, i);
        if (suite == Suite::Continuer && enAvance)
            suite = AvancerFiches(m);
        if (suite != Suite::Continuer)
            return suite;
    }
    m.dossiersEnCours = false;
    return Suite::Continuer;
}

// Makes n bytes from pos at hand in the buffer, reading on from the file. False when the
// file ends before.
bool AMain(QIODevice &fichier, QByteArray &tampon, qsizetype &pos, qsizetype n) {
    if (tampon.size() - pos >= n)
        return true;
    tampon.remove(0, pos);
    pos = 0;
    tampon.append(fichier.read(std::max<qsizetype>(n - tampon.size(), 64 * 1024)));
    return tampon.size() >= n;
}

// Hands the records that waited during the folder walk to the receiver, in their order.
Suite RendreAttente(Marche &m) {
    if (m.enAttente == 0)
        return Suite::Continuer;
    if (!m.attente.flush() || !m.attente.seek(0))
        return Suite::Erreur;
    QByteArray tampon;
    qsizetype pos = 0;
    for (qsizetype k = 0; k < m.enAttente; ++k) {
        if (!AMain(m.attente, tampon, pos, 4))
            return Suite::Erreur;
        const qint32 longueur = qFromLittleEndian<qint32>(tampon.constData() + pos);
        pos += 4;
        if (longueur < 0 || !AMain(m.attente, tampon, pos, longueur))
            return Suite::Erreur;
        m.recepteur(QByteArrayView(tampon).sliced(pos, longueur));
        pos += longueur;
        const Suite suite = CederMarche(m);
        if (suite != Suite::Continuer)
            return suite;
    }
    m.enAttente = 0;
    m.attente.resize(0);
    return Suite::Continuer;
}

Suite ParcourirFichiers(Marche &m) {
    Suite suite = RendreAttente(m);
    for (qsizetype i = m.ecrits; suite == Suite::Continuer && i < m.catalogue.List1.size(); ++i)
        if (m.dossiers.at(i).aLire)
            suite = LireTousFichiers(m, i);
    return suite;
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
// A root that cannot be examined is an unreadable folder.
Suite Commencer(Marche &m, const OptionsAjout &options, const QString &cheminSource) {
    m.catalogue.List1.clear();
    if (!m.catalogue.ajouterRacine(m.prefixeCle + cheminSource, options.NomSource))
        return Suite::Erreur;
    const QByteArray brut = QFile::encodeName(cheminSource);
    struct stat st;
    if (::stat(brut.constData(), &st) != 0) {
        const int erreur = errno;
        m.queue(cheminSource, -1, brut, false);
        return m.illisible(0, erreur);
    }
    m.peripherique = st.st_dev;
    m.queue(cheminSource, -1, brut, true);
    return Suite::Continuer;
}

} // namespace

BilanAjout AjoutSource(Catalogue &catalogue, Contexte &contexte, const OptionsAjout &options) {
    BilanAjout bilan;
    bilan.CheminSource = CheminRacine(options.DernierChemin);

    contexte.statut(QStringLiteral("Recherche des dossiers en cours..."));
    contexte.debutTraitement();
    contexte.TraitementActif = true;

    Marche m(catalogue, contexte, options);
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
    bilan.nomsIllisibles = m.nomsIllisibles;
    bilan.dossiersIllisibles = m.dossiersIllisibles;

    switch (suite) {
    case Suite::Continuer: {
        contexte.finTraitement();
        contexte.progression(0);
        const QString resume = m.resume();
        contexte.resume(resume);
        contexte.statut(QStringLiteral("Terminé ") + resume);
        bilan.resultat = ResultatAjout::Termine;
        break;
    }
    case Suite::Annule:
        // Cancel has already left the busy state and the status stays as it was; the
        // frame tells what the catalogue now holds, as after any cancel or failure.
        catalogue.synchroniserTable();
        contexte.resume(m.resume());
        bilan.resultat = ResultatAjout::Annule;
        break;
    case Suite::Erreur: {
        catalogue.synchroniserTable();
        contexte.finTraitement();
        contexte.progression(0);
        const QString titre = QStringLiteral("Erreur, ") + m.resume();
        contexte.resume(titre);
        contexte.statut(QStringLiteral("Non terminé ") + titre);
        bilan.resultat = ResultatAjout::Erreur;
        break;
    }
    }
    return bilan;
}

QString TexteOmissions(const BilanAjout &bilan) {
    QStringList phrases;
    if (bilan.entreesOmises == 1)
        phrases << QStringLiteral("1 entrée n'a pas été cataloguée : son nom contient « * » ou un "
                                  "saut de ligne, que le catalogue ne peut pas enregistrer, ou "
                                  "elle a disparu pendant la lecture.");
    else if (bilan.entreesOmises > 1)
        phrases << QStringLiteral("%1 entrées n'ont pas été cataloguées : leur nom contient « * » "
                                  "ou un saut de ligne, que le catalogue ne peut pas enregistrer, "
                                  "ou elles ont disparu pendant la lecture.")
                       .arg(bilan.entreesOmises);
    if (bilan.nomsIllisibles == 1)
        phrases << QStringLiteral("1 entrée n'a pas été cataloguée : son nom illisible (hors "
                                  "UTF-8) se confondrait avec celui d'une autre entrée.");
    else if (bilan.nomsIllisibles > 1)
        phrases << QStringLiteral("%1 entrées n'ont pas été cataloguées : leurs noms illisibles "
                                  "(hors UTF-8) se confondraient avec ceux d'autres entrées.")
                       .arg(bilan.nomsIllisibles);
    if (!phrases.isEmpty())
        phrases << QStringLiteral("Un dossier omis l'est avec tout son contenu.");
    if (bilan.dossiersIllisibles == 1)
        phrases << QStringLiteral("1 dossier n'a pas pu être lu : il est catalogué vide.");
    else if (bilan.dossiersIllisibles > 1)
        phrases << QStringLiteral("%1 dossiers n'ont pas pu être lus : ils sont catalogués vides.")
                       .arg(bilan.dossiersIllisibles);
    return phrases.join(QLatin1Char('\n'));
}
