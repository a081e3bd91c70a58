/*
 * Tests the file commands of CommandesFichier (new list, open, save, save as, closing and opening
 * from the command line) against a General whose dialogs are scripted through DialoguesTest. Each
 * test builds a Programme in its own QTemporaryDir and prepares the case. It either fills a small
 * catalogue with remplir or writes a catalogue file from TexteCatalogue, usually passed through
 * Conteneur. It then scripts the answers and chosen file names, runs one or more commands, and
 * checks the messages shown, the catalogue counts, FichierCourant, ListeEnregistree,
 * FichiersRecents, the signals emitted and the bytes left on disk. Scripted answers are used in
 * the order the questions are asked. A dialog with no file name scripted is treated as cancelled.
 */
#include "application/General.h"
#include "application/Parametres.h"
#include "catalogue/catalogue_file.h"
#include "catalogue/deflateur.h"
#include "mainwindow/CommandesFichier.h"
#include "support/DialoguesTest.h"
#include "support/Fichiers.h"
#include "support/Privileges.h"

#include <QtTest>
#include <zlib.h>

namespace {

// Marks a file that must not be written: ouvrirEchecs skips EcrireFichier for it. It is also the
// second argument to LireFichier, so the final byte check of a never-written file compares against
// this same marker.
const QByteArray Absent("<absent>");
// Expected dialog and message texts. ouvrirEchecs tells a format failure from an open failure by
// the message title alone, and then picks the expected text from that title.
const QString TitreOuvrir = QStringLiteral("Sélectionnez une base de données à ouvrir...");
const QString Filtre = QStringLiteral("Base de données Cartulane (*.ctn)");
const QString TitreErreurOuverture = QStringLiteral("Cartulane - Erreur d'ouverture");
const QString TitreFormat = QStringLiteral("Cartulane - Format non reconnu");
const QString TexteFormat =
    QStringLiteral("Fichier endommagé ou mauvaise version\nImpossible de lire ce fichier.");

// One source with a root, some folders and some records spread over them.
QByteArray TexteCatalogue(int dossiers, int fiches) {
    // The header line comes first, then the root folder with key "/m". Every later folder and
    // record key starts with "/m", so each one hangs under this root.
    QByteArray texte("Cartulane 1.1\r\nD : /m*D*[Racine]\r\n");
    // Folder d adds one line keyed "/m/dN". A file built with N folders therefore holds N + 1
    // nodes, which annulerPendantLecture relies on (30 folders give 31 nodes).
    for (int d = 0; d < dossiers; ++d)
        texte += "D : /m/d" + QByteArray::number(d) + "*d" + QByteArray::number(d) + "\r\n";
    // Folder lines must all come before this section marker. Records follow it.
    texte += "[Fichiers]\r\n";
    // Record f goes into folder f % dossiers. With 2 folders and 5 records, f0, f2 and f4 land in
    // d0 and f1 and f3 in d1. Whenever fiches is above zero, dossiers must be at least 1. Every
    // record carries the same size and date text.
    for (int f = 0; f < fiches; ++f)
        texte += "D : /m/d" + QByteArray::number(f % dossiers) + "/f" + QByteArray::number(f) +
                 ".txt*1,00*01/02/2002 10:00:00\r\n";
    return texte;
}

// Bundles one General with its scripted dialogs, a parent window and the CommandesFichier under
// test. The folder passed in is where General keeps its files, which the tests find through
// CheminRecPathOpt.
struct Programme {
    // Members are built in declaration order. dialogues therefore exists before general takes it,
    // and fenetre and general exist before commandes uses them. Reordering the fields would hand
    // uninitialised objects to the constructors.
    explicit Programme(const QString &dossier) : general(dialogues, dossier) {}
    DialoguesTest dialogues;
    General general;
    QWidget fenetre;
    // Default member initialiser: built last, after every object it refers to.
    CommandesFichier commandes{general, &fenetre};

    // Two folders and two records, as a walk would leave them.
    void remplir() {
        Catalogue &c = general.catalogue;
        // Root key and child key share the "Disque1 : /media/d" prefix, giving two nodes. Tests
        // then expect nombreNoeuds() == 2 and, after a reopen, node 1 with parent 0.
        c.ajouterRacine("Disque1 : /media/d", "Disque1");
        c.ajouterEnfant("Disque1 : /media/d", "Disque1 : /media/d/Photos", "Photos");
        // Records use the path*size*date form. The size uses a comma decimal and a space thousands
        // separator, as in "1 234,56".
        c.ajouterFiche("Disque1 : /media/d/lisezmoi.txt*1,20*20/06/2002 16:33:17");
        c.ajouterFiche("Disque1 : /media/d/Photos/img01.jpg*1 234,56*19/06/2002 09:12:00");
        // Processing is marked active before the table of records is built from the two records
        // added above. No progress is reported, so no progress signal comes from this setup.
        general.definirTraitementActif(true);
        c.ConstruireTableFichiers(general.contexte(), Catalogue::Progression::Aucune);
    }
};

// Read and execute for owner, group and others, with no write bit. Tests add WriteOwner where a
// folder must still accept new entries.
const QFileDevice::Permissions LectureSeule = QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadOther | QFileDevice::ExeOther |
                                              QFileDevice::ReadGroup | QFileDevice::ExeGroup;

} // namespace

// One QTest class. Each private slot is a test, and a slot named X_data supplies the rows that
// slot X reads with QFETCH.
class TestCommandesFichier : public QObject {
    Q_OBJECT
private slots:
    void demanderEnregistrement_data() {
        QTest::addColumn<int>("reponse");
        QTest::newRow("oui") << int(Dialogues::RepOui);
        QTest::newRow("non") << int(Dialogues::RepNon);
        QTest::newRow("annuler") << int(Dialogues::RepAnnuler);
    }
    // DemanderEnregistrement returns the one scripted answer unchanged and also stores it in
    // DerniereReponse. The test also checks that exactly one question is shown, with no icon and
    // Yes/No/Cancel buttons.
    void demanderEnregistrement() {
        QFETCH(int, reponse);
        QTemporaryDir dossier;
        Programme p(dossier.path());
        p.dialogues.reponses = {reponse};
        QCOMPARE(p.commandes.DemanderEnregistrement(), reponse);
        QCOMPARE(p.general.DerniereReponse, reponse);
        QCOMPARE(p.dialogues.messages.size(), 1);
        const DialoguesTest::Message &m = p.dialogues.messages[0];
        QCOMPARE(m.titre, QStringLiteral("Cartulane"));
        QCOMPARE(m.texte,
                 QStringLiteral("Enregistrer les modifications apportées à cette liste ?"));
        QCOMPARE(m.icone, Dialogues::AucuneIcone);
        QCOMPARE(m.boutons, Dialogues::OuiNonAnnuler);
    }

