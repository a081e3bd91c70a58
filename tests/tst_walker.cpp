#include "catalogue/contexte.h"
#include "catalogue/model.h"
#include "scan/formats.h"
#include "scan/walker.h"
#include "support/Privileges.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <ftw.h>
#include <functional>
#include <optional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Removes a folder and what it holds by their bytes, names that are not valid UTF-8
// included, when it goes out of scope.
struct EffaceurParOctets {
    QByteArray chemin;
    ~EffaceurParOctets() {
        ::nftw(
            chemin.constData(),
            [](const char *p, const struct stat *, int, FTW *) { return ::remove(p); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }
};

const QLocale kFrancais(QLocale::French, QLocale::France);

// Records what the walker reports; a hook runs at each yield (to cancel, for instance).
class ContexteTest : public Contexte {
public:
    QStringList statuts;
    QStringList resumes;
    int debuts = 0;
    int fins = 0;
    QList<QPair<qint64, qint64>> plages;
    QList<qint64> progressions;
    std::function<void(ContexteTest &)> aChaqueCession;

    ContexteTest() { definirDureeTranche(0); }
    void statut(const QString &texte) override { statuts << texte; }
    void resume(const QString &texte) override { resumes << texte; }
    void debutTraitement() override { ++debuts; }
    void finTraitement() override { ++fins; }
    void progressionPlage(qint64 minimum, qint64 maximum) override {
        plages << qMakePair(minimum, maximum);
    }
    void progression(qint64 valeur) override { progressions << valeur; }

protected:
    void traiterEvenements() override {
        if (aChaqueCession)
            aChaqueCession(*this);
    }
};

struct Attendu {
    QStringList cles;   // node keys in node order
    QStringList fiches; // records in List2 order
};

bool NomPortable(const QString &nom) {
    return !nom.contains(QLatin1Char('*')) && !nom.contains(QLatin1Char('\r')) &&
           !nom.contains(QLatin1Char('\n'));
}

// What the walk must give, worked out independently: breadth-first over the folders in
// the order the file system lists them (QDirIterator does not sort), links, devices,
// pipes and names with "*" or line breaks left out.
Attendu CalculerAttendu(const QString &source, const QString &racine, bool sousDossiers) {
    Attendu a;
    const QString prefixe = source + QStringLiteral(" : ");
    QStringList file{racine};
    a.cles << prefixe + racine;
    for (qsizetype i = 0; sousDossiers && i < file.size(); ++i) {
        QDirIterator it(file.at(i),
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            it.next();
            const QFileInfo info = it.fileInfo();
            if (info.isSymLink() || !info.isDir() || !NomPortable(info.fileName()))
                continue;
            const QString chemin = JoindreChemin(file.at(i), info.fileName());
            file << chemin;
            a.cles << prefixe + chemin;
        }
    }
    for (const QString &dossier : file) {
        QDirIterator it(dossier, QDir::Files | QDir::Hidden | QDir::System);
        while (it.hasNext()) {
            it.next();
            const QFileInfo info = it.fileInfo();
            if (info.isSymLink() || !info.isFile() || !NomPortable(info.fileName()))
                continue;
            a.fiches << prefixe + JoindreChemin(dossier, info.fileName()) + QLatin1Char('*') +
                            TexteTaille(info.size(), kFrancais) + QLatin1Char('*') +
                            TexteDate(info.lastModified(), kFrancais);
        }
    }
    return a;
}

void EcrireFichier(const QString &chemin, qint64 taille) {
    QFile f(chemin);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(chemin));
    QVERIFY(f.resize(taille));
}

void Dossier(const QString &chemin) {
    QVERIFY2(QDir().mkpath(chemin), qPrintable(chemin));
}

qint64 MinuitLocal() {
    return QDateTime(QDate(2002, 6, 20), QTime(0, 0), Qt::LocalTime).toSecsSinceEpoch();
}

// Awkward names, hidden entries, a link, a pipe, a file over 4 GiB, a file changed at
// exactly midnight and three levels of folders.
void ConstruireArbre(const QString &r) {
    EcrireFichier(r + "/a.txt", 1536);
    EcrireFichier(r + "/é espace.txt", 128);
    EcrireFichier(r + "/.cache", 384);
    Dossier(r + "/.dossier_cache");
    EcrireFichier(r + "/.dossier_cache/interne.txt", 1);
    Dossier(r + "/etoile*dossier/sous");
    EcrireFichier(r + "/etoile*dossier/sous/x.txt", 1);
    EcrireFichier(r + "/etoile*.txt", 1);
    EcrireFichier(r + "/ligne\nx.txt", 1);
    EcrireFichier(r + "/retour\rx.txt", 1);
    Dossier(r + "/niveau1a/niveau2a/niveau3");
    EcrireFichier(r + "/niveau1a/f1.txt", 1023);
    EcrireFichier(r + "/niveau1a/niveau2a/niveau3/f3.txt", 12345678);
    Dossier(r + "/niveau1b/niveau2b");
    EcrireFichier(r + "/niveau1b/niveau2b/f2.txt", 6);
    Dossier(r + "/vide");
    QVERIFY(QFile::link(r + "/a.txt", r + "/lien_fichier"));
    QVERIFY(QFile::link(r + "/niveau1a", r + "/lien_dossier"));
    QCOMPARE(::mkfifo(QFile::encodeName(r + "/tube").constData(), 0644), 0);
    EcrireFichier(r + "/gros.bin", Q_INT64_C(5) * 1024 * 1024 * 1024);
    EcrireFichier(r + "/minuit.txt", 10);
    const timespec temps[2] = {{MinuitLocal(), 0}, {MinuitLocal(), 0}};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(r + "/minuit.txt").constData(), temps, 0), 0);
}

