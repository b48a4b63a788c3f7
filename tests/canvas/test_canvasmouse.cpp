// Pressing, dragging and releasing on the canvas as the user does: what is
// hit, what moves, when the map counts as changed, and the Shift-held guides.

#include "pixels.h"
#include "scripteddialogs.h"
#include "testregistry.h"
#include "testsupport.h"

#include "canvas/objectcontainercanvas.h"
#include "mainwindow/mainwindow.h"
#include "platform/keyboard.h"
#include "shell/globals.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

bool imageHas(const QImage &image, QColor colour)
{
    return pixels::has(image, colour);
}

} // namespace

// The tests send mouse input at canvas coordinates and then read positions, selection and the
// dirty flag directly. Expected travel is counted from the first move of a drag, not from the
// press.
class TestCanvasMouse : public QObject
{
    Q_OBJECT

    MainWindow *mWindow = nullptr;
    ObjectContainerCanvas *mCanvas = nullptr;

    // Presses the tool button and then overwrites the position the canvas chose. The new cone is
    // left selected and the map may be marked changed, so tests that look at either reset it
    // first.
    CanvasObjectRef addConeAt(int64_t left, int64_t top)
    {
        mWindow->toolOrangeCone()->click();
        CanvasObjectRef cone = mCanvas->mCanvasObjects.back();
        cone->Left = left;
        cone->Top = top;
        return cone;
    }

    void press(QPoint at) { QTest::mousePress(mCanvas, Qt::LeftButton, {}, at); }
    void drag(QPoint to) { QTest::mouseMove(mCanvas, to); }
    void release(QPoint at) { QTest::mouseRelease(mCanvas, Qt::LeftButton, {}, at); }
    void click(QPoint at)
    {
        press(at);
        release(at);
    }

private slots:
    void init()
    {
        mWindow = testsupport::freshMainWindow();
        mCanvas = mWindow->DrawingCanvas();
    }

    void pressDragRelease_data()
    {
        QTest::addColumn<QPoint>("pressAt");
        QTest::addColumn<QList<QPoint>>("drags");
        // The expected offset from the start position (100, 100), after the release.
        QTest::addColumn<QPoint>("moved");
        QTest::addColumn<int>("movedSignals");
        QTest::addColumn<bool>("hit");

        const QPoint on(110, 110);
        QTest::newRow("click") << on << QList<QPoint>{} << QPoint(0, 0) << 0 << true;
        // The press at (110, 110) and the move to (130, 140) are 20 and 30 apart, but the cone
        // stays where it is.
        QTest::newRow("first drag only measures the grab")
            << on << QList<QPoint>{{130, 140}} << QPoint(0, 0) << 0 << true;
        // Counted from the first move at (130, 140), the last one at (140, 160) gives (10, 20).
        // Two moving steps still give a single signal.
        QTest::newRow("later drags move from there")
            << on << QList<QPoint>{{130, 140}, {135, 150}, {140, 160}} << QPoint(10, 20) << 1 << true;
        // The jump from (110, 110) to (300, 300) is dropped. Only the step to (290, 305) counts,
        // which is (-10, 5).
        QTest::newRow("travel before the first drag is not applied")
            << on << QList<QPoint>{{300, 300}, {290, 305}} << QPoint(-10, 5) << 1 << true;
        // A drag that ends with no travel after the grab announces no move, yet the map is still
        // marked changed because the press hit an object.
        QTest::newRow("same position moves nothing")
            << on << QList<QPoint>{{130, 140}, {130, 140}} << QPoint(0, 0) << 0 << true;
        // A repeated position does not end or restart the drag: (131, 139) less (130, 140) is (1,
        // -1).
        QTest::newRow("same position, then on")
            << on << QList<QPoint>{{130, 140}, {130, 140}, {131, 139}} << QPoint(1, -1) << 1 << true;
        QTest::newRow("miss") << QPoint(500, 400) << QList<QPoint>{{510, 410}, {520, 420}} << QPoint(0, 0) << 0
                              << false;
    }
    void pressDragRelease()
    {
        QFETCH(QPoint, pressAt);
        QFETCH(QList<QPoint>, drags);
        QFETCH(QPoint, moved);
        QFETCH(int, movedSignals);
        QFETCH(bool, hit);

        const CanvasObjectRef cone = addConeAt(100, 100);
        // Adding the cone is a change in itself, so the flag is cleared to leave only the effect
        // of the mouse.
        mWindow->setDirty(false);
        QSignalSpy movedSpy(mCanvas, &ObjectContainerCanvas::ObjectMoved);

        press(pressAt);
        QCOMPARE(mCanvas->SelectedObject(), hit ? cone : CanvasObjectRef());
        QCOMPARE(cone->Selected, hit);
        for (const QPoint &to : drags)
            drag(to);
        // Moving alone does not mark the map; that waits for the release.
        QVERIFY(!mWindow->dirty());
        // The release is sent at the last drag position, so it adds no travel of its own.
        release(drags.isEmpty() ? pressAt : drags.back());

        QCOMPARE(cone->Left, int64_t(100 + moved.x()));
        QCOMPARE(cone->Top, int64_t(100 + moved.y()));
        QCOMPARE(movedSpy.count(), movedSignals);
        if (movedSignals)
            QCOMPARE(movedSpy.first().first().value<CanvasObjectRef>(), cone);
        // Every release that ends a press on an object marks the map changed;
        // a press that missed gets no release.
        QCOMPARE(mWindow->dirty(), hit);
    }

