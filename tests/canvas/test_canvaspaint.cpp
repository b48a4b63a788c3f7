// What the canvas paints under its objects: the separator along its left
// edge and the grid.

#include "testregistry.h"
#include "testsupport.h"

#include "canvas/objectcontainercanvas.h"
#include "mainwindow/mainwindow.h"
#include "shell/globals.h"

#include <QPainter>
#include <QTest>

namespace {

// Paints the canvas into an image and compares where black pixels lie along one row or column with
// the line positions worked out from pitch and offset. Paint draws onto a larger white picture,
// while grab shows what the widget itself displays. The grid depends on the Globals switch,
// gridSteps and the offset set by MoveGridHorizontal, so tests set these before painting. The
// expected line counts rest on the canvas size that init checks.
const QColor black(0, 0, 0);

} // namespace

class TestCanvasPaint : public QObject
{
    Q_OBJECT

    MainWindow *mWindow = nullptr;
    ObjectContainerCanvas *mCanvas = nullptr;

    // Painted onto a white picture larger than the canvas, so lines that
    // fall just outside the canvas can be seen too.
    QImage painted()
    {
        QImage image(mCanvas->width() + 30, mCanvas->height() + 30, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        mCanvas->Paint(painter);
        return image;
    }

    // Where a column (at x) or a row (at y) of the picture is black.
    static QList<int> blackAlong(const QImage &image, Qt::Orientation along, int at)
    {
        // For a column, i runs down the rows with x fixed; for a row, it runs across with y fixed.
        // The positions found come out in ascending order, ready to compare with steps.
        const bool column = along == Qt::Vertical;
        QList<int> found;
        for (int i = 0; i < (column ? image.height() : image.width()); ++i)
            if (QColor(column ? image.pixel(at, i) : image.pixel(i, at)) == black)
                found << i;
        return found;
    }
    // The tests sample at 5, which lies between grid lines, so each crossing line shows as one
    // position. On a line itself, the whole stretch would be black.
    static QList<int> blackRowsAt(const QImage &image, int x) { return blackAlong(image, Qt::Vertical, x); }
    static QList<int> blackColumnsAt(const QImage &image, int y) { return blackAlong(image, Qt::Horizontal, y); }

    // The end value is included when a step lands on it: steps(0, 550, 10) has 56 entries.
    static QList<int> steps(int from, int to, int by)
    {
        QList<int> values;
        for (int value = from; value <= to; value += by)
            values << value;
        return values;
    }

private slots:
    void init()
    {
        mWindow = testsupport::freshMainWindow();
        mCanvas = mWindow->DrawingCanvas();
        // Line positions such as 550 and 830 hold for this size only, so another size stops the
        // test here.
        QCOMPARE(mCanvas->size(), QSize(830, 555));
    }

    void separatorRunsDownTheLeftEdge()
    {
        const QRgb dark = mCanvas->palette().color(QPalette::Dark).rgb();
        const QImage image = mCanvas->grab().toImage();
        // The first row, one in the middle and the last of the 555 rows.
        for (int y : {0, 200, 554})
            QCOMPARE(image.pixel(0, y), dark);
        QVERIFY(image.pixel(1, 200) != dark);
    }

    void gridAtPitchTen()
    {
        Globals::setShowGrid(true);
        mCanvas->gridSteps = 10;
        const QImage image = painted();
        // rows = 55 and cols = 83: 56 horizontal and 84 vertical lines.
        QCOMPARE(blackRowsAt(image, 5), steps(0, 550, 10));
        // The last line, at x = 830, is one past the canvas's last column, 829, so only the larger
        // picture can show it.
        QCOMPARE(blackColumnsAt(image, 5), steps(0, 830, 10));
        // Across the whole width and height of the canvas.
        QCOMPARE(QColor(image.pixel(829, 550)), black);
        QCOMPARE(QColor(image.pixel(830, 554)), black);
    }

    void onlyVerticalLinesAreShifted()
    {
        Globals::setShowGrid(true);
        mCanvas->gridSteps = 50;
        mCanvas->MoveGridHorizontal(30);
        const QImage image = painted();
        // Lines start at the offset: 30, 80 and so on up to 30 + 16 * 50 = 830.
        QCOMPARE(blackColumnsAt(image, 5), steps(30, 830, 50));
        QCOMPARE(blackRowsAt(image, 5), steps(0, 550, 50));
        // Left of the first vertical line there is only the separator.
        QCOMPARE(image.pixel(0, 5), mCanvas->palette().color(QPalette::Dark).rgb());
        // And on screen too.
        const QImage shown = mCanvas->grab().toImage();
        // Row 25 lies between the horizontal lines at 0 and 50, so black here can only come from a
        // vertical line.
        QCOMPARE(QColor(shown.pixel(30, 25)), black);
        QCOMPARE(QColor(shown.pixel(780, 25)), black);
        // Column 400 lies between the vertical lines at 380 and 430, so this black belongs to the
        // horizontal line at 500.
        QCOMPARE(QColor(shown.pixel(400, 500)), black);
    }

    void noGrid_data()
    {
        QTest::addColumn<int64_t>("pitch");
        QTest::addColumn<bool>("showGrid");
        // One below the pitch of 10 that gridAtPitchTen expects to see drawn, so the two tests
        // together fix the limit.
        QTest::newRow("pitch 9") << int64_t(9) << true;
        QTest::newRow("pitch 0") << int64_t(0) << true;
        QTest::newRow("grid hidden") << int64_t(10) << false;
    }
    void noGrid()
    {
        QFETCH(int64_t, pitch);
        QFETCH(bool, showGrid);
        Globals::setShowGrid(showGrid);
        mCanvas->gridSteps = pitch;
        const QImage image = painted();
        QVERIFY(blackRowsAt(image, 5).isEmpty());
        QVERIFY(blackColumnsAt(image, 5).isEmpty());
    }

    void lateralOffsetNeverGoesNegative()
    {
        mWindow->setDirty(false);
        mCanvas->MoveGridHorizontal(-5);
        QCOMPARE(mCanvas->gridHorizStartPos, int64_t(0));
        // The result is 30 and not 25, so the part of the earlier move that went below zero is not
        // remembered.
        mCanvas->MoveGridHorizontal(30);
        QCOMPARE(mCanvas->gridHorizStartPos, int64_t(30));
        // Shifting the grid does not count as a change to the map.
        QVERIFY(!mWindow->dirty());
    }

    void hugeOffsetPaintsNoVerticalLines()
    {
        Globals::setShowGrid(true);
        mCanvas->gridSteps = 10;
        // One more pitch added to this offset would overflow int64_t. No vertical line may appear,
        // and the 56 horizontal ones must still be painted.
        mCanvas->MoveGridHorizontal(std::numeric_limits<int64_t>::max());
        const QImage image = painted();
        QVERIFY(blackColumnsAt(image, 5).isEmpty());
        QCOMPARE(blackRowsAt(image, 5).size(), 56);
    }

    void objectsPaintInListOrder()
    {
        auto square = [](QColor colour) {
            auto object = std::make_shared<CanvasObject>(nullptr, 20, 20);
            QImage picture(20, 20, QImage::Format_ARGB32_Premultiplied);
            picture.fill(colour);
            object->pix->setPicture(picture);
            object->Left = 100;
            object->Top = 100;
            return object;
        };
        // Both squares cover the same place, so the visible colour tells which was painted last.
        // Hit testing goes the other way: there the first in the list wins.
        mCanvas->mCanvasObjects = {square(Qt::green), square(Qt::magenta)};
        QCOMPARE(QColor(painted().pixel(110, 110)), QColor(Qt::magenta));
    }
};

CVMAP_TEST(TestCanvasPaint)
#include "test_canvaspaint.moc"
