// Decoding a picture that its file ends before: a BMP cut short comes back
// at its full size, the rows it holds as they were and the rest black, and
// says that it is incomplete; a PNG cut short gives no picture.

#include "testregistry.h"

#include "platform/picturereader.h"

#include <QBuffer>
#include <QTest>
#include <QtEndian>

namespace {

// 30 x 20, no pixel black, a colour of its own in every row.
QImage rows(QImage::Format format)
{
    // Painting happens in ARGB32, whatever format was asked for, because setPixel takes a full
    // colour there; the conversion comes last.
    QImage picture(30, 20, QImage::Format_ARGB32);
    // Red runs from 40 in row 0 to 192 in row 19, and green from 200 down to 84 at x = 29. No
    // channel reaches zero, so a row the reader filled with black can't pass for a row it held.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgba(40 + 8 * y, 200 - 4 * x, 90, format == QImage::Format_ARGB32 ? 128 : 255));
    return picture.convertToFormat(format);
}

// The QBuffer writes straight into bytes, so the array is complete once save returns.
QByteArray encoded(const QImage &picture, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

// A 32-bit BMP with an alpha mask, as the editor writes a picture with
// transparency: BITMAPV4 headers, rows bottom first.
QByteArray bmpWithAlpha(const QImage &picture)
{
    // The masks set below describe this format as it lies in memory on a little-endian machine:
    // blue, green, red, alpha. That is why whole scan lines can be appended unchanged.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    // File header of 14 bytes, then the V4 header of 108: the pixels start at 122. The zero fill
    // supplies the fields that are not set below.
    QByteArray bytes(14 + 108, '\0');
    // The pointer holds until bytes grows, so the header fields are all written before the first
    // row is appended.
    char *at = bytes.data();
    at[0] = 'B';
    at[1] = 'M';
    // For the 30 x 20 picture this is 122 + 30 * 20 * 4 = 2522, the size of the whole file and not
    // of the part a test keeps.
    qToLittleEndian<quint32>(quint32(bytes.size() + argb.width() * argb.height() * 4), at + 2);
    qToLittleEndian<quint32>(quint32(bytes.size()), at + 10);
    qToLittleEndian<quint32>(108, at + 14);
    qToLittleEndian<qint32>(argb.width(), at + 18);
    // A positive height declares the bottom row first, which the loop below keeps to by counting y
    // down.
    qToLittleEndian<qint32>(argb.height(), at + 22);
    qToLittleEndian<quint16>(1, at + 26);
    qToLittleEndian<quint16>(32, at + 28);
    qToLittleEndian<quint32>(3, at + 30); // bit fields
    qToLittleEndian<quint32>(0x00ff0000, at + 54);
    qToLittleEndian<quint32>(0x0000ff00, at + 58);
    qToLittleEndian<quint32>(0x000000ff, at + 62);
    qToLittleEndian<quint32>(0xff000000, at + 66);
    // A row is 30 * 4 = 120 bytes, already a multiple of four, so no padding is needed between
    // rows.
    for (int y = argb.height() - 1; y >= 0; --y)
        bytes.append(reinterpret_cast<const char *>(argb.constScanLine(y)), argb.width() * 4);
    return bytes;
}

// The same picture with its rows top first, as a negative height says.
QByteArray topRowFirst(const QImage &picture)
{
    // The encoder stores the bottom row first. Flipping the picture beforehand makes the true top
    // row the first one in the file, and the negated height at offset 22 then declares that order.
    QByteArray bytes = encoded(picture.mirrored(), "BMP");
    qToLittleEndian<qint32>(-picture.height(), bytes.data() + 22);
    return bytes;
}

// Takes its own copy of the bytes because QBuffer needs an array it may change.
PictureReader::Result read(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return PictureReader::read(&buffer, false);
}

} // namespace

// The data rows pair encoded bytes with the picture they came from and the number of rows that
// survive the cut. The test decodes the bytes and works out from that number, and from the row
// order, which pixels must match and which must be black.
class TestPictureReader : public QObject
{
    Q_OBJECT

private slots:
    void tellsAPictureCutShort_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<int>("rowsHeld"); // -1: no picture; 20: all
        QTest::addColumn<bool>("bottomFirst");
        const QImage opaque = rows(QImage::Format_RGB32);
        // A row has 30 * 3 = 90 bytes of colour and is padded to a multiple of four, hence 92. The
        // headers before the rows take 14 + 40 = 54 bytes.
        const QByteArray bmp = encoded(opaque, "BMP"); // 24 bits, rows of 92 bytes
        QTest::newRow("24 bits, whole") << bmp << opaque << 20 << true;
        // The byte lost here is padding of the last row in the file, the picture's top row. That
        // row still counts as not held, so 19 remain.
        QTest::newRow("24 bits, all but the last byte") << bmp.chopped(1) << opaque << 19 << true;
        QTest::newRow("24 bits, half") << bmp.left(54 + 10 * 92) << opaque << 10 << true;
        // The 50 bytes of the eleventh row do not make a row: the count stays at 10 and the
        // eleventh must be black throughout.
        QTest::newRow("24 bits, half and part of a row") << bmp.left(54 + 10 * 92 + 50) << opaque << 10 << true;
        QTest::newRow("24 bits, a row") << bmp.left(54 + 92) << opaque << 1 << true;
        // Without a single whole row there is nothing to show, so this is no picture instead of a
        // black one.
        QTest::newRow("24 bits, headers only") << bmp.left(54) << opaque << -1 << true;
        QTest::newRow("24 bits, top row first, half") << topRowFirst(opaque).left(54 + 10 * 92) << opaque << 10
                                                      << false;