    // Pressing an object that is already selected announces the selection again. The spy is
    // created after the cone is added, so a selection made by adding is not counted.
    void pressSelectsAgainEveryTime()
    {
        const CanvasObjectRef cone = addConeAt(100, 100);
        QSignalSpy selectedSpy(mCanvas, &ObjectContainerCanvas::ObjectSelected);
        click({105, 105});
        click({105, 105});
        QCOMPARE(selectedSpy.count(), 2);
        QCOMPARE(selectedSpy.last().first().value<CanvasObjectRef>(), cone);
    }

    void hitTestIncludesEveryEdge_data()
    {
        QTest::addColumn<int>("dx"); // from Left; -2 stands for RIght + 1
        QTest::addColumn<int>("dy");
        QTest::addColumn<bool>("hit");
        QTest::newRow("top-left corner") << 0 << 0 << true;
        // The far edges belong to the box: a press exactly on RIght() or Bottom() hits, and one
        // pixel further misses.
        QTest::newRow("right edge") << -1 << 5 << true;
        QTest::newRow("bottom-right corner") << -1 << -1 << true;
        QTest::newRow("left of the box") << -3 << 5 << false;
        QTest::newRow("above the box") << 5 << -3 << false;
        QTest::newRow("right of the box") << -2 << 5 << false;
        QTest::newRow("below the box") << 5 << -2 << false;
    }
    void hitTestIncludesEveryEdge()
    {
        QFETCH(int, dx);
        QFETCH(int, dy);
        QFETCH(bool, hit);
        const CanvasObjectRef cone = addConeAt(200, 150);
        // A new cone is already selected, so it is deselected here to make sure that a hit comes
        // from the press.
        mCanvas->DeselectAll();
        // -1: on the far edge, -2: one past it, -3: one before the near edge.
        auto place = [](int d, int64_t near, int64_t far) {
            // With Left 200, 0 gives 200 and 5 gives 205, both inside, while -3 gives 199, just
            // outside. The negative values are codes, not offsets.
            return int(d == -1 ? far : d == -2 ? far + 1 : d == -3 ? near - 1 : near + d);
        };
        press({place(dx, cone->Left, cone->RIght()), place(dy, cone->Top, cone->Bottom())});
        QCOMPARE(mCanvas->SelectedObject() == cone, hit);
    }

    void firstListedWinsWhereObjectsOverlap()
    {
        const CanvasObjectRef under = addConeAt(100, 100);
        // Shifted by half a width, the second cone overlaps the right half of the first one.
        const CanvasObjectRef over = addConeAt(100 + under->Width() / 2, 100);
        // One pixel inside the second cone's left edge lies in both boxes, and the object added
        // first takes the press.
        click({int(over->Left) + 1, 105});
        QCOMPARE(mCanvas->SelectedObject(), under);
        QVERIFY(under->Selected);
        QVERIFY(!over->Selected);
        // One pixel past the first cone's right edge lies only in the second box, so the selection
        // moves there and the first cone loses its mark.
        click({int(under->RIght()) + 1, 105});
        QCOMPARE(mCanvas->SelectedObject(), over);
        QVERIFY(!under->Selected);
    }

