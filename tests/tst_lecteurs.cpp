/*
 * Checks how the program finds volumes on Linux. MontagesUtiles filters a mount table down to the
 * folders worth offering. TypeDuMontage classifies one mount by reading a sysfs tree passed as a
 * folder, LecteurPret tells whether a path is a usable folder, and LecteursDesMontages turns
 * mounts into at most eight volumes. initTestCase builds a miniature sysfs in sysfs_, with disk
 * folders linked from dev/block/<major:minor> and class/block/<name>, and a plain folder tree in
 * dossier_. Later tests read both, and numeroDuPointDeMontage adds to sysfs_.
 */
#include "scan/lecteurs.h"
#include "support/Fichiers.h"
#include "support/Privileges.h"

#include <QtTest>
#include <sys/stat.h>
#include <sys/sysmacros.h>

// Registering both types lets QTest data columns and QFETCH carry them.
Q_DECLARE_METATYPE(TypeLecteur)
Q_DECLARE_METATYPE(Montage)

namespace {

// A mount table as a desktop shows it, in QStorageInfo's words: pseudo file systems, a
// snap, a container layer, a mount point hidden by a later mount, a folder mounted twice,
// odd names, and a volume QStorageInfo could not look at (no mount point).
const QVector<Montage> TableExemple = {
    {"/proc", "proc", "proc", "0:21", ""},
    {"/sys", "sysfs", "sysfs", "0:22", ""},
    {"/dev", "devtmpfs", "udev", "0:5", ""},
    {"/", "ext4", "/dev/sda2", "8:2", ""},
    {"/boot/efi", "vfat", "/dev/sda1", "8:1", ""},
    {"/run", "tmpfs", "tmpfs", "0:25", ""},
    {"/sys/fs/cgroup", "cgroup2", "cgroup2", "0:26", ""},
    {"/snap/core/1234", "squashfs", "/dev/loop0", "7:0", ""},
    {"/media/jean/CLE USB", "vfat", "/dev/sdb1", "8:17", ""},
    {"/media/cdrom", "iso9660", "/dev/sr0", "11:0", ""},
    {"/mnt/nas", "nfs4", "nas:/partage", "0:50", ""},
    {"/home/jean/distant", "fuse.sshfs", "jean@serveur:/", "0:51", ""},
    {"/var/lib/docker/overlay2/abc/merged", "overlay", "overlay", "0:60", ""},
    {"/mnt/double", "ext4", "/dev/sda2", "8:2", "/"},
    {"/mnt/docs", "ext4", "/dev/sda2", "8:2", "/home/jean/Documents"},
    {"/mnt/cache", "ext4", "/dev/sdc1", "8:33", ""},
    {"/mnt/cache", "tmpfs", "tmpfs", "0:70", ""},
    {"", "", "", "", ""},
    {"/mnt/btrfs", "btrfs", "/dev/sdd1", "0:45", "/"},
    {"/mnt/tab\tet\\barre", "ext4", "/dev/sde1", "8:65", ""},
    {"/media/jean/Cl\u00e9", "exfat", "/dev/sdf1", "8:81", ""},
    {"/run/user/1000/gvfs", "fuse.gvfsd-fuse", "gvfsd-fuse", "0:80", ""}};

} // namespace

// The fixture folders live as long as the test object, so the tree built in initTestCase serves
// every later test.
class TestLecteurs : public QObject {
    Q_OBJECT

    QTemporaryDir sysfs_;
    // Real folders and a file for LecteurPret: "Mes Documents/Été" with a space and accents, and
    // fichier.txt as a non-folder.
    QTemporaryDir dossier_;

