#pragma once
// Where and how large a window opens whose stored place and size may not
// suit the screens (a damaged preference file, a monitor that is gone, a
// window that was maximised): it keeps its place as long as the user can
// still reach its title bar, and is otherwise brought onto the nearest
// screen; a size that does not fit the screen, or that would cut off what
// the window must show, is held between the two.

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace WindowPlacement {

// The frame position for a window whose frame would stand at frame: its
// own when some part of its title bar (the frame's top titleBarHeight rows)
// lies on one of the screens; otherwise on the screen nearest to the title
// bar, moved in just far enough to show the whole window (its top-left
// corner at the screen's when it is larger than the screen).  With no
// screens it keeps its place.
QPoint visibleFramePosition(const QRect &frame, int titleBarHeight, const QList<QRect> &screens);

// The frame for a window whose frame would be frame (its content grown by
// margins): as it is, at visibleFramePosition, while it fits, frame
// included, on the screen it opens on (the one its title bar is on, else
// the nearest) and its content is no smaller than smallestContent;
// otherwise its content is held between the two (the screen winning) and
// the window stands wholly on that screen.  With no screens it is kept.
QRect fittedFrame(const QRect &frame, const QMargins &margins, const QSize &smallestContent,
                  const QList<QRect> &screens);

// The rule of visibleFramePosition for a top-level window about to stand
// with its frame's corner at framePosition, on the desktop's screens (their
// parts that panels leave free).
QPoint onScreen(const QWidget *window, const QPoint &framePosition);

// Gives a top-level window that is not shown yet, whose frame is to stand
// at its pos() around content of its size(), the place and size of
// fittedFrame on the desktop's screens.
void fitOnScreen(QWidget *window, const QSize &smallestContent);

} // namespace WindowPlacement
