// Where a window opens whose stored place may lie off the screens: kept
// while its title bar shows, otherwise brought onto the nearest screen; and
// how large: as stored while it fits the screen, frame included, and shows
// what it must, otherwise held between the two and wholly on the screen.

#include "testregistry.h"

#include "platform/windowplacement.h"

#include <QTest>

namespace {

// Two screens side by side, the right one smaller and lower.
const QRect leftScreen(0, 0, 1280, 1024);
// Covers x 1280 to 2079 and y 200 to 799, so there is no screen above or below it beside the left
// one.
const QRect rightScreen(1280, 200, 800, 600);

// A frame of a title bar and thin borders, and the smallest content that
// shows what the window must.
const QMargins margins(2, 20, 2, 4);
// Content size, without the frame: with the margins it needs 184 x 184 on the screen.
const QSize smallest(180, 160);

// The frame around content of this size with its corner at left, top.
QRect frameAround(int left, int top, int width, int height)
{
    // left and top place the frame's corner, not the content's. The margins add 4 to the width and
    // 24 to the height: content of 600 x 400 gives a frame of 604 x 424.
    return QRect(QPoint(left, top), QSize(width, height).grownBy(margins));
}

} // namespace

// Two functions are tested by tables: visibleFramePosition, which moves a frame without resizing
// it, and fittedFrame, which settles the size as well. Two further tests give places far away and
// ask only that the frame ends up wholly on the left screen.
class TestWindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void thePlaceAWindowOpensAt_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QPoint>("expected");
        const QList<QRect> one = {leftScreen};
        const QList<QRect> two = {leftScreen, rightScreen};

        QTest::newRow("on the screen") << QRect(100, 80, 600, 400) << one << QPoint(100, 80);
        QTest::newRow("mostly off the left edge, title bar still in reach")
            << QRect(-560, 80, 600, 400) << one << QPoint(-560, 80);
        // (1279, 1023) is the last pixel of the screen. One pixel of title bar there is enough for
        // the place to be kept.
        QTest::newRow("one title bar pixel on the screen") << QRect(1279, 1023, 600, 400) << one
                                                           << QPoint(1279, 1023);
        // The title bar is 20 high and covers y -20 to -1, just missing the screen. Only the top
        // moves; the left edge stays at 100.
        QTest::newRow("title bar just above the screen") << QRect(100, -20, 600, 400) << one << QPoint(100, 0);
        QTest::newRow("title bar just left of the screen") << QRect(-600, 80, 600, 400) << one << QPoint(0, 80);
        QTest::newRow("far left") << QRect(-5000, 80, 600, 400) << one << QPoint(0, 80);
        QTest::newRow("far above and left") << QRect(-5000, -4000, 600, 400) << one << QPoint(0, 0);
        // The frame moves up until its bottom edge fits: 1024 - 400 = 624.
        QTest::newRow("below the screen") << QRect(100, 3000, 600, 400) << one << QPoint(100, 624);
        QTest::newRow("far right and below") << QRect(9000, 9000, 600, 400) << one << QPoint(680, 624);
        // It can't fit, so the top left corner wins over the bottom right one, which keeps the
        // title bar on the screen.
        QTest::newRow("larger than the screen") << QRect(-3000, -3000, 2000, 1500) << one << QPoint(0, 0);
        QTest::newRow("title bar on the second screen") << QRect(1500, 250, 600, 400) << two
                                                        << QPoint(1500, 250);
        // The right screen ends at 2080, so left becomes 2080 - 600 = 1480. The top of 300 already
        // fits there and is kept.
        QTest::newRow("right of both screens") << QRect(4000, 300, 600, 400) << two << QPoint(1480, 300);
        // The frame's left edge is under the right screen, but that one ends 300 above its top and
        // the left screen only 76 above. The left one is chosen: 1280 - 300 = 980 and 1024 - 200 =
        // 824.
        QTest::newRow("below the smaller screen, nearer the larger")
            << QRect(1290, 1100, 300, 200) << two << QPoint(980, 824);
        QTest::newRow("above the smaller screen") << QRect(1600, 20, 300, 100) << two << QPoint(1600, 200);
        // With nothing to measure against, the frame is returned where it was, however far away.
        QTest::newRow("no screens known") << QRect(-5000, -5000, 600, 400) << QList<QRect>() << QPoint(-5000, -5000);
    }
    void thePlaceAWindowOpensAt()
    {
        QFETCH(QRect, frame);
        QFETCH(QList<QRect>, screens);
        QFETCH(QPoint, expected);
        // 20 is the height of the title bar, the same as the top margin above.
        QCOMPARE(WindowPlacement::visibleFramePosition(frame, 20, screens), expected);
    }

    void theFrameAWindowOpensWith_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("expected");
        const QList<QRect> one = {leftScreen};
        const QList<QRect> two = {leftScreen, rightScreen};

        QTest::newRow("fits") << frameAround(100, 80, 600, 400) << one << frameAround(100, 80, 600, 400);
        // The size is kept and the place is corrected as in the table above.
        QTest::newRow("fits, its title bar off the screen") << frameAround(-5000, 80, 600, 400) << one
                                                            << frameAround(0, 80, 600, 400);
        QTest::newRow("no size at all: the smallest, where it stands")
            << frameAround(100, 100, 0, 0) << one << frameAround(100, 100, 180, 160);
        QTest::newRow("narrower than the smallest only") << frameAround(100, 100, 120, 400) << one
                                                         << frameAround(100, 100, 180, 400);
        // The upper bound applies to the frame and not to the content, so the result is exactly
        // the screen.
        QTest::newRow("larger than the screen: the screen") << frameAround(100, 100, 100000, 100000) << one
                                                            << QRect(0, 0, 1280, 1024);
        // Content as wide as the screen has a frame of 1284 x 1028, four too many each way. The
        // frame is cut to the screen and its borders stay visible.
        QTest::newRow("the screen's size, as a maximised window leaves it")
            << frameAround(0, 0, 1280, 1004) << one << QRect(0, 0, 1280, 1024);
        // Width and height are held separately: 2004 becomes 1280 and moves left to 0, while the
        // height of 424 and the top of 100 stay.
        QTest::newRow("wider than the screen only: wholly on it") << frameAround(300, 100, 2000, 400) << one
                                                                  << QRect(0, 100, 1280, 424);
        // The frame is 924 high on a screen of 600, so it takes the full height from y = 200. Its
        // 604 columns from 1300 fit before 2080, so left is kept.
        QTest::newRow("taller than the smaller screen it opens on")
            << frameAround(1300, 250, 600, 900) << two << QRect(1300, 200, 604, 600);
        // When the two bounds conflict the screen wins: 184 x 184 would be the least, but only 100
        // x 80 is there.
        QTest::newRow("a screen smaller than the smallest: the screen")
            << frameAround(10, 10, 0, 0) << QList<QRect>{QRect(0, 0, 100, 80)} << QRect(0, 0, 100, 80);
        // Even the smallest size is not enforced here: the frame comes back as it was given.
        QTest::newRow("no screens known") << frameAround(100, 100, 0, 0) << QList<QRect>()
                                          << frameAround(100, 100, 0, 0);
    }
    void theFrameAWindowOpensWith()
    {
        QFETCH(QRect, frame);
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, expected);
        QCOMPARE(WindowPlacement::fittedFrame(frame, margins, smallest, screens), expected);
    }

    void aWindowBroughtOntoAScreenLiesWithinIt()
    {
        const QRect frame(-7000, 5000, 500, 300);
        const QPoint place = WindowPlacement::visibleFramePosition(frame, 20, {leftScreen, rightScreen});
        // The title bar alone would not do: a frame that had to be moved must lie on the screen
        // with all its corners.
        QVERIFY(leftScreen.contains(QRect(place, frame.size())));
    }

    void extremeCoordinatesDoNotOverflow()
    {
        // The coordinates fit an int, but arithmetic on them may not: the square of 2000000000 is
        // 4 * 10^18, far beyond 32 bits.
        const QRect frame(-2000000000, 2000000000, 500, 300);
        const QPoint place = WindowPlacement::visibleFramePosition(frame, 20, {leftScreen});
        QVERIFY(leftScreen.contains(QRect(place, frame.size())));
    }
};

CVMAP_TEST(TestWindowPlacement)
#include "test_windowplacement.moc"
