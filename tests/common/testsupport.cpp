/*
 * Sets the application up to run without a user and returns it to a known state.
 * installTestPlatform() needs the App to exist already and routes dialogs to one shared
 * ScriptedDialogs. resetBetweenClasses() empties that same object, and freshMainWindow() calls it
 * first, so window pointers and queued answers from before do not survive.
 */
#include "testsupport.h"

#include "scripteddialogs.h"

#include "app/startup.h"
#include "mainwindow/mainwindow.h"
#include "platform/keyboard.h"
#include "platform/webbrowser.h"
#include "shell/app.h"
#include "shell/globals.h"
#include "shell/mainmenubar.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QWidget>

namespace testsupport {

ScriptedDialogs &dialogs()
{
    // Built on first use and kept until exit, since Dialogs::install() is given its address.
    static ScriptedDialogs scripted;
    return scripted;
}

void installTestPlatform()
{
    Startup::InitFileTypes();
    App *app = App::instance();
    Startup::giveVersion(app);
    app->setMenuBar(MainMenuBar::instance());
    // Quitting as the editor does, so a test that quits sees what a user's
    // quit leaves behind.
    Startup::ConnectQuit(app);
    Dialogs::install(&dialogs());
    WebBrowser::setOpener([](const QUrl &) { return true; });
}

void resetBetweenClasses()
{
    if (MainWindow *window = MainWindow::existing()) {
        // Drop the map first so the closing question is not asked.
        window->setDirty(false);
        window->close();
        delete window;
    }
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget != MainMenuBar::instance() && widget->isWindow()) {
            widget->close();
        }
    }
    // Events posted by the closing windows run now, before the state below is reset. Clearing the
    // dialogs afterwards also drops whatever closing recorded.
    QCoreApplication::processEvents();
    dialogs().clear();
    Keyboard::setShiftOverride(std::nullopt);
    Globals::resetForTesting();
}

MainWindow *freshMainWindow()
{
    resetBetweenClasses();
    return MainWindow::instance();
}

void choose(const char *item)
{
    MainMenuBar::instance()->item(QString::fromUtf8(item))->trigger();
}

bool filterAdmits(const QString &filter, const QString &fileName)
{
    // Captures the text inside the first parentheses: Pictures (*.png *.jpg) gives two patterns.
    // An entry without parentheses is itself read as the patterns.
    static const QRegularExpression patternList(QStringLiteral("\\(([^)]*)\\)"));
    for (const QString &entry : filter.split(QStringLiteral(";;"))) {
        const QRegularExpressionMatch match = patternList.match(entry);
        const QStringList patterns = (match.hasMatch() ? match.captured(1) : entry).split(
            QLatin1Char(' '), Qt::SkipEmptyParts);
        if (QDir::match(patterns, fileName))
            return true;
    }
    return false;
}

} // namespace testsupport
