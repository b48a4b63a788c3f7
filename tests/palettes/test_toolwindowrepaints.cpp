// The tool windows repaint the canvas after every change that shows on it,
// and leave it alone after one that does not.

#include "paintcounter.h"
#include "paintcounter.h"
#include "testregistry.h"
#include "testsupport.h"

#include "palettes/captionedit.h"
#include "palettes/wgrid.h"
#include "palettes/wobjectsize.h"
#include "palettes/wrotatetool.h"
#include "palettetesting.h"
#include "shell/globals.h"
#include "widgets/limitedlineedit.h"

#include <QCheckBox>
#include <QSlider>

using namespace palettetesting;

namespace {

// Each row of the test names one user action and whether the canvas must repaint after it. The
// test puts objects on a fresh canvas, opens the tool window that holds the control, lets the
// paints this causes run out, and only then sends the key or mouse event and counts what follows.
// openWindowFor and take switch on the same Action, so a new action needs a case in both and a row
// in the data table.
enum class Action {
    GridSize,
    Lateral,
    ShowGrid,
    DivisionWidth,
    GateWidth,
    ConeSize,
    PointerSize,
    DirectionalSize,
    CaptionTyped,
    RotationSlid,
};

// Opens the window the action needs, so that opening it is over before the
// canvas is watched.
void openWindowFor(Action action)
{
    // There is no default label, so a compiler that checks switches over enums can warn when an
    // action has no window here.
    switch (action) {
    case Action::GridSize:
    case Action::Lateral:
    case Action::ShowGrid:
    case Action::DivisionWidth:
    case Action::GateWidth: wGrid::instance(); break;
    case Action::ConeSize:
    case Action::PointerSize:
    case Action::DirectionalSize: wObjectSize::instance(); break;
    case Action::CaptionTyped: CaptionEdit::instance(); break;
    case Action::RotationSlid: wRotateTool::instance(); break;
    }
}

// Reaches the windows through existing(), so openWindowFor must have run with the same action
// before. The events go to the widgets themselves, so the signals fire as they do for a user.
void take(Action action)
{
    switch (action) {
    case Action::GridSize: QTest::keyClick(wGrid::existing()->slGridSize(), Qt::Key_Right); break;
    case Action::Lateral: QTest::keyClick(wGrid::existing()->slGridHorzontal(), Qt::Key_Right); break;
    case Action::ShowGrid: {
        QCheckBox *box = wGrid::existing()->dbGrid();
        // A check box reacts only on its indicator and label. A click in the middle of a wide one
        // could miss both, so this one lands 5 pixels from the left edge at half height.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        break;
    }
    case Action::DivisionWidth: typeInto(wGrid::existing()->tfGateDivWidth(), QStringLiteral("44")); break;
    case Action::GateWidth: pressUp(wGrid::existing()->uGateWidth()); break;
    // The key has to change the value: a slider already at that end of its range emits no
    // valueChanged.
    case Action::ConeSize: QTest::keyClick(wObjectSize::existing()->slConeSize(), Qt::Key_Left); break;
    case Action::PointerSize: QTest::keyClick(wObjectSize::existing()->slPointerSize(), Qt::Key_Left); break;
    case Action::DirectionalSize:
        QTest::keyClick(wObjectSize::existing()->slDirectionalSize(), Qt::Key_Left);
        break;
    case Action::CaptionTyped: QTest::keyClicks(CaptionEdit::existing()->tfCaption(), QStringLiteral("G1")); break;
    case Action::RotationSlid: QTest::keyClick(wRotateTool::existing()->Slider1(), Qt::Key_Right); break;
    }
}

} // namespace

// Lets QVariant carry an Action, which addColumn and QFETCH need. The macro specialises a Qt
// template, so it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Action)

class TestToolWindowRepaints : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before each data row, not once for the function.
    void init() { testsupport::freshMainWindow(); }
    void cleanupTestCase() { testsupport::resetBetweenClasses(); }

    void eachControlRepaintsTheCanvasWhenItShowsThere_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<bool>("repaints");
        QTest::newRow("grid size") << Action::GridSize << true;
        QTest::newRow("lateral position") << Action::Lateral << true;
        QTest::newRow("Show Grid") << Action::ShowGrid << true;
        QTest::newRow("cone size") << Action::ConeSize << true;
        QTest::newRow("pointer size") << Action::PointerSize << true;
        QTest::newRow("arrow size") << Action::DirectionalSize << true;
        QTest::newRow("caption typed") << Action::CaptionTyped << true;
        QTest::newRow("rotation slid") << Action::RotationSlid << true;
        // The guide widths show at the next repaint; typing asks for none.
        QTest::newRow("division width typed") << Action::DivisionWidth << false;
        QTest::newRow("gate width stepped") << Action::GateWidth << false;
    }
    void eachControlRepaintsTheCanvasWhenItShowsThere()
    {
        QFETCH(Action, action);
        QFETCH(bool, repaints);
        MainWindow *main = MainWindow::instance();
        // One object of each kind the size sliders rescale; the cone selected.
        addWith(main->toolOrangePointer(), 200, 100);
        addWith(main->toolArrow(), 300, 100);
        addWith(main->toolOrangeCone(), 100, 100);
        openWindowFor(action);
        PaintCounter paints(canvas());
        // Paints still pending from adding the objects and opening the window would otherwise
        // count for the action: rows expecting none would fail, and the others could pass without
        // any repaint of their own.
        paints.settle();

        take(action);

        const int painted = paints.paintsAfterEvents();
        // Qt may merge several update requests into one paint, so a repainting action is held to
        // at least one, not to an exact number.
        if (repaints)
            QVERIFY(painted > 0);
        else
            QCOMPARE(painted, 0);
    }
};

CVMAP_TEST(TestToolWindowRepaints)
#include "test_toolwindowrepaints.moc"
