// The folder tree, the file list and the path box of the main window, and the removal of
// a source.
#include "application/Dialogues.h"
#include "application/General.h"
#include "dialogs/frmActualisation.h"
#include "dialogs/frmAjoutCD.h"
#include "dialogs/frmInfosFichier.h"
#include "mainwindow/ArbreDossiers.h"
#include "mainwindow/ArbreModele.h"
#include "mainwindow/ListeFichiersModele.h"
#include "mainwindow/frmMain.h"
#include "scan/actualisation.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTreeView>

void frmMain::rafraichirArbre() {
    // Expanded folders, the selection and the scroll position survive the refresh, by key.
    QStringList ouverts;
    for (qsizetype i = 0; i < arbre_->nombreNoeuds(); ++i)
        if (arbre_->aDesEnfants(i) && TreeView1->isExpanded(arbre_->indexDe(i)))
            ouverts.append(arbre_->noeud(i).cle);
    const qsizetype ancien = noeudSelectionne();
    const QString cleSelection = ancien >= 0 ? arbre_->noeud(ancien).cle : QString();
    const int defilement = TreeView1->verticalScrollBar()->value();

    // Folders open again show the open picture, taken with the nodes.
    Catalogue &catalogue = general_.catalogue;
    for (const QString &cle : std::as_const(ouverts)) {
        const qsizetype i = catalogue.indexNoeud(cle);
        if (i >= 0 && catalogue.noeud(i).parent >= 0)
            catalogue.definirImage(i, ImageDossierOuvert);
    }
    arbre_->recharger(catalogue);

    expansionGlobale_ = true;
    for (const QString &cle : std::as_const(ouverts)) {
        const qsizetype i = arbre_->chercher(cle);
        if (i >= 0)
            TreeView1->expand(arbre_->indexDe(i));
    }
    const qsizetype selection = arbre_->chercher(cleSelection);
    if (selection >= 0)
        TreeView1->selectionModel()->setCurrentIndex(arbre_->indexDe(selection),
                                                     QItemSelectionModel::ClearAndSelect);
    expansionGlobale_ = false;
    TreeView1->doItemsLayout();
    TreeView1->verticalScrollBar()->setValue(defilement);
}

void frmMain::noeudClique(const QModelIndex &index) {
    const qsizetype n = arbre_->noeudDe(index);
    if (n < 0)
        return;
    const QString cle = arbre_->noeud(n).cle;
    definirChemin(cle);
    ListerFichiers(cle);
}

void frmMain::noeudDeveloppe(const QModelIndex &index) {
    const qsizetype n = arbre_->noeudDe(index);
    if (n < 0 || expansionGlobale_)
        return;
    TreeView1->setCurrentIndex(index);
    if (arbre_->noeud(n).parent >= 0)
        definirImage(n, ImageDossierOuvert);
}

void frmMain::noeudReduit(const QModelIndex &index) {
    const qsizetype n = arbre_->noeudDe(index);
    if (n < 0 || expansionGlobale_)
        return;
    if (arbre_->noeud(n).parent >= 0)
        definirImage(n, ImageDossier);
    // As in the system's trees, a selection hidden by the collapse moves to the folder.
    for (qsizetype p = noeudSelectionne(); p >= 0; p = arbre_->noeud(p).parent) {
        if (arbre_->noeud(p).parent == n) {
            selectionner(n);
            break;
        }
    }
}

void frmMain::definirImage(qsizetype noeud, int image) {
    arbre_->definirImage(noeud, image);
    Catalogue &catalogue = general_.catalogue;
    const qsizetype i = catalogue.indexNoeud(arbre_->noeud(noeud).cle);
    if (i >= 0)
        catalogue.definirImage(i, image);
}

void frmMain::DevelopperTout() {
    if (arbre_->nombreNoeuds() == 0)
        return;
    // Node by node from the top, each folder after its parent and before its next sibling
    // (the order the tree shows them): every expansion then lays out only the rows of its
    // own children, near the end of the rows laid out so far.
    QVector<qsizetype> pile(arbre_->racines().crbegin(), arbre_->racines().crend());
    parcourirArbre([this, &pile]() -> qsizetype {
        if (pile.isEmpty())
            return -1;
        const qsizetype n = pile.takeLast();
        const QVector<qsizetype> &enfants = arbre_->enfants(n);
        if (!enfants.isEmpty()) {
            TreeView1->expand(arbre_->indexDe(n));
            arbre_->definirImageEnfants(n, ImageDossierOuvert);
            pile.append(QVector<qsizetype>(enfants.crbegin(), enfants.crend()));
        }
        return n;
    });
    Catalogue &catalogue = general_.catalogue;
    for (qsizetype i = 0; i < catalogue.nombreNoeuds(); ++i)
        if (catalogue.noeud(i).parent >= 0)
            catalogue.definirImage(i, ImageDossierOuvert);
    // As when every node is expanded in node order, the last one ends selected.
    selectionner(arbre_->nombreNoeuds() - 1);
}

