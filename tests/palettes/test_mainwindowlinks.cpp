// Where the main window and its menus reach the tool windows: the windows of
// the last run shown on opening and closed (with their show-on-open flags)
// on closing, New Map's reset, Open's refresh, the Window items and
// Help > About.

#include "scripteddialogs.h"
#include "testregistry.h"
#include "testsupport.h"
#include "watchdog.h"

#include "palettes/captionedit.h"
#include "palettes/wabout.h"
#include "palettes/wgrid.h"
#include "palettes/wobjectsize.h"
#include "palettes/wrotatetool.h"
#include "palettetesting.h"
#include "shell/globals.h"
#include "shell/mainmenubar.h"
#include "widgets/limitedlineedit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QSlider>
#include <QTemporaryDir>

using namespace palettetesting;

namespace {

// Runs the main window's links to its tool windows through the real menu actions, which this
// helper triggers by item name; the name must exist, as the result is used without a check. Each
// test decides when the main window is built, because the first MainWindow::instance() call reads
// the show-on-open flags. Triggering an item runs its whole course, dialogs included, before
// returning, so scripted answers and file names are queued beforehand. The outcome is read from
// the windows' existing() pointers, the Globals flags and the recorded show and close events.
void choose(const char *item)
{
    MainMenuBar::instance()->item(QString::fromUtf8(item))->trigger();
}

// Records the titles of the tool windows as they are shown or closed.
class WindowEvents : public QObject
{
public:
    // Installed on the application object, the filter sees events for every widget, including
    // windows that do not exist yet. It has to be constructed before the step it is to record.
    explicit WindowEvents(QEvent::Type type) : mType(type) { qApp->installEventFilter(this); }
    ~WindowEvents() override { qApp->removeEventFilter(this); }
    QStringList titles;

    bool eventFilter(QObject *object, QEvent *event) override
    {
        // The filter receives events for all kinds of objects, so the cast keeps tool windows
        // only. The main window's own show or close is therefore not in the list.
        if (event->type() == mType && qobject_cast<ToolWindow *>(object))
            titles << static_cast<QWidget *>(object)->windowTitle();
        // Returning false lets the event go on to its window; true would swallow it and the window
        // would never handle its show or close.
        return false;
    }

private:
    QEvent::Type mType;
};

// Must be called before the main window is built if the windows are to appear with it.
void setAllShowOnOpen(bool value)
{
    Globals::showCaptionOnOpen = Globals::showGridOnOpen = Globals::showRotateOnOpen =
        Globals::showSizeOnOpen = value;
}

} // namespace

// Two sets of flags are at play. The open flags say whether a window is up now and drop when it
// closes; the show-on-open flags carry that state over to the next run and are also consulted by
// File > Open.
class TestMainWindowLinks : public QObject
{
    Q_OBJECT

    ScriptedDialogs &dialogs() { return testsupport::dialogs(); }

private slots:
    void init()
    {
        // Resets without relying on a main window being there, so that a test can still set flags
        // or install a recorder before building one.
        testsupport::resetBetweenClasses();
    }

    void openingShowsTheWindowsOfTheLastRunInOrder()
    {
        setAllShowOnOpen(true);
        WindowEvents shown(QEvent::Show);

        MainWindow *main = MainWindow::instance();

        QCOMPARE(shown.titles, QStringList({"Caption", "Grid", "Rotate", "Object Size"}));
        QVERIFY(Globals::wCaptionEditOpen && Globals::showGridWindow && Globals::rotateWindowOpen &&
                Globals::objectSizeWindow);
        // The Grid window's loading marked the map changed; opening ends
        // with it unchanged.
        QCOMPARE(main->DrawingCanvas()->gridSteps, int64_t(50));
        QVERIFY(!main->dirty());
    }

    void openingShowsOnlyTheFlaggedWindows()
    {
        Globals::showRotateOnOpen = true;
        MainWindow::instance();
        QVERIFY(wRotateTool::existing());
        QVERIFY(!CaptionEdit::existing() && !wGrid::existing() && !wObjectSize::existing());
    }

    // The windows are opened in an order that matches neither the expected closing order nor its
    // reverse, so the titles prove a fixed sequence. That sequence also differs from the one used
    // for showing them.
    void closingClosesTheOpenWindowsInOrderAndKeepsTheFlags()
    {
        MainWindow *main = MainWindow::instance();
        wObjectSize::instance();
        wGrid::instance();
        CaptionEdit::instance();
        wRotateTool::instance();
        WindowEvents closed(QEvent::Close);

        // With no unsaved change, close() has no question to ask and no answer needs to be queued.
        main->setDirty(false);
        QVERIFY(main->close());

        QCOMPARE(closed.titles, QStringList({"Rotate", "Grid", "Caption", "Object Size"}));
        // The show-on-open flags end up true although the open flags are already false. They have
        // to be taken from each window before it closes, or they would all be cleared.
        QVERIFY(Globals::showRotateOnOpen && Globals::showGridOnOpen && Globals::showCaptionOnOpen &&
                Globals::showSizeOnOpen);
        QVERIFY(!Globals::rotateWindowOpen && !Globals::showGridWindow && !Globals::wCaptionEditOpen &&
                !Globals::objectSizeWindow);
        QCOMPARE(Globals::wGridHeight, int64_t(292));
    }

