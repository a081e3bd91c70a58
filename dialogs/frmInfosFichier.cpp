/*
 * Shows the properties of the entry stored in General::FichierSelectionne in a dialog of fixed
 * size and read-only boxes. The constructor builds the grid, sets the size and then calls Charger.
 * Charger splits the stored path into source and folder and picks a kind with its icon:
 * executable, folder, drive root, or a file whose desktop association is looked up. The size comes
 * from an outer size in twips; fixerTaille records the frame margins it used, and moveEvent redoes
 * the size and the centring when the window manager reports other margins. Atteindre opens the
 * shown folder when LecteurPret accepts it.
 */
#include "dialogs/frmInfosFichier.h"

#include "application/BoutonParDefaut.h"
#include "application/Dialogues.h"
#include "application/General.h"
#include "application/TailleExterieure.h"
#include "application/Twips.h"
#include "dialogs/Ecran.h"
#include "dialogs/IconFichier.h"
#include "resources/Icones.h"
#include "scan/lecteurs.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Caption colour of the labels that Etiquette makes.
const QColor BleuFonce(0, 0, 128);

// The separator of a catalogued path: '/' for a path of this platform's form, '\' for
// one catalogued on Windows.
QChar Separateur(const QString &chemin) {
    // Every path not starting with '/' counts as a Windows one, so an empty or relative path also
    // gets '\'.
    return chemin.startsWith(QLatin1Char('/')) ? QLatin1Char('/') : QLatin1Char('\\');
}

// "D:\" or "/": the root of a drive, where the search window puts the rows of the sources.
bool EstRacineLecteur(const QString &chemin) {
    // Only a bare root passes: "D:\" and "/" do, while "D:\Films\" and "D:" do not.
    if (chemin == QLatin1String("/"))
        return true;
    return chemin.size() == 3 && chemin.at(1) == QLatin1Char(':') &&
           chemin.at(2) == QLatin1Char('\\');
}

// A label whose text is drawn in BleuFonce through its palette's WindowText role.
QLabel *Etiquette(const QString &texte, const char *nom, QWidget *parent) {
    auto *etiquette = new QLabel(texte, parent);
    etiquette->setObjectName(QLatin1String(nom));
    QPalette p = etiquette->palette();
    p.setColor(QPalette::WindowText, BleuFonce);
    etiquette->setPalette(p);
    return etiquette;
}

// A read-only line edit with the button colour as its background, so it reads as a display; its
// text can still be selected and copied.
QLineEdit *Zone(const char *nom, QWidget *parent) {
    auto *zone = new QLineEdit(parent);
    zone->setObjectName(QLatin1String(nom));
    zone->setReadOnly(true);
    QPalette p = zone->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    zone->setPalette(p);
    return zone;
}

} // namespace

frmInfosFichier::frmInfosFichier(General &general, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      general_(general) {
    setObjectName(QStringLiteral("frmInfosFichier"));
    const EchelleTwips echelle = EchelleTwips::De(*this);
    setWindowTitle(QStringLiteral("Propriétés du fichier"));
    setWindowIcon(Icone(Image::Fenetre));

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    picIcon = new QLabel(Frame1);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setFixedSize(echelle.pixelsX(615), echelle.pixelsY(495));
    picIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Label1 = Etiquette(QStringLiteral("Nom du fichier :"), "Label1", Frame1);
    txtNomFichier = Zone("txtNomFichier", Frame1);
    Label2 = Etiquette(QStringLiteral("Nom du support :"), "Label2", Frame1);
    txtSupport = Zone("txtSupport", Frame1);
    Label3 = Etiquette(QStringLiteral("Chemin d'acces :"), "Label3", Frame1);
    txtChemin = Zone("txtChemin", Frame1);
    btnatteindre = new QPushButton(QStringLiteral("->"), Frame1);
    btnatteindre->setObjectName(QStringLiteral("btnatteindre"));
    btnatteindre->setToolTip(QStringLiteral("Atteindre ce dossier si il existe"));
    btnatteindre->setAutoDefault(false);
    btnatteindre->setFixedWidth(echelle.pixelsX(495));
    Label4 = Etiquette(QStringLiteral("Programme associé :"), "Label4", Frame1);
    txtProg = Zone("txtProg", Frame1);

    auto *grille = new QGridLayout(Frame1);
    grille->setContentsMargins(echelle.pixelsX(120), echelle.pixelsY(120), echelle.pixelsX(120),
                               echelle.pixelsY(120));
    grille->setHorizontalSpacing(echelle.pixelsX(90));
    // The icon spans the first two rows, beside the name's caption and box; the rows below span
    // all three columns, except the path row, which leaves column 2 to the "->" button.
    grille->addWidget(picIcon, 0, 0, 2, 1);
    grille->addWidget(Label1, 0, 1, 1, 2, Qt::AlignBottom);
    grille->addWidget(txtNomFichier, 1, 1, 1, 2);
    grille->addWidget(Label2, 2, 0, 1, 3);
    grille->addWidget(txtSupport, 3, 0, 1, 3);
    grille->addWidget(Label3, 4, 0, 1, 3);
    grille->addWidget(txtChemin, 5, 0, 1, 2);
    grille->addWidget(btnatteindre, 5, 2);
    grille->addWidget(Label4, 6, 0, 1, 3);
    grille->addWidget(txtProg, 7, 0, 1, 3);
    // Only column 1 stretches, so extra width goes to the name and path boxes and not to the icon
    // or the button.
    grille->setColumnStretch(1, 1);

    btnFermer = new BoutonParDefaut(QStringLiteral("Fermer"), this);
    btnFermer->setObjectName(QStringLiteral("btnFermer"));
    btnFermer->setToolTip(QStringLiteral("Ferme cette fenêtre"));
    btnFermer->setDefault(true);
    btnFermer->setMinimumWidth(echelle.pixelsX(1215));

    auto *bas = new QHBoxLayout;
    bas->addStretch(1);
    bas->addWidget(btnFermer);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(echelle.pixelsX(120), echelle.pixelsY(120), echelle.pixelsX(120),
                             echelle.pixelsY(120));
    page->setSpacing(echelle.pixelsY(60));
    page->addWidget(Frame1, 1);
    page->addLayout(bas);
    // Called once both layouts are complete, since the size takes the layout's minimum into
    // account.
    fixerTaille();

    connect(btnatteindre, &QPushButton::clicked, this, &frmInfosFichier::Atteindre);
    // Esc and the close box reach QDialog::reject too.
    connect(btnFermer, &QPushButton::clicked, this, &QDialog::reject);

    // Runs last, once every box it writes to exists.
    Charger();
    // The boxes only show: the keyboard starts on the button that closes.
    btnFermer->setFocus();
}

void frmInfosFichier::fixerTaille() {
    // The design's size is the outer one, frame included; larger fonts may need more.
    const EchelleTwips echelle = EchelleTwips::De(*this);
    // Kept so that moveEvent can tell when the real frame margins differ from the ones counted
    // here.
    margesFixees_ = MargesFenetre(*this);
    // TailleInterieure takes the frame off the 6015 × 4335 twips outer size; at 15 twips per pixel
    // that is about 401 × 289 pixels before the margins come off. expandedTo keeps the result no
    // smaller than the layout needs.
    setFixedSize(TailleInterieure(*this, QSize(echelle.pixelsX(6015), echelle.pixelsY(4335)))
                     .expandedTo(layout()->minimumSize()));
}

void frmInfosFichier::moveEvent(QMoveEvent *event) {
    QDialog::moveEvent(event);
    // The window manager tells the frame's size with the move that puts the dialog in it.
    if (MargesFenetre(*this) != margesFixees_) {
        // fixerTaille records the new margins, so this runs once per change of frame and not on
        // every move.
        fixerTaille();
        CentrerSurEcran(this);
    }
}

void frmInfosFichier::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Only the first show centres; later shows keep the place the user gave the window.
    if (!centre_) {
        centre_ = true;
        CentrerSurEcran(this);
    }
}

