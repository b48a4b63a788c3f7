// How a course object draws itself: turned picture, caption, selection frame
// and the gate and slalom circles, also at positions far off the canvas.

#include "pixels.h"
#include "testpictures.h"
#include "testregistry.h"
#include "testsupport.h"

#include "canvas/canvasobject.h"
#include "canvas/objectcontainercanvas.h"
#include "mainwindow/mainwindow.h"
#include "shell/globals.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTest>
#include <cmath>
#include <limits>

namespace {

// The extreme positions are used to check that adding a width or taking a difference does not wrap
// around.
constexpr int64_t maxPos = std::numeric_limits<int64_t>::max();
constexpr int64_t minPos = std::numeric_limits<int64_t>::min();

// An object with a transparent picture, so only what Draw adds shows.
CanvasObject makeObject(int64_t left, int64_t top, int size = 40)
{
    CanvasObject object(nullptr, size, size);
    object.Left = left;
    object.Top = top;
    object.type = QStringLiteral("cone");
    return object;
}

QImage white(int width = 300, int height = 300)
{
    return pixels::solid(width, height, Qt::white, QImage::Format_ARGB32_Premultiplied);
}

// Drawn as the main window's canvas draws it, with that canvas's grid pitch.
int64_t canvasPitch()
{
    // Without a main window the pitch is 0. That affects only the guide circles, whose diameter
    // depends on it.
    MainWindow *window = MainWindow::existing();
    return window ? window->DrawingCanvas()->gridSteps : 0;
}

// The image is taken by value, so each call draws on its own surface, by default a fresh white
// one. Comparing the result with white() then shows whether anything at all was drawn.
QImage drawn(const CanvasObject &object, bool showGate, QImage image = white())
{
    QPainter painter(&image);
    object.Draw(painter, object.rotation, showGate, canvasPitch());
    return image;
}

bool columnHas(const QImage &image, int x, int fromY, int toY, QColor colour)
{
    // QRect built from two points includes both of them, so the search is one pixel wide and
    // covers fromY and toY.
    return pixels::has(image, colour, QRect(QPoint(x, fromY), QPoint(x, toY)));
}

int countPixels(const QImage &image, QColor colour)
{
    return pixels::count(image, colour);
}

} // namespace

class TestCanvasObject : public QObject
{
    Q_OBJECT

    MainWindow *mWindow = nullptr;

    // Circles big enough to sample: at pitch 100 and division 10, gate width
    // 4 gives a diameter of 80.72 and slalom width 5 one of 100.5.
    void largeGuides()
    {
        // The diameter fits 2 * (pitch * w / d + ((d - w) / d)^2). For the gate that is 2 * (100 *
        // 0.4 + 0.6^2) = 80.72, and for the slalom 2 * (100 * 0.5 + 0.5^2) = 100.5.
        mWindow->DrawingCanvas()->gridSteps = 100;
        Globals::setGateDivWidth(10);
        Globals::setGateWidth(4);
        Globals::setSlalomWidth(5);
    }

private slots:
    void init()
    {
        mWindow = testsupport::freshMainWindow();
    }

    void guideCircleDiameter_data()
    {
        QTest::addColumn<int64_t>("courseWidth");
        QTest::addColumn<int64_t>("divWidth");
        QTest::addColumn<int64_t>("pitch");
        QTest::addColumn<double>("diameter");
        // 2 * (50 * 0.15 + 0.85^2) = 2 * (7.5 + 0.7225) = 16.445.
        QTest::newRow("gate 15 of 100 at 50") << int64_t(15) << int64_t(100) << int64_t(50) << 16.445;
        QTest::newRow("slalom 25 of 100 at 50") << int64_t(25) << int64_t(100) << int64_t(50) << 26.125;
        // With no pitch only the square remains, doubled: 2 * 0.85^2 = 1.445.
        QTest::newRow("pitch 0 leaves r squared") << int64_t(15) << int64_t(100) << int64_t(0) << 1.445;
        QTest::newRow("width equal to division") << int64_t(15) << int64_t(15) << int64_t(50) << 100.0;
        // The result may be negative: 2 * (50 * -10 + 11^2) = -758. It is up to the drawing code
        // to leave such a circle out.
        QTest::newRow("negative width") << int64_t(-1000) << int64_t(100) << int64_t(50) << -758.0;
    }
    void guideCircleDiameter()
    {
        QFETCH(int64_t, courseWidth);
        QFETCH(int64_t, divWidth);
        QFETCH(int64_t, pitch);
        QFETCH(double, diameter);
        // Most of these values have no exact binary form, so a small tolerance replaces equality.
        QVERIFY(qAbs(CanvasObject::guideCircleDiameter(courseWidth, divWidth, pitch) - diameter) < 1e-9);
    }