    // A disk and its partition under devices/, reached from dev/block/<numero> and
    // class/block/<nom> as the kernel links them.
    void Disque(const QString &disque, const QByteArray &amovible) {
        // Only the disk folder holds removable. A partition is a subfolder of its disk, and the
        // tests expect a partition's type to follow its disk's flag.
        QDir(sysfs_.path()).mkpath(QStringLiteral("devices/pci/block/") + disque);
        EcrireFichier(sysfs_.filePath(QStringLiteral("devices/pci/block/%1/removable").arg(disque)),
                      amovible);
    }
    void Partition(const QString &disque, const QString &nom, const QString &numero) {
        const QString dossier = QStringLiteral("devices/pci/block/%1/%2").arg(disque, nom);
        QDir(sysfs_.path()).mkpath(dossier);
        // The partition file marks the folder as a partition rather than a whole disk, as sysfs
        // does.
        EcrireFichier(sysfs_.filePath(dossier + QStringLiteral("/partition")), "1\n");
        Lier(dossier, nom, numero);
    }
    // Two symbolic links point at the same device folder, one by device number and one by kernel
    // name, so the device can be reached either way.
    void Lier(const QString &dossier, const QString &nom, const QString &numero) {
        QVERIFY(QFile::link(sysfs_.filePath(dossier),
                            sysfs_.filePath(QStringLiteral("dev/block/") + numero)));
        QVERIFY(QFile::link(sysfs_.filePath(dossier),
                            sysfs_.filePath(QStringLiteral("class/block/") + nom)));
    }

private slots:
    void initTestCase() {
        QVERIFY(sysfs_.isValid());
        QVERIFY(dossier_.isValid());
        QDir(dossier_.path()).mkpath(QStringLiteral("Mes Documents/Été"));
        EcrireFichier(dossier_.filePath(QStringLiteral("fichier.txt")), "x");
        QDir(sysfs_.path()).mkpath(QStringLiteral("dev/block"));
        QDir(sysfs_.path()).mkpath(QStringLiteral("class/block"));
        // sda is a fixed disk with partition 8:2, and sdb a removable one with partition 8:17. sdc
        // is a removable disk with no partition, linked directly as 8:32. sdd is a fixed disk
        // whose partition name cartulane-absent-sdd1 serves the lookup by name when the number is
        // anonymous.
        Disque(QStringLiteral("sda"), "0\n");
        Partition(QStringLiteral("sda"), QStringLiteral("sda2"), QStringLiteral("8:2"));
        Disque(QStringLiteral("sdb"), "1\n");
        Partition(QStringLiteral("sdb"), QStringLiteral("sdb1"), QStringLiteral("8:17"));
        Disque(QStringLiteral("sdc"), "1\n");
        Lier(QStringLiteral("devices/pci/block/sdc"), QStringLiteral("sdc"),
             QStringLiteral("8:32"));
        Disque(QStringLiteral("sdd"), "0\n");
        Partition(QStringLiteral("sdd"), QStringLiteral("cartulane-absent-sdd1"),
                  QStringLiteral("8:49"));
    }

    void analyse() {
        // From the sample table only real storage survives, in table order. The pseudo file
        // systems, the snap squashfs, the container overlay, the gvfs FUSE mount and the empty
        // entry are dropped. /mnt/double goes because it shows the same folder of device 8:2 as /,
        // while /mnt/docs stays as another folder of that device. /mnt/cache goes because the
        // tmpfs mounted later hides the ext4 below it.
        const QVector<Montage> montages = MontagesUtiles(TableExemple);
        QStringList points;
        QStringList types;
        for (const Montage &montage : montages) {
            points << montage.pointMontage;
            types << montage.typeFs;
        }
        const QStringList attendus = {QStringLiteral("/"),
                                      QStringLiteral("/boot/efi"),
                                      QStringLiteral("/media/jean/CLE USB"),
                                      QStringLiteral("/media/cdrom"),
                                      QStringLiteral("/mnt/nas"),
                                      QStringLiteral("/home/jean/distant"),
                                      QStringLiteral("/mnt/docs"),
                                      QStringLiteral("/mnt/btrfs"),
                                      QStringLiteral("/mnt/tab\tet\\barre"),
                                      QStringLiteral("/media/jean/Clé")};
        QCOMPARE(points, attendus);
        // In the kept list index 3 is the CD, 5 the SSH mount, 4 the NFS share and 2 the USB key.
        QCOMPARE(types.at(3), QStringLiteral("iso9660"));
        QCOMPARE(types.at(5), QStringLiteral("fuse.sshfs"));
        QCOMPARE(montages.at(4).source, QStringLiteral("nas:/partage"));
        QCOMPARE(montages.at(2).peripherique, QStringLiteral("8:17"));
    }

