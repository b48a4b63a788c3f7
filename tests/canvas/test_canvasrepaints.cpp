// The canvas repaints at each drag step that moves an object and when the
// map gets a new background.

#include "paintcounter.h"
#include "scripteddialogs.h"
#include "testregistry.h"
#include "testsupport.h"

#include "canvas/objectcontainercanvas.h"
#include "mainwindow/mainwindow.h"

#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

class TestCanvasRepaints : public QObject
{
    Q_OBJECT

    MainWindow *mWindow = nullptr;
    // Fetched again in init(), which Qt Test runs before each test function, so no test draws on
    // the canvas of an earlier window.
    ObjectContainerCanvas *mCanvas = nullptr;

private slots:
    void init()
    {
        mWindow = testsupport::freshMainWindow();
        mCanvas = mWindow->DrawingCanvas();
    }
    void cleanupTestCase() { testsupport::resetBetweenClasses(); }

    void eachDragStepRepaints()
    {
        mWindow->toolOrangeCone()->click();
        // New objects go to the back of the list, so this is the cone just added.
        const CanvasObjectRef cone = mCanvas->mCanvasObjects.back();
        PaintCounter paints(mCanvas);
        QTest::mousePress(mCanvas, Qt::LeftButton, {}, QPoint(30, 30));
        // The first step only measures where the cone was taken.
        QTest::mouseMove(mCanvas, QPoint(31, 30));
        for (int step = 1; step <= 5; ++step) {
            // Draws what the previous step left pending and zeroes the count, so a paint counted
            // below can only come from this step.
            paints.settle();
            const int64_t left = cone->Left;
            QTest::mouseMove(mCanvas, QPoint(31 + 7 * step, 30 + 3 * step));
            // The cone must really have moved, or the repaint check would say nothing about
            // dragging. The last step ends at (31 + 35, 30 + 15) = (66, 45), where the button is
            // released.
            QVERIFY(cone->Left != left);
            QVERIFY2(paints.paintsAfterEvents() > 0, qPrintable(QStringLiteral("step %1").arg(step)));
        }
        QTest::mouseRelease(mCanvas, Qt::LeftButton, {}, QPoint(66, 45));
    }

    void aNewBackgroundRepaints()
    {
        QTemporaryDir folder;
        QImage photo(64, 48, QImage::Format_RGB32);
        photo.fill(Qt::darkGreen);
        const QString file = folder.filePath(QStringLiteral("site.png"));
        QVERIFY(photo.save(file));
        PaintCounter paints(mCanvas);
        paints.settle();
        // Queued before the command runs, since the scripted file dialog takes its answer from
        // here.
        testsupport::dialogs().openResults << file;

        testsupport::choose("FileLoadImage");

        // Shows that the picture was loaded, so the paint counted next is not that of a failed
        // load.
        QVERIFY(mCanvas->hasBackdrop());
        QVERIFY(paints.paintsAfterEvents() > 0);
    }
};

CVMAP_TEST(TestCanvasRepaints)
#include "test_canvasrepaints.moc"