    void divisionWidthZeroGivesNoNumber()
    {
        // Dividing by zero in floating point gives infinity or NaN instead of a crash, and
        // isfinite() rejects both.
        QVERIFY(!std::isfinite(CanvasObject::guideCircleDiameter(15, 0, 50)));
        QVERIFY(!std::isfinite(CanvasObject::guideCircleDiameter(0, 0, 50)));
        // Widths that overflow a 64-bit difference still give a number.
        QVERIFY(std::isfinite(CanvasObject::guideCircleDiameter(minPos, maxPos, 50)));
    }

    void captionLeftIsTruncatedTowardZero_data()
    {
        QTest::addColumn<int64_t>("left");
        QTest::addColumn<int64_t>("width");
        QTest::addColumn<double>("textWidth");
        QTest::addColumn<double>("expected");
        // The text is centred on the box: 10 + (48 - 21) / 2 = 23.5, cut to 23.
        QTest::newRow("half pixel down") << int64_t(10) << int64_t(48) << 21.0 << 23.0;
        QTest::newRow("wider than the box") << int64_t(10) << int64_t(48) << 80.0 << -6.0;
        // -30 + (10 - 21) / 2 = -35.5 becomes -35. Rounding down would give -36.
        QTest::newRow("negative, toward zero") << int64_t(-30) << int64_t(10) << 21.0 << -35.0;
    }
    void captionLeftIsTruncatedTowardZero()
    {
        QFETCH(int64_t, left);
        QFETCH(int64_t, width);
        QFETCH(double, textWidth);
        QFETCH(double, expected);
        QCOMPARE(CanvasObject::captionLeft(left, width, textWidth), expected);
    }

    void frameLiesTwoPixelsOutsideTheBox()
    {
        // The box spans x 100 to 140 and y 120 to 160. Each side of the frame is two pixels thick
        // and lies just outside it, so 98 and 99 are black on the left and 140 and 141 on the
        // right.
        CanvasObject object = makeObject(100, 120);
        object.Selected = true;
        const QImage image = drawn(object, false);
        const QColor black(0, 0, 0), blank(Qt::white);
        // Left and right at mid-height; top and bottom at mid-width.
        for (int x : {98, 99, 140, 141})
            QCOMPARE(QColor(image.pixel(x, 140)), black);
        // The pixels on either side of each line must be blank, which fixes its thickness as well
        // as its place.
        for (int x : {97, 100, 139, 142})
            QCOMPARE(QColor(image.pixel(x, 140)), blank);
        for (int y : {118, 119, 160, 161})
            QCOMPARE(QColor(image.pixel(120, y)), black);
        for (int y : {117, 120, 159, 162})
            QCOMPARE(QColor(image.pixel(120, y)), blank);
        // The corners are closed.
        QCOMPARE(QColor(image.pixel(98, 118)), black);
        QCOMPARE(QColor(image.pixel(141, 161)), black);
    }

    void unselectedObjectShowsNoMark()
    {
        // The circles are made large so that they would show up if an unselected object drew them.
        largeGuides();
        CanvasObject object = makeObject(100, 120);
        for (bool showGate : {false, true})
            QCOMPARE(drawn(object, showGate), white());
    }

    void gateModeShowsBlueThenRedCirclesAndNoFrame()
    {
        largeGuides();
        CanvasObject object = makeObject(100, 100);
        object.Selected = true;
        const QImage image = drawn(object, true);
        // Centre (120, 120): the gate circle's top near y 79.6, the slalom's near 69.75.
        QVERIFY(columnHas(image, 120, 77, 82, QColor(0, 0, 255)));
        // The slalom radius is 50.25, so its top is at 120 - 50.25 = 69.75. The few rows searched
        // around it leave room for the pen width and smoothing.
        QVERIFY(columnHas(image, 120, 67, 72, QColor(255, 0, 0)));
        // The gate radius is 40.36, which puts the bottom of the circle at 160.36.
        QVERIFY(columnHas(image, 120, 158, 163, QColor(0, 0, 255)));
        // The frame is the only black this object could show, as it has no caption.
        QCOMPARE(countPixels(image, QColor(0, 0, 0)), 0);
    }

