// Which changes in the Grid and Object Size windows mark the map changed:
// every change the user makes to a setting the map file keeps does, so
// quitting asks before losing it; the values that loading a map, New Map or
// opening a window put into the same controls do not.

#include "scripteddialogs.h"
#include "testregistry.h"
#include "testsupport.h"
#include "watchdog.h"

#include "mainwindow/maptransfer.h"
#include "mapfile/mapfilereader.h"
#include "palettes/wgrid.h"
#include "palettes/wobjectsize.h"
#include "palettetesting.h"
#include "shell/globals.h"
#include "widgets/limitedlineedit.h"

#include <QCheckBox>
#include <QSlider>
#include <QTemporaryDir>

using namespace palettetesting;

namespace {

// The settings a map file keeps, to see that a change reached them.
QList<int64_t> mapSettings()
{
    // A user change that alters none of these nine values fails its row, so a setting newly kept
    // by the map file belongs here too. The order is free, because the lists are compared whole.
    // ShowGrid is widened so that one list can hold it beside the numbers.
    return {Globals::GridSize(),  Globals::GridHorzontal(), int64_t(Globals::ShowGrid()),
            Globals::GateDivWidth(), Globals::GateWidth(),  Globals::SlalomWidth(),
            Globals::ConeSize,    Globals::PointerSize,     Globals::DirectionalSize};
}

// Settings that differ from every control's design value.
void setUnusualSettings()
{
    // The lateral 20 lies below 50, the slider's maximum while the Grid window loads, so opening
    // leaves it as it is; a lateral of 80 would be cut to 50 and the settings would change before
    // the user did anything.
    Globals::setGridSize(70);
    Globals::setGridHorzontal(20);
    Globals::setShowGrid(true);
    Globals::setGateDivWidth(40);
    Globals::setGateWidth(12);
    Globals::setSlalomWidth(22);
    Globals::ConeSize = 60;
    Globals::PointerSize = 70;
    Globals::DirectionalSize = 80;
}

// One value stands for one control and one way of using it. A new value needs a case in make() and
// a row in the data function below.
enum class UserChange {
    GridSizeKey,
    LateralKey,
    ShowGridClick,
    DivisionTyped,
    GateTyped,
    SlalomTyped,
    DivisionUp,
    GateUp,
    SlalomDown,
    ConeSizeKey,
    PointerSizeKey,
    DirectionalSizeKey,
};

// Sends real key and mouse events rather than calling setValue, so the change takes the user's
// path through the control. The window that the chosen case uses must already be open, as its
// pointer is used unchecked. There is no default case: a value without one does nothing, and its
// row then fails because the settings stay equal.
void make(UserChange change, wGrid *grid, wObjectSize *sizes)
{
    switch (change) {
    case UserChange::GridSizeKey: QTest::keyClick(grid->slGridSize(), Qt::Key_Right); break;
    case UserChange::LateralKey: QTest::keyClick(grid->slGridHorzontal(), Qt::Key_Right); break;
    case UserChange::ShowGridClick:
        // QTest clicks the middle of a widget unless told otherwise, and on a wide check box that
        // can lie beyond the label, where a click does not toggle. Five pixels from the left edge
        // is on the box itself.
        QTest::mouseClick(grid->dbGrid(), Qt::LeftButton, {}, QPoint(5, grid->dbGrid()->height() / 2));
        break;
    // The typed numbers must differ from the unusual settings: 35 against 40, 18 against 12, 27
    // against 22. Typing the number already held would leave the settings equal.
    case UserChange::DivisionTyped: typeInto(grid->tfGateDivWidth(), QStringLiteral("35")); break;
    case UserChange::GateTyped: typeInto(grid->tfGateWidth(), QStringLiteral("18")); break;
    case UserChange::SlalomTyped: typeInto(grid->tfSlalomWidth(), QStringLiteral("27")); break;
    case UserChange::DivisionUp: pressUp(grid->uGridDiv()); break;
    case UserChange::GateUp: pressUp(grid->uGateWidth()); break;
    case UserChange::SlalomDown: pressDown(grid->uSlalomWidth()); break;
    case UserChange::ConeSizeKey: QTest::keyClick(sizes->slConeSize(), Qt::Key_Left); break;
    case UserChange::PointerSizeKey: QTest::keyClick(sizes->slPointerSize(), Qt::Key_Left); break;
    case UserChange::DirectionalSizeKey: QTest::keyClick(sizes->slDirectionalSize(), Qt::Key_Left); break;
    }
}

// Writes the map on the canvas (with a background) to a file, with the
// unusual settings, and puts the settings back to the canvas's defaults.
QString savedMapWithUnusualSettings(const QTemporaryDir &folder)
{
    // The path is good only while the caller's folder lives, since QTemporaryDir deletes its
    // contents when destroyed.
    const QString file = folder.filePath(QStringLiteral("course.cv_map"));
    canvas()->setBackdrop(QImage(8, 8, QImage::Format_RGB32));
    setUnusualSettings();
    // The scripted dialog takes its result from this queue, so the name has to be there before
    // FileSave runs.
    testsupport::dialogs().saveResults << file;
    testsupport::choose("FileSave");
    // Moves the live settings away from those in the file, so a 70 seen later must have come from
    // reading it. Without this step a read that did nothing would pass too.
    canvas()->Open();
    return file;
}

} // namespace

