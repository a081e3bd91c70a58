/*
 * Reports the folder the keyboard has made current in the tree. A plain key press reports the new
 * folder at once. An auto-repeated press only restarts a single-shot timer, so the folder is
 * reported when the repeat pauses or when the key is released.
 */
#include "mainwindow/ArbreDossiers.h"

#include <QKeyEvent>

namespace {

// Longer than the gap between two repeats of a held key.
constexpr int kPauseRepetition = 300;

} // namespace

ArbreDossiers::ArbreDossiers(QWidget *parent) : QTreeView(parent) {
    repetition_.setSingleShot(true);
    repetition_.setInterval(kPauseRepetition);
    connect(&repetition_, &QTimer::timeout, this, &ArbreDossiers::choisir);
}

void ArbreDossiers::keyPressEvent(QKeyEvent *event) {
    // The index is compared before and after the base handling, so only keys that actually change
    // the current folder count.
    const QModelIndex avant = currentIndex();
    QTreeView::keyPressEvent(event);
    if (currentIndex() == avant || !currentIndex().isValid())
        return;
    if (event->isAutoRepeat()) {
        repetition_.start();
        return;
    }
    repetition_.stop();
    choisir();
}

void ArbreDossiers::keyReleaseEvent(QKeyEvent *event) {
    QTreeView::keyReleaseEvent(event);
    // A release ends the repeat early: the pending timer is stopped and the folder is reported now
    // instead of after the pause.
    if (!event->isAutoRepeat() && repetition_.isActive()) {
        repetition_.stop();
        choisir();
    }
}

void ArbreDossiers::choisir() {
    if (currentIndex().isValid())
        emit choisiAuClavier(currentIndex());
}
