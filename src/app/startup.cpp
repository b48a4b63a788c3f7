#include "app/startup.h"

#include "mainwindow/mainwindow.h"
#include "shell/app.h"
#include "shell/filetypegroup1.h"
#include "shell/mainmenubar.h"

#include <QAction>
#include <QApplication>

namespace {

void declareDarkAppearanceSupport()
{
    // The editor draws with the desktop's palette throughout (the canvas's
    // separator uses its dark shade), so it follows a dark system theme.
    // Must be said before the application object exists.
    QApplication::setDesktopSettingsAware(true);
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

App *Startup::NewAppInstance(int &argc, char **argv)
{
    // The one application object; Qt registers it as qApp as it is made.
    auto *app = new App(argc, argv);
    giveVersion(app);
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
    EarlyStartup(argc, argv);
    App *app = App::instance();
    app->Open();
    LateStartup();
    const int status = App::exec();
    delete app;
    return status;
}
