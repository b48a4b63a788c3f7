// An icon of one picture file per size: nothing is read until a size is
// asked for, and each request gets the picture of the nearest size that is
// not smaller, at the size asked.

#include "testregistry.h"

#include "platform/lazyiconengine.h"

#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString writeSquare(const QTemporaryDir &folder, int side, QColor colour)
{
    QImage picture(side, side, QImage::Format_ARGB32);
    picture.fill(colour);
    const QString path = folder.filePath(QStringLiteral("icon_%1.png").arg(side));
    picture.save(path);
    return path;
}

QColor middleOf(const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

class TestLazyIconEngine : public QObject
{
    Q_OBJECT

private slots:
    void readsAFileOnlyWhenItsSizeIsAskedFor()
    {
        QTemporaryDir folder;
        const QString small = folder.filePath(QStringLiteral("icon_48.png"));
        const QString large = folder.filePath(QStringLiteral("icon_64.png"));
        const QIcon icon = LazyIconEngine::icon({{48, small}, {64, large}});
        QCOMPARE(icon.availableSizes(), (QList<QSize>{{48, 48}, {64, 64}}));

        // The files come only now: had making the icon read them, it would
        // have found nothing.
        writeSquare(folder, 48, Qt::red);
        writeSquare(folder, 64, Qt::blue);
        QCOMPARE(middleOf(icon.pixmap(QSize(48, 48))), QColor(Qt::red));
        QCOMPARE(middleOf(icon.pixmap(QSize(64, 64))), QColor(Qt::blue));
    }

    // What a window system asks of a window's icon: whether there is one,
    // and its pictures for screens of any density.
    void servesWindowSystems()
    {
        QTemporaryDir folder;
        const QIcon icon = LazyIconEngine::icon(
            {{48, writeSquare(folder, 48, Qt::red)}, {64, writeSquare(folder, 64, Qt::blue)}});
        QVERIFY(!icon.isNull());
        QVERIFY(LazyIconEngine::icon({}).isNull());
        const QPixmap dense = icon.pixmap(QSize(32, 32), 2.0);
        QCOMPARE(dense.size(), QSize(64, 64));
        QCOMPARE(middleOf(dense), QColor(Qt::blue));
    }

    void eachSizeComesFromTheNearestPictureNotSmaller_data()
    {
        QTest::addColumn<int>("asked");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("smaller than any") << 16 << QColor(Qt::red);
        QTest::newRow("exactly the small one") << 48 << QColor(Qt::red);
        QTest::newRow("between") << 56 << QColor(Qt::blue);
        QTest::newRow("larger than any") << 128 << QColor(Qt::blue);
    }
    void eachSizeComesFromTheNearestPictureNotSmaller()
    {
        QFETCH(int, asked);
        QFETCH(QColor, colour);
        QTemporaryDir folder;
        const QIcon icon = LazyIconEngine::icon(
            {{48, writeSquare(folder, 48, Qt::red)}, {64, writeSquare(folder, 64, Qt::blue)}});
        const QPixmap pixmap = icon.pixmap(QSize(asked, asked));
        QCOMPARE(pixmap.size(), QSize(asked, asked));
        QCOMPARE(middleOf(pixmap), colour);
    }
};

CVMAP_TEST(TestLazyIconEngine)
#include "test_lazyiconengine.moc"
