/*
 * Drives the search window frmRecherche as a user would, through named child controls, clicks and
 * keys. It works over a General rebuilt for each test around a DialoguesTest that records messages
 * instead of showing them. The cases cover the three tabs and their options, the rows and status
 * text a search leaves, agreement with the core's RechercherNom, sorting, and where the keyboard
 * focus goes. They also cover column widths saved in General, and a search that is cancelled,
 * closed or has its window deleted while it runs. General's selected file, last search text and
 * column widths are read back after acting on the window.
 */
#include "application/General.h"
#include "application/TailleExterieure.h"
#include "dialogs/frmInfosFichier.h"
#include "dialogs/frmRecherche.h"
#include "search/recherche.h"
#include "support/DialoguesTest.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// Keeps the core's rows as LigneResultat values, so the window's rows can be compared field by
// field.
class SortieLignes : public SortieRecherche {
public:
    QList<LigneResultat> lignes;
    void fichier(const ListeFiches &fiches, qsizetype i) override {
        lignes << LigneFichier(fiches.at(i));
    }
    void dossier(const NoeudDossier &noeud) override { lignes << LigneDossier(noeud); }
};

// Three roots, one subfolder and four files whose names hold "photo" in various cases.
// fichiersEnPlus adds that many more matching files under CD, so a search runs long enough to be
// cancelled, closed or interrupted.
void Remplir(Catalogue &c, int fichiersEnPlus = 0) {
    c.ajouterRacine(QStringLiteral("Disque1 : D:\\"), QStringLiteral("Disque1"));
    c.ajouterEnfant(QStringLiteral("Disque1 : D:\\"), QStringLiteral("Disque1 : D:\\Photos"),
                    QStringLiteral("Photos"));
    c.ajouterRacine(QStringLiteral("CD : /media/cd"), QStringLiteral("CD"));
    c.ajouterRacine(QStringLiteral("CD2 : /media/cd2"), QStringLiteral("CD2"));
    for (const char *f : {"Disque1 : D:\\Photo1.JPG*1 234,56*20/06/2002 16:33:17",
                          "Disque1 : D:\\Photos\\MaPHOTO.bmp*12,00*01/02/2002",
                          "CD : /media/cd/photo.txt*1,00*01/01/2000 00:00:01",
                          "CD2 : /media/cd2/Photo.txt*3,00*03/03/2003"})
        c.ajouterFiche(QString::fromUtf8(f));
    for (int i = 0; i < fichiersEnPlus; ++i)
        c.ajouterFiche(QStringLiteral("CD : /media/cd/photo%1.jpg*1,00*01/01/2001").arg(i));
}

} // namespace

class TestFenetreRecherche : public QObject {
    Q_OBJECT

    QTemporaryDir dossier_;
    DialoguesTest dialogues_;
    // Rebuilt in init and destroyed in cleanup, so each test works on its own catalogue and
    // settings.
    std::unique_ptr<General> general_;

