/*
 * Ties the application's opening and closing to the preferences and passes its version data on to
 * Qt.
 */
#include "shell/app.h"

#include "shell/globals.h"

App::App(int &argc, char **argv) : QApplication(argc, argv) {}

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
