#pragma once
// Scripted dialogs that also note, at each dialog, whether an override
// cursor (the wait cursor) was up while the dialog would have waited for
// the user.

#include "cursorprobe.h"
#include "scripteddialogs.h"

#include <QList>

class CursorNotingDialogs : public ScriptedDialogs
{
public:
    // One entry per dialog, in order: true when an override cursor was up.
    QList<bool> overridden;

    void notice(const QString &text) override
    {
        note();
        ScriptedDialogs::notice(text);
    }
    Answer question(const QString &text) override
    {
        note();
        return ScriptedDialogs::question(text);
    }
    QString openFile(const QString &filter, const QString &startFolder) override
    {
        note();
        return ScriptedDialogs::openFile(filter, startFolder);
    }
    QString saveFile(const QString &filter, const QString &suggestedName, const QString &startFolder) override
    {
        note();
        return ScriptedDialogs::saveFile(filter, suggestedName, startFolder);
    }
    void runModal(QWidget *window) override
    {
        note();
        ScriptedDialogs::runModal(window);
    }
    QAction *popupMenu(QMenu *menu, const QPoint &globalPos) override
    {
        note();
        return ScriptedDialogs::popupMenu(menu, globalPos);
    }

private:
    void note() { overridden << !cursorprobe::noOverrideCursor(); }
};
