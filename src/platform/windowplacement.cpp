#include "platform/windowplacement.h"

#include "platform/windowhints.h"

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

// The screen a title bar belongs to: the first that holds part of it, else
// the nearest; nullptr when there is none.
const QRect *screenFor(const QRect &titleBar, const QList<QRect> &screens)
{
    const QRect *nearest = nullptr;
    int64_t nearestDistance = std::numeric_limits<int64_t>::max();
    for (const QRect &screen : screens) {
        if (screen.isEmpty())
            continue;
        if (screen.intersects(titleBar))
            return &screen;
        const int64_t distance = distanceSquared(titleBar, screen);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = &screen;
        }
    }
    return nearest;
}

QRect titleBarOf(const QRect &frame, int titleBarHeight)
{
    return QRect(frame.topLeft(), QSize(frame.width(), std::max(titleBarHeight, 1)));
}

// What the desktop's screens leave free of panels.
QList<QRect> availableScreens()
{
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    return screens;
}

// The frame around a top-level window: the one it has once the window
// manager framed it; before, the one the manager says it draws, or else a
// title bar and borders as the style draws them.
QMargins frameOf(const QWidget *window)
{
    const QRect content = window->geometry();
    const QRect known = window->frameGeometry();
    const QMargins frame(content.left() - known.left(), content.top() - known.top(), known.right() - content.right(),
                         known.bottom() - content.bottom());
    if (frame.top() > 0)
        return frame;
    if (const std::optional<QMargins> drawn = WindowHints::normalWindowFrame())
        return *drawn;
    const int border = window->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    const int titleBar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return QMargins(border, border + titleBar, border, border);
}

} // namespace

QPoint WindowPlacement::visibleFramePosition(const QRect &frame, int titleBarHeight, const QList<QRect> &screens)
{
    const QRect titleBar = titleBarOf(frame, titleBarHeight);
    const QRect *screen = screenFor(titleBar, screens);
    if (!screen || screen->intersects(titleBar))
        return frame.topLeft();
    return {clampSpan(frame.left(), frame.width(), screen->left(), screen->width()),
            clampSpan(frame.top(), frame.height(), screen->top(), screen->height())};
}

QRect WindowPlacement::fittedFrame(const QRect &frame, const QMargins &margins, const QSize &smallestContent,
                                   const QList<QRect> &screens)
{
    const QRect *screen = screenFor(titleBarOf(frame, margins.top()), screens);
    if (!screen)
        return frame;
    const QSize content = frame.size().shrunkBy(margins);
    const QSize largest = screen->size().shrunkBy(margins).expandedTo(QSize(1, 1));
    const QSize held(std::min(std::max(content.width(), smallestContent.width()), largest.width()),
                     std::min(std::max(content.height(), smallestContent.height()), largest.height()));
    if (held == content)
        return QRect(visibleFramePosition(frame, margins.top(), screens), frame.size());
    const QSize size = held.grownBy(margins);
    return QRect(QPoint(clampSpan(frame.left(), size.width(), screen->left(), screen->width()),
                        clampSpan(frame.top(), size.height(), screen->top(), screen->height())),
                 size);
}

QPoint WindowPlacement::onScreen(const QWidget *window, const QPoint &framePosition)
{
    const QMargins frame = frameOf(window);
    return visibleFramePosition(QRect(framePosition, window->size().grownBy(frame)), frame.top(),
                                availableScreens());
}

void WindowPlacement::fitOnScreen(QWidget *window, const QSize &smallestContent)
{
    const QMargins frame = frameOf(window);
    const QRect fitted = fittedFrame(QRect(window->pos(), window->size().grownBy(frame)), frame, smallestContent,
                                     availableScreens());
    window->resize(fitted.size().shrunkBy(frame));
    window->move(fitted.topLeft());
}
