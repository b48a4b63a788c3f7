#include "platform/pictureiconengine.h"

#include <QIcon>
#include <QPainter>

#include <cmath>

QIcon PictureIconEngine::icon(const QImage &picture)
{
    return QIcon(new PictureIconEngine(picture));
}

QSize PictureIconEngine::fitted(const QSize &place) const
{
    const QSize own = mPicture.size();
    if (own.isEmpty() || place.isEmpty())
        return QSize();
    if (own.width() <= place.width() && own.height() <= place.height())
        return own;
    return own.scaled(place, Qt::KeepAspectRatio);
}

QPixmap PictureIconEngine::pixmap(const QSize &size, QIcon::Mode, QIcon::State)
{
    const QSize shown = fitted(size);
    if (shown.isEmpty())
        return QPixmap();
    if (shown == mPicture.size())
        return QPixmap::fromImage(mPicture);
    return QPixmap::fromImage(mPicture.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// The size asked for is in device pixels, scale of them to a logical pixel.
// The picture takes the logical size it would have at 100 per cent, centred
// in a picture of exactly the size asked for, which QIcon then gives the
// screen's pixel ratio; of any other size it would guess a ratio of its own.
QPixmap PictureIconEngine::scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    if (!(scale > 1.0))
        return pixmap(size, mode, state);
    const QSize place(int(std::lround(size.width() / scale)), int(std::lround(size.height() / scale)));
    const QSize shown = fitted(place.expandedTo(QSize(1, 1)));
    if (shown.isEmpty() || size.isEmpty())
        return QPixmap();
    const QSize onDevice = QSize(int(std::lround(shown.width() * scale)), int(std::lround(shown.height() * scale)))
                               .boundedTo(size);
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter g(&picture);
        g.setRenderHint(QPainter::SmoothPixmapTransform);
        g.drawImage(QRect(QPoint((size.width() - onDevice.width()) / 2, (size.height() - onDevice.height()) / 2),
                          onDevice),
                    mPicture);
    }
    return QPixmap::fromImage(picture);
}

void PictureIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    QPixmap shown = scaledPixmap(rect.size() * scale, mode, state, scale);
    shown.setDevicePixelRatio(scale);
    const QSizeF logical = QSizeF(shown.size()) / scale;
    painter->drawPixmap(QPointF(rect.x() + (rect.width() - logical.width()) / 2,
                                rect.y() + (rect.height() - logical.height()) / 2),
                        shown);
}

QSize PictureIconEngine::actualSize(const QSize &size, QIcon::Mode, QIcon::State)
{
    return fitted(size);
}

QList<QSize> PictureIconEngine::availableSizes(QIcon::Mode, QIcon::State)
{
    return {mPicture.size()};
}

bool PictureIconEngine::isNull()
{
    return mPicture.isNull();
}

QIconEngine *PictureIconEngine::clone() const
{
    return new PictureIconEngine(*this);
}
