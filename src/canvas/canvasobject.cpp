#include "canvas/canvasobject.h"

#include "canvas/int64math.h"
#include "shell/globals.h"

#include <QPaintDevice>
#include <QPainter>
#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr double coordinateLimit = double(Int64Math::drawableLimit);

// The part of the painter's device that can show anything, in its logical
// coordinates.
QRectF visibleArea(const QPainter &g)
{
    // Clip bounds already come in logical coordinates, while the device's rectangle has to be
    // mapped back through the transform. Without a device the rectangle is empty, so nothing
    // intersects it.
    if (g.hasClipping())
        return g.clipBoundingRect();
    const QPaintDevice *device = g.device();
    const QRectF deviceRect(0, 0, device ? device->width() : 0, device ? device->height() : 0);
    return g.worldTransform().inverted().mapRect(deviceRect);
}

// Whether a shape with these bounds can show on g and lies where QPainter
// can draw it.  What fails the first test would be clipped away entirely.
bool worthDrawing(const QPainter &g, const QRectF &bounds, double penMargin)
{
    const QRectF reach = bounds.adjusted(-penMargin, -penMargin, penMargin, penMargin);
    if (!std::isfinite(reach.left()) || !std::isfinite(reach.top()) ||
        !std::isfinite(reach.right()) || !std::isfinite(reach.bottom()))
        return false;
    if (!reach.intersects(visibleArea(g)))
        return false;
    // A visible shape with an edge at or beyond the limit is skipped whole, not cut down to its
    // visible part.
    return std::abs(reach.left()) < coordinateLimit && std::abs(reach.right()) < coordinateLimit &&
           std::abs(reach.top()) < coordinateLimit && std::abs(reach.bottom()) < coordinateLimit;
}

struct GuideCircle {
    QRectF bounds; // empty when the widths give no circle to draw
    QColor colour;
};

// The gate circle, then the slalom circle, both centred on half the box's
// width on either axis.
std::array<GuideCircle, 2> guideCircles(int64_t left, int64_t top, double width, int64_t gridPitch)
{
    const int64_t divWidth = Globals::GateDivWidth();
    std::array<GuideCircle, 2> circles = {{
        {QRectF(), QColor(0, 0, 255)},
        {QRectF(), QColor(255, 0, 0)},
    }};
    // Must stay in the order of the circles above: the index pairs each width with its colour.
    const int64_t courseWidths[] = {Globals::GateWidth(), Globals::SlalomWidth()};
    for (size_t i = 0; i < circles.size(); ++i) {
        const double d = CanvasObject::guideCircleDiameter(courseWidths[i], divWidth, gridPitch);
        // A width the division cannot measure gives no circle to draw.
        if (!std::isfinite(d) || d <= 0)
            continue;
        // With left 200, width 32 and d 100, e is 50 - 16 = 34, so the circle spans 166 to 266
        // around 216, the middle of the box.
        const double e = d / 2.0 - width / 2.0;
        circles[i].bounds = QRectF(double(left) - e, double(top) - e, d, d);
    }
    return circles;
}

} // namespace

CanvasObject::CanvasObject(QWidget *parentWindow, double width, double height)
    : ParentWindow(parentWindow)
{
    // A size no picture could have is no size.
    const bool drawable = width >= 1 && height >= 1 && width * height <= double(std::numeric_limits<int>::max()) / 4;
    // The product limit also keeps both casts within int, and a NaN fails the comparisons and so
    // gives the empty size. The centre below keeps the fraction: a width of 33.5 gives 33 pixels
    // and a centre at 16.75.
    pix = std::make_shared<PictureShape>(drawable ? QSize(int(width), int(height)) : QSize(0, 0));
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
    return Int64Math::add(Left, Width());
}

int64_t CanvasObject::Bottom() const
{
    return Int64Math::add(Top, Height());
}

double CanvasObject::guideCircleDiameter(int64_t courseWidth, int64_t divWidth, int64_t gridPitch)
{
    int64_t difference = 0;
    // Subtracting as integers is exact; only when that overflows are the operands rounded to
    // double first.
    const double numerator = __builtin_sub_overflow(divWidth, courseWidth, &difference)
                                 ? double(divWidth) - double(courseWidth)
                                 : double(difference);
    const double r = numerator / double(divWidth);
    const double g0 = double(gridPitch);
    // The result works out as 2 * (g0 * (1 - r) + r * r). For courseWidth 400, divWidth 1000 and
    // gridPitch 50, r is 0.6, m is 0.2964 and the diameter is 40.72.
    const double m = (g0 / 100.0 - r / 100.0) * r;
    return (g0 - 100.0 * m) * 2.0;
}

double CanvasObject::captionLeft(int64_t left, int64_t width, double textWidth)
{
    // Left 10, width 32 and a text 61 wide give -4.5, which becomes -4.
    return std::trunc(double(left) + double(width) / 2.0 - textWidth / 2.0);
}

const CaptionLayout &CanvasObject::captionLayout(const QFont &font, QPaintDevice *device) const
{
    if (!mCaptionLayout || !mCaptionLayout->isFor(Caption, font, device))
        mCaptionLayout = std::make_shared<CaptionLayout>(Caption, font, device);
    return *mCaptionLayout;
}

QPointF CanvasObject::captionOrigin(double width, double lineHeight) const
{
    return QPointF(captionLeft(Left, Width(), width), double(Top) + double(Height()) + lineHeight + 2);
}

