/*
 * Builds the closing row of a dialog: a stretch pushes the button to the right edge, and the
 * layout is returned without a parent so the caller can add it to its own layout.
 */
#include "dialogs/RangeeFermer.h"

#include "resources/Icones.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

QHBoxLayout *RangeeFermer(QDialog *dialogue, QPushButton *&bouton) {
    bouton = new QPushButton(Icone(Image::Quitter), QStringLiteral("Fermer"), dialogue);
    bouton->setObjectName(QStringLiteral("btnFermer"));
    bouton->setDefault(true);
    QObject::connect(bouton, &QPushButton::clicked, dialogue, &QDialog::accept);
    auto *rangee = new QHBoxLayout;
    rangee->addStretch(1);
    rangee->addWidget(bouton);
    return rangee;
}