    // NouvelleListe clears everything, even from an unsaved state, without asking anything.
    void nouvelleListe() {
        QTemporaryDir dossier;
        Programme p(dossier.path());
        p.remplir();
        // List1 is given an entry so that its emptiness afterwards proves NouvelleListe cleared
        // it.
        p.general.catalogue.List1.append("/media/d/x");
        p.general.FichierCourant = "/a.ctn";
        // The list is unsaved, yet no message is expected below: NouvelleListe itself never asks
        // to save.
        p.general.ListeEnregistree = false;
        QSignalSpy titres(&p.commandes, &CommandesFichier::titreChange);
        QSignalSpy remplace(&p.commandes, &CommandesFichier::catalogueRemplace);
        QSignalSpy resumes(&p.general, &General::resumeChange);
        QSignalSpy noeuds(&p.general, &General::noeudsChanges);

        p.commandes.NouvelleListe();

        const Catalogue &c = p.general.catalogue;
        QCOMPARE(c.nombreNoeuds(), 0);
        QCOMPARE(c.nombreFiches(), 0);
        QVERIFY(c.List1.isEmpty());
        QCOMPARE(p.general.FichierCourant, QString());
        QVERIFY(p.general.ListeEnregistree);
        // Each of titreChange, catalogueRemplace(true) and resumeChange (with an empty summary)
        // fires exactly once. noeudsChanges only has to fire at least once.
        QCOMPARE(titres.size(), 1);
        QCOMPARE(titres[0][0].toString(), QStringLiteral("Cartulane - Nouvelle liste"));
        QCOMPARE(remplace.size(), 1);
        QCOMPARE(remplace[0][0].toBool(), true);
        QCOMPARE(resumes.size(), 1);
        QCOMPARE(resumes[0][0].toString(), QString());
        QVERIFY(!noeuds.isEmpty());
        QVERIFY(p.dialogues.messages.isEmpty());
    }

    // Rows for Nouveau. dialoguesFichier counts file dialogs opened, and messages counts the
    // question plus any save result.
    void nouveau_data() {
        QTest::addColumn<bool>("enregistree");
        QTest::addColumn<int>("reponse");
        QTest::addColumn<QString>("fichier"); // relative to the test folder; "" = never saved
        QTest::addColumn<bool>("videe");
        QTest::addColumn<int>("dialoguesFichier");
        QTest::addColumn<int>("messages");
        // Already saved: the answer 0 is never used because no question is asked.
        QTest::newRow("rien a enregistrer") << true << 0 << "a.ctn" << true << 0 << 0;
        QTest::newRow("non") << false << int(Dialogues::RepNon) << "a.ctn" << true << 0 << 1;
        QTest::newRow("annuler") << false << int(Dialogues::RepAnnuler) << "a.ctn" << false << 0
                                 << 1;
        // No current file, so "Oui" opens Save As. Nothing is scripted for it, so it is cancelled,
        // which counts as saved, and the list is emptied.
        QTest::newRow("oui, enregistrer sous annule")
            << false << int(Dialogues::RepOui) << "" << true << 1 << 1;
        // The save asked for failed: the catalogue is kept rather than lost.
        QTest::newRow("oui, echec")
            << false << int(Dialogues::RepOui) << "absent/a.ctn" << false << 0 << 2;
    }
    void nouveau() {
        QFETCH(bool, enregistree);
        QFETCH(int, reponse);
        QFETCH(QString, fichier);
        QFETCH(bool, videe);
        QFETCH(int, dialoguesFichier);
        QFETCH(int, messages);
        QTemporaryDir dossier;
        Programme p(dossier.path());
        p.remplir();
        // An empty row value maps to a null path, meaning never saved. Any other value becomes a
        // path inside the test folder.
        const QString courant = fichier.isEmpty() ? QString() : dossier.filePath(fichier);
        p.general.FichierCourant = courant;
        p.general.ListeEnregistree = enregistree;
        p.dialogues.reponses = {reponse};
        QSignalSpy titres(&p.commandes, &CommandesFichier::titreChange);

        p.commandes.Nouveau();

        QCOMPARE(p.dialogues.messages.size(), messages);
        QCOMPARE(p.dialogues.titresFichiers.size(), dialoguesFichier);
        // remplir added 2 records, so 2 means the catalogue was kept and 0 means Nouveau emptied
        // it.
        QCOMPARE(p.general.catalogue.nombreFiches(), videe ? 0 : 2);
        if (videe) {
            QCOMPARE(p.general.FichierCourant, QString());
            QVERIFY(p.general.ListeEnregistree);
            QCOMPARE(titres.last()[0].toString(), QStringLiteral("Cartulane - Nouvelle liste"));
        } else {
            QCOMPARE(p.general.FichierCourant, courant);
            QVERIFY(!p.general.ListeEnregistree);
            // When the list is kept, no title change may be emitted either.
            QVERIFY(titres.isEmpty());
        }
        // Only the failed-save row produces a second message. Its text names the target path.
        if (messages == 2) {
            QCOMPARE(p.dialogues.messages[1].titre,
                     QStringLiteral("Cartulane - Erreur Enregistrement"));
            QCOMPARE(p.dialogues.messages[1].texte, "Impossible d'enregistrer " + courant +
                                                        "\nFichier en lecture seule ou absent.");
            QCOMPARE(p.dialogues.messages[1].icone, Dialogues::Erreur);
        }
    }

    // "Oui" with no current file: Save As writes the chosen path, then the new list starts.
    void nouveauOuiEnregistreSous() {
        QTemporaryDir dossier;
        Programme p(dossier.path());
        p.remplir();
        p.general.ListeEnregistree = false;
        const QString chemin = dossier.filePath("neuf.ctn");
        p.dialogues.reponses = {Dialogues::RepOui};
        p.dialogues.fichiersEnregistres = {chemin};

        p.commandes.Nouveau();

        // The question comes first, then the save confirmation.
        QCOMPARE(p.dialogues.messages.size(), 2);
        QCOMPARE(p.dialogues.messages[1].titre, QStringLiteral("Cartulane - Enregistrement OK"));
        QVERIFY(QFileInfo::exists(chemin));
        QCOMPARE(p.general.catalogue.nombreFiches(), 0);
        // The new list clears FichierCourant, but the saved path stays first among the recent
        // files.
        QCOMPARE(p.general.FichierCourant, QString());
        QCOMPARE(p.general.FichiersRecents[0], chemin);
    }

