/*
 * Runs a modal, borderless about box that draws a background picture and places six labels from
 * design figures scaled to the screen. Three of the labels act as links. The dialog filters their
 * events: PointeurSur recolours them as the pointer enters or leaves, and Cliquer opens the site,
 * composes a mail whose subject carries the version text, or accepts the dialog. A move over the
 * background clears every highlight through mouseMoveEvent. Escape is swallowed, and the first
 * show centres the window once.
 */
#include "dialogs/frmAbout.h"

#include "application/Dialogues.h"
#include "application/Twips.h"
#include "dialogs/Ecran.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <QUrlQuery>

namespace {

// Yellow marks the link under the pointer; light grey is the resting colour of the three links.
const QColor Blanc(255, 255, 255);
const QColor GrisClair(224, 224, 224);
const QColor Jaune(255, 255, 0);

// Families tried in order: the designed face first, then look-alikes of free systems.
QFont Police(const QStringList &familles, qreal points, int graisse, bool souligne = false) {
    QFont police;
    police.setFamilies(familles);
    // The sans-serif hint lets Qt fall back to some sans-serif face when no family in the list is
    // installed.
    police.setStyleHint(QFont::SansSerif);
    police.setPointSizeF(points);
    police.setWeight(QFont::Weight(graisse));
    police.setUnderline(souligne);
    return police;
}

// The given family comes first, followed by three free sans-serif families as fallbacks.
QStringList SansSerif(const char *nom) {
    return {QLatin1String(nom), QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"),
            QStringLiteral("DejaVu Sans")};
}

// Only WindowText changes, the role a QLabel draws its text in; the rest of the label's palette is
// kept.
void Colorer(QLabel *label, const QColor &couleur) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, couleur);
    label->setPalette(p);
}

// Only the point size changes; family, weight and underline stay, so FERMER can grow on hover
// without losing its bold.
void Taille(QLabel *label, qreal points) {
    QFont police = label->font();
    police.setPointSizeF(points);
    label->setFont(police);
}

} // namespace

// The label texts and Cliquer both use these functions, so the link that opens always matches the
// text shown.
QString AdresseSite() {
    return QStringLiteral("https://cartulane.example.org/");
}
QString AdresseMail() {
    return QStringLiteral("cartulane@example.org");
}
QString LigneCredit() {
    return QStringLiteral("Réalisé par l'équipe Cartulane");
}

frmAbout::frmAbout(Dialogues &dialogues, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), dialogues_(dialogues) {
    setObjectName(QStringLiteral("frmAbout"));
    const EchelleTwips echelle = EchelleTwips::De(*this);
    setModal(true);
    // The size is fixed because every label sits at an absolute position over the picture.
    setFixedSize(echelle.pixelsX(7245), echelle.pixelsY(4395));
    // The picture is drawn for 96 DPI; screens with more pixels get the finer one.
    const qreal densite = devicePixelRatioF() * logicalDpiX() / 96.0;
    fond_.load(densite > 1.0 ? QStringLiteral(":/images/apropos@2x.png")
                             : QStringLiteral(":/images/apropos.png"));
    // With tracking on, mouseMoveEvent arrives without a button held, which is how the pointer
    // leaving a link over the background clears its highlight.
    setMouseTracking(true);

    // Each row describes one label. The reference to the member pointer lets the loop fill
    // lblVersion and the other members directly, and the positions are design figures scaled in
    // the loop.
    struct Modele {
        QLabel *&label;
        const char *nom;
        QString texte;
        QColor couleur;
        QFont police;
        int gauche, haut, largeur, hauteur;
        QString bulle;
    };
    const Modele modeles[] = {
        {lblVersion, "lblVersion", QStringLiteral("Version 1.1"), Blanc,
         Police({QStringLiteral("Arial Black"), QStringLiteral("Liberation Sans"),
                 QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans")},
                14.25, QFont::Black),
         360, 2160, 6495, 375, QString()},
        {lblDat, "lblDat", QStringLiteral("20/06/2002"), Blanc,
         Police(SansSerif("MS Sans Serif"), 9.75, QFont::Normal), 360, 2760, 6495, 255, QString()},
        {Label1, "Label1", LigneCredit(), Blanc,
         Police(SansSerif("MS Sans Serif"), 9.75, QFont::Normal), 360, 3000, 6495, 255, QString()},
        {Label2, "Label2", AdresseSite(), GrisClair,
         Police(SansSerif("MS Sans Serif"), 9.75, QFont::Bold, true), 1800, 3600, 3615, 255,
         QStringLiteral("Cliquez ici pour acceder à mon site et verifier les mise à jour")},
        {lblMail, "lblMail", AdresseMail(), GrisClair,
         Police(SansSerif("MS Sans Serif"), 9.75, QFont::Normal, true), 2820, 3840, 1695, 255,
         QStringLiteral("Cliquez ici pour me poser une question, me donner un avis, une idée...")},
        {lblFermer, "lblFermer", QStringLiteral("FERMER"), GrisClair,
         Police(SansSerif("Tahoma"), 11.25, QFont::Bold), 5640, 3840, 1455, 255,
         QStringLiteral("Ferme cette fenêtre")},
    };
    for (const Modele &m : modeles) {
        m.label = new QLabel(m.texte, this);
        m.label->setObjectName(QLatin1String(m.nom));
        // Plain text keeps an address or the credit line from being read as rich text.
        m.label->setTextFormat(Qt::PlainText);
        m.label->setAlignment(Qt::AlignCenter);
        m.label->setFont(m.police);
        Colorer(m.label, m.couleur);
        // A text wider than its place (another font, a longer address) grows about its
        // centre rather than being cut.
        QRect place(echelle.pixelsX(m.gauche), echelle.pixelsY(m.haut), echelle.pixelsX(m.largeur),
                    echelle.pixelsY(m.hauteur));
        // Example: for a place 100 px wide and a text that needs 107, the left edge moves by -3
        // and the right edge by +4, because the odd pixel goes to the right.
        const int besoin = m.label->sizeHint().width();
        if (besoin > place.width())
            place.adjust(-(besoin - place.width()) / 2, 0, (besoin - place.width() + 1) / 2, 0);
        m.label->setGeometry(place);
        // The first three rows hold an empty QString, so those labels get no tool tip.
        m.label->setToolTip(m.bulle);
    }
    // Only these three labels react to the pointer: the filter sends their enter, move, leave and
    // release events to PointeurSur and Cliquer.
    for (QLabel *lien : {Label2, lblMail, lblFermer}) {
        lien->setCursor(Qt::PointingHandCursor);
        lien->installEventFilter(this);
    }
}

void frmAbout::showEvent(QShowEvent *evenement) {
    QDialog::showEvent(evenement);
    // The flag limits the centring to the first show, so later shows do not move the window again.
    if (!centre_) {
        centre_ = true;
        CentrerSurEcran(this);
    }
}

void frmAbout::paintEvent(QPaintEvent *) {
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::SmoothPixmapTransform);
    // Without the picture, a dark fill keeps the white and grey texts readable.
    if (fond_.isNull())
        peintre.fillRect(rect(), QColor(16, 40, 88));
    else
        peintre.drawPixmap(rect(), fond_);
}

