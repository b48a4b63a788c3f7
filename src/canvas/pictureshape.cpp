#include "canvas/pictureshape.h"

#include <QCache>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr double pi = 3.14159265358979323846;

// What a turned copy depends on.
struct TurnKey {
    qint64 picture; // QImage::cacheKey
    double X;
    double Y;
    double degrees;
    int hints; // the render hints that change how a picture is sampled

    bool operator==(const TurnKey &other) const
    {
        return picture == other.picture && X == other.X && Y == other.Y && degrees == other.degrees
               && hints == other.hints;
    }
};

size_t qHash(const TurnKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.picture, key.X, key.Y, key.degrees, key.hints);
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

// Whether painting at (x, y) lands on whole device pixels with nothing but a
// shift (no scaling, also none for a denser screen), so that a copy turned
// on a pixel grid of its own gives the same pixels when put down.
bool onWholePixels(const QPainter &painter, double x, double y)
{
    const QTransform &world = painter.deviceTransform();
    if (world.type() > QTransform::TxTranslate || painter.opacity() != 1.0
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const double dx = world.dx() + x;
    const double dy = world.dy() + y;
    return std::abs(dx) < 1e9 && std::abs(dy) < 1e9 && dx == std::floor(dx) && dy == std::floor(dy);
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
    // The turned area, with a pixel of margin for what its edges touch.
    const QRect area = turn.mapRect(source).toAlignedRect().adjusted(-1, -1, 1, 1);
    // A copy serves where it is put down on whole pixels, as the picture
    // itself would be; elsewhere, and for a picture too large to keep a copy
    // of, the picture is turned in place every time.
    const bool onPixelGrid = turn.type() > QTransform::TxTranslate
                             || (turn.dx() - width() / 2 == std::floor(turn.dx() - width() / 2)
                                 && turn.dy() - height() / 2 == std::floor(turn.dy() - height() / 2));
    if (!onPixelGrid || !onWholePixels(painter, x, y)
        || double(area.width()) * double(area.height()) * 4 > double(turnedCopiesBudget)) {
        painter.save();
        painter.translate(x + X, y + Y);
        painter.rotate(degrees);
        painter.drawImage(source.topLeft(), mPicture);
        painter.restore();
        return;
    }

    const QPainter::RenderHints sampling = painter.renderHints()
                                           & (QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    const TurnKey key {mPicture.cacheKey(), X, Y, degrees, int(sampling)};
    QCache<TurnKey, TurnedCopy> &cache = turnedCopies();
    if (const TurnedCopy *copy = cache.object(key)) {
        painter.drawImage(QPointF(x + copy->offset.x(), y + copy->offset.y()), copy->picture);
        return;
    }

    // Turned onto a transparent picture whose pixel grid is the device's,
    // shifted by whole pixels, and cut to what it covers: only covered
    // pixels cost anything to put down.
    QImage turned(area.size(), QImage::Format_ARGB32_Premultiplied);
    turned.fill(Qt::transparent);
    {
        QPainter turning(&turned);
        turning.setRenderHints(sampling);
        turning.translate(X - area.left(), Y - area.top());
        turning.rotate(degrees);
        turning.drawImage(source.topLeft(), mPicture);
    }
    const QRect covered = coveredArea(turned);
    auto *copy = new TurnedCopy {covered == turned.rect() ? turned : turned.copy(covered),
                                 area.topLeft() + covered.topLeft()};
    painter.drawImage(QPointF(x + copy->offset.x(), y + copy->offset.y()), copy->picture);
    cache.insert(key, copy, qsizetype(copy->picture.sizeInBytes()) + qsizetype(sizeof(TurnedCopy)));
}
