/*
 * Keeps one host in a function-local static, created empty at first use and replaced whole.
 */
#include "palettes/palettehost.h"

#include "canvas/objectcontainercanvas.h"

namespace {
PaletteHost &installed()
{
    static PaletteHost host;
    return host;
}
} // namespace

const PaletteHost &PaletteHost::current()
{
    return installed();
}

void PaletteHost::install(PaletteHost host)
{
    installed() = std::move(host);
}

void PaletteHost::withdraw(const QWidget *owner)
{
    // A host that another window installed stays in force.
    if (installed().parentWindow == owner)
        installed() = PaletteHost();
}