    void circlesAreCentredOnHalfTheWidth()
    {
        // A box 40 wide and 80 high: the centre is at half the width on both axes.
        largeGuides();
        CanvasObject object(nullptr, 40, 80);
        object.Left = 100;
        object.Top = 100;
        object.Selected = true;
        const QImage image = drawn(object, true);
        // Half the width puts the centre at y 120 and the bottom of the gate circle near 160. Half
        // the height would put them at 140 and near 180, outside the rows searched.
        QVERIFY(columnHas(image, 120, 158, 163, QColor(0, 0, 255)));
    }

    void circleWithoutUsableDiameterIsLeftOut()
    {
        largeGuides();
        CanvasObject object = makeObject(100, 100);
        object.Selected = true;

        // Both diameters divide by this width, so neither is finite and both circles go.
        Globals::setGateDivWidth(0);
        QImage image = drawn(object, true);
        QCOMPARE(countPixels(image, QColor(0, 0, 255)), 0);
        QCOMPARE(countPixels(image, QColor(255, 0, 0)), 0);

        // A negative gate width gives a negative diameter; the slalom circle
        // is still drawn.
        Globals::setGateDivWidth(10);
        // 2 * (100 * -10 + 11^2) = -1758, so only the gate circle is dropped.
        Globals::setGateWidth(-100);
        image = drawn(object, true);
        QCOMPARE(countPixels(image, QColor(0, 0, 255)), 0);
        QVERIFY(countPixels(image, QColor(255, 0, 0)) > 0);
    }

    // The first object is selected in gate mode and has no usable circles. The second one comes
    // later in the list and must still be painted.
    void paintingGoesOnPastALeftOutCircle()
    {
        ObjectContainerCanvas *canvas = mWindow->DrawingCanvas();
        Globals::setGateDivWidth(0);
        auto first = std::make_shared<CanvasObject>(makeObject(20, 20));
        auto second = std::make_shared<CanvasObject>(makeObject(200, 200));
        second->pix->setPicture(testpictures::solid(40, 40, Qt::green));
        canvas->mCanvasObjects = {first, second};
        canvas->setSelectedObject(first);
        canvas->setShowGate(true);
        QImage image = white(400, 400);
        QPainter painter(&image);
        canvas->Paint(painter);
        // Painting is ended before the pixels are read. The point (220, 220) is the middle of the
        // second object's green picture.
        painter.end();
        QCOMPARE(QColor(image.pixel(220, 220)), QColor(Qt::green));
    }

    void captionIsCentredUnderTheBox()
    {
        CanvasObject object = makeObject(50, 50);
        object.Caption = QStringLiteral("HHH");
        QImage image = white(200, 200);
        QPainter painter(&image);
        // The metrics come from the painter that draws the caption, so measured and drawn text use
        // the same font.
        const QFontMetricsF metrics(painter.font());
        object.Draw(painter, 0, false, canvasPitch());
        painter.end();

        const double cx = CanvasObject::captionLeft(50, 40, metrics.horizontalAdvance(object.Caption));
        // The box ends at 50 + 40 = 90. The text baseline lies one font height and two pixels
        // below that.
        const double baseline = 50 + 40 + metrics.height() + 2;
        // The bounds start inside out, so the first dark pixel sets all four, and right stays at
        // -1 if there is none.
        int left = image.width(), right = -1, top = image.height(), bottom = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qRed(image.pixel(x, y)) < 128) {
                    // Only pixels darker than half count as text, which ignores the faint smoothed
                    // rims of the letters.
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        QVERIFY2(right >= 0, "no caption drawn");
        QVERIFY(left >= cx - 1 && left <= cx + 3);
        // The box centre is 50 + 40 / 2 = 70. One is added because right is the last dark column,
        // not the one after it.
        QVERIFY(qAbs((left + right + 1) / 2.0 - 70) <= 1.5);
        // The letter H has no part below the baseline, so its lowest row is the one just above it.
        QVERIFY(qAbs(bottom - (baseline - 1)) <= 1);
        QVERIFY(top > 90);
    }

