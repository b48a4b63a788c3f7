#pragma once
// What a window tells the window manager beyond Qt's window flags.

class QWidget;

namespace WindowHints {

// Leaves a floating tool window or a dialog its title and close button
// only.  Qt's flags ask for that through the Motif hints, but some window
// managers (openbox) read only the window's type and give every utility
// window and dialog a minimise button; a window that calls itself a tool
// bar torn off the main window keeps the close button alone there, and
// others fall back to the utility or dialog type.  Call it before each
// show: the window manager reads the type as the window maps.  Does nothing
// off X11.
void keepOnlyCloseButton(QWidget *window);

} // namespace WindowHints
