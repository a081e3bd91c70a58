#include "scan/lecteurs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPair>
#include <QSet>
#include <QStorageInfo>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

constexpr qsizetype MaxLecteurs = 8;

// File systems of the kernel and the desktop that hold no user files.
bool EstPseudo(const Montage &montage) {
    // A container's or a live system's root is an overlay; elsewhere overlays are the
    // layers of containers.
    if (montage.typeFs == QLatin1String("overlay") || montage.typeFs == QLatin1String("aufs"))
        return montage.pointMontage != QLatin1String("/");
    static const QStringList pseudos = {
        "autofs",       "binfmt_misc", "binder",          "bpf",         "cgroup",
        "cgroup2",      "configfs",    "debugfs",         "devpts",      "devtmpfs",
        "efivarfs",     "fusectl",     "hugetlbfs",       "mqueue",      "nfsd",
        "nsfs",         "proc",        "pstore",          "ramfs",       "rootfs",
        "rpc_pipefs",   "securityfs",  "selinuxfs",       "squashfs",    "sysfs",
        "tmpfs",        "tracefs",     "fuse.gvfsd-fuse", "fuse.portal", "fuse.lxcfs",
        "fuse.snapfuse"};
    return pseudos.contains(montage.typeFs);
}

QString Canonique(const QString &chemin) {
    return QFileInfo(chemin).canonicalFilePath();
}

// "major:minor" of the file system that holds the path; empty when it cannot be read.
QString NumeroPeripherique(const QString &chemin) {
    struct stat st {};
    if (::stat(QFile::encodeName(chemin).constData(), &st) != 0)
        return QString();
    return QStringLiteral("%1:%2").arg(major(st.st_dev)).arg(minor(st.st_dev));
}

// The sysfs folder of the disk that holds a mounted block device (the disk itself for
// a partition); empty when the mount is not on a block device known there.
QString DossierDisque(const Montage &montage, const QString &sysfs) {
    QString dossier;
    const QString numero = montage.peripherique.isEmpty() ? NumeroPeripherique(montage.pointMontage)
                                                          : montage.peripherique;
    if (!numero.isEmpty() && !numero.startsWith(QLatin1String("0:")))
        dossier = Canonique(sysfs + QLatin1String("/dev/block/") + numero);
    // btrfs and a few others show an anonymous device number: go by the device's name,
    // links such as /dev/mapper/x or /dev/disk/by-uuid/y followed.
    if (dossier.isEmpty() && montage.source.startsWith(QLatin1String("/dev/"))) {
        const QString reel = Canonique(montage.source);
        const QString nom = QFileInfo(reel.isEmpty() ? montage.source : reel).fileName();
        if (!nom.isEmpty())
            dossier = Canonique(sysfs + QLatin1String("/class/block/") + nom);
    }
    if (!dossier.isEmpty() && QFileInfo::exists(dossier + QLatin1String("/partition")))
        dossier = QFileInfo(dossier).path();
    return dossier;
}

bool DisqueAmovible(const QString &dossierDisque) {
    QFile drapeau(dossierDisque + QLatin1String("/removable"));
    return drapeau.open(QIODevice::ReadOnly) && drapeau.read(16).trimmed() == "1";
}

} // namespace

QVector<Montage> MontagesDuSysteme() {
    QVector<Montage> montages;
    const QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo &volume : volumes)
        montages.append({volume.rootPath(), QString::fromLatin1(volume.fileSystemType()),
                         QFile::decodeName(volume.device()), QString(),
                         QFile::decodeName(volume.subvolume())});
    return montages;
}

QVector<Montage> MontagesUtiles(const QVector<Montage> &montages) {
    // A later mount on the same mount point hides the earlier ones.
    QHash<QString, qsizetype> derniere;
    for (qsizetype i = 0; i < montages.size(); ++i)
        derniere.insert(montages.at(i).pointMontage, i);

    QVector<Montage> utiles;
    QSet<QPair<QString, QString>> vus;
    for (qsizetype i = 0; i < montages.size(); ++i) {
        const Montage &montage = montages.at(i);
        if (!montage.pointMontage.startsWith(QLatin1Char('/')) || EstPseudo(montage) ||
            derniere.value(montage.pointMontage) != i)
            continue;
        const QString racine = montage.racine.isEmpty() ? QStringLiteral("/") : montage.racine;
        if (vus.contains({montage.source, racine}))
            continue;
        vus.insert({montage.source, racine});
        utiles.append(montage);
    }
    return utiles;
}

TypeLecteur TypeDuMontage(const Montage &montage, const QString &sysfs) {
    static const QStringList cdrom = {QStringLiteral("iso9660"), QStringLiteral("udf")};
    static const QStringList reseau = {QStringLiteral("nfs"),   QStringLiteral("nfs4"),
                                       QStringLiteral("cifs"),  QStringLiteral("smb3"),
                                       QStringLiteral("smbfs"), QStringLiteral("fuse.sshfs")};
    if (cdrom.contains(montage.typeFs))
        return TypeLecteur::CDROM;
    if (reseau.contains(montage.typeFs))
        return TypeLecteur::Reseau;
    const QString disque = DossierDisque(montage, sysfs);
    if (disque.isEmpty())
        return TypeLecteur::Indetermine;
    return DisqueAmovible(disque) ? TypeLecteur::Amovible : TypeLecteur::Fixe;
}

QVector<Lecteur> LecteursDesMontages(const QVector<Montage> &montages, const QString &sysfs) {
    QVector<Lecteur> lecteurs;
    for (const Montage &montage : montages) {
        if (lecteurs.size() == MaxLecteurs)
            break;
        const TypeLecteur type = TypeDuMontage(montage, sysfs);
        if (type != TypeLecteur::Reseau && !QFileInfo(montage.pointMontage).isDir())
            continue;
        lecteurs.append({montage.pointMontage, type});
    }
    return lecteurs;
}

QVector<Lecteur> ListerLecteurs() {
    return LecteursDesMontages(MontagesUtiles(MontagesDuSysteme()));
}

bool LecteurPret(const QString &chemin) {
    // Qt reads ":/..." as one of its own resources, not as a file of the disk.
    if (chemin.isEmpty() || chemin.startsWith(QLatin1Char(':')) || !QDir::isAbsolutePath(chemin))
        return false;
    const QFileInfo dossier(chemin);
    return dossier.isDir() && dossier.isReadable() && dossier.isExecutable();
}
