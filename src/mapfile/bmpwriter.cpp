#include "mapfile/bmpwriter.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

#include <cstring>
#include <limits>
#include <vector>

namespace {

// BITMAPFILEHEADER, then BITMAPV4HEADER: the first header with an alpha mask
// that readers honour.
constexpr int fileHeaderSize = 14;
constexpr int infoHeaderSize = 40;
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

// BITMAPFILEHEADER and the fields of BITMAPINFOHEADER that every later
// header begins with; no palette.
struct Header {
    uint32_t infoSize;
    uint16_t bits;
    uint32_t compression;
    uint64_t pixelBytes;
    int32_t dotsPerMeterX;
    int32_t dotsPerMeterY;
};

void putHeaders(char *&at, const QImage &picture, const Header &header)
{
    *at++ = 'B';
    *at++ = 'M';
    put32(at, uint32_t(fileHeaderSize + header.infoSize + header.pixelBytes));
    put32(at, 0);
    put32(at, fileHeaderSize + header.infoSize);
    put32(at, header.infoSize);
    put32(at, uint32_t(picture.width()));
    put32(at, uint32_t(picture.height())); // positive: bottom row first
    put16(at, 1);                          // planes
    put16(at, header.bits);
    put32(at, header.compression);
    put32(at, uint32_t(header.pixelBytes));
    put32(at, uint32_t(header.dotsPerMeterX));
    put32(at, uint32_t(header.dotsPerMeterY));
    put32(at, 0); // colours used
    put32(at, 0); // colours important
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
    putHeaders(at, argb, {v4HeaderSize, 32, biBitfields, pixelBytes, std::max(0, argb.dotsPerMeterX()),
                          std::max(0, argb.dotsPerMeterY())});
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

// The formats whose pixels are 32-bit 0xAARRGGBB values.
bool isTrueColour32(const QImage &picture)
{
    const QImage::Format format = picture.format();
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
        || format == QImage::Format_ARGB32_Premultiplied;
}

uint64_t rowBytes24(const QImage &picture)
{
    return (uint64_t(picture.width()) * 3 + 3) / 4 * 4;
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
    if (const qint64 size = rowFileSize(picture)) {
        QByteArray bytes(qsizetype(size), Qt::Uninitialized);
        char *at = bytes.data();
        writeRows(picture, [&at](const char *piece, size_t length) {
            std::memcpy(at, piece, length);
            at += length;
        });
        return bytes;
    }
    return hasTransparency(picture) ? encodeWithAlpha(picture) : encodeOpaque(picture);
}

qint64 BmpWriter::rowFileSize(const QImage &picture)
{
    if (picture.isNull() || !isTrueColour32(picture) || hasTransparency(picture))
        return 0;
    const uint64_t fileSize = fileHeaderSize + infoHeaderSize + rowBytes24(picture) * uint64_t(picture.height());
    if (fileSize > std::numeric_limits<uint32_t>::max())
        return 0;
    return qint64(fileSize);
}

void BmpWriter::writeRows(const QImage &picture, const Sink &sink)
{
    // BITMAPFILEHEADER and BITMAPINFOHEADER, as Qt's writer fills them,
    // uncompressed.
    const uint64_t rowBytes = rowBytes24(picture);
    const uint64_t pixelBytes = rowBytes * uint64_t(picture.height());
    char header[fileHeaderSize + infoHeaderSize];
    char *at = header;
    putHeaders(at, picture, {infoHeaderSize, 24, 0, pixelBytes, picture.dotsPerMeterX(), picture.dotsPerMeterY()});
    sink(header, sizeof header);

    // Blue, green, red, each row padded with zeros to whole 32-bit words.
    // 0xAARRGGBB stored little-endian is blue, green, red, alpha: each
    // pixel is stored as a word and the next one overwrites its alpha; the
    // last one goes alone, so that no word reaches past the row.
    std::vector<char> row(rowBytes, '\0');
    const int width = picture.width();
    for (int y = picture.height() - 1; y >= 0; --y) {
        const auto *in = reinterpret_cast<const uint32_t *>(picture.constScanLine(y));
        auto *out = reinterpret_cast<unsigned char *>(row.data());
        int x = 0;
        for (; x + 1 < width; ++x, out += 3)
            std::memcpy(out, &in[x], 4);
        out[0] = uint8_t(in[x]);
        out[1] = uint8_t(in[x] >> 8);
        out[2] = uint8_t(in[x] >> 16);
        sink(row.data(), row.size());
    }
}
