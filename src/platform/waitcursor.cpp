#include "platform/waitcursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

int busy = 0;   // live WaitCursors
int paused = 0; // live Pauses
bool shown = false;
int shownCount = 0;

// Puts up or takes down the one override cursor that stands for all live
// WaitCursors.
void follow()
{
    const bool wanted = busy > 0 && paused == 0;
    if (wanted == shown || !qGuiApp)
        return;
    if (wanted) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        ++shownCount;
    } else {
        QGuiApplication::restoreOverrideCursor();
    }
    shown = wanted;
}

} // namespace

WaitCursor::WaitCursor()
{
    ++busy;
    follow();
}

WaitCursor::~WaitCursor()
{
    --busy;
    follow();
}

WaitCursor::Pause::Pause()
{
    ++paused;
    follow();
}

WaitCursor::Pause::~Pause()
{
    --paused;
    follow();
}

bool WaitCursor::showing()
{
    return shown;
}

int WaitCursor::timesShown()
{
    return shownCount;
}