    // qFatal stops the whole run with the control's name, so a renamed or missing control is
    // reported at once instead of crashing on a null pointer.
    template <typename T> static T *enfant(QWidget &f, const char *nom) {
        T *w = f.findChild<T *>(QLatin1String(nom));
        if (!w)
            qFatal("control %s missing", nom);
        return w;
    }
    static QTableView *liste(QWidget &f) { return enfant<QTableView>(f, "ListFichier"); }
    // Reads the displayed texts of column c in the model's row order, which is the order the rows
    // show after any sort.
    static QStringList colonne(QWidget &f, int c) {
        QStringList textes;
        const QAbstractItemModel *m = liste(f)->model();
        for (int r = 0; r < m->rowCount(); ++r)
            textes << m->index(r, c).data().toString();
        return textes;
    }
    // Clicks the centre of the row's first cell through the viewport, so the selection takes the
    // same mouse path as a user's click.
    static void cliquerLigne(QWidget &f, int rang) {
        QTableView *l = liste(f);
        const QRect r = l->visualRect(l->model()->index(rang, 0));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Clicks the middle of the header section, with the position taken in the header viewport's
    // coordinates.
    static void cliquerEntete(QWidget &f, int section) {
        QHeaderView *h = liste(f)->horizontalHeader();
        const QPoint p(h->sectionViewportPosition(section) + h->sectionSize(section) / 2,
                       h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, p);
    }

private slots:
    // The list sorts in the locale's order.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    // dialogues_ is reset before the new General is built around it, so each test starts with no
    // recorded message.
    void init() {
        dialogues_ = DialoguesTest();
        general_ = std::make_unique<General>(dialogues_, dossier_.path());
    }
    // Destroying General after each test keeps one test's catalogue and settings out of the next.
    void cleanup() { general_.reset(); }

    void ouverture() {
        Remplir(general_->catalogue);
        // The spaces are part of the saved text: the box must show it unchanged and fully
        // selected.
        general_->DerniereRecherche = QStringLiteral(" photo ");
        frmRecherche f(*general_);
        f.show();
        // Waits until the window is on screen, so the visibility checks on its children hold.
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(f.windowTitle(), QStringLiteral("Rechercher un fichier ou un dossier"));
        auto *onglets = enfant<QTabWidget>(f, "TabStrip1");
        QCOMPARE(onglets->count(), 3);
        QCOMPARE(onglets->tabText(0), QStringLiteral("Recherche"));
        QCOMPARE(onglets->tabText(1), QStringLiteral("Doubles"));
        QCOMPARE(onglets->tabText(2), QStringLiteral("Tous les doubles"));
        QCOMPARE(onglets->tabToolTip(1), QStringLiteral("Rechercher un fichier en double"));
        QCOMPARE(onglets->currentIndex(), 0);
        QVERIFY(enfant<QWidget>(f, "FrameRech")->isVisible());
        QVERIFY(!enfant<QWidget>(f, "FrameDoubl")->isVisible());
        QVERIFY(enfant<QGroupBox>(f, "Frame3")->isVisible());
        QVERIFY(enfant<QPushButton>(f, "btnRecherche")->isDefault());
        QVERIFY(!enfant<QPushButton>(f, "btnDoubles")->isDefault());
        QVERIFY(enfant<QRadioButton>(f, "optFichiers")->isChecked());
        QVERIFY(enfant<QRadioButton>(f, "optTousLecteurs")->isChecked());
        // Lists the three roots in catalogue order with the first one current, and stays disabled
        // while all sources are chosen.
        auto *lecteurs = enfant<QComboBox>(f, "cmbLecteurs");
        QVERIFY(!lecteurs->isEnabled());
        QCOMPARE(lecteurs->count(), 3);
        QCOMPARE(lecteurs->currentText(), QStringLiteral("Disque1"));
        QCOMPARE(lecteurs->itemText(2), QStringLiteral("CD2"));
        auto *texte = enfant<QLineEdit>(f, "txtRecherche");
        QCOMPARE(texte->text(), QStringLiteral(" photo "));
        QCOMPARE(texte->selectedText(), QStringLiteral(" photo "));
        QVERIFY(enfant<QLabel>(f, "lblInfo")->text().isEmpty());
        QCOMPARE(enfant<QPushButton>(f, "btnFermer")->text(), QStringLiteral("Fermer"));
        QVERIFY(enfant<QCheckBox>(f, "chkMmNom")->isChecked());
        QVERIFY(enfant<QLineEdit>(f, "txtMmNom")->isEnabled());
        QVERIFY(!enfant<QCheckBox>(f, "chkMmTaille")->isChecked());
        QVERIFY(!enfant<QLineEdit>(f, "txtMmTaille")->isEnabled());
        QVERIFY(!enfant<QLineEdit>(f, "txtMmDate")->isEnabled());
        QVERIFY(enfant<QMenu>(f, "mnuDroit"));
        QVERIFY(enfant<QProgressBar>(f, "ProgressBar1"));

        const QAbstractItemModel *m = liste(f)->model();
        QStringList entetes;
        for (int c = 0; c < m->columnCount(); ++c)
            entetes << m->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(entetes, QStringList({"Nom", "Taille (Ko)", "Date", "Chemin", "Groupe"}));
        // The group column stays hidden outside the third tab.
        QVERIFY(liste(f)->isColumnHidden(4));
        QCOMPARE(m->rowCount(), 0);
        QHeaderView *h = liste(f)->horizontalHeader();
        // At 96 DPI a pixel is 15 twips: 2880 and 4000 twips, 8000 x 6500 at least.
        QCOMPARE(f.logicalDpiX(), 96);
        // 2880 / 15 = 192 pixels for the name column; 4000 / 15 = 266.67, rounded to 267, for the
        // path column.
        QCOMPARE(h->sectionSize(0), 192);
        QCOMPARE(h->sectionSize(3), 267);

        // Below its minimum the window snaps back; the minimum counts the frame.
        f.resize(50, 50);
        // 8000 / 15 = 533.3 and 6500 / 15 = 433.3, so the outer size must stay at least 533 by 433
        // pixels.
        QVERIFY(TailleExterieure(f).width() >= 533);
        QVERIFY(TailleExterieure(f).height() >= 433);
    }

    void ongletsEtOptions() {
        Remplir(general_->catalogue);
        frmRecherche f(*general_);
        f.show();
        auto *onglets = enfant<QTabWidget>(f, "TabStrip1");
        onglets->setCurrentIndex(1);
        QCOMPARE(f.windowTitle(), QStringLiteral("Rechercher un fichier en double"));
        QVERIFY(!enfant<QWidget>(f, "FrameRech")->isVisible());
        QVERIFY(enfant<QWidget>(f, "FrameDoubl")->isVisible());
        // The scope frame stays visible on both tabs, since both searches use it.
        QVERIFY(enfant<QGroupBox>(f, "Frame3")->isVisible());
        QVERIFY(enfant<QPushButton>(f, "btnDoubles")->isDefault());
        QVERIFY(!enfant<QPushButton>(f, "btnRecherche")->isDefault());
        onglets->setCurrentIndex(0);
        QVERIFY(enfant<QGroupBox>(f, "Frame3")->isVisible());
        QVERIFY(enfant<QPushButton>(f, "btnRecherche")->isDefault());

        // click() toggles each control through its signals. The combo box and edit boxes must
        // follow: enabled with one source or a checked criterion, disabled otherwise.
        enfant<QRadioButton>(f, "optUnLecteur")->click();
        QVERIFY(enfant<QComboBox>(f, "cmbLecteurs")->isEnabled());
        enfant<QRadioButton>(f, "optTousLecteurs")->click();
        QVERIFY(!enfant<QComboBox>(f, "cmbLecteurs")->isEnabled());

        enfant<QCheckBox>(f, "chkMmTaille")->click();
        QVERIFY(enfant<QLineEdit>(f, "txtMmTaille")->isEnabled());
        enfant<QCheckBox>(f, "chkMmNom")->click();
        QVERIFY(!enfant<QLineEdit>(f, "txtMmNom")->isEnabled());
    }

    void catalogueVide() {
        general_->catalogue.ajouterRacine(QStringLiteral("A : /a"), QStringLiteral("A"));
        general_->DerniereRecherche = QStringLiteral("avant");
        frmRecherche f(*general_);
        // Even a folder search is refused when the catalogue holds no file.
        enfant<QRadioButton>(f, "optDossiers")->setChecked(true);
        enfant<QLineEdit>(f, "txtRecherche")->setText(QStringLiteral("a"));
        enfant<QPushButton>(f, "btnRecherche")->click();
        QCOMPARE(dialogues_.messages.size(), 1);
        QCOMPARE(dialogues_.messages[0].titre, QStringLiteral("Cartulane - Recherche"));
        QCOMPARE(dialogues_.messages[0].texte,
                 QStringLiteral("Aucun fichier à rechercher, ouvrez une liste existante\n"
                                "ou créez en une nouvelle en cliquant sur Ajouter."));
        QCOMPARE(dialogues_.messages[0].icone, Dialogues::Erreur);
        // A refused search does not record its text as the last search.
        QCOMPARE(general_->DerniereRecherche, QStringLiteral("avant"));

        // With no root at all, the source list is empty and has no current item.
        general_->catalogue.vider();
        frmRecherche vide(*general_);
        QCOMPARE(enfant<QComboBox>(vide, "cmbLecteurs")->count(), 0);
        QCOMPARE(enfant<QComboBox>(vide, "cmbLecteurs")->currentIndex(), -1);
    }

    void rechercheNom() {
        Remplir(general_->catalogue);
        frmRecherche f(*general_);
        f.show();
        // The window must be active for the Return key to reach the text box.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        auto *texte = enfant<QLineEdit>(f, "txtRecherche");
        // Blank text: nothing happens.
        texte->setText(QStringLiteral("   "));
        QTest::keyClick(texte, Qt::Key_Return);
        QVERIFY(enfant<QLabel>(f, "lblInfo")->text().isEmpty());
        QVERIFY(general_->DerniereRecherche.isEmpty());

        // Enter starts the search; the text is kept as typed.
        texte->setText(QStringLiteral(" photo "));
        // Adding folders to files brings the "Photos" folder in beside the four files.
        enfant<QRadioButton>(f, "optLesDeux")->setChecked(true);
        QTest::keyClick(texte, Qt::Key_Return);
        QCOMPARE(general_->DerniereRecherche, QStringLiteral(" photo "));
        // Files come in catalogue order, then the folder. The path column shows the folder holding
        // each row, so "Photos" shows "Disque1 : D:\\".
        QCOMPARE(colonne(f, 0),
                 QStringList({"Photo1.JPG", "MaPHOTO.bmp", "photo.txt", "Photo.txt", "Photos"}));
        QCOMPARE(colonne(f, 3),
                 QStringList({"Disque1 : D:\\", "Disque1 : D:\\Photos", "CD : /media/cd",
                              "CD2 : /media/cd2", "Disque1 : D:\\"}));
        QCOMPARE(enfant<QLabel>(f, "lblInfo")->text(),
                 QStringLiteral("Recherche terminée, 5 fichiers et dossiers trouvés"));
        // At the end the progress bar is back to 0, and the controls disabled during the search
        // are enabled again.
        QCOMPARE(enfant<QProgressBar>(f, "ProgressBar1")->value(), 0);
        QCOMPARE(enfant<QPushButton>(f, "btnFermer")->text(), QStringLiteral("Fermer"));
        QVERIFY(liste(f)->isEnabled());
        QVERIFY(enfant<QWidget>(f, "TabStrip1")->isEnabled());

        // One source: CD takes in CD2.
        enfant<QRadioButton>(f, "optFichiers")->setChecked(true);
        enfant<QRadioButton>(f, "optUnLecteur")->setChecked(true);
        // Index 1 is CD, the second root.
        enfant<QComboBox>(f, "cmbLecteurs")->setCurrentIndex(1);
        enfant<QPushButton>(f, "btnRecherche")->click();
        QCOMPARE(colonne(f, 3), QStringList({"CD : /media/cd", "CD2 : /media/cd2"}));
    }

    // The window lists what the core finds, in the same order.
    void memesLignesQueLeCoeur() {
        // Both sides search "PHOTO" in files and folders over all sources, on the same catalogue
        // with its 300 extra files.
        Remplir(general_->catalogue, 300);
        frmRecherche f(*general_);
        f.definirDureeTranche(0);
        enfant<QLineEdit>(f, "txtRecherche")->setText(QStringLiteral("PHOTO"));
        enfant<QRadioButton>(f, "optLesDeux")->setChecked(true);
        enfant<QPushButton>(f, "btnRecherche")->click();
        Contexte contexte;
        SortieLignes sortie;
        RechercherNom(general_->catalogue, contexte,
                      CriteresNom{QStringLiteral("PHOTO"), CibleRecherche::LesDeux, {}}, sortie);
        const QAbstractItemModel *m = liste(f)->model();
        QCOMPARE(m->rowCount(), sortie.lignes.size());
        for (int r = 0; r < m->rowCount(); ++r) {
            // Columns 0 to 3 are name, size, date and path, rebuilt into a LigneResultat to
            // compare with the core's row at the same rank.
            const LigneResultat l{
                m->index(r, 0).data().toString(), m->index(r, 1).data().toString(),
                m->index(r, 2).data().toString(), m->index(r, 3).data().toString()};
            QCOMPARE(l, sortie.lignes.at(r));
        }
    }

    void clicEtDoubles() {
        Remplir(general_->catalogue);
        frmRecherche f(*general_);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        enfant<QLineEdit>(f, "txtRecherche")->setText(QStringLiteral("photo"));
        enfant<QRadioButton>(f, "optLesDeux")->setChecked(true);
        enfant<QPushButton>(f, "btnRecherche")->click();

        // Row 1 is MaPHOTO.bmp; the click alone fills General's selected file.
        cliquerLigne(f, 1);
        QCOMPARE(general_->FichierSelectionne.nom, QStringLiteral("MaPHOTO.bmp"));
        QCOMPARE(general_->FichierSelectionne.chemin, QStringLiteral("Disque1 : D:\\Photos"));
        QCOMPARE(general_->FichierSelectionne.taille, QStringLiteral("12,00"));
        QCOMPARE(general_->FichierSelectionne.date, QStringLiteral("01/02/2002"));

        // "Rechercher les doubles" of the list fills the references from the selection.
        f.findChild<QAction *>(QStringLiteral("mnuCherDoub"))->trigger();
        QCOMPARE(enfant<QTabWidget>(f, "TabStrip1")->currentIndex(), 1);
        QCOMPARE(f.windowTitle(), QStringLiteral("Rechercher un fichier en double"));
        QCOMPARE(enfant<QLineEdit>(f, "txtMmNom")->text(), QStringLiteral("MaPHOTO.bmp"));
        QCOMPARE(enfant<QLineEdit>(f, "txtMmTaille")->text(), QStringLiteral("12,00"));
        QCOMPARE(enfant<QLineEdit>(f, "txtMmDate")->text(), QStringLiteral("01/02/2002"));
        // The size box is filled but stays disabled, since chkMmTaille is still unchecked.
        QVERIFY(!enfant<QLineEdit>(f, "txtMmTaille")->isEnabled());

        // A folder row: the size box reads "[ DOSSIER ]", the date box is emptied.
        enfant<QTabWidget>(f, "TabStrip1")->setCurrentIndex(0);
        // Row 4 is the folder "Photos"; its selection takes the parent folder as path.
        cliquerLigne(f, 4);
        QCOMPARE(general_->FichierSelectionne.taille, QStringLiteral("[ DOSSIER ]"));
        QCOMPARE(general_->FichierSelectionne.chemin, QStringLiteral("Disque1 : D:\\"));
        f.findChild<QAction *>(QStringLiteral("mnuCherDoub"))->trigger();
        QCOMPARE(enfant<QLineEdit>(f, "txtMmTaille")->text(), QStringLiteral("[ DOSSIER ]"));
        QVERIFY(enfant<QLineEdit>(f, "txtMmDate")->text().isEmpty());

        // The duplicate search with "Même nom" only.
        enfant<QLineEdit>(f, "txtMmNom")->setText(QStringLiteral("PHOTO.TXT"));
        // Enter in the name box starts the duplicate search. "PHOTO.TXT" finds photo.txt in CD and
        // Photo.txt in CD2 despite the case difference.
        QTest::keyClick(enfant<QLineEdit>(f, "txtMmNom"), Qt::Key_Return);
        QCOMPARE(colonne(f, 3), QStringList({"CD : /media/cd", "CD2 : /media/cd2"}));
        QCOMPARE(enfant<QLabel>(f, "lblInfo")->text(),
                 QStringLiteral("Recherche terminée, 2 fichiers identiques trouvés"));

        // A failed check shows its message and keeps the rows.
        enfant<QCheckBox>(f, "chkMmNom")->setChecked(false);
        enfant<QPushButton>(f, "btnDoubles")->click();
        QCOMPARE(dialogues_.messages.size(), 1);
        QCOMPARE(dialogues_.messages[0].titre, QStringLiteral("Cartulane - Option manquante"));
        QCOMPARE(dialogues_.messages[0].texte,
                 QStringLiteral("Cochez au moins un type de comparaison"));
        // The two rows of the previous search stay listed.
        QCOMPARE(liste(f)->model()->rowCount(), 2);
    }

    // The row under a right click is the one the menu uses, as it is highlighted; beside
    // the rows, the row clicked last stays.
    void clicDroit() {
        Remplir(general_->catalogue);
        frmRecherche f(*general_);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        enfant<QLineEdit>(f, "txtRecherche")->setText(QStringLiteral("photo"));
        enfant<QPushButton>(f, "btnRecherche")->click();
        cliquerLigne(f, 0);
        QTableView *l = liste(f);
        auto *menu = enfant<QMenu>(f, "mnuDroit");
        // The window system follows the right click with a context-menu event.
        const auto cliquerDroit = [l](const QPoint &point) {
            QTest::mouseClick(l->viewport(), Qt::RightButton, {}, point);
            QContextMenuEvent demande(QContextMenuEvent::Mouse, point,
                                      l->viewport()->mapToGlobal(point));
            QApplication::sendEvent(l->viewport(), &demande);
        };
        // Only files are searched here. The menu must open, and the row under the click must
        // become both selected and General's selected file.
        const QRect ligne = l->visualRect(l->model()->index(2, 0));
        cliquerDroit(ligne.center());
        QTRY_VERIFY(menu->isVisible());
        menu->hide();
        QCOMPARE(general_->FichierSelectionne.nom, colonne(f, 0).at(2));
        QCOMPARE(general_->FichierSelectionne.chemin, colonne(f, 3).at(2));
        // An empty parent index checks the whole row in the flat list.
        QVERIFY(l->selectionModel()->isRowSelected(2, {}));
        // Five row heights below row 2 lies past the four rows, in empty space. The menu still
        // opens, the selection stays on row 2, and the menu action then uses that row.
        cliquerDroit(QPoint(5, ligne.bottom() + 5 * ligne.height()));
        QTRY_VERIFY(menu->isVisible());
        menu->hide();
        QCOMPARE(general_->FichierSelectionne.nom, colonne(f, 0).at(2));
        f.findChild<QAction *>(QStringLiteral("mnuCherDoub"))->trigger();
        QCOMPARE(enfant<QLineEdit>(f, "txtMmNom")->text(), colonne(f, 0).at(2));
    }

    // The search disables the box that holds the keyboard: once it is over, the keyboard
    // goes back to the search box, or for duplicates to where it was.
    void focusApresRecherche() {
        Remplir(general_->catalogue);
        frmRecherche f(*general_);
        f.show();
        // The window must be active for focusWidget to name a control inside it.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        auto *texte = enfant<QLineEdit>(f, "txtRecherche");
        texte->setText(QStringLiteral("photo"));
        QTest::keyClick(texte, Qt::Key_Return);
        // Four files and no folder, since the target is files by default.
        QCOMPARE(liste(f)->model()->rowCount(), 4);
        QCOMPARE(QApplication::focusWidget(), texte);
        // The mouse click moves the focus to the button, yet the finished search sends it back to
        // the text box.
        QTest::mouseClick(enfant<QPushButton>(f, "btnRecherche"), Qt::LeftButton);
        QCOMPARE(liste(f)->model()->rowCount(), 4);
        QCOMPARE(QApplication::focusWidget(), texte);
        // Only a name is given; size and date stay empty.
        f.preparerDoubles(QStringLiteral("photo.txt"), QString(), QString());
        auto *nom = enfant<QLineEdit>(f, "txtMmNom");
        nom->setFocus();
        QTest::keyClick(nom, Qt::Key_Return);
        QCOMPARE(liste(f)->model()->rowCount(), 2);
        // Two rows: photo.txt and Photo.txt.
        QCOMPARE(QApplication::focusWidget(), nom);
    }

    void menuSansSelection() {
        Remplir(general_->catalogue);
        frmRecherche f(*general_);
        // With no row selected, the action leaves the tab and the boxes as they are.
        f.findChild<QAction *>(QStringLiteral("mnuCherDoub"))->trigger();
        QCOMPARE(enfant<QTabWidget>(f, "TabStrip1")->currentIndex(), 0);
        QVERIFY(enfant<QLineEdit>(f, "txtMmNom")->text().isEmpty());
    }

    void preparerDoubles() {
        Remplir(general_->catalogue);
        frmRecherche f(*general_);
        // Called before show(): the window must open on the duplicates tab with the three values
        // as given and no search run.
        f.preparerDoubles(QStringLiteral("a.txt"), QStringLiteral("1,00"),
                          QStringLiteral("01/01/2000"));
        f.show();
        QCOMPARE(enfant<QTabWidget>(f, "TabStrip1")->currentIndex(), 1);
        QCOMPARE(f.windowTitle(), QStringLiteral("Rechercher un fichier en double"));
        QVERIFY(enfant<QWidget>(f, "FrameDoubl")->isVisible());
        QVERIFY(enfant<QGroupBox>(f, "Frame3")->isVisible());
        QVERIFY(enfant<QPushButton>(f, "btnDoubles")->isDefault());
        QCOMPARE(enfant<QLineEdit>(f, "txtMmNom")->text(), QStringLiteral("a.txt"));
        QCOMPARE(enfant<QLineEdit>(f, "txtMmTaille")->text(), QStringLiteral("1,00"));
        QCOMPARE(enfant<QLineEdit>(f, "txtMmDate")->text(), QStringLiteral("01/01/2000"));
        QVERIFY(liste(f)->model()->rowCount() == 0);
    }

    // Sorting by a header stays on: the next search lists its rows in that order.
    void tri() {
        Remplir(general_->catalogue);
        frmRecherche f(*general_);
        // With QtTest reporting, any inconsistency the model shows while its rows are reset or
        // sorted fails the test.
        QAbstractItemModelTester testeur(liste(f)->model(),
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        enfant<QLineEdit>(f, "txtRecherche")->setText(QStringLiteral("photo"));
        enfant<QPushButton>(f, "btnRecherche")->click();
        // Row 0 is Photo1.JPG, dated 20/06/2002. As text, "03/03/2003" would sort before
        // "20/06/2002"; the expected order puts it after, so dates are compared by value.
        cliquerLigne(f, 0);
        cliquerEntete(f, 2);
        // Dates by their value.
        QCOMPARE(colonne(f, 2), QStringList({"01/01/2000 00:00:01", "01/02/2002",
                                             "20/06/2002 16:33:17", "03/03/2003"}));
        // The selected row follows the sort.
        QCOMPARE(liste(f)->currentIndex().row(), 2);
        // A second click reverses the order.
        cliquerEntete(f, 2);
        QCOMPARE(colonne(f, 2).first(), QStringLiteral("03/03/2003"));
        QCOMPARE(liste(f)->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);

        // The folder row has no date: it comes after the others, in either order.
        enfant<QRadioButton>(f, "optLesDeux")->setChecked(true);
        enfant<QPushButton>(f, "btnRecherche")->click();
        // The new search keeps the descending date sort, and the folder's empty date stays last.
        QCOMPARE(colonne(f, 2), QStringList({"03/03/2003", "20/06/2002 16:33:17", "01/02/2002",
                                             "01/01/2000 00:00:01", ""}));
        // Names in the locale's order, whatever the case; equal names keep their order.
        cliquerEntete(f, 0);
        QCOMPARE(colonne(f, 0),
                 QStringList({"MaPHOTO.bmp", "photo.txt", "Photo.txt", "Photo1.JPG", "Photos"}));
    }

    void echapEtFermeture() {
        Remplir(general_->catalogue);
        // 4000 twips opens the path column at 267 pixels, and 267 × 15 = 4005. Saving the pixel
        // width back would therefore drift by 5 twips.
        general_->LargeurColChemin = 4000;
        frmRecherche f(*general_);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QHeaderView *h = liste(f)->horizontalHeader();
        // The name column is widened by 50 pixels before Esc.
        h->resizeSection(0, h->sectionSize(0) + 50);
        QTest::keyClick(&f, Qt::Key_Escape);
        QVERIFY(!f.isVisible());
        QCOMPARE(f.result(), int(QDialog::Rejected));
        // Unchanged widths come back as they were, without rounding drift.
        QCOMPARE(general_->LargeurColChemin, 4000);
        // After Esc the name width still reads 2880, its starting value, so the widening was not
        // saved.
        QCOMPARE(general_->LargeurColNom, 2880);

        frmRecherche g(*general_);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        // 300 pixels × 15 = 4500 twips is saved on close, and a new window turns 4500 back into
        // 300 pixels.
        liste(g)->horizontalHeader()->resizeSection(3, 300);
        enfant<QPushButton>(g, "btnFermer")->click();
        QVERIFY(!g.isVisible());
        QCOMPARE(general_->LargeurColChemin, 4500);
        frmRecherche h2(*general_);
        QCOMPARE(liste(h2)->horizontalHeader()->sectionSize(3), 300);
    }

    // Esc during a search cancels it and leaves the window open with the rows found.
    void annulation() {
        // 20000 extra files all match "photo", so the search runs long enough for the timer to act
        // during it.
        Remplir(general_->catalogue, 20000);
        frmRecherche f(*general_);
        f.definirDureeTranche(0);
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        enfant<QLineEdit>(f, "txtRecherche")->setText(QStringLiteral("photo"));
        bool annuleePendant = false;
        // Esc once the search has reported some progress, at one of its yields.
        QTimer pendant;
        // Fires whenever the search lets events through. It waits until the progress bar has
        // moved, then checks the busy state and presses Esc once.
        connect(&pendant, &QTimer::timeout, &f, [&] {
            if (enfant<QProgressBar>(f, "ProgressBar1")->value() == 0)
                return;
            pendant.stop();
            QCOMPARE(enfant<QPushButton>(f, "btnFermer")->text(), QStringLiteral("Annuler"));
            QVERIFY(!liste(f)->isEnabled());
            QVERIFY(!enfant<QWidget>(f, "TabStrip1")->isEnabled());
            QVERIFY(enfant<QPushButton>(f, "btnFermer")->isEnabled());
            QTest::keyClick(&f, Qt::Key_Escape);
            annuleePendant = true;
        });
        // An interval of 0 fires on every pass of the event loop, including those made inside the
        // search.
        pendant.start(0);
        // click() comes back only once the search has ended, here by the cancel.
        enfant<QPushButton>(f, "btnRecherche")->click();
        QVERIFY(annuleePendant);
        QVERIFY(f.isVisible());
        QCOMPARE(enfant<QLabel>(f, "lblInfo")->text(), QStringLiteral("Recherche annulée"));
        QCOMPARE(enfant<QPushButton>(f, "btnFermer")->text(), QStringLiteral("Fermer"));
        QVERIFY(liste(f)->isEnabled());
        const int lignes = liste(f)->model()->rowCount();
        QVERIFY(lignes > 0);
        // Fewer rows than files in the catalogue shows the search stopped early; the progress
        // reached stays shown.
        QVERIFY(lignes < general_->catalogue.nombreFiches());
        QVERIFY(enfant<QProgressBar>(f, "ProgressBar1")->value() > 0);
        QCOMPARE(QApplication::focusWidget(), enfant<QLineEdit>(f, "txtRecherche"));
        // Idle again: Esc closes.
        QTest::keyClick(&f, Qt::Key_Escape);
        QVERIFY(!f.isVisible());
    }

    // The title bar's close during a search ends the search first, then closes.
    void fermeturePendantRecherche() {
        Remplir(general_->catalogue, 20000);
        frmRecherche f(*general_);
        f.definirDureeTranche(0);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        enfant<QLineEdit>(f, "txtRecherche")->setText(QStringLiteral("photo"));
        // Runs inside the search, since the timer fires during its event processing. close() is
        // put off until the search unwinds.
        QTimer::singleShot(0, &f, [&] {
            f.close();
            // Still open while the search is on the stack.
            QVERIFY(f.isVisible());
        });
        enfant<QPushButton>(f, "btnRecherche")->click();
        QVERIFY(!f.isVisible());
        // Fewer rows than files shows the close stopped the search before its end.
        QVERIFY(liste(f)->model()->rowCount() < general_->catalogue.nombreFiches());
    }

    // The window destroyed under a running search: the search stops without touching it.
    void destructionPendantRecherche() {
        Remplir(general_->catalogue, 20000);
        auto *f = new frmRecherche(*general_);
        f->definirDureeTranche(0);
        f->show();
        enfant<QLineEdit>(*f, "txtRecherche")->setText(QStringLiteral("photo"));
        QPointer<frmRecherche> garde(f);
        // No context object is given, so the deletion runs while the window is busy. Afterwards
        // only the QPointer is read, since f no longer exists.
        QTimer::singleShot(0, [f] { delete f; });
        // The deletion happens inside this click's search, and the click must come back without
        // touching the window.
        enfant<QPushButton>(*f, "btnRecherche")->click();
        QVERIFY(garde.isNull());
    }

    // The third tab: every group, its number in a column of its own, even groups shaded,
    // the same scope controls.
    void tousLesDoubles() {
        Remplir(general_->catalogue);
        // Adds a second MaPhoto.bmp of the same size, and two more 1,00 photo.txt copies: one in
        // CD2, one in a CD subfolder.
        for (const char *f : {"CD2 : /media/cd2/photo.TXT*1,00*05/05/2005",
                              "CD2 : /media/cd2/d/MaPhoto.bmp*12,00*01/02/2002",
                              "CD : /media/cd/d/photo.txt*1,00*01/01/2000 00:00:01"})
            general_->catalogue.ajouterFiche(QString::fromUtf8(f));
        general_->catalogue.synchroniserTable();
        frmRecherche f(*general_);
        f.definirDureeTranche(0);
        QAbstractItemModelTester testeur(liste(f)->model());
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        auto *onglets = enfant<QTabWidget>(f, "TabStrip1");
        QCOMPARE(onglets->tabToolTip(2), QStringLiteral("Rechercher tous les fichiers en double"));
        onglets->setCurrentIndex(2);
        QCOMPARE(f.windowTitle(), QStringLiteral("Rechercher tous les doubles"));
        QVERIFY(enfant<QWidget>(f, "FrameTous")->isVisible());
        QVERIFY(!enfant<QWidget>(f, "FrameDoubl")->isVisible());
        QVERIFY(enfant<QGroupBox>(f, "Frame3")->isVisible());
        QVERIFY(enfant<QPushButton>(f, "btnTousDoubles")->isDefault());
        QVERIFY(!enfant<QPushButton>(f, "btnDoubles")->isDefault());

        QTest::keyClick(enfant<QPushButton>(f, "btnTousDoubles"), Qt::Key_Return);
        QVERIFY(!liste(f)->isColumnHidden(4));
        // Group 1 is the two 12,00 bitmaps, group 2 the three 1,00 text files. Photo.txt in CD2 is
        // 3,00 and belongs to no group.
        QCOMPARE(colonne(f, 4), QStringList({"1", "1", "2", "2", "2"}));
        QCOMPARE(colonne(f, 0), QStringList({"MaPHOTO.bmp", "MaPhoto.bmp", "photo.txt", "photo.TXT",
                                             "photo.txt"}));
        // The surplus counts each copy beyond the first: 12,00 for group 1 plus 2 × 1,00 for group
        // 2 gives 14,00 Ko.
        QCOMPARE(
            enfant<QLabel>(f, "lblInfo")->text(),
            QStringLiteral("Recherche terminée, 2 groupes de doubles trouvés, 14,00 Ko en trop"));
        const QAbstractItemModel *m = liste(f)->model();
        // Row 0 starts group 1 and has no background; row 2 starts group 2, an even group, and is
        // shaded.
        QVERIFY(!m->index(0, 0).data(Qt::BackgroundRole).isValid());
        QVERIFY(m->index(2, 0).data(Qt::BackgroundRole).isValid());
        QVERIFY(enfant<QWidget>(f, "Frame7")->isEnabled());

        // Same date too, in one source (and those whose name begins with it).
        enfant<QCheckBox>(f, "chkTousDate")->setChecked(true);
        enfant<QRadioButton>(f, "optUnLecteur")->setChecked(true);
        // Selects the item "CD" itself, not "CD2".
        enfant<QComboBox>(f, "cmbLecteurs")->setCurrentText(QStringLiteral("CD"));
        enfant<QPushButton>(f, "btnTousDoubles")->click();
        QCOMPARE(colonne(f, 3), QStringList({"CD : /media/cd", "CD : /media/cd/d"}));

        // The group number sorts as a number; other searches hide the column.
        cliquerEntete(f, 4);
        // Both rows are in group 1, the only group left.
        QCOMPARE(colonne(f, 4), QStringList({"1", "1"}));
        onglets->setCurrentIndex(0);
        enfant<QLineEdit>(f, "txtRecherche")->setText(QStringLiteral("photo"));
        enfant<QPushButton>(f, "btnRecherche")->click();
        // After a name search the group column is hidden again and holds no text.
        QVERIFY(liste(f)->isColumnHidden(4));
        QVERIFY(colonne(f, 4).join(QString()).isEmpty());
    }

    // "Afficher dans l'arborescence" hands the row's place over and closes the window; Enter
    // in the list does the same.
    void afficherDansArborescence_data() {
        QTest::addColumn<bool>("clavier");
        QTest::newRow("menu") << false;
        QTest::newRow("entree") << true;
    }
    void afficherDansArborescence() {
        QFETCH(bool, clavier);
        Remplir(general_->catalogue);
        frmRecherche f(*general_);
        // Records the path and name each request hands over.
        QSignalSpy demandes(&f, &frmRecherche::afficherDansArborescence);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        auto *menu = f.findChild<QAction *>(QStringLiteral("mnuAfficherArbo"));
        QVERIFY(menu);
        QCOMPARE(menu->text(), QStringLiteral("Afficher dans l'arborescence"));
        // No current row: nothing happens.
        menu->trigger();
        QCOMPARE(demandes.size(), 0);
        QVERIFY(f.isVisible());

        enfant<QLineEdit>(f, "txtRecherche")->setText(QStringLiteral("photo"));
        enfant<QRadioButton>(f, "optLesDeux")->setChecked(true);
        enfant<QPushButton>(f, "btnRecherche")->click();
        // Row 1 is MaPHOTO.bmp in "Disque1 : D:\\Photos".
        cliquerLigne(f, 1);
        if (clavier)
            QTest::keyClick(liste(f), Qt::Key_Return);
        else
            menu->trigger();
        QCOMPARE(demandes.size(), 1);
        QCOMPARE(demandes[0][0].toString(), QStringLiteral("Disque1 : D:\\Photos"));
        QCOMPARE(demandes[0][1].toString(), QStringLiteral("MaPHOTO.bmp"));
        QVERIFY(!f.isVisible());
        // Handing over the row closes the window as accepted.
        QCOMPARE(f.result(), int(QDialog::Accepted));

        // A folder row names the folder itself.
        f.show();
        // The folder row's path column shows "Disque1 : D:\\", yet the request carries the
        // folder's own full path and an empty name.
        cliquerLigne(f, 4);
        QCOMPARE(colonne(f, 0).at(4), QStringLiteral("Photos"));
        menu->trigger();
        QCOMPARE(demandes.size(), 2);
        QCOMPARE(demandes[1][0].toString(), QStringLiteral("Disque1 : D:\\Photos"));
        QVERIFY(demandes[1][1].toString().isEmpty());
    }

    void doubleClic() {
        Remplir(general_->catalogue);
        frmRecherche f(*general_);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QTableView *l = liste(f);
        // Counts the info dialogs found as children of the window. The timer rejects each one, so
        // the double click can return.
        int ouvertures = 0;
        QTimer minuteur;
        minuteur.setInterval(5);
        connect(&minuteur, &QTimer::timeout, &f, [&] {
            if (auto *infos = f.findChild<frmInfosFichier *>()) {
                ++ouvertures;
                infos->reject();
            }
        });
        minuteur.start();
        // Nothing selected yet: no dialog.
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(ouvertures, 0);

        enfant<QLineEdit>(f, "txtRecherche")->setText(QStringLiteral("photo"));
        enfant<QPushButton>(f, "btnRecherche")->click();
        cliquerLigne(f, 0);
        const QRect r = l->visualRect(l->model()->index(0, 0));
        // A double click on a selected row opens one info dialog for that row.
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(ouvertures, 1);
        QCOMPARE(general_->FichierSelectionne.nom, QStringLiteral("Photo1.JPG"));
    }
};

// The window needs a full application object, unlike the command-line test.
QTEST_MAIN(TestFenetreRecherche)
#include "tst_recherche_fenetre.moc"
