/*
 * Answers dialogs from queues filled beforehand, oldest first, and records what was asked; an
 * empty queue gives Cancel or a null string.
 */
#include "platform/scripteddialogs.h"

#include <QPointer>
#include <QWidget>

void ScriptedDialogs::notice(const QString &text)
{
    notices << text;
}

Dialogs::Answer ScriptedDialogs::question(const QString &text)
{
    questions << text;
    return answers.isEmpty() ? Answer::Cancel : answers.takeFirst();
}

QString ScriptedDialogs::openFile(const QString &filter)
{
    openRequests.append({filter, QString()});
    return openResults.isEmpty() ? QString() : openResults.takeFirst();
}

QString ScriptedDialogs::saveFile(const QString &filter, const QString &suggestedName)
{
    saveRequests.append({filter, suggestedName});
    return saveResults.isEmpty() ? QString() : saveResults.takeFirst();
}

void ScriptedDialogs::runModal(QWidget *window)
{
    ++modalRuns;
    // Showing the window or running onModal may delete it; the guard then turns null and the
    // remaining steps are skipped.
    QPointer<QWidget> guard(window);
    if (guard)
        guard->show();
    if (onModal && guard)
        onModal(guard);
    if (guard)
        guard->close();
}

// Resets every member, so onModal goes too, along with unused answers.
void ScriptedDialogs::clear()
{
    *this = ScriptedDialogs();
}
