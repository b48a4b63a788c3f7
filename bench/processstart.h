#pragma once
// What the start-up measurements share with the program of bare windows:
// the bare window itself, and a start in a process of its own telling
// when its first paint came, on the clock that every process shares.

#include "paintcounter.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace bench {

inline double monotonicSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// For a start in a process of its own: the moment of the first paint goes
// to standard output, and the process ends without tearing anything down,
// as the measurement is over.
[[noreturn]] inline void reportFirstPaint()
{
    std::printf("%.9f\n", monotonicSeconds());
    std::fflush(stdout);
    _exit(0);
}

// A bare Qt main window of the editor's size, shown and painted; with
// withMenu, a menu bar of one menu too, which like any window that shows
// text pays for loading the fonts.  Calls shown() once the window painted,
// before anything is torn down; false when no paint came.
template <typename Shown>
bool showBareWindow(int &argc, char **argv, bool withMenu, Shown shown)
{
    QApplication app(argc, argv);
    PaintCounter windowPaints(&app);
    QMainWindow window;
    window.resize(942, 554);
    if (withMenu)
        window.menuBar()->addMenu(QStringLiteral("&File"));
    window.show();
    if (!windowPaints.paints && !windowPaints.waitForPaint())
        return false;
    shown();
    return true;
}

} // namespace bench
