// Where and how large the main window opens: at its stored place while its
// title bar can be reached, otherwise on the screen; at its stored size
// while that fits the screen, frame included, and shows the menu bar and
// the tool buttons whole, otherwise held between the two.

#include "testregistry.h"
#include "testsupport.h"

#include "mainwindow/mainwindow.h"
#include "shell/globals.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QToolButton>

namespace {

QRect availableArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The main window as it opens with this geometry stored: left, top, width
// and height.
MainWindow *openedWithStored(const QRect &stored)
{
    testsupport::resetBetweenClasses();
    Globals::MainLeft = stored.x();
    Globals::MainTop = stored.y();
    Globals::MainWidth = stored.width();
    Globals::MainHeight = stored.height();
    return MainWindow::instance();
}

} // namespace

class TestWindowPlaces : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { testsupport::resetBetweenClasses(); }

    void aStoredPlaceOffTheScreen_data()
    {
        QTest::addColumn<QPoint>("stored");
        QTest::addColumn<bool>("kept");
        QTest::newRow("on the screen") << QPoint(30, 40) << true;
        QTest::newRow("half off the left edge") << QPoint(-300, 40) << true;
        QTest::newRow("far left") << QPoint(-5000, 40) << false;
        QTest::newRow("above") << QPoint(30, -3000) << false;
        QTest::newRow("far right and below") << QPoint(20000, 20000) << false;
        QTest::newRow("damaged, beyond any screen scale") << QPoint(-2000000000, 2000000000) << false;
    }
    void aStoredPlaceOffTheScreen()
    {
        QFETCH(QPoint, stored);
        QFETCH(bool, kept);
        MainWindow *window = openedWithStored(QRect(stored, QSize(600, 400)));
        QVERIFY(window->isVisible());
        QCOMPARE(window->storedWidth(), int64_t(600));
        QCOMPARE(window->storedHeight(), int64_t(400));
        if (kept) {
            QCOMPARE(window->pos(), stored);
        } else {
            QVERIFY2(availableArea().contains(window->frameGeometry()),
                     qPrintable(QStringLiteral("at %1,%2").arg(window->x()).arg(window->y())));
        }
    }

    void aStoredSizeFitsTheScreen_data()
    {
        QTest::addColumn<QRect>("stored"); // left, top, width, height
        QTest::addColumn<bool>("kept");
        QTest::newRow("a size that fits") << QRect(30, 40, 600, 400) << true;
        QTest::newRow("no size at all") << QRect(100, 100, 0, 0) << false;
        QTest::newRow("too small for the tool buttons") << QRect(100, 100, 101, 60) << false;
        QTest::newRow("larger than any screen") << QRect(100, 100, 100000, 100000) << false;
        QTest::newRow("the screen's own size, as a maximised window leaves it")
            << QRect(availableArea().topLeft(), availableArea().size()) << false;
    }
    void aStoredSizeFitsTheScreen()
    {
        QFETCH(QRect, stored);
        QFETCH(bool, kept);
        MainWindow *window = openedWithStored(stored);
        QVERIFY(window->isVisible());
        const QRect frame = window->frameGeometry();
        if (kept) {
            QCOMPARE(window->pos(), stored.topLeft());
            QCOMPARE(window->storedWidth(), int64_t(stored.width()));
            QCOMPARE(window->storedHeight(), int64_t(stored.height()));
        }
        QVERIFY2(availableArea().contains(frame), qPrintable(QStringLiteral("frame at %1,%2, %3 x %4")
                                                                 .arg(frame.x()).arg(frame.y())
                                                                 .arg(frame.width()).arg(frame.height())));
        // Whatever size it was given, the menu bar and the tool buttons show
        // whole.
        QVERIFY(window->menuBar()->width() >= window->menuBar()->sizeHint().width());
        for (const QToolButton *tool : {window->toolOrangeCone(), window->toolGreenCone(), window->toolOrangePointer(),
                                        window->toolGreenPointer(), window->toolArrowLeft(), window->toolArrowRight(),
                                        window->toolArrow()})
            QVERIFY2(window->centralWidget()->rect().contains(tool->geometry()), qPrintable(tool->objectName()));
    }
};

CVMAP_TEST(TestWindowPlaces)
#include "test_windowplaces.moc"
