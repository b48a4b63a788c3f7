// Start-up's order: the preference file is read before the main window
// opens, and the main window is the only window start-up shows.

#include "scripteddialogs.h"
#include "testregistry.h"
#include "testsupport.h"
#include "watchdog.h"

#include "app/startup.h"
#include "canvas/objectcontainercanvas.h"
#include "mainwindow/mainwindow.h"
#include "shell/app.h"
#include "shell/globals.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QTest>
#include <QTimer>
#include <QWindow>

// Lets the enum travel through QVariant, as the answer column of a data table needs.
Q_DECLARE_METATYPE(Dialogs::Answer)

class TestStartup : public QObject
{
    Q_OBJECT

    // A fresh main window with a changed map that has a background, so
    // closing asks first; no preference file yet.
    static MainWindow *changedMapWithoutPreferences()
    {
        // Removed first, so that a file found later proves that the quit under test wrote it.
        QFile::remove(Globals::prefsFilePath());
        MainWindow *window = testsupport::freshMainWindow();
        QImage background(20, 20, QImage::Format_RGB32);
        background.fill(Qt::gray);
        window->DrawingCanvas()->setBackdrop(background);
        window->setDirty(true);
        return window;
    }

private slots:
    // Runs before each test function and each data row; the call in cleanupTestCase() comes once,
    // after the last test.
    void init() { testsupport::resetBetweenClasses(); }
    void cleanupTestCase() { testsupport::resetBetweenClasses(); }

    void versionData()
    {
        const App::Version &version = App::instance()->version();
        // The text carries only the first three numbers, 1, 1 and 0; nonRelease and stage are
        // checked as fields alone. A new version number has to be entered in both places.
        QCOMPARE(App::instance()->versionText(), QStringLiteral("1.1.0"));
        QCOMPARE(version.major, 1);
        QCOMPARE(version.minor, 1);
        QCOMPARE(version.fix, 0);
        QCOMPARE(version.nonRelease, 27);
        QCOMPARE(version.stage, 3);
        QCOMPARE(version.packageInfo, QStringLiteral("Corvatel Map Tool"));
    }

    void preferencesAreReadBeforeTheMainWindowOpens()
    {
        // The preference file is read through a read loop, which must end.
        const Watchdog watchdog;
        Globals::ConfirmPrefFolder();
        QFile file(Globals::prefsFilePath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("{\"MainWidth\":700,\"MainHeight\":400,\"MainTop\":60,\"MainLeft\":80,"
                   "\"CaptionWidth\":0,\"GridWidth\":0,\"RotateWidth\":0,\"SizeWidth\":0,"
                   "\"showCaptionOnOpen\":false,\"showGridOnOpen\":false,"
                   "\"showRotateOnOpen\":false,\"showSizeOnOpen\":false}");
        file.close();

        App::instance()->Open();
        Startup::LateStartup();
        MainWindow *window = MainWindow::existing();
        QVERIFY(window);
        QCOMPARE(window->storedWidth(), int64_t(700));
        QCOMPARE(window->storedHeight(), int64_t(400));
        QVERIFY(window->isVisible());
        QVERIFY(!window->dirty());

        int shown = 0;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->isVisible())
                ++shown;
        QCOMPARE(shown, 1);
    }

    // Without a file the window opens at 942 by 554, and the empty notice list shows that the
    // missing file is not reported to the user.
    void firstStartWithoutPreferences()
    {
        QFile::remove(Globals::prefsFilePath());
        App::instance()->Open();
        Startup::LateStartup();
        MainWindow *window = MainWindow::existing();
        QCOMPARE(window->storedWidth(), int64_t(942));
        QCOMPARE(window->storedHeight(), int64_t(554));
        QVERIFY(testsupport::dialogs().notices.isEmpty());
    }

    void aVetoedQuitKeepsTheWindowAndWritesNothing()
    {
        MainWindow *window = changedMapWithoutPreferences();
        // The answer has to be queued before the quit, which asks its question at once.
        testsupport::dialogs().answers << Dialogs::Answer::Cancel;
        Startup::StandardQuit();
        QCOMPARE(testsupport::dialogs().questions.size(), 1);
        QVERIFY(window->isVisible());
        QVERIFY(!QFile::exists(Globals::prefsFilePath()));
    }