// Lets addColumn and QFETCH carry the enum in a QVariant. It stands outside the unnamed namespace
// because the macro specializes a Qt template, which cannot be done from inside another namespace.
Q_DECLARE_METATYPE(UserChange)

class TestChangedByUser : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before every data row as well as every test, so a change made in one row
    // cannot mark the map in the next.
    void init() { testsupport::freshMainWindow(); }
    void cleanupTestCase() { testsupport::resetBetweenClasses(); }

    void aChangeByTheUserMarksTheMap_data()
    {
        QTest::addColumn<UserChange>("change");
        QTest::newRow("grid size, arrow key") << UserChange::GridSizeKey;
        QTest::newRow("lateral position, arrow key") << UserChange::LateralKey;
        QTest::newRow("Show Grid, clicked") << UserChange::ShowGridClick;
        QTest::newRow("division width, typed") << UserChange::DivisionTyped;
        QTest::newRow("gate width, typed") << UserChange::GateTyped;
        QTest::newRow("slalom width, typed") << UserChange::SlalomTyped;
        QTest::newRow("division width, up arrow") << UserChange::DivisionUp;
        QTest::newRow("gate width, up arrow") << UserChange::GateUp;
        QTest::newRow("slalom width, down arrow") << UserChange::SlalomDown;
        QTest::newRow("cone size, arrow key") << UserChange::ConeSizeKey;
        QTest::newRow("pointer size, arrow key") << UserChange::PointerSizeKey;
        QTest::newRow("arrow size, arrow key") << UserChange::DirectionalSizeKey;
    }
    void aChangeByTheUserMarksTheMap()
    {
        QFETCH(UserChange, change);
        // The settings go in before the windows open, so the windows load them. The mark is
        // cleared and the settings are noted after that, which leaves make() as the one step that
        // can alter either.
        setUnusualSettings();
        testsupport::choose("WindowGrid");
        testsupport::choose("WindowObjectSize");
        MainWindow::instance()->setDirty(false);
        const QList<int64_t> before = mapSettings();

        make(change, wGrid::existing(), wObjectSize::existing());

        // Both checks are needed: the first shows that the gesture reached a setting, the second
        // that it marked the map.
        QVERIFY(mapSettings() != before);
        QVERIFY(MainWindow::instance()->dirty());
    }

    void openingTheWindowsChangesNothing()
    {
        setUnusualSettings();
        // Cleared before the windows open, unlike in the test above, because here the opening
        // itself must not mark the map.
        MainWindow::instance()->setDirty(false);
        testsupport::choose("WindowGrid");
        testsupport::choose("WindowObjectSize");
        // Called on a window that is already open, so the check of the mark below covers this call
        // as well as the opening.
        wObjectSize::existing()->DocumentOpen();
        // The controls show the settings, which were already the map's.
        QCOMPARE(wGrid::existing()->slGridSize()->value(), 70);
        QCOMPARE(wGrid::existing()->tfGateWidth()->text(), QStringLiteral("12"));
        QCOMPARE(wObjectSize::existing()->slConeSize()->value(), 60);
        QVERIFY(!MainWindow::instance()->dirty());
    }

    void aMapReadWhileTheWindowsAreOpenIsUnchanged_data()
    {
        QTest::addColumn<bool>("refreshed");
        QTest::newRow("pushed by the settings as they are read") << false;
        QTest::newRow("and refreshed by their show-on-open flags") << true;
    }
    void aMapReadWhileTheWindowsAreOpenIsUnchanged()
    {
        QFETCH(bool, refreshed);
        // The map is read through the reader's read loops, which must end.
        const Watchdog watchdog;
        QTemporaryDir folder;
        const QString file = savedMapWithUnusualSettings(folder);
        testsupport::choose("WindowGrid");
        testsupport::choose("WindowObjectSize");
        Globals::showGridOnOpen = refreshed;
        Globals::showSizeOnOpen = refreshed;
        MainWindow::instance()->setDirty(false);
        testsupport::dialogs().openResults << file;

        testsupport::choose("FileOpen");

        QCOMPARE(wGrid::existing()->slGridSize()->value(), 70);
        QCOMPARE(Globals::GateWidth(), int64_t(12));
        QVERIFY(!MainWindow::instance()->dirty());
    }

    void aMapReadIntoTheOpenGridWindowIsNotMarkedOnTheWay()
    {
        // The map is read through the reader's read loops, which must end.
        const Watchdog watchdog;
        // The settings reach the open window's controls as they are read;
        // nothing in between counts as the user's change.
        QTemporaryDir folder;
        const QString file = savedMapWithUnusualSettings(folder);
        testsupport::choose("WindowGrid");
        bool markedOnTheWay = false;
        connect(wGrid::existing()->slGridSize(), &QSlider::valueChanged, this,
                [&markedOnTheWay] { markedOnTheWay = markedOnTheWay || MainWindow::instance()->dirty(); });
        MainWindow::instance()->setDirty(false);
        QFile map(file);
        QVERIFY(map.open(QIODevice::ReadOnly));
        MapTransfer::apply(MapFileReader::read(map), *canvas());
        QCOMPARE(wGrid::existing()->slGridSize()->value(), 70);
        QVERIFY(!markedOnTheWay);
        QVERIFY(!MainWindow::instance()->dirty());
    }

    void newMapAfterTheUsersChangesIsUnchanged()
    {
        testsupport::choose("WindowGrid");
        testsupport::choose("WindowObjectSize");
        make(UserChange::GridSizeKey, wGrid::existing(), wObjectSize::existing());
        make(UserChange::ConeSizeKey, wGrid::existing(), wObjectSize::existing());
        QVERIFY(MainWindow::instance()->dirty());
        // The two changes marked the map, so New Map asks before dropping it; No lets it go on
        // without saving.
        testsupport::dialogs().answers << Dialogs::Answer::No;

        testsupport::choose("FileNewMap");

        QCOMPARE(wGrid::existing()->slGridSize()->value(), 10);
        QCOMPARE(wObjectSize::existing()->slConeSize()->value(), 100);
        QVERIFY(!MainWindow::instance()->dirty());
        // And a change after it is the user's again.
        make(UserChange::GateTyped, wGrid::existing(), wObjectSize::existing());
        // Guards against the reset leaving the marking switched off.
        QVERIFY(MainWindow::instance()->dirty());
    }
};

CVMAP_TEST(TestChangedByUser)
#include "test_changedbyuser.moc"
