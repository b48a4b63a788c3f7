#include "shell/app.h"

#include "shell/globals.h"

#include <clocale>

App::App(int &argc, char **argv) : QApplication(argc, argv)
{
    // Qt has just taken the user's locale for the C library, numbers too.
    // The JSON reader of the map and preference files reads a fraction
    // through the C library's decimal point one byte at a time, so under a
    // point of two bytes (Pashto's U+066B) every fraction would be cut.  The
    // files' numbers are the same in every locale: read and write them as
    // C does, as Qt advises.  Text shown to the user follows QLocale, which
    // this does not touch.
    std::setlocale(LC_NUMERIC, "C");
}

App *App::instance()
{
    // Null while no application object exists.
    return qobject_cast<App *>(QCoreApplication::instance());
}

void App::setVersion(const Version &version)
{
    mVersion = version;
    setApplicationVersion(version.shortVersion);
    setApplicationName(version.packageInfo);
}

void App::Open()
{
    Globals::ReadPrefs();
}

void App::Close()
{
    Globals::SavePrefs();
}
