#include "app/platformchoice.h"

#include <QtGlobal>

PlatformChoice::Environment PlatformChoice::current()
{
    return {qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY")};
}

QByteArray PlatformChoice::platformFor(const Environment &environment)
{
    // An empty QT_QPA_PLATFORM is no choice: Qt ignores it too.
    if (!environment.qpaPlatform.isEmpty())
        return {};
    // On an X desktop Qt starts there anyway; on a Wayland desktop that
    // offers XWayland this is what keeps the windows' places.
    if (!environment.display.isEmpty())
        return QByteArrayLiteral("xcb");
    return {};
}