    // Open whose dialog is cancelled, because no file is scripted.
    void ouvrirAnnuleNeChangeRien() {
        QTemporaryDir dossier;
        Programme p(dossier.path());
        p.remplir();
        p.general.FichierCourant = "/a.ctn";
        // One recent entry in the recent-files format, written and read back before the open. The
        // final byte check then shows that a cancelled open does not rewrite this file.
        const QByteArray recents("\"/a.ctn\",,,,\r\n");
        EcrireFichier(CheminRecPathOpt(dossier.path()), recents);
        p.commandes.LireFichiersRecents();
        QSignalSpy titres(&p.commandes, &CommandesFichier::titreChange);
        QSignalSpy occupe(&p.general, &General::etatOccupeChange);
        QSignalSpy remplace(&p.commandes, &CommandesFichier::catalogueRemplace);

        p.commandes.Ouvrir();

        // The Open dialog is still shown once, with its title and the ".ctn" filter.
        QCOMPARE(p.dialogues.titresFichiers, QStringList{TitreOuvrir});
        QCOMPARE(p.dialogues.filtresFichiers, QStringList{Filtre});
        QVERIFY(p.dialogues.messages.isEmpty());
        QCOMPARE(p.general.catalogue.nombreNoeuds(), 2);
        QCOMPARE(p.general.catalogue.nombreFiches(), 2);
        QCOMPARE(p.general.FichierCourant, QStringLiteral("/a.ctn"));
        // No title, busy-state or catalogue-replaced signal: nothing started.
        QVERIFY(titres.isEmpty());
        QVERIFY(occupe.isEmpty());
        QVERIFY(remplace.isEmpty());
        QCOMPARE(LireFichier(CheminRecPathOpt(dossier.path()), Absent), recents);
    }

    // Rows for Open with unsaved changes. dialogues lists the file dialog titles in order, and
    // enregistree is the expected ListeEnregistree afterwards.
    void ouvrirQuestion_data() {
        QTest::addColumn<int>("reponse");
        QTest::addColumn<QStringList>("dialogues");
        QTest::addColumn<bool>("enregistree");
        // "Annuler" stops before any file dialog.
        QTest::newRow("annuler") << int(Dialogues::RepAnnuler) << QStringList() << false;
        // "Non" drops the question and shows Open, which is cancelled. The list stays unsaved.
        QTest::newRow("non") << int(Dialogues::RepNon) << QStringList{TitreOuvrir} << false;
        // Never saved: Save As first (cancelled, which counts as saved), then Open.
        QTest::newRow("oui") << int(Dialogues::RepOui) << QStringList{QString(), TitreOuvrir}
                             << true;
    }
    // In every row the Open dialog is cancelled, so the two records from remplir remain whatever
    // the answer was.
    void ouvrirQuestion() {
        QFETCH(int, reponse);
        QFETCH(QStringList, dialogues);
        QFETCH(bool, enregistree);
        QTemporaryDir dossier;
        Programme p(dossier.path());
        p.remplir();
        p.general.ListeEnregistree = false;
        p.dialogues.reponses = {reponse};

        p.commandes.Ouvrir();

        QCOMPARE(p.dialogues.messages.size(), 1);
        QCOMPARE(p.general.DerniereReponse, reponse);
        QCOMPARE(p.dialogues.titresFichiers, dialogues);
        QCOMPARE(p.general.ListeEnregistree, enregistree);
        QCOMPARE(p.general.catalogue.nombreFiches(), 2);
    }

    // Each row is file content that must fail to open with exactly one error message. titre is the
    // message title expected.
    void ouvrirEchecs_data() {
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<QString>("titre"); // "" when either failure message will do
        QTest::newRow("fichier absent") << Absent << TitreErreurOuverture;
        QTest::newRow("texte etranger")
            << QByteArray("Bonjour\r\nCeci n'est pas un catalogue\r\n") << TitreFormat;
        // The header check is case-sensitive: a lower-case header counts as an unknown format.
        QTest::newRow("en-tete en minuscules")
            << Conteneur("cartulane 1.1\r\n[Fichiers]\r\n") << TitreFormat;
        // A folder line with no '*' passes the header check but fails later, as an open error.
        QTest::newRow("dossier sans etoile")
            << Conteneur("Cartulane 1.1\r\nD : /m*D*[Racine]\r\nsans etoile\r\n[Fichiers]\r\n")
            << TitreErreurOuverture;
        // "/m/a/b" names a parent "/m/a" that was never declared.
        QTest::newRow("parent absent")
            << Conteneur("Cartulane 1.1\r\nD : /m*D*[Racine]\r\nD : /m/a/b*b\r\n[Fichiers]\r\n")
            << TitreErreurOuverture;
        // The same root key twice is refused as an open error.
        QTest::newRow("cle en double")
            << Conteneur(
                   "Cartulane 1.1\r\nD : /m*D*[Racine]\r\nD : /m*D*[Racine]\r\n[Fichiers]\r\n")
            << TitreErreurOuverture;
        // The two remaining rows start from a real container of 20 folders and 400 records and
        // damage it. Either failure title is accepted for them.
        const QByteArray complet = Conteneur(TexteCatalogue(20, 400));
        // Only the first half of the bytes is kept.
        QTest::newRow("conteneur tronque") << complet.left(complet.size() / 2) << QString();
        // The first four bytes are replaced and only the next 64 are kept.
        QTest::newRow("longueur absurde")
            << QByteArray("\xff\xff\xff\x7f") + complet.mid(4, 64) << QString();
        QTest::newRow("fichier vide") << QByteArray() << QString();
    }
    // Common checks for every broken file: one error message, the busy state ended, the title
    // unchanged, and the file left as it was.
    void ouvrirEchecs() {
        QFETCH(QByteArray, contenu);
        QFETCH(QString, titre);
        QTemporaryDir dossier;
        Programme p(dossier.path());
        p.remplir();
        const QString chemin = dossier.filePath("essai.ctn");
        // For the missing-file row nothing is written, so the open meets a file that does not
        // exist.
        if (contenu != Absent)
            EcrireFichier(chemin, contenu);
        QSignalSpy titres(&p.commandes, &CommandesFichier::titreChange);
        QList<bool> occupe;
        // Busy states are collected in a plain list so the last value can be checked directly.
        connect(&p.general, &General::etatOccupeChange, this,
                [&](bool etat) { occupe.append(etat); });
        p.dialogues.fichiersOuverts = {chemin};

        p.commandes.Ouvrir();

        QCOMPARE(p.dialogues.messages.size(), 1);
        const DialoguesTest::Message &m = p.dialogues.messages[0];
        if (titre.isEmpty())
            QVERIFY2(m.titre == TitreFormat || m.titre == TitreErreurOuverture,
                     qPrintable(m.titre));
        else
            QCOMPARE(m.titre, titre);
        // The format message has fixed text. The open error names the path chosen.
        QCOMPARE(m.texte, m.titre == TitreFormat ? TexteFormat : "Impossible d'ouvrir " + chemin);
        QCOMPARE(m.icone, Dialogues::Erreur);
        // Only a format failure is checked to leave an empty catalogue. After an open error the
        // catalogue contents are not checked.
        if (m.titre == TitreFormat) {
            QCOMPARE(p.general.catalogue.nombreNoeuds(), 0);
            QCOMPARE(p.general.catalogue.nombreFiches(), 0);
        }
        QVERIFY(!occupe.isEmpty());
        QCOMPARE(occupe.last(), false);
        QVERIFY(titres.isEmpty());
        // Even after a failure, FichierCourant and the first recent file are set to the chosen
        // path.
        QCOMPARE(p.general.FichierCourant, chemin);
        QCOMPARE(p.general.FichiersRecents[0], chemin);
        // Opening never rewrites the file. The missing file is still missing, which is why the
        // comparison is against the Absent marker.
        QCOMPARE(LireFichier(chemin, Absent), contenu);
        QVERIFY(!p.general.OuvertureDirecte);
    }

