// Reads a screen dump in X Window Dump format (what `xwd -root` writes) and
// answers questions about its pixels, so the end-to-end runs can check what
// the real editor painted:
//
//   screenprobe DUMP count X Y WIDTH HEIGHT RRGGBB [TOLERANCE]
//       prints how many pixels of the rectangle are within TOLERANCE (per
//       channel, 0 unless given) of the colour
//   screenprobe DUMP png FILE
//       writes the dump as a PNG picture, for looking at a failed run
//
// Only the true-colour dumps of a 24-bit X server are read (32 or 24 bits a
// pixel, either byte order).

#include <QFile>
#include <QImage>
#include <QRect>
#include <QtEndian>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

struct Header {
    quint32 headerSize, version, format, depth, width, height, xOffset, byteOrder, bitmapUnit,
        bitmapBitOrder, bitmapPad, bitsPerPixel, bytesPerLine, visualClass, redMask, greenMask, blueMask,
        bitsPerRgb, colormapEntries, colours;
};

int shiftOf(quint32 mask)
{
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

std::optional<QImage> readDump(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 100)
        return std::nullopt;
    auto field = [&](int index) { return qFromBigEndian<quint32>(bytes.constData() + 4 * index); };
    Header h{field(0),  field(1),  field(2),  field(3),  field(4),  field(5),  field(6),
             field(7),  field(8),  field(9),  field(10), field(11), field(12), field(13),
             field(14), field(15), field(16), field(17), field(18), field(19)};
    const bool zPixmap = h.format == 2;
    const bool trueColour = h.visualClass == 4 || h.visualClass == 5;
    if (h.version != 7 || !zPixmap || !trueColour || (h.bitsPerPixel != 32 && h.bitsPerPixel != 24)
        || h.width == 0 || h.height == 0 || h.width > 16384 || h.height > 16384)
        return std::nullopt;
    const qint64 pixelsAt = qint64(h.headerSize) + qint64(h.colours) * 12;
    if (pixelsAt + qint64(h.bytesPerLine) * h.height > bytes.size())
        return std::nullopt;

    QImage image(int(h.width), int(h.height), QImage::Format_RGB32);
    const int bytesPerPixel = int(h.bitsPerPixel / 8);
    const int redShift = shiftOf(h.redMask), greenShift = shiftOf(h.greenMask), blueShift = shiftOf(h.blueMask);
    for (int y = 0; y < int(h.height); ++y) {
        const auto *line = reinterpret_cast<const uchar *>(bytes.constData() + pixelsAt + qint64(y) * h.bytesPerLine);
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < int(h.width); ++x) {
            const uchar *p = line + x * bytesPerPixel;
            quint32 value = 0;
            for (int b = 0; b < bytesPerPixel; ++b) {
                // byte order 0: least significant byte first.
                const int place = h.byteOrder == 0 ? b : bytesPerPixel - 1 - b;
                value |= quint32(p[b]) << (8 * place);
            }
            out[x] = qRgb(int((value & h.redMask) >> redShift), int((value & h.greenMask) >> greenShift),
                          int((value & h.blueMask) >> blueShift));
        }
    }
    return image;
}

int usage()
{
    std::fprintf(stderr, "usage: screenprobe DUMP count X Y WIDTH HEIGHT RRGGBB [TOLERANCE]\n"
                         "       screenprobe DUMP png FILE\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4)
        return usage();
    const std::optional<QImage> dump = readDump(QString::fromLocal8Bit(argv[1]));
    if (!dump) {
        std::fprintf(stderr, "screenprobe: %s is no true-colour X window dump\n", argv[1]);
        return 1;
    }
    const QByteArray command = argv[2];
    if (command == "png" && argc == 4)
        return dump->save(QString::fromLocal8Bit(argv[3]), "PNG") ? 0 : 1;
    if (command != "count" || argc < 8 || argc > 9)
        return usage();

    const QRect wanted(std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]));
    const QRgb colour = QRgb(std::strtoul(argv[7], nullptr, 16));
    const int tolerance = argc == 9 ? std::atoi(argv[8]) : 0;
    const QRect area = wanted.intersected(dump->rect());
    long matches = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = dump->pixel(x, y);
            if (std::abs(qRed(pixel) - qRed(colour)) <= tolerance
                && std::abs(qGreen(pixel) - qGreen(colour)) <= tolerance
                && std::abs(qBlue(pixel) - qBlue(colour)) <= tolerance)
                ++matches;
        }
    std::printf("%ld\n", matches);
    return 0;
}
