/*
 * Stands in for the user: each call first records what was asked, then takes the next answer from
 * the front of its queue. Answers are therefore used up in call order, and a test fills the queues
 * before acting.
 */
#include "scripteddialogs.h"

#include <QAction>
#include <QMenu>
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

QString ScriptedDialogs::openFile(const QString &filter, const QString &startFolder)
{
    openRequests.append({filter, QString(), startFolder});
    return openResults.isEmpty() ? QString() : openResults.takeFirst();
}

QString ScriptedDialogs::saveFile(const QString &filter, const QString &suggestedName, const QString &startFolder)
{
    saveRequests.append({filter, suggestedName, startFolder});
    return saveResults.isEmpty() ? QString() : saveResults.takeFirst();
}

void ScriptedDialogs::runModal(QWidget *window)
{
    ++modalRuns;
    // The window may be deleted while it is shown or by onModal; the guard then turns null and the
    // remaining steps are skipped.
    QPointer<QWidget> guard(window);
    if (guard)
        guard->show();
    if (onModal && guard)
        onModal(guard);
    if (guard)
        guard->close();
}

QAction *ScriptedDialogs::popupMenu(QMenu *menu, const QPoint &)
{
    // Works on a copy, so the action keeps its mnemonic: &Save is compared as Save.
    auto plain = [](QString text) { return text.remove(QLatin1Char('&')); };
    QStringList entries;
    for (QAction *action : menu->actions())
        entries << plain(action->text());
    menusShown << entries;
    if (menuChoices.isEmpty())
        return nullptr;
    // Used up even when no entry matches.
    const QString wanted = menuChoices.takeFirst();
    for (QAction *action : menu->actions())
        if (plain(action->text()) == wanted) {
            // As a real menu does, the chosen entry is triggered before the
            // popup returns.
            action->trigger();
            return action;
        }
    return nullptr;
}

// Assigning a new object also drops onModal and sets modalRuns back to zero.
void ScriptedDialogs::clear()
{
    *this = ScriptedDialogs();
}
