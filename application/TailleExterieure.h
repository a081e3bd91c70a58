#pragma once

#include <QMargins>
#include <QSize>

class QWidget;

// Window sizes are given as outer sizes, frame and title bar included, while Qt sizes a
// window by its inner area. These bridge the two for a top-level window.

// What the frame adds on each side of the window's inner area: the window manager's own
// once the window is shown in its frame. Before that, or where no window manager draws a
// title bar (offscreen, a bare X server), a common desktop frame stands in for it, so that
// the layout hardly changes when the real frame arrives. None for a window without a frame
// or shown full screen.
QMargins MargesFenetre(const QWidget &fenetre);

// The inner size that gives the window the outer size exterieure, never negative.
QSize TailleInterieure(const QWidget &fenetre, const QSize &exterieure);

// The window's outer size now.
QSize TailleExterieure(const QWidget &fenetre);
