// Menus of the main window, the view modes of the file list and the windows they open.
#include "application/General.h"
#include "dialogs/Aide.h"
#include "dialogs/frmAbout.h"
#include "dialogs/frmAjoutCD.h"
#include "dialogs/frmConvert.h"
#include "dialogs/frmRecherche.h"
#include "mainwindow/CommandesFichier.h"
#include "mainwindow/ListeFichiersModele.h"
#include "mainwindow/frmMain.h"

#include <QActionGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTreeView>
#include <optional>
#include <utility>

QAction *frmMain::creerAction(QMenu *menu, const QString &nom, const QString &texte,
                              const QKeySequence &raccourci) {
    auto *action = new QAction(texte, this);
    action->setObjectName(nom);
    action->setShortcut(raccourci);
    menu->addAction(action);
    actionsMenus_.append(action);
    return action;
}

QAction *frmMain::creerSeparateur(QMenu *menu, const QString &nom) {
    QAction *separateur = menu->addSeparator();
    separateur->setObjectName(nom);
    return separateur;
}

void frmMain::creerMenus() {
    const auto nouveauMenu = [this](const QString &nom, const QString &titre) {
        QMenu *menu = menuBar()->addMenu(titre);
        menu->setObjectName(nom);
        menu->menuAction()->setObjectName(nom + QStringLiteral("Titre"));
        menus_.append(menu);
        return menu;
    };

    QMenu *fichier = nouveauMenu(QStringLiteral("mnuFichier"), QStringLiteral("Fichier"));
    connect(creerAction(fichier, QStringLiteral("mnuNouv"), QStringLiteral("Nouveau"),
                        QKeySequence(Qt::CTRL | Qt::Key_N)),
            &QAction::triggered, this, [this] { executer([this] { commandes_->Nouveau(); }); });
    connect(creerAction(fichier, QStringLiteral("mnuOuvrir"), QStringLiteral("Ouvrir"),
                        QKeySequence(Qt::CTRL | Qt::Key_O)),
            &QAction::triggered, this, [this] { executer([this] { commandes_->Ouvrir(); }); });
    connect(
        creerAction(fichier, QStringLiteral("mnuEnregSous"), QStringLiteral("Enregistrer sous...")),
        &QAction::triggered, this, [this] { executer([this] { commandes_->EnregistrerSous(); }); });
    connect(creerAction(fichier, QStringLiteral("mnuEnreg"), QStringLiteral("Enregistrer"),
                        QKeySequence(Qt::CTRL | Qt::Key_S)),
            &QAction::triggered, this, [this] { executer([this] { commandes_->Enregistrer(); }); });
    creerSeparateur(fichier, QStringLiteral("mnuSepar0"));
    for (int n = 1; n <= 5; ++n) {
        QAction *recent = creerAction(fichier, QStringLiteral("mnuRecent%1").arg(n), QString());
        recent->setVisible(false);
        connect(recent, &QAction::triggered, this,
                [this, n] { executer([this, n] { commandes_->OuvrirFichierRecent(n); }); });
        mnuRecent[n - 1] = recent;
    }
    mnuEffRec = creerAction(fichier, QStringLiteral("mnuEffRec"),
                            QStringLiteral("Effacer cette liste (fichiers récents)"));
    mnuEffRec->setVisible(false);
    connect(mnuEffRec, &QAction::triggered, commandes_, &CommandesFichier::EffacerFichiersRecents);
    mnuSepar1 = creerSeparateur(fichier, QStringLiteral("mnuSepar1"));
    mnuSepar1->setVisible(false);
    connect(creerAction(fichier, QStringLiteral("mnuQuitter"), QStringLiteral("Quitter")),
            &QAction::triggered, this, [this] { close(); });

    QMenu *liste = nouveauMenu(QStringLiteral("mnuList"), QStringLiteral("Liste"));
    connect(creerAction(liste, QStringLiteral("mnuAjout"), QStringLiteral("Ajouter un lecteur"),
                        QKeySequence(Qt::CTRL | Qt::Key_A)),
            &QAction::triggered, this, &frmMain::ouvrirAjout);
    connect(creerAction(liste, QStringLiteral("mnuRechercher"), QStringLiteral("Rechercher"),
                        QKeySequence(Qt::CTRL | Qt::Key_F)),
            &QAction::triggered, this, &frmMain::ouvrirRecherche);
    creerSeparateur(liste, QStringLiteral("mnuSepar2"));
    connect(creerAction(liste, QStringLiteral("mnuSuppr"), QStringLiteral("Supprimer un lecteur"),
                        QKeySequence(Qt::Key_Delete)),
            &QAction::triggered, this, &frmMain::SupprimerSource);
    mnuActualiser = creerAction(liste, QStringLiteral("mnuActualiser"),
                                QStringLiteral("Actualiser la source"), QKeySequence(Qt::Key_F5));
    connect(mnuActualiser, &QAction::triggered, this, &frmMain::ActualiserSource);
    // The tree's pop-up shares the item.
    mnuArbre = new QMenu(this);
    mnuArbre->setObjectName(QStringLiteral("mnuArbre"));
    mnuArbre->addAction(mnuActualiser);

    QMenu *affichage = nouveauMenu(QStringLiteral("mnuAffichage"), QStringLiteral("Affichage"));
    mnuVue = affichage->addMenu(QStringLiteral("Vue"));
    mnuVue->setObjectName(QStringLiteral("mnuVue"));
    actionsMenus_.append(mnuVue->menuAction());
    mnuRechDoubles = creerAction(mnuVue, QStringLiteral("mnuRechDoubles"),
                                 QStringLiteral("Rechercher les doubles"));
    mnuRechDoubles->setVisible(false);
    connect(mnuRechDoubles, &QAction::triggered, this, &frmMain::RechercherDoubles);
    mnuSepar5 = creerSeparateur(mnuVue, QStringLiteral("mnuSepar5"));
    mnuSepar5->setVisible(false);
    // The two entries above belong to the file list's pop-up only.
    connect(mnuVue, &QMenu::aboutToHide, this, [this] {
        mnuRechDoubles->setVisible(false);
        mnuSepar5->setVisible(false);
    });
    auto *groupeVues = new QActionGroup(this);
    const struct {
        const char16_t *nom;
        const char16_t *texte;
        Vue vue;
    } vues[] = {{u"mnuGrandIcon", u"Grandes icônes", Vue::GrandesIcones},
                {u"mnuPetitIcon", u"Petites icônes", Vue::PetitesIcones},
                {u"mnuListe", u"Liste", Vue::Liste},
                {u"mnuDetail", u"Détails", Vue::Details}};
    for (const auto &v : vues) {
        QAction *action =
            creerAction(mnuVue, QString::fromUtf16(v.nom), QString::fromUtf16(v.texte));
        action->setCheckable(true);
        groupeVues->addAction(action);
        const Vue vue = v.vue;
        connect(action, &QAction::triggered, this, [this, vue] { definirVue(vue); });
        actionsVue_[int(vue)] = action;
    }
    actionsVue_[int(Vue::Details)]->setChecked(true);
    creerSeparateur(affichage, QStringLiteral("mnuSepar3"));
    connect(creerAction(affichage, QStringLiteral("mnuDevTout"), QStringLiteral("Développer tout")),
            &QAction::triggered, this, &frmMain::DevelopperTout);
    connect(creerAction(affichage, QStringLiteral("mnuRedTout"), QStringLiteral("Réduire tout")),
            &QAction::triggered, this, &frmMain::ReduireTout);

    QMenu *aide = nouveauMenu(QStringLiteral("mnuAid"), QStringLiteral("Aide"));
    connect(creerAction(aide, QStringLiteral("mnuAide"), QStringLiteral("Aide"),
                        QKeySequence(Qt::Key_F1)),
            &QAction::triggered, this, [this] { OuvrirAide(general_.dialogues); });
    connect(creerAction(aide, QStringLiteral("mnuConver"), QStringLiteral("Conversion 1.0 -> 1.1")),
            &QAction::triggered, this, [this] {
                frmConvert conversion(general_.dialogues, this);
                conversion.exec();
            });
    creerSeparateur(aide, QStringLiteral("mnuSepar4"));
    connect(creerAction(aide, QStringLiteral("mnuApropos"), QStringLiteral("A Propos...")),
            &QAction::triggered, this, [this] {
                frmAbout apropos(general_.dialogues, this);
                apropos.exec();
            });
}