    // File > Quit inside the running event loop, as the user quits: the
    // main window may keep itself open, and only a quit that goes ahead
    // writes the preference file.
    void quittingWritesThePreferenceFileUnlessVetoed_data()
    {
        QTest::addColumn<Dialogs::Answer>("answer");
        QTest::addColumn<bool>("quits");
        QTest::newRow("Cancel keeps the editor running") << Dialogs::Answer::Cancel << false;
        QTest::newRow("No quits") << Dialogs::Answer::No << true;
    }
    void quittingWritesThePreferenceFileUnlessVetoed()
    {
        QFETCH(Dialogs::Answer, answer);
        QFETCH(bool, quits);
        MainWindow *window = changedMapWithoutPreferences();
        testsupport::dialogs().answers << answer;

        // A moment after File > Quit the editor should still run when the
        // quit was vetoed; then the loop is ended by hand.
        bool stillRunning = false;
        // Sampled before the loop is ended by hand, so a file written while the loop shuts down is
        // not held against the veto.
        bool writtenWhileRunning = false;
        QTimer later;
        later.setSingleShot(true);
        later.setInterval(200);
        connect(&later, &QTimer::timeout, this, [&] {
            stillRunning = true;
            writtenWhileRunning = QFile::exists(Globals::prefsFilePath());
            QCoreApplication::exit(0);
        });
        // Fires only once App::exec() runs the loop, so the quit happens inside it. When the quit
        // goes ahead, the loop ends before the 200 milliseconds are up and stillRunning stays
        // false.
        QTimer::singleShot(0, this, [] { testsupport::choose("FileQuit"); });
        later.start();
        App::exec();
        later.stop();

        QCOMPARE(testsupport::dialogs().questions.size(), 1);
        QCOMPARE(stillRunning, !quits);
        if (quits) {
            QVERIFY(QFile::exists(Globals::prefsFilePath()));
        } else {
            QVERIFY(!writtenWhileRunning);
            QVERIFY(window->isVisible());
        }
    }

    void theWindowsShowTheDesktopEntrysIcon()
    {
        Startup::giveDesktopIdentity();
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("com.halvorix.CorvatelMapTool"));
        MainWindow *window = testsupport::freshMainWindow();
        // The icon is read from the native window, which exists only after the window has been
        // created.
        QVERIFY(window->windowHandle());
        const QIcon icon = window->windowHandle()->icon();
        QCOMPARE(icon.availableSizes(), (QList<QSize>{{48, 48}, {64, 64}}));
        // Each size is the drawn cone: the dark open tip in the middle of an
        // orange body, on a transparent corner.
        for (int size : {48, 64}) {
            const QImage drawn = icon.pixmap(QSize(size, size)).toImage();
            QCOMPARE(drawn.size(), QSize(size, size));
            const QColor tip = drawn.pixelColor(size / 2, size / 2);
            QVERIFY2(tip.lightness() < 60, qPrintable(tip.name()));
            // The multiplication comes first, so the integer division loses little: size 48
            // samples 13 pixels below the centre, at row 37, and size 64 samples 17 below, at row
            // 49.
            const QColor body = drawn.pixelColor(size / 2, size / 2 + size * 13 / 48);
            QVERIFY2(body.red() > 150 && body.green() < body.red() - 60 && body.blue() < 60, qPrintable(body.name()));
            QCOMPARE(drawn.pixelColor(0, 0).alpha(), 0);
        }
    }

    void closeWritesThePreferenceFile()
    {
        QFile::remove(Globals::prefsFilePath());
        Globals::MainWidth = 812;
        App::instance()->Close();
        QFile file(Globals::prefsFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // MainWidth is the first member the writer adds, so the text must start with it.
        QVERIFY(file.readAll().startsWith("{\"MainWidth\":812,"));
    }
};

CVMAP_TEST(TestStartup)
#include "test_startup.moc"