    void analyseCasLimites_data() {
        QTest::addColumn<QVector<Montage>>("table");
        QTest::addColumn<QStringList>("points");
        // An empty table gives nothing, an overlay at / is kept although a container overlay
        // elsewhere is not, and a relative mount point is refused.
        QTest::newRow("vide") << QVector<Montage>() << QStringList();
        QTest::newRow("racine en overlay")
            << QVector<Montage>{{"/", "overlay", "overlay", "0:50", ""}} << QStringList{"/"};
        QTest::newRow("point relatif")
            << QVector<Montage>{{"a", "ext4", "/dev/sda2", "8:2", ""}} << QStringList();
        // An empty fifth field and "/" both mean the device's top folder, so /b repeats /a and
        // only the first is kept; the same folder /x on two different devices is no repeat.
        QTest::newRow("racine nommee ou non")
            << QVector<Montage>{{"/a", "ext4", "/dev/sda2", "8:2", ""},
                                {"/b", "ext4", "/dev/sda2", "8:2", "/"}}
            << QStringList{"/a"};
        QTest::newRow("meme dossier, autre systeme")
            << QVector<Montage>{{"/a", "ext4", "/dev/sda2", "8:2", "/x"},
                                {"/b", "ext4", "/dev/sdb1", "8:17", "/x"}}
            << QStringList{"/a", "/b"};
        // Three mounts stacked on /a still give a single entry for /a.
        QTest::newRow("montage cache puis rendu")
            << QVector<Montage>{{"/a", "ext4", "/dev/sda2", "8:2", ""},
                                {"/a", "tmpfs", "tmpfs", "0:70", ""},
                                {"/a", "vfat", "/dev/sdb1", "8:17", ""}}
            << QStringList{"/a"};
    }
    void analyseCasLimites() {
        QFETCH(QVector<Montage>, table);
        QFETCH(QStringList, points);
        QStringList obtenus;
        for (const Montage &montage : MontagesUtiles(table))
            obtenus << montage.pointMontage;
        QCOMPARE(obtenus, points);
    }

    // This system's volumes, as QStorageInfo gives them, go through the same rules: the
    // volumes offered are absolute folders of a kind that holds files, at most eight.
    void systeme() {
        // These are whatever this machine has mounted, so only properties are checked, never an
        // exact list.
        const QVector<Montage> montages = MontagesUtiles(MontagesDuSysteme());
        for (const Montage &montage : montages) {
            QVERIFY2(QDir::isAbsolutePath(montage.pointMontage), qPrintable(montage.pointMontage));
            QVERIFY(!montage.typeFs.isEmpty());
            QVERIFY(montage.typeFs != QLatin1String("proc") &&
                    montage.typeFs != QLatin1String("tmpfs"));
        }
        const QVector<Lecteur> lecteurs = ListerLecteurs();
        QVERIFY(lecteurs.size() <= 8);
        for (const Lecteur &lecteur : lecteurs)
            QVERIFY(lecteur.type == TypeLecteur::Reseau || QFileInfo(lecteur.pointMontage).isDir());
    }

