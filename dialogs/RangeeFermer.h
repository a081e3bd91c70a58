#pragma once

class QDialog;
class QHBoxLayout;
class QPushButton;

// The bottom row of a window that only shows: a "Fermer" button on the right, the default
// button, which accepts the dialog. The button is named btnFermer and returned in `bouton`.
QHBoxLayout *RangeeFermer(QDialog *dialogue, QPushButton *&bouton);
