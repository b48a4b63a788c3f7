#include "canvas/canvasobject.h"

#include <QPainter>
#include <limits>

CanvasObject::CanvasObject(QWidget *parentWindow, double width, double height)
    : ParentWindow(parentWindow)
{
    QImage blank(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    pix = std::make_shared<PictureShape>(blank);
    pix->X = width / 2.0;
    pix->Y = height / 2.0;
}

int64_t CanvasObject::Width() const
{
    return pix ? int64_t(pix->width()) : 0;
}

int64_t CanvasObject::Height() const
{
    return pix ? int64_t(pix->height()) : 0;
}

int64_t CanvasObject::RIght() const
{
    int64_t sum = 0;
    if (__builtin_add_overflow(Left, Width(), &sum))
        return std::numeric_limits<int64_t>::max();
    return sum;
}

int64_t CanvasObject::Bottom() const
{
    int64_t sum = 0;
    if (__builtin_add_overflow(Top, Height(), &sum))
        return std::numeric_limits<int64_t>::max();
    return sum;
}

void CanvasObject::Draw(QPainter &g, double angle, bool showGate) const
{
    // Drawn in full with the canvas.
    Q_UNUSED(g);
    Q_UNUSED(angle);
    Q_UNUSED(showGate);
}
