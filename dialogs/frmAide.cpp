/*
 * Shows a help page in a QTextBrowser that handles link clicks itself. Links that resolve to local
 * files load in the browser, and every other link goes to Dialogues::ouvrirUrl. Montrer reuses an
 * open help window instead of making a second one.
 */
#include "dialogs/frmAide.h"

#include "application/Dialogues.h"
#include "resources/Icones.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

frmAide::frmAide(Dialogues &dialogues, const QString &page, QWidget *parent)
    : QDialog(parent), dialogues_(dialogues), txtAide_(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("frmAide"));
    setWindowTitle(QStringLiteral("Cartulane - Aide"));
    setWindowIcon(Icone(Image::Fenetre));
    // Closing deletes the window, so the next call to Montrer builds a fresh one.
    setAttribute(Qt::WA_DeleteOnClose);
    txtAide_->setObjectName(QStringLiteral("txtAide"));
    // Links are not followed on their own; anchorClicked lets suivreLien decide where each one
    // goes.
    txtAide_->setOpenLinks(false);
    connect(txtAide_, &QTextBrowser::anchorClicked, this, &frmAide::suivreLien);
    txtAide_->setSource(QUrl::fromLocalFile(page));

    auto *boutons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    boutons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Fermer"));
    boutons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("btnFermer"));
    // Close is wired to close(), so WA_DeleteOnClose deletes the window.
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto *disposition = new QVBoxLayout(this);
    disposition->addWidget(txtAide_);
    disposition->addWidget(boutons);
    resize(720, 560);
}

frmAide *frmAide::Montrer(Dialogues &dialogues, const QString &page, QWidget *parent) {
    frmAide *fenetre = nullptr;
    // If several help windows exist, the last one found is used. An existing window keeps its
    // current page, because page is used only when a new window is made.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *aide = qobject_cast<frmAide *>(w))
            fenetre = aide;
    if (!fenetre)
        fenetre = new frmAide(dialogues, page, parent);
    fenetre->show();
    fenetre->raise();
    fenetre->activateWindow();
    return fenetre;
}

void frmAide::suivreLien(const QUrl &lien) {
    // Pages and anchors of the help folder stay here; the web and mail go to the desktop.
    const QUrl cible = txtAide_->source().resolved(lien);
    if (cible.isLocalFile())
        txtAide_->setSource(cible);
    else
        dialogues_.ouvrirUrl(cible);
}
