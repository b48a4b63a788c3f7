#include "platform/bmpwriter.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

#include <cstring>
#include <limits>

namespace {

// BITMAPFILEHEADER, then BITMAPV4HEADER: the first header with an alpha mask
// that readers honour.
constexpr int fileHeaderSize = 14;
constexpr int v4HeaderSize = 108;
constexpr uint32_t biBitfields = 3;
constexpr uint32_t lcsSRGB = 0x73524742; // "sRGB"

void put16(char *&at, uint16_t value)
{
    qToLittleEndian(value, at);
    at += 2;
}

void put32(char *&at, uint32_t value)
{
    qToLittleEndian(value, at);
    at += 4;
}

QByteArray encodeWithAlpha(const QImage &picture)
{
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    const uint64_t rowBytes = uint64_t(argb.width()) * 4;
    const uint64_t pixelBytes = rowBytes * uint64_t(argb.height());
    const uint64_t fileSize = fileHeaderSize + v4HeaderSize + pixelBytes;
    if (fileSize > std::numeric_limits<uint32_t>::max())
        return {};

    QByteArray bytes(qsizetype(fileSize), Qt::Uninitialized);
    char *at = bytes.data();
    *at++ = 'B';
    *at++ = 'M';
    put32(at, uint32_t(fileSize));
    put32(at, 0);
    put32(at, fileHeaderSize + v4HeaderSize);

    put32(at, v4HeaderSize);
    put32(at, uint32_t(argb.width()));
    put32(at, uint32_t(argb.height())); // positive: bottom row first
    put16(at, 1);                       // planes
    put16(at, 32);                      // bits per pixel
    put32(at, biBitfields);
    put32(at, uint32_t(pixelBytes));
    put32(at, uint32_t(std::max(0, argb.dotsPerMeterX())));
    put32(at, uint32_t(std::max(0, argb.dotsPerMeterY())));
    put32(at, 0); // colours used
    put32(at, 0); // colours important
    put32(at, 0x00FF0000);
    put32(at, 0x0000FF00);
    put32(at, 0x000000FF);
    put32(at, 0xFF000000);
    put32(at, lcsSRGB);
    std::memset(at, 0, 36 + 12); // end points and gamma: unused for sRGB
    at += 36 + 12;

    // Format_ARGB32 holds each pixel as a 32-bit 0xAARRGGBB value, which is
    // what the masks above describe once it is stored little-endian.
    for (int y = argb.height() - 1; y >= 0; --y) {
        const auto *row = reinterpret_cast<const uint32_t *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            put32(at, row[x]);
    }
    return bytes;
}

QByteArray encodeOpaque(const QImage &picture)
{
    // Qt writes 1-, 4- and 8-bit pictures with their palette and everything
    // else as 24-bit; deep grey would become 24-bit, four times its size
    // once read back, so it goes to 8-bit grey first.
    const QImage source = picture.format() == QImage::Format_Grayscale16
        ? picture.convertToFormat(QImage::Format_Grayscale8)
        : picture;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!source.save(&buffer, "BMP"))
        return {};
    return bytes;
}

} // namespace

bool BmpWriter::hasTransparency(const QImage &picture)
{
    if (!picture.hasAlphaChannel())
        return false;
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(row[x]) != 255)
                return true;
    }
    return false;
}

QByteArray BmpWriter::encode(const QImage &picture)
{
    if (picture.isNull())
        return {};
    return hasTransparency(picture) ? encodeWithAlpha(picture) : encodeOpaque(picture);
}
