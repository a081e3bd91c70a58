// Menus of the main window, the view modes of the file list and the windows they open.
#include "application/General.h"
#include "dialogs/Aide.h"
#include "dialogs/frmAbout.h"
#include "dialogs/frmAjoutCD.h"
#include "dialogs/frmConvert.h"
#include "dialogs/frmRecherche.h"
#include "mainwindow/ArbreDossiers.h"
#include "mainwindow/ArbreModele.h"
#include "mainwindow/CommandesDonnees.h"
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

// The action is owned by the window and recorded in actionsMenus_. An empty key sequence leaves it
// without a shortcut.
QAction *frmMain::creerAction(QMenu *menu, const QString &nom, const QString &texte,
                              const QKeySequence &raccourci) {
    auto *action = new QAction(texte, this);
    action->setObjectName(nom);
    action->setShortcut(raccourci);
    menu->addAction(action);
    actionsMenus_.append(action);
    return action;
}

// Separators are not added to actionsMenus_.
QAction *frmMain::creerSeparateur(QMenu *menu, const QString &nom) {
    QAction *separateur = menu->addSeparator();
    separateur->setObjectName(nom);
    return separateur;
}

// An entry with no text becomes a separator. A command, when given, is connected to triggered, and
// a member pointer stores the action in that field of the window. For example, {u"mnuSepar1",
// nullptr, {}, {}, &frmMain::mnuSepar1, true} makes a separator, stores it in mnuSepar1 and hides
// it.
void frmMain::remplirMenu(QMenu *menu, std::initializer_list<EntreeMenu> entrees) {
    for (const EntreeMenu &e : entrees) {
        const QString nom = QString::fromUtf16(e.nom);
        QAction *action = e.texte ? creerAction(menu, nom, QString::fromUtf16(e.texte), e.raccourci)
                                  : creerSeparateur(menu, nom);
        if (e.commande)
            connect(action, &QAction::triggered, this, e.commande);
        if (e.membre)
            this->*e.membre = action;
        action->setVisible(!e.cache);
    }
}

QMenu *frmMain::nouveauMenu(const QString &nom, const QString &titre) {
    QMenu *menu = menuBar()->addMenu(titre);
    menu->setObjectName(nom);
    // The title action is named after the menu with "Titre" appended, for example
    // "mnuFichierTitre".
    menu->menuAction()->setObjectName(nom + QStringLiteral("Titre"));
    menus_.append(menu);
    return menu;
}

// Every title and item has its mnemonic ("&"), none twice in one menu; a recent file's
// entry shows its path only.
void frmMain::creerMenus() {
    creerMenuFichier();
    creerMenuListe();
    creerMenuAffichage();
    creerMenuAide();
}

void frmMain::creerMenuFichier() {
    QMenu *mnuFichier = nouveauMenu(QStringLiteral("mnuFichier"), QStringLiteral("&Fichier"));
    remplirMenu(mnuFichier, {{u"mnuNouv", u"&Nouveau", QKeySequence(Qt::CTRL | Qt::Key_N),
                              [this] { executer([this] { commandes_->Nouveau(); }); }},
                             {u"mnuOuvrir", u"&Ouvrir", QKeySequence(Qt::CTRL | Qt::Key_O),
                              [this] { executer([this] { commandes_->Ouvrir(); }); }},
                             {u"mnuEnregSous",
                              u"Enregistrer &sous...",
                              {},
                              [this] { executer([this] { commandes_->EnregistrerSous(); }); }},
                             {u"mnuEnreg", u"&Enregistrer", QKeySequence(Qt::CTRL | Qt::Key_S),
                              [this] { executer([this] { commandes_->Enregistrer(); }); }},
                             {u"mnuExporter",
                              u"E&xporter…",
                              {},
                              [this] {
                                  // The key of the selected node is passed on, or an empty string
                                  // when no node is selected.
                                  const qsizetype n = noeudSelectionne();
                                  const QString cle = n >= 0 ? arbre_->noeud(n).cle : QString();
                                  executer([this, cle] { donnees_->Exporter(cle); });
                              }},
                             {u"mnuSepar0"}});
    // Five hidden recent-file slots, filled by afficherFichiersRecents. Slot n (1 to 5) calls
    // OuvrirFichierRecent(n) and is stored at mnuRecent[n - 1].
    for (int n = 1; n <= 5; ++n) {
        QAction *recent = creerAction(mnuFichier, QStringLiteral("mnuRecent%1").arg(n), QString());
        recent->setVisible(false);
        connect(recent, &QAction::triggered, this,
                [this, n] { executer([this, n] { commandes_->OuvrirFichierRecent(n); }); });
        mnuRecent[n - 1] = recent;
    }
    // The clear entry and its separator are kept in members so that afficherFichiersRecents and
    // cacherFichiersRecents can show and hide them.
    remplirMenu(mnuFichier, {{u"mnuEffRec",
                              u"E&ffacer cette liste (fichiers récents)",
                              {},
                              [this] { commandes_->EffacerFichiersRecents(); },
                              &frmMain::mnuEffRec,
                              true},
                             {u"mnuSepar1", nullptr, {}, {}, &frmMain::mnuSepar1, true},
                             {u"mnuQuitter", u"&Quitter", {}, [this] { close(); }}});
}

