#include "canvas/pictureshape.h"

#include <QCache>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr double pi = 3.14159265358979323846;

// What a turned copy depends on: the picture, how it turns, and how it
// lands on the device's pixels (the device's scale, and where within a
// device pixel the point it is drawn at falls).
struct TurnKey {
    qint64 picture; // QImage::cacheKey
    double X;
    double Y;
    double degrees;
    int hints; // the render hints that change how a picture is sampled
    QPointF scale;
    QPointF fraction;

    bool operator==(const TurnKey &other) const
    {
        return picture == other.picture && X == other.X && Y == other.Y && degrees == other.degrees
               && hints == other.hints && scale == other.scale && fraction == other.fraction;
    }
};

size_t qHash(const TurnKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.picture, key.X, key.Y, key.degrees, key.hints, key.scale.x(), key.scale.y(),
                      key.fraction.x(), key.fraction.y());
}

// A picture turned about a centre, and where its top-left corner lies from
// the point the shape is drawn at.
struct TurnedCopy {
    QImage picture;
    QPoint offset;
};

// Shared by every shape: objects of one kind, size and rotation share one
// copy, and the least recently drawn copies go first.
QCache<TurnKey, TurnedCopy> &turnedCopies()
{
    static QCache<TurnKey, TurnedCopy> cache(PictureShape::turnedCopiesBudget);
    return cache;
}

// Where a point drawn at (x, y) lands on the painter's device, whose
// transform is device, when the painter only scales and shifts (a denser
// screen scales), draws opaquely and over what is there: then a copy made on
// a pixel grid of its own, aligned with the device's, gives the same pixels
// when put down.
std::optional<QPointF> onDeviceGrid(const QPainter &painter, const QTransform &device, double x, double y)
{
    if (device.type() > QTransform::TxScale || device.m11() <= 0 || device.m22() <= 0 || painter.opacity() != 1.0
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return std::nullopt;
    const QPointF at = device.map(QPointF(x, y));
    if (!(std::abs(at.x()) < 1e9 && std::abs(at.y()) < 1e9))
        return std::nullopt;
    return at;
}

} // namespace

QRect PictureShape::coveredArea(const QImage &picture)
{
    const int width = picture.width();
    const int height = picture.height();
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        int x = 0;
        while (x < width && !row[x])
            ++x;
        if (x == width)
            continue;
        int last = width - 1;
        while (!row[last])
            --last;
        left = std::min(left, x);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

void PictureShape::draw(QPainter &painter, double x, double y) const
{
    if (mPicture.isNull())
        return;
    const double degrees = rotation * 180.0 / pi;
    const QRectF source(-width() / 2.0, -height() / 2.0, width(), height());
    const QTransform turn = QTransform().translate(X, Y).rotate(degrees);
    auto inPlace = [&] {
        painter.save();
        painter.translate(x + X, y + Y);
        painter.rotate(degrees);
        painter.drawImage(source.topLeft(), mPicture);
        painter.restore();
    };

    // A copy serves where the device only scales and shifts.  A turned
    // picture is always drawn from one: turned in place, its pixels along
    // the seams of the turned area would depend on what part of the device
    // a paint covers.  An unturned one only where it lands on whole device
    // pixels, as the picture itself would.
    const QTransform device = painter.deviceTransform();
    const std::optional<QPointF> at = onDeviceGrid(painter, device, x, y);
    if (!at)
        return inPlace();
    const QPointF scale(device.m11(), device.m22());
    const QPointF whole(std::floor(at->x()), std::floor(at->y()));
    const QPointF fraction = *at - whole;
    if (turn.type() <= QTransform::TxTranslate) {
        const QPointF corner(scale.x() * source.left() + fraction.x() + scale.x() * X,
                             scale.y() * source.top() + fraction.y() + scale.y() * Y);
        if (corner.x() != std::floor(corner.x()) || corner.y() != std::floor(corner.y()))
            return inPlace();
    }

    const QPainter::RenderHints sampling = painter.renderHints()
                                           & (QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    const TurnKey key {mPicture.cacheKey(), X, Y, degrees, int(sampling), scale, fraction};
    // Put down in device pixels.  Where the painter only shifts, that is
    // where the point drawn at lands shifted by the copy's own offset;
    // otherwise whatever the painter maps beyond its world transform (the
    // screen's scale, the widget's place) is undone for it.
    auto putDown = [&](const TurnedCopy &copy) {
        if (device.type() <= QTransform::TxTranslate) {
            painter.drawImage(QPointF(x - fraction.x() + copy.offset.x(), y - fraction.y() + copy.offset.y()),
                              copy.picture);
            return;
        }
        painter.save();
        const QTransform beyondWorld = painter.worldTransform().inverted() * device;
        painter.setWorldTransform(QTransform::fromTranslate(whole.x() + copy.offset.x(), whole.y() + copy.offset.y())
                                  * beyondWorld.inverted());
        painter.drawImage(QPointF(0, 0), copy.picture);
        painter.restore();
    };
    QCache<TurnKey, TurnedCopy> &cache = turnedCopies();
    if (const TurnedCopy *copy = cache.object(key))
        return putDown(*copy);

    // From the picture's own coordinates to the copy's grid, before the
    // copy's own corner is taken off, and the turned area there, with a
    // pixel of margin for what its edges touch.
    const QTransform onCopy = turn * QTransform(scale.x(), 0, 0, scale.y(), fraction.x(), fraction.y());
    const QRect area = onCopy.mapRect(source).toAlignedRect().adjusted(-1, -1, 1, 1);
    if (double(area.width()) * double(area.height()) * 4 > double(turnedCopiesBudget))
        return inPlace();

    // Turned onto a transparent picture whose pixel grid is the device's,
    // shifted by whole pixels, and cut to what it covers: only covered
    // pixels cost anything to put down.
    QImage turned(area.size(), QImage::Format_ARGB32_Premultiplied);
    turned.fill(Qt::transparent);
    {
        QPainter turning(&turned);
        turning.setRenderHints(sampling);
        turning.setTransform(onCopy * QTransform::fromTranslate(-area.left(), -area.top()));
        turning.drawImage(source.topLeft(), mPicture);
    }
    const QRect covered = coveredArea(turned);
    auto *copy = new TurnedCopy {covered == turned.rect() ? turned : turned.copy(covered),
                                 area.topLeft() + covered.topLeft()};
    putDown(*copy);
    cache.insert(key, copy, qsizetype(copy->picture.sizeInBytes()) + qsizetype(sizeof(TurnedCopy)));
}
