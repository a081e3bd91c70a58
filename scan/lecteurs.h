#pragma once

#include <QString>
#include <QVector>

enum class TypeLecteur { Indetermine, Amovible, Fixe, Reseau, CDROM };

struct Lecteur {
    QString pointMontage; // the button's path
    TypeLecteur type = TypeLecteur::Indetermine;
};

// One mounted volume, as QStorageInfo tells it.
struct Montage {
    QString pointMontage; // rootPath()
    QString typeFs;       // "ext4", "iso9660", "fuse.sshfs"...
    QString source;       // the device or share ("/dev/sdb1", "nas:/x")
    QString peripherique; // "major:minor" of the file system; empty: asked of the mount point
    QString racine;       // the folder of the file system shown there; empty for its root
};

// The volumes of QStorageInfo::mountedVolumes(), in mount-table order, as they come.
QVector<Montage> MontagesDuSysteme();

// The mounts that hold files, in table order. Left out: pseudo file systems (proc, sysfs,
// tmpfs, cgroup...), packaged images (squashfs), container layers (overlay, unless it is
// the root "/"), a mount hidden by a later one on the same mount point, a second mount of
// the same folder of the same file system, and mount points that are not absolute.
QVector<Montage> MontagesUtiles(const QVector<Montage> &montages);

// Kind of drive of a mount: CD-ROM and network by file-system type; a block device
// (found under sysfs, "/sys" on a running system) is removable when its disk says so,
// fixed otherwise; anything else is undetermined.
TypeLecteur TypeDuMontage(const Montage &montage, const QString &sysfs = QStringLiteral("/sys"));

// The volumes of these mounts, in their order, at most eight: a mount point that is not a
// folder (a file bound over a file) is left out; a network mount is kept without being
// looked at, since a server that went away would block the caller.
QVector<Lecteur> LecteursDesMontages(const QVector<Montage> &montages,
                                     const QString &sysfs = QStringLiteral("/sys"));

// Mounted volumes that hold files, in mount-table order, at most eight: the useful mounts
// of this system given to LecteursDesMontages.
QVector<Lecteur> ListerLecteurs();

// True when the path is absolute in this platform's form and names an existing,
// readable folder that can be entered. Windows drive paths and "\\serveur\partage" are
// not ready on Linux; neither are Qt resource paths (":/...").
bool LecteurPret(const QString &chemin);
