#pragma once
// Dialogs served by Qt's own message boxes and file dialogs.  Each box and
// dialog is built by a function of its own and only run by the call that
// shows it, so that what it offers (its buttons, its default, its folder
// and proposed name) can be read without running it.

#include "platform/dialogs.h"

#include <memory>

class QFileDialog;
class QMessageBox;

class QtDialogs : public Dialogs
{
public:
    void notice(const QString &text) override;
    Answer question(const QString &text) override;
    QString openFile(const QString &filter, const QString &startFolder) override;
    QString saveFile(const QString &filter, const QString &suggestedName, const QString &startFolder) override;
    void runModal(QWidget *window) override;
    QAction *popupMenu(QMenu *menu, const QPoint &globalPos) override;

    // A notice: the text, an OK button, no icon and no title.
    static std::unique_ptr<QMessageBox> noticeBox(const QString &text, QWidget *parent = nullptr);
    // A question: the text, Yes, No and Cancel, a caution icon and no
    // title; Return answers Yes, Escape Cancel.
    static std::unique_ptr<QMessageBox> questionBox(const QString &text, QWidget *parent = nullptr);
    // Picks an existing file, opening in startFolder.
    static std::unique_ptr<QFileDialog> openDialog(const QString &filter, const QString &startFolder,
                                                   QWidget *parent = nullptr);
    // Names a file to write, opening in startFolder with suggestedName
    // filled in.
    static std::unique_ptr<QFileDialog> saveDialog(const QString &filter, const QString &suggestedName,
                                                   const QString &startFolder, QWidget *parent = nullptr);
};
