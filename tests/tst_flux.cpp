#include "catalogue/catalogue_file.h"
#include "catalogue/container.h"
#include "catalogue/contexte.h"
#include "catalogue/flux_catalogue.h"
#include "catalogue/model.h"
#include "scan/walker.h"
#include "support/Fichiers.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

namespace {

// Yields at every step (the most interleaving a walk can give) and feeds the stream there.
class ContexteFlux : public Contexte {
public:
    explicit ContexteFlux(qint64 tranche = 0) {
        TraitementActif = true;
        definirDureeTranche(tranche);
    }
    std::function<void()> aChaqueCession;

protected:
    void traiterEvenements() override {
        if (aChaqueCession)
            aChaqueCession();
    }
};

void Creer(const QString &chemin, const QByteArray &octets = "x") {
    QVERIFY(QDir().mkpath(QFileInfo(chemin).path()));
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(octets), octets.size());
}

// A folder tree: nested folders, a hidden file, and the given names (a trailing "/" makes
// a folder) in the folder "noms", listed after the rest.
void Arbre(const QString &racine, const QStringList &noms) {
    Creer(racine + "/lisezmoi.txt", QByteArray(1536, 'a'));
    Creer(racine + "/.cache", "b");
    for (int i = 0; i < 30; ++i)
        Creer(racine + QStringLiteral("/Photos/%1/img%2.jpg").arg(i % 4).arg(i),
              QByteArray(100 * i, 'c'));
    QVERIFY(QDir().mkpath(racine + "/Vide"));
    for (const QString &nom : noms) {
        if (nom.endsWith('/'))
            QVERIFY(QDir().mkpath(racine + "/noms/" + nom));
        else
            Creer(racine + "/noms/" + nom);
    }
}

OptionsAjout Options(const QString &nom, const QString &chemin) {
    OptionsAjout o;
    o.NomSource = nom;
    o.DernierChemin = chemin;
    o.locale = QLocale(QLocale::French, QLocale::France);
    return o;
}

// Adds the folder to the catalogue while a stream follows it, feeding it at each yield;
// with direct, the new records go to the stream instead of the catalogue, as the command
// line gives them. Returns the stream's verdict after the walk.
bool AjouterEnFlux(Catalogue &catalogue, FluxCatalogue &flux, const QString &nom,
                   const QString &chemin, qint64 tranche = 0, bool direct = false) {
    ContexteFlux contexte(tranche);
    contexte.aChaqueCession = [&flux] { flux.alimenter(); };
    OptionsAjout options = Options(nom, chemin);
    if (direct)
        options.recepteurFiches = [&](QByteArrayView fiche) {
            if (!flux.fiche(fiche))
                catalogue.ajouterFicheUtf8(fiche);
        };
    const BilanAjout bilan = AjoutSource(catalogue, contexte, options);
    contexte.aChaqueCession = nullptr;
    if (bilan.resultat != ResultatAjout::Termine)
        return false;
    return flux.cloturer();
}

// The catalogue a plain add of the sources gives, without any stream.
void AjouterSansFlux(Catalogue &catalogue, const QString &nom, const QString &chemin) {
    ContexteFlux contexte;
    QCOMPARE(AjoutSource(catalogue, contexte, Options(nom, chemin)).resultat,
             ResultatAjout::Termine);
}

QByteArray EcritureNormale(const Catalogue &catalogue, const QString &chemin) {
    ContexteFlux contexte;
    return EcrireCatalogue(catalogue, chemin, contexte) ? LireFichier(chemin) : QByteArray();
}