        const QImage clear = rows(QImage::Format_ARGB32);
        const QByteArray alpha = bmpWithAlpha(clear);
        QTest::newRow("32 bits with alpha, whole") << alpha << clear << 20 << true;
        // 122 + 5 * 120 bytes keep the five bottom rows, y = 15 to 19. The other fifteen must be
        // opaque black, although the picture itself is half transparent.
        QTest::newRow("32 bits with alpha, a quarter") << alpha.left(122 + 5 * 120) << clear << 5 << true;

        const QImage palette = opaque.convertToFormat(QImage::Format_Indexed8);
        const QByteArray indexed = encoded(palette, "BMP");
        // A palette lies between headers and pixels, so the start of the pixels is read from the
        // file header. A row is 30 bytes, padded to 32.
        const qsizetype pixelsAt = qFromLittleEndian<quint32>(indexed.constData() + 10);
        QTest::newRow("palette, whole") << indexed << palette << 20 << true;
        QTest::newRow("palette, half") << indexed.left(pixelsAt + 10 * 32) << palette << 10 << true;

        const QByteArray png = encoded(opaque, "PNG");
        QTest::newRow("PNG, whole") << png << opaque << 20 << true;
        // The last 12 bytes of a PNG are its IEND chunk: length, type and checksum, with no data.
        // The pixel data is whole, yet the result must still be no picture.
        QTest::newRow("PNG, all but its end") << png.chopped(12) << opaque << -1 << true;
    }
    void tellsAPictureCutShort()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QImage, picture);
        QFETCH(int, rowsHeld);
        QFETCH(bool, bottomFirst);
        const PictureReader::Result result = read(bytes);
        // A null picture has no size or pixels to compare, so these rows end here.
        if (rowsHeld < 0) {
            QVERIFY(result.picture.isNull());
            QCOMPARE(result.status, PictureReader::Status::NotAPicture);
            return;
        }
        QCOMPARE(result.status, PictureReader::Status::Read);
        const int height = picture.height();
        QCOMPARE(result.incomplete, rowsHeld < height);
        QCOMPARE(result.picture.size(), picture.size());
        // Both sides go to one format, so that pixel() compares colours and not the format the
        // decoder happened to choose.
        const QImage got = result.picture.convertToFormat(QImage::Format_ARGB32);
        const QImage want = picture.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < height; ++y) {
            // With 5 of 20 rows held bottom first, y = 15 and below on the picture must match;
            // with 10 held top first, y = 0 to 9 must.
            const bool held = bottomFirst ? y >= height - rowsHeld : y < rowsHeld;
            for (int x = 0; x < picture.width(); ++x)
                QCOMPARE(got.pixel(x, y), held ? want.pixel(x, y) : qRgb(0, 0, 0));
        }
    }
};

CVMAP_TEST(TestPictureReader)
#include "test_picturereader.moc"