    // Round trip: Save As, then a new list, then reopen. What was saved must come back as it was.
    void enregistrerPuisOuvrir() {
        QTemporaryDir dossier;
        Programme p(dossier.path());
        p.remplir();
        // List2 is captured before saving so the reopened records can be compared in order.
        const QStringList fiches = p.general.catalogue.List2().toList();
        const QString chemin = dossier.filePath("cd.ctn");
        p.dialogues.fichiersEnregistres = {chemin};
        p.commandes.EnregistrerSous();
        QCOMPARE(p.dialogues.messages.size(), 1);
        QCOMPARE(p.dialogues.messages[0].titre, QStringLiteral("Cartulane - Enregistrement OK"));

        // Clears the catalogue so that everything checked below comes from the file.
        p.commandes.NouvelleListe();
        QSignalSpy titres(&p.commandes, &CommandesFichier::titreChange);
        QSignalSpy statuts(&p.general, &General::statutChange);
        QSignalSpy resumes(&p.general, &General::resumeChange);
        QSignalSpy progression(&p.general, &General::progressionChange);
        QSignalSpy occupe(&p.general, &General::etatOccupeChange);
        p.dialogues.fichiersOuverts = {chemin};
        p.commandes.Ouvrir();

        QCOMPARE(p.dialogues.messages.size(), 1);
        const Catalogue &c = p.general.catalogue;
        QCOMPARE(c.nombreNoeuds(), 2);
        // Node 1 is the Photos folder, and its parent is index 0, the root.
        QCOMPARE(c.noeud(1).cle, QStringLiteral("Disque1 : /media/d/Photos"));
        QCOMPARE(c.noeud(1).parent, 0);
        QCOMPARE(c.List2().toList(), fiches);
        QCOMPARE(p.general.FichierCourant, chemin);
        QCOMPARE(titres.last()[0].toString(), "Cartulane - " + chemin);
        QCOMPARE(statuts.last()[0].toString(), "Fichier [ " + chemin + " ] ouvert");
        // The summary counts records and folders. remplir gave 2 of each.
        QCOMPARE(resumes.last()[0].toString(), QStringLiteral("2 fichiers dans 2 dossiers"));
        QCOMPARE(progression.last()[0].toLongLong(), 0);
        QCOMPARE(occupe.first()[0].toBool(), true);
        QCOMPARE(occupe.last()[0].toBool(), false);
        // No temporary file from FichierTempDe(chemin) may remain after the open.
        QVERIFY(!QFileInfo::exists(FichierTempDe(chemin)));
        QCOMPARE(p.general.FichiersRecents[0], chemin);
    }

    // A catalogue with a root but no records: Save does nothing at all, neither dialog nor message
    // nor busy state, and the list stays unsaved.
    void enregistrerSansFiche() {
        QTemporaryDir dossier;
        Programme p(dossier.path());
        p.general.catalogue.ajouterRacine("D : /m", "D");
        p.general.ListeEnregistree = false;
        QSignalSpy occupe(&p.general, &General::etatOccupeChange);
        p.commandes.Enregistrer();
        QVERIFY(p.dialogues.titresFichiers.isEmpty());
        QVERIFY(p.dialogues.messages.isEmpty());
        QVERIFY(occupe.isEmpty());
        QVERIFY(!p.general.ListeEnregistree);

        // Save As writes folders without records.
        const QString chemin = dossier.filePath("dossiers.ctn");
        p.dialogues.fichiersEnregistres = {chemin};
        // Save As, unlike Save, still writes such a catalogue and confirms it with an information
        // message.
        p.commandes.EnregistrerSous();
        QCOMPARE(p.dialogues.messages.size(), 1);
        QCOMPARE(p.dialogues.messages[0].texte, "Fichier " + chemin + " enregistré");
        QCOMPARE(p.dialogues.messages[0].icone, Dialogues::Information);
        QVERIFY(p.general.ListeEnregistree);
    }

