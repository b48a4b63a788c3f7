#pragma once
// Which of Qt's window systems the editor starts on.  Under Wayland a
// program cannot place its own windows, so the main window and the tool
// windows would not come back where the preference file says.  Wayland
// desktops mostly offer an X display as well (XWayland), where windows keep
// their places, so the editor starts on X whenever there is an X display.
// A window system the user chose with QT_QPA_PLATFORM always wins.

#include <QByteArray>

namespace PlatformChoice {

// The variables of the process environment that the choice looks at.
struct Environment {
    QByteArray qpaPlatform; // QT_QPA_PLATFORM: the user's own choice
    QByteArray display;     // DISPLAY: an X server to start on
};

// The process's own environment.
Environment current();

// The Qt platform to start on, or empty to leave the choice to Qt.
QByteArray platformFor(const Environment &environment);

} // namespace PlatformChoice
