// The Grid window: loading the settings when it opens, its sliders, Show
// Grid box, width fields and arrow buttons, New Map's reset, and the grid
// setters that push into it while it is open.

#include "testregistry.h"
#include "testsupport.h"

#include "palettes/wgrid.h"
#include "palettetesting.h"
#include "shell/globals.h"
#include "widgets/limitedlineedit.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QSlider>

using namespace palettetesting;

// Checks the traffic between the Grid window's controls, the Globals settings and the canvas in
// both directions. A moved control stores its setting, updates the canvas and marks the map
// changed; a grid setter called while the window is open moves the control. wGrid::instance()
// opens the window and loads the settings into it, so a test that cares what gets loaded writes
// the settings before that call. Tests of a single edit clear the dirty flag after opening, so
// that only the edit can set it again.
class TestGridWindow : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // QtTest calls init() before each test function and each data row, so a width stored by
        // one row cannot reach the next.
        testsupport::freshMainWindow();
    }

    void openingWithLateralZeroLeavesItAndMovesTheSize()
    {
        // The canvas's defaults: grid size 50, lateral position 0.
        QCOMPARE(Globals::GridSize(), int64_t(50));
        QCOMPARE(Globals::GridHorzontal(), int64_t(0));
        MainWindow::instance()->setDirty(false);

        wGrid *grid = wGrid::instance();

        // The slider cannot go below 1, so loading 0 leaves it at 1. That is where it already
        // stood, so no change is signalled and the setting keeps its 0. The size slider does move,
        // to 50, and its handler is what brings the canvas and the lateral maximum to 50.
        QCOMPARE(grid->slGridHorzontal()->value(), 1);
        QCOMPARE(Globals::GridHorzontal(), int64_t(0));
        QCOMPARE(grid->slGridSize()->value(), 50);
        QCOMPARE(canvas()->gridSteps, int64_t(50));
        QCOMPARE(grid->slGridHorzontal()->maximum(), 50);
        QCOMPARE(Globals::GridHorizMax(), int64_t(50));
        // Loading the settings into the controls is no change of the map.
        QVERIFY(!MainWindow::instance()->dirty());
    }

    void openingShowsTheDivisionWidthOfZero()
    {
        wGrid *grid = wGrid::instance();
        QCOMPARE(grid->tfGateDivWidth()->text(), QStringLiteral("0"));
        QCOMPARE(Globals::GateDivWidth(), int64_t(0));
        QCOMPARE(grid->tfGateWidth()->text(), QStringLiteral("15"));
        QCOMPARE(grid->tfSlalomWidth()->text(), QStringLiteral("25"));
        QVERIFY(!grid->dbGrid()->isChecked());
    }

    // Shows that the lateral position is loaded before the size. 80 meets a maximum that is still
    // 50 and is cut to 50, and the cut value goes back into the setting and the canvas. Only then
    // does the size of 100 raise the maximum to 100. Loading in the other order would let 80
    // through.
    void openingWithALateralPastTheOldMaximumHoldsIt()
    {
        Globals::setGridSize(100);
        Globals::setGridHorzontal(80);

        wGrid *grid = wGrid::instance();

        QCOMPARE(grid->slGridHorzontal()->value(), 50);
        QCOMPARE(Globals::GridHorzontal(), int64_t(50));
        QCOMPARE(canvas()->gridHorizStartPos, int64_t(50));
        QCOMPARE(grid->slGridHorzontal()->minimum(), 1);
        QCOMPARE(grid->slGridHorzontal()->maximum(), 100);
        QCOMPARE(canvas()->gridSteps, int64_t(100));
    }

    void theSizeSliderSetsTheLateralMaximum()
    {
        wGrid *grid = wGrid::instance();
        grid->slGridSize()->setValue(100);
        // Going up to 100 and then down to 30 makes the last step lower the maximum, so a limit
        // that could only grow would fail here.
        grid->slGridSize()->setValue(30);
        QCOMPARE(grid->slGridHorzontal()->maximum(), 30);
        QCOMPARE(Globals::GridHorizMax(), int64_t(30));
        QCOMPARE(Globals::GridSize(), int64_t(30));
        QCOMPARE(canvas()->gridSteps, int64_t(30));
    }

    void theLateralSliderMovesTheGrid()
    {
        wGrid *grid = wGrid::instance();
        MainWindow::instance()->setDirty(false);
        grid->slGridHorzontal()->setValue(17);
        QCOMPARE(canvas()->gridHorizStartPos, int64_t(17));
        QCOMPARE(Globals::GridHorzontal(), int64_t(17));
        QVERIFY(MainWindow::instance()->dirty());
    }

    void theShowGridBoxSetsTheSettingAndMarksTheMap()
    {
        wGrid *grid = wGrid::instance();
        MainWindow::instance()->setDirty(false);
        // A check box reacts to clicks on its box and label, not on the blank rest of the widget,
        // so the click is aimed 5 pixels from the left edge at half height.
        QTest::mouseClick(grid->dbGrid(), Qt::LeftButton, {}, QPoint(5, grid->dbGrid()->height() / 2));
        QVERIFY(grid->dbGrid()->isChecked());
        QVERIFY(Globals::ShowGrid());
        QVERIFY(MainWindow::instance()->dirty());
    }

    void typedWidthsAreStoredAndMarkTheMap_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("stored");
        // The fraction is dropped towards zero: 12.9 is stored as 12, and -3.7 in the next row as
        // -3, where rounding down would give -4.
        QTest::newRow("division 12.9") << 0 << "12.9" << qint64(12);
        QTest::newRow("division -3.7") << 0 << "-3.7" << qint64(-3);
        QTest::newRow("division letters") << 0 << "abc" << qint64(0);
        QTest::newRow("gate 40") << 1 << "40" << qint64(40);
        QTest::newRow("gate zero") << 1 << "0" << qint64(0);
        // The number at the start of the text counts and the rest is ignored, so 30m gives 30.
        // Text with no number at all, such as abc, gives 0.
        QTest::newRow("slalom 30m") << 2 << "30m" << qint64(30);
        // Digits of other scripts are read by their decimal value. Here the result equals the gate
        // width of 15 that the window opened with, and the typing must still mark the map changed.
        QTest::newRow("gate in Arabic-Indic digits") << 1 << "\u0661\u0665" << qint64(15);
        QTest::newRow("slalom in Persian digits") << 2 << "\u06f2\u06f5" << qint64(25);
        QTest::newRow("division in full-width digits") << 0 << "\uff11\uff15" << qint64(15);
    }

    void typedWidthsAreStoredAndMarkTheMap()
    {
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(qint64, stored);
        wGrid *grid = wGrid::instance();
        MainWindow::instance()->setDirty(false);
        // fields and settings are both indexed by the row number of the data table, so the two
        // lists must keep the order division, gate, slalom.
        LimitedLineEdit *fields[] = {grid->tfGateDivWidth(), grid->tfGateWidth(), grid->tfSlalomWidth()};
        int64_t (*settings[])() = {&Globals::GateDivWidth, &Globals::GateWidth, &Globals::SlalomWidth};

        typeInto(fields[row], typed);

        // The field keeps the text exactly as typed, even where the stored number differs: 12.9
        // stays on show while the setting holds 12.
        QCOMPARE(fields[row]->text(), typed);
        // qint64 and int64_t can be different types of the same size (long long and long), so the
        // cast gives QCOMPARE the same type on both sides.
        QCOMPARE(settings[row](), int64_t(stored));
        QVERIFY(MainWindow::instance()->dirty());
    }

    // The limits are four characters for the division and three for the gate and slalom widths.
    // They apply to typing only: loaded values and arrow steps may produce longer text.
    void typingStopsAtEachFieldsLimit()
    {
        wGrid *grid = wGrid::instance();
        typeInto(grid->tfGateDivWidth(), QStringLiteral("123456"));
        typeInto(grid->tfGateWidth(), QStringLiteral("123456"));
        typeInto(grid->tfSlalomWidth(), QStringLiteral("123456"));
        QCOMPARE(grid->tfGateDivWidth()->text(), QStringLiteral("1234"));
        QCOMPARE(grid->tfGateWidth()->text(), QStringLiteral("123"));
        QCOMPARE(grid->tfSlalomWidth()->text(), QStringLiteral("123"));
    }

    // Both numbers are longer than the typing limits. If the field cut 12345 to 123 and stored
    // that, merely opening the window would alter the map.
    void aWidthFromTheMapIsShownWhole()
    {
        Globals::setGateWidth(12345);
        Globals::setGateDivWidth(-9876543);
        wGrid *grid = wGrid::instance();
        QCOMPARE(grid->tfGateWidth()->text(), QStringLiteral("12345"));
        QCOMPARE(grid->tfGateDivWidth()->text(), QStringLiteral("-9876543"));
        QCOMPARE(Globals::GateWidth(), int64_t(12345));
        QCOMPARE(Globals::GateDivWidth(), int64_t(-9876543));
    }

    void arrows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("afterOne");
        QTest::addColumn<QString>("afterTwo");
        QTest::addColumn<qint64>("stored");
        // row: 0 division, 1 gate, 2 slalom
        QTest::newRow("gate 10 down") << 1 << "10" << false << "9" << "9" << qint64(9);
        QTest::newRow("gate 900 up") << 1 << "900" << true << "901" << "901" << qint64(901);
        // Down steps only from a value above 9, and the result is a whole number: 9.5 passes the
        // test and becomes 8, and the second press finds 8 and does nothing.
        QTest::newRow("gate 9.5 down") << 1 << "9.5" << false << "8" << "8" << qint64(8);
        // Gate text without a number counts as 0, so it steps to 1 and then 2. The gate has no
        // lower bound for stepping up, as the -5 row shows.
        QTest::newRow("gate letters up") << 1 << "abc" << true << "1" << "2" << qint64(2);
        QTest::newRow("gate -5 up") << 1 << "-5" << true << "-4" << "-3" << qint64(-3);
        // The division steps up only from a value above 9, unlike the gate, so 9 stays put while
        // 10 goes to 11. For the same reason letters, read as 0, stay as typed.
        QTest::newRow("division 9 up") << 0 << "9" << true << "9" << "9" << qint64(9);
        QTest::newRow("division 10 up") << 0 << "10" << true << "11" << "12" << qint64(12);
        QTest::newRow("division 901 up") << 0 << "901" << true << "902" << "903" << qint64(903);
        // The division has no upper stop, whereas the gate and slalom widths stop at 901. The step
        // also writes five digits into a field that takes four by typing.
        QTest::newRow("division 9999 up") << 0 << "9999" << true << "10000" << "10001" << qint64(10001);
        QTest::newRow("division 10 down") << 0 << "10" << false << "9" << "9" << qint64(9);
        QTest::newRow("division letters up") << 0 << "abc" << true << "abc" << "abc" << qint64(0);
        // A number too large for 64 bits is held at the largest int64_t value, and a further step
        // must stay there instead of wrapping round to a negative number.
        QTest::newRow("division huge up") << 0 << "9e99" << true << "9223372036854775807"
                                          << "9223372036854775807" << qint64(9223372036854775807);
        QTest::newRow("slalom 25 up") << 2 << "25" << true << "26" << "27" << qint64(27);
        QTest::newRow("slalom 901 up") << 2 << "901" << true << "901" << "901" << qint64(901);
        QTest::newRow("slalom 11 down") << 2 << "11" << false << "10" << "9" << qint64(9);
    }

    void arrows()
    {
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(bool, up);
        QFETCH(QString, afterOne);
        QFETCH(QString, afterTwo);
        QFETCH(qint64, stored);
        wGrid *grid = wGrid::instance();
        LimitedLineEdit *fields[] = {grid->tfGateDivWidth(), grid->tfGateWidth(), grid->tfSlalomWidth()};
        UpDownArrows *arrows[] = {grid->uGridDiv(), grid->uGateWidth(), grid->uSlalomWidth()};
        int64_t (*settings[])() = {&Globals::GateDivWidth, &Globals::GateWidth, &Globals::SlalomWidth};
        // The texts are copied before anything is typed, so that the loop at the end can tell
        // whether an arrow touched a neighbouring row.
        const QString others[] = {grid->tfGateDivWidth()->text(), grid->tfGateWidth()->text(),
                                  grid->tfSlalomWidth()->text()};
        typeInto(fields[row], typed);
        // Cleared after the typing, which marks the map itself and would hide whether the arrow
        // did.
        MainWindow::instance()->setDirty(false);

        up ? pressUp(arrows[row]) : pressDown(arrows[row]);
        QCOMPARE(fields[row]->text(), afterOne);
        up ? pressUp(arrows[row]) : pressDown(arrows[row]);
        QCOMPARE(fields[row]->text(), afterTwo);

        QCOMPARE(settings[row](), int64_t(stored));
        // A step the user makes marks the map changed; an arrow that steps
        // nothing does not.
        QCOMPARE(MainWindow::instance()->dirty(), afterOne != typed);
        // Each pair of arrows acts on its own row only.
        for (int other = 0; other < 3; ++other)
            if (other != row)
                QCOMPARE(fields[other]->text(), others[other]);
    }

    void newDocumentPutsTheNewMapValues()
    {
        wGrid *grid = wGrid::instance();
        // Every control is first moved away from its New Map value, so that each one has to change
        // and its handler has to run.
        grid->dbGrid()->setChecked(true);
        grid->slGridSize()->setValue(120);
        grid->slGridHorzontal()->setValue(33);
        typeInto(grid->tfGateDivWidth(), QStringLiteral("7"));
        typeInto(grid->tfGateWidth(), QStringLiteral("8"));
        typeInto(grid->tfSlalomWidth(), QStringLiteral("9"));

        grid->NewDocument();

        QVERIFY(!grid->dbGrid()->isChecked());
        QVERIFY(!Globals::ShowGrid());
        QCOMPARE(grid->slGridHorzontal()->value(), 1);
        // New Map asks for 0 and the slider holds it at 1. Since the slider really moves, from 33
        // to 1, its handler stores 1; the next test covers the case where it does not move.
        QCOMPARE(Globals::GridHorzontal(), int64_t(1));
        QCOMPARE(grid->slGridSize()->value(), 10);
        QCOMPARE(Globals::GridSize(), int64_t(10));
        QCOMPARE(Globals::GridHorizMax(), int64_t(10));
        QCOMPARE(grid->slGridHorzontal()->maximum(), 10);
        QCOMPARE(canvas()->gridSteps, int64_t(10));
        QCOMPARE(Globals::GateDivWidth(), int64_t(50));
        QCOMPARE(Globals::GateWidth(), int64_t(15));
        QCOMPARE(Globals::SlalomWidth(), int64_t(25));
    }

    void newDocumentLeavesASettingWhoseControlAlreadyHoldsTheValue()
    {
        // Lateral 0 is held at 1 on opening; New Map's 0 is held at 1 again,
        // so nothing runs and the setting keeps its 0.
        wGrid *grid = wGrid::instance();
        grid->NewDocument();
        QCOMPARE(Globals::GridHorzontal(), int64_t(0));
    }

    void gridSettersPushIntoTheOpenWindow()
    {
        wGrid *grid = wGrid::instance();
        Globals::setGridSize(70);
        QCOMPARE(grid->slGridSize()->value(), 70);
        QCOMPARE(canvas()->gridSteps, int64_t(70));
        // Opening the size at 70 had already taken the lateral maximum to 70, so 40 shows that
        // this setter narrows the slider by itself.
        Globals::setGridHorizMax(40);
        QCOMPARE(grid->slGridHorzontal()->maximum(), 40);
        Globals::setGridHorzontal(12);
        QCOMPARE(grid->slGridHorzontal()->value(), 12);
        QCOMPARE(canvas()->gridHorizStartPos, int64_t(12));
        Globals::setShowGrid(true);
        QVERIFY(grid->dbGrid()->isChecked());
    }

    void gridSettersHoldOutlandishValues()
    {
        wGrid *grid = wGrid::instance();
        // Cut to 32 bits this value would be 0, so ending at 200 shows that it is limited before
        // it is narrowed to the slider's int.
        Globals::setGridSize(int64_t(1) << 40);
        QCOMPARE(grid->slGridSize()->value(), 200);
        QCOMPARE(Globals::GridSize(), int64_t(200));
        Globals::setGridHorizMax(-5);
        // A plain QSlider given a maximum below its minimum pulls the minimum down with it. The
        // minimum must stay 1 here, so -5 has to be raised to 1 first.
        QCOMPARE(grid->slGridHorzontal()->minimum(), 1);
        QCOMPARE(grid->slGridHorzontal()->maximum(), 1);
    }

    // Slider and setting each update the other, so a value that is already held has to end the
    // exchange.
    void aSetterGivenTheHeldValueRaisesNothing()
    {
        wGrid *grid = wGrid::instance();
        QSignalSpy changes(grid->slGridSize(), &QSlider::valueChanged);
        Globals::setGridSize(grid->slGridSize()->value());
        QCOMPARE(changes.count(), 0);
    }

    void gridSettersNeverOpenTheWindow()
    {
        Globals::setGridSize(80);
        Globals::setGridHorizMax(80);
        Globals::setGridHorzontal(5);
        Globals::setShowGrid(true);
        // existing() only looks, whereas instance() would open the very window whose absence is
        // being checked.
        QVERIFY(!wGrid::existing());
        QVERIFY(!Globals::showGridWindow);
        // The canvas learns the size through the window's slider handler, so with no window it
        // stays at 0 although the setting is now 80.
        QCOMPARE(canvas()->gridSteps, int64_t(0));
    }

    void closingStopsThePushes()
    {
        wGrid *grid = wGrid::instance();
        grid->close();
        QVERIFY(!Globals::showGridWindow);
        QCOMPARE(Globals::wGridHeight, int64_t(292));
        // After the close this setter must find no window to push into. The canvas therefore keeps
        // the 50 it was given on opening, and no new window appears.
        Globals::setGridSize(120);
        QVERIFY(!wGrid::existing());
        QCOMPARE(canvas()->gridSteps, int64_t(50));
    }

    void theDesignValuesRaiseNoHandler()
    {
        // A fresh window whose controls already match the settings changes
        // nothing: building it ran no handler.
        Globals::setGridSize(10);
        Globals::setGridHorzontal(1);
        Globals::setGateDivWidth(50);
        MainWindow::instance()->setDirty(false);
        wGrid::instance();
        QVERIFY(!MainWindow::instance()->dirty());
        // The slider already stood at 10, so loading 10 signalled nothing and the canvas was never
        // told a size.
        QCOMPARE(canvas()->gridSteps, int64_t(0));
    }
};

CVMAP_TEST(TestGridWindow)
#include "test_gridwindow.moc"
