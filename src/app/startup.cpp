#include "app/startup.h"

#include "app/platformchoice.h"
#include "mainwindow/mainwindow.h"
#include "platform/lazyiconengine.h"
#include "shell/app.h"
#include "shell/filetypegroup1.h"
#include "shell/mainmenubar.h"

#include <QAction>
#include <QApplication>
#include <QIcon>

#include <vector>

// The icon is built into the static library; its resource table must be
// registered before the first load.
static void registerIconResources()
{
    Q_INIT_RESOURCE(appicon);
}

namespace {

void declareDarkAppearanceSupport()
{
    // The editor draws with the desktop's palette throughout (the canvas's
    // separator uses its dark shade), so it follows a dark system theme.
    // Must be said before the application object exists.
    QApplication::setDesktopSettingsAware(true);
}

// The process's arguments with "-platform <name>" right after the program's
// name, null-terminated as Qt wants them.  Qt reads its options in order, so
// a -platform that the user put on the command line still wins.
std::vector<char *> argumentsOnPlatform(int argc, char **argv, QByteArray &platform)
{
    static char option[] = "-platform";
    std::vector<char *> arguments(argv, argv + argc);
    if (!platform.isEmpty())
        arguments.insert(arguments.begin() + (argc > 0 ? 1 : 0), {option, platform.data()});
    arguments.push_back(nullptr);
    return arguments;
}

} // namespace

void Startup::StandardQuit()
{
    if (MainWindow *window = MainWindow::existing()) {
        if (window->isVisible() && !window->close())
            return;
    }
    QCoreApplication::quit();
}

void Startup::EarlyStartup(int &argc, char **argv)
{
    declareDarkAppearanceSupport();
    InitFileTypes();
    NewAppInstance(argc, argv);
}

void Startup::InitFileTypes()
{
    FileTypeGroup1::initialize();
}

void Startup::giveVersion(App *app)
{
    App::Version version;
    version.major = 1;
    version.minor = 1;
    version.fix = 0;
    version.nonRelease = 27;
    version.stage = 3;
    version.shortVersion = QStringLiteral("1.1.0");
    version.packageInfo = QStringLiteral("Corvatel Map Tool");
    app->setVersion(version);
}

void Startup::giveDesktopIdentity()
{
    // The installed desktop entry's id, by which docks and Wayland
    // compositors tie the editor's windows to the entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.halvorix.CorvatelMapTool"));
    // The entry's icon, which every window of the editor shows, at the sizes
    // a window's frame and task switcher use; the larger ones live in the
    // icon theme.  Each is read only when the window system asks for it.
    registerIconResources();
    QMap<int, QString> files;
    for (int size : {48, 64})
        files.insert(size, QStringLiteral(":/appicon/appicon_%1.png").arg(size));
    QGuiApplication::setWindowIcon(LazyIconEngine::icon(files));
}

App *Startup::NewAppInstance(int &argc, char **argv)
{
    // The one application object; Qt registers it as qApp as it is made.
    auto *app = new App(argc, argv);
    giveVersion(app);
    giveDesktopIdentity();
    app->setMenuBar(MainMenuBar::instance());
    ConnectQuit(app);
    return app;
}

void Startup::ConnectQuit(App *app)
{
    QObject::connect(app, &QCoreApplication::aboutToQuit, app, &App::Close);
    QObject::connect(MainMenuBar::instance()->item(QStringLiteral("FileQuit")), &QAction::triggered, app,
                     &Startup::StandardQuit);
}

void Startup::LateStartup()
{
    MakeDefaultView();
}

void Startup::MakeDefaultView()
{
    MainWindow::instance();
}

int Startup::run(int &argc, char **argv)
{
    QByteArray platform = PlatformChoice::platformFor(PlatformChoice::current());
    std::vector<char *> arguments = argumentsOnPlatform(argc, argv, platform);
    int count = int(arguments.size()) - 1;
    EarlyStartup(count, arguments.data());
    App *app = App::instance();
    app->Open();
    LateStartup();
    const int status = App::exec();
    delete app;
    return status;
}
