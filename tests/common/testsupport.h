#pragma once
// What every test program shares: the scripted dialogs in force, and putting
// the editor's global state back between test classes.

#include <QObject>
#include <QString>

class QWidget;
class ScriptedDialogs;
class MainWindow;

namespace testsupport {

// Runs the early start-up steps on the test's application object (quitting
// wired as start-up wires it) and installs the scripted dialogs.
void installTestPlatform();

// The scripted dialogs that answer every notice, question and file dialog.
ScriptedDialogs &dialogs();

// Closes and deletes the main window and every tool window, clears the
// scripted dialogs and the Shift override, and resets Globals.
void resetBetweenClasses();

// A fresh main window, as start-up makes it (after resetBetweenClasses).
MainWindow *freshMainWindow();

// Chooses the menu bar's item of that name, as the user does.
void choose(const char *item);

// Whether a file dialog given this filter would list a file of that name:
// the name patterns between the parentheses of each of its ";;"-separated
// entries, read as the file dialogs read them.
bool filterAdmits(const QString &filter, const QString &fileName);

} // namespace testsupport
