#pragma once
// What the tool windows and the About box work on: the window they float
// over, the map's canvas, and how to mark the map changed.  The main window
// hands these over when it is built and takes them back when it goes, so no
// palette reaches for the main window itself.

#include <QPointer>
#include <QWidget>
#include <functional>

class ObjectContainerCanvas;

class PaletteHost
{
public:
    QPointer<QWidget> parentWindow;
    QPointer<ObjectContainerCanvas> canvas;
    std::function<void()> markMapChanged;

    // The host in force; an empty one (no window, no canvas) until the main
    // window installs its own.
    static const PaletteHost &current();
    static void install(PaletteHost host);
    // Back to the empty host, when owner is the window installed.
    static void withdraw(const QWidget *owner);
};
