// The window system the editor starts on: X whenever there is an X display
// (also under Wayland, where windows could not be put back in their
// places), unless the user chose one.

#include "testregistry.h"

#include "app/platformchoice.h"

#include <QTest>

// Tests the rule on given values through a table, and separately the reading of those values from
// the environment.
class TestPlatformChoice : public QObject
{
    Q_OBJECT

private slots:
    // An empty expected value means that no platform is imposed. It is expected both when the user
    // named a platform and when there is no display to use.
    void platformFor_data()
    {
        QTest::addColumn<QByteArray>("qpaPlatform");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("Wayland desktop with XWayland") << QByteArray() << QByteArray(":0") << QByteArray("xcb");
        QTest::newRow("X desktop") << QByteArray() << QByteArray(":1") << QByteArray("xcb");
        QTest::newRow("remote X display") << QByteArray() << QByteArray("host:10.0") << QByteArray("xcb");
        QTest::newRow("Wayland without X: Qt chooses") << QByteArray() << QByteArray() << QByteArray();
        QTest::newRow("user chose Wayland") << QByteArray("wayland") << QByteArray(":0") << QByteArray();
        QTest::newRow("user chose offscreen") << QByteArray("offscreen") << QByteArray(":0") << QByteArray();
        // The user's xcb is not repeated in the answer, since a choice already made needs none.
        QTest::newRow("user chose without a display") << QByteArray("xcb") << QByteArray() << QByteArray();
        // Qt itself treats QT_QPA_PLATFORM= as unset.
        QTest::newRow("empty choice is none") << QByteArray("") << QByteArray(":0") << QByteArray("xcb");
    }
    void platformFor()
    {
        QFETCH(QByteArray, qpaPlatform);
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, expected);
        QCOMPARE(PlatformChoice::platformFor({qpaPlatform, display}), expected);
    }

    // The two variables are changed for the whole process, so they are put back before the
    // comparisons: a failing QCOMPARE returns at once and would otherwise leave them changed for
    // later tests.
    void currentReadsTheProcessEnvironment()
    {
        const QByteArray savedPlatform = qgetenv("QT_QPA_PLATFORM");
        const QByteArray savedDisplay = qgetenv("DISPLAY");
        qputenv("QT_QPA_PLATFORM", "minimal");
        qputenv("DISPLAY", ":42");
        const PlatformChoice::Environment seen = PlatformChoice::current();
        // If the variable was unset before, this writes it back as empty, which Qt treats alike;
        // DISPLAY is removed instead.
        qputenv("QT_QPA_PLATFORM", savedPlatform);
        if (savedDisplay.isNull())
            qunsetenv("DISPLAY");
        else
            qputenv("DISPLAY", savedDisplay);
        QCOMPARE(seen.qpaPlatform, QByteArray("minimal"));
        QCOMPARE(seen.display, QByteArray(":42"));
    }
};

CVMAP_TEST(TestPlatformChoice)
#include "test_platformchoice.moc"
