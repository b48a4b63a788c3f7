// What the four tool windows share: one instance each, a fresh window after
// a close, the open flags, the geometry stored on close and restored on
// open by each window's own rule, the width-only resizing and the controls
// that follow the right edge.

#include "testregistry.h"
#include "testsupport.h"

#include "palettes/captionedit.h"
#include "palettes/toolwindows.h"
#include "palettes/wgrid.h"
#include "palettes/wobjectsize.h"
#include "palettes/wrotatetool.h"
#include "shell/globals.h"
#include "widgets/limitedlineedit.h"
#include "widgets/updownarrows.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSlider>
#include <QTest>
#include <functional>

namespace {

// In the order of the records' list.
enum Kind { Caption, Grid, Rotate, Size };

// One tool window seen in a uniform way, so that a single test body can serve all four. The
// pointers lead to the stored settings themselves: writing through them before opening plays the
// part of a loaded file, and reading them after a close shows what was saved.
struct Palette {
    std::function<ToolWindow *()> singleInstance;
    // Gives null while the window is closed, and does not open it.
    std::function<ToolWindow *()> existing;
    bool *openFlag;
    int64_t *width, *height, *top, *left;
    int designHeight;
    // The stored value the window tests before restoring its geometry.
    int64_t *tested;
};

// kind indexes both the list of records and designHeights, so the enumerators, the records and the
// heights must share one order. The returned values fill Palette by position, so its fields cannot
// be reordered alone.
Palette palette(int kind)
{
    const ToolWindowRecord &record = *ToolWindowRecord::all()[size_t(kind)];
    const int designHeights[] = {64, 292, 72, 181};
    // The lambdas refer to the record in the shared list, not to a local copy, so they may be
    // called after this function has returned.
    return {[&record] { return ToolWindows::singleInstance(record); },
            [&record] { return ToolWindows::existing(record); },
            &record.open, &record.width, &record.height, &record.top, &record.left, designHeights[kind],
            &record.placeTest};
}

void addKinds()
{
    QTest::addColumn<int>("kind");
    // QtTest checks each value against the column's type, so the enumerator is converted to the
    // int that the column was declared with.
    QTest::newRow("Caption") << int(Caption);
    QTest::newRow("Grid") << int(Grid);
    QTest::newRow("Rotate") << int(Rotate);
    QTest::newRow("Object Size") << int(Size);
}

} // namespace

