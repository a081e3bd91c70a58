/*
 * Checks that InstallerTraductionsQt makes Qt's own widgets and models speak French, by reading
 * the texts of standard dialog buttons and of a file system model once it is installed.
 */
#include "application/Traductions.h"

#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// Qt's own dialogs speak French.
class TestTraductions : public QObject {
    Q_OBJECT
private slots:
    // Installed once, before every test, on the running application instance.
    void initTestCase() { InstallerTraductionsQt(*QCoreApplication::instance()); }

    // Words of Qt's French translation, on the standard buttons.
    void boutonsStandard() {
        QDialogButtonBox boutons(QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                                 QDialogButtonBox::No);
        QCOMPARE(boutons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Annuler"));
        QCOMPARE(boutons.button(QDialogButtonBox::Yes)->text(), QStringLiteral("&Oui"));
        QCOMPARE(boutons.button(QDialogButtonBox::No)->text(), QStringLiteral("&Non"));
    }

    // The Type column of the file dialogs and the folder browser.
    void typeDossier() {
        QTemporaryDir d;
        QVERIFY(QDir(d.path()).mkdir(QStringLiteral("sous")));
        QFileSystemModel modele;
        const QModelIndex racine = modele.setRootPath(d.path());
        // QFileSystemModel fills its rows asynchronously, so the test waits until the created
        // folder shows before reading its Type column.
        QTRY_COMPARE(modele.rowCount(racine), 1);
        QCOMPARE(modele.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Taille"));
        QCOMPARE(modele.index(0, 2, racine).data().toString(), QStringLiteral("Dossier"));
        // The root of the file system reads as a drive in the Type column.
        QCOMPARE(modele.index(QStringLiteral("/")).siblingAtColumn(2).data().toString(),
                 QStringLiteral("Lecteur"));
    }
};

// A full application object, since the button box is a widget.
QTEST_MAIN(TestTraductions)
#include "tst_traductions.moc"
