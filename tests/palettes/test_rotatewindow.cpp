// The Rotate window: the slider in tenths of a radian, what opening it does
// to the selected object's rotation, the guard that keeps a shown value from
// being written back, and its open flag kept by the slider.

#include "testregistry.h"
#include "testsupport.h"

#include "canvas/int64math.h"
#include "palettetesting.h"
#include "palettes/wrotatetool.h"
#include "shell/globals.h"

#include <QSlider>

using namespace palettetesting;

// Works on cones whose rotation is a double in radians, while the slider holds whole tenths from 0
// to 63. Values travel both ways: moving the slider writes a tenth of its value to the selected
// object, and setRotation() or a click shows a rotation on the slider without writing to the
// object. Opening the window with a cone selected does write, when the truncated value moves the
// slider. Many cases depend on whether the cone is selected before or after the window opens.
class TestRotateWindow : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        testsupport::freshMainWindow();
    }

    void openingTruncatesTheRotation_data()
    {
        QTest::addColumn<double>("rotation");
        QTest::addColumn<int>("shown");
        QTest::addColumn<double>("after");
        QTest::addColumn<bool>("dirty");
        // 0.37 is 3.7 tenths, truncated to 3. The slider moves from 0 to 3 and writes 0.3 to the
        // cone, which marks the map changed.
        QTest::newRow("0.37") << 0.37 << 3 << 0.3 << true;
        // Truncated to 0, where the slider already stands: no change is emitted, and the cone
        // keeps its 0.04.
        QTest::newRow("0.04") << 0.04 << 0 << 0.04 << false;
        QTest::newRow("-0.05") << -0.05 << 0 << -0.05 << false;
        // 70 tenths are held at the maximum of 63, and the cone is turned to 6.3.
        QTest::newRow("7.0") << 7.0 << 63 << 6.3 << true;
        QTest::newRow("-0.5") << -0.5 << 0 << -0.5 << false;
        // The slider moves to 15, but 15 tenths are the rotation the cone already has, so the map
        // stays unmarked.
        QTest::newRow("1.5") << 1.5 << 15 << 1.5 << false;
    }

    void openingTruncatesTheRotation()
    {
        QFETCH(double, rotation);
        QFETCH(int, shown);
        QFETCH(double, after);
        QFETCH(bool, dirty);
        CanvasObjectRef cone = addSelectedCone(QString(), rotation);
        MainWindow::instance()->setDirty(false);

        wRotateTool *window = wRotateTool::instance();

        QCOMPARE(window->Slider1()->value(), shown);
        QCOMPARE(cone->rotation, after);
        QCOMPARE(MainWindow::instance()->dirty(), dirty);
    }

    void aShownRotationIsNotWrittenBack_data()
    {
        QTest::addColumn<double>("rotation");
        QTest::addColumn<int>("shown");
        QTest::newRow("7.0") << 7.0 << 63;
        QTest::newRow("-0.5") << -0.5 << 0;
        QTest::newRow("0.37") << 0.37 << 3;
    }

    void aShownRotationIsNotWrittenBack()
    {
        QFETCH(double, rotation);
        QFETCH(int, shown);
        // Opened before the cone exists, so opening cannot touch its rotation and only
        // setRotation() is tested.
        wRotateTool *window = wRotateTool::instance();
        CanvasObjectRef cone = addSelectedCone(QString(), rotation);
        MainWindow::instance()->setDirty(false);

        window->setRotation(Int64Math::truncate(rotation * 10));

        QCOMPARE(window->Slider1()->value(), shown);
        QCOMPARE(cone->rotation, rotation);
        // setRotation() has to leave isReady true when it returns.
        QVERIFY(window->isReady);
        QVERIFY(!MainWindow::instance()->dirty());
    }

    void aClickShowsTheRotationWithoutWritingItBack_data()
    {
        QTest::addColumn<double>("rotation");
        QTest::addColumn<int>("shown");
        // The value pushed, in tenths, truncated toward zero.
        QTest::addColumn<qint64>("pushed");
        QTest::newRow("1.57") << 1.57 << 15 << qint64(15);
        // -15.7 becomes -15; rounding down would give -16. The slider cannot go below 0.
        QTest::newRow("-1.57, truncated toward zero") << -1.57 << 0 << qint64(-15);
        QTest::newRow("7.0, held at the maximum") << 7.0 << 63 << qint64(70);
        QTest::newRow("-0.5, held at the minimum") << -0.5 << 0 << qint64(-5);
    }

    void aClickShowsTheRotationWithoutWritingItBack()
    {
        QFETCH(double, rotation);
        QFETCH(int, shown);
        QFETCH(qint64, pushed);
        CanvasObjectRef clicked = addWith(MainWindow::instance()->toolOrangeCone(), 100, 100);
        clicked->rotation = rotation;
        CanvasObjectRef selected = addWith(MainWindow::instance()->toolGreenCone(), 300, 100);
        selected->rotation = 2.0;
        wRotateTool *window = wRotateTool::instance();
        // The slider has to stand at 20 first. The pushed values end at 15, 0 or 63, so the slider
        // really moves each time and a write-back would have its chance.
        QCOMPARE(window->Slider1()->value(), 20);

        // The rotation arrives while the other cone is still selected.
        clickOn(clicked);

        QCOMPARE(window->Slider1()->value(), shown);
        // rotation() gives the pushed value itself, not the held one: 70 while the slider shows
        // 63.
        QCOMPARE(window->rotation(), int64_t(pushed));
        QCOMPARE(clicked->rotation, rotation);
        // The cone still selected when the value arrives is the one a write-back would hit.
        QCOMPARE(selected->rotation, 2.0);
    }

    void theSliderSetsTheRotationInTenths()
    {
        CanvasObjectRef cone = addSelectedCone();
        wRotateTool *window = wRotateTool::instance();
        MainWindow::instance()->setDirty(false);
        window->Slider1()->setValue(15);
        QCOMPARE(cone->rotation, 1.5);
        QVERIFY(MainWindow::instance()->dirty());
        window->Slider1()->setValue(63);
        QCOMPARE(cone->rotation, 6.3);
        QCOMPARE(cone->diffAngle, 0.0);
    }

    void theSliderWithNothingSelectedChangesNothing()
    {
        CanvasObjectRef cone = addSelectedCone(QString(), 1.0);
        // Deselected before the window opens, so neither the opening nor the slide has an object
        // to write to.
        canvas()->DeselectAll();
        wRotateTool *window = wRotateTool::instance();
        MainWindow::instance()->setDirty(false);
        window->Slider1()->setValue(20);
        QCOMPARE(cone->rotation, 1.0);
        QVERIFY(!MainWindow::instance()->dirty());
    }

    void everySliderValueComesBackUnchanged()
    {
        // Division by 10.0 is not exact in binary. A product just under v would be truncated to v
        // - 1, and the slider would creep down at each opening, so all 64 values are tried.
        for (int v = 0; v <= 63; ++v)
            QCOMPARE(Int64Math::truncate((v / 10.0) * 10), int64_t(v));
    }

    void theSliderKeepsTheOpenFlag()
    {
        QVERIFY(!Globals::rotateWindowOpen);
        wRotateTool *window = wRotateTool::instance();
        QVERIFY(Globals::rotateWindowOpen);
        window->close();
        QVERIFY(!Globals::rotateWindowOpen);
    }

    void newDocumentPutsTheSliderToZero()
    {
        CanvasObjectRef cone = addSelectedCone(QString(), 2.2);
        wRotateTool *window = wRotateTool::instance();
        // The window opened with the slider at 22. With nothing selected, its way back to 0 leaves
        // the cone's 2.2 alone.
        canvas()->DeselectAll();
        window->NewDocument();
        QCOMPARE(window->Slider1()->value(), 0);
        QCOMPARE(cone->rotation, 2.2);
    }
};

CVMAP_TEST(TestRotateWindow)
#include "test_rotatewindow.moc"
