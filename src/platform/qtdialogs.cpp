#include "platform/qtdialogs.h"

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

QWidget *dialogParent()
{
    return QApplication::activeWindow();
}
} // namespace

void QtDialogs::notice(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, dialogParent());
    box.exec();
}

Dialogs::Answer QtDialogs::question(const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QString(), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, dialogParent());
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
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
    return QFileDialog::getOpenFileName(dialogParent(), QString(), startFolder, filter);
}

QString QtDialogs::saveFile(const QString &filter, const QString &suggestedName, const QString &startFolder)
{
    // The dialog opens where its proposed path lies, with the name filled in.
    const QString proposed = startFolder.isEmpty() ? suggestedName : QDir(startFolder).filePath(suggestedName);
    return QFileDialog::getSaveFileName(dialogParent(), QString(), proposed, filter);
}

void QtDialogs::runModal(QWidget *window)
{
    if (!window)
        return;
    // Our windows may delete themselves when they close, so watch them
    // through a guard and leave the loop on hide or destruction.
    QPointer<QWidget> guard(window);
    // Qt applies a window's modality only as it is shown: a window that is
    // already up (a tool window opened floating) is shown again.
    if (window->isVisible())
        window->hide();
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
