// The main window as it opens: its design, the seven tool buttons, the
// canvas that follows the window's size, and the stored geometry rule.

#include "testregistry.h"
#include "testsupport.h"

#include "canvas/objectcontainercanvas.h"
#include "mainwindow/mainwindow.h"
#include "shell/globals.h"
#include "shell/mainmenubar.h"
#include "shell/pictures.h"

#include <QMenuBar>
#include <QTest>
#include <QToolButton>

namespace {

using ToolAccessor = QToolButton *(MainWindow::*)() const;
using PictureAccessor = const QImage &(*)();

} // namespace

// QtTest keeps column values as QVariant, so both pointer types are made known to the meta-type
// system. The macro has to stand at global scope, which is why it comes after the unnamed
// namespace is closed.
Q_DECLARE_METATYPE(ToolAccessor)
Q_DECLARE_METATYPE(PictureAccessor)

class TestMainWindowDesign : public QObject
{
    Q_OBJECT

    MainWindow *mWindow = nullptr;

    // Shared by two data functions; each test fetches only the columns it needs. It stays out of
    // the private slots, or QtTest would run it as a test of its own.
    void toolTable()
    {
        QTest::addColumn<ToolAccessor>("tool");
        QTest::addColumn<QString>("name");
        // Columns lie 48 apart and rows 31, while a button is 49 x 32, so neighbours overlap by
        // one pixel: the first covers x 7 to 55 and the second starts at 55.
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<QString>("type");
        // Holds the accessor, not the picture, so the picture is asked for only when a test calls
        // it.
        QTest::addColumn<PictureAccessor>("picture");
        QTest::newRow("orange cone") << &MainWindow::toolOrangeCone << "toolOrangeCone" << QPoint(7, 7) << "cone"
                                     << &Pictures::Cone_Top;
        QTest::newRow("green cone") << &MainWindow::toolGreenCone << "toolGreenCone" << QPoint(55, 7) << "marker"
                                    << &Pictures::Cone_Top_Green;
        QTest::newRow("orange pointer") << &MainWindow::toolOrangePointer << "toolOrangePointer" << QPoint(7, 38)
                                        << "pointer" << &Pictures::Cone_Pointer_Orange;
        QTest::newRow("green pointer") << &MainWindow::toolGreenPointer << "toolGreenPointer" << QPoint(55, 38)
                                       << "marker_pointer" << &Pictures::Cone_Pointer_Green;
        // The third row has the left arrow on the right and the right arrow on the left.
        QTest::newRow("left arrow") << &MainWindow::toolArrowLeft << "toolArrowLeft" << QPoint(55, 69)
                                    << "directional_left" << &Pictures::direction_left_arrow;
        QTest::newRow("right arrow") << &MainWindow::toolArrowRight << "toolArrowRight" << QPoint(7, 69)
                                     << "directional_right" << &Pictures::direction_right_arrow;
        QTest::newRow("straight arrow") << &MainWindow::toolArrow << "toolArrow" << QPoint(7, 100) << "directional"
                                        << &Pictures::direction_arrow;
    }

private slots:
    // QtTest calls this before each data row too, so objects added or a resize made by one row do
    // not reach the next.
    void init()
    {
        mWindow = testsupport::freshMainWindow();
    }

    void design()
    {
        QCOMPARE(mWindow->windowTitle(), QStringLiteral("Corvatel Map Tool"));
        QVERIFY(mWindow->isVisible());
        // Measured on the central widget, so the menu bar's height does not count.
        QCOMPARE(mWindow->centralWidget()->size(), QSize(942, 554));
        QCOMPARE(mWindow->minimumSize(), QSize(64, 64));
        QCOMPARE(mWindow->maximumSize(), QSize(32000, 32000));
        QCOMPARE(mWindow->menuBar(), static_cast<QMenuBar *>(MainMenuBar::instance()));
    }

    void toolButtons_data() { toolTable(); }
    void toolButtons()
    {
        QFETCH(ToolAccessor, tool);
        QFETCH(QString, name);
        QFETCH(QPoint, place);
        QToolButton *button = (mWindow->*tool)();
        QCOMPARE(button->objectName(), name);
        QCOMPARE(button->geometry(), QRect(place, QSize(49, 32)));
        QVERIFY(!button->icon().isNull());
        QVERIFY(button->text().isEmpty());
        QVERIFY(button->toolTip().isEmpty());
        QVERIFY(!button->isCheckable());
        QVERIFY(!button->isDown());
        // A bit test: a wider policy that includes Tab, such as Qt::StrongFocus, passes as well.
        QVERIFY(button->focusPolicy() & Qt::TabFocus);
        // Locked to the left and top edges.
        mWindow->resize(1200, 800);
        QCOMPARE(button->pos(), place);
    }

