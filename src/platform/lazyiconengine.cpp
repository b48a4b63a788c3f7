/*
 * Picks one picture file for a requested size, decodes it on first use, keeps it in mRead and
 * scales it to fit. Painting and scaled requests both go through pixmap(), so they share that
 * cache.
 */
#include "platform/lazyiconengine.h"

#include <QIcon>
#include <QPainter>

QIcon LazyIconEngine::icon(const QMap<int, QString> &files)
{
    return QIcon(new LazyIconEngine(files));
}

int LazyIconEngine::sideFor(const QSize &size) const
{
    const int wanted = std::max(size.width(), size.height());
    // QMap runs in ascending key order, so the first fit is the smallest: with sides 16 and 48, a
    // request for 20 gives 48.
    for (auto it = mFiles.cbegin(); it != mFiles.cend(); ++it)
        if (it.key() >= wanted)
            return it.key();
    return mFiles.isEmpty() ? 0 : mFiles.lastKey();
}

QPixmap LazyIconEngine::pixmap(const QSize &size, QIcon::Mode, QIcon::State)
{
    const int side = sideFor(size);
    if (side == 0 || size.isEmpty())
        return QPixmap();
    auto read = mRead.find(side);
    // A file that fails to load is kept as a null pixmap, so it is not tried again.
    if (read == mRead.end())
        read = mRead.insert(side, QPixmap(mFiles.value(side)));
    if (read->isNull() || read->size() == size)
        return *read;
    return read->scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void LazyIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
}

QSize LazyIconEngine::actualSize(const QSize &size, QIcon::Mode, QIcon::State)
{
    const int side = sideFor(size);
    // Stays within the stored picture: side 48 asked for 64x64 reports 48x48, although pixmap()
    // would scale it up.
    return side == 0 ? QSize() : QSize(side, side).boundedTo(size);
}

QList<QSize> LazyIconEngine::availableSizes(QIcon::Mode, QIcon::State)
{
    QList<QSize> sizes;
    for (int side : mFiles.keys())
        sizes << QSize(side, side);
    return sizes;
}

// The size asked for is in device pixels already.
QPixmap LazyIconEngine::scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal)
{
    return pixmap(size, mode, state);
}

bool LazyIconEngine::isNull()
{
    return mFiles.isEmpty();
}

QIconEngine *LazyIconEngine::clone() const
{
    return new LazyIconEngine(*this);
}
