#pragma once
// What a window tells the window manager beyond Qt's window flags, what it
// takes for a window that the manager framed to come back where it stood,
// and what the manager says of the frames it draws.

#include <QMargins>

#include <optional>

class QWidget;

namespace WindowHints {

// Announces a floating tool window (Qt::Tool) as a utility window and a
// dialog box (Qt::Dialog) as a dialog, each with no other type, and asks
// through the Motif hints for the frame's functions: move and close, and
// resize where the window's minimum and maximum sizes differ; never
// minimise or maximise.  Window managers that take a type at its word, and
// those that read the Motif hints, then give each a title bar to drag it
// by and let it be closed.  Call it before each show: the window manager
// reads both as the window maps.  Does nothing off X11.
void announce(QWidget *window);

// Hides a shown top-level window so that its next show puts it back
// exactly where it stands now, frame included.  A window manager places a
// window anew each time it maps, unless the window names its place; and it
// clears what a window says of its state (modal, for one) as it lets go of
// a hidden window, so a window shown again before that loses what it said.
// A window that the manager has not framed yet is left to it to place.  Off
// X11 it only hides the window.
void hideInPlace(QWidget *window);

// The frame the window manager draws around a top-level window of the
// normal kind, before any such window is shown: asked of the manager once
// per run (_NET_REQUEST_FRAME_EXTENTS, on a window made for the question).
// None off X11, without a window manager, or when it does not answer.
std::optional<QMargins> normalWindowFrame();

} // namespace WindowHints
