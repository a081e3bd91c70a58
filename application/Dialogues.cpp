/*
 * Implements the dialog interface with Qt's own dialogs. message builds a modal QMessageBox, gives
 * its standard buttons French labels and maps the button pressed to a Reponse code. The file and
 * folder choices and URL opening hand off to QFileDialog and QDesktopServices. Each call blocks
 * until the user answers.
 */
#include "application/Dialogues.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>

int DialoguesQt::message(QWidget *parent, const QString &titre, const QString &texte, Icone icone,
                         Boutons boutons) {
    QMessageBox boite(parent);
    boite.setWindowTitle(titre);
    boite.setText(texte);
    switch (icone) {
    case AucuneIcone:
        boite.setIcon(QMessageBox::NoIcon);
        break;
    case Information:
        boite.setIcon(QMessageBox::Information);
        break;
    case Erreur:
        boite.setIcon(QMessageBox::Critical);
        break;
    case Exclamation:
        boite.setIcon(QMessageBox::Warning);
        break;
    case Question:
        boite.setIcon(QMessageBox::Question);
        break;
    }
    switch (boutons) {
    case Ok:
        boite.setStandardButtons(QMessageBox::Ok);
        break;
    case OuiNon:
        boite.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case OuiNonAnnuler:
        boite.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // Standard buttons get French labels whatever Qt translation is installed; a button absent
    // from the chosen set is skipped.
    if (QAbstractButton *b = boite.button(QMessageBox::Yes))
        b->setText(QStringLiteral("&Oui"));
    if (QAbstractButton *b = boite.button(QMessageBox::No))
        b->setText(QStringLiteral("&Non"));
    if (QAbstractButton *b = boite.button(QMessageBox::Cancel))
        b->setText(QStringLiteral("Annuler"));
    switch (boite.exec()) {
    case QMessageBox::Yes:
        return RepOui;
    case QMessageBox::No:
        return RepNon;
    case QMessageBox::Cancel:
        return RepAnnuler;
    // Closing the box without pressing a button lands here: it counts as Ok for an Ok box and as
    // Cancel otherwise, e.g. closing a Yes/No box returns RepAnnuler, 2.
    default:
        return boutons == Ok ? RepOk : RepAnnuler;
    }
}

QString DialoguesQt::ouvrirFichier(QWidget *parent, const QString &titre, const QString &filtre) {
    return QFileDialog::getOpenFileName(parent, titre, QString(), filtre);
}

QString DialoguesQt::enregistrerFichier(QWidget *parent, const QString &titre,
                                        const QString &filtre, const QString &extension) {
    QFileDialog dialogue(parent, titre, QString(), filtre);
    dialogue.setAcceptMode(QFileDialog::AcceptSave);
    dialogue.setFileMode(QFileDialog::AnyFile);
    // The dialog adds it before asking about replacing, so it asks about the right file.
    dialogue.setDefaultSuffix(extension);
    // Empty when cancelled or when the dialog was accepted without a file; otherwise the first
    // selected file.
    if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty())
        return QString();
    return dialogue.selectedFiles().constFirst();
}

QString DialoguesQt::choisirDossier(QWidget *parent, const QString &titre, const QString &depart) {
    return QFileDialog::getExistingDirectory(parent, titre, depart);
}

bool DialoguesQt::ouvrirUrl(const QUrl &url) {
    return QDesktopServices::openUrl(url);
}