// Most tests here run once per window kind: the data function supplies the number, palette() turns
// it into pointers and calls, and the body stays the same. The narrowing tests near the end are
// written out per window, because each one lays out its controls differently.
class TestPaletteProtocol : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Runs before every data row too, so geometry stored by one kind's row is gone before the
        // next row opens a window.
        testsupport::freshMainWindow();
    }

    void oneInstanceUntilClosed_data() { addKinds(); }
    void oneInstanceUntilClosed()
    {
        QFETCH(int, kind);
        const Palette p = palette(kind);
        QVERIFY(!p.existing());
        QVERIFY(!*p.openFlag);

        ToolWindow *first = p.singleInstance();
        QVERIFY(first->isVisible());
        QVERIFY(*p.openFlag);
        QCOMPARE(p.singleInstance(), first);

        first->close();
        QVERIFY(!*p.openFlag);
        // Qt deletes a window with WA_DeleteOnClose only later, from the event loop, so the record
        // has to forget it at the close itself.
        QVERIFY(!p.existing());
        ToolWindow *second = p.singleInstance();
        // Only the addresses are compared; first must not be used after its close.
        QVERIFY(second != first);
        QVERIFY(*p.openFlag);
        second->close();
    }

    void aFloatingToolWindowWithACloseButtonOnly_data() { addKinds(); }
    void aFloatingToolWindowWithACloseButtonOnly()
    {
        QFETCH(int, kind);
        ToolWindow *window = palette(kind).singleInstance();
        const Qt::WindowFlags flags = window->windowFlags();
        // Qt::Tool is made of several bits that it shares with other window types, so the type
        // part is masked out and compared as a whole.
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowFullscreenButtonHint));
        QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
    }

    void onlyTheWidthResizes_data() { addKinds(); }
    void onlyTheWidthResizes()
    {
        QFETCH(int, kind);
        const Palette p = palette(kind);
        ToolWindow *window = p.singleInstance();
        QCOMPARE(window->size(), QSize(274, p.designHeight));
        QCOMPARE(window->minimumSize(), QSize(200, p.designHeight));
        QCOMPARE(window->maximumSize(), QSize(274, p.designHeight));
        // Both numbers lie outside the limits: 150 is raised to the minimum of 200, and 500 is
        // brought back to the design height, 292 for the Grid window.
        window->resize(150, 500);
        QCOMPARE(window->size(), QSize(200, p.designHeight));
    }

    void geometryThreshold_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("tested");
        QTest::addColumn<bool>("restored");
        const char *names[] = {"Caption", "Grid", "Rotate", "Object Size"};
        for (int kind = Caption; kind <= Size; ++kind) {
            // The stored value must be greater than 100: 100 itself is refused and 101 accepted. A
            // refused value means that the whole stored geometry is ignored, position included.
            QTest::addRow("%s 100", names[kind]) << kind << qint64(100) << false;
            QTest::addRow("%s 101", names[kind]) << kind << qint64(101) << true;
            QTest::addRow("%s negative", names[kind]) << kind << qint64(-500) << false;
        }
    }

    void geometryThreshold()
    {
        QFETCH(int, kind);
        QFETCH(qint64, tested);
        QFETCH(bool, restored);
        // The tested value is written last because it shares a variable with the width, or with
        // the height for the Grid window. For Caption the stored width of 230 thus becomes 101;
        // for Grid the height of 292 does.
        const Palette p = palette(kind);
        *p.width = 230;
        *p.height = p.designHeight;
        *p.top = 140;
        *p.left = 160;
        *p.tested = tested;

        ToolWindow *window = p.singleInstance();

        if (restored) {
            // The Grid window tests its height and restores the width 230;
            // the others test the width itself, 101, held at the minimum.
            QCOMPARE(window->width(), kind == Grid ? 230 : 200);
            // The height is the design height whatever was stored; the Grid window comes up 292
            // high from a stored 101.
            QCOMPARE(window->height(), p.designHeight);
            QCOMPARE(window->pos(), QPoint(160, 140));
        } else {
            QCOMPARE(window->size(), QSize(274, p.designHeight));
            // Where a window goes without stored geometry is left open; it only must not be the
            // stored place.
            QVERIFY(window->pos() != QPoint(160, 140));
        }
    }

    void closingStoresTheGeometryAndOpeningRestoresIt_data() { addKinds(); }
    void closingStoresTheGeometryAndOpeningRestoresIt()
    {
        QFETCH(int, kind);
        const Palette p = palette(kind);
        ToolWindow *window = p.singleInstance();
        window->resize(230, p.designHeight);
        window->move(321, 123);
        window->close();
        QCOMPARE(*p.width, int64_t(230));
        QCOMPARE(*p.height, int64_t(p.designHeight));
        // Top is the y and left the x of the position, so move(321, 123) is stored as left 321 and
        // top 123.
        QCOMPARE(*p.top, int64_t(123));
        QCOMPARE(*p.left, int64_t(321));

        ToolWindow *again = p.singleInstance();
        QCOMPARE(again->size(), QSize(230, p.designHeight));
        QCOMPARE(again->pos(), QPoint(321, 123));
    }

    // Uses the ends of the 64-bit range. The largest value cut to an int would be -1 and give the
    // minimum width of 200, so a width of 274 shows that it is limited before the conversion.
    void storedGeometryFromADamagedFileIsHeldOnScreenScale()
    {
        Globals::wSizeWidth = std::numeric_limits<int64_t>::max();
        Globals::wSizeHeight = std::numeric_limits<int64_t>::min();
        Globals::wSizeTop = std::numeric_limits<int64_t>::max();
        Globals::wSizeLeft = std::numeric_limits<int64_t>::min();
        ToolWindow *window = wObjectSize::instance();
        QCOMPARE(window->size(), QSize(274, 181));
        // Far off every screen, it is brought onto the screen.
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(window->geometry()));
    }

    // A stored place off every screen brings each window onto the screen;
    // one whose title bar shows, even in part, keeps its place.
    void aPlaceOffTheScreenIsBroughtOntoIt_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QPoint>("stored");
        QTest::addColumn<bool>("kept");
        const char *names[] = {"Caption", "Grid", "Rotate", "Object Size"};
        for (int kind = Caption; kind <= Size; ++kind) {
            QTest::addRow("%s far left", names[kind]) << kind << QPoint(-6000, 40) << false;
            QTest::addRow("%s below", names[kind]) << kind << QPoint(50, 9000) << false;
            // With a width of 260 and a left edge at -150, the window reaches to 110, so on a
            // screen that starts at 0 part of its title bar can still be grabbed.
            QTest::addRow("%s half off the left edge", names[kind]) << kind << QPoint(-150, 40) << true;
        }
    }
    void aPlaceOffTheScreenIsBroughtOntoIt()
    {
        QFETCH(int, kind);
        QFETCH(QPoint, stored);
        QFETCH(bool, kept);
        // The width of 260 lies within the 200 to 274 a window may have, so it needs no
        // correction. The tested value is raised to at least 260: for three windows that is the
        // width just stored, and for Grid the height of 292 stays. Every kind therefore passes the
        // threshold of 100 and restores its place.
        const Palette p = palette(kind);
        *p.width = 260;
        *p.height = p.designHeight;
        *p.top = stored.y();
        *p.left = stored.x();
        *p.tested = std::max<int64_t>(*p.tested, 260);
        ToolWindow *window = p.singleInstance();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        if (kept) {
            QCOMPARE(window->pos(), stored);
        } else {
            // The whole window has to fit, not just its title bar, and the message reports where
            // it ended up.
            QVERIFY2(screen.contains(window->geometry()), qPrintable(QStringLiteral("at %1,%2")
                                                                         .arg(window->x())
                                                                         .arg(window->y())));
            // Brought in no further than needed: along the axis that was on
            // the screen, the place stays.
            if (stored.y() == 40)
                QCOMPARE(window->y(), 40);
            else
                QCOMPARE(window->x(), 50);
        }
    }

    void gridNarrowedTo200()
    {
        wGrid *grid = wGrid::instance();
        grid->resize(200, 292);
        // The retrying form runs the event loop until the value fits, so controls that are laid
        // out a little later are still caught. Narrowing from 274 to 200 takes 74 off the window
        // and off this slider: 234 becomes 160.
        QTRY_COMPARE(grid->slGridSize()->width(), 160);
        QCOMPARE(grid->slGridHorzontal()->geometry(), QRect(20, 120, 160, 27));
        // The fields and arrows move left by the same 74 and keep their size: x goes from 156 to
        // 82 while the width stays 80.
        QCOMPARE(grid->tfGateDivWidth()->geometry(), QRect(82, 179, 80, 22));
        QCOMPARE(grid->tfGateWidth()->x(), 82);
        QCOMPARE(grid->tfSlalomWidth()->x(), 82);
        QCOMPARE(grid->uGridDiv()->geometry(), QRect(164, 178, 16, 23));
        QCOMPARE(grid->uGateWidth()->x(), 164);
        QCOMPARE(grid->uSlalomWidth()->x(), 164);
        // The row labels give way by getting narrower. This one and lbGridWidth2 both end at 65,
        // short of the fields at 82.
        QCOMPARE(grid->lbGridWidth1()->geometry(), QRect(39, 218, 26, 20));
        QCOMPARE(grid->lbGridWidth3()->width(), 26);
        QCOMPARE(grid->lbGridWidth2()->geometry(), QRect(20, 180, 45, 20));
        // The separator, the check box and the size label do not follow the right edge. The
        // separator keeps its width of 267 and runs past the narrowed window.
        QCOMPARE(grid->Separator1()->geometry(), QRect(4, 156, 267, 6));
        QCOMPARE(grid->dbGrid()->geometry(), QRect(20, 10, 100, 20));
        QCOMPARE(grid->lbGridSize()->geometry(), QRect(20, 45, 83, 20));

        grid->resize(274, 292);
        // Widening again has to restore the design layout exactly, so no rounding or drift may
        // build up.
        QTRY_COMPARE(grid->slGridSize()->geometry(), QRect(20, 69, 234, 24));
        QCOMPARE(grid->tfGateDivWidth()->geometry(), QRect(156, 179, 80, 22));
    }

    void objectSizeNarrowedTo200()
    {
        wObjectSize *sizes = wObjectSize::instance();
        sizes->resize(200, 181);
        QTRY_COMPARE(sizes->slConeSize()->geometry(), QRect(20, 36, 160, 24));
        // Only the cone slider follows the edge. The other two keep their width of 234 and extend
        // beyond the 200 of the window.
        QCOMPARE(sizes->slPointerSize()->geometry(), QRect(20, 93, 234, 24));
        QCOMPARE(sizes->slDirectionalSize()->geometry(), QRect(20, 149, 234, 24));
    }

    void captionNarrowedTo200()
    {
        CaptionEdit *caption = CaptionEdit::instance();
        caption->resize(200, 64);
        // The field starts at 21 and ends at 186, leaving 14 pixels to the edge of the narrowed
        // window.
        QTRY_COMPARE(caption->tfCaption()->geometry(), QRect(21, 19, 165, 24));
        QCOMPARE(caption->Label1()->geometry(), QRect(17, 19, 63, 22));
    }

    void rotateNarrowedTo200()
    {
        wRotateTool *rotate = wRotateTool::instance();
        rotate->resize(200, 72);
        // No control in this window moves or shrinks, so the wait is on the window's own width;
        // the slider then has to be as wide as before.
        QTRY_COMPARE(rotate->width(), 200);
        QCOMPARE(rotate->Slider1()->geometry(), QRect(20, 33, 234, 24));
        QCOMPARE(rotate->Label1()->geometry(), QRect(20, 6, 100, 24));
    }

    void theArrowsTakeNoFocusAndTheFieldsDo()
    {
        wGrid *grid = wGrid::instance();
        // Pressing an arrow must not take the keyboard focus away from the field being edited.
        QCOMPARE(grid->uGridDiv()->focusPolicy(), Qt::NoFocus);
        QVERIFY(grid->tfGateDivWidth()->focusPolicy() & Qt::TabFocus);
        // Tab order follows the order of creation.
        QCOMPARE(grid->slGridSize()->nextInFocusChain(), grid->dbGrid());
    }
};

CVMAP_TEST(TestPaletteProtocol)
#include "test_paletteprotocol.moc"
