#pragma once
// The editor's one menu bar: File, Edit, Window and Help with every item's
// name, caption, shortcut and kind.  It only builds the menus; the main
// window handles the commands.  Each item keeps its shortcut as written
// ("Cmd+N", "Del", "F1") in the property "shortcutText"; Qt gets the key
// sequence that text names ("Cmd" is Qt's Ctrl, Command on macOS).

#include <QMenuBar>

class QAction;

class MainMenuBar : public QMenuBar
{
    Q_OBJECT

public:
    // The single menu bar, built at the first call.
    static MainMenuBar *instance();

    // The item of that name anywhere in the bar (menus and their items).
    QAction *item(const QString &name) const;

    // The key sequence that a stored shortcut text stands for.
    static QKeySequence keySequenceFor(const QString &shortcutText);

private:
    MainMenuBar();
    void FileMenu();
    void EditMenu();
    void WindowMenu();
    void HelpMenu();
};

// The live Cut and Copy items of the application's menu bar.
QAction *EditCut();
QAction *EditCopy();
