#include "scan/lecteurs.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

constexpr qsizetype MaxLecteurs = 8;

bool EstOctal(char c) {
    return c >= '0' && c <= '7';
}

// The kernel writes a space, a tab, a line feed and a backslash of a field as \040,
// \011, \012 and \134.
QByteArray Desechapper(const QByteArray &champ) {
    QByteArray sortie;
    sortie.reserve(champ.size());
    for (qsizetype i = 0; i < champ.size(); ++i) {
        if (champ.at(i) == '\\' && i + 3 < champ.size() && champ.at(i + 1) <= '3' &&
            EstOctal(champ.at(i + 1)) && EstOctal(champ.at(i + 2)) && EstOctal(champ.at(i + 3))) {
            sortie.append(char((champ.at(i + 1) - '0') * 64 + (champ.at(i + 2) - '0') * 8 +
                               (champ.at(i + 3) - '0')));
            i += 3;
        } else {
            sortie.append(champ.at(i));
        }
    }
    return sortie;
}

// File systems of the kernel and the desktop that hold no user files.
bool EstPseudo(const QByteArray &type, const QString &pointMontage) {
    // A container's or a live system's root is an overlay; elsewhere overlays are the
    // layers of containers.
    if (type == "overlay" || type == "aufs")
        return pointMontage != QLatin1String("/");
    static const QByteArrayList pseudos = {
        "autofs",       "binfmt_misc", "binder",          "bpf",         "cgroup",
        "cgroup2",      "configfs",    "debugfs",         "devpts",      "devtmpfs",
        "efivarfs",     "fusectl",     "hugetlbfs",       "mqueue",      "nfsd",
        "nsfs",         "proc",        "pstore",          "ramfs",       "rootfs",
        "rpc_pipefs",   "securityfs",  "selinuxfs",       "squashfs",    "sysfs",
        "tmpfs",        "tracefs",     "fuse.gvfsd-fuse", "fuse.portal", "fuse.lxcfs",
        "fuse.snapfuse"};
    return pseudos.contains(type);
}

struct Ligne {
    Montage montage;
    QByteArray racine; // folder of the file system shown at the mount point
    bool pseudo = false;
};

// One line: id, parent id, major:minor, root, mount point, options, optional fields,
// "-", type, source, super options.
bool AnalyserLigne(const QByteArray &texte, Ligne &ligne) {
    QByteArrayList champs;
    for (const QByteArray &champ : texte.split(' '))
        if (!champ.isEmpty())
            champs.append(champ);
    if (champs.size() < 10)
        return false;
    qsizetype tiret = 6;
    while (tiret < champs.size() && champs.at(tiret) != "-")
        ++tiret;
    if (tiret + 2 >= champs.size())
        return false;
    ligne.montage.peripherique = QString::fromLatin1(champs.at(2));
    ligne.racine = Desechapper(champs.at(3));
    ligne.montage.pointMontage = QFile::decodeName(Desechapper(champs.at(4)));
    ligne.montage.typeFs = QFile::decodeName(champs.at(tiret + 1));
    ligne.montage.source = QFile::decodeName(Desechapper(champs.at(tiret + 2)));
    ligne.pseudo = EstPseudo(champs.at(tiret + 1), ligne.montage.pointMontage);
    return ligne.montage.pointMontage.startsWith(QLatin1Char('/'));
}

QString Canonique(const QString &chemin) {
    return QFileInfo(chemin).canonicalFilePath();
}

// The sysfs folder of the disk that holds a mounted block device (the disk itself for
// a partition); empty when the mount is not on a block device known there.
QString DossierDisque(const Montage &montage, const QString &sysfs) {
    QString dossier;
    if (!montage.peripherique.isEmpty() && !montage.peripherique.startsWith(QLatin1String("0:")))
        dossier = Canonique(sysfs + QLatin1String("/dev/block/") + montage.peripherique);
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

QVector<Montage> AnalyserMountinfo(const QByteArray &texte) {
    QVector<Ligne> lignes;
    for (const QByteArray &brute : texte.split('\n')) {
        Ligne ligne;
        if (AnalyserLigne(brute, ligne))
            lignes.append(ligne);
    }
    // A later mount on the same mount point hides the earlier ones.
    QHash<QString, qsizetype> derniere;
    for (qsizetype i = 0; i < lignes.size(); ++i)
        derniere.insert(lignes.at(i).montage.pointMontage, i);

    QVector<Montage> montages;
    QSet<QByteArray> vus;
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        const Ligne &ligne = lignes.at(i);
        if (ligne.pseudo || derniere.value(ligne.montage.pointMontage) != i)
            continue;
        const QByteArray vue = ligne.montage.peripherique.toLatin1() + ' ' + ligne.racine;
        if (vus.contains(vue))
            continue;
        vus.insert(vue);
        montages.append(ligne.montage);
    }
    return montages;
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
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return {};
    return LecteursDesMontages(AnalyserMountinfo(table.readAll()));
}

bool LecteurPret(const QString &chemin) {
    // Qt reads ":/..." as one of its own resources, not as a file of the disk.
    if (chemin.isEmpty() || chemin.startsWith(QLatin1Char(':')) || !QDir::isAbsolutePath(chemin))
        return false;
    const QFileInfo dossier(chemin);
    return dossier.isDir() && dossier.isReadable() && dossier.isExecutable();
}
