// Opening and saving a map, loading a background picture and exporting show
// the wait cursor while they work, never while a dialog waits for the user,
// and leave no override cursor behind on any way out: done, cancelled,
// refused or failed.

#include "cursornotingdialogs.h"
#include "pixels.h"
#include "testregistry.h"
#include "testsupport.h"
#include "watchdog.h"

#include "canvas/objectcontainercanvas.h"
#include "mainwindow/mainwindow.h"
#include "mapfile/mapfiletext.h"
#include "platform/waitcursor.h"
#include "shell/mainmenubar.h"

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using Answer = Dialogs::Answer;
Q_DECLARE_METATYPE(Dialogs::Answer)

using cursorprobe::waitCursorShows;

namespace {

QImage picture(int width, int height)
{
    return pixels::solid(width, height, QColor(90, 110, 70));
}

} // namespace

class TestCommandCursor : public QObject
{
    Q_OBJECT

    MainWindow *mWindow = nullptr;
    CursorNotingDialogs mDialogs;
    std::unique_ptr<QTemporaryDir> mFolder;

    // The file a dialog hands back, made as the row names it.
    QString prepare(const QString &kind)
    {
        const QString path = mFolder->filePath(kind);
        if (kind == QLatin1String("map.cv_map")) {
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write(QByteArray::fromStdString(MapFileText::mapFileText(QStringLiteral("{}"), picture(30, 20), {})));
        } else if (kind == QLatin1String("damaged.cv_map") || kind == QLatin1String("text.png")) {
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write("{\"objects\":");
        } else if (kind == QLatin1String("site.png")) {
            picture(64, 48).save(path, "PNG");
        } else if (kind == QLatin1String("no folder")) {
            return mFolder->filePath(QStringLiteral("missing/out.file"));
        } else if (kind == QLatin1String("a folder")) {
            return mFolder->path();
        }
        return path;
    }

private slots:
    void init()
    {
        mFolder = std::make_unique<QTemporaryDir>();
        mWindow = testsupport::freshMainWindow();
        mDialogs.clear();
        mDialogs.overridden.clear();
        Dialogs::install(&mDialogs);
        QVERIFY(!QGuiApplication::overrideCursor());
    }
    void cleanup()
    {
        Dialogs::install(&testsupport::dialogs());
        mWindow->setDirty(false);
        // Leave nothing that would spoil the next row.
        cursorprobe::takeAllDown();
    }

    void everyWayOut_data()
    {
        QTest::addColumn<QString>("command");    // menu item, or "close"
        QTest::addColumn<bool>("background");    // the map has a background picture
        QTest::addColumn<bool>("changed");       // and unsaved changes
        QTest::addColumn<QString>("chosen");     // the file a dialog hands back; "" cancels
        QTest::addColumn<Answer>("answer");      // the save prompt's answer
        QTest::addColumn<int>("dialogs");        // how many dialogs the command shows
        // How often the wait cursor goes up: for the work, and again after
        // each dialog inside it for the work that follows.
        QTest::addColumn<int>("ups");
        const Answer no = Answer::No;
        QTest::newRow("open a map") << "FileOpen" << false << false << "map.cv_map" << no << 1 << 2;
        QTest::newRow("open a damaged map") << "FileOpen" << false << false << "damaged.cv_map" << no << 2 << 3;
        QTest::newRow("open a folder") << "FileOpen" << false << false << "a folder" << no << 2 << 3;
        QTest::newRow("open, dialog cancelled") << "FileOpen" << false << false << "" << no << 1 << 2;
        QTest::newRow("open, prompt cancelled") << "FileOpen" << true << true << "" << Answer::Cancel << 1 << 2;
        QTest::newRow("open, prompt No") << "FileOpen" << true << true << "map.cv_map" << no << 2 << 3;
        QTest::newRow("save") << "FileSave" << true << true << "saved.cv_map" << no << 1 << 2;
        QTest::newRow("save, cannot write") << "FileSave" << true << true << "no folder" << no << 2 << 3;
        QTest::newRow("save, no background") << "FileSave" << false << true << "saved.cv_map" << no << 1 << 2;
        QTest::newRow("save, dialog cancelled") << "FileSave" << true << true << "" << no << 1 << 2;
        QTest::newRow("background picture") << "FileLoadImage" << false << false << "site.png" << no << 1 << 2;
        // A picture that cannot be decoded is told of.
        QTest::newRow("background, not a picture") << "FileLoadImage" << false << false << "text.png" << no << 2 << 3;
        QTest::newRow("background, dialog cancelled") << "FileLoadImage" << false << false << "" << no << 1 << 2;
        QTest::newRow("export") << "FileExporttoPNG" << true << false << "map.jpg" << no << 1 << 2;
        QTest::newRow("export, cannot write") << "FileExporttoPNG" << true << false << "no folder" << no << 2 << 3;
        QTest::newRow("export, no background") << "FileExporttoPNG" << false << false << "map.jpg" << no << 1 << 2;
        QTest::newRow("export, dialog cancelled") << "FileExporttoPNG" << true << false << "" << no << 1 << 2;
        // The closing question comes before the save's own work begins.
        QTest::newRow("close, Yes saves") << "close" << true << true << "saved.cv_map" << Answer::Yes << 2 << 2;
    }
    void everyWayOut()
    {
        QFETCH(QString, command);
        QFETCH(bool, background);
        QFETCH(bool, changed);
        QFETCH(QString, chosen);
        QFETCH(Answer, answer);
        QFETCH(int, dialogs);
        QFETCH(int, ups);

        mWindow->toolOrangeCone()->click();
        if (background)
            mWindow->DrawingCanvas()->setBackdrop(picture(80, 60));
        mWindow->setDirty(changed);
        mDialogs.answers << answer;
        if (!chosen.isEmpty()) {
            mDialogs.openResults << prepare(chosen);
            mDialogs.saveResults << prepare(chosen);
        }
        bool loadedUnderWaitCursor = false;
        connect(mWindow->DrawingCanvas(), &ObjectContainerCanvas::MapLoaded, this,
                [&] { loadedUnderWaitCursor = waitCursorShows(); });
        const int shownBefore = WaitCursor::timesShown();
        // A damaged map or a folder read as a file might never end.
        const Watchdog watchdog;

        if (command == QLatin1String("close"))
            mWindow->close();
        else
            MainMenuBar::instance()->item(command)->trigger();

        QCOMPARE(mDialogs.overridden, QList<bool>(dialogs, false));
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(WaitCursor::timesShown() - shownBefore, ups);
        if (chosen == QLatin1String("map.cv_map") && command == QLatin1String("FileOpen"))
            QVERIFY(loadedUnderWaitCursor);
    }
};

CVMAP_TEST(TestCommandCursor)
#include "test_commandcursor.moc"
