#pragma once
// Dialogs for tests: answers come from queues that the test fills, and every
// call is recorded so the test can check what the user would have seen.

#include "platform/dialogs.h"

#include <QStringList>
#include <QList>
#include <functional>

class ScriptedDialogs : public Dialogs
{
public:
    struct FileRequest {
        QString filter;
        QString suggestedName;
        QString startFolder;
    };

    void notice(const QString &text) override;
    Answer question(const QString &text) override;
    QString openFile(const QString &filter, const QString &startFolder) override;
    QString saveFile(const QString &filter, const QString &suggestedName, const QString &startFolder) override;
    void runModal(QWidget *window) override;
    QAction *popupMenu(QMenu *menu, const QPoint &globalPos) override;

    // Answers handed out in order; an empty queue answers Cancel / no file.
    QList<Answer> answers;
    QStringList openResults;
    QStringList saveResults;
    // Context menus: the entry whose text (mnemonics removed) comes next
    // is chosen (and triggered, as a real menu does); an empty queue, or a text the menu lacks, closes the menu
    // without a choice.
    QStringList menuChoices;
    // Runs inside runModal with the window, before the window is closed.
    std::function<void(QWidget *)> onModal;

    // What was asked.
    QStringList notices;
    QStringList questions;
    QList<FileRequest> openRequests;
    QList<FileRequest> saveRequests;
    int modalRuns = 0;
    // The entries of each menu popped up, in order, mnemonics removed.
    QList<QStringList> menusShown;

    void clear();
};
