#pragma once
// The road that Dialogs::current() hands out: every call goes on to the
// dialogs in force with the wait cursor paused, since while a dialog waits
// for the user the editor is not busy, even in the middle of a command that
// shows the wait cursor for its work.

#include "platform/dialogs.h"

class PausingDialogs : public Dialogs
{
public:
    // The dialogs every call goes on to (not owned).
    void setTarget(Dialogs *target) { mTarget = target; }

    void notice(const QString &text) override;
    Answer question(const QString &text) override;
    QString openFile(const QString &filter, const QString &startFolder) override;
    QString saveFile(const QString &filter, const QString &suggestedName, const QString &startFolder) override;
    void runModal(QWidget *window) override;
    QAction *popupMenu(QMenu *menu, const QPoint &globalPos) override;

private:
    Dialogs *mTarget = nullptr;
};
