/*
 * Wraps whichever dialogs are installed, else the Qt ones, in one shared forwarder that current()
 * aims afresh at each call.
 */
#include "platform/dialogs.h"

#include "platform/pausingdialogs.h"
#include "platform/qtdialogs.h"

namespace {
Dialogs *installed = nullptr;
}

Dialogs &Dialogs::current()
{
    static QtDialogs qtDialogs;
    static PausingDialogs road;
    road.setTarget(installed ? installed : &qtDialogs);
    return road;
}

void Dialogs::install(Dialogs *dialogs)
{
    installed = dialogs;
}