    // A name without any extension gains ".ctn", so that the Open dialog shows it.
    void enregistrerSousExtension_data() {
        // The typed name and the name expected on disk, both relative to the test folder.
        QTest::addColumn<QString>("tape");  // relative to the test folder
        QTest::addColumn<QString>("ecrit"); // the file written
        QTest::newRow("sans extension") << "essai1"
                                        << "essai1.ctn";
        QTest::newRow(".ctn") << "essai1.ctn"
                              << "essai1.ctn";
        QTest::newRow("autre extension") << "essai1.txt"
                                         << "essai1.txt";
        QTest::newRow("deux extensions") << "archive.tar.gz"
                                         << "archive.tar.gz";
        // A trailing dot, a leading dot or two extensions count as an extension already present,
        // so nothing is added.
        QTest::newRow("point final") << "essai1."
                                     << "essai1.";
        QTest::newRow("nom caché") << ".essai"
                                   << ".essai";
        // The dot in the folder "v1.2" is ignored: only the file name decides, so ".ctn" is added.
        QTest::newRow("point dans le dossier") << "v1.2/essai"
                                               << "v1.2/essai.ctn";
    }
    // One Save As per row. The test folder gets a "v1.2" subfolder first, for the last row.
    void enregistrerSousExtension() {
        QFETCH(QString, tape);
        QFETCH(QString, ecrit);
        QTemporaryDir dossier;
        QVERIFY(QDir(dossier.path()).mkdir("v1.2"));
        Programme p(dossier.path());
        p.remplir();
        p.general.ListeEnregistree = false;
        p.dialogues.fichiersEnregistres = {dossier.filePath(tape)};
        p.commandes.EnregistrerSous();
        // The dialog is given "ctn" as its default extension.
        QCOMPARE(p.dialogues.extensionsFichiers, QStringList{"ctn"});
        const QString chemin = dossier.filePath(ecrit);
        QCOMPARE(p.general.FichierCourant, chemin);
        QCOMPARE(p.general.FichiersRecents[0], chemin);
        QCOMPARE(p.dialogues.messages.size(), 1);
        QCOMPARE(p.dialogues.messages[0].texte, "Fichier " + chemin + " enregistré");
        QVERIFY(LireFichier(chemin, Absent) != Absent);
        // When ".ctn" is added, the typed name itself must not be created.
        QCOMPARE(QFileInfo::exists(dossier.filePath(tape)), tape == ecrit);
        QVERIFY(p.general.ListeEnregistree);
    }

    // The dialog asked about "essai1"; "essai1.ctn" is replaced only after a question.
    void enregistrerSousExtensionRemplace_data() {
        QTest::addColumn<int>("reponse");
        QTest::newRow("oui") << int(Dialogues::RepOui);
        QTest::newRow("non") << int(Dialogues::RepNon);
    }
    // "essai1.ctn" already holds "ancien". Save As is given "essai1", so the overwrite question
    // must come from the code that added the extension.
    void enregistrerSousExtensionRemplace() {
        QFETCH(int, reponse);
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath("essai1.ctn");
        EcrireFichier(chemin, "ancien");
        Programme p(dossier.path());
        p.remplir();
        p.general.FichierCourant = dossier.filePath("avant.ctn");
        p.general.ListeEnregistree = false;
        p.dialogues.fichiersEnregistres = {dossier.filePath("essai1")};
        p.dialogues.reponses = {reponse};
        QSignalSpy occupe(&p.general, &General::etatOccupeChange);
        p.commandes.EnregistrerSous();
        QVERIFY(!p.dialogues.messages.isEmpty());
        const DialoguesTest::Message &m = p.dialogues.messages[0];
        QCOMPARE(m.titre, QStringLiteral("Cartulane - Enregistrer sous"));
        // The question names the file with its ".ctn" added, not the name typed.
        QCOMPARE(m.texte, "Le fichier " + chemin + " existe déjà.\nVoulez-vous le remplacer ?");
        QCOMPARE(m.icone, Dialogues::Exclamation);
        QCOMPARE(m.boutons, Dialogues::OuiNon);
        const bool remplace = reponse == Dialogues::RepOui;
        // "Non" keeps the old bytes, the previous FichierCourant and the unsaved state. "Oui"
        // replaces all three.
        QCOMPARE(LireFichier(chemin) == "ancien", !remplace);
        QCOMPARE(p.general.ListeEnregistree, remplace);
        QCOMPARE(p.general.FichierCourant, remplace ? chemin : dossier.filePath("avant.ctn"));
        QCOMPARE(occupe.last()[0].toBool(), false);
        // Neither answer creates the bare name "essai1".
        QVERIFY(!QFileInfo::exists(dossier.filePath("essai1")));
    }

    // Save with no current file opens Save As. Nothing is scripted for it, so it is cancelled.
    void enregistrerJamaisEnregistre() {
        QTemporaryDir dossier;
        Programme p(dossier.path());
        p.remplir();
        p.general.ListeEnregistree = false;
        QSignalSpy occupe(&p.general, &General::etatOccupeChange);

        p.commandes.Enregistrer();

        // Save As is shown with an empty title and the ".ctn" filter.
        QCOMPARE(p.dialogues.titresFichiers, QStringList{QString()});
        QCOMPARE(p.dialogues.filtresFichiers, QStringList{Filtre});
        QVERIFY(p.general.ListeEnregistree);
        QCOMPARE(p.general.FichierCourant, QString());
        QCOMPARE(occupe.last()[0].toBool(), false);
        // A cancelled Save As writes no recent-files file.
        QVERIFY(!QFileInfo::exists(CheminRecPathOpt(dossier.path())));
        // Cancelling the dialog counts as saved: closing asks nothing.
        QVERIFY(p.commandes.DemandeFermeture());
        QVERIFY(p.dialogues.messages.isEmpty());
    }

    // Save to a known path: confirmation message, title set to that path, busy state on then off,
    // and no temporary file left behind.
    void enregistrerReussi() {
        QTemporaryDir dossier;
        Programme p(dossier.path());
        p.remplir();
        const QString chemin = dossier.filePath("cd.ctn");
        p.general.FichierCourant = chemin;
        p.general.ListeEnregistree = false;
        QSignalSpy titres(&p.commandes, &CommandesFichier::titreChange);
        QSignalSpy occupe(&p.general, &General::etatOccupeChange);

        p.commandes.Enregistrer();

        QCOMPARE(p.dialogues.messages.size(), 1);
        const DialoguesTest::Message &m = p.dialogues.messages[0];
        QCOMPARE(m.titre, QStringLiteral("Cartulane - Enregistrement OK"));
        QCOMPARE(m.texte, "Fichier " + chemin + " enregistré");
        QCOMPARE(m.icone, Dialogues::Information);
        QCOMPARE(titres.last()[0].toString(), "Cartulane - " + chemin);
        QVERIFY(p.general.ListeEnregistree);
        QCOMPARE(occupe.first()[0].toBool(), true);
        QCOMPARE(occupe.last()[0].toBool(), false);
        QVERIFY(QFileInfo::exists(chemin));
        // The temporary file used while writing must be gone once the save succeeds.
        QVERIFY(!QFileInfo::exists(FichierTempDe(chemin)));
        // Save does not touch the recent files; Save As does.
        QVERIFY(!QFileInfo::exists(CheminRecPathOpt(dossier.path())));
    }

