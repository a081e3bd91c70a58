#include "scan/lecteurs.h"
#include "support/Fichiers.h"
#include "support/Privileges.h"

#include <QtTest>

Q_DECLARE_METATYPE(TypeLecteur)

namespace {

// A mount table as a desktop shows it: pseudo file systems, a snap, a container layer, a
// mount point hidden by a later mount, a folder mounted twice, escaped names.
const QByteArray TableExemple =
    "22 28 0:21 / /proc rw,nosuid,relatime shared:12 - proc proc rw\n"
    "23 28 0:22 / /sys rw,relatime shared:7 - sysfs sysfs rw\n"
    "24 28 0:5 / /dev rw,nosuid shared:2 - devtmpfs udev rw,size=8g\n"
    "28 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw,errors=remount-ro\n"
    "29 28 8:1 / /boot/efi rw,relatime shared:3 master:1 - vfat /dev/sda1 rw\n"
    "30 28 0:25 / /run rw,nosuid,nodev - tmpfs tmpfs rw,mode=755\n"
    "31 23 0:26 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"
    "40 28 7:0 / /snap/core/1234 ro,nodev,relatime shared:30 - squashfs /dev/loop0 ro\n"
    "41 28 8:17 / /media/jean/CLE\\040USB rw,nosuid,nodev - vfat /dev/sdb1 rw\n"
    "42 28 11:0 / /media/cdrom ro,nosuid - iso9660 /dev/sr0 ro\n"
    "43 28 0:50 / /mnt/nas rw,relatime - nfs4 nas:/partage rw,vers=4.2\n"
    "44 28 0:51 / /home/jean/distant rw - fuse.sshfs jean@serveur:/ rw\n"
    "45 28 0:60 / /var/lib/docker/overlay2/abc/merged rw - overlay overlay rw\n"
    "46 28 8:2 / /mnt/double rw,relatime - ext4 /dev/sda2 rw\n"
    "47 28 8:2 /home/jean/Documents /mnt/docs rw,relatime - ext4 /dev/sda2 rw\n"
    "48 28 8:33 / /mnt/cache rw - ext4 /dev/sdc1 rw\n"
    "49 28 0:70 / /mnt/cache rw - tmpfs tmpfs rw\n"
    "ligne sans rapport\n"
    "50 28 0:45 / /mnt/btrfs rw - btrfs /dev/sdd1 rw,subvol=/\n"
    "51 28 8:65 / /mnt/tab\\011et\\134barre rw - ext4 /dev/sde1 rw\n"
    "52 28 8:81 / /media/jean/Cl\xc3\xa9 rw - exfat /dev/sdf1 rw\n"
    "53 28 0:80 / /run/user/1000/gvfs rw - fuse.gvfsd-fuse gvfsd-fuse rw\n";

} // namespace

class TestLecteurs : public QObject {
    Q_OBJECT

    QTemporaryDir sysfs_;
    QTemporaryDir dossier_;

    // A disk and its partition under devices/, reached from dev/block/<numero> and
    // class/block/<nom> as the kernel links them.
    void Disque(const QString &disque, const QByteArray &amovible) {
        QDir(sysfs_.path()).mkpath(QStringLiteral("devices/pci/block/") + disque);
        EcrireFichier(sysfs_.filePath(QStringLiteral("devices/pci/block/%1/removable").arg(disque)),
                      amovible);
    }
    void Partition(const QString &disque, const QString &nom, const QString &numero) {
        const QString dossier = QStringLiteral("devices/pci/block/%1/%2").arg(disque, nom);
        QDir(sysfs_.path()).mkpath(dossier);
        EcrireFichier(sysfs_.filePath(dossier + QStringLiteral("/partition")), "1\n");
        Lier(dossier, nom, numero);
    }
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
        QStringList points;
        QStringList types;
        for (const Montage &montage : AnalyserMountinfo(TableExemple)) {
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
        QCOMPARE(types.at(3), QStringLiteral("iso9660"));
        QCOMPARE(types.at(5), QStringLiteral("fuse.sshfs"));

        const QVector<Montage> montages = AnalyserMountinfo(TableExemple);
        QCOMPARE(montages.at(4).source, QStringLiteral("nas:/partage"));
        QCOMPARE(montages.at(2).peripherique, QStringLiteral("8:17"));
    }

