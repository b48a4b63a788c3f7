// A bare Qt window in a program of its own, for bench_startup to start
// beside the editor: it shows the window, with "--menu" a menu bar of one
// menu too, and prints the moment of its first paint.
//   bench_barewindow [--menu]

#include "processstart.h"

#include <cstring>

int main(int argc, char **argv)
{
    const bool withMenu = argc > 1 && std::strcmp(argv[1], "--menu") == 0;
    if (!bench::showBareWindow(argc, argv, withMenu, [] { bench::reportFirstPaint(); }))
        return 1;
    return 0;
}