    void closingClearsTheFlagsOfClosedWindows()
    {
        setAllShowOnOpen(true);
        MainWindow *main = MainWindow::instance();
        // All four windows came up with the main window, so instance() returns the one already
        // open. Closing it by hand makes its show-on-open flag, still true from the start, out of
        // date until the main window closes.
        CaptionEdit::instance()->close();
        wObjectSize::instance()->close();
        main->setDirty(false);
        main->close();
        QVERIFY(Globals::showGridOnOpen && Globals::showRotateOnOpen);
        QVERIFY(!Globals::showCaptionOnOpen && !Globals::showSizeOnOpen);
    }

    // The tool windows close before the question is answered, and Cancel does not bring them back.
    // The Grid flag is nevertheless set, so the window counts as open for the next run.
    void cancelAtTheExitQuestionLeavesTheToolWindowsClosed()
    {
        MainWindow *main = MainWindow::instance();
        wGrid::instance();
        main->DrawingCanvas()->setBackdrop(QImage(8, 8, QImage::Format_RGB32));
        main->setDirty(true);
        dialogs().answers << Dialogs::Answer::Cancel;

        QVERIFY(!main->close());

        QVERIFY(main->isVisible());
        QVERIFY(!wGrid::existing());
        QVERIFY(Globals::showGridOnOpen);
        // Leaves nothing unsaved, so a later close of this window does not ask a question that has
        // no scripted answer.
        main->setDirty(false);
    }

    void newMapResetsTheOpenGridWindow()
    {
        MainWindow *main = MainWindow::instance();
        wGrid *grid = wGrid::instance();
        grid->dbGrid()->setChecked(true);
        grid->slGridSize()->setValue(120);
        grid->slGridHorzontal()->setValue(33);
        typeInto(grid->tfGateWidth(), QStringLiteral("44"));
        // The edits above marked the map changed, and New Map would ask about that first.
        main->setDirty(false);

        choose("FileNewMap");

        QVERIFY(!Globals::ShowGrid());
        QCOMPARE(Globals::GridHorzontal(), int64_t(1));
        QCOMPARE(Globals::GridSize(), int64_t(10));
        QCOMPARE(Globals::GridHorizMax(), int64_t(10));
        QCOMPARE(Globals::GateDivWidth(), int64_t(50));
        QCOMPARE(Globals::GateWidth(), int64_t(15));
        QCOMPARE(Globals::SlalomWidth(), int64_t(25));
        QCOMPARE(main->DrawingCanvas()->gridSteps, int64_t(10));
        // The reset moves controls whose handlers mark the map changed, so the flag has to be
        // cleared after the reset, not before it.
        QVERIFY(!main->dirty());
    }

    // The grid settings are reset through the open window. With it closed, New Map leaves 120, 44
    // and the shown grid as they were.
    void newMapWithTheGridWindowClosedKeepsTheSettings()
    {
        MainWindow *main = MainWindow::instance();
        Globals::setGridSize(120);
        Globals::setGateWidth(44);
        Globals::setShowGrid(true);
        choose("FileNewMap");
        QVERIFY(!wGrid::existing());
        QCOMPARE(Globals::GridSize(), int64_t(120));
        QCOMPARE(Globals::GateWidth(), int64_t(44));
        QVERIFY(Globals::ShowGrid());
        QVERIFY(!main->dirty());
    }

    void newMapResetsTheObjectSizeCaptionAndRotateWindows()
    {
        MainWindow *main = MainWindow::instance();
        CanvasObjectRef cone = addSelectedCone(QStringLiteral("Gate"), 2.0);
        wObjectSize *sizes = wObjectSize::instance();
        CaptionEdit *caption = CaptionEdit::instance();
        wRotateTool *rotate = wRotateTool::instance();
        sizes->slConeSize()->setValue(40);
        QCOMPARE(caption->tfCaption()->text(), QStringLiteral("Gate"));
        // The rotate slider counts in tenths: a rotation of 2.0 stands at 20.
        QCOMPARE(rotate->Slider1()->value(), 20);
        main->setDirty(false);

        choose("FileNewMap");

        QCOMPARE(sizes->slConeSize()->value(), 100);
        QCOMPARE(caption->tfCaption()->text(), QString());
        QCOMPARE(rotate->Slider1()->value(), 0);
        // The controls are emptied without writing into the object they were showing. The cone
        // keeps its caption and its rotation of 2.0 even though the field is blank and the slider
        // is at 0.
        QCOMPARE(cone->Caption, QStringLiteral("Gate"));
        QCOMPARE(cone->rotation, 2.0);
        QVERIFY(!main->dirty());
    }