void frmMain::ReduireTout() {
    if (arbre_->nombreNoeuds() == 0)
        return;
    // In node order, roots first: once its root is collapsed, a folder is out of sight and
    // collapsing it only forgets that it was open.
    qsizetype suivant = 0;
    parcourirArbre([this, &suivant]() -> qsizetype {
        if (suivant >= arbre_->nombreNoeuds())
            return -1;
        const qsizetype n = suivant++;
        if (arbre_->aDesEnfants(n)) {
            TreeView1->collapse(arbre_->indexDe(n));
            arbre_->definirImageEnfants(n, ImageDossier);
        }
        return n;
    });
    Catalogue &catalogue = general_.catalogue;
    for (qsizetype i = 0; i < catalogue.nombreNoeuds(); ++i)
        if (catalogue.noeud(i).parent >= 0)
            catalogue.definirImage(i, ImageDossier);
    // The root, collapsed first, takes a selection that it now hides.
    qsizetype racine = noeudSelectionne();
    if (racine < 0)
        return;
    while (arbre_->noeud(racine).parent >= 0)
        racine = arbre_->noeud(racine).parent;
    selectionner(racine);
}

void frmMain::parcourirArbre(const std::function<qsizetype()> &pas) {
    // Hundreds of thousands of folders take a while: the window stays busy with the bar
    // moving and its events running. Nothing can change the tree meanwhile, so the walk
    // cannot be cancelled.
    general_.DebutTraitement(false);
    Contexte &contexte = general_.contexte();
    contexte.progressionPlage(0, arbre_->nombreNoeuds());
    expansionGlobale_ = true;
    for (qsizetype fait = 0; pas() >= 0; ++fait) {
        if (contexte.finTranche()) {
            contexte.progression(fait);
            contexte.ceder();
        }
    }
    expansionGlobale_ = false;
    contexte.progression(0);
    general_.FinTraitement();
}

void frmMain::selectionner(qsizetype noeud) {
    const QModelIndex index = arbre_->indexDe(noeud);
    if (index.isValid())
        TreeView1->setCurrentIndex(index);
}

qsizetype frmMain::noeudSelectionne() const {
    const QModelIndexList selection = TreeView1->selectionModel()->selectedIndexes();
    return selection.isEmpty() ? -1 : arbre_->noeudDe(selection.first());
}

void frmMain::ListerFichiers(const QString &cle, const QString &fichierAMontrer) {
    arreterListage();
    fichiers_->vider();
    listage_.cle = cle;
    listage_.fichierAMontrer = fichierAMontrer;
    listage_.suivant = 0;
    listage_.indexe = false;
    listage_.actif = true;
    poursuivreListage();
}

void frmMain::poursuivreListage() {
    if (!listage_.actif)
        return;
    // The listing gives the event loop back once its time slice is used up.
    const Tranche tranche(dureeTranche_);
    const Catalogue &catalogue = general_.catalogue;
    if (!listage_.indexe) {
        // The folder index is built first, by slices, its progress on the bar unless a
        // long operation holds the bar.
        const bool complet = catalogue.avancerIndexDossiers(tranche);
        const bool barreLibre = !btnAnnuler->isEnabled();
        if (!complet) {
            if (barreLibre) {
                definirPlageProgression(0, catalogue.nombreFiches());
                definirProgression(catalogue.fichiersIndexes());
            }
            listage_.barre = barreLibre;
            minuterieListage_.start();
            return;
        }
        if (listage_.barre && barreLibre)
            definirProgression(0);
        listage_.positions = catalogue.fichiersDuDossier(listage_.cle);
        listage_.indexe = true;
    }
    const ListeFiches &fiches = catalogue.List2();
    QVector<FichierListe> lot;
    while (listage_.suivant < listage_.positions.size()) {
        const qsizetype p = listage_.positions[listage_.suivant++];
        if (p < fiches.size()) {
            // The key is compared again: only files of this very folder are listed.
            FicheDecoupee f = DecouperFiche(fiches.at(p));
            if (f.CleDossier == listage_.cle)
                lot.append(
                    {std::move(f.NomFichier), std::move(f.TexteTaille), std::move(f.TexteDate)});
        }
        if (tranche.finie())
            break;
    }
    fichiers_->ajouter(lot);
    montrerFichier();
    if (listage_.suivant < listage_.positions.size())
        minuterieListage_.start();
    else
        arreterListage();
}

