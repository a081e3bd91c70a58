/*
 * Constructs the search dialog as a child of the given parent widget.
 */
#include "search/frmRecherche.h"

frmRecherche::frmRecherche(General &general, QWidget *parent) : QDialog(parent) {
    Q_UNUSED(general)
}

void frmRecherche::preparerDoubles(const QString &, const QString &, const QString &) {}