    void missDeselectsEverything()
    {
        const CanvasObjectRef cone = addConeAt(100, 100);
        QVERIFY(cone->Selected);
        mWindow->setDirty(false);
        // A click on empty space changes the selection only, so the map stays unchanged.
        click({600, 400});
        QVERIFY(!mCanvas->SelectedObject());
        QVERIFY(!cone->Selected);
        QVERIFY(!mWindow->dirty());
    }

    void rightButtonDoesNotDrag()
    {
        const CanvasObjectRef cone = addConeAt(100, 100);
        mWindow->setDirty(false);
        QTest::mousePress(mCanvas, Qt::RightButton, {}, {110, 110});
        QTest::mouseMove(mCanvas, {150, 150});
        // Two moves are sent because the first of a left-button drag would not move the cone
        // either.
        QTest::mouseMove(mCanvas, {160, 160});
        QTest::mouseRelease(mCanvas, Qt::RightButton, {}, {160, 160});
        QCOMPARE(cone->Left, int64_t(100));
        QVERIFY(!mWindow->dirty());
    }

    // Gate mode follows the key as it is at each press and each move, not as it was when the drag
    // began. The release switches the mode off even though Shift still reads as held.
    void shiftIsReadAtEachPressAndDrag()
    {
        addConeAt(100, 100);
        Keyboard::setShiftOverride(true);
        press({110, 110});
        QVERIFY(mCanvas->ShowGate());
        Keyboard::setShiftOverride(false);
        drag({120, 120});
        QVERIFY(!mCanvas->ShowGate());
        Keyboard::setShiftOverride(true);
        drag({125, 125});
        QVERIFY(mCanvas->ShowGate());
        release({125, 125});
        QVERIFY(!mCanvas->ShowGate());
    }

    void shiftPressShowsTheGuidesInsteadOfTheFrame()
    {
        mCanvas->gridSteps = 50;
        // The division width must not be zero, or the circles have no finite diameter and are left
        // out.
        Globals::setGateDivWidth(100);
        const CanvasObjectRef cone = addConeAt(100, 100);
        Keyboard::setShiftOverride(true);
        press({105, 105});
        QImage image = mCanvas->grab().toImage();
        QVERIFY(imageHas(image, QColor(0, 0, 255)));
        QVERIFY(imageHas(image, QColor(255, 0, 0)));
        // The frame covers the two columns left of the box, here 98 and 99. Left - 1 is therefore
        // black when the frame is drawn and not black when the guides replace it.
        QVERIFY(QColor(image.pixel(int(cone->Left) - 1, 110)) != QColor(0, 0, 0));
        release({105, 105});
        image = mCanvas->grab().toImage();
        QVERIFY(!imageHas(image, QColor(0, 0, 255)));
        // After the release the same pixel is black again: the cone is still selected and the
        // frame is back.
        QCOMPARE(QColor(image.pixel(int(cone->Left) - 1, 110)), QColor(0, 0, 0));
    }

    void shiftMissKeepsGateModeForTheNextNewObject()
    {
        // A missed press gets no release, so gate mode stays as that press
        // found the Shift key until the next press.
        mCanvas->gridSteps = 50;
        Globals::setGateDivWidth(100);
        Keyboard::setShiftOverride(true);
        click({600, 400});
        Keyboard::setShiftOverride(false);
        QVERIFY(mCanvas->ShowGate());
        // The new cone is selected on creation, so it is drawn with guides at once although Shift
        // is no longer held.
        addConeAt(10, 10);
        QVERIFY(imageHas(mCanvas->grab().toImage(), QColor(0, 0, 255)));
        // This press finds Shift up, which ends gate mode, and it also deselects the cone.
        click({600, 400});
        QVERIFY(!mCanvas->ShowGate());
        QVERIFY(!imageHas(mCanvas->grab().toImage(), QColor(0, 0, 255)));
    }
};

CVMAP_TEST(TestCanvasMouse)
#include "test_canvasmouse.moc"
