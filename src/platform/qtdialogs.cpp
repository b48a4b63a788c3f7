#include "platform/qtdialogs.h"

#include "platform/windowhints.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace {
// Ends a modal loop when the window it watches is hidden or closed.
class HideWatcher : public QObject
{
public:
    explicit HideWatcher(QEventLoop *loop) : mLoop(loop) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            mLoop->quit();
        return false;
    }

private:
    QEventLoop *mLoop;
};

// A message box that announces itself to the window manager as a dialog
// that moves and closes, once it has taken its size for the text.
class MessageBox : public QMessageBox
{
public:
    MessageBox(Icon icon, const QString &text, StandardButtons buttons, QWidget *parent)
        : QMessageBox(icon, QString(), text, buttons, parent,
                      Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    {
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        WindowHints::announce(this);
    }
};

QWidget *dialogParent()
{
    return QApplication::activeWindow();
}

// The file a file dialog was left with; empty when it was cancelled.
QString chosenFile(QFileDialog &dialog)
{
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}
} // namespace

std::unique_ptr<QMessageBox> QtDialogs::noticeBox(const QString &text, QWidget *parent)
{
    return std::make_unique<MessageBox>(QMessageBox::NoIcon, text, QMessageBox::Ok, parent);
}

std::unique_ptr<QMessageBox> QtDialogs::questionBox(const QString &text, QWidget *parent)
{
    auto box = std::make_unique<MessageBox>(QMessageBox::Warning, text,
                                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    box->setDefaultButton(QMessageBox::Yes);
    box->setEscapeButton(QMessageBox::Cancel);
    return box;
}

std::unique_ptr<QFileDialog> QtDialogs::openDialog(const QString &filter, const QString &startFolder,
                                                   QWidget *parent)
{
    auto dialog = std::make_unique<QFileDialog>(parent, QString(), startFolder, filter);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    return dialog;
}

std::unique_ptr<QFileDialog> QtDialogs::saveDialog(const QString &filter, const QString &suggestedName,
                                                   const QString &startFolder, QWidget *parent)
{
    // The dialog opens where its proposed path lies, with the name filled in.
    const QString proposed = startFolder.isEmpty() ? suggestedName : QDir(startFolder).filePath(suggestedName);
    auto dialog = std::make_unique<QFileDialog>(parent, QString(), proposed, filter);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    return dialog;
}

void QtDialogs::notice(const QString &text)
{
    noticeBox(text, dialogParent())->exec();
}

Dialogs::Answer QtDialogs::question(const QString &text)
{
    switch (questionBox(text, dialogParent())->exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

QString QtDialogs::openFile(const QString &filter, const QString &startFolder)
{
    return chosenFile(*openDialog(filter, startFolder, dialogParent()));
}

QString QtDialogs::saveFile(const QString &filter, const QString &suggestedName, const QString &startFolder)
{
    return chosenFile(*saveDialog(filter, suggestedName, startFolder, dialogParent()));
}

void QtDialogs::runModal(QWidget *window)
{
    if (!window)
        return;
    // Our windows may delete themselves when they close, so watch them
    // through a guard and leave the loop on hide or destruction.
    QPointer<QWidget> guard(window);
    // Qt applies a window's modality only as it is shown: a window that is
    // already up (a tool window opened floating) is shown again, exactly
    // where it stands.
    if (window->isVisible() && !window->isModal())
        WindowHints::hideInPlace(window);
    QEventLoop loop;
    HideWatcher watcher(&loop);
    window->installEventFilter(&watcher);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    window->raise();
    window->activateWindow();
    if (guard && guard->isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (guard) {
        guard->removeEventFilter(&watcher);
        guard->setWindowModality(Qt::NonModal);
    }
}

QAction *QtDialogs::popupMenu(QMenu *menu, const QPoint &globalPos)
{
    return menu ? menu->exec(globalPos) : nullptr;
}