    void openRefreshesTheGridWindowByItsShowOnOpenFlag()
    {
        // The map is read through the reader's read loops, which must end.
        const Watchdog watchdog;
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("course.cv_map"));
        MainWindow *main = MainWindow::instance();
        main->DrawingCanvas()->setBackdrop(QImage(8, 8, QImage::Format_RGB32));
        Globals::setGridSize(70);
        Globals::setGateWidth(33);
        dialogs().saveResults << file;
        choose("FileSave");
        // The settings are moved away from the saved 70 and 33, so that finding those numbers
        // later proves they came from the file.
        Globals::setGridSize(50);
        Globals::setGateWidth(15);

        // Flag set, window closed: Open opens it with the map's settings.
        Globals::showGridOnOpen = true;
        dialogs().openResults << file;
        choose("FileOpen");

        QVERIFY(wGrid::existing());
        QCOMPARE(wGrid::existing()->slGridSize()->value(), 70);
        QCOMPARE(wGrid::existing()->tfGateWidth()->text(), QStringLiteral("33"));
        QCOMPARE(main->DrawingCanvas()->gridSteps, int64_t(70));
        QVERIFY(!main->dirty());

        // Flag clear: the open window is not refreshed.
        Globals::showGridOnOpen = false;
        typeInto(wGrid::existing()->tfGateWidth(), QStringLiteral("15"));
        // The typed width is a change of the map: Open asks first.
        QVERIFY(main->dirty());
        // No means the change is dropped and Open goes on to the file dialog, so an answer and a
        // file name are both needed.
        dialogs().answers << Dialogs::Answer::No;
        dialogs().openResults << file;
        choose("FileOpen");
        QCOMPARE(Globals::GateWidth(), int64_t(33));
        // The setting is 33 again while the field still shows 15: loading a gate width does not
        // reach the open window by itself, only the refresh does that.
        QCOMPARE(wGrid::existing()->tfGateWidth()->text(), QStringLiteral("15"));
    }

    // No file name is queued, so the dialog ends as cancelled, and the refresh runs regardless.
    // The flag is set after the main window is built, so it must be Open that brings the Object
    // Size window up, with the cone size of 40.
    void openWithTheDialogCancelledRefreshesAllTheSame()
    {
        MainWindow::instance();
        Globals::ConeSize = 40;
        Globals::showSizeOnOpen = true;
        choose("FileOpen");
        QVERIFY(wObjectSize::existing());
        QCOMPARE(wObjectSize::existing()->slConeSize()->value(), 40);
        QVERIFY(!wGrid::existing());
    }

    void theWindowItemsShowAndNeverClose_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("title");
        QTest::newRow("Caption") << "WindowCaption" << "Caption";
        QTest::newRow("Grid") << "WindowGrid" << "Grid";
        QTest::newRow("Rotate") << "WindowRotate" << "Rotate";
        QTest::newRow("Object Size") << "WindowObjectSize" << "Object Size";
    }

    void theWindowItemsShowAndNeverClose()
    {
        QFETCH(QString, item);
        QFETCH(QString, title);
        MainWindow *main = MainWindow::instance();
        main->setDirty(false);
        // Looks the window up by title among the visible top-level widgets, so one search serves
        // all four rows and a hidden window does not count.
        auto openWindow = [&]() -> QWidget * {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (qobject_cast<ToolWindow *>(widget) && widget->isVisible() && widget->windowTitle() == title)
                    return widget;
            return nullptr;
        };
        QVERIFY(!openWindow());
        // The temporary byte array lives until the end of this statement, so the pointer stays
        // valid for the whole call.
        choose(item.toLatin1().constData());
        QWidget *first = openWindow();
        QVERIFY(first);
        choose(item.toLatin1().constData());
        // The same pointer means that the second choice neither closed the window nor replaced it.
        QCOMPARE(openWindow(), first);
    }

    void helpAboutShowsTheBoxModally()
    {
        MainWindow::instance();
        QString version;
        // Called while the box is up. The text is copied out here because the box need not exist
        // any more once the menu item returns.
        dialogs().onModal = [&](QWidget *window) {
            if (auto *box = qobject_cast<wAbout *>(window))
                version = box->Label1()->text();
        };
        choose("HelpAbout");
        QCOMPARE(dialogs().modalRuns, 1);
        QCOMPARE(version, QStringLiteral("Corvatel Map Tool Version 1.1.0"));
    }
};

CVMAP_TEST(TestMainWindowLinks)
#include "test_mainwindowlinks.moc"