    // Another program changed the catalogue file since the window read it: a save asks
    // first. "Non" keeps the other program's file and the catalogue in memory, also when
    // closing; "Oui" overwrites it; a later save of the window's own file asks nothing.
    void enregistrerApresChangementExterieur() {
        QTemporaryDir dossier;
        Programme p(dossier.path());
        const QString chemin = dossier.filePath("partage.ctn");
        // The window opens a 2-folder, 5-record file directly by path. The file is then
        // overwritten from outside with 3 folders and 9 records.
        EcrireFichier(chemin, Conteneur(TexteCatalogue(2, 5)));
        p.commandes.Ouvrir(chemin);
        QCOMPARE(p.general.catalogue.nombreFiches(), 5);
        const QByteArray autre = Conteneur(TexteCatalogue(3, 9));
        EcrireFichier(chemin, autre);
        p.general.ListeEnregistree = false;
        const QString question =
            "Le fichier " + chemin +
            " a été modifié par un autre programme depuis son ouverture.\nL'enregistrer quand "
            "même et remplacer ces modifications ?";

        // Emptied so that the counts below cover only this save.
        p.dialogues.messages.clear();
        p.dialogues.reponses = {Dialogues::RepNon};
        QSignalSpy occupe(&p.general, &General::etatOccupeChange);
        // "Non" to the overwrite question: the other program's bytes stay, the list stays unsaved
        // and the 5 records stay in memory.
        p.commandes.Enregistrer();
        QCOMPARE(p.dialogues.messages.size(), 1);
        QCOMPARE(p.dialogues.messages[0].titre, QStringLiteral("Cartulane - Fichier modifié"));
        QCOMPARE(p.dialogues.messages[0].texte, question);
        QCOMPARE(p.dialogues.messages[0].boutons, Dialogues::OuiNon);
        QCOMPARE(LireFichier(chemin), autre);
        QVERIFY(!p.general.ListeEnregistree);
        QCOMPARE(p.general.catalogue.nombreFiches(), 5);
        QCOMPARE(occupe.last()[0].toBool(), false);

        // Closing: save, then "Non" to the overwrite: the window stays open.
        p.dialogues.messages.clear();
        // Closing uses both answers in turn: "Oui" to saving, then "Non" to overwriting. The close
        // is refused, so nothing is lost.
        p.dialogues.reponses = {Dialogues::RepOui, Dialogues::RepNon};
        QVERIFY(!p.commandes.DemandeFermeture());
        QCOMPARE(p.dialogues.messages.size(), 2);
        QCOMPARE(p.dialogues.messages[1].texte, question);
        QCOMPARE(LireFichier(chemin), autre);

        p.dialogues.messages.clear();
        p.dialogues.reponses = {Dialogues::RepOui};
        // "Oui" to the overwrite: the file is replaced and a confirmation follows the question.
        p.commandes.Enregistrer();
        QCOMPARE(p.dialogues.messages.size(), 2);
        QCOMPARE(p.dialogues.messages[0].texte, question);
        QCOMPARE(p.dialogues.messages[1].titre, QStringLiteral("Cartulane - Enregistrement OK"));
        QVERIFY(p.general.ListeEnregistree);
        QVERIFY(LireFichier(chemin) != autre);

        p.dialogues.messages.clear();
        // Once the window has written the file itself, the next save no longer sees an outside
        // change and asks nothing.
        p.commandes.Enregistrer();
        QCOMPARE(p.dialogues.messages.size(), 1);
        QCOMPARE(p.dialogues.messages[0].titre, QStringLiteral("Cartulane - Enregistrement OK"));
    }

    // A catalogue whose text the file format cannot carry: refused with its own message
    // before the file is touched (the limit lowered to a few bytes here).
    void enregistrerTexteTropLong() {
        QTemporaryDir dossier;
        Programme p(dossier.path());
        p.remplir();
        const QString chemin = dossier.filePath("cd.ctn");
        EcrireFichier(chemin, "ancien");
        p.general.FichierCourant = chemin;
        p.general.ListeEnregistree = false;
        QSignalSpy occupe(&p.general, &General::etatOccupeChange);
        // Lowers the limit only around this one call. It is restored before any QCOMPARE, because
        // a failing check returns from the test and would otherwise leave the small limit for the
        // tests that follow.
        DefinirLongueurTexteMax(100);
        p.commandes.Enregistrer();
        DefinirLongueurTexteMax(kLongueurConteneurMax);

        QCOMPARE(p.dialogues.messages.size(), 1);
        const DialoguesTest::Message &m = p.dialogues.messages[0];
        QCOMPARE(m.titre, QStringLiteral("Cartulane - Erreur Enregistrement"));
        QCOMPARE(m.texte, "Impossible d'enregistrer " + chemin +
                              "\nLe catalogue est trop volumineux pour un fichier Cartulane (2 Go "
                              "de texte au plus).");
        QCOMPARE(m.icone, Dialogues::Erreur);
        QVERIFY(!p.general.ListeEnregistree);
        QCOMPARE(occupe.last()[0].toBool(), false);
        // The refusal happens before the file is opened for writing: the old bytes remain and no
        // temporary file is created.
        QCOMPARE(LireFichier(chemin), QByteArray("ancien"));
        QVERIFY(!QFileInfo::exists(FichierTempDe(chemin)));
        QCOMPARE(p.general.catalogue.nombreFiches(), 2);
    }

