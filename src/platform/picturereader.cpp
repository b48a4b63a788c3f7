#include "platform/picturereader.h"

#include <QIODevice>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>

#include <cstdlib>
#include <limits>
#include <optional>

namespace {

qint64 bytesOfRows(qint64 width, qint64 height, qint64 depth)
{
    if (width <= 0 || height <= 0 || depth <= 0)
        return 0;
    // Rows are whole 32-bit words, as QImage lays them out.  A row is at
    // most 2^38 bytes (sides come from 32-bit fields, pixels are at most 64
    // bits), but a header may claim rows enough to pass any count: such a
    // picture takes more than anything can hold.
    const qint64 row = (width * depth + 31) / 32 * 4;
    qint64 bytes = 0;
    if (__builtin_mul_overflow(row, height, &bytes))
        return std::numeric_limits<qint64>::max();
    return bytes;
}

// What a BMP file's headers say of its pixel rows: the 12-byte header of
// old with 16-bit sides, or any later one with 32-bit sides.
struct BmpLayout {
    qint64 width = 0;
    qint64 height = 0; // rows
    qint64 bits = 0;
    bool topDown = false;
    // Rows of one size, from pixelsAt on: uncompressed, and the pixels
    // where the headers end at the earliest.
    bool fixedRows = false;
    qint64 pixelsAt = 0;

    qint64 rowBytes() const { return (width * bits + 31) / 32 * 4; }
};

std::optional<BmpLayout> bmpLayout(QIODevice *device)
{
    const QByteArray head = device->peek(34);
    if (head.size() < 26 || !head.startsWith("BM"))
        return std::nullopt;
    const char *at = head.constData();
    const quint32 headerSize = qFromLittleEndian<quint32>(at + 14);
    BmpLayout layout;
    layout.pixelsAt = qFromLittleEndian<quint32>(at + 10);
    quint32 compression = 0;
    if (headerSize == 12) {
        layout.width = qFromLittleEndian<quint16>(at + 18);
        layout.height = qFromLittleEndian<quint16>(at + 20);
        layout.bits = qFromLittleEndian<quint16>(at + 24);
    } else if (headerSize >= 40 && head.size() >= 34) {
        layout.width = qFromLittleEndian<qint32>(at + 18);
        const qint64 height = qFromLittleEndian<qint32>(at + 22);
        layout.height = std::abs(height);
        layout.topDown = height < 0;
        layout.bits = qFromLittleEndian<quint16>(at + 28);
        compression = qFromLittleEndian<quint32>(at + 30);
    } else {
        return std::nullopt;
    }
    // Plain rows (BI_RGB) or rows under bit masks (BI_BITFIELDS).
    layout.fixedRows = (compression == 0 || compression == 3) && layout.width > 0 && layout.height > 0
        && layout.bits > 0 && layout.bits <= 32 && layout.pixelsAt >= 14 + qint64(headerSize);
    return layout;
}

// Qt's BMP reader refuses pictures beyond 16384 x 16384 pixels without
// telling their size, so the header is read here.  Deep pixels decode to 32
// bits, palette ones to 8 or 1.
qint64 bmpHeaderBytes(const std::optional<BmpLayout> &bmp)
{
    if (!bmp)
        return 0;
    return bytesOfRows(bmp->width, bmp->height, bmp->bits > 8 ? 32 : bmp->bits > 1 ? 8 : 1);
}

// A BMP file that ends before its last row: the image reader leaves the
// rows it could not read whole as they came, which are made black here.
// size is how many bytes the file holds; true when rows were missing.
bool blackenMissingRows(QImage &picture, const BmpLayout &bmp, qint64 size)
{
    if (!bmp.fixedRows || picture.height() != bmp.height)
        return false;
    const qint64 rowBytes = bmp.rowBytes();
    if (size >= bmp.pixelsAt + rowBytes * bmp.height)
        return false;
    const qint64 whole = size > bmp.pixelsAt ? (size - bmp.pixelsAt) / rowBytes : 0;
    const int missing = int(bmp.height - whole);
    // A palette holds no black of its own.
    if (picture.colorCount() > 0)
        picture = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // The rows come bottom first unless the file says otherwise.
    painter.fillRect(QRect(0, bmp.topDown ? int(whole) : 0, picture.width(), missing), Qt::black);
    return true;
}

// What reader says its picture takes; bmpHeader is bmpHeaderBytes() of its
// device before the reader moved on in it.
qint64 announced(QImageReader &reader, qint64 bmpHeader)
{
    const QSize size = reader.size();
    if (!size.isValid())
        return bmpHeader;
    return PictureReader::pixelBytes(size, reader.imageFormat());
}

} // namespace

qint64 PictureReader::pixelBytes(QSize size, QImage::Format format)
{
    if (format == QImage::Format_Invalid)
        return 0;
    return bytesOfRows(size.width(), size.height(), QImage::toPixelFormat(format).bitsPerPixel());
}

qint64 PictureReader::announcedBytes(QIODevice *device)
{
    const qint64 start = device->pos();
    const qint64 bmpHeader = bmpHeaderBytes(bmpLayout(device));
    qint64 bytes = 0;
    {
        QImageReader reader(device);
        reader.setDecideFormatFromContent(true);
        bytes = announced(reader, bmpHeader);
    }
    device->seek(start);
    return bytes;
}

PictureReader::Result PictureReader::read(QIODevice *device, bool autoTransform)
{
    // The reader's own check, for formats whose size shows only while
    // decoding; the limit is in whole MiB and holds for every reader.
    QImageReader::setAllocationLimit(int(largestPicture >> 20));
    const std::optional<BmpLayout> bmp = bmpLayout(device);
    // The bytes there are, where the device can tell.
    const qint64 size = device->isSequential() ? -1 : device->size() - device->pos();
    QImageReader reader(device);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(autoTransform);
    // The header tells the size before anything is allocated.
    if (announced(reader, bmpHeaderBytes(bmp)) > largestPicture)
        return {QImage(), Status::TooLarge};
    Result result{reader.read(), Status::Read};
    if (result.picture.isNull())
        return {QImage(), Status::NotAPicture};
    // The image reader says nothing of a file cut short that it decodes:
    // a PNG cut short gives no picture, a JPEG's decoder fills in the rest
    // grey and tells only the log, and a BMP's missing rows are counted
    // here from its headers.
    if (bmp && size >= 0)
        result.incomplete = blackenMissingRows(result.picture, *bmp, size);
    return result;
}