QRectF CanvasObject::shapeReach(int64_t gridPitch) const
{
    if (!pix)
        return QRectF();
    // Half the diagonal covers the picture at every angle: 30 x 40 pixels give 25, plus 1 for the
    // margin Draw allows. The area therefore stays valid while the object turns.
    const double turnReach = std::hypot(pix->width(), pix->height()) / 2.0 + 1;
    QRectF area(double(Left) + pix->X - turnReach, double(Top) + pix->Y - turnReach, 2 * turnReach,
                2 * turnReach);
    if (Selected) {
        area |= QRectF(double(Left) - 2, double(Top) - 2, double(Width()) + 4, double(Height()) + 4);
        for (const GuideCircle &circle : guideCircles(Left, Top, double(Width()), gridPitch))
            if (!circle.bounds.isEmpty())
                area |= circle.bounds.adjusted(-2, -2, 2, 2);
    }
    return area;
}

QRectF CanvasObject::reach(const QFont &font, QPaintDevice *device, int64_t gridPitch) const
{
    QRectF area = shapeReach(gridPitch);
    if (pix && !Caption.isEmpty()) {
        const CaptionLayout &caption = captionLayout(font, device);
        area |= caption.reach(captionOrigin(caption.width(), caption.lineHeight()));
    }
    return area;
}

qsizetype CanvasObject::captionMarks() const
{
    if (Caption.size() > CaptionLayout::longestShapedWhole)
        return 0; // reaches as far as a caption without marks, shaped or not
    if (Caption.constData() != mMarkedCaption.constData() || Caption.size() != mMarkedCaption.size()) {
        mMarkedCaption = Caption;
        mCaptionMarks = CaptionLayout::marksIn(Caption);
    }
    return mCaptionMarks;
}

bool CanvasObject::mayReach(const QRectF &area, QPainter &g, double lineHeight, int64_t gridPitch) const
{
    if (!pix)
        return false;
    if (shapeReach(gridPitch).intersects(area))
        return true;
    if (Caption.isEmpty())
        return false;
    // First what needs nothing measured nor compared: the caption's line
    // across the whole area, a line further off for each of its marks, and
    // for a caption shaped before, where its glyphs landed then.  Only a
    // caption that may reach the area is laid out for this painter, and
    // shaped if it is not.
    const QPointF lineStart(area.left(), captionOrigin(0, lineHeight).y());
    if (!CaptionLayout::lineReach(lineStart, area.width(), lineHeight, captionMarks()).intersects(area)) {
        if (!mCaptionLayout || !mCaptionLayout->isShapedFor(Caption))
            return false;
        const CaptionLayout &shaped = *mCaptionLayout;
        if (!shaped.reach(captionOrigin(shaped.width(), shaped.lineHeight())).intersects(area))
            return false;
    }
    const CaptionLayout &caption = captionLayout(g.font(), g.device());
    return caption.mayShowIn(captionOrigin(caption.width(), caption.lineHeight()), area);
}

void CanvasObject::Draw(QPainter &g, double angle, bool showGate, int64_t gridPitch) const
{
    if (!pix)
        return;
    g.save();

    // The picture, turned about the centre of the box.
    pix->rotation = angle;
    const double width = double(Width());
    const double height = double(Height());
    const double x = double(Left) - (pix->width() / 2.0 - width / 2.0);
    const double y = double(Top) - (pix->height() / 2.0 - height / 2.0);
    const double turnReach = std::hypot(pix->width(), pix->height()) / 2.0;
    const QRectF turned(x + pix->X - turnReach, y + pix->Y - turnReach, 2 * turnReach, 2 * turnReach);
    if (worthDrawing(g, turned, 1))
        pix->draw(g, x, y);

    // The caption, centred under the box: laid out once, and only what can
    // be seen of it is drawn.
    if (!Caption.isEmpty()) {
        const CaptionLayout &caption = captionLayout(g.font(), g.device());
        const QPointF origin = captionOrigin(caption.width(), caption.lineHeight());
        const QRectF visible = visibleArea(g);
        if (caption.mayShowIn(origin, visible)) {
            g.setPen(QColor(0, 0, 0));
            caption.draw(g, origin, visible);
        }
    }

    if (!Selected) {
        g.restore();
        return;
    }

    if (!showGate) {
        // The frame: two pixels wide, just outside the box on every side.
        const QRectF outer(double(Left) - 2, double(Top) - 2, width + 4, height + 4);
        if (worthDrawing(g, outer, 0)) {
            const QColor black(0, 0, 0);
            g.fillRect(QRectF(outer.left(), outer.top(), outer.width(), 2), black);
            g.fillRect(QRectF(outer.left(), outer.bottom() - 2, outer.width(), 2), black);
            g.fillRect(QRectF(outer.left(), outer.top() + 2, 2, outer.height() - 4), black);
            g.fillRect(QRectF(outer.right() - 2, outer.top() + 2, 2, outer.height() - 4), black);
        }
        g.restore();
        return;
    }

    // The gate circle, then the slalom circle.
    g.setBrush(Qt::NoBrush);
    for (const GuideCircle &circle : guideCircles(Left, Top, width, gridPitch)) {
        if (circle.bounds.isEmpty() || !worthDrawing(g, circle.bounds, 2))
            continue;
        g.setPen(QPen(circle.colour, 2));
        g.drawEllipse(circle.bounds);
    }
    g.restore();
}