    void toolButtonAddsItsType_data() { toolTable(); }
    void toolButtonAddsItsType()
    {
        QFETCH(ToolAccessor, tool);
        QFETCH(QString, type);
        QFETCH(PictureAccessor, picture);
        ObjectContainerCanvas *canvas = mWindow->DrawingCanvas();
        // Two clicks show that a second object joins the first at the same place, neither
        // replacing nor shifting it.
        QTest::mouseClick((mWindow->*tool)(), Qt::LeftButton);
        QTest::mouseClick((mWindow->*tool)(), Qt::LeftButton);
        QCOMPARE(canvas->mCanvasObjects.size(), size_t(2));
        for (const auto &object : canvas->mCanvasObjects) {
            QCOMPARE(object->type, type);
            QCOMPARE(object->Left, int64_t(10));
            QCOMPARE(object->Top, int64_t(10));
            QVERIFY(object->Caption.isEmpty());
            QCOMPARE(object->Width(), int64_t(picture().width()));
        }
        // Compares the references, not the contents: the two objects look alike, and only the one
        // added last may be the selected one.
        QCOMPARE(canvas->SelectedObject(), canvas->mCanvasObjects.back());
        QVERIFY(mWindow->dirty());
    }

    void focusGoesThroughTheToolsInOrder()
    {
        // The third row is walked from right to left: the left arrow at x 55 comes before the
        // right arrow at x 7.
        const QList<QWidget *> order = {mWindow->toolOrangeCone(),    mWindow->toolGreenCone(),
                                        mWindow->toolOrangePointer(), mWindow->toolGreenPointer(),
                                        mWindow->toolArrowLeft(),     mWindow->toolArrowRight(),
                                        mWindow->toolArrow()};
        // Checks direct neighbours, six pairs for seven buttons, so a widget slipped in between
        // two tools fails here even if it takes no focus.
        for (int i = 1; i < order.size(); ++i)
            QCOMPARE(order[i - 1]->nextInFocusChain(), order[i]);
        QCOMPARE(mWindow->DrawingCanvas()->focusPolicy(), Qt::NoFocus);
    }

    void canvasFollowsTheWindowSize()
    {
        ObjectContainerCanvas *canvas = mWindow->DrawingCanvas();
        QCOMPARE(canvas->objectName(), QStringLiteral("DrawingCanvas"));
        // The canvas reaches one pixel past the central widget on the right and at the bottom: 113
        // + 830 = 943 against 942, and 555 against 554. The same holds after the resize below,
        // with 113 + 888 = 1001 against 1000.
        QCOMPARE(canvas->geometry(), QRect(113, 0, 830, 555));
        QVERIFY(!canvas->autoFillBackground());
        mWindow->setStoredGeometry(mWindow->storedLeft(), mWindow->storedTop(), 1000, 600);
        QCOMPARE(mWindow->centralWidget()->size(), QSize(1000, 600));
        QCOMPARE(canvas->geometry(), QRect(113, 0, 888, 601));
    }

    void opensWithAnEmptyClipboardAndAnUnchangedUntitledMap()
    {
        // The clipboard object exists from the start; an empty type, not a null reference, is what
        // tells that nothing was copied.
        QVERIFY(mWindow->copySelection);
        QVERIFY(mWindow->copySelection->type.isEmpty());
        QVERIFY(mWindow->MapFile.isEmpty());
        QVERIFY(!mWindow->dirty());
        QVERIFY(mWindow->DrawingCanvas()->mCanvasObjects.empty());
    }

    // Stored geometry counts when the width is above 100 or the left edge above 1; one of the two
    // is enough. The second row sits on both limits and fails, and the next two each pass by one
    // condition alone.
    void storedGeometryRule_data()
    {
        // The QRect only carries four numbers; width() gives back even the -200 of the last row
        // unchanged.
        QTest::addColumn<QRect>("stored"); // left, top, width, height
        QTest::addColumn<bool>("applied");
        QTest::newRow("nothing stored") << QRect(0, 0, 0, 0) << false;
        QTest::newRow("width 100, left 1") << QRect(1, 50, 100, 300) << false;
        QTest::newRow("width 101") << QRect(0, 50, 101, 300) << true;
        QTest::newRow("left 2") << QRect(2, 60, 80, 300) << true;
        QTest::newRow("negative") << QRect(-40, 60, -200, 300) << false;
    }
    void storedGeometryRule()
    {
        QFETCH(QRect, stored);
        QFETCH(bool, applied);
        // The window from init has to go first: the globals are set before instance() is asked for
        // a window, so that it opens with them.
        testsupport::resetBetweenClasses();
        Globals::MainLeft = stored.x();
        Globals::MainTop = stored.y();
        Globals::MainWidth = stored.width();
        Globals::MainHeight = stored.height();
        mWindow = MainWindow::instance();
        if (applied) {
            QCOMPARE(mWindow->storedLeft(), int64_t(stored.x()));
            QCOMPARE(mWindow->storedTop(), int64_t(stored.y()));
            // Widths this small cannot show the menu bar whole, and are held
            // up to what does (TestWindowPlaces).
            QVERIFY(mWindow->storedWidth() >= int64_t(stored.width()));
            QCOMPARE(mWindow->storedHeight(), int64_t(stored.height()));
        } else {
            // Geometry that is not applied leaves the design size.
            QCOMPARE(mWindow->centralWidget()->size(), QSize(942, 554));
        }
        // Taking over a stored place is no change to the map.
        QVERIFY(!mWindow->dirty());
    }
};

CVMAP_TEST(TestMainWindowDesign)
#include "test_mainwindowdesign.moc"
