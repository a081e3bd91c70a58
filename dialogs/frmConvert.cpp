/*
 * Builds a fixed-size dialog that converts one catalogue file and wires its three buttons.
 * Parcourir fills the path box from the Open dialog. Convertir passes the path to
 * ConvertirCatalogue and turns each of its three results into a message, leaving the window open.
 * Fermer and Esc reject the dialog. Every size is given in twips and turned into pixels through
 * the EchelleTwips taken from the dialog, and the first show centres the window once.
 */
#include "dialogs/frmConvert.h"

#include "application/BoutonParDefaut.h"
#include "application/Dialogues.h"
#include "application/Twips.h"
#include "catalogue/conversion.h"
#include "catalogue/textes.h"
#include "dialogs/Ecran.h"
#include "resources/Icones.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmConvert::frmConvert(Dialogues &dialogues, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      dialogues_(dialogues) {
    setObjectName(QStringLiteral("frmConvert"));
    // Taken before any widget is sized; each twips value below goes through it, such as 4800 for
    // the path box and 6600 for the text.
    const EchelleTwips echelle = EchelleTwips::De(*this);
    setWindowTitle(QStringLiteral("Conversion 1.0 en 1.1"));
    setWindowIcon(Icone(Image::Fenetre));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setWordWrap(true);
    Label1->setText(QStringLiteral(
        "Les fichiers créés avec la verion 1.0 de Cartulane ne sont pas compatibles avec la "
        "version 1.1, utilisez cet utilitaire pour les convertir dans le nouveau format (7 fois "
        "plus petit environ).     L'ancien fichier est conservé et le nouveau est renomé avec "
        "l'extension \"1\"."));

    Frame1 = new QGroupBox(QStringLiteral("Fichier a convertir : "), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    txtFile = new QLineEdit(Frame1);
    txtFile->setObjectName(QStringLiteral("txtFile"));
    txtFile->setMinimumWidth(echelle.pixelsX(4800));
    btnParcourir = new QPushButton(QStringLiteral("Parcourir"), Frame1);
    btnParcourir->setObjectName(QStringLiteral("btnParcourir"));
    btnParcourir->setToolTip(QStringLiteral("Sélectionnez un fichier à convertir"));
    btnParcourir->setIcon(Icone(Image::Parcourir));
    // Kept from becoming the default while it has the focus, so Enter always reaches Convertir and
    // never reopens the Open dialog.
    btnParcourir->setAutoDefault(false);
    auto *ligneFichier = new QHBoxLayout(Frame1);
    ligneFichier->addWidget(txtFile, 1);
    ligneFichier->addWidget(btnParcourir);

    btnConvert = new BoutonParDefaut(QStringLiteral("Convertir"), this);
    btnConvert->setObjectName(QStringLiteral("btnConvert"));
    btnConvert->setToolTip(QStringLiteral("Convertir le fichier .ctn au nouveau format"));
    // Default button: Enter typed in txtFile starts the conversion.
    btnConvert->setDefault(true);
    btnFermer = new QPushButton(QStringLiteral("Fermer"), this);
    btnFermer->setObjectName(QStringLiteral("btnFermer"));
    btnFermer->setToolTip(QStringLiteral("Ferme cette fenêtre"));
    btnFermer->setAutoDefault(false);

    auto *boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(btnConvert);
    boutons->addWidget(btnFermer);

    auto *page = new QVBoxLayout(this);
    page->addWidget(Label1);
    page->addWidget(Frame1);
    page->addLayout(boutons);
    // SetFixedSize gives the dialog exactly its layout's size hint, so the user cannot resize it.
    page->setSizeConstraint(QLayout::SetFixedSize);
    // With the width fixed, the wrapped text's height follows from it, and so does the dialog's
    // height under the fixed-size layout.
    Label1->setFixedWidth(echelle.pixelsX(6600));

    connect(btnParcourir, &QPushButton::clicked, this, &frmConvert::Parcourir);
    connect(btnConvert, &QPushButton::clicked, this, &frmConvert::Convertir);
    // Esc reaches QDialog::reject, which closes the window like Fermer.
    connect(btnFermer, &QPushButton::clicked, this, &QDialog::reject);
}

void frmConvert::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Later shows keep the place the user gave the window; only the first show centres it.
    if (!centre_) {
        centre_ = true;
        CentrerSurEcran(this);
    }
}

void frmConvert::Parcourir() {
    const QString chemin = dialogues_.ouvrirFichier(
        this, QStringLiteral("Sélectionnez un fichier Cartulane 1.0 a convertir"),
        QStringLiteral("Base de données Cartulane (*.ctn)"));
    // An empty result means the Open dialog was cancelled, and the box keeps what it held.
    if (!chemin.isEmpty())
        txtFile->setText(chemin);
}

void frmConvert::Convertir() {
    // A path that SansEspaces reduces to nothing ends here with no message and no conversion.
    const QString source = SansEspaces(txtFile->text()).toString();
    if (source.isEmpty())
        return;
    QString nouveauNom;
    // ConvertirCatalogue writes the new file's name into nouveauNom; only the Ok message reads it.
    switch (ConvertirCatalogue(source, &nouveauNom)) {
    case ResultatConversion::Ok:
        dialogues_.message(this, QStringLiteral("Cartulane - Conversion terminée"),
                           QStringLiteral("Conversion de ") + source + QStringLiteral(" en\n") +
                               nouveauNom + QStringLiteral(" réussie."),
                           Dialogues::Information);
        break;
    // The two failure cases differ: a file read but not recognised, or a file that could not be
    // converted at all.
    case ResultatConversion::FormatNonReconnu:
        dialogues_.message(this, QStringLiteral("Cartulane - Format non reconnu"),
                           QStringLiteral("Fichier endommagé ou mauvaise version\n"
                                          "Impossible de convertir ce fichier."),
                           Dialogues::Erreur);
        break;
    case ResultatConversion::Erreur:
        dialogues_.message(this, QStringLiteral("Cartulane - Erreur fichier"),
                           QStringLiteral("Impossible de convertir le fichier ") + source,
                           Dialogues::Erreur);
        break;
    }
}
