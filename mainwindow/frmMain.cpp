#include "mainwindow/frmMain.h"

#include "application/General.h"
#include "application/Parametres.h"
#include "application/TailleExterieure.h"
#include "mainwindow/ArbreModele.h"
#include "mainwindow/CommandesDonnees.h"
#include "mainwindow/CommandesFichier.h"
#include "mainwindow/EtatFenetre.h"
#include "mainwindow/ListeFichiersModele.h"
#include "resources/Icones.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>
#include <limits>

frmMain::frmMain(General &general, QWidget *parent)
    : QMainWindow(parent), general_(general), commandes_(new CommandesFichier(general, this, this)),
      donnees_(new CommandesDonnees(general, this, this)), arbre_(new ArbreModele(this)),
      fichiers_(new ListeFichiersModele(this)) {
    setWindowTitle(QStringLiteral("Cartulane - Listeur de supports multimédias"));
    setWindowIcon(Icone(Image::Fenetre));
    minuterieListage_.setSingleShot(true);
    minuterieListage_.setInterval(0);

    creerControles();
    creerMenus();
    connecterSignaux();

    general_.ListeEnregistree = true;
    general_.OuvertureDirecte = false;
    Frame1->setTitle(ResumeCatalogue(general_.catalogue));
    rafraichirArbre();

    const EchelleTwips e = echelle();
    resize(TailleInterieure(*this,
                            QSize(e.pixelsX(kLargeurConception), e.pixelsY(kHauteurConception))));
    disposer();
}

frmMain::~frmMain() = default;

void frmMain::Demarrer(const QString &premierArgument) {
    commandes_->LireFichiersRecents();
    // Restoring the window brings it back to its design size, centred on the screen.
    if (const QScreen *ecran = screen()) {
        const QRect zone = ecran->availableGeometry();
        const EchelleTwips e = echelle();
        QRect place(QPoint(), QSize(e.pixelsX(kLargeurConception), e.pixelsY(kHauteurConception))
                                  .boundedTo(zone.size()));
        place.moveCenter(zone.center());
        setGeometry(place.marginsRemoved(MargesFenetre(*this)));
    }
    const EtatFenetre etat = LireEtatFenetre(general_.dossierParametres);
    if (etat.vue >= int(Vue::GrandesIcones) && etat.vue <= int(Vue::Details))
        definirVue(Vue(etat.vue));
    fichiers_->definirTri(etat.triFichiers.colonne, etat.triFichiers.ordre);
    montrerTriFichiers();
    general_.TriResultats = etat.triResultats;
    general_.TriChangements = etat.triChangements;
    // Qt brings a place that no present screen shows back onto one.
    if (etat.geometrie.isEmpty() || !restoreGeometry(etat.geometrie))
        showMaximized();
    else
        show();
    executer([this, premierArgument] { commandes_->OuvertureLigneCommande(premierArgument); });
}

void frmMain::executer(const std::function<void()> &commande) {
    ++commandesEnCours_;
    commande();
    --commandesEnCours_;
    if (commandesEnCours_ == 0 && fermetureDemandee_) {
        fermetureDemandee_ = false;
        QTimer::singleShot(0, this, [this] { close(); });
    }
}

void frmMain::closeEvent(QCloseEvent *event) {
    if (termine_) {
        event->accept();
        return;
    }
    if (commandesEnCours_ > 0) {
        // A long operation is letting events run beneath this request: cancel it (a save
        // cannot be) and close once it has returned, so that the save question never runs
        // halfway through a reading.
        fermetureDemandee_ = true;
        general_.Annuler();
        event->ignore();
        return;
    }
    // A save asked for here lets events run: a second request waits for its outcome.
    ++commandesEnCours_;
    const bool fermer = commandes_->DemandeFermeture();
    --commandesEnCours_;
    fermetureDemandee_ = false;
    if (!fermer) {
        event->ignore();
        return;
    }
    terminer();
    event->accept();
}

void frmMain::terminer() {
    arreterListage();
    lireLargeursColonnes();
    // Nothing can be reported any more: the settings are simply not kept.
    EcrireParametres(general_);
    EcrireEtatFenetre(general_.dossierParametres,
                      EtatFenetre{saveGeometry(), int(vue_),
                                  TriListe{fichiers_->colonneTri(), fichiers_->ordreTri()},
                                  general_.TriResultats, general_.TriChangements});
    termine_ = true;
}

void frmMain::etatOccupe(bool occupe) {
    // Disabling the controls sends the focus elsewhere (into the path box, its text
    // selected): it comes back to where it was once the window is free again.
    if (occupe && Toolbar1->isEnabled())
        focusAvantOccupe_ = focusWidget();
    btnAnnuler->setEnabled(occupe && general_.traitementAnnulable());
    Toolbar1->setEnabled(!occupe);
    Frame1->setEnabled(!occupe);
    // Disabling a menu title leaves the shortcuts of its items alive: disable them too.
    for (QMenu *menu : std::as_const(menus_))
        menu->menuAction()->setEnabled(!occupe);
    for (QAction *action : std::as_const(actionsMenus_))
        action->setEnabled(!occupe);
    if (!occupe && focusAvantOccupe_) {
        if (focusAvantOccupe_->isEnabled() && focusAvantOccupe_->isVisible())
            focusAvantOccupe_->setFocus();
        focusAvantOccupe_.clear();
    }
}

void frmMain::definirPlageProgression(qint64 minimum, qint64 maximum) {
    constexpr qint64 plus = std::numeric_limits<int>::max();
    constexpr qint64 moins = std::numeric_limits<int>::min();
    if (maximum < minimum)
        maximum = minimum;
    if (minimum >= moins && maximum <= plus) {
        baseProgression_ = 0;
        diviseurProgression_ = 1;
        ProgressBar1->setRange(int(minimum), int(maximum));
        return;
    }
    baseProgression_ = minimum;
    diviseurProgression_ = (maximum - minimum) / plus + 1;
    ProgressBar1->setRange(0, int((maximum - minimum) / diviseurProgression_));
}

void frmMain::definirProgression(qint64 valeur) {
    const qint64 v = (valeur - baseProgression_) / diviseurProgression_;
    ProgressBar1->setValue(
        int(qBound(qint64(ProgressBar1->minimum()), v, qint64(ProgressBar1->maximum()))));
}