void frmMain::ouvrirAjout() {
    executer([this] {
        frmAjoutCD ajout(general_, this);
        ajout.exec();
    });
    rafraichirArbre();
}

void frmMain::ouvrirRecherche() {
    frmRecherche recherche(general_, this);
    executerRecherche(recherche);
}

void frmMain::RechercherDoubles() {
    const SelectionFichier &s = general_.FichierSelectionne;
    if (s.nom.isEmpty())
        return;
    frmRecherche recherche(general_, this);
    recherche.preparerDoubles(s.nom, s.taille, s.date);
    executerRecherche(recherche);
}

void frmMain::executerRecherche(frmRecherche &recherche) {
    std::optional<std::pair<QString, QString>> afficher;
    connect(&recherche, &frmRecherche::afficherDansArborescence, this,
            [&afficher](const QString &cle, const QString &nom) { afficher.emplace(cle, nom); });
    recherche.exec();
    if (afficher)
        AfficherDansArborescence(afficher->first, afficher->second);
}

void frmMain::afficherFichiersRecents() {
    for (int n = 0; n < 5; ++n) {
        const QString &chemin = general_.FichiersRecents[n];
        // The path is shown as it is: '&' is not a mnemonic here.
        mnuRecent[n]->setText(QString(chemin).replace(QLatin1Char('&'), QStringLiteral("&&")));
        if (!chemin.isEmpty())
            mnuRecent[n]->setVisible(true);
    }
    if (!general_.FichiersRecents[0].isEmpty()) {
        mnuEffRec->setVisible(true);
        mnuSepar1->setVisible(true);
    }
}

