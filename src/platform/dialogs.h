#pragma once
// The one road for every message box, file dialog and modal window of the
// editor.  The program uses QtDialogs; tests install ScriptedDialogs, which
// answers from a script and never blocks.

#include <QString>

class QAction;
class QMenu;
class QPoint;
class QWidget;

class Dialogs
{
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~Dialogs() = default;

    // A modal notice with an OK button.
    virtual void notice(const QString &text) = 0;
    // A modal question with Yes, No and Cancel, a caution icon and no title.
    virtual Answer question(const QString &text) = 0;
    // File dialogs, opening in startFolder (an empty one leaves it to the
    // dialog); an empty result means the user cancelled.
    virtual QString openFile(const QString &filter, const QString &startFolder) = 0;
    virtual QString saveFile(const QString &filter, const QString &suggestedName, const QString &startFolder) = 0;
    // Shows one of our own windows modally and returns once it has closed.
    virtual void runModal(QWidget *window) = 0;
    // Pops up a context menu at a global position; returns the chosen entry,
    // or nullptr when the menu closed without a choice.
    virtual QAction *popupMenu(QMenu *menu, const QPoint &globalPos) = 0;

    // The dialogs in force (QtDialogs until another is installed); each
    // call is made with the wait cursor paused.
    static Dialogs &current();
    // Installs dialogs (not owned); nullptr goes back to the Qt ones.
    static void install(Dialogs *dialogs);
};
