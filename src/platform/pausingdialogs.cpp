/*
 * Each call holds a pause in a local variable while the target does the work, so it lasts until
 * the target returns, and answers are passed back unchanged. setTarget() must come before the
 * first call, since mTarget starts out null.
 */
#include "platform/pausingdialogs.h"

#include "platform/waitcursor.h"

void PausingDialogs::notice(const QString &text)
{
    // Named on purpose: an unnamed temporary would end with its own statement, before the dialog
    // opened.
    const WaitCursor::Pause pause;
    mTarget->notice(text);
}

Dialogs::Answer PausingDialogs::question(const QString &text)
{
    const WaitCursor::Pause pause;
    return mTarget->question(text);
}

QString PausingDialogs::openFile(const QString &filter, const QString &startFolder)
{
    const WaitCursor::Pause pause;
    return mTarget->openFile(filter, startFolder);
}

QString PausingDialogs::saveFile(const QString &filter, const QString &suggestedName, const QString &startFolder)
{
    const WaitCursor::Pause pause;
    return mTarget->saveFile(filter, suggestedName, startFolder);
}

void PausingDialogs::runModal(QWidget *window)
{
    const WaitCursor::Pause pause;
    mTarget->runModal(window);
}

QAction *PausingDialogs::popupMenu(QMenu *menu, const QPoint &globalPos)
{
    const WaitCursor::Pause pause;
    return mTarget->popupMenu(menu, globalPos);
}