    // The folder and the old file are read-only: the message, and the old file whole.
    void enregistrerDossierEnLectureSeule() {
        QTemporaryDir racine;
        // Owner write is kept on the outer folder so that "listes" can be created inside it.
        QVERIFY(QFile::setPermissions(racine.path(), LectureSeule | QFileDevice::WriteOwner));
        const QString dossier = racine.filePath("listes");
        QVERIFY(QDir().mkpath(dossier));
        const QString chemin = dossier + "/cd.ctn";
        const QByteArray ancien = Conteneur(TexteCatalogue(2, 3));
        EcrireFichier(chemin, ancien);
        // The old file becomes read-only, and just below its folder loses write permission. No new
        // entry can then be made beside cd.ctn.
        QVERIFY(QFile::setPermissions(chemin, QFileDevice::ReadOwner | QFileDevice::ReadOther |
                                                  QFileDevice::ReadGroup));
        QVERIFY(QFile::setPermissions(dossier, LectureSeule));

        // A separate writable folder for the settings, so only the catalogue folder is read-only.
        QTemporaryDir parametres;
        QVERIFY(QFile::setPermissions(parametres.path(), QFileDevice::Permissions(0x7777)));
        Programme p(parametres.path());
        p.remplir();
        p.general.FichierCourant = chemin;
        p.general.ListeEnregistree = false;
        QSignalSpy occupe(&p.general, &General::etatOccupeChange);
        QSignalSpy titres(&p.commandes, &CommandesFichier::titreChange);
        {
            // Both saves run while sansDroits exists. The checks run after its scope ends.
            SansDroitsAdministrateur sansDroits;
            p.commandes.Enregistrer();
            p.dialogues.fichiersEnregistres = {dossier + "/autre.ctn"};
            p.commandes.EnregistrerSous();
        }

        // One error for Save to cd.ctn and one for Save As to autre.ctn, both with the read-only
        // text.
        QCOMPARE(p.dialogues.messages.size(), 2);
        const DialoguesTest::Message &m = p.dialogues.messages[0];
        QCOMPARE(m.titre, QStringLiteral("Cartulane - Erreur Enregistrement"));
        QCOMPARE(m.texte,
                 "Impossible d'enregistrer " + chemin + "\nFichier en lecture seule ou absent.");
        QCOMPARE(m.icone, Dialogues::Erreur);
        QCOMPARE(p.dialogues.messages[1].texte,
                 "Impossible d'enregistrer " + dossier +
                     "/autre.ctn\nFichier en lecture seule ou absent.");
        QVERIFY(!p.general.ListeEnregistree);
        QCOMPARE(occupe.last()[0].toBool(), false);
        QVERIFY(titres.isEmpty());
        QCOMPARE(LireFichier(chemin, Absent), ancien);
        // Hidden files are listed too, so a leftover temporary file would show up here.
        QCOMPARE(QDir(dossier).entryList(QDir::Files | QDir::Hidden), QStringList{"cd.ctn"});
        // Gives write permission back to the folder so that QTemporaryDir can delete its contents
        // when the test ends.
        QFile::setPermissions(dossier, LectureSeule | QFileDevice::WriteOwner);
    }

    // Rows for DemandeFermeture. ferme is its expected return value and messages counts the
    // dialogs shown.
    void fermeture_data() {
        QTest::addColumn<bool>("enregistree");
        QTest::addColumn<int>("reponse");
        QTest::addColumn<QString>("fichier"); // relative to the test folder; "" = never saved
        QTest::addColumn<bool>("ferme");
        QTest::addColumn<int>("messages");
        QTest::newRow("rien a enregistrer") << true << 0 << "a.ctn" << true << 0;
        QTest::newRow("annuler") << false << int(Dialogues::RepAnnuler) << "a.ctn" << false << 1;
        // "Non" closes without saving.
        QTest::newRow("non") << false << int(Dialogues::RepNon) << "a.ctn" << true << 1;
        QTest::newRow("oui, enregistrer sous annule")
            << false << int(Dialogues::RepOui) << "" << true << 1;
        // The save asked for failed: the window stays so that nothing is lost.
        QTest::newRow("oui, echec")
            << false << int(Dialogues::RepOui) << "absent/a.ctn" << false << 2;
    }
    void fermeture() {
        QFETCH(bool, enregistree);
        QFETCH(int, reponse);
        QFETCH(QString, fichier);
        QFETCH(bool, ferme);
        QFETCH(int, messages);
        QTemporaryDir dossier;
        Programme p(dossier.path());
        p.remplir();
        const QString courant = fichier.isEmpty() ? QString() : dossier.filePath(fichier);
        p.general.FichierCourant = courant;
        p.general.ListeEnregistree = enregistree;
        p.dialogues.reponses = {reponse};

        // The return value says whether the window may close.
        QCOMPARE(p.commandes.DemandeFermeture(), ferme);
        QCOMPARE(p.dialogues.messages.size(), messages);
        // No row may leave a file in the test folder: neither a catalogue nor a recent-files file.
        QCOMPARE(QDir(dossier.path()).entryList(QDir::Files), QStringList());
    }

    // "Oui" with a current file saves it, then the close goes ahead.
    void fermetureOuiEnregistre() {
        QTemporaryDir dossier;
        Programme p(dossier.path());
        p.remplir();
        const QString chemin = dossier.filePath("a.ctn");
        p.general.FichierCourant = chemin;
        p.general.ListeEnregistree = false;
        p.dialogues.reponses = {Dialogues::RepOui};
        QVERIFY(p.commandes.DemandeFermeture());
        QCOMPARE(p.dialogues.messages.size(), 2);
        QCOMPARE(p.dialogues.messages[1].titre, QStringLiteral("Cartulane - Enregistrement OK"));
        QVERIFY(QFileInfo::exists(chemin));
    }

    // Rows for CheminLigneCommande: the raw argument and the path expected from it.
    void cheminLigneCommande_data() {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("chemin");
        QTest::newRow("vide") << ""
                              << "";
        QTest::newRow("espaces") << "   "
                                 << "";
        QTest::newRow("guillemets vides") << "\"\""
                                          << "";
        // A lone quote gives an empty path.
        QTest::newRow("guillemet seul") << "\""
                                        << "";
        QTest::newRow("espaces entre guillemets") << "\"  \""
                                                  << "";
        // Spaces outside the quotes are dropped first, then the quotes. Spaces inside the path are
        // kept.
        QTest::newRow("entre guillemets et espaces") << "  \"D:\\cd 1.ctn\"  "
                                                     << "D:\\cd 1.ctn";
        QTest::newRow("sans guillemets") << "/home/u/cd 1.ctn"
                                         << "/home/u/cd 1.ctn";
        QTest::newRow("entre guillemets") << "\"/home/u/cd 1.ctn\""
                                          << "/home/u/cd 1.ctn";
        QTest::newRow("un caractere") << "x"
                                      << "x";
        // With a quote on one side only, the argument is kept as it is, quote included.
        QTest::newRow("guillemet d'un cote") << "\"/home/u/a.ctn"
                                             << "\"/home/u/a.ctn";
    }
    // CheminLigneCommande is a free function, so it is tested without a Programme.
    void cheminLigneCommande() {
        QFETCH(QString, argument);
        QFETCH(QString, chemin);
        QCOMPARE(CheminLigneCommande(argument), chemin);
    }