    // CD-ROM and network types come from the file system type alone. sda2 at 8:2 and sdb1 at 8:17
    // take their disk's removable flag, and the whole disk sdc at 8:32 takes its own. With the
    // anonymous number 0:45, the device is found by the name after /dev/ under class/block. A
    // source outside /dev, an unknown number and name, or a 9p share give Indetermine.
    void type_data() {
        QTest::addColumn<QString>("typeFs");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("peripherique");
        QTest::addColumn<TypeLecteur>("type");
        QTest::newRow("cd") << "iso9660"
                            << "/dev/sr0"
                            << "11:0" << TypeLecteur::CDROM;
        QTest::newRow("dvd") << "udf"
                             << "/dev/sr0"
                             << "11:0" << TypeLecteur::CDROM;
        QTest::newRow("nfs") << "nfs"
                             << "nas:/x"
                             << "0:50" << TypeLecteur::Reseau;
        QTest::newRow("nfs4") << "nfs4"
                              << "nas:/x"
                              << "0:50" << TypeLecteur::Reseau;
        QTest::newRow("cifs") << "cifs"
                              << "//nas/x"
                              << "0:51" << TypeLecteur::Reseau;
        QTest::newRow("smb3") << "smb3"
                              << "//nas/x"
                              << "0:51" << TypeLecteur::Reseau;
        QTest::newRow("sshfs") << "fuse.sshfs"
                               << "j@s:/"
                               << "0:52" << TypeLecteur::Reseau;
        QTest::newRow("partition fixe") << "ext4"
                                        << "/dev/sda2"
                                        << "8:2" << TypeLecteur::Fixe;
        QTest::newRow("partition amovible") << "vfat"
                                            << "/dev/sdb1"
                                            << "8:17" << TypeLecteur::Amovible;
        QTest::newRow("disque entier amovible") << "vfat"
                                                << "/dev/sdc"
                                                << "8:32" << TypeLecteur::Amovible;
        QTest::newRow("numero anonyme, par le nom") << "btrfs"
                                                    << "/dev/cartulane-absent-sdd1"
                                                    << "0:45" << TypeLecteur::Fixe;
        QTest::newRow("sans peripherique") << "zfs"
                                           << "rpool/home"
                                           << "0:60" << TypeLecteur::Indetermine;
        QTest::newRow("peripherique inconnu") << "ext4"
                                              << "/dev/cartulane-absent"
                                              << "8:99" << TypeLecteur::Indetermine;
        QTest::newRow("partage de machine virtuelle") << "9p"
                                                      << "drvfs"
                                                      << "0:70" << TypeLecteur::Indetermine;
    }
    void type() {
        QFETCH(QString, typeFs);
        QFETCH(QString, source);
        QFETCH(QString, peripherique);
        QFETCH(TypeLecteur, type);
        const Montage montage{QStringLiteral("/mnt/x"), typeFs, source, peripherique, QString()};
        // The fake sysfs is passed by path, so the rows never depend on the machine's own devices.
        QCOMPARE(TypeDuMontage(montage, sysfs_.path()), type);
    }

