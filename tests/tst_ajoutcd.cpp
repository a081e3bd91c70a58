/*
 * Checks the dialog that adds a folder or a drive's content to the catalogue, through Qt Test on
 * an offscreen screen. Each test builds a fresh General over a DialoguesTest, which records every
 * message box and hands back queued folder choices, then builds frmAjoutCD with a drive list or
 * from General's own drive source. The test works the dialog's controls, found by object name, and
 * checks the recorded messages, the path and name General keeps for next time, the saved-state
 * flag and the catalogue's roots and records. Temporary folders made once in initTestCase are
 * shared by every test, and the French locale and Paris zone are set before main runs.
 */
#include "application/General.h"
#include "dialogs/frmAjoutCD.h"
#include "scan/walker.h"
#include "support/DialoguesTest.h"
#include "support/Enfants.h"
#include "support/Fichiers.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

// At the 96 DPI of the offscreen screen a pixel is 15 twips; the dialog's figures are
// multiples of it.
int Pixels(int twips) {
    // Integer division; every figure passed in is a multiple of 15, so nothing is lost: 1095 twips
    // give 73 pixels and 4935 give 329.
    return twips / 15;
}

// The walk writes sizes and dates with the system's regional settings, which Qt reads once:
// French ones and the Paris time zone, set before anything reads them.
void ReglagesFrancais() {
    qputenv("LC_ALL", "fr_FR.UTF-8");
    qputenv("TZ", "Europe/Paris");
}
// Runs the function during static initialisation, before main and so before QApplication exists,
// which is what lets the environment reach Qt's first reading of the locale and zone.
Q_CONSTRUCTOR_FUNCTION(ReglagesFrancais)

template <class T> T *Controle(const QWidget &fenetre, const QString &nom) {
    // Enfant takes a non-const parent, hence the cast; the dialogs are passed as const references
    // only to be searched.
    return Enfant<T>(const_cast<QWidget *>(&fenetre), nom);
}

} // namespace

// Each slot is a Qt Test case; the _data slots feed rows to the slot of the same name, and init
// and cleanup wrap every case so that no General, catalogue or message list leaks from one case
// into the next.
class TestAjoutCD : public QObject {
    Q_OBJECT

    QTemporaryDir parametres_;
    // Holds a.txt of 1536 bytes and Sous/b.txt of one byte, made once and reused by every case
    // that adds a folder.
    QTemporaryDir source_;
    // Folders whose paths the catalogue cannot carry.
    QTemporaryDir interdits_;
    // Stands in for the program's message boxes and folder picker: messages collects each box
    // shown, dossiers holds the answers the picker returns in turn, titresFichiers the titles it
    // was opened with.
    std::unique_ptr<DialoguesTest> dialogues_;
    // Built over *dialogues_ and the parametres_ folder; holds the catalogue, DernierChemin,
    // NomSource, ListeEnregistree and the drive source the dialog reads.
    std::unique_ptr<General> general_;

    // The name box, where the dialog puts the proposed source name.
    QLineEdit *Nom(const QWidget &d) {
        return Controle<QLineEdit>(d, QStringLiteral("txtNomSource"));
    }
    QLineEdit *Chemin(const QWidget &d) {
        return Controle<QLineEdit>(d, QStringLiteral("txtChemin"));
    }
    // One of the eight drive buttons, named btnLecteur0 to btnLecteur7; unused ones exist but are
    // hidden.
    QToolButton *Lecteur(const QWidget &d, int i) {
        return Controle<QToolButton>(d, QStringLiteral("btnLecteur%1").arg(i));
    }
    // A real mouse click on a push button by object name, so the button's clicked signal runs as
    // for a user.
    void Cliquer(const QWidget &d, const QString &bouton) {
        QTest::mouseClick(Controle<QPushButton>(d, bouton), Qt::LeftButton);
    }

private slots:
    // Runs once before all cases; the folders it makes are read by many cases, so none of them
    // writes into source_.
    void initTestCase() {
        QVERIFY(parametres_.isValid());
        QVERIFY(source_.isValid());
        QVERIFY(QDir(source_.path()).mkpath(QStringLiteral("Sous")));
        // 1536 bytes is 1.5 × 1024, the size ajoutDossier later finds written in the first record.
        EcrireFichier(source_.filePath(QStringLiteral("a.txt")), QByteArray(1536, 'a'));
        EcrireFichier(source_.filePath(QStringLiteral("Sous/b.txt")), "b");
        // Each folder's name holds one of the characters refused in a path: an asterisk, a
        // carriage return, a line feed; the file system here lets them be created.
        for (const char *interdit : {"a*b", "a\rb", "a\nb"})
            QVERIFY(QDir(interdits_.path()).mkpath(QString::fromLatin1(interdit)));
    }
    // Every case starts from an empty catalogue, an empty message list and no remembered path or
    // name.
    void init() {
        dialogues_ = std::make_unique<DialoguesTest>();
        general_ = std::make_unique<General>(*dialogues_, parametres_.path());
    }
    // Released in the reverse order of init: General first, as it was built from *dialogues_.
    void cleanup() {
        general_.reset();
        dialogues_.reset();
    }