bool frmAbout::eventFilter(QObject *objet, QEvent *evenement) {
    // The filter is installed only on the three link labels, so objet is always one of them and
    // label is not null.
    const auto *label = qobject_cast<const QLabel *>(objet);
    switch (evenement->type()) {
    case QEvent::Enter:
    case QEvent::MouseMove:
        // Enter and each move set the highlight again, undoing any reset that a move over the
        // background has made.
        PointeurSur(label);
        break;
    case QEvent::Leave:
        PointeurSur(nullptr);
        break;
    case QEvent::MouseButtonRelease: {
        const auto *souris = static_cast<QMouseEvent *>(evenement);
        // A release counts as a click only inside the label, so pressing and then dragging off
        // cancels it. Returning true keeps the event from going further.
        if (souris->button() == Qt::LeftButton &&
            label->rect().contains(souris->position().toPoint())) {
            Cliquer(label);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(objet, evenement);
}

void frmAbout::mouseMoveEvent(QMouseEvent *evenement) {
    // A move that reaches the dialog itself counts as the pointer being over the background, so
    // every link goes back to its resting look.
    PointeurSur(nullptr);
    QDialog::mouseMoveEvent(evenement);
}

void frmAbout::keyPressEvent(QKeyEvent *evenement) {
    // FERMER is the only way out: Esc does not close the box.
    if (evenement->key() == Qt::Key_Escape) {
        evenement->accept();
        return;
    }
    QDialog::keyPressEvent(evenement);
}

// Over Label2 or lblMail, only those two swap colours. FERMER's resting colour and its 11-point
// size come back only in the background branch, which restores all three links.
void frmAbout::PointeurSur(const QLabel *label) {
    if (label == Label2) {
        Colorer(Label2, Jaune);
        Colorer(lblMail, GrisClair);
    } else if (label == lblMail) {
        Colorer(lblMail, Jaune);
        Colorer(Label2, GrisClair);
    } else if (label == lblFermer) {
        Colorer(lblFermer, Jaune);
        Taille(lblFermer, 12);
    } else {
        Colorer(lblFermer, GrisClair);
        Colorer(Label2, GrisClair);
        Colorer(lblMail, GrisClair);
        Taille(lblFermer, 11);
    }
}

void frmAbout::Cliquer(const QLabel *label) {
    if (label == Label2) {
        dialogues_.ouvrirUrl(QUrl(AdresseSite()));
    } else if (label == lblMail) {
        // The mail link is built piece by piece: the address goes in as the path, and QUrlQuery
        // encodes the subject, which is a fixed prefix followed by lblVersion's text.
        QUrl courriel;
        courriel.setScheme(QStringLiteral("mailto"));
        courriel.setPath(AdresseMail());
        QUrlQuery requete;
        requete.addQueryItem(QStringLiteral("subject"),
                             QStringLiteral("Cartulane ") + lblVersion->text());
        courriel.setQuery(requete);
        dialogues_.ouvrirUrl(courriel);
    } else if (label == lblFermer) {
        // Accepting is the only exit, since the box has no frame and Escape is swallowed.
        accept();
    }
}