    // A volume of this system comes without its device number: it is read from the mount
    // point.
    void numeroDuPointDeMontage() {
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(dossier_.path()).constData(), &st), 0);
        // major and minor split st_dev into the same "major:minor" form the links under dev/block
        // use.
        const QString numero = QStringLiteral("%1:%2").arg(major(st.st_dev)).arg(minor(st.st_dev));
        // With no device number and a source naming no known device, TypeDuMontage can only
        // succeed through the mount point's own number.
        const Montage montage{dossier_.path(), "ext4", "/dev/cartulane-absent", "", ""};
        if (numero.startsWith(QLatin1String("0:"))) {
            // An anonymous number (overlay, btrfs) names no disk.
            QCOMPARE(TypeDuMontage(montage, sysfs_.path()), TypeLecteur::Indetermine);
            return;
        }
        // Otherwise a removable disk is registered under the real number, and the mount must come
        // out removable through it.
        Disque(QStringLiteral("cartulane-ici"), "1\n");
        Lier(QStringLiteral("devices/pci/block/cartulane-ici"), QStringLiteral("cartulane-ici"),
             numero);
        QCOMPARE(TypeDuMontage(montage, sysfs_.path()), TypeLecteur::Amovible);
    }

    void lecteurPret_data() {
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<bool>("pret");
        // "Mes Documents" exists in the current folder: a relative path is still not ready.
        QVERIFY(QDir::setCurrent(dossier_.path()));

        QTest::newRow("vide") << QString() << false;
        QTest::newRow("relatif existant") << "Mes Documents" << false;
        // Windows drive paths, a UNC share and the Qt resource root are all refused, as are a
        // missing path and a plain file; a trailing slash, spaces and accents, and / itself are
        // accepted.
        QTest::newRow("windows") << "C:\\Mes Documents" << false;
        QTest::newRow("racine windows") << "D:\\" << false;
        QTest::newRow("unc") << "\\\\serveur\\partage" << false;
        QTest::newRow("ressource qt") << ":/" << false;
        QTest::newRow("absent") << dossier_.filePath(QStringLiteral("absent")) << false;
        QTest::newRow("fichier") << dossier_.filePath(QStringLiteral("fichier.txt")) << false;
        QTest::newRow("dossier") << dossier_.path() << true;
        QTest::newRow("barre finale") << dossier_.path() + QLatin1Char('/') << true;
        QTest::newRow("espaces et accents")
            << dossier_.filePath(QStringLiteral("Mes Documents/Été")) << true;
        QTest::newRow("racine") << "/" << true;
    }
    void lecteurPret() {
        QFETCH(QString, chemin);
        QFETCH(bool, pret);
        QCOMPARE(LecteurPret(chemin), pret);
    }

    void dossierIlisible() {
        QTemporaryDir dossier;
        // The checks run inside EnUtilisateurOrdinaire on the temporary folder, and its own result
        // must be true as well.
        QVERIFY(EnUtilisateurOrdinaire(dossier.path(), [&dossier] {
            const QString ferme = dossier.filePath(QStringLiteral("ferme"));
            QVERIFY(QDir().mkdir(ferme));
            // Read without execute, then execute without read: neither counts as ready, so both
            // rights are needed.
            QVERIFY(QFile::setPermissions(ferme, QFileDevice::ReadOwner));
            QVERIFY(!LecteurPret(ferme));
            QVERIFY(QFile::setPermissions(ferme, QFileDevice::ExeOwner));
            QVERIFY(!LecteurPret(ferme));
            // Full owner rights are given back so the temporary folder can be removed afterwards.
            QVERIFY(QFile::setPermissions(ferme, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ExeOwner));
        }));
    }

    // The volumes of a fixture table: at most eight, in order, without a mount point that
    // is not a folder; a network mount is kept without being looked at.
    void volumes() {
        QTemporaryDir points;
        // Nine folders a to i and a plain file named fichier are created; nas is never created.
        for (const char *dossier : {"a", "b", "c", "d", "e", "f", "g", "h", "i"})
            QVERIFY(QDir(points.path()).mkdir(dossier));
        EcrireFichier(points.filePath("fichier"), "x");
        const auto m = [&points](const char *point, const char *typeFs, const char *source,
                                 const char *peripherique) {
            return Montage{points.filePath(point), typeFs, source, peripherique, QString()};
        };
        const QVector<Montage> montages = {
            m("a", "ext4", "/dev/sda2", "8:2"),       m("b", "iso9660", "/dev/sr0", "11:0"),
            m("fichier", "ext4", "/dev/sda2", "8:2"), m("nas", "nfs4", "nas:/x", "0:50"),
            m("c", "vfat", "/dev/sdb1", "8:17"),      m("d", "zfs", "pool/d", "0:60"),
            m("e", "ext4", "/dev/sda2", "8:2"),       m("f", "ext4", "/dev/sda2", "8:2"),
            m("g", "ext4", "/dev/sda2", "8:2"),       m("h", "ext4", "/dev/sda2", "8:2"),
            m("i", "ext4", "/dev/sda2", "8:2")};
        // fichier is dropped as not a folder, while nas is kept as a network volume though
        // missing, and the zfs d is undetermined. The list is cut after eight, so h and i are
        // lost, and the order follows the table.
        const QVector<Lecteur> lecteurs = LecteursDesMontages(montages, sysfs_.path());
        const QStringList attendus = {"a", "b", "nas", "c", "d", "e", "f", "g"};
        const QVector<TypeLecteur> types = {TypeLecteur::Fixe,        TypeLecteur::CDROM,
                                            TypeLecteur::Reseau,      TypeLecteur::Amovible,
                                            TypeLecteur::Indetermine, TypeLecteur::Fixe,
                                            TypeLecteur::Fixe,        TypeLecteur::Fixe};
        QCOMPARE(lecteurs.size(), attendus.size());
        for (qsizetype i = 0; i < lecteurs.size(); ++i) {
            QCOMPARE(lecteurs.at(i).pointMontage, points.filePath(attendus.at(i)));
            QCOMPARE(lecteurs.at(i).type, types.at(i));
        }
    }
};

QTEST_GUILESS_MAIN(TestLecteurs)
#include "tst_lecteurs.moc"
