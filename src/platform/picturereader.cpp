#include "platform/picturereader.h"

#include <QIODevice>
#include <QImageReader>
#include <QtEndian>

#include <cstdlib>
#include <limits>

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

// Qt's BMP reader refuses pictures beyond 16384 x 16384 pixels without
// telling their size, so the header is read here: the 12-byte header of
// old with 16-bit sides, or any later one with 32-bit sides.  Deep pixels
// decode to 32 bits, palette ones to 8 or 1.
qint64 bmpHeaderBytes(QIODevice *device)
{
    const QByteArray head = device->peek(30);
    if (head.size() < 30 || !head.startsWith("BM"))
        return 0;
    const char *at = head.constData();
    const quint32 headerSize = qFromLittleEndian<quint32>(at + 14);
    qint64 width = 0, height = 0, bits = 0;
    if (headerSize == 12) {
        width = qFromLittleEndian<quint16>(at + 18);
        height = qFromLittleEndian<quint16>(at + 20);
        bits = qFromLittleEndian<quint16>(at + 24);
    } else if (headerSize >= 40) {
        width = qFromLittleEndian<qint32>(at + 18);
        height = std::abs(qint64(qFromLittleEndian<qint32>(at + 22))); // negative: top row first
        bits = qFromLittleEndian<quint16>(at + 28);
    }
    return bytesOfRows(width, height, bits > 8 ? 32 : bits > 1 ? 8 : 1);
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
    const qint64 bmpHeader = bmpHeaderBytes(device);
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
    const qint64 bmpHeader = bmpHeaderBytes(device);
    QImageReader reader(device);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(autoTransform);
    // The header tells the size before anything is allocated.
    if (announced(reader, bmpHeader) > largestPicture)
        return {QImage(), Status::TooLarge};
    QImage picture = reader.read();
    if (picture.isNull())
        return {QImage(), Status::NotAPicture};
    return {std::move(picture), Status::Read};
}