void frmMain::creerMenuListe() {
    // mnuActualiser is stored here and reused by mnuArbre below, so remplirMenu must run first.
    // The pop-up then shares the same action, handler and F5 shortcut.
    remplirMenu(nouveauMenu(QStringLiteral("mnuList"), QStringLiteral("&Liste")),
                {{u"mnuAjout", u"&Ajouter un lecteur", QKeySequence(Qt::CTRL | Qt::Key_A),
                  [this] { ouvrirAjout(); }},
                 {u"mnuRechercher", u"&Rechercher", QKeySequence(Qt::CTRL | Qt::Key_F),
                  [this] { ouvrirRecherche(); }},
                 {u"mnuSepar2"},
                 {u"mnuSuppr", u"&Supprimer un lecteur", QKeySequence(Qt::Key_Delete),
                  [this] { SupprimerSource(); }},
                 {u"mnuActualiser", u"A&ctualiser la source", QKeySequence(Qt::Key_F5),
                  [this] { ActualiserSource(); }, &frmMain::mnuActualiser}});
    // The tree's pop-up: commands on the source of the node under the pointer.
    mnuArbre = new QMenu(this);
    mnuArbre->setObjectName(QStringLiteral("mnuArbre"));
    // An action can sit in several menus; it is not moved out of the Liste menu.
    mnuArbre->addAction(mnuActualiser);
    connect(mnuArbre->addAction(QStringLiteral("&Propriétés de la source")), &QAction::triggered,
            this, [this] {
                // afficherMenuArbre has already made the node under the pointer current, so this
                // reads that node.
                const qsizetype n = noeudSelectionne();
                if (n >= 0)
                    executer(
                        [this, cle = arbre_->noeud(n).cle] { donnees_->ProprietesSource(cle); });
            });
    // The last action is the one addAction just created.
    mnuArbre->actions().constLast()->setObjectName(QStringLiteral("mnuProprSource"));
}

void frmMain::creerMenuAffichage() {
    QMenu *affichage = nouveauMenu(QStringLiteral("mnuAffichage"), QStringLiteral("&Affichage"));
    mnuVue = affichage->addMenu(QStringLiteral("&Vue"));
    mnuVue->setObjectName(QStringLiteral("mnuVue"));
    // The submenu's title action is recorded with the other menu actions.
    actionsMenus_.append(mnuVue->menuAction());
    // The two entries above the views belong to the file list's pop-up only.
    remplirMenu(mnuVue, {{u"mnuRechDoubles",
                          u"&Rechercher les doubles",
                          {},
                          [this] { RechercherDoubles(); },
                          &frmMain::mnuRechDoubles,
                          true},
                         {u"mnuSepar5", nullptr, {}, {}, &frmMain::mnuSepar5, true}});
    // The two entries are hidden again on every close. They only appear when
    // afficherMenuContextuel shows them, never when the submenu is opened from Affichage.
    connect(mnuVue, &QMenu::aboutToHide, this, [this] {
        mnuRechDoubles->setVisible(false);
        mnuSepar5->setVisible(false);
    });
    // An action group is exclusive by default, so checking one view unchecks the others.
    auto *groupeVues = new QActionGroup(this);
    const struct {
        const char16_t *nom;
        const char16_t *texte;
        Vue vue;
    } vues[] = {{u"mnuGrandIcon", u"&Grandes icônes", Vue::GrandesIcones},
                {u"mnuPetitIcon", u"&Petites icônes", Vue::PetitesIcones},
                {u"mnuListe", u"&Liste", Vue::Liste},
                {u"mnuDetail", u"&Détails", Vue::Details}};
    for (const auto &v : vues) {
        QAction *action =
            creerAction(mnuVue, QString::fromUtf16(v.nom), QString::fromUtf16(v.texte));
        action->setCheckable(true);
        groupeVues->addAction(action);
        const Vue vue = v.vue;
        connect(action, &QAction::triggered, this, [this, vue] { definirVue(vue); });
        // actionsVue_ is indexed by the Vue value, which lets definirVue find the action of any
        // view.
        actionsVue_[int(vue)] = action;
    }
    // Checked at start to match the details page that creerListeFichiers shows first.
    actionsVue_[int(Vue::Details)]->setChecked(true);
    remplirMenu(affichage, {{u"mnuSepar3"},
                            {u"mnuDevTout",
                             u"&Développer tout",
                             {},
                             [this] { executer([this] { DevelopperTout(); }); }},
                            {u"mnuRedTout", u"&Réduire tout", {}, [this] {
                                 executer([this] { ReduireTout(); });
                             }}});
}

