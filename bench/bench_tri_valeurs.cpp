// Sorting the search window's results by value: a name search that finds about 560,000
// files of a catalogue, then clicks on the "Taille (Ko)" header (twice: the second click
// reverses the order) and on the "Date" header. Prints the number of rows, then for each
// click "name milliseconds longest-freeze-ms ordre|desordre": the time until the rows stand
// in their new order, and the longest time the window went without handling its events.
#include "application/Dialogues.h"
#include "application/General.h"
#include "bench/veille.h"
#include "catalogue/catalogue_file.h"
#include "catalogue/valeurs.h"
#include "dialogs/frmRecherche.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

class DialoguesBanc : public Dialogues {
public:
    int message(QWidget *, const QString &, const QString &, Icone, Boutons) override {
        return RepOk;
    }
    QString ouvrirFichier(QWidget *, const QString &, const QString &) override { return {}; }
    QString enregistrerFichier(QWidget *, const QString &, const QString &,
                               const QString &) override {
        return {};
    }
    QString choisirDossier(QWidget *, const QString &, const QString &) override { return {}; }
    bool ouvrirUrl(const QUrl &) override { return true; }
};

// True when the column's values stand in the order asked, unreadable texts last.
bool EnOrdre(const QAbstractItemModel &m, int colonne, Qt::SortOrder ordre) {
    const LecteurValeurs lecteur;
    qint64 avant = 0;
    for (int r = 0; r < m.rowCount(); ++r) {
        const QString texte = m.index(r, colonne).data().toString();
        const qint64 cle = CleDe(colonne == 1 ? lecteur.taille(texte) : lecteur.date(texte));
        if (r > 0 && cle != kCleIllisible && avant != kCleIllisible &&
            (ordre == Qt::AscendingOrder ? cle < avant : cle > avant))
            return false;
        if (r > 0 && avant == kCleIllisible && cle != kCleIllisible)
            return false;
        avant = cle;
    }
    return true;
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_tri_valeurs CATALOGUE.ctn TEXTE\n");
        return 2;
    }
    QTemporaryDir parametres;
    DialoguesBanc dialogues;
    General general(dialogues, parametres.path());
    general.contexte().TraitementActif = true;
    if (LireCatalogue(general.catalogue, QString::fromLocal8Bit(argv[1]), general.contexte()) !=
        ResultatLecture::Ok) {
        std::fprintf(stderr, "bench_tri_valeurs: cannot read %s\n", argv[1]);
        return 1;
    }
    frmRecherche fenetre(general);
    fenetre.show();
    fenetre.findChild<QLineEdit *>(QStringLiteral("txtRecherche"))
        ->setText(QString::fromLocal8Bit(argv[2]));
    fenetre.findChild<QPushButton *>(QStringLiteral("btnRecherche"))->click();
    auto *liste = fenetre.findChild<QTableView *>(QStringLiteral("ListFichier"));
    const QAbstractItemModel &modele = *liste->model();
    QHeaderView *entete = liste->horizontalHeader();
    std::printf("tri par valeur de %d resultats\n", modele.rowCount());
    if (modele.rowCount() < 500000)
        return 1;

    Veille veille;
    const struct {
        int colonne;
        Qt::SortOrder ordre;
        const char *nom;
    } clics[] = {{1, Qt::AscendingOrder, "taille"},
                 {1, Qt::DescendingOrder, "taille-inverse"},
                 {2, Qt::AscendingOrder, "date"}};
    for (const auto &clic : clics) {
        veille.demarrer();
        QElapsedTimer chrono;
        chrono.start();
        emit entete->sectionClicked(clic.colonne);
        // The rows stand in their new order once the indicator says so and no sort runs.
        while (entete->sortIndicatorSection() != clic.colonne ||
               entete->sortIndicatorOrder() != clic.ordre || !liste->isEnabled())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        QApplication::processEvents();
        const double duree = chrono.nsecsElapsed() / 1e6;
        const qint64 gel = veille.arreter();
        std::printf("%s %.0f %lld %s\n", clic.nom, duree, static_cast<long long>(gel),
                    EnOrdre(modele, clic.colonne, clic.ordre) ? "ordre" : "desordre");
    }
    return 0;
}