    void analyseCasLimites_data() {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QStringList>("points");
        QTest::newRow("vide") << QByteArray() << QStringList();
        QTest::newRow("racine en overlay") << QByteArray("1 0 0:50 / / rw - overlay overlay rw\n")
                                           << QStringList{QStringLiteral("/")};
        QTest::newRow("sans fin de ligne")
            << QByteArray("28 1 8:2 / / rw - ext4 /dev/sda2 rw") << QStringList{"/"};
        QTest::newRow("champs manquants")
            << QByteArray("28 1 8:2 / /a rw - ext4\n29 1 8:3 / /b rw ext4 /dev/sdb rw x y z\n")
            << QStringList();
        QTest::newRow("retours chariot")
            << QByteArray("28 1 8:2 / /a rw - ext4 /dev/sda2 rw\r\n") << QStringList{"/a"};
        QTest::newRow("echappement incomplet")
            << QByteArray("28 1 8:2 / /a\\04 rw - ext4 /dev/sda2 rw\n")
            << QStringList{QStringLiteral("/a\\04")};
        QTest::newRow("saut de ligne echappe")
            << QByteArray("28 1 8:2 / /a\\012b rw - ext4 /dev/sda2 rw\n")
            << QStringList{QStringLiteral("/a\nb")};
        QTest::newRow("point relatif")
            << QByteArray("28 1 8:2 / a rw - ext4 /dev/sda2 rw\n") << QStringList();
    }
    void analyseCasLimites() {
        QFETCH(QByteArray, table);
        QFETCH(QStringList, points);
        QStringList obtenus;
        for (const Montage &montage : AnalyserMountinfo(table))
            obtenus << montage.pointMontage;
        QCOMPARE(obtenus, points);
    }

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
        const Montage montage{QStringLiteral("/mnt/x"), typeFs, source, peripherique};
        QCOMPARE(TypeDuMontage(montage, sysfs_.path()), type);
    }

    void lecteurPret_data() {
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<bool>("pret");
        // "Mes Documents" exists in the current folder: a relative path is still not ready.
        QVERIFY(QDir::setCurrent(dossier_.path()));

        QTest::newRow("vide") << QString() << false;
        QTest::newRow("relatif existant") << "Mes Documents" << false;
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
        QVERIFY(EnUtilisateurOrdinaire(dossier.path(), [&dossier] {
            const QString ferme = dossier.filePath(QStringLiteral("ferme"));
            QVERIFY(QDir().mkdir(ferme));
            QVERIFY(QFile::setPermissions(ferme, QFileDevice::ReadOwner));
            QVERIFY(!LecteurPret(ferme));
            QVERIFY(QFile::setPermissions(ferme, QFileDevice::ExeOwner));
            QVERIFY(!LecteurPret(ferme));
            QVERIFY(QFile::setPermissions(ferme, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ExeOwner));
        }));
    }

    // The volumes of a fixture table: at most eight, in order, without a mount point that
    // is not a folder; a network mount is kept without being looked at.
    void volumes() {
        QTemporaryDir points;
        for (const char *dossier : {"a", "b", "c", "d", "e", "f", "g", "h", "i"})
            QVERIFY(QDir(points.path()).mkdir(dossier));
        EcrireFichier(points.filePath("fichier"), "x");
        const auto m = [&points](const char *point, const char *typeFs, const char *source,
                                 const char *peripherique) {
            return Montage{points.filePath(point), typeFs, source, peripherique};
        };
        const QVector<Montage> montages = {
            m("a", "ext4", "/dev/sda2", "8:2"),       m("b", "iso9660", "/dev/sr0", "11:0"),
            m("fichier", "ext4", "/dev/sda2", "8:2"), m("nas", "nfs4", "nas:/x", "0:50"),
            m("c", "vfat", "/dev/sdb1", "8:17"),      m("d", "zfs", "pool/d", "0:60"),
            m("e", "ext4", "/dev/sda2", "8:2"),       m("f", "ext4", "/dev/sda2", "8:2"),
            m("g", "ext4", "/dev/sda2", "8:2"),       m("h", "ext4", "/dev/sda2", "8:2"),
            m("i", "ext4", "/dev/sda2", "8:2")};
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