    void ouvertureLigneCommande() {
        QTemporaryDir dossier;
        Programme p(dossier.path());
        // A blank argument does nothing: no message and no recent-files file.
        p.commandes.OuvertureLigneCommande("  ");
        QVERIFY(p.dialogues.messages.isEmpty());
        QVERIFY(!QFileInfo::exists(CheminRecPathOpt(dossier.path())));

        // A missing file: silent, yet listed among the recent files.
        const QString absent = dossier.filePath("absent 1.ctn");
        QList<bool> directe;
        // Records OuvertureDirecte as it stands at each busy-state change, to see it set during
        // the open.
        connect(&p.general, &General::etatOccupeChange, this,
                [&](bool) { directe.append(p.general.OuvertureDirecte); });
        // A missing file opened this way shows no error, yet becomes FichierCourant and the first
        // recent file.
        p.commandes.OuvertureLigneCommande('"' + absent + '"');
        QVERIFY(p.dialogues.messages.isEmpty());
        QVERIFY(p.dialogues.titresFichiers.isEmpty());
        QCOMPARE(p.general.FichierCourant, absent);
        QCOMPARE(p.general.FichiersRecents[0], absent);
        QVERIFY(!directe.isEmpty());
        // OuvertureDirecte is true when the open starts and false again once it ends.
        QCOMPARE(directe.first(), true);
        QVERIFY(!p.general.OuvertureDirecte);

        // A relative path names the file from the current folder.
        const QString precedent = QDir::currentPath();
        // Moves into the test folder so that the relative name "cd.ctn" resolves there.
        QVERIFY(QDir::setCurrent(dossier.path()));
        const QString chemin = dossier.filePath("cd.ctn");
        EcrireFichier(chemin, Conteneur(TexteCatalogue(3, 5)));
        p.commandes.OuvertureLigneCommande("cd.ctn");
        // The current folder is restored straight after the call, before any check can return from
        // the test while the process is still inside the temporary folder.
        QDir::setCurrent(precedent);
        QCOMPARE(p.general.FichierCourant, chemin);
        QCOMPARE(p.general.catalogue.nombreFiches(), 5);
        QVERIFY(p.dialogues.messages.isEmpty());

        // A wrong header is still told.
        const QString etranger = dossier.filePath("lettre.ctn");
        EcrireFichier(etranger, "Cher ami,\r\n");
        // Unlike a missing file, a wrong header still shows the format message.
        p.commandes.OuvertureLigneCommande(etranger);
        QCOMPARE(p.dialogues.messages.size(), 1);
        QCOMPARE(p.dialogues.messages[0].titre, TitreFormat);
    }

    // Cancels a large read while it runs: folders are all read, records only in part, and nothing
    // else is written.
    void annulerPendantLecture() {
        QTemporaryDir dossier;
        Programme p(dossier.path());
        const int dossiers = 30;
        const int fiches = 3000;
        const QString chemin = dossier.filePath("grand.ctn");
        EcrireFichier(chemin, Conteneur(TexteCatalogue(dossiers, fiches)));
        // The slice duration is set to 0 before the read starts.
        p.general.contexte().definirDureeTranche(0);
        // Cancels on the first "Lecture des fichiers" status. The traitementActif check keeps
        // later statuses from calling Annuler again once processing has stopped.
        connect(&p.general, &General::statutChange, this, [&](const QString &statut) {
            if (p.general.traitementActif() && statut.startsWith("Lecture des fichiers"))
                p.general.Annuler();
        });
        QSignalSpy titres(&p.commandes, &CommandesFichier::titreChange);
        QList<bool> occupe;
        connect(&p.general, &General::etatOccupeChange, this,
                [&](bool etat) { occupe.append(etat); });

        p.commandes.Ouvrir(chemin);

        QVERIFY(p.dialogues.messages.isEmpty());
        // Exactly one busy period, and no message even though the read was cancelled.
        QCOMPARE(occupe, (QList<bool>{true, false}));
        QVERIFY(titres.isEmpty());
        // Every folder line, plus the root, was read before the cancel: 30 + 1 nodes.
        QCOMPARE(p.general.catalogue.nombreNoeuds(), dossiers + 1);
        // Some records were dropped, proving the read stopped early.
        QVERIFY(p.general.catalogue.nombreFiches() < fiches);
        // Reading leaves nothing beside the catalogue, cancelled or not.
        QCOMPARE(QDir(dossier.path()).entryList({"grand.ctn*"}, QDir::Files),
                 QStringList{"grand.ctn"});
    }

    // Changes dropped at the open's question, then the reading cancelled: what is left
    // came from the file alone, so closing asks nothing and cannot write it over the file.
    void fermerApresLectureAnnulee() {
        // remplir plus an unsaved state means Open asks first. "Non" drops those changes.
        QTemporaryDir dossier;
        Programme p(dossier.path());
        p.remplir();
        p.general.ListeEnregistree = false;
        const int fiches = 3000;
        const QString chemin = dossier.filePath("grand.ctn");
        const QByteArray contenu = Conteneur(TexteCatalogue(30, fiches));
        EcrireFichier(chemin, contenu);
        p.general.contexte().definirDureeTranche(0);
        connect(&p.general, &General::statutChange, this, [&](const QString &statut) {
            if (p.general.traitementActif() && statut.startsWith("Lecture des fichiers"))
                p.general.Annuler();
        });
        p.dialogues.reponses = {Dialogues::RepNon};

        // Same cancel as in annulerPendantLecture, set up by the statusChange hook above.
        p.commandes.Ouvrir(chemin);
        QVERIFY(p.general.catalogue.nombreFiches() < fiches);

        p.dialogues.reponses = {Dialogues::RepOui};
        // "Oui" is scripted, yet no save question comes: the partly read catalogue is treated as
        // saved.
        QVERIFY(p.commandes.DemandeFermeture());
        QCOMPARE(p.dialogues.messages.size(), 1); // the question before the open only
        // The file on disk still holds exactly what was written before the open.
        QCOMPARE(LireFichier(chemin, Absent), contenu);
    }
};

// Generates main() for this test class. The moc include below is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_MAIN(TestCommandesFichier)
#include "tst_commandes_fichier.moc"
