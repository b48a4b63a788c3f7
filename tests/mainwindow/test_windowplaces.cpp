// Where the main window opens: at its stored place while its title bar can
// be reached, otherwise on the screen.

#include "testregistry.h"
#include "testsupport.h"

#include "mainwindow/mainwindow.h"
#include "shell/globals.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

// Stores a place and size in the globals, opens the main window and checks where it appears. A
// place that leaves part of the window within reach must be kept to the pixel, while one out of
// reach must give way to a spot fully on the primary screen. The order matters: reset first, then
// the globals, then MainWindow::instance(), which opens the window from them.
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
        // With the width of 600 set below, the window runs from -300 to 300, so half of its title
        // bar can still be grabbed.
        QTest::newRow("half off the left edge") << QPoint(-300, 40) << true;
        // Even the right edge, at -5000 + 600 = -4400, is far off the screen.
        QTest::newRow("far left") << QPoint(-5000, 40) << false;
        QTest::newRow("above") << QPoint(30, -3000) << false;
        QTest::newRow("far right and below") << QPoint(20000, 20000) << false;
        // Both numbers fit a 32-bit int, but their difference of 4000000000 does not, so careless
        // arithmetic on the place would overflow.
        QTest::newRow("damaged, beyond any screen scale") << QPoint(-2000000000, 2000000000) << false;
    }
    void aStoredPlaceOffTheScreen()
    {
        QFETCH(QPoint, stored);
        QFETCH(bool, kept);
        testsupport::resetBetweenClasses();
        Globals::MainLeft = stored.x();
        Globals::MainTop = stored.y();
        Globals::MainWidth = 600;
        Globals::MainHeight = 400;
        MainWindow *window = MainWindow::instance();
        QVERIFY(window->isVisible());
        // The stored size has to survive in every row, also when the place is replaced.
        QCOMPARE(window->storedWidth(), int64_t(600));
        QCOMPARE(window->storedHeight(), int64_t(400));
        if (kept) {
            QCOMPARE(window->pos(), stored);
        } else {
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            // frameGeometry() includes the title bar and borders, so the whole window has to fit,
            // not just its contents.
            QVERIFY2(screen.contains(window->frameGeometry()),
                     qPrintable(QStringLiteral("at %1,%2").arg(window->x()).arg(window->y())));
        }
    }
};

CVMAP_TEST(TestWindowPlaces)
#include "test_windowplaces.moc"
