#pragma once
// What the tests of the wait cursor look at: the override cursor the editor
// puts over all its windows while it works, and taking any left behind down.

#include <QCursor>
#include <QGuiApplication>

namespace cursorprobe {

// Whether the wait cursor shows over the editor's windows now.
inline bool waitCursorShows()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

// Whether no override cursor is up.
inline bool noOverrideCursor()
{
    return QGuiApplication::overrideCursor() == nullptr;
}

// Takes every override cursor down, so that one test's leftover cannot fail
// the next.
inline void takeAllDown()
{
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

} // namespace cursorprobe
