#pragma once
// Where a window opens whose stored place may lie off every screen (a
// damaged preference file, a monitor that is gone): it keeps its place as
// long as the user can still reach its title bar, and is otherwise brought
// onto the nearest screen.

#include <QList>
#include <QPoint>
#include <QRect>

class QWidget;

namespace WindowPlacement {

// The frame position for a window whose frame would stand at frame: its
// own when some part of its title bar (the frame's top titleBarHeight rows)
// lies on one of the screens; otherwise on the screen nearest to the title
// bar, moved in just far enough to show the whole window (its top-left
// corner at the screen's when it is larger than the screen).  With no
// screens it keeps its place.
QPoint visibleFramePosition(const QRect &frame, int titleBarHeight, const QList<QRect> &screens);

// The same rule for a top-level window about to stand with its frame's
// corner at framePosition, on the desktop's screens (their parts that
// panels leave free).  Before the window is first framed, its frame is
// taken to be a title bar and borders as the style draws them.
QPoint onScreen(const QWidget *window, const QPoint &framePosition);

} // namespace WindowPlacement
