// Start-up's order: the preference file is read before the main window
// opens, and the main window is the only window start-up shows.

#include "testregistry.h"
#include "testsupport.h"

#include "app/startup.h"
#include "canvas/objectcontainercanvas.h"
#include "mainwindow/mainwindow.h"
#include "platform/scripteddialogs.h"
#include "shell/app.h"
#include "shell/globals.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTimer>

Q_DECLARE_METATYPE(Dialogs::Answer)

class TestStartup : public QObject
{
    Q_OBJECT

    // A fresh main window with a changed map that has a background, so
    // closing asks first; no preference file yet.
    static MainWindow *changedMapWithoutPreferences()
    {
        QFile::remove(Globals::prefsFilePath());
        MainWindow *window = testsupport::freshMainWindow();
        QImage background(20, 20, QImage::Format_RGB32);
        background.fill(Qt::gray);
        window->DrawingCanvas()->setBackdrop(background);
        window->setDirty(true);
        return window;
    }

private slots:
    void init() { testsupport::resetBetweenClasses(); }
    void cleanupTestCase() { testsupport::resetBetweenClasses(); }

    void versionData()
    {
        const App::Version &version = App::instance()->version();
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
        bool writtenWhileRunning = false;
        QTimer later;
        later.setSingleShot(true);
        later.setInterval(200);
        connect(&later, &QTimer::timeout, this, [&] {
            stillRunning = true;
            writtenWhileRunning = QFile::exists(Globals::prefsFilePath());
            QCoreApplication::exit(0);
        });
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

    void closeWritesThePreferenceFile()
    {
        QFile::remove(Globals::prefsFilePath());
        Globals::MainWidth = 812;
        App::instance()->Close();
        QFile file(Globals::prefsFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("{\"MainWidth\":812,"));
    }
};

CVMAP_TEST(TestStartup)
#include "test_startup.moc"