    void emptyCaptionDrawsNothing()
    {
        CanvasObject object = makeObject(50, 50);
        QCOMPARE(drawn(object, false), white());
    }

    void pictureTurnsButTheBoxDoesNot()
    {
        CanvasObject object = makeObject(100, 100);
        QImage picture = testpictures::solid(40, 40, Qt::blue);
        // The temporary painter is destroyed at the end of this statement, so the red strip is
        // finished before the picture is handed over.
        QPainter(&picture).fillRect(0, 0, 10, 40, Qt::red);
        object.pix->setPicture(picture);
        object.rotation = M_PI;
        const QImage image = drawn(object, false);
        // Draw passes the angle on to the picture. The object's own box keeps its place and size,
        // as the last two checks show.
        QCOMPARE(object.pix->rotation, M_PI);
        // A half turn about the centre takes the red strip from x 100 to 109 over to x 130 to 139,
        // so 135 is red and 104 is blue.
        QCOMPARE(QColor(image.pixel(135, 120)), QColor(Qt::red));
        QCOMPARE(QColor(image.pixel(104, 120)), QColor(Qt::blue));
        QCOMPARE(object.Left, int64_t(100));
        QCOMPARE(object.RIght(), int64_t(140));
    }

    void boxHoldsAtTheLimits()
    {
        CanvasObject object = makeObject(maxPos - 5, maxPos - 5);
        // maxPos - 5 + 40 does not fit in 64 bits, so the edge stops at maxPos instead of wrapping
        // to a negative value.
        QCOMPARE(object.RIght(), maxPos);
        QCOMPARE(object.Bottom(), maxPos);
        object = makeObject(minPos, minPos);
        // At the lower limit the sum fits, so the edge is exact.
        QCOMPARE(object.RIght(), minPos + 40);
        QCOMPARE(object.Bottom(), minPos + 40);
    }

    void farAwayObjectsDrawNothing_data()
    {
        QTest::addColumn<int64_t>("left");
        QTest::addColumn<int64_t>("top");
        QTest::addColumn<bool>("showGate");
        for (bool gate : {false, true}) {
            const char *mode = gate ? "gate" : "frame";
            QTest::addRow("max max %s", mode) << maxPos << maxPos << gate;
            QTest::addRow("min min %s", mode) << minPos << minPos << gate;
            QTest::addRow("min max %s", mode) << minPos << maxPos << gate;
            // This object is on the canvas; what lies far outside are its guide circles, given the
            // extreme widths set in the test.
            QTest::addRow("beyond the rasteriser %s", mode) << int64_t(1) << int64_t(1) << gate;
        }
    }
    void farAwayObjectsDrawNothing()
    {
        QFETCH(int64_t, left);
        QFETCH(int64_t, top);
        QFETCH(bool, showGate);
        // Huge guide circles too: the gate's radius runs to about 10^18.
        mWindow->DrawingCanvas()->gridSteps = 50;
        Globals::setGateDivWidth(1);
        Globals::setGateWidth(std::numeric_limits<int64_t>::max() / 2);
        Globals::setSlalomWidth(std::numeric_limits<int64_t>::min() / 2);
        CanvasObject object = makeObject(left, top);
        object.pix->setPicture(testpictures::solid(40, 40, Qt::green));
        object.Caption = QStringLiteral("far");
        object.Selected = true;
        const QImage image = drawn(object, showGate);
        // The object at (1, 1) is visible, so its image cannot stay white. For that row the
        // drawing only has to finish.
        if (left != 1)
            QCOMPARE(image, white());
        // Through the canvas and its hit test as well.
        ObjectContainerCanvas *canvas = mWindow->DrawingCanvas();
        canvas->mCanvasObjects = {std::make_shared<CanvasObject>(object)};
        canvas->setShowGate(showGate);
        // Grabbing the widget makes it paint itself, which takes the same object through the
        // canvas's own paint path.
        canvas->grab();
        QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(5, 5));
        // The point (5, 5) lies in the box from 1 to 41, so only the objects at (1, 1) are hit.
        // With the extreme positions a hit would mean that an edge had wrapped around.
        QCOMPARE(canvas->SelectedObject() != nullptr, left == 1);
    }
};

CVMAP_TEST(TestCanvasObject)
#include "test_canvasobject.moc"