void frmMain::montrerFichier() {
    if (listage_.fichierAMontrer.isEmpty())
        return;
    for (int r = 0; r < fichiers_->rowCount(); ++r) {
        if (fichiers_->ligne(r).nom != listage_.fichierAMontrer)
            continue;
        listage_.fichierAMontrer.clear();
        const QModelIndex index = fichiers_->index(r, 0);
        auto *vue = static_cast<QAbstractItemView *>(ListFichier->currentWidget());
        vue->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                          QItemSelectionModel::Rows);
        vue->scrollTo(index);
        fichierClique(index);
        return;
    }
}

void frmMain::arreterListage() {
    minuterieListage_.stop();
    if (listage_.barre && !btnAnnuler->isEnabled())
        definirProgression(0);
    listage_.barre = false;
    listage_.actif = false;
    listage_.positions.clear();
    listage_.fichierAMontrer.clear();
}

void frmMain::relancerListage() {
    // The records moved under an unfinished listing: it starts over.
    if (listage_.actif)
        ListerFichiers(listage_.cle);
}

void frmMain::fichierClique(const QModelIndex &index) {
    if (!index.isValid() || index.row() >= fichiers_->rowCount())
        return;
    const FichierListe &l = fichiers_->ligne(index.row());
    general_.FichierSelectionne = {l.nom, lblChemin->currentText(), l.taille, l.date};
}

void frmMain::ouvrirProprietes() {
    if (general_.FichierSelectionne.nom.isEmpty())
        return;
    frmInfosFichier infos(general_, this);
    infos.exec();
}

void frmMain::definirChemin(const QString &texte) {
    lblChemin->setEditText(texte);
    cheminChange(texte);
}

void frmMain::cheminChange(const QString &texte) {
    if (texte.isEmpty()) {
        btnOK->setToolTip(QString());
        return;
    }
    // The first entry of an empty box becomes its current one: keep the text and the
    // cursor where the user has them.
    QLineEdit *edition = lblChemin->lineEdit();
    const int curseur = edition->cursorPosition();
    lblChemin->addItem(texte);
    if (edition->text() != texte)
        edition->setText(texte);
    edition->setCursorPosition(curseur);
    btnOK->setToolTip(QStringLiteral("Atteindre [ ") + texte + QStringLiteral(" ]"));
}

bool frmMain::raccourciDuMenu(const QKeyEvent &touche) const {
    // The box would take Ctrl+A for "select all": "Ajouter un lecteur" wins, as everywhere
    // in the window, unless the busy state has disabled it.
    const auto *ajout = findChild<QAction *>(QStringLiteral("mnuAjout"));
    return ajout && ajout->isEnabled() && !ajout->shortcut().isEmpty() &&
           QKeySequence(touche.keyCombination()) == ajout->shortcut();
}

void frmMain::AtteindreDossier() {
    const qsizetype n = arbre_->chercher(lblChemin->currentText());
    if (n < 0)
        return;
    // Reveal the folder: its ancestors expand from the root down, then it is selected.
    QVector<qsizetype> ancetres;
    for (qsizetype p = arbre_->noeud(n).parent; p >= 0; p = arbre_->noeud(p).parent)
        ancetres.prepend(p);
    for (const qsizetype a : std::as_const(ancetres))
        TreeView1->expand(arbre_->indexDe(a));
    selectionner(n);
    TreeView1->scrollTo(arbre_->indexDe(n));
    const QString cle = arbre_->noeud(n).cle;
    definirChemin(cle);
    ListerFichiers(cle);
}

