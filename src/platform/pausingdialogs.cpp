#include "platform/pausingdialogs.h"

#include "platform/waitcursor.h"

void PausingDialogs::notice(const QString &text)
{
    const WaitCursor::Pause pause;
    mTarget->notice(text);
}

Dialogs::Answer PausingDialogs::question(const QString &text)
{
    const WaitCursor::Pause pause;
    return mTarget->question(text);
}

QString PausingDialogs::openFile(const QString &filter)
{
    const WaitCursor::Pause pause;
    return mTarget->openFile(filter);
}

QString PausingDialogs::saveFile(const QString &filter, const QString &suggestedName)
{
    const WaitCursor::Pause pause;
    return mTarget->saveFile(filter, suggestedName);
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
