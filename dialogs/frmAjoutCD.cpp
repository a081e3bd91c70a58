#include "dialogs/frmAjoutCD.h"

#include "application/Dialogues.h"
#include "application/General.h"
#include "application/TailleExterieure.h"
#include "application/Twips.h"
#include "catalogue/textes.h"
#include "dialogs/Ecran.h"
#include "resources/Icones.h"
#include "scan/refus_ajout.h"
#include "scan/walker.h"

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>
#include <algorithm>

namespace {

const QString LecteurLibre = QStringLiteral("LecteurL");
const QString PrefixeLecteur = QStringLiteral("Lecteur ");

// A name holding one of them would break the keys and records of its source.
bool NomRefuse(const QString &texte) {
    return std::any_of(texte.begin(), texte.end(), CaractereInterditDansNom);
}

QIcon IconeDuType(TypeLecteur type) {
    switch (type) {
    case TypeLecteur::Amovible:
        return Icone(Image::LecteurAmovible);
    case TypeLecteur::Fixe:
        return Icone(Image::LecteurFixe);
    case TypeLecteur::Reseau:
        return Icone(Image::LecteurReseau);
    case TypeLecteur::CDROM:
        return Icone(Image::LecteurCDROM);
    case TypeLecteur::Indetermine:
        break;
    }
    return Icone(Image::LecteurIndetermine);
}

// A drive button keeps its whole caption as its text. When the caption is too wide for the
// button, it shows the mount point, else the mount point's last folder: what tells volumes
// apart. The tool tip names the whole path.
class BoutonLecteur : public QToolButton {
public:
    using QToolButton::QToolButton;
    void definirChemin(const QString &chemin) { chemin_ = chemin; }

protected:
    void paintEvent(QPaintEvent *) override {
        QStylePainter peintre(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        const int place = option.rect.width() - 6;
        const QString fin = QStringLiteral("…/") + QFileInfo(chemin_).fileName();
        for (const QString &texte : {option.text, chemin_, fin}) {
            option.text = texte;
            if (option.fontMetrics.horizontalAdvance(texte) <= place)
                break;
        }
        if (option.fontMetrics.horizontalAdvance(option.text) > place)
            option.text = option.fontMetrics.elidedText(fin, Qt::ElideRight, place);
        peintre.drawComplexControl(QStyle::CC_ToolButton, option);
    }

private:
    QString chemin_;
};

// Captions of the frames: bold dark blue.
void MettreEnTitre(QWidget *widget) {
    QFont police = widget->font();
    police.setBold(true);
    widget->setFont(police);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    palette.setColor(QPalette::Text, QColor(0, 0, 128));
    widget->setPalette(palette);
}

// A control inside a titled frame keeps the dialog's plain font and colours.
void MettreEnTexte(QWidget *widget, const QWidget *modele) {
    QFont police = modele->font();
    police.setBold(false);
    widget->setFont(police);
    QPalette palette = modele->palette();
    palette.setColor(QPalette::WindowText, modele->palette().color(QPalette::WindowText));
    palette.setColor(QPalette::Text, modele->palette().color(QPalette::Text));
    widget->setPalette(palette);
}

QPushButton *NouveauBouton(const QString &texte, QWidget *parent) {
    auto *bouton = new QPushButton(texte, parent);
    // The dialog has no default button: Enter in a text box adds nothing.
    bouton->setAutoDefault(false);
    return bouton;
}

} // namespace

frmAjoutCD::frmAjoutCD(General &general, QWidget *parent)
    : frmAjoutCD(general, general.lecteurs(), parent) {}

frmAjoutCD::frmAjoutCD(General &general, const QVector<Lecteur> &lecteurs, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint),
      general_(general), lecteurs_(lecteurs.mid(0, NombreBoutons)) {
    setObjectName(QStringLiteral("frmAjoutCD"));
    setWindowTitle(QStringLiteral("Ajouter le contenu d'un nouveau lecteur"));
    setModal(true);

    Frame1 = new QGroupBox(QStringLiteral("Ajouter le contenu complet d'un lecteur :"), this);
    creerBoutonsLecteurs();
    Label2 = new QLabel(QStringLiteral("Ou d'un dossier, d'un autre emplacement..."), Frame1);
    txtChemin = new QLineEdit(general_.DernierChemin, Frame1);
    chkSousDossiers = new QCheckBox(QStringLiteral("Inclure les sous-dossiers"), Frame1);
    chkSousDossiers->setChecked(true);
    btnParcourir = NouveauBouton(QStringLiteral("Parcourir..."), Frame1);
    btnParcourir->setIcon(Icone(Image::Parcourir));
    btnAjouter = NouveauBouton(QStringLiteral("Ajouter"), Frame1);
    btnAjouter->setIcon(Icone(Image::Ajouter));
    Frame2 = new QGroupBox(QStringLiteral("Nom de la source :"), this);
    txtNomSource = new QLineEdit(Frame2);
    txtNomSource->setMaxLength(50);
    lblDescrNom =
        new QLabel(QStringLiteral("Ce nom permet d'identifier de manière unique la source "
                                  "des fichiers comme par exemple le nom du CD, la date "
                                  "d'ajout ..."),
                   Frame2);
    lblDescrNom->setWordWrap(true);
    btnAnnuler = NouveauBouton(QStringLiteral("Annuler"), this);

    // Names, tool tips and looks: the frames' captions are bold dark blue, and so is Label2,
    // which takes Frame1's font; the other controls of the frames keep the dialog's.
    enum class Style { Titre, Herite, Texte };
    const struct {
        QWidget *controle;
        const char16_t *nom;
        const char16_t *bulle;
        Style style;
    } controles[] = {
        {Frame1, u"Frame1", nullptr, Style::Titre},
        {Label2, u"Label2", nullptr, Style::Herite},
        {txtChemin, u"txtChemin", nullptr, Style::Texte},
        {chkSousDossiers, u"chkSousDossiers", u"Etendre la recherche dans les sous dossiers",
         Style::Texte},
        {btnParcourir, u"btnParcourir", u"Sélectionner un dossier dans une liste", Style::Texte},
        {btnAjouter, u"btnAjouter", u"Ajoute le contenu du dossier sélectionné", Style::Texte},
        {Frame2, u"Frame2", nullptr, Style::Titre},
        {txtNomSource, u"txtNomSource", u"Caractères interdits  \\ : * [ ]", Style::Texte},
        {lblDescrNom, u"lblDescrNom", nullptr, Style::Texte},
        {btnAnnuler, u"btnAnnuler", u"Ferme cette fenêtre et n'ajoute aucunes données",
         Style::Herite},
    };
    for (const auto &c : controles) {
        c.controle->setObjectName(QString::fromUtf16(c.nom));
        if (c.bulle)
            c.controle->setToolTip(QString::fromUtf16(c.bulle));
        if (c.style == Style::Titre)
            MettreEnTitre(c.controle);
        else if (c.style == Style::Texte)
            MettreEnTexte(c.controle, this);
    }

    connect(btnAjouter, &QPushButton::clicked, this,
            [this] { Ajouter(SansEspaces(txtChemin->text()).toString(), false); });
    connect(btnParcourir, &QPushButton::clicked, this, &frmAjoutCD::Parcourir);
    // Esc reaches QDialog::reject too.
    connect(btnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    preparerNom();
    Disposer();
}

void frmAjoutCD::creerBoutonsLecteurs() {
    for (int i = 0; i < NombreBoutons; ++i) {
        auto *bouton = new BoutonLecteur(Frame1);
        bouton->setObjectName(QStringLiteral("btnLecteur%1").arg(i));
        bouton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        bouton->setIconSize(QSize(32, 32));
        bouton->setText(LecteurLibre);
        bouton->setVisible(false);
        MettreEnTexte(bouton, this);
        if (i < lecteurs_.size()) {
            const Lecteur &lecteur = lecteurs_.at(i);
            bouton->setText(PrefixeLecteur + lecteur.pointMontage);
            bouton->definirChemin(lecteur.pointMontage);
            bouton->setIcon(IconeDuType(lecteur.type));
            bouton->setToolTip(QStringLiteral("Ajoute le contenu du lecteur ") +
                               lecteur.pointMontage);
            bouton->setVisible(true);
            connect(bouton, &QToolButton::clicked, this,
                    [this, i] { Ajouter(lecteurs_.at(i).pointMontage, true); });
        }
        btnLecteur[i] = bouton;
    }
}

void frmAjoutCD::preparerNom() {
    txtNomSource->installEventFilter(this);
    connect(txtNomSource, &QLineEdit::textChanged, this, [this](const QString &texte) {
        if (!NomRefuse(texte))
            nomAccepte_ = texte;
    });
    connect(txtNomSource, &QLineEdit::cursorPositionChanged, this, [this](int, int position) {
        if (txtNomSource->text() == nomAccepte_)
            curseurAccepte_ = position;
    });
    connect(txtNomSource, &QLineEdit::textEdited, this, &frmAjoutCD::NomEdite);
    txtNomSource->setText(
        general_.NomSource.isEmpty()
            ? QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat)
            : general_.NomSource);
    // Typing replaces the whole name.
    txtNomSource->selectAll();
    txtNomSource->setFocus();
}

int frmAjoutCD::Twips(int twips) const {
    return EchelleTwips::De(*this).pixelsX(twips);
}

void frmAjoutCD::Disposer() {
    // Drive buttons: a button that received a drive stands one 1200-twip step right of the
    // previous one; a hidden button takes the place of the previous one.
    int gauche = 120;
    for (int i = 0; i < NombreBoutons; ++i) {
        if (i > 0 && btnLecteur[i]->text() != LecteurLibre)
            gauche += 1200;
        btnLecteur[i]->setGeometry(Twips(gauche), Twips(360), Twips(1095), Twips(855));
    }
    int largeurFrame = gauche + 1200;
    int largeurFenetre = largeurFrame + 330;
    if (largeurFrame <= 4935) {
        largeurFrame = 4935;
        largeurFenetre = 5280;
    }

    // Places and widths are those of the design; heights follow the fonts of this desktop
    // where the design's are too small for them.
    const EchelleTwips echelle = EchelleTwips::De(*this);
    const int marge = Twips(120);
    const int largeur = Twips(largeurFrame);
    const int interieur = Twips(largeurFrame - 240);

    int y = Twips(360 + 855 + 120);
    Label2->setGeometry(marge, y, interieur, Label2->sizeHint().height());
    y += Label2->height() + Twips(60);
    txtChemin->setGeometry(marge, y, interieur, txtChemin->sizeHint().height());
    y += txtChemin->height() + Twips(120);
    chkSousDossiers->setGeometry(marge, y, interieur, chkSousDossiers->sizeHint().height());
    y += chkSousDossiers->height() + Twips(60);
    const int largeurBouton =
        std::max({Twips(1335), btnParcourir->sizeHint().width(), btnAjouter->sizeHint().width()});
    const int hauteurBouton =
        std::max(btnParcourir->sizeHint().height(), btnAjouter->sizeHint().height());
    btnAjouter->setGeometry(largeur - marge - largeurBouton, y, largeurBouton, hauteurBouton);
    btnParcourir->setGeometry(btnAjouter->x() - marge - largeurBouton, y, largeurBouton,
                              hauteurBouton);
    const int hauteurFrame1 = y + hauteurBouton + marge;

    y = Twips(360);
    txtNomSource->setGeometry(marge, y, interieur, txtNomSource->sizeHint().height());
    y += txtNomSource->height() + Twips(90);
    lblDescrNom->setGeometry(marge, y, interieur, lblDescrNom->heightForWidth(interieur));
    const int hauteurFrame2 = y + lblDescrNom->height() + marge;
    const int hauteurAnnuler = btnAnnuler->sizeHint().height();

    // The window's figures are outer sizes, its frame included. Annuler keeps to the
    // bottom; the drives' frame takes its design height where the height left allows, the
    // name's frame the rest. Larger fonts than the design's make the window taller.
    margesDisposees_ = MargesFenetre(*this);
    const int autres = marge + marge + hauteurFrame2 + marge + hauteurAnnuler + marge;
    const QSize taille =
        TailleInterieure(*this, QSize(Twips(largeurFenetre), echelle.pixelsY(kHauteurFenetre)))
            .expandedTo(QSize(0, autres + hauteurFrame1));
    Frame1->setGeometry(
        marge, marge, largeur,
        std::max(hauteurFrame1, std::min(echelle.pixelsY(3615), taille.height() - autres)));
    const int hautFrame2 = Frame1->geometry().bottom() + 1 + marge;
    const int hautAnnuler = taille.height() - marge - hauteurAnnuler;
    Frame2->setGeometry(marge, hautFrame2, largeur, hautAnnuler - marge - hautFrame2);
    btnAnnuler->setGeometry(Twips(largeurFenetre - 1545), hautAnnuler, Twips(1545 - 210),
                            hauteurAnnuler);
    setFixedSize(taille);
    CentrerSurEcran(this);
}

void frmAjoutCD::moveEvent(QMoveEvent *evenement) {
    QDialog::moveEvent(evenement);
    // The window manager tells the frame's size with the move that puts the dialog in it.
    if (MargesFenetre(*this) != margesDisposees_)
        Disposer();
}

bool frmAjoutCD::eventFilter(QObject *objet, QEvent *evenement) {
    // Typed forbidden characters are dropped without a word, as the tool tip warns.
    if (objet == txtNomSource && evenement->type() == QEvent::KeyPress &&
        NomRefuse(static_cast<QKeyEvent *>(evenement)->text()))
        return true;
    return QDialog::eventFilter(objet, evenement);
}

void frmAjoutCD::NomEdite(const QString &texte) {
    if (!NomRefuse(texte))
        return;
    // Pasted, dropped or composed text that breaks the name: the name typed before stays
    // as it was, and the user is told once the box has finished its edit.
    const int curseur = curseurAccepte_;
    txtNomSource->setText(nomAccepte_);
    txtNomSource->setCursorPosition(curseur);
    QMetaObject::invokeMethod(this, &frmAjoutCD::SignalerNomRefuse, Qt::QueuedConnection);
}

void frmAjoutCD::SignalerNomRefuse() {
    general_.dialogues.message(
        this, QStringLiteral("Cartulane - Caractères interdits"),
        QStringLiteral("Ce texte n'a pas été ajouté au nom de la source : un nom ne peut contenir "
                       "aucun des caractères \\ : * [ ] ni de saut de ligne.\nLe nom déjà tapé "
                       "est conservé."),
        Dialogues::Erreur);
}

void frmAjoutCD::Parcourir() {
    const QString dossier = general_.dialogues.choisirDossier(
        this, QStringLiteral("Séléctionnez un dossier à ajouter"), QDir::rootPath());
    if (!dossier.isEmpty())
        txtChemin->setText(QDir::toNativeSeparators(dossier));
}

void frmAjoutCD::Ajouter(const QString &chemin, bool depuisBouton) {
    general_.DernierChemin = chemin;
    const QString nom = SansEspaces(txtNomSource->text()).toString();
    // The name is kept once the drive is found ready, even when it is refused.
    if (LecteurPret(chemin))
        general_.NomSource = nom;
    // The drive buttons' texts lack the final full stop.
    if (const auto refus = RefusAjout(general_.catalogue, nom, chemin, !depuisBouton)) {
        general_.dialogues.message(this, refus->titre, refus->texte, Dialogues::Erreur);
        return;
    }

    OptionsAjout options;
    options.NomSource = general_.NomSource;
    options.DernierChemin = chemin;
    options.sousDossiers = chkSousDossiers->isChecked();

    // The dialog closes before the walk so that the main window, and its Cancel button,
    // take the events again. Nothing of the dialog is used once the walk has begun.
    General &general = general_;
    const QPointer<QWidget> fenetre = parentWidget();
    accept();
    const BilanAjout bilan = AjoutSource(general.catalogue, general.contexte(), options);
    general.ListeEnregistree = false;
    emit general.noeudsChanges();
    emit general.fichesChangees();
    SignalerBilan(general.dialogues, fenetre, bilan);
}

void frmAjoutCD::SignalerBilan(Dialogues &dialogues, QWidget *parent, const BilanAjout &bilan) {
    if (bilan.resultat == ResultatAjout::Erreur)
        dialogues.message(parent, QStringLiteral("Cartulane - Erreur de lecture"),
                          QStringLiteral("Impossible d'ajouter ") + bilan.CheminSource +
                              QStringLiteral(" , "),
                          Dialogues::Erreur);
    const QString omissions = TexteOmissions(bilan);
    if (omissions.isEmpty())
        return;
    dialogues.message(parent, QStringLiteral("Cartulane - Entrées omises"), omissions,
                      Dialogues::Exclamation);
}
