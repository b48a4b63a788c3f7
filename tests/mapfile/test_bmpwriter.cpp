// The background's BMP bytes: whatever kind of picture the user loaded, Qt's
// own reader must give back exactly the same pixels, transparency included.

#include "testregistry.h"

#include "mapfile/bmpwriter.h"

#include <QBuffer>
#include <QImage>
#include <QTest>
#include <QtEndian>

namespace {

// Red follows the column, green the row and blue their product, so swapped channels, a flipped
// picture or a shifted row would show in a comparison. With withAlpha, pixel (0, 0) gets alpha 0
// and pixel (1, 0) gets 37; without it alpha stays 255.
QImage pattern(int width, int height, bool withAlpha)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int alpha = withAlpha ? (x * 37 + y * 11) % 256 : 255;
            picture.setPixel(x, y, qRgba((x * 13) % 256, (y * 29) % 256, (x * y) % 256, alpha));
        }
    return picture;
}

// The bit count stands at byte 28, after 14 bytes of file header and 14 of the info header, so the
// caller has to pass at least 30 bytes.
int bitsPerPixel(const QByteArray &bmp)
{
    return qFromLittleEndian<quint16>(bmp.constData() + 28);
}

} // namespace

// Qt Test runs each _data slot before its partner and the partner once per row, so column names
// and types have to agree with the QFETCH lines.
class TestBmpWriter : public QObject
{
    Q_OBJECT

private slots:
    void readsBackTheSamePixels_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<int>("bits");

        QTest::newRow("opaque true colour") << pattern(17, 9, false).convertToFormat(QImage::Format_RGB32) << 24;
        QTest::newRow("opaque with an alpha channel") << pattern(17, 9, false) << 24;
        QTest::newRow("translucent") << pattern(17, 9, true) << 32;
        // Premultiplying rounds colours, but before the row is stored: the comparison starts from
        // the rounded picture, so that loss cannot fail the test.
        QTest::newRow("translucent premultiplied")
            << pattern(17, 9, true).convertToFormat(QImage::Format_ARGB32_Premultiplied) << 32;

        // ARGB32 keeps 200, 100, 50 under alpha 0. A detour through a premultiplied format would
        // turn those pixels into plain zeros, which this row would catch.
        QImage clearButColoured(3, 2, QImage::Format_ARGB32);
        clearButColoured.fill(qRgba(200, 100, 50, 0));
        clearButColoured.setPixel(1, 1, qRgba(1, 2, 3, 255));
        QTest::newRow("fully transparent pixels keep their colour") << clearButColoured << 32;

        // The pixel that matters is the last one and only one step short of opaque, so a search
        // for transparency has to reach the end and compare with exactly 255.
        QImage onePixelTranslucent = pattern(5, 5, false);
        onePixelTranslucent.setPixel(4, 4, qRgba(10, 20, 30, 254));
        QTest::newRow("one translucent pixel") << onePixelTranslucent << 32;

        QImage grey(13, 7, QImage::Format_Grayscale8);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x)
                grey.scanLine(y)[x] = uchar(x * 19 + y);
        QTest::newRow("grey") << grey << 8;
        QTest::newRow("deep grey") << grey.convertToFormat(QImage::Format_Grayscale16) << 8;

        QImage palette(9, 4, QImage::Format_Indexed8);
        palette.setColorTable({qRgb(0, 0, 0), qRgb(255, 128, 0), qRgb(10, 200, 30)});
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 9; ++x)
                palette.setPixel(x, y, (x + y) % 3);
        QTest::newRow("palette") << palette << 4;

        QImage translucentPalette = palette;
        translucentPalette.setColor(2, qRgba(10, 200, 30, 77));
        QTest::newRow("palette with alpha") << translucentPalette << 32;

        QImage mono(11, 3, QImage::Format_Mono);
        mono.setColorTable({qRgb(250, 250, 250), qRgb(5, 5, 5)});
        mono.fill(0);
        mono.setPixel(3, 1, 1);
        QTest::newRow("two colours") << mono << 1;

        QTest::newRow("deep colour") << pattern(6, 6, false).convertToFormat(QImage::Format_RGBX64) << 24;
        QTest::newRow("one pixel") << pattern(1, 1, true) << 32;
    }
    void readsBackTheSamePixels()
    {
        QFETCH(QImage, picture);
        QFETCH(int, bits);

        const QByteArray bmp = BmpWriter::encode(picture);
        QVERIFY(bmp.startsWith("BM"));
        QCOMPARE(bitsPerPixel(bmp), bits);

        const QImage readBack = QImage::fromData(bmp, "BMP");
        QCOMPARE(readBack.size(), picture.size());
        // Both sides are brought to ARGB32 because the reader may choose another format than the
        // picture had. Deep grey is first narrowed to the eight bits the file holds, as a direct
        // conversion could round differently.
        QImage expected = picture.convertToFormat(QImage::Format_ARGB32);
        if (picture.format() == QImage::Format_Grayscale16)
            expected = picture.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(readBack.convertToFormat(QImage::Format_ARGB32), expected);
    }

    void refusesANullPicture()
    {
        QVERIFY(BmpWriter::encode(QImage()).isEmpty());
    }

    // Opaque photos are written a row at a time, byte for byte as Qt's own
    // writer writes them, so that files stay as they always were.
    void writesOpaquePhotosAsQtDoes_data()
    {
        QTest::addColumn<QImage>("picture");
        // Rows of three bytes a pixel are padded to a multiple of four: widths 1 to 4 need 1, 2, 3
        // and 0 bytes of padding.
        for (const int width : {1, 2, 3, 4, 5, 77}) {
            for (const QImage::Format format :
                 {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied}) {
                QImage picture = pattern(width, 7, false).convertToFormat(format);
                picture.setDotsPerMeterX(2835 + width);
                picture.setDotsPerMeterY(3937);
                QTest::addRow("%d wide, format %d", width, int(format)) << picture;
            }
        }
    }
    void writesOpaquePhotosAsQtDoes()
    {
        QFETCH(QImage, picture);
        QByteArray expected;
        QBuffer buffer(&expected);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(picture.save(&buffer, "BMP"));

        // The size is told before a byte is written, so it must match exactly: 5 pixels wide and 7
        // high gives 54 + 7 * 16 = 166 bytes.
        QCOMPARE(BmpWriter::rowFileSize(picture), qint64(expected.size()));
        QByteArray rows;
        BmpWriter::writeRows(picture, [&rows](const char *bytes, size_t size) { rows.append(bytes, qsizetype(size)); });
        QCOMPARE(rows, expected);
        QCOMPARE(BmpWriter::encode(picture), expected);
    }

    // A size of 0 means that the picture cannot go row by row. RGB888 gets it too, though opaque,
    // so the stored format counts as well as the opacity.
    void writesOnlyOpaqueTrueColourARowAtATime_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::newRow("with transparency") << pattern(5, 5, true);
        QTest::newRow("palette") << pattern(5, 5, false).convertToFormat(QImage::Format_Indexed8);
        QTest::newRow("grey") << pattern(5, 5, false).convertToFormat(QImage::Format_Grayscale8);
        QTest::newRow("RGB888") << pattern(5, 5, false).convertToFormat(QImage::Format_RGB888);
        QTest::newRow("null") << QImage();
    }
    void writesOnlyOpaqueTrueColourARowAtATime()
    {
        QFETCH(QImage, picture);
        QCOMPARE(BmpWriter::rowFileSize(picture), qint64(0));
    }
};

CVMAP_TEST(TestBmpWriter)
#include "test_bmpwriter.moc"
