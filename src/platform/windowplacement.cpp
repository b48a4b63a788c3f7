#include "platform/windowplacement.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// The squared distance between two rectangles; 0 when they meet.
int64_t distanceSquared(const QRect &a, const QRect &b)
{
    const int64_t dx = std::max<int64_t>({0, int64_t(b.left()) - a.right(), int64_t(a.left()) - b.right()});
    const int64_t dy = std::max<int64_t>({0, int64_t(b.top()) - a.bottom(), int64_t(a.top()) - b.bottom()});
    return dx * dx + dy * dy;
}

// The nearest start along one axis at which a span of the given length lies
// within [first, first + room); the room's start when it does not fit.
int clampSpan(int start, int length, int first, int room)
{
    if (length >= room)
        return first;
    return std::clamp(start, first, first + room - length);
}

} // namespace

QPoint WindowPlacement::visibleFramePosition(const QRect &frame, int titleBarHeight, const QList<QRect> &screens)
{
    const QRect titleBar(frame.topLeft(), QSize(frame.width(), std::max(titleBarHeight, 1)));
    const QRect *nearest = nullptr;
    int64_t nearestDistance = std::numeric_limits<int64_t>::max();
    for (const QRect &screen : screens) {
        if (screen.isEmpty())
            continue;
        if (screen.intersects(titleBar))
            return frame.topLeft();
        const int64_t distance = distanceSquared(titleBar, screen);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = &screen;
        }
    }
    if (!nearest)
        return frame.topLeft();
    return {clampSpan(frame.left(), frame.width(), nearest->left(), nearest->width()),
            clampSpan(frame.top(), frame.height(), nearest->top(), nearest->height())};
}

QPoint WindowPlacement::onScreen(const QWidget *window, const QPoint &framePosition)
{
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    // Once the window manager has framed the window, its frame is known;
    // before, only the content is, and the frame is the style's guess at a
    // title bar and borders.
    const QRect content = window->geometry();
    const QRect known = window->frameGeometry();
    QMargins frame(content.left() - known.left(), content.top() - known.top(), known.right() - content.right(),
                   known.bottom() - content.bottom());
    if (frame.top() <= 0) {
        const int border = window->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
        const int titleBar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
        frame = QMargins(border, border + titleBar, border, border);
    }
    const QSize frameSize = content.size().grownBy(frame);
    return visibleFramePosition(QRect(framePosition, frameSize), frame.top(), screens);
}
