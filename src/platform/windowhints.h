#pragma once
// What a window tells the window manager beyond Qt's window flags.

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

} // namespace WindowHints