void frmMain::cacherFichiersRecents() {
    for (QAction *recent : mnuRecent)
        recent->setVisible(false);
    mnuEffRec->setVisible(false);
    mnuSepar1->setVisible(false);
}

void frmMain::catalogueRemplace(bool videChemin) {
    arreterListage();
    fichiers_->vider();
    if (videChemin) {
        definirChemin(QString());
        Frame1->setTitle(QString());
    }
}

void frmMain::definirVue(Vue vue) {
    vue_ = vue;
    actionsVue_[int(vue)]->setChecked(true);
    fichiers_->definirGrandesIcones(vue == Vue::GrandesIcones);
    QWidget *avant = ListFichier->currentWidget();
    if (vue == Vue::Details) {
        ListFichier->setCurrentWidget(vueDetails_);
    } else {
        if (vue == Vue::GrandesIcones) {
            vueIcones_->setViewMode(QListView::IconMode);
            // Once set by another view, the flow is no longer reset by the view mode.
            vueIcones_->setFlow(QListView::LeftToRight);
            vueIcones_->setIconSize(QSize(32, 32));
            vueIcones_->setWordWrap(true);
            const EchelleTwips e = echelle();
            vueIcones_->setGridSize(QSize(e.pixelsX(1440), e.pixelsY(1200)));
        } else {
            vueIcones_->setViewMode(QListView::ListMode);
            vueIcones_->setIconSize(QSize(16, 16));
            vueIcones_->setWordWrap(false);
            vueIcones_->setGridSize(QSize());
            // Small icons fill rows; the list fills columns.
            vueIcones_->setFlow(vue == Vue::PetitesIcones ? QListView::LeftToRight
                                                          : QListView::TopToBottom);
        }
        vueIcones_->setMovement(QListView::Static);
        vueIcones_->setResizeMode(QListView::Adjust);
        vueIcones_->setWrapping(true);
        ListFichier->setCurrentWidget(vueIcones_);
    }
    if (avant->hasFocus())
        ListFichier->currentWidget()->setFocus();
}

void frmMain::afficherMenuContextuel(const QPoint &position) {
    mnuRechDoubles->setVisible(true);
    mnuSepar5->setVisible(true);
    mnuVue->popup(position);
}
