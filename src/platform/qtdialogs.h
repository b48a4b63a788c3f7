#pragma once
// Dialogs served by Qt's own message boxes and file dialogs.

#include "platform/dialogs.h"

class QtDialogs : public Dialogs
{
public:
    void notice(const QString &text) override;
    Answer question(const QString &text) override;
    QString openFile(const QString &filter, const QString &startFolder) override;
    QString saveFile(const QString &filter, const QString &suggestedName, const QString &startFolder) override;
    void runModal(QWidget *window) override;
    QAction *popupMenu(QMenu *menu, const QPoint &globalPos) override;
};