void frmMain::AfficherDansArborescence(const QString &cleDossier, const QString &nomFichier) {
    const qsizetype n = arbre_->chercher(cleDossier);
    if (n < 0)
        return;
    QVector<qsizetype> ancetres;
    for (qsizetype p = arbre_->noeud(n).parent; p >= 0; p = arbre_->noeud(p).parent)
        ancetres.prepend(p);
    for (const qsizetype a : std::as_const(ancetres))
        TreeView1->expand(arbre_->indexDe(a));
    selectionner(n);
    TreeView1->scrollTo(arbre_->indexDe(n));
    definirChemin(cleDossier);
    ListerFichiers(cleDossier, nomFichier);
    raise();
    activateWindow();
}

void frmMain::ActualiserSource() {
    qsizetype racine = noeudSelectionne();
    if (racine < 0)
        return;
    while (arbre_->noeud(racine).parent >= 0)
        racine = arbre_->noeud(racine).parent;
    const QString nom = SourceDe(arbre_->noeud(racine).cle);
    Catalogue &catalogue = general_.catalogue;
    if (const auto refus = RefusActualisation(catalogue, nom)) {
        general_.dialogues.message(this, refus->titre, refus->texte, Dialogues::Erreur);
        return;
    }
    OptionsActualisation options;
    options.NomSource = nom;
    options.sousDossiers = SourceAvecSousDossiers(catalogue, RacineDeSource(catalogue, nom));
    BilanActualisation bilan;
    executer([&] { bilan = ::ActualiserSource(catalogue, general_.contexte(), options); });
    if (bilan.parcours.resultat == ResultatAjout::Annule)
        return;
    if (bilan.parcours.resultat == ResultatAjout::Erreur) {
        general_.dialogues.message(this, QStringLiteral("Cartulane - Erreur de lecture"),
                                   QStringLiteral("Impossible d'actualiser ") +
                                       bilan.parcours.CheminSource +
                                       QStringLiteral("\nLe catalogue n'a pas été modifié."),
                                   Dialogues::Erreur);
        return;
    }
    if (!bilan.rapport.changements.isEmpty())
        general_.ListeEnregistree = false;
    emit general_.noeudsChanges();
    emit general_.fichesChangees();
    // What the walk left out, as after an add.
    frmAjoutCD::SignalerBilan(general_.dialogues, this, bilan.parcours);
    frmActualisation rapport(nom, bilan.rapport, general_.TriChangements, this);
    rapport.exec();
}

void frmMain::SupprimerSource() {
    if (!TreeView1->hasFocus() || arbre_->nombreNoeuds() == 0)
        return;
    const qsizetype n = noeudSelectionne();
    if (n < 0)
        return;
    const NoeudDossier noeud = arbre_->noeud(n);
    Dialogues &dialogues = general_.dialogues;
    if (noeud.parent >= 0) {
        dialogues.message(this, QStringLiteral("Suppression d'un lecteur"),
                          QStringLiteral("Impossible de supprimer un dossier seul, sélectionnez\n"
                                         "le dossier racine pour supprimer le lecteur complet"),
                          Dialogues::Exclamation);
    } else {
        general_.DerniereReponse =
            dialogues.message(this, QStringLiteral("Confirmation"),
                              QStringLiteral("Voulez vous supprimer le lecteur [ ") + noeud.texte +
                                  QStringLiteral(" ] ?\n(Cette action ne pourra pas être annulée)"),
                              Dialogues::AucuneIcone, Dialogues::OuiNon);
        if (general_.DerniereReponse == Dialogues::RepOui)
            executer([this, &noeud] { retirerSource(noeud.cle); });
    }
    emit general_.resumeChange(ResumeCatalogue(general_.catalogue));
}

void frmMain::retirerSource(const QString &cle) {
    Catalogue &catalogue = general_.catalogue;
    // No listing may read the records while they move.
    arreterListage();
    fichiers_->vider();
    // A large source takes a while: the window stays busy with the bar moving, its events
    // running, until the records, the table and the nodes are all gone. The tree keeps
    // its own nodes meanwhile; the removal cannot be cancelled. The records go by the
    // source of the root's key, the same prefix as every key of the folders removed with it.
    general_.DebutTraitement(false);
    Contexte &contexte = general_.contexte();
    catalogue.supprimerSource(SourceDe(cle), catalogue.indexNoeud(cle), contexte);
    contexte.progression(0);
    general_.ListeEnregistree = false;
    general_.FinTraitement();
    emit general_.fichesChangees();
    emit general_.noeudsChanges();
}
