#include "platform/dialogs.h"

#include "platform/qtdialogs.h"

namespace {
Dialogs *installed = nullptr;
}

Dialogs &Dialogs::current()
{
    static QtDialogs qtDialogs;
    return installed ? *installed : qtDialogs;
}

void Dialogs::install(Dialogs *dialogs)
{
    installed = dialogs;
}
