// The main window on a large catalogue: opening it through the Open command until the
// tree shows it, listing folders by clicks on their nodes, expanding and collapsing the
// tree, searching by name and for all duplicates in the search window, saving, and removing
// a source, with the longest time the window went without handling its
// events. One line per operation for fenetre.sh: its name, its milliseconds, its longest
// freeze in milliseconds, then counts.
#include "application/Dialogues.h"
#include "application/General.h"
#include "bench/veille.h"
#include "dialogs/frmRecherche.h"
#include "mainwindow/ArbreModele.h"
#include "mainwindow/frmMain.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <cstdio>

namespace {

// Answers the Open dialog with the catalogue and every question with Yes.
class DialoguesBanc : public Dialogues {
public:
    explicit DialoguesBanc(QString fichier) : fichier_(std::move(fichier)) {}
    int message(QWidget *, const QString &, const QString &, Icone, Boutons boutons) override {
        return boutons == Ok ? RepOk : RepOui;
    }
    QString ouvrirFichier(QWidget *, const QString &, const QString &) override { return fichier_; }
    QString enregistrerFichier(QWidget *, const QString &, const QString &,
                               const QString &) override {
        return enregistrement;
    }
    QString enregistrement; // the Save As answer
    QString choisirDossier(QWidget *, const QString &, const QString &) override { return {}; }
    bool ouvrirUrl(const QUrl &) override { return true; }

private:
    QString fichier_;
};

void Cliquer(QTreeView *arbre, const QModelIndex &index) {
    arbre->scrollTo(index);
    const QPointF point = arbre->visualRect(index).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent clic(type, point, arbre->viewport()->mapToGlobal(point), Qt::LeftButton,
                         type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(arbre->viewport(), &clic);
    }
}

double Millisecondes(const QElapsedTimer &chrono) {
    return chrono.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_fenetre CATALOGUE.ctn\n");
        return 2;
    }
    QTemporaryDir parametres;
    DialoguesBanc dialogues(QString::fromLocal8Bit(argv[1]));
    General general(dialogues, parametres.path());
    frmMain fenetre(general);
    fenetre.show();
    QApplication::processEvents();

    auto *arbre = fenetre.findChild<QTreeView *>(QStringLiteral("TreeView1"));
    auto *modele = qobject_cast<ArbreModele *>(arbre->model());
    Veille veille;

    struct Mesure {
        double duree;
        long long gel;
    };
    // Runs the action, then the events it left, with its time and its longest freeze.
    const auto mesurer = [&veille](const auto &action) {
        veille.demarrer();
        QElapsedTimer chrono;
        chrono.start();
        action();
        QApplication::processEvents();
        const double duree = Millisecondes(chrono);
        return Mesure{duree, static_cast<long long>(veille.arreter())};
    };

    const Mesure ouverture =
        mesurer([&] { fenetre.findChild<QAction *>(QStringLiteral("mnuOuvrir"))->trigger(); });
    std::printf("ouverture %.0f %lld %lld %lld\n", ouverture.duree, ouverture.gel,
                static_cast<long long>(general.catalogue.nombreFiches()),
                static_cast<long long>(modele->nombreNoeuds()));
    if (modele->nombreNoeuds() == 0)
        return 1;

    const auto lister = [&](qsizetype noeud, double &duree, qint64 &gel) {
        veille.demarrer();
        QElapsedTimer c;
        c.start();
        Cliquer(arbre, modele->indexDe(noeud));
        while (fenetre.listageEnCours())
            QApplication::processEvents();
        duree = Millisecondes(c);
        gel = veille.arreter();
    };
    // The first listing builds the folder index; the next ones use it.
    double premier = 0;
    qint64 gelPremier = 0;
    lister(modele->nombreNoeuds() / 2, premier, gelPremier);
    std::printf("premier_listage %.1f %lld\n", premier, static_cast<long long>(gelPremier));
    const int tours = 200;
    double total = 0;
    qint64 pireGel = 0;
    for (int k = 0; k < tours; ++k) {
        double duree = 0;
        qint64 gel = 0;
        lister((qsizetype(k) * 7919) % modele->nombreNoeuds(), duree, gel);
        total += duree;
        pireGel = qMax(pireGel, gel);
    }
    std::printf("listage %.3f %lld %d\n", total / tours, static_cast<long long>(pireGel), tours);

    // Searching names, then all duplicates, through the search window.
    {
        frmRecherche recherche(general);
        recherche.show();
        QApplication::processEvents();
        recherche.findChild<QLineEdit *>(QStringLiteral("txtRecherche"))
            ->setText(QStringLiteral("photo"));
        const auto *resultats = recherche.findChild<QTableView *>(QStringLiteral("ListFichier"));
        for (const char *bouton : {"btnRecherche", "btnTousDoubles"}) {
            const Mesure m = mesurer(
                [&] { recherche.findChild<QPushButton *>(QString::fromLatin1(bouton))->click(); });
            std::printf("%s %.0f %lld %d\n", bouton, m.duree, m.gel,
                        resultats->model()->rowCount());
        }
    }
    fenetre.activateWindow();
    QApplication::processEvents();

    // Expanding and collapsing the whole tree.
    for (const char *commande : {"mnuDevTout", "mnuRedTout"}) {
        const Mesure m = mesurer(
            [&] { fenetre.findChild<QAction *>(QString::fromLatin1(commande))->trigger(); });
        std::printf("%s %.0f %lld\n", commande, m.duree, m.gel);
    }

    // Saving the whole catalogue under another name, through Save As.
    dialogues.enregistrement = parametres.filePath(QStringLiteral("copie.ctn"));
    const Mesure enregistrement =
        mesurer([&] { fenetre.findChild<QAction *>(QStringLiteral("mnuEnregSous"))->trigger(); });
    std::printf("enregistrement %.0f %lld %lld\n", enregistrement.duree, enregistrement.gel,
                static_cast<long long>(QFileInfo(dialogues.enregistrement).size()));

    // Removing the first source: its records, the record table and its nodes.
    Cliquer(arbre, modele->indexDe(0));
    arbre->setFocus();
    const Mesure suppression = mesurer([&] { fenetre.SupprimerSource(); });
    std::printf("suppression %.0f %lld %lld\n", suppression.duree, suppression.gel,
                static_cast<long long>(general.catalogue.nombreFiches()));
    return 0;
}