    void etatInitial() {
        // Set before the dialog is built, so the path box is expected to show the path remembered
        // from the last add.
        general_->DernierChemin = QStringLiteral("/ancien/chemin");
        // The day the dialog opens on, read once, written in the short format of the system.
        const QString aujourdhui =
            QDate::currentDate().toString(QLocale::system().dateFormat(QLocale::ShortFormat));
        // An empty drive list: all eight drive buttons stay hidden.
        frmAjoutCD dialogue(*general_, {});
        QCOMPARE(dialogue.objectName(), QStringLiteral("frmAjoutCD"));
        QCOMPARE(dialogue.windowTitle(), QStringLiteral("Ajouter le contenu d'un nouveau lecteur"));
        QVERIFY(dialogue.isModal());
        // Neither a close button nor minimise or maximise buttons in the title bar.
        QVERIFY(!(dialogue.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(dialogue.windowFlags() & Qt::WindowMinMaxButtonsHint));
        // Equal minimum and maximum sizes: the window cannot be resized.
        QCOMPARE(dialogue.minimumSize(), dialogue.maximumSize());

        QCOMPARE(Controle<QGroupBox>(dialogue, QStringLiteral("Frame1"))->title(),
                 QStringLiteral("Ajouter le contenu complet d'un lecteur :"));
        QCOMPARE(Controle<QGroupBox>(dialogue, QStringLiteral("Frame2"))->title(),
                 QStringLiteral("Nom de la source :"));
        QCOMPARE(Controle<QLabel>(dialogue, QStringLiteral("Label2"))->text(),
                 QStringLiteral("Ou d'un dossier, d'un autre emplacement..."));
        QCOMPARE(Controle<QLabel>(dialogue, QStringLiteral("lblDescrNom"))->text(),
                 QStringLiteral("Ce nom permet d'identifier de manière unique la source des "
                                "fichiers comme par exemple le nom du CD, la date d'ajout ..."));
        QCOMPARE(Chemin(dialogue)->text(), QStringLiteral("/ancien/chemin"));

        auto *sousDossiers = Controle<QCheckBox>(dialogue, QStringLiteral("chkSousDossiers"));
        QCOMPARE(sousDossiers->text(), QStringLiteral("Inclure les sous-dossiers"));
        QVERIFY(sousDossiers->isChecked());
        QCOMPARE(sousDossiers->toolTip(),
                 QStringLiteral("Etendre la recherche dans les sous dossiers"));

        const QList<QPair<QString, QPair<QString, QString>>> boutons = {
            {QStringLiteral("btnParcourir"),
             {QStringLiteral("Parcourir..."),
              QStringLiteral("Sélectionner un dossier dans une liste")}},
            {QStringLiteral("btnAjouter"),
             {QStringLiteral("Ajouter"),
              QStringLiteral("Ajoute le contenu du dossier sélectionné")}},
            {QStringLiteral("btnAnnuler"),
             {QStringLiteral("Annuler"),
              QStringLiteral("Ferme cette fenêtre et n'ajoute aucunes données")}}};
        for (const auto &bouton : boutons) {
            auto *controle = Controle<QPushButton>(dialogue, bouton.first);
            QCOMPARE(controle->text(), bouton.second.first);
            QCOMPARE(controle->toolTip(), bouton.second.second);
            // No default button: Enter in a text box adds nothing.
            QVERIFY(!controle->isDefault());
            QVERIFY(!controle->autoDefault());
        }

        QLineEdit *nom = Nom(dialogue);
        QCOMPARE(nom->maxLength(), 50);
        QCOMPARE(nom->toolTip(), QStringLiteral("Caractères interdits  \\ : * [ ]"));
        // Today's short date, wholly selected, where typing goes.
        QCOMPARE(nom->text(), aujourdhui);
        // The whole text selected means the first key typed replaces the date, as checked below
        // with CD1.
        QCOMPARE(nom->selectedText(), nom->text());
        dialogue.show();
        // Focus and key events need an active window; without the wait focusWidget can still be
        // null.
        QVERIFY(QTest::qWaitForWindowActive(&dialogue));
        QCOMPARE(QApplication::focusWidget(), nom);
        QTest::keyClicks(nom, QStringLiteral("CD1"));
        QCOMPARE(nom->text(), QStringLiteral("CD1"));
    }

    void nomRepris() {
        // A name remembered from an earlier add is offered instead of today's date, again wholly
        // selected.
        general_->NomSource = QStringLiteral("Disque1");
        frmAjoutCD dialogue(*general_, {});
        QCOMPARE(Nom(dialogue)->text(), QStringLiteral("Disque1"));
        QCOMPARE(Nom(dialogue)->selectedText(), QStringLiteral("Disque1"));
    }

    // Buttons side by side from the left at 1200-twip steps, the frames and Annuler after
    // them, a minimum width of 4935 twips for the frame.
    void disposition_data() {
        QTest::addColumn<int>("lecteurs");
        QTest::addColumn<int>("largeurFrame");
        QTest::addColumn<int>("largeurFenetre");
        // Up to four drives the frame keeps its 4935-twip minimum: four buttons end at 120 + 1200
        // × 4 = 4920, under it.
        QTest::newRow("aucun") << 0 << 4935 << 5280;
        QTest::newRow("trois") << 3 << 4935 << 5280;
        QTest::newRow("quatre") << 4 << 4935 << 5280;
        // Five drives: 120 + 1200 × 5 = 6120 twips, above the minimum, so the frame grows to that
        // and the window with it.
        QTest::newRow("cinq") << 5 << 6120 << 6450;
        QTest::newRow("huit") << 8 << 9720 << 10050;
        // Ten drives are given but only eight buttons exist, so the layout is that of eight: 120 +
        // 1200 × 8 = 9720.
        QTest::newRow("dix, huit gardes") << 10 << 9720 << 10050;
    }
    void disposition() {
        QFETCH(int, lecteurs);
        QFETCH(int, largeurFrame);
        QFETCH(int, largeurFenetre);
        // The leading :: names the drive type, which the member function Lecteur would otherwise
        // hide.
        QVector<::Lecteur> liste;
        for (int i = 0; i < lecteurs; ++i)
            liste.append({QStringLiteral("/media/v%1").arg(i), TypeLecteur::Fixe});
        frmAjoutCD dialogue(*general_, liste);
        // The Pixels conversion holds only at 96 DPI; this guards the figures that follow.
        QCOMPARE(dialogue.logicalDpiX(), 96);
        for (int i = 0; i < 8; ++i) {
            QToolButton *bouton = Lecteur(dialogue, i);
            // Every button, hidden or not, keeps the same size and row: 73 × 57 pixels at y = 24.
            QCOMPARE(bouton->size(), QSize(Pixels(1095), Pixels(855)));
            QCOMPARE(bouton->y(), Pixels(360));
            if (i < lecteurs) {
                QVERIFY(!bouton->isHidden());
                QCOMPARE(bouton->text(), QStringLiteral("Lecteur /media/v%1").arg(i));
                QCOMPARE(bouton->toolTip(),
                         QStringLiteral("Ajoute le contenu du lecteur /media/v%1").arg(i));
                // The third button (i = 2) sits at 120 + 2400 = 2520 twips, that is 168 pixels.
                QCOMPARE(bouton->x(), Pixels(120 + 1200 * i));
                QCOMPARE(bouton->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
            } else {
                QVERIFY(bouton->isHidden());
                // A hidden button keeps the caption it was created with; it is neither renamed nor
                // removed.
                QCOMPARE(bouton->text(), QStringLiteral("LecteurL"));
            }
        }
        const int frame = Pixels(largeurFrame);
        QCOMPARE(Controle<QGroupBox>(dialogue, QStringLiteral("Frame1"))->width(), frame);
        QCOMPARE(Controle<QGroupBox>(dialogue, QStringLiteral("Frame2"))->width(), frame);
        // Boxes inside the frames are 240 twips narrower than the frame: 4935 − 240 = 4695 twips,
        // 313 pixels.
        const int interieur = Pixels(largeurFrame - 240);
        QCOMPARE(Chemin(dialogue)->width(), interieur);
        QCOMPARE(Nom(dialogue)->width(), interieur);
        QCOMPARE(Controle<QLabel>(dialogue, QStringLiteral("lblDescrNom"))->width(), interieur);
        // Annuler stays 1545 twips from the window's right edge: 5280 − 1545 = 3735 twips, 249
        // pixels.
        QCOMPARE(Controle<QPushButton>(dialogue, QStringLiteral("btnAnnuler"))->x(),
                 Pixels(largeurFenetre - 1545));
        // Every control lies inside the window.
        const QRect fenetre = dialogue.rect();
        // Only direct children are checked, as their geometry is in the dialog's own coordinates,
        // like fenetre.
        for (const QWidget *enfant : dialogue.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            QVERIFY2(fenetre.contains(enfant->geometry()), qPrintable(enfant->objectName()));
    }

    // The volumes mounted now, as the program's drive layer gives them: each shown button
    // stands for a mount point, named by it.
    void lecteursDuSysteme() {
        // Replaces the drive source General holds with a fixed list of two mount points, so the
        // result does not depend on the machine.
        general_->lecteurs = [] {
            return QVector<::Lecteur>{{QStringLiteral("/media/cdrom"), TypeLecteur::CDROM},
                                      {QStringLiteral("/"), TypeLecteur::Fixe}};
        };
        // Built without a list, the dialog asks General for the drives; two come back, so buttons
        // 2 to 7 stay hidden.
        frmAjoutCD dialogue(*general_);
        QCOMPARE(Lecteur(dialogue, 0)->text(), QStringLiteral("Lecteur /media/cdrom"));
        QCOMPARE(Lecteur(dialogue, 1)->text(), QStringLiteral("Lecteur /"));
        QVERIFY(!Lecteur(dialogue, 1)->isHidden());
        for (int i = 2; i < 8; ++i)
            QVERIFY(Lecteur(dialogue, i)->isHidden());
    }

    // Each refusal with its own text (the drive buttons' lack the full stop); the dialog
    // stays open, nothing is added, the path and the name are kept for the next time.
    void refus_data() {
        QTest::addColumn<bool>("bouton");
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("nomGarde");
        // An existing folder, so rows using it can pass the path check and reach the name check.
        const QString pret = source_.path();
        const QString nonPret = QStringLiteral("Cartulane - Non prêt");
        const QString incomplet = QStringLiteral("Cartulane - Données incomplètes");
        const QString existant = QStringLiteral("Cartulane - Nom existant");
        const QString texteNonPret =
            QStringLiteral("Le lecteur choisis n'est pas prêt ou n'existe pas");
        const QString texteIncomplet = QStringLiteral("Veuillez taper un nom pour la source");
        const QString texteExistant = QStringLiteral("Nom de la source déjà utilisé");
        for (const bool bouton : {false, true}) {
            // Messages reached from Ajouter end with a full stop; those reached from a drive
            // button do not.
            const QString fin = bouton ? QString() : QStringLiteral(".");
            const char *quoi = bouton ? "bouton" : "ajouter";
            // In the bouton rows the path is given to the only drive, in the others it is typed in
            // the path box.
            QTest::addRow("%s: absent", quoi) << bouton << pret + QStringLiteral("/absent") << "CD"
                                              << nonPret << texteNonPret + fin << QString();
            QTest::addRow("%s: fichier", quoi)
                << bouton << source_.filePath(QStringLiteral("a.txt")) << "CD" << nonPret
                << texteNonPret + fin << QString();
            // The path is tested before the name.
            QTest::addRow("%s: absent et nom vide", quoi)
                << bouton << QStringLiteral("/cartulane/absent") << "" << nonPret
                << texteNonPret + fin << QString();
            // An empty name leaves NomSource empty: the name is remembered even when refused.
            QTest::addRow("%s: nom vide", quoi)
                << bouton << pret << "" << incomplet << texteIncomplet + fin << "";
            QTest::addRow("%s: nom d'espaces", quoi)
                << bouton << pret << "   " << incomplet << texteIncomplet + fin << "";
            // The name is trimmed before it is checked and remembered, and Cartulane itself is
            // refused as if empty; ajoutDossier shows that cartulane in lower case is accepted.
            QTest::addRow("%s: Cartulane", quoi) << bouton << pret << " Cartulane " << incomplet
                                                 << texteIncomplet + fin << "Cartulane";
            // Disque1 is one of the two roots that refus adds before building the dialog;
            // surrounding spaces do not hide it.
            QTest::addRow("%s: nom existant", quoi)
                << bouton << pret << "Disque1" << existant << texteExistant + fin << "Disque1";
            QTest::addRow("%s: nom existant entre espaces", quoi)
                << bouton << pret << "  Disque1 " << existant << texteExistant + fin << "Disque1";
            // Every key of such a source would break the lines of the catalogue file.
            const struct {
                const char *dossier;
                const char *caractere;
            } interdits[] = {{"a*b", "le caractère « * »"},
                             {"a\rb", "un retour chariot"},
                             {"a\nb", "un saut de ligne"}};
            // Each forbidden folder exists, so the refusal comes from the characters of its path
            // and not from its absence.
            for (const auto &i : interdits)
                QTest::addRow("%s: %s", quoi, i.caractere)
                    << bouton << interdits_.filePath(QString::fromLatin1(i.dossier)) << "CD"
                    << QStringLiteral("Cartulane - Chemin incorrect")
                    << QStringLiteral("Ce dossier ne peut pas être ajouté : son chemin contient ") +
                           QString::fromUtf8(i.caractere) +
                           QStringLiteral(", que le catalogue ne peut pas enregistrer") + fin
                    << "CD";
        }
        // Sous exists under the current folder that refus sets, yet a relative path is refused as
        // not ready.
        QTest::newRow("ajouter: relatif") << false << "Sous"
                                          << "CD" << nonPret << texteNonPret + "." << QString();
        QTest::newRow("ajouter: windows") << false << "C:\\Mes Documents"
                                          << "CD" << nonPret << texteNonPret + "." << QString();
        QTest::newRow("ajouter: reseau") << false << "\\\\serveur\\partage"
                                         << "CD" << nonPret << texteNonPret + "." << QString();
        // Only Ajouter rows test these paths; an empty one is refused like a missing folder.
        QTest::newRow("ajouter: chemin vide") << false << ""
                                              << "CD" << nonPret << texteNonPret + "." << QString();
    }
    void refus() {
        QFETCH(bool, bouton);
        QFETCH(QString, chemin);
        QFETCH(QString, nom);
        QFETCH(QString, titre);
        QFETCH(QString, texte);
        QFETCH(QString, nomGarde);
        // Two roots are in the catalogue before the dialog opens, which makes the name-existing
        // rows possible and gives the node count of 2 checked at the end.
        QVERIFY(general_->catalogue.ajouterRacine(QStringLiteral("Disque1 : /media/cd"),
                                                  QStringLiteral("Disque1")));
        QVERIFY(general_->catalogue.ajouterRacine(QStringLiteral("disque2 : /media/cd2"),
                                                  QStringLiteral("disque2")));
        // Makes the relative Sous resolve to a real folder, so its refusal cannot come from
        // absence.
        QVERIFY(QDir::setCurrent(source_.path()));
        QVector<::Lecteur> lecteurs;
        if (bouton)
            lecteurs.append({chemin, TypeLecteur::CDROM});
        frmAjoutCD dialogue(*general_, lecteurs);
        dialogue.show();
        Nom(dialogue)->setText(nom);
        if (bouton) {
            // A different text in the path box shows that a drive button uses its own path, not
            // the box's.
            Chemin(dialogue)->setText(QStringLiteral("/autre"));
            QTest::mouseClick(Lecteur(dialogue, 0), Qt::LeftButton);
        } else {
            // Padding with spaces checks that the path is trimmed before it is tested and
            // remembered.
            Chemin(dialogue)->setText(QStringLiteral("  ") + chemin + QStringLiteral(" "));
            Cliquer(dialogue, QStringLiteral("btnAjouter"));
        }
        // Exactly one message: the checks stop at the first failure, so a bad path hides a bad
        // name.
        QCOMPARE(dialogues_->messages.size(), 1);
        QCOMPARE(dialogues_->messages.at(0).titre, titre);
        QCOMPARE(dialogues_->messages.at(0).texte, texte);
        QCOMPARE(dialogues_->messages.at(0).icone, Dialogues::Erreur);
        QCOMPARE(dialogues_->messages.at(0).boutons, Dialogues::Ok);
        QVERIFY(dialogue.isVisible());
        QCOMPARE(dialogue.result(), 0);
        QCOMPARE(Nom(dialogue)->text(), nom);
        // The trimmed path is remembered even though the add is refused.
        QCOMPARE(general_->DernierChemin, chemin);
        QCOMPARE(general_->NomSource, nomGarde);
        QVERIFY(general_->ListeEnregistree);
        // Still only the two roots and no records: a refusal adds nothing.
        QCOMPARE(general_->catalogue.nombreNoeuds(), 2);
        QCOMPARE(general_->catalogue.nombreFiches(), 0);
    }

    // A successful add from the path box: the dialog closes before the walk begins, the
    // source lands in the catalogue, the catalogue is marked changed and the tree told.
    void ajoutDossier_data() {
        QTest::addColumn<bool>("sousDossiers");
        QTest::addColumn<QString>("nom");
        QTest::newRow("avec sous-dossiers") << true << "Essai";
        QTest::newRow("sans sous-dossiers") << false << "Essai";
        QTest::newRow("casse differente de Cartulane") << true << "cartulane";
        QTest::newRow("prefixe d'un nom existant") << true << "Disque10";
    }
    void ajoutDossier() {
        QFETCH(bool, sousDossiers);
        QFETCH(QString, nom);
        QVERIFY(general_->catalogue.ajouterRacine(QStringLiteral("Disque1 : /media/cd"),
                                                  QStringLiteral("Disque1")));
        frmAjoutCD dialogue(*general_, {});
        dialogue.show();
        // Starts true so that, if the busy signal never comes, the check after the add fails.
        bool visibleAuDebut = true;
        // When General announces it is busy, the walk is starting; the dialog must already be
        // hidden then.
        connect(general_.get(), &General::etatOccupeChange, &dialogue, [&](bool occupe) {
            if (occupe)
                visibleAuDebut = dialogue.isVisible();
        });
        // The spies count the signals that tell the tree and the list to refresh after the add.
        QSignalSpy noeuds(general_.get(), &General::noeudsChanges);
        QSignalSpy fiches(general_.get(), &General::fichesChangees);
        const QString chemin = source_.path();
        // Both path and name are padded; the remembered values and the root's key are expected
        // trimmed.
        Chemin(dialogue)->setText(QStringLiteral("  ") + chemin + QStringLiteral("  "));
        Nom(dialogue)->setText(QStringLiteral(" ") + nom);
        Controle<QCheckBox>(dialogue, QStringLiteral("chkSousDossiers"))->setChecked(sousDossiers);
        Cliquer(dialogue, QStringLiteral("btnAjouter"));

        QVERIFY(dialogues_->messages.isEmpty());
        QVERIFY(!dialogue.isVisible());
        QCOMPARE(dialogue.result(), int(QDialog::Accepted));
        QVERIFY(!visibleAuDebut);
        QCOMPARE(general_->DernierChemin, chemin);
        QCOMPARE(general_->NomSource, nom);
        // The catalogue is flagged unsaved once a source is added.
        QVERIFY(!general_->ListeEnregistree);
        QVERIFY(noeuds.size() >= 1);
        QVERIFY(fiches.size() >= 1);

        const Catalogue &catalogue = general_->catalogue;
        const QString racine = nom + QStringLiteral(" : ") + chemin;
        QVERIFY(catalogue.indexNoeud(racine) >= 0);
        // The Sous node exists only when the box for sub-folders was checked.
        QCOMPARE(catalogue.indexNoeud(racine + QStringLiteral("/Sous")) >= 0, sousDossiers);
        QStringList cles;
        // A record's key is its text up to the first asterisk, which is why an asterisk in a path
        // or name cannot be stored.
        for (const QString &fiche : catalogue.List2())
            cles << fiche.left(fiche.indexOf(QLatin1Char('*')));
        QStringList attendues = {racine + QStringLiteral("/a.txt")};
        if (sousDossiers)
            attendues << racine + QStringLiteral("/Sous/b.txt");
        QCOMPARE(cles, attendues);
        // With the French settings 1.5 is written 1,50; the size sits between asterisks in a.txt's
        // record.
        QVERIFY(catalogue.List2().at(0).contains(QStringLiteral("*1,50*")));
        QVERIFY(catalogue.tableAJour());
    }

    void ajoutLecteur() {
        const QString chemin = source_.path();
        // The first drive does not exist; clicking the second shows that each button checks its
        // own path only.
        frmAjoutCD dialogue(*general_, {{QStringLiteral("/cartulane/absent"), TypeLecteur::Fixe},
                                        {chemin, TypeLecteur::Amovible}});
        dialogue.show();
        Chemin(dialogue)->setText(QStringLiteral("/ailleurs"));
        Nom(dialogue)->setText(QStringLiteral("Clé"));
        // A click on a drive button adds at once, without Ajouter.
        QTest::mouseClick(Lecteur(dialogue, 1), Qt::LeftButton);
        QVERIFY(dialogues_->messages.isEmpty());
        QVERIFY(!dialogue.isVisible());
        QCOMPARE(general_->DernierChemin, chemin);
        QVERIFY(general_->catalogue.indexNoeud(QStringLiteral("Clé : ") + chemin) >= 0);
        // Two records, a.txt and Sous/b.txt: sub-folders are included, as the box starts checked.
        QCOMPARE(general_->catalogue.nombreFiches(), 2);
        QVERIFY(!general_->ListeEnregistree);
    }

    // Entries the records cannot carry are left out, and the user is told how many.
    void entreesOmises() {
        QTemporaryDir source;
        EcrireFichier(source.filePath(QStringLiteral("bon.txt")), "x");
        // A file name holding an asterisk is allowed by the file system but cannot be a record
        // key.
        EcrireFichier(source.filePath(QStringLiteral("mauvais*.txt")), "x");
        frmAjoutCD dialogue(*general_, {});
        Chemin(dialogue)->setText(source.path());
        Nom(dialogue)->setText(QStringLiteral("Omis"));
        Cliquer(dialogue, QStringLiteral("btnAjouter"));
        // The good file is recorded and the bad one skipped, the add still going through.
        QCOMPARE(general_->catalogue.nombreFiches(), 1);
        QCOMPARE(dialogues_->messages.size(), 1);
        QCOMPARE(dialogues_->messages.at(0).titre, QStringLiteral("Cartulane - Entrées omises"));
        QVERIFY(dialogues_->messages.at(0).texte.startsWith(QStringLiteral("1 entrée ")));
    }

    void signalerBilan_data() {
        QTest::addColumn<int>("resultat");
        QTest::addColumn<int>("omises");
        QTest::addColumn<QStringList>("titres");
        QTest::addColumn<QString>("premierTexte");
        const QString erreur = QStringLiteral("Cartulane - Erreur de lecture");
        const QString omises = QStringLiteral("Cartulane - Entrées omises");
        // A finished or cancelled add with nothing left out shows no message at all.
        QTest::newRow("termine") << int(ResultatAjout::Termine) << 0 << QStringList() << "";
        QTest::newRow("annule") << int(ResultatAjout::Annule) << 0 << QStringList() << "";
        // The error text starts with the source path taken from CheminSource.
        QTest::newRow("erreur") << int(ResultatAjout::Erreur) << 0 << QStringList{erreur}
                                << "Impossible d'ajouter /media/cd , ";
        QTest::newRow("une omise")
            << int(ResultatAjout::Termine) << 1 << QStringList{omises}
            << "1 entrée n'a pas été cataloguée : son nom contient « * » ou un saut de ligne, que "
               "le catalogue ne peut pas enregistrer, ou elle a disparu pendant la lecture.\nUn "
               "dossier omis l'est avec tout son contenu.";
        QTest::newRow("trois omises, annule")
            << int(ResultatAjout::Annule) << 3 << QStringList{omises}
            << "3 entrées n'ont pas été cataloguées : leur nom contient « * » ou un saut de ligne, "
               "que le catalogue ne peut pas enregistrer, ou elles ont disparu pendant la "
               "lecture.\nUn dossier omis l'est avec tout son contenu.";
        // An error and omissions give two messages, the error first.
        QTest::newRow("erreur et omises")
            << int(ResultatAjout::Erreur) << 2 << QStringList{erreur, omises}
            << "Impossible d'ajouter /media/cd , ";
    }
    void signalerBilan() {
        QFETCH(int, resultat);
        QFETCH(int, omises);
        QFETCH(QStringList, titres);
        QFETCH(QString, premierTexte);
        BilanAjout bilan;
        bilan.resultat = ResultatAjout(resultat);
        bilan.CheminSource = QStringLiteral("/media/cd");
        bilan.entreesOmises = omises;
        // A static call with no parent window; only the bilan and the message service decide what
        // is shown.
        frmAjoutCD::SignalerBilan(*dialogues_, nullptr, bilan);
        QStringList obtenus;
        for (const DialoguesTest::Message &message : std::as_const(dialogues_->messages))
            obtenus << message.titre;
        QCOMPARE(obtenus, titres);
        if (titres.isEmpty())
            return;
        QCOMPARE(dialogues_->messages.at(0).texte, premierTexte);
        // An error is shown with the error icon, a list of left-out entries alone with the
        // exclamation icon.
        QCOMPARE(dialogues_->messages.at(0).icone, resultat == int(ResultatAjout::Erreur)
                                                       ? Dialogues::Erreur
                                                       : Dialogues::Exclamation);
    }

    // Typed forbidden characters vanish without a word.
    void caracteresTapes() {
        frmAjoutCD dialogue(*general_, {});
        dialogue.show();
        QLineEdit *nom = Nom(dialogue);
        nom->clear();
        // Backslash, colon, asterisk and brackets are each dropped as typed; the space is kept.
        QTest::keyClicks(nom, QStringLiteral("a\\b:c*d[e]f g"));
        QCOMPARE(nom->text(), QStringLiteral("abcdef g"));
        QVERIFY(dialogues_->messages.isEmpty());
    }

    // Pasted text holding a forbidden character or a line break is refused whole, with a
    // message; the name typed before stays, and so does the place of the cursor.
    void texteColle_data() {
        QTest::addColumn<QString>("colle");
        QTest::addColumn<QString>("resultat");
        QTest::newRow("deux-points") << "x:y"
                                     << "abcd";
        QTest::newRow("etoile") << "*"
                                << "abcd";
        QTest::newRow("crochets") << "[x]"
                                  << "abcd";
        QTest::newRow("barre inverse") << "x\\y"
                                       << "abcd";
        QTest::newRow("saut de ligne") << "x\ny"
                                       << "abcd";
        QTest::newRow("retour chariot") << "x\ry"
                                        << "abcd";
        QTest::newRow("texte permis") << "X Y/2"
                                      << "abX Y/2cd";
    }
    void texteColle() {
        QFETCH(QString, colle);
        QFETCH(QString, resultat);
        frmAjoutCD dialogue(*general_, {});
        dialogue.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialogue));
        QLineEdit *nom = Nom(dialogue);
        nom->clear();
        QTest::keyClicks(nom, QStringLiteral("abcd"));
        // The paste goes between b and c.
        nom->setCursorPosition(2);
        QGuiApplication::clipboard()->setText(colle);
        // Ctrl+V is the name box's paste shortcut, so this goes through the same path as a user's
        // paste.
        QTest::keyClick(nom, Qt::Key_V, Qt::ControlModifier);
        // Delivers anything the paste posted before the box's text is read.
        QCoreApplication::processEvents();
        QCOMPARE(nom->text(), resultat);
        if (resultat == QLatin1String("abcd")) {
            // After a refused paste the cursor returns to where it was before the paste.
            QCOMPARE(nom->cursorPosition(), 2);
            QCOMPARE(dialogues_->messages.size(), 1);
            QCOMPARE(dialogues_->messages.at(0).titre,
                     QStringLiteral("Cartulane - Caractères interdits"));
            QCOMPARE(dialogues_->messages.at(0).icone, Dialogues::Erreur);
            QVERIFY(dialogues_->messages.at(0).texte.contains(QStringLiteral("\\ : * [ ]")));
            // Typing goes on where it was.
            QTest::keyClicks(nom, QStringLiteral("Z"));
            QCOMPARE(nom->text(), QStringLiteral("abZcd"));
        } else {
            QVERIFY(dialogues_->messages.isEmpty());
        }
        QVERIFY(dialogue.isVisible());
    }

    // Text put in by the box's own paste slot (the context menu) goes the same way.
    void texteColleParLeMenu() {
        frmAjoutCD dialogue(*general_, {});
        QLineEdit *nom = Nom(dialogue);
        nom->setText(QStringLiteral("CD"));
        // Moves the cursor to the end before pasting; the dialog is not shown, so no focus is
        // needed.
        QTest::keyClick(nom, Qt::Key_End);
        QGuiApplication::clipboard()->setText(QStringLiteral("a:b"));
        // Calls the box's paste slot directly, as the context menu does, bypassing the keyboard
        // shortcut.
        nom->paste();
        QCoreApplication::processEvents();
        QCOMPARE(nom->text(), QStringLiteral("CD"));
        QCOMPARE(dialogues_->messages.size(), 1);
    }

    void parcourir() {
        general_->DernierChemin = QStringLiteral("/ancien");
        frmAjoutCD dialogue(*general_, {});
        dialogue.show();
        // Two answers queued for the picker: a folder for the first click, an empty string for the
        // cancelled second one.
        dialogues_->dossiers << source_.path() << QString();
        Cliquer(dialogue, QStringLiteral("btnParcourir"));
        QCOMPARE(dialogues_->titresFichiers,
                 QStringList{QStringLiteral("Séléctionnez un dossier à ajouter")});
        QCOMPARE(Chemin(dialogue)->text(), source_.path());
        // Cancelled: the path box keeps its text.
        Cliquer(dialogue, QStringLiteral("btnParcourir"));
        QCOMPARE(Chemin(dialogue)->text(), source_.path());
        // Nothing is added until Ajouter.
        QVERIFY(dialogue.isVisible());
        QVERIFY(dialogues_->messages.isEmpty());
        QCOMPARE(general_->catalogue.nombreNoeuds(), 0);
        // Choosing a folder only fills the path box; DernierChemin changes only when an add goes
        // through.
        QCOMPARE(general_->DernierChemin, QStringLiteral("/ancien"));
        QVERIFY(general_->ListeEnregistree);
    }

    void annuler_data() {
        QTest::addColumn<bool>("echap");
        QTest::newRow("bouton") << false;
        QTest::newRow("echap") << true;
    }
    void annuler() {
        QFETCH(bool, echap);
        general_->DernierChemin = QStringLiteral("/ancien");
        // A drive is listed so that a drive button exists, yet closing adds nothing.
        frmAjoutCD dialogue(*general_, {{source_.path(), TypeLecteur::Fixe}});
        dialogue.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialogue));
        Chemin(dialogue)->setText(source_.path());
        Nom(dialogue)->setText(QStringLiteral("Essai"));
        if (echap)
            QTest::keyClick(Nom(dialogue), Qt::Key_Escape);
        else
            Cliquer(dialogue, QStringLiteral("btnAnnuler"));
        QVERIFY(!dialogue.isVisible());
        QCOMPARE(dialogue.result(), int(QDialog::Rejected));
        QCOMPARE(general_->DernierChemin, QStringLiteral("/ancien"));
        // Nothing typed is remembered when the dialog is cancelled.
        QVERIFY(general_->NomSource.isEmpty());
        QCOMPARE(general_->catalogue.nombreNoeuds(), 0);
        QVERIFY(general_->ListeEnregistree);
        QVERIFY(dialogues_->messages.isEmpty());
    }

    // Enter in a text box adds nothing: the dialog has no default button.
    void entree() {
        frmAjoutCD dialogue(*general_, {});
        dialogue.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialogue));
        Chemin(dialogue)->setText(source_.path());
        // A path is ready, so only the lack of a default button keeps Return from adding.
        QTest::keyClick(Nom(dialogue), Qt::Key_Return);
        QVERIFY(dialogue.isVisible());
        QCOMPARE(general_->catalogue.nombreNoeuds(), 0);
    }
};

// Creates the QApplication the widgets need, then runs every slot of TestAjoutCD.
QTEST_MAIN(TestAjoutCD)
#include "tst_ajoutcd.moc"