void frmInfosFichier::Charger() {
    const QString &nom = general_.FichierSelectionne.nom;
    const QString &cheminComplet = general_.FichierSelectionne.chemin;
    txtNomFichier->setText(nom);

    // A path typed into the main window's path box may lack " : ": it is then all path.
    const qsizetype p = cheminComplet.indexOf(QLatin1String(" : "));
    const QString chemin = p < 0 ? cheminComplet : cheminComplet.mid(p + 3);
    txtSupport->setText(p < 0 ? QString() : cheminComplet.left(p));
    txtChemin->setText(chemin);
    // A long path shows from its start rather than its end.
    txtChemin->setCursorPosition(0);

    const QChar sep = Separateur(chemin);
    // The test matches two spellings only: "x.EXE" and "x.exe" count as executables, while "x.Exe"
    // goes on to the tests below.
    if (nom.endsWith(QLatin1String(".EXE")) || nom.endsWith(QLatin1String(".exe"))) {
        txtProg->setText(QStringLiteral("Fichier Executable"));
        AfficheIcone(Icone(Image::Executable));
    } else if (chemin.endsWith(sep) && !chemin.endsWith(QLatin1String(":\\")) &&
               chemin != QLatin1String("/")) {
        txtProg->setText(QStringLiteral("Dossier"));
        AfficheIcone(Icone(Image::Dossier));
    } else if (EstRacineLecteur(chemin) && !nom.contains(QLatin1Char('.'))) {
        txtProg->setText(QStringLiteral("Lecteur"));
        AfficheIcone(Icone(Image::Racine));
    } else {
        ProgrammeAssocie(nom);
    }
}

// Looks up the desktop association of the name, then shows either the program with its icon or the
// "no association" text with the generic file icon.
QString frmInfosFichier::ProgrammeAssocie(const QString &nomFichier) {
    const AssociationFichier association = ChercherAssociation(nomFichier);
    if (!association.trouvee()) {
        txtProg->setText(QStringLiteral("Pas d'association trouvée pour ce type de fichier"));
        AfficheIcone(Icone(Image::FichierGrand));
        return QString();
    }
    txtProg->setText(association.nom);
    txtProg->setCursorPosition(0);
    const QIcon icone = IconeDuProgramme(association.icone);
    // When IconeDuProgramme gives a null icon, the generic executable icon is shown, so picIcon is
    // not left empty.
    AfficheIcone(icone.isNull() ? Icone(Image::Executable) : icone);
    return association.nom;
}

void frmInfosFichier::AfficheIcone(const QIcon &icone) {
    // A square of 480 twips, rendered at the device pixel ratio so that it stays sharp on high-DPI
    // screens.
    const int cote = EchelleTwips::De(*this).pixelsY(480);
    picIcon->setPixmap(icone.pixmap(QSize(cote, cote), devicePixelRatioF()));
}

void frmInfosFichier::Atteindre() {
    const QString dossier = txtChemin->text();
    // LecteurPret decides from the path whether its medium is here; only then is the folder handed
    // to the file manager.
    if (LecteurPret(dossier)) {
        // The file manager reports a folder missing on another medium itself.
        general_.dialogues.ouvrirUrl(QUrl::fromLocalFile(dossier));
        return;
    }
    general_.dialogues.message(this, QStringLiteral("Cartulane - Dossier introuvable"),
                               QStringLiteral("Ce dossier n'est pas accéssible sur ce PC"),
                               Dialogues::Erreur);
}