OptionsAjout Options(const QString &nom, const QString &chemin, bool sousDossiers = true) {
    OptionsAjout o;
    o.NomSource = nom;
    o.DernierChemin = chemin;
    o.sousDossiers = sousDossiers;
    o.locale = kFrancais;
    return o;
}

QStringList Cles(const Catalogue &c) {
    QStringList cles;
    for (qsizetype i = 0; i < c.nombreNoeuds(); ++i)
        cles << c.noeud(i).cle;
    return cles;
}

std::optional<QString> Fiche(const Catalogue &c, const QString &debut) {
    for (const QString &f : c.List2())
        if (f.startsWith(debut))
            return f;
    return std::nullopt;
}

// Unmounts on scope exit whatever the test's outcome.
struct Montage {
    QByteArray point;
    ~Montage() {
        if (!point.isEmpty())
            ::umount2(point.constData(), MNT_DETACH);
    }
};

} // namespace

class TestWalker : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        qputenv("TZ", "Europe/Paris");
        ::tzset();
        QVERIFY(dir_.isValid());
        racine_ = dir_.filePath("arbre");
        Dossier(racine_);
        ConstruireArbre(racine_);
    }

    void arbreComplet() {
        Catalogue c;
        ContexteTest ctx;
        const BilanAjout bilan = AjoutSource(c, ctx, Options("Disque1", racine_));
        QCOMPARE(bilan.resultat, ResultatAjout::Termine);
        QCOMPARE(bilan.CheminSource, racine_);
        // "etoile*dossier", "etoile*.txt", the line feed and the carriage return.
        QCOMPARE(bilan.entreesOmises, qsizetype(4));

        const Attendu a = CalculerAttendu("Disque1", racine_, true);
        QCOMPARE(Cles(c), a.cles);
        QCOMPARE(c.List2().toList(), a.fiches);
        QCOMPARE(c.List1.size(), a.cles.size());
        QVERIFY(c.tableAJour());

        QCOMPARE(c.noeud(0).texte, QString("Disque1"));
        QCOMPARE(c.image(0), int(ImageRacine));
        for (qsizetype i = 1; i < c.nombreNoeuds(); ++i) {
            const NoeudDossier &n = c.noeud(i);
            QCOMPARE(c.noeud(n.parent).cle, CleParent(n.cle));
            QVERIFY(n.cle.endsWith(QLatin1Char('/') + n.texte));
            QCOMPARE(c.image(i), int(ImageDossier));
        }
        const QString p = "Disque1 : " + racine_;
        QVERIFY(c.indexNoeud(p + "/.dossier_cache") > 0);
        QVERIFY(c.indexNoeud(p + "/niveau1a/niveau2a/niveau3") > 0);
        QVERIFY(c.indexNoeud(p + "/lien_dossier") < 0);
        QVERIFY(Fiche(c, p + "/.cache*0,38*"));
        QVERIFY(Fiche(c, p + "/é espace.txt*0,12*"));
        QVERIFY(Fiche(c, p + "/a.txt*1,50*"));
        QVERIFY(Fiche(c, p + "/niveau1a/f1.txt*1,00*"));
        QVERIFY(Fiche(c, p + "/niveau1a/niveau2a/niveau3/f3.txt*12 056,33*"));
        QVERIFY(Fiche(c, p + "/gros.bin*5 242 880,00*"));
        QVERIFY(Fiche(c, p + "/minuit.txt*"));
        QCOMPARE(*Fiche(c, p + "/minuit.txt*"), p + "/minuit.txt*0,01*20/06/2002");
        QVERIFY(!Fiche(c, p + "/lien_fichier"));
        QVERIFY(!Fiche(c, p + "/tube"));
        QVERIFY(!Fiche(c, p + "/etoile"));

        const QString resume = ResumeCatalogue(c);
        QCOMPARE(ctx.statuts.first(), QString("Recherche des dossiers en cours..."));
        QVERIFY(ctx.statuts.contains("Recherche des dossiers en cours... 3"));
        QVERIFY(ctx.statuts.contains("Recherche des fichiers en cours..."));
        QVERIFY(ctx.statuts.contains("Recherche des fichiers en cours... 1"));
        QCOMPARE(ctx.statuts.at(ctx.statuts.size() - 2),
                 QString("Affichage des dossiers et fichiers trouvés..."));
        QCOMPARE(ctx.statuts.last(), "Terminé " + resume);
        QCOMPARE(ctx.resumes, QStringList{resume});
        QCOMPARE(resume,
                 QString("%1 fichiers dans %2 dossiers").arg(a.fiches.size()).arg(a.cles.size()));
        QCOMPARE(ctx.debuts, 1);
        QCOMPARE(ctx.fins, 1);
        QCOMPARE(ctx.plages, (QList<QPair<qint64, qint64>>{{0, a.fiches.size()}}));
        QCOMPARE(ctx.progressions.last(), qint64(0));
        QVERIFY(ctx.TraitementActif);
    }

    // Breadth-first in the order the file system lists entries, not in name order:
    // every subfolder's first listed entry is examined too.
    void ordreDuSystemeDeFichiers() {
        QTemporaryDir d;
        const QString r = d.path();
        for (const char *n : {"b", "a", "c", "e", "d"}) {
            Dossier(r + "/" + n + "/" + n + "2");
            EcrireFichier(r + "/" + n + "/" + n + ".txt", 1);
            EcrireFichier(r + "/" + n + "/" + n + "2/" + n + ".txt", 1);
        }
        Catalogue c;
        ContexteTest ctx;
        QCOMPARE(AjoutSource(c, ctx, Options("S", r)).resultat, ResultatAjout::Termine);
        const Attendu a = CalculerAttendu("S", r, true);
        QCOMPARE(Cles(c), a.cles);
        QCOMPARE(c.List2().toList(), a.fiches);
        QCOMPARE(c.nombreNoeuds(), qsizetype(11));
        QCOMPARE(c.nombreFiches(), qsizetype(10));
    }

    void sansSousDossiers() {
        Catalogue c;
        ContexteTest ctx;
        const BilanAjout bilan = AjoutSource(c, ctx, Options("Docs", racine_, false));
        QCOMPARE(bilan.resultat, ResultatAjout::Termine);
        QCOMPARE(bilan.entreesOmises, qsizetype(3));
        const Attendu a = CalculerAttendu("Docs", racine_, false);
        QCOMPARE(Cles(c), QStringList{"Docs : " + racine_});
        QCOMPARE(c.List2().toList(), a.fiches);
        for (const QString &f : c.List2())
            QCOMPARE(LongueurCleDossier(f), ("Docs : " + racine_).size());
        QVERIFY(!ctx.statuts.contains("Recherche des dossiers en cours... 2"));
        QCOMPARE(TexteOmissions(bilan),
                 QString("3 entrées n'ont pas été cataloguées : leur nom contient « * » ou un "
                         "saut de ligne, que le catalogue ne peut pas enregistrer, ou elles ont "
                         "disparu pendant la lecture.\nUn dossier omis l'est avec tout son "
                         "contenu."));
    }

    // A typed path that ends with "/" is kept: keys and records below it hold "//",
    // consistently with the root key.
    void separateurFinalGarde() {
        Catalogue c;
        ContexteTest ctx;
        const QString saisi = racine_ + "/";
        QCOMPARE(AjoutSource(c, ctx, Options("S", saisi)).resultat, ResultatAjout::Termine);
        QCOMPARE(c.noeud(0).cle, "S : " + saisi);
        const qsizetype n = c.indexNoeud("S : " + racine_ + "//niveau1a");
        QVERIFY(n > 0);
        QCOMPARE(c.noeud(n).parent, qsizetype(0));
        QVERIFY(c.indexNoeud("S : " + racine_ + "//niveau1a/niveau2a") > 0);
        QVERIFY(Fiche(c, "S : " + racine_ + "//a.txt*1,50*"));
        QCOMPARE(Cles(c), CalculerAttendu("S", saisi, true).cles);
    }

    // Leading "//" (the same folder for the system) would give the root a key that is not
    // its folders' parent key: it is brought back to one "/".
    void doubleBarreInitiale() {
        Catalogue c;
        ContexteTest ctx;
        const BilanAjout bilan = AjoutSource(c, ctx, Options("S", "//" + racine_.mid(1)));
        QCOMPARE(bilan.resultat, ResultatAjout::Termine);
        QCOMPARE(bilan.CheminSource, racine_);
        QCOMPARE(Cles(c), CalculerAttendu("S", racine_, true).cles);
        for (qsizetype i = 1; i < c.nombreNoeuds(); ++i)
            QCOMPARE(c.noeud(c.noeud(i).parent).cle, CleParent(c.noeud(i).cle));
    }

    // "/" plays the drive root: no doubled separator after it.
    void racineDuSysteme() {
        Catalogue c;
        ContexteTest ctx;
        ctx.aChaqueCession = [&c](ContexteTest &x) {
            if (c.nombreNoeuds() >= 3)
                x.TraitementActif = false;
        };
        QCOMPARE(AjoutSource(c, ctx, Options("R", "/")).resultat, ResultatAjout::Annule);
        QCOMPARE(c.noeud(0).cle, QString("R : /"));
        for (qsizetype i = 1; i < c.nombreNoeuds(); ++i) {
            QCOMPARE(c.noeud(i).cle, "R : /" + c.noeud(i).texte);
            QCOMPARE(CleParent(c.noeud(i).cle), QString("R : /"));
            QCOMPARE(c.noeud(i).parent, qsizetype(0));
        }

        Catalogue f;
        ContexteTest ctxf;
        QCOMPARE(AjoutSource(f, ctxf, Options("R", "/", false)).resultat, ResultatAjout::Termine);
        for (const QString &fiche : f.List2()) {
            QVERIFY2(!fiche.startsWith("R : //"), qPrintable(fiche));
            QCOMPARE(DecouperFiche(fiche).CleDossier, QString("R : /"));
        }
    }

    // Folders that cannot be listed, or whose entries cannot be examined, are catalogued
    // empty and counted. Root reads every folder: the walk then runs as another user.
    void dossierIllisible() {
        QTemporaryDir d;
        QVERIFY(EnUtilisateurOrdinaire(d.path(), [&d] {
            // "ferme" cannot be listed; "opaque" can be listed but its entries not examined.
            for (const char *n : {"ferme", "opaque"}) {
                Dossier(d.path() + "/" + n + "/sous");
                EcrireFichier(d.path() + "/" + n + "/dedans.txt", 1);
            }
            EcrireFichier(d.path() + "/dehors.txt", 1);
            QVERIFY(QFile::setPermissions(d.path() + "/ferme", QFileDevice::Permissions()));
            QVERIFY(QFile::setPermissions(d.path() + "/opaque", QFileDevice::ReadOwner));
            Catalogue c;
            ContexteTest ctx;
            const BilanAjout bilan = AjoutSource(c, ctx, Options("S", d.path()));
            for (const char *n : {"ferme", "opaque"})
                QFile::setPermissions(d.path() + "/" + n, QFileDevice::ReadOwner |
                                                              QFileDevice::WriteOwner |
                                                              QFileDevice::ExeOwner);
            QCOMPARE(bilan.resultat, ResultatAjout::Termine);
            QCOMPARE(bilan.entreesOmises, qsizetype(0));
            QCOMPARE(c.nombreNoeuds(), qsizetype(3));
            QVERIFY(c.indexNoeud("S : " + d.path() + "/ferme") > 0);
            QVERIFY(c.indexNoeud("S : " + d.path() + "/opaque") > 0);
            QCOMPARE(c.nombreFiches(), qsizetype(1));
            QVERIFY(Fiche(c, "S : " + d.path() + "/dehors.txt*"));
            QCOMPARE(bilan.dossiersIllisibles, qsizetype(2));
            QCOMPARE(TexteOmissions(bilan),
                     QString("2 dossiers n'ont pas pu être lus : ils sont catalogués vides."));
        }));
    }

    // A tree deeper than any path the system accepts at once is catalogued whole.
    void arbreProfond() {
        QTemporaryDir d;
        constexpr int kNiveaux = 5000;
        int fd = ::open(QFile::encodeName(d.path()).constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(fd >= 0);
        for (int n = 1; n <= kNiveaux && fd >= 0; ++n) {
            QCOMPARE(::mkdirat(fd, "d", 0755), 0);
            if (n % 100 == 0)
                ::close(::openat(fd, "f.txt", O_WRONLY | O_CREAT, 0644));
            const int suivant = ::openat(fd, "d", O_RDONLY | O_DIRECTORY);
            ::close(fd);
            fd = suivant;
        }
        QVERIFY(fd >= 0);
        ::close(fd);

        Catalogue c;
        ContexteTest ctx;
        ctx.definirDureeTranche(15);
        const BilanAjout bilan = AjoutSource(c, ctx, Options("P", d.path()));
        // Removed from the top, one level at a time: no path ever grows long.
        fd = ::open(QFile::encodeName(d.path()).constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(fd >= 0);
        while (::faccessat(fd, "d", F_OK, 0) == 0) {
            ::unlinkat(fd, "d/f.txt", 0);
            const bool dessous = ::renameat(fd, "d/d", fd, "e") == 0;
            QCOMPARE(::unlinkat(fd, "d", AT_REMOVEDIR), 0);
            if (dessous)
                QCOMPARE(::renameat(fd, "e", fd, "d"), 0);
        }
        ::close(fd);
        QCOMPARE(bilan.resultat, ResultatAjout::Termine);
        QCOMPARE(bilan.dossiersIllisibles, qsizetype(0));
        QCOMPARE(ctx.statuts.last(), QString("Terminé 50 fichiers dans 5001 dossiers"));
        const QString profond = "P : " + d.path() + QString("/d").repeated(kNiveaux);
        QCOMPARE(c.noeud(kNiveaux).cle, profond);
        QCOMPARE(c.noeud(c.noeud(kNiveaux).parent).cle, CleParent(profond));
        QVERIFY(c.List2().last().startsWith(QString(profond).chopped(2) + "/f.txt*0,00*"));
    }

    // A folder that becomes a link while the walk runs is not followed, not even where the
    // walk reaches a deeper folder in one call through the names above it. "a" becomes a
    // link to a look-alike tree once "a/b/c" is queued; twenty folders are listed before
    // "a/b/c" is, so that "a" and "a/b" need opening again unless the file system lists
    // them last. Either "c" is read through the folder it was ("vrai.txt"), or it cannot be
    // read; nothing of the other tree appears under "a".
    void dossierDevenuLien() {
        QTemporaryDir d;
        const QString r = d.path();
        Dossier(r + "/a/b/c");
        EcrireFichier(r + "/a/b/c/vrai.txt", 1);
        for (int n = 1; n <= 20; ++n) {
            Dossier(r + QString("/p%1").arg(n));
            Dossier(r + QString("/p1/q%1").arg(n));
        }
        Dossier(r + "/autre/b/c");
        EcrireFichier(r + "/autre/b/c/faux.txt", 1);
        Catalogue c;
        ContexteTest ctx;
        bool remplace = false;
        ctx.aChaqueCession = [&](ContexteTest &) {
            if (remplace || !c.List1.contains(r + "/a/b/c"))
                return;
            remplace = true;
            QVERIFY(QFile::rename(r + "/a", r + "/a_avant"));
            QVERIFY(QFile::link(r + "/autre", r + "/a"));
        };
        const BilanAjout bilan = AjoutSource(c, ctx, Options("S", r));
        QVERIFY(remplace);
        QCOMPARE(bilan.resultat, ResultatAjout::Termine);
        QVERIFY(!Fiche(c, "S : " + r + "/a/b/c/faux.txt*"));
        QVERIFY(Fiche(c, "S : " + r + "/autre/b/c/faux.txt*"));
        const bool lu = Fiche(c, "S : " + r + "/a/b/c/vrai.txt*").has_value();
        QCOMPARE(bilan.dossiersIllisibles, qsizetype(lu ? 0 : 1));
    }

    // Names that are not valid UTF-8 are decoded as ever; those that would then read like
    // another name of their folder are left out and counted apart (for files, valid names
    // first).
    void nomsIllisibles() {
        QTemporaryDir d;
        const QByteArray r = QFile::encodeName(d.path());
        // QTemporaryDir removes its folder by decoded names, which cannot reach these.
        const EffaceurParOctets effaceur{r};
        for (const QByteArray &nom :
             {QByteArray("f\xff"), QByteArray("f\xfe"), QByteArray("g\xff"),
              QByteArray("g\xef\xbf\xbd"), QByteArray("seul\xfe"), QByteArray("a*b")})
            ::close(::open((r + "/" + nom).constData(), O_WRONLY | O_CREAT, 0644));
        for (const QByteArray &nom : {QByteArray("d\xff"), QByteArray("d\xfe")}) {
            QCOMPARE(::mkdir((r + "/" + nom).constData(), 0755), 0);
            ::close(::open((r + "/" + nom + "/x").constData(), O_WRONLY | O_CREAT, 0644));
        }
        Catalogue c;
        ContexteTest ctx;
        const BilanAjout bilan = AjoutSource(c, ctx, Options("U", d.path()));
        QCOMPARE(bilan.resultat, ResultatAjout::Termine);
        QCOMPARE(bilan.entreesOmises, qsizetype(1));
        QCOMPARE(bilan.nomsIllisibles, qsizetype(3));
        const QString p = "U : " + d.path() + "/";
        QCOMPARE(Cles(c), QStringList({"U : " + d.path(), p + "d\uFFFD"}));
        QStringList noms;
        for (const QString &f : c.List2())
            noms << DecouperFiche(f).NomFichier;
        noms.sort();
        QCOMPARE(noms, QStringList({"f\uFFFD", "g\uFFFD", "seul\uFFFD", "x"}));
        QCOMPARE(TexteOmissions(bilan),
                 QString("1 entrée n'a pas été cataloguée : son nom contient « * » ou un saut de "
                         "ligne, que le catalogue ne peut pas enregistrer, ou elle a disparu "
                         "pendant la lecture.\n3 entrées n'ont pas été cataloguées : leurs noms "
                         "illisibles (hors UTF-8) se confondraient avec ceux d'autres entrées.\n"
                         "Un dossier omis l'est avec tout son contenu."));
    }

    // A folder where another file system is mounted is catalogued but not entered.
    void pointDeMontage() {
        QTemporaryDir d;
        Dossier(d.path() + "/monte");
        EcrireFichier(d.path() + "/ici.txt", 1);
        Montage m;
        if (::mount("cartulane-test", QFile::encodeName(d.path() + "/monte").constData(), "tmpfs",
                    0, nullptr) != 0)
            QSKIP("mounting a tmpfs is not allowed here");
        m.point = QFile::encodeName(d.path() + "/monte");
        Dossier(d.path() + "/monte/sous");
        EcrireFichier(d.path() + "/monte/ailleurs.txt", 1);

        Catalogue c;
        ContexteTest ctx;
        QCOMPARE(AjoutSource(c, ctx, Options("S", d.path())).resultat, ResultatAjout::Termine);
        QCOMPARE(Cles(c), (QStringList{"S : " + d.path(), "S : " + d.path() + "/monte"}));
        QCOMPARE(c.List2().size(), qsizetype(1));
        QVERIFY(Fiche(c, "S : " + d.path() + "/ici.txt*"));
    }

    void annulation_data() {
        QTest::addColumn<QString>("phase");
        QTest::addColumn<int>("apres");
        QTest::newRow("dossiers") << "Recherche des dossiers en cours..." << 4;
        QTest::newRow("fichiers, au début") << "Recherche des fichiers en cours..." << 0;
        QTest::newRow("fichiers") << "Recherche des fichiers en cours..." << 5;
        QTest::newRow("table") << "Affichage des dossiers et fichiers trouvés..." << 3;
    }
    // Cancel keeps what was found, leaves the status as it was, does not leave the busy
    // state (Cancel did), brings TableFichiers in line with List2 and counts what is kept.
    void annulation() {
        QFETCH(QString, phase);
        QFETCH(int, apres);
        Catalogue c;
        c.ajouterRacine("Ancien : /x", "Ancien");
        c.ajouterFiche("Ancien : /x/y*1,00*01/01/2001");
        ContexteTest ctx;
        int cessions = 0;
        ctx.aChaqueCession = [&](ContexteTest &x) {
            if (x.statuts.contains(phase) && cessions++ == apres)
                x.TraitementActif = false;
        };
        const BilanAjout bilan = AjoutSource(c, ctx, Options("S", racine_));
        QCOMPARE(bilan.resultat, ResultatAjout::Annule);
        QVERIFY(c.tableAJour());
        QCOMPARE(ctx.fins, 0);
        QCOMPARE(ctx.resumes, QStringList{ResumeCatalogue(c)});

        Attendu a = CalculerAttendu("S", racine_, true);
        a.cles.prepend("Ancien : /x");
        a.fiches.prepend("Ancien : /x/y*1,00*01/01/2001");
        const QStringList cles = Cles(c);
        QCOMPARE(cles, a.cles.mid(0, cles.size()));
        QCOMPARE(c.List2().toList(), a.fiches.mid(0, c.List2().size()));
        if (phase.startsWith("Recherche des dossiers")) {
            QVERIFY(cles.size() < a.cles.size());
            QCOMPARE(c.nombreFiches(), qsizetype(1));
            QVERIFY(ctx.statuts.last().startsWith("Recherche des dossiers en cours... "));
        } else if (phase.startsWith("Recherche des fichiers")) {
            QCOMPARE(cles, a.cles);
            QVERIFY(c.nombreFiches() < a.fiches.size());
            QCOMPARE(ctx.statuts.last(),
                     "Recherche des fichiers en cours... " + QString::number(c.nombreFiches()));
        } else {
            QCOMPARE(c.List2().toList(), a.fiches);
            QCOMPARE(ctx.statuts.last(), phase);
            QCOMPARE(ctx.progressions.last(), qint64(apres));
        }
    }

    // Two sources in one catalogue; a name already used ends the add as a failure.
    void secondeSourceEtEchec() {
        QTemporaryDir d;
        EcrireFichier(d.path() + "/un.txt", 1);
        Catalogue c;
        ContexteTest ctx1, ctx2, ctx3;
        QCOMPARE(AjoutSource(c, ctx1, Options("A", d.path())).resultat, ResultatAjout::Termine);
        QCOMPARE(AjoutSource(c, ctx2, Options("B", d.path())).resultat, ResultatAjout::Termine);
        QCOMPARE(ctx2.statuts.last(), QString("Terminé 2 fichiers dans 2 dossiers"));
        QCOMPARE(c.nombreFiches(), qsizetype(2));
        QVERIFY(c.List2().at(0).startsWith("A : " + d.path() + "/un.txt*0,00*"));
        QVERIFY(c.List2().at(1).startsWith("B : " + d.path() + "/un.txt*0,00*"));

        const BilanAjout bilan = AjoutSource(c, ctx3, Options("A", d.path()));
        QCOMPARE(bilan.resultat, ResultatAjout::Erreur);
        QCOMPARE(bilan.CheminSource, d.path());
        QCOMPARE(ctx3.debuts, 1);
        QCOMPARE(ctx3.fins, 1);
        QCOMPARE(ctx3.resumes, QStringList{"Erreur, 2 fichiers dans 2 dossiers"});
        QCOMPARE(ctx3.statuts.last(), QString("Non terminé Erreur, 2 fichiers dans 2 dossiers"));
        QCOMPARE(ctx3.progressions, QList<qint64>{0});
        QVERIFY(c.tableAJour());
    }

    // No 16-bit limit on records. (Folders go through the same counts; tens of thousands
    // of them cost minutes of disk time to create and remove.)
    void grandsNombres() {
        QTemporaryDir d;
        const qsizetype n = 33000;
        for (qsizetype i = 0; i < n; ++i) {
            QFile f(d.path() + "/f" + QString::number(i));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        Catalogue c;
        ContexteTest ctx;
        ctx.definirDureeTranche(15);
        QCOMPARE(AjoutSource(c, ctx, Options("G", d.path())).resultat, ResultatAjout::Termine);
        QCOMPARE(c.nombreFiches(), n);
        QCOMPARE(ctx.statuts.last(), QString("Terminé 33000 fichiers dans 1 dossiers"));
        QCOMPARE(ctx.plages.last(), qMakePair(qint64(0), qint64(n)));
        QVERIFY(c.tableAJour());
    }

private:
    QTemporaryDir dir_;
    QString racine_;
};

QTEST_GUILESS_MAIN(TestWalker)
#include "tst_walker.moc"
