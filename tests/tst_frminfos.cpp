/*
 * Checks the file-properties dialog and the association lookup against a desktop of the test's
 * own. initTestCase builds a temporary XDG tree of scripts, .desktop entries, a MIME cache and
 * mimeapps lists, points the XDG variables at it, then creates one General over the DialoguesTest
 * double. Each test fills General::FichierSelectionne through ouvrir, builds a fresh
 * frmInfosFichier from it and reads its child widgets by object name. ChercherAssociation is also
 * called directly, once under an English session. init clears what the double recorded, so each
 * test counts only its own messages and URLs.
 */
#include "application/General.h"
#include "dialogs/IconFichier.h"
#include "dialogs/frmInfosFichier.h"
#include "resources/Icones.h"
#include "support/DialoguesTest.h"
#include "support/Enfants.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Creates the parent folders first, so a path of any depth can be written in one call. It returns
// true only when the open succeeded and every byte was written; a short write gives false, which
// the QVERIFY around each call then reports. The result of mkpath is not checked: a failure there
// shows up as the open failing.
bool Ecrire(const QString &chemin, const QByteArray &texte) {
    QDir().mkpath(QFileInfo(chemin).path());
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly) && f.write(texte) == texte.size();
}

// Samples only the middle pixel of the label's pixmap. A solid-red program icon can then be told
// from the built-in pictures without comparing whole images or caring about the size the dialog
// scaled it to.
QColor CouleurAuCentre(const QLabel *label) {
    const QImage image = label->pixmap().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

// A desktop of its own: programs and associations in a temporary XDG tree, so that the
// answers do not depend on what this machine has installed.
class TestFrmInfosFichier : public QObject {
    Q_OBJECT

    QTemporaryDir racine_;
    // Test double handed to General: it records the messages shown and the URLs opened, and its
    // urlReussit flag decides whether opening a URL reports success.
    DialoguesTest dialogues_;
    // Built once, at the end of initTestCase, after every XDG variable is set, and shared by all
    // tests; only its FichierSelectionne changes between them.
    std::unique_ptr<General> general_;
    // Absolute path of the red PNG, written into the Icon line of editeur.desktop and expected
    // back as the association's icon.
    QString iconeEditeur_;

    // Resolves a path inside the temporary root; every XDG folder and file below is placed through
    // it.
    QString chemin(const QString &relatif) const { return racine_.filePath(relatif); }

    // Size and date are fixed; only the name and the "source : path" text vary. The selection is
    // assigned before the dialog is constructed, because the dialog is given General at
    // construction.
    std::unique_ptr<frmInfosFichier> ouvrir(const QString &nom, const QString &cheminComplet) {
        general_->FichierSelectionne = {nom, cheminComplet, QStringLiteral("1.50"),
                                        QStringLiteral("20/06/2002 10:00:00")};
        return std::make_unique<frmInfosFichier>(*general_);
    }
    // Looks a child up by object name through Enfant; the tests then use the returned pointer
    // without a null check.
    template <typename T> static T *controle(QWidget *f, const char *nom) {
        return Enfant<T>(f, QLatin1String(nom));
    }
    // Reads the text of a named QLineEdit; every field the dialog fills is one of these.
    static QString texte(QWidget *f, const char *nom) {
        return controle<QLineEdit>(f, nom)->text();
    }

private slots:
    // The order is required: the locale, the XDG variables and all files must be in place before
    // General is created at the end.
    void initTestCase() {
        QVERIFY(racine_.isValid());
        // Program names are taken in the user's language: French here.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        // The MIME database of the system stays reachable from the test's data folder.
        QDir().mkpath(chemin(QStringLiteral("share")));
        // With XDG_DATA_DIRS replaced below, the system's MIME database would no longer be found,
        // so a link to it is placed inside the test's share folder. When the system folder is
        // absent, no link is made.
        if (QFileInfo::exists(QStringLiteral("/usr/share/mime")))
            QFile::link(QStringLiteral("/usr/share/mime"), chemin(QStringLiteral("share/mime")));
        // Config home holds the user's mimeapps.list, config dirs the system-level one, data home
        // the user's own copy of cache.desktop, and data dirs the applications folder and the MIME
        // link.
        qputenv("XDG_CONFIG_HOME", chemin(QStringLiteral("config")).toLocal8Bit());
        qputenv("XDG_CONFIG_DIRS", chemin(QStringLiteral("etc")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", chemin(QStringLiteral("local")).toLocal8Bit());
        qputenv("XDG_DATA_DIRS", chemin(QStringLiteral("share")).toLocal8Bit());
        // The desktop's own lists are read for the desktop of the session.
        qputenv("XDG_CURRENT_DESKTOP", "Test");
        // The desktop takes the names of programs in the language of the environment.
        qputenv("LANGUAGE", "fr_FR");

        // A solid 32×32 red image. Its centre pixel alone then proves, in iconeDuProgramme, that
        // the program's own icon was shown.
        QImage rouge(32, 32, QImage::Format_ARGB32);
        rouge.fill(Qt::red);
        iconeEditeur_ = chemin(QStringLiteral("icones/editeur.png"));
        QDir().mkpath(chemin(QStringLiteral("icones")));
        QVERIFY(rouge.save(iconeEditeur_));

        // A program whose command is missing is not offered: these two exist.
        const QByteArray editeur = chemin(QStringLiteral("bin/editeur")).toUtf8();
        // The two scripts only need to exist and be executable. editeur.desktop and
        // autre-editeur.desktop point at them, and hexa.desktop points at the second one.
        const QByteArray autre = chemin(QStringLiteral("bin/autre")).toUtf8();
        // Each script gets only owner read and execute permission; QVERIFY stops initTestCase if a
        // write or the permission change fails.
        for (const QByteArray &programme : {editeur, autre}) {
            QVERIFY(Ecrire(QString::fromUtf8(programme), "#!/bin/sh\n"));
            QVERIFY(QFile::setPermissions(QString::fromUtf8(programme),
                                          QFile::ReadOwner | QFile::ExeOwner));
        }
        // Common applications folder; entries written here are found through XDG_DATA_DIRS, and
        // mimeinfo.cache below lists which of them declare each type.
        const QString apps = chemin(QStringLiteral("share/applications/"));
        // The entry that every text/plain expectation names: an English Name, a French Name[fr],
        // an Exec with %f and an Icon given as an absolute path.
        QVERIFY(Ecrire(apps + QStringLiteral("editeur.desktop"),
                       "[Desktop Entry]\nType=Application\nName=Text Editor\n"
                       "Name[fr]=\xc3\x89"
                       "diteur de texte\nExec=" +
                           editeur + " %f\nIcon=" + iconeEditeur_.toUtf8() +
                           "\nMimeType=text/plain;\n"));
        // Alphabetically first: it would win text/plain without the default below.
        QVERIFY(Ecrire(apps + QStringLiteral("autre-editeur.desktop"),
                       "[Desktop Entry]\nType=Application\nName=Autre\nExec=" + autre +
                           "\nMimeType=text/plain;\n"));
        // Starts with a comment line before its group. It has an exact Name[fr_FR], a Name[de]
        // that must not be chosen, an icon name absent from the theme (the "icone introuvable"
        // case expects the Executable picture), and an action group whose Name must not replace
        // the entry's own.
        QVERIFY(Ecrire(apps + QStringLiteral("visionneuse.desktop"),
                       "# Visionneuse\n[Desktop Entry]\nType=Application\nName=Viewer\n"
                       "Name[fr_FR]=Visionneuse d'images\nName[de]=Bildbetrachter\n"
                       "Icon=icone-absente-du-theme\nMimeType=image/jpeg;image/png;\n"
                       "[Desktop Action Nouveau]\nName=Nouvelle fen\xc3\xaatre\n"));
        // Declared for application/pdf in the cache but listed under Removed Associations in the
        // user's mimeapps.list, so doc.pdf expects no association.
        QVERIFY(Ecrire(apps + QStringLiteral("lecteurpdf.desktop"),
                       "[Desktop Entry]\nType=Application\nName=PDF\n"
                       "MimeType=application/pdf;\n"));
        // Every type is an application/octet-stream: the catch-all is never offered.
        QVERIFY(Ecrire(apps + QStringLiteral("hexa.desktop"),
                       "[Desktop Entry]\nType=Application\nName=Hexa\nExec=" + autre +
                           "\nMimeType=application/octet-stream;\n"));
        // Installed for all, deleted by the user at their level.
        QVERIFY(Ecrire(apps + QStringLiteral("cache.desktop"),
                       "[Desktop Entry]\nType=Application\nName=Cache\n"
                       "MimeType=application/zip;\n"));
        // Same id as the copy in share, written at the user level with Hidden=true; archive.zip
        // expects no association, so the user's copy must hide the common one.
        QVERIFY(Ecrire(chemin(QStringLiteral("local/applications/cache.desktop")),
                       "[Desktop Entry]\nType=Application\nName=Cache\nHidden=true\n"
                       "MimeType=application/zip;\n"));
        // Placed in a subfolder, so its id is the subfolder name and the file name joined by a
        // dash, the id that etc/mimeapps.list adds for the OpenDocument text type. Its French name
        // uses \s escapes, which the expected "Écrivain de lettres" shows as spaces.
        QVERIFY(Ecrire(apps + QStringLiteral("kde/ecrivain.desktop"),
                       "[Desktop Entry]\nType=Application\nName=Writer\n"
                       "Name[fr]=\xc3\x89"
                       "crivain\\sde\\slettres\n"));
        // The index of the declared types, as update-desktop-database writes it.
        QVERIFY(Ecrire(apps + QStringLiteral("mimeinfo.cache"),
                       "[MIME Cache]\napplication/octet-stream=hexa.desktop;\n"
                       "application/pdf=lecteurpdf.desktop;\n"
                       "application/zip=cache.desktop;\nimage/jpeg=visionneuse.desktop;\n"
                       "image/png=visionneuse.desktop;\n"
                       "text/plain=autre-editeur.desktop;editeur.desktop;\n"));
        // The default list for text/plain begins with an id that has no file, so the lookup must
        // skip it and take editeur.desktop rather than autre-editeur.desktop, which the cache
        // lists first. text/csv also defaults to editeur here, but the desktop-specific list below
        // wins.
        QVERIFY(Ecrire(chemin(QStringLiteral("config/mimeapps.list")),
                       "[Default Applications]\ntext/plain=absent.desktop;editeur.desktop;\n"
                       "text/csv=editeur.desktop;\n"
                       "[Removed Associations]\napplication/pdf=lecteurpdf.desktop;\n"));
        // Read because XDG_CURRENT_DESKTOP is "Test": associationDuBureau expects this file's
        // autre-editeur for a.csv, ahead of the common mimeapps.list.
        QVERIFY(Ecrire(chemin(QStringLiteral("config/test-mimeapps.list")),
                       "[Default Applications]\ntext/csv=autre-editeur.desktop\n"));
        // System-level list under XDG_CONFIG_DIRS; its added association is the only link from
        // .odt files to the entry in the subfolder.
        QVERIFY(Ecrire(chemin(QStringLiteral("etc/mimeapps.list")),
                       "[Added Associations]\n"
                       "application/vnd.oasis.opendocument.text=kde-ecrivain.desktop;\n"));

        // General is created last, once the environment it will read is complete, with its
        // settings in a folder of the temporary root.
        general_ = std::make_unique<General>(dialogues_, chemin(QStringLiteral("parametres")));
    }
    // Clears the double's records between tests, so each size and isEmpty check sees only the
    // current test's messages and URLs.
    void init() {
        dialogues_.messages.clear();
        dialogues_.urls.clear();
    }

    void fenetre() {
        const auto f = ouvrir(QStringLiteral("notes.txt"), QStringLiteral("Disque1 : D:\\"));
        QCOMPARE(f->windowTitle(), QStringLiteral("Propriétés du fichier"));
        QCOMPARE(controle<QLabel>(f.get(), "Label1")->text(), QStringLiteral("Nom du fichier :"));
        QCOMPARE(controle<QLabel>(f.get(), "Label2")->text(), QStringLiteral("Nom du support :"));
        QCOMPARE(controle<QLabel>(f.get(), "Label3")->text(), QStringLiteral("Chemin d'acces :"));
        QCOMPARE(controle<QLabel>(f.get(), "Label4")->text(),
                 QStringLiteral("Programme associé :"));
        // All four fields must be read-only; the name of the failing field is passed as the
        // message.
        for (const char *zone : {"txtNomFichier", "txtSupport", "txtChemin", "txtProg"})
            QVERIFY2(controle<QLineEdit>(f.get(), zone)->isReadOnly(), zone);
        const auto *fleche = controle<QPushButton>(f.get(), "btnatteindre");
        QCOMPARE(fleche->text(), QStringLiteral("->"));
        QCOMPARE(fleche->toolTip(), QStringLiteral("Atteindre ce dossier si il existe"));
        const auto *fermer = controle<QPushButton>(f.get(), "btnFermer");
        QCOMPARE(fermer->text(), QStringLiteral("Fermer"));
        QCOMPARE(fermer->toolTip(), QStringLiteral("Ferme cette fenêtre"));
        // Being the default button is what lets Enter close the dialog in the fermer test.
        QVERIFY(fermer->isDefault());
    }

    // The keyboard starts on "Fermer", and the focus shows on it though it is the default.
    void focusSurFermer() {
        const auto f = ouvrir(QStringLiteral("Photo1.jpg"), QStringLiteral("Disque1 : D:\\Images"));
        f->show();
        // The focus widget is only meaningful once the window is active, so the test waits for
        // activation before reading it.
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
        auto *fermer = controle<QPushButton>(f.get(), "btnFermer");
        QCOMPARE(QApplication::focusWidget(), fermer);
        // Backtab moves the focus away, and the button is grabbed without focus. Tab brings the
        // focus back, and the second grab must differ, proving a focus mark is drawn even though
        // the button is the default one.
        QTest::keyClick(fermer, Qt::Key_Backtab);
        QVERIFY(!fermer->hasFocus());
        const QImage sans = fermer->grab().toImage();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), fermer);
        QVERIFY(fermer->grab().toImage() != sans);
    }

    // Return presses the default Fermer button and Escape rejects the dialog; both must leave it
    // hidden.
    void fermer_data() {
        QTest::addColumn<int>("touche");
        QTest::newRow("Entrée") << int(Qt::Key_Return);
        QTest::newRow("Échap") << int(Qt::Key_Escape);
    }
    void fermer() {
        QFETCH(int, touche);
        const auto f = ouvrir(QStringLiteral("notes.txt"), QStringLiteral("Disque1 : D:\\"));
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        // The key goes to the dialog itself, not to a child, as a user would type it with the
        // focus anywhere inside.
        QTest::keyClick(f.get(), Qt::Key(touche));
        QVERIFY(!f->isVisible());
    }

    // Each row gives the file name and the "source : path" text, then the expected source and path
    // fields, split at the first " : ", and the expected program text.
    void genre_data() {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("cheminComplet");
        QTest::addColumn<QString>("support");
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<QString>("programme");
        // Text shown when no program is found; several rows below expect it.
        const QString aucun = QStringLiteral("Pas d'association trouvée pour ce type de fichier");
        const QString editeur = QStringLiteral("Éditeur de texte");
        // "EXE" and "exe" both give "Fichier Executable", while "Setup.Exe" goes through the
        // association lookup and finds nothing: only an all-upper or all-lower extension counts as
        // executable.
        QTest::newRow("EXE") << "SETUP.EXE"
                             << "CD : D:\\Install"
                             << "CD"
                             << "D:\\Install"
                             << "Fichier Executable";
        QTest::newRow("exe") << "setup.exe"
                             << "CD : D:\\Install"
                             << "CD"
                             << "D:\\Install"
                             << "Fichier Executable";
        QTest::newRow("Exe cherche le programme") << "Setup.Exe"
                                                  << "CD : D:\\Install"
                                                  << "CD"
                                                  << "D:\\Install" << aucun;
        // A name ending in .exe inside a path that ends with a separator is still an executable:
        // the extension is tested before the folder rule.
        QTest::newRow("exe avant dossier") << "outils.exe"
                                           << "CD : D:\\Outils\\"
                                           << "CD"
                                           << "D:\\Outils\\"
                                           << "Fichier Executable";
        // A path ending with a separator, in either style, makes the entry a folder.
        QTest::newRow("dossier") << "2002"
                                 << "Disque1 : D:\\Images\\"
                                 << "Disque1"
                                 << "D:\\Images\\"
                                 << "Dossier";
        QTest::newRow("dossier linux") << "2002"
                                       << "Clé : /media/cle/Images/"
                                       << "Clé"
                                       << "/media/cle/Images/"
                                       << "Dossier";
        // A name without a dot on a drive-root path ("D:\" or "/") is shown as a drive, even
        // "Images", which is really a first-level folder.
        QTest::newRow("racine") << "Disque1"
                                << "Disque1 : D:\\"
                                << "Disque1"
                                << "D:\\"
                                << "Lecteur";
        QTest::newRow("racine linux") << "Systeme"
                                      << "Systeme : /"
                                      << "Systeme"
                                      << "/"
                                      << "Lecteur";
        QTest::newRow("dossier du premier niveau") << "Images"
                                                   << "Disque1 : D:\\"
                                                   << "Disque1"
                                                   << "D:\\"
                                                   << "Lecteur";
        // A name with a dot on a root path is looked up by extension instead: ".2002" has no
        // association.
        QTest::newRow("nom a point sur la racine") << "Vacances.2002"
                                                   << "Disque1 : D:\\"
                                                   << "Disque1"
                                                   << "D:\\" << aucun;
        // A name without extension inside a folder that has no trailing separator is neither
        // folder nor drive, and the lookup finds nothing.
        QTest::newRow("sans extension dans un dossier") << "LISEZMOI"
                                                        << "Disque1 : D:\\Textes"
                                                        << "Disque1"
                                                        << "D:\\Textes" << aucun;
        // Resolved through the default in mimeapps.list, not through the cache order, which would
        // give autre-editeur.
        QTest::newRow("texte") << "notes.txt"
                               << "Disque1 : D:\\Textes"
                               << "Disque1"
                               << "D:\\Textes" << editeur;
        QTest::newRow("photo") << "Photo1.jpg"
                               << "Disque1 : D:\\Images\\2001"
                               << "Disque1"
                               << "D:\\Images\\2001"
                               << "Visionneuse d'images";
        // C source files have no entry of their own and reach the editor through their parent
        // type, text/plain.
        QTest::newRow("type parent") << "main.c"
                                     << "Src : /home/moi/src"
                                     << "Src"
                                     << "/home/moi/src" << editeur;
        QTest::newRow("association retiree") << "doc.pdf"
                                             << "Disque1 : D:\\"
                                             << "Disque1"
                                             << "D:\\" << aucun;
        QTest::newRow("programme cache") << "archive.zip"
                                         << "Disque1 : D:\\"
                                         << "Disque1"
                                         << "D:\\" << aucun;
        QTest::newRow("association ajoutee, sous-dossier") << "lettre.odt"
                                                           << "Disque1 : D:\\"
                                                           << "Disque1"
                                                           << "D:\\"
                                                           << "Écrivain de lettres";
        QTest::newRow("type inconnu") << "donnees.xyzzy"
                                      << "Disque1 : D:\\"
                                      << "Disque1"
                                      << "D:\\" << aucun;
        // Without " : ", the source is empty and the whole text is the path.
        QTest::newRow("chemin sans separateur de source") << "notes.txt"
                                                          << "D:\\Textes"
                                                          << ""
                                                          << "D:\\Textes" << editeur;
        // Only the first separator splits: "A : D:\x : y" gives source "A" and path "D:\x : y".
        QTest::newRow("premier separateur") << "notes.txt"
                                            << "A : D:\\x : y"
                                            << "A"
                                            << "D:\\x : y" << editeur;
        // An empty path gives two empty fields; the program is still found from the name alone.
        QTest::newRow("chemin vide") << "notes.txt"
                                     << ""
                                     << ""
                                     << "" << editeur;
    }
    // Whatever the case, the picture label must hold a pixmap.
    void genre() {
        QFETCH(QString, nom);
        QFETCH(QString, cheminComplet);
        QFETCH(QString, support);
        QFETCH(QString, chemin);
        QFETCH(QString, programme);
        const auto f = ouvrir(nom, cheminComplet);
        QCOMPARE(texte(f.get(), "txtNomFichier"), nom);
        QCOMPARE(texte(f.get(), "txtSupport"), support);
        QCOMPARE(texte(f.get(), "txtChemin"), chemin);
        QCOMPARE(texte(f.get(), "txtProg"), programme);
        QVERIFY(!controle<QLabel>(f.get(), "picIcon")->pixmap().isNull());
    }

    // The picture matches the kind: ours for executables, folders and drives, the
    // program's own icon otherwise, ours again when its icon cannot be found.
    void icone_data() {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("cheminComplet");
        QTest::addColumn<int>("image");
        QTest::newRow("executable") << "SETUP.EXE"
                                    << "CD : D:\\" << int(Image::Executable);
        QTest::newRow("dossier") << "2002"
                                 << "CD : D:\\Images\\" << int(Image::Dossier);
        QTest::newRow("lecteur") << "CD"
                                 << "CD : D:\\" << int(Image::Racine);
        QTest::newRow("sans association") << "a.xyzzy"
                                          << "CD : D:\\" << int(Image::FichierGrand);
        QTest::newRow("icone introuvable") << "a.png"
                                           << "CD : D:\\" << int(Image::Executable);
    }
    void icone() {
        QFETCH(QString, nom);
        QFETCH(QString, cheminComplet);
        QFETCH(int, image);
        const auto f = ouvrir(nom, cheminComplet);
        const QImage montree = controle<QLabel>(f.get(), "picIcon")->pixmap().toImage();
        // The expected icon is rendered at the size actually shown, and both images are converted
        // to ARGB32, so only pixels are compared, not formats.
        const QImage attendue = Icone(Image(image)).pixmap(montree.size()).toImage();
        QCOMPARE(montree.convertToFormat(QImage::Format_ARGB32),
                 attendue.convertToFormat(QImage::Format_ARGB32));
    }
    // notes.txt resolves to editeur.desktop, whose Icon is the red file, so the centre pixel must
    // be pure red.
    void iconeDuProgramme() {
        const auto f = ouvrir(QStringLiteral("notes.txt"), QStringLiteral("CD : D:\\"));
        QCOMPARE(CouleurAuCentre(controle<QLabel>(f.get(), "picIcon")), QColor(Qt::red));
    }

    void association() {
        // An English session: GIO reads its language in the environment, our own reading of
        // the desktop files in the default locale.
        qputenv("LANGUAGE", "en");
        QLocale::setDefault(QLocale(QLocale::English));
        // Upper-case "NOTES.TXT" must still map to text/plain. The language and locale are
        // restored right after the call and before any check, so a failing QCOMPARE, which returns
        // from the test, cannot leave later tests in English.
        const AssociationFichier a = ChercherAssociation(QStringLiteral("NOTES.TXT"));
        qputenv("LANGUAGE", "fr_FR");
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        QCOMPARE(a.typeMime, QStringLiteral("text/plain"));
        // In English the untranslated Name is expected, while the field checked in genre shows the
        // French one.
        QCOMPARE(a.nom, QStringLiteral("Text Editor"));
        QCOMPARE(a.icone, iconeEditeur_);
        QCOMPARE(a.fichierDesktop, chemin(QStringLiteral("share/applications/editeur.desktop")));
        // The name alone decides: nothing of that name needs to exist.
        QVERIFY(!QFileInfo::exists(QStringLiteral("NOTES.TXT")));
    }

    // The desktop's own file for its session comes before the common one.
    void associationDuBureau() {
        // a.csv takes the desktop-specific default and a.txt the common one, as no Test list
        // covers text/plain.
        QCOMPARE(ChercherAssociation(QStringLiteral("a.csv")).nom, QStringLiteral("Autre"));
        QCOMPARE(ChercherAssociation(QStringLiteral("a.txt")).nom,
                 QStringLiteral("Éditeur de texte"));
    }

    void atteindreDossierPresent() {
        // A real folder under the temporary root, so the button must open it: exactly one URL, the
        // local folder, and no message.
        const QString dossier = chemin(QStringLiteral("Images"));
        QVERIFY(QDir().mkpath(dossier));
        const auto f = ouvrir(QStringLiteral("Photo1.jpg"), QStringLiteral("Disque1 : ") + dossier);
        controle<QPushButton>(f.get(), "btnatteindre")->click();
        QVERIFY(dialogues_.messages.isEmpty());
        QCOMPARE(dialogues_.urls, QList<QUrl>{QUrl::fromLocalFile(dossier)});
    }

    // Paths that cannot be reached here: a missing folder, a Windows path on this system, a
    // relative path, and a null text that gives an empty path.
    void atteindreDossierAbsent_data() {
        QTest::addColumn<QString>("cheminComplet");
        QTest::newRow("disparu") << QStringLiteral("Disque1 : /dossier/qui/n/existe/pas");
        QTest::newRow("windows") << QStringLiteral("Disque1 : D:\\Images\\");
        QTest::newRow("relatif") << QStringLiteral("Disque1 : Images");
        QTest::newRow("vide") << QString();
    }
    void atteindreDossierAbsent() {
        QFETCH(QString, cheminComplet);
        dialogues_.urls.clear();
        const auto f = ouvrir(QStringLiteral("Photo1.jpg"), cheminComplet);
        // Shown so that the final isVisible check tells whether the error closed the dialog.
        f->show();
        controle<QPushButton>(f.get(), "btnatteindre")->click();
        QVERIFY(dialogues_.urls.isEmpty());
        // Exactly one error message with its fixed title, text and icon, and no URL opened.
        QCOMPARE(dialogues_.messages.size(), 1);
        QCOMPARE(dialogues_.messages[0].titre, QStringLiteral("Cartulane - Dossier introuvable"));
        QCOMPARE(dialogues_.messages[0].texte,
                 QStringLiteral("Ce dossier n'est pas accéssible sur ce PC"));
        QCOMPARE(dialogues_.messages[0].icone, Dialogues::Erreur);
        QVERIFY(f->isVisible());
    }

    // A file manager that cannot start is not reported.
    void gestionnaireAbsent() {
        // The double reports that the URL failed to open. The flag is set back right after the
        // click, before any check, so a failing check cannot leave it off for later tests.
        dialogues_.urlReussit = false;
        const auto f = ouvrir(QStringLiteral("a.txt"), QStringLiteral("X : ") + racine_.path());
        controle<QPushButton>(f.get(), "btnatteindre")->click();
        dialogues_.urlReussit = true;
        // The attempt is still recorded once, and no message is shown for the failure.
        QCOMPARE(dialogues_.urls.size(), 1);
        QVERIFY(dialogues_.messages.isEmpty());
    }
};

QTEST_MAIN(TestFrmInfosFichier)
#include "tst_frminfos.moc"