QStringList Contenu(const QString &dossier) {
    return QDir(dossier).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TestFlux : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qputenv("TZ", "Europe/Paris"); }

    // The streamed file equals EcrireCatalogue's for a plain add of the same folders, byte
    // for byte, over a real walk; with the records given to the stream (direct) or not.
    void fluxEgalEcriture_data() {
        QTest::addColumn<QStringList>("avant"); // names of a source already there, if any
        QTest::addColumn<QStringList>("noms");
        QTest::addColumn<qint64>("tranche");
        QTest::addColumn<bool>("direct");
        const QStringList aucun;
        for (const bool direct : {false, true}) {
            const char *suffixe = direct ? " (fiches au flux)" : "";
            QTest::addRow("ascii%s", suffixe)
                << aucun << QStringList{"a.txt", "b/"} << qint64(0) << direct;
            QTest::addRow("windows-1252%s", suffixe)
                << aucun << QStringList{"Été/", "€uro.txt", "œuvre ÿ.txt"} << qint64(0) << direct;
            // A folder: its line comes before every record.
            QTest::addRow("utf-8 dès le premier accent%s", suffixe)
                << aucun << QStringList{"Főtanúsítvány/", "été.txt", "Ã©.txt"} << qint64(0)
                << direct;
            QTest::addRow("catalogue existant%s", suffixe)
                << QStringList{"Déjà là/", "ça.txt"} << QStringList{"Été/", "où.txt"} << qint64(0)
                << direct;
            QTest::addRow("tout à la fin%s", suffixe)
                << QStringList{"Déjà là/", "ça.txt"} << QStringList{"Été/", "où.txt"}
                << qint64(60000) << direct;
            QTest::addRow("catalogue existant en utf-8%s", suffixe)
                << QStringList{"ŝ/"} << QStringList{"Été/", "ça.txt"} << qint64(0) << direct;
            // Many folders on three levels, files in most: their records are found while
            // the folder walk still adds nodes, and must come after the last one in order.
            QStringList nombreux;
            for (int i = 0; i < 90; ++i)
                nombreux << (i % 7 == 0
                                 ? QStringLiteral("p%1/q%2/").arg(i % 5).arg(i)
                                 : QStringLiteral("p%1/q%2/f%3.txt").arg(i % 5).arg(i).arg(i));
            QTest::addRow("nombreux dossiers%s", suffixe)
                << aucun << nombreux << qint64(0) << direct;
        }
    }
    void fluxEgalEcriture() {
        QFETCH(QStringList, avant);
        QFETCH(QStringList, noms);
        QFETCH(qint64, tranche);
        QFETCH(bool, direct);
        QTemporaryDir d;
        QVERIFY(d.isValid());
        Arbre(d.filePath("arbre"), noms);
        Catalogue catalogue;
        Catalogue normal;
        if (!avant.isEmpty()) {
            Arbre(d.filePath("avant"), avant);
            AjouterSansFlux(catalogue, "Avant", d.filePath("avant"));
            AjouterSansFlux(normal, "Avant", d.filePath("avant"));
        }
        const qsizetype fichesAvant = catalogue.nombreFiches();
        AjouterSansFlux(normal, "Source", d.filePath("arbre"));
        QVERIFY(normal.nombreFiches() > fichesAvant + 30);

        FluxCatalogue flux(catalogue);
        QVERIFY(AjouterEnFlux(catalogue, flux, "Source", d.filePath("arbre"), tranche, direct));
        QCOMPARE(catalogue.nombreFiches(), direct ? fichesAvant : normal.nombreFiches());
        ContexteFlux contexte;
        const QString enFlux = d.filePath("flux.ctn");
        QCOMPARE(flux.ecrire(enFlux, contexte), FluxCatalogue::Fin::Ecrit);
        const QByteArray attendu = EcritureNormale(normal, d.filePath("normal.ctn"));
        QVERIFY(!attendu.isEmpty());
        QCOMPARE(LireFichier(enFlux), attendu);
        QCOMPARE(Contenu(d.path()), (QStringList{"flux.ctn", "normal.ctn"}));
    }

    // The text cannot stay as EcrireCatalogue would write it: the stream is dropped and
    // nothing is written. The records it took go back to the catalogue, in their order.
    void abandonApresMarche_data() {
        QTest::addColumn<QStringList>("avant");
        QTest::addColumn<QStringList>("noms");
        QTest::addColumn<bool>("direct");
        for (const bool direct : {false, true}) {
            const char *suffixe = direct ? " (fiches au flux)" : "";
            // "Été" chooses Windows-1252 first; "ő" then does not fit.
            QTest::addRow("hors de Windows-1252%s", suffixe)
                << QStringList() << QStringList{"Été/", "ő.txt"} << direct;
            // Records already taken, some of them beyond ASCII, when "ő" comes.
            QTest::addRow("hors de Windows-1252 après des fiches%s", suffixe)
                << QStringList() << QStringList{"à.txt", "zz/ő.txt"} << direct;
            QTest::addRow("hors de Windows-1252 après un catalogue%s", suffixe)
                << QStringList{"Déjà là/", "ça.txt"} << QStringList{"ő.txt"} << direct;
            // The Windows-1252 bytes of "Ã©" read back as UTF-8.
            QTest::addRow("relu en UTF-8%s", suffixe)
                << QStringList() << QStringList{"Ã©.txt"} << direct;
        }
    }
    void abandonApresMarche() {
        QFETCH(QStringList, avant);
        QFETCH(QStringList, noms);
        QFETCH(bool, direct);
        QTemporaryDir d;
        QVERIFY(d.isValid());
        Arbre(d.filePath("arbre"), noms);
        Catalogue catalogue;
        Catalogue normal;
        if (!avant.isEmpty()) {
            Arbre(d.filePath("avant"), avant);
            AjouterSansFlux(catalogue, "Avant", d.filePath("avant"));
            AjouterSansFlux(normal, "Avant", d.filePath("avant"));
        }
        AjouterSansFlux(normal, "Source", d.filePath("arbre"));
        FluxCatalogue flux(catalogue);
        QVERIFY(!AjouterEnFlux(catalogue, flux, "Source", d.filePath("arbre"), 0, direct));
        QVERIFY(!flux.actif());
        QVERIFY(!flux.fichesPerdues());
        QCOMPARE(catalogue.List2().toList(), normal.List2().toList());
        ContexteFlux contexte;
        QCOMPARE(flux.ecrire(d.filePath("flux.ctn"), contexte), FluxCatalogue::Fin::Abandonne);
        QVERIFY(Contenu(d.path()).isEmpty());
        // The usual save writes it in UTF-8.
        const QByteArray octets = EcritureNormale(catalogue, d.filePath("normal.ctn"));
        QVERIFY(!octets.isEmpty());
        Catalogue relu;
        QCOMPARE(LireCatalogue(relu, d.filePath("normal.ctn"), contexte), ResultatLecture::Ok);
        QCOMPARE(relu.List2().toList(), catalogue.List2().toList());
    }

    // Records handed to a receiver come in the catalogue's order, whether those found during
    // the folder walk wait in a temporary file or, without a temporary folder, in memory.
    void recepteurSansDossierTemporaire() {
        QTemporaryDir d;
        QVERIFY(d.isValid());
        QStringList noms;
        for (int i = 0; i < 40; ++i)
            noms << QStringLiteral("p%1/q%2/f%3.txt").arg(i % 3).arg(i).arg(i);
        Arbre(d.filePath("arbre"), noms);
        Catalogue normal;
        AjouterSansFlux(normal, "Source", d.filePath("arbre"));
        // A file where the temporary folder should be: nothing can be made there, even by root.
        Creer(d.filePath("fichier"));
        const QByteArray tmpdir = qgetenv("TMPDIR");
        for (const bool sansTemporaire : {false, true}) {
            if (sansTemporaire)
                qputenv("TMPDIR", QFile::encodeName(d.filePath("fichier")));
            Catalogue catalogue;
            QStringList recues;
            OptionsAjout options = Options("Source", d.filePath("arbre"));
            options.recepteurFiches = [&](QByteArrayView fiche) {
                recues.append(QString::fromUtf8(fiche));
            };
            ContexteFlux contexte;
            // Each yield leaves the thread that examines the files time to give folders back:
            // their records are then found while the folder walk still adds nodes.
            contexte.aChaqueCession = [] { QThread::msleep(1); };
            const BilanAjout bilan = AjoutSource(catalogue, contexte, options);
            if (tmpdir.isNull())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", tmpdir);
            QCOMPARE(bilan.resultat, ResultatAjout::Termine);
            QCOMPARE(catalogue.nombreFiches(), 0);
            QCOMPARE(catalogue.nombreNoeuds(), normal.nombreNoeuds());
            QCOMPARE(recues, normal.List2().toList());
        }
    }

    // Changes an add never makes, made by hand between feeds.
    void abandonSurChangement_data() {
        QTest::addColumn<int>("cas");
        QTest::addColumn<bool>("garde");
        QTest::newRow("dossier après les fiches") << 0 << false;
        QTest::newRow("dossier avant le premier envoi des fiches") << 1 << true;
        QTest::newRow("fiche existante retirée") << 2 << false;
        QTest::newRow("dossier retiré") << 3 << false;
        QTest::newRow("fiche envoyée retirée") << 4 << false;
        QTest::newRow("annulation") << 5 << false;
    }
    void abandonSurChangement() {
        QFETCH(int, cas);
        QFETCH(bool, garde);
        Catalogue c;
        QVERIFY(c.ajouterRacine("S : /r", "S"));
        QVERIFY(c.ajouterEnfant("S : /r", "S : /r/a", "a"));
        c.ajouterFiche("S : /r/a/un*1*d");
        c.ajouterFiche("S : /r/a/deux*2*d");
        FluxCatalogue flux(c);
        QVERIFY(c.ajouterEnfant("S : /r", "S : /r/b", "b"));
        flux.alimenter();
        switch (cas) {
        case 0:
            c.ajouterFiche("S : /r/b/trois*3*d");
            flux.alimenter();
            QVERIFY(c.ajouterEnfant("S : /r", "S : /r/c", "c"));
            break;
        case 1:
            c.ajouterFiche("S : /r/b/trois*3*d");
            QVERIFY(c.ajouterEnfant("S : /r", "S : /r/c", "c"));
            break;
        case 2:
            c.supprimerFiche(0);
            break;
        case 3:
            c.supprimerNoeud(c.indexNoeud("S : /r/b"));
            break;
        case 4:
            c.ajouterFiche("S : /r/b/trois*3*d");
            flux.alimenter();
            c.supprimerFiche(2);
            break;
        case 5:
            flux.abandonner();
            break;
        }
        flux.alimenter();
        QCOMPARE(flux.cloturer(), garde);
        QTemporaryDir d;
        QVERIFY(d.isValid());
        ContexteFlux contexte;
        const FluxCatalogue::Fin fin = flux.ecrire(d.filePath("flux.ctn"), contexte);
        if (garde) {
            QCOMPARE(fin, FluxCatalogue::Fin::Ecrit);
            QCOMPARE(LireFichier(d.filePath("flux.ctn")),
                     EcritureNormale(c, d.filePath("normal.ctn")));
        } else {
            QCOMPARE(fin, FluxCatalogue::Fin::Abandonne);
            QVERIFY(Contenu(d.path()).isEmpty());
        }
    }

    // A stream dropped while the worker still has pieces, or never finished, ends cleanly.
    void abandonEnCours() {
        Catalogue c;
        QVERIFY(c.ajouterRacine("S : /r", "S"));
        {
            FluxCatalogue flux(c);
            for (int i = 0; i < 20000; ++i) {
                c.ajouterFiche(QStringLiteral("S : /r/f%1*1*d").arg(i));
                if (i % 500 == 0)
                    flux.alimenter();
            }
            // Dropped by its destructor while still running: it stops its worker and
            // leaves the catalogue as it was.
            QVERIFY(flux.actif());
        }
        QCOMPARE(c.nombreFiches(), 20000);
        QCOMPARE(c.nombreNoeuds(), 1);
        FluxCatalogue flux(c);
        flux.alimenter();
        flux.abandonner();
        QVERIFY(!flux.cloturer());
    }

    // The file is replaced only whole; a stale work file goes, as with the usual save.
    void ecriture() {
        QTemporaryDir d;
        QVERIFY(d.isValid());
        Catalogue c;
        QVERIFY(c.ajouterRacine("S : /r", "S"));
        c.ajouterFiche("S : /r/un*1*d");
        ContexteFlux contexte;
        {
            FluxCatalogue flux(c);
            QVERIFY(flux.cloturer());
            QCOMPARE(flux.ecrire(d.filePath("absent/flux.ctn"), contexte),
                     FluxCatalogue::Fin::Echec);
            QVERIFY(!QFileInfo::exists(d.filePath("absent")));
        }
        Creer(d.filePath("flux.ctn"), "ancien");
        Creer(d.filePath("flux.ctntmp"), "reste");
        FluxCatalogue flux(c);
        QVERIFY(flux.cloturer());
        QCOMPARE(flux.ecrire(d.filePath("flux.ctn"), contexte), FluxCatalogue::Fin::Ecrit);
        QCOMPARE(Contenu(d.path()), QStringList{"flux.ctn"});
        QCOMPARE(LireFichier(d.filePath("flux.ctn")), EcritureNormale(c, d.filePath("normal.ctn")));
    }

    // The command-line add, streamed or not, writes what EcrireCatalogue writes for the
    // catalogue the file holds, and leaves nothing beside it.
    void ligneDeCommande() {
        QTemporaryDir d;
        QVERIFY(d.isValid());
        Arbre(d.filePath("un"), {"Été/", "ça.txt"});
        Arbre(d.filePath("deux"), {"ő.txt"});
        Arbre(d.filePath("trois"), {"Ã©.txt"});
        QVERIFY(QDir().mkpath(d.filePath("cat")));
        const QString ctn = d.filePath("cat/liste.ctn");
        const QStringList sources{"un", "deux", "trois"};
        qsizetype fiches = 0;
        for (const QString &source : sources) {
            QProcess p;
            p.start(QStringLiteral(CARTULANE_CLI), {"ajouter", ctn, source, d.filePath(source)});
            QVERIFY(p.waitForFinished(60000));
            QCOMPARE(p.exitCode(), 0);
            QVERIFY(p.readAllStandardError().isEmpty());
            QCOMPARE(Contenu(d.filePath("cat")), QStringList{"liste.ctn"});
            Catalogue relu;
            ContexteFlux contexte;
            QCOMPARE(LireCatalogue(relu, ctn, contexte), ResultatLecture::Ok);
            QVERIFY(relu.nombreFiches() > fiches);
            fiches = relu.nombreFiches();
            QCOMPARE(relu.racines().size(), sources.indexOf(source) + 1);
            QCOMPARE(LireFichier(ctn), EcritureNormale(relu, d.filePath("normal.ctn")));
        }

        QProcess p;
        p.start(QStringLiteral(CARTULANE_CLI),
                {"ajouter", d.filePath("absent/liste.ctn"), "un", d.filePath("un")});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()),
                 "Cartulane - Erreur Enregistrement: Impossible d'enregistrer " +
                     d.filePath("absent/liste.ctn") + "\nFichier en lecture seule ou absent.\n");
        QVERIFY(!QFileInfo::exists(d.filePath("absent")));
    }
};

QTEST_GUILESS_MAIN(TestFlux)
#include "tst_flux.moc"