void frmMain::creerMenuAide() {
    remplirMenu(nouveauMenu(QStringLiteral("mnuAid"), QStringLiteral("A&ide")),
                {{u"mnuAide", u"&Aide", QKeySequence(Qt::Key_F1),
                  [this] { OuvrirAide(general_.dialogues); }},
                 {u"mnuConver",
                  u"&Conversion 1.0 -> 1.1",
                  {},
                  [this] {
                      // The dialog lives on the stack, and exec returns only once it is closed.
                      frmConvert conversion(general_.dialogues, this);
                      conversion.exec();
                  }},
                 {u"mnuSepar4"},
                 {u"mnuApropos", u"A &Propos...", {}, [this] {
                      frmAbout apropos(general_.dialogues, this);
                      apropos.exec();
                  }}});
}

void frmMain::ouvrirAjout() {
    executer([this] {
        frmAjoutCD ajout(general_, this);
        ajout.exec();
    });
    // The tree is refreshed after the dialog closes, whatever the user did in it.
    rafraichirArbre();
}

void frmMain::ouvrirRecherche() {
    frmRecherche recherche(general_, this);
    executerRecherche(recherche);
}

void frmMain::RechercherDoubles() {
    const SelectionFichier &s = general_.FichierSelectionne;
    // Without a selected file name there is nothing to compare, so no search opens.
    if (s.nom.isEmpty())
        return;
    frmRecherche recherche(general_, this);
    recherche.preparerDoubles(s.nom, s.taille, s.date);
    executerRecherche(recherche);
}

void frmMain::executerRecherche(frmRecherche &recherche) {
    // The requested node is only recorded while the dialog runs. It is shown after exec returns,
    // once the dialog is closed. A later request replaces an earlier one.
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
    // The clear entry and its separator appear only when the first slot holds a path.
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

// Any listing in progress is stopped before the list is emptied. With videChemin set, the path box
// and the frame title are cleared as well.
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
    // The check is set here too, so a call made outside the menu keeps the menu in step.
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
            // Each grid cell is 1440 by 1200 twips, turned into pixels with the window's scale.
            vueIcones_->setGridSize(QSize(e.pixelsX(1440), e.pixelsY(1200)));
        } else {
            vueIcones_->setViewMode(QListView::ListMode);
            vueIcones_->setIconSize(QSize(16, 16));
            vueIcones_->setWordWrap(false);
            // An invalid size removes the grid that large icons set.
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
    // If the previous page had the focus, the page now shown takes it over.
    if (avant->hasFocus())
        ListFichier->currentWidget()->setFocus();
}

void frmMain::afficherMenuArbre(const QPoint &position) {
    // A right click on empty space returns an invalid index, and then no menu opens.
    const QModelIndex index = TreeView1->indexAt(position);
    if (!index.isValid())
        return;
    TreeView1->setCurrentIndex(index);
    mnuArbre->popup(TreeView1->viewport()->mapToGlobal(position));
}

void frmMain::afficherMenuContextuel(const QPoint &position) {
    // The position is used as it is, so it must already be global. aboutToHide on mnuVue hides the
    // two entries again.
    mnuRechDoubles->setVisible(true);
    mnuSepar5->setVisible(true);
    mnuVue->popup(position);
}
