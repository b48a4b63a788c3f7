// The canvas's context menu: on an object "Edit Caption", Cut and Copy; on
// empty space "Paste" at the click point.

#include "scripteddialogs.h"
#include "testregistry.h"
#include "testsupport.h"

#include "canvas/objectcontainercanvas.h"
#include "mainwindow/mainwindow.h"
#include "shell/mainmenubar.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// Also notes each entry's name and shortcut.
class RecordingDialogs : public ScriptedDialogs
{
public:
    // The entries are noted before the base class gets the menu, so the list is complete whatever
    // choice is scripted. The base's result is returned unchanged, so the canvas acts as it would
    // without the recording.
    QAction *popupMenu(QMenu *menu, const QPoint &globalPos) override
    {
        for (QAction *action : menu->actions())
            entries << qMakePair(action->objectName(), action->shortcut());
        return ScriptedDialogs::popupMenu(menu, globalPos);
    }
    // Names and shortcuts are held by value, so they can be compared after the menu and its
    // actions are gone.
    QList<QPair<QString, QKeySequence>> entries;
};

} // namespace

// Each test fires a context click and then reads the result from three places: the scripted
// dialogs (which menus were shown), the canvas (objects and selection) and the main window
// (clipboard and dirty flag).
class TestCanvasContextMenu : public QObject
{
    Q_OBJECT

    MainWindow *mWindow = nullptr;
    ObjectContainerCanvas *mCanvas = nullptr;
    // After init() mCone has its top-left corner at (100, 100). mOther is at Left 300 and keeps
    // the Top the canvas gave it.
    CanvasObjectRef mCone, mOther;
    ScriptedDialogs &dialogs() { return testsupport::dialogs(); }

    void contextClick(QPoint at)
    {
        // The event carries the point twice, in widget and in global coordinates. sendEvent()
        // returns only after the canvas has handled the event, so a test can check the outcome on
        // the next line.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, mCanvas->mapToGlobal(at));
        QCoreApplication::sendEvent(mCanvas, &event);
    }

    // Left-button events as the window system delivers them, with the
    // buttons held after each.
    void leftButton(QEvent::Type type, QPoint at, Qt::MouseButtons held)
    {
        // In Qt a move event names no button as its cause. The buttons that are down travel only
        // in the held argument.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, mCanvas->mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(mCanvas, &event);
    }
    void pressLeft(QPoint at) { leftButton(QEvent::MouseButtonPress, at, Qt::LeftButton); }
    void moveHeld(QPoint to) { leftButton(QEvent::MouseMove, to, Qt::LeftButton); }
    // On release the button is already up, so the held set is empty while the event still names
    // the left button.
    void releaseLeft(QPoint at) { leftButton(QEvent::MouseButtonRelease, at, Qt::NoButton); }

private slots:
    // Qt Test runs this before every test function and every data row, so no test sees objects or
    // selection left by another.
    void init()
    {
        mWindow = testsupport::freshMainWindow();
        mCanvas = mWindow->DrawingCanvas();
        mWindow->toolOrangeCone()->click();
        // A new object goes to the end of the list, so back() is the one the tool button just
        // added.
        mCone = mCanvas->mCanvasObjects.back();
        mCone->Left = 100;
        mCone->Top = 100;
        mWindow->toolGreenCone()->click();
        mOther = mCanvas->mCanvasObjects.back();
        mOther->Left = 300;
        // Clearing the flag last means a later dirty() reflects only what the test itself did.
        mWindow->setDirty(false);
    }

    void onAnObjectItSelectsItFirst()
    {
        // The cone added last starts out selected. Without that the later check on mCone would not
        // prove that the context click moved the selection.
        QCOMPARE(mCanvas->SelectedObject(), mOther);
        contextClick({105, 105});
        QCOMPARE(dialogs().menusShown, (QList<QStringList>{{"Edit Caption", "Cut", "Copy"}}));
        QCOMPARE(mCanvas->SelectedObject(), mCone);
        QVERIFY(mCone->Selected && !mOther->Selected);
        QVERIFY(!mWindow->dirty());
    }

    void cutAndCopyEntriesAreCopiesOfTheMenuItems()
    {
        RecordingDialogs recording;
        // The recorder is a local object, so the shared dialogs are put back right after the click
        // and before any check. A failing QCOMPARE returns at once and would otherwise leave a
        // destroyed recorder installed.
        Dialogs::install(&recording);
        contextClick({105, 105});
        Dialogs::install(&dialogs());
        QCOMPARE(recording.entries.size(), 3);
        // Entry 0 is "Edit Caption", so Cut and Copy are at 1 and 2.
        QCOMPARE(recording.entries[1].first, QStringLiteral("EditCut"));
        QCOMPARE(recording.entries[1].second, EditCut()->shortcut());
        QCOMPARE(recording.entries[2].first, QStringLiteral("EditCopy"));
        QCOMPARE(recording.entries[2].second, EditCopy()->shortcut());
        // Two empty shortcuts would also compare equal, so this makes the comparisons above mean
        // something.
        QVERIFY(!EditCut()->shortcut().isEmpty());
    }

    void cutEntryRunsCut()
    {
        // The choice must be queued before the click, because the menu is answered while the event
        // is being delivered.
        dialogs().menuChoices << QStringLiteral("Cut");
        contextClick({105, 105});
        QCOMPARE(mCanvas->mCanvasObjects, (std::vector<CanvasObjectRef>{mOther}));
        // The clipboard refers to the very object taken off the canvas, not to a duplicate.
        QCOMPARE(mWindow->copySelection, mCone);
        QVERIFY(mWindow->dirty());
    }

    void copyEntryRunsCopy()
    {
        dialogs().menuChoices << QStringLiteral("Copy");
        contextClick({105, 105});
        // Copy also stores a reference to the object itself, which stays on the canvas. The map
        // therefore remains unchanged.
        QCOMPARE(mWindow->copySelection, mCone);
        QCOMPARE(mCanvas->mCanvasObjects.size(), size_t(2));
        QVERIFY(!mWindow->dirty());
    }

    void onEmptySpaceItOffersPasteAtTheClickPoint()
    {
        mWindow->copySelection = mCone;
        // The caption is set after the clipboard was filled. Since the clipboard refers to the
        // same object, the pasted one must show the new text.
        mCone->Caption = QStringLiteral("finish");
        dialogs().menuChoices << QStringLiteral("Paste");
        contextClick({500, 400});
        QCOMPARE(dialogs().menusShown, (QList<QStringList>{{"Paste"}}));
        QCOMPARE(mCanvas->mCanvasObjects.size(), size_t(3));
        const CanvasObjectRef copy = mCanvas->mCanvasObjects.back();
        // The click point becomes the top-left corner of the pasted object, not its centre.
        QCOMPARE(copy->Left, int64_t(500));
        QCOMPARE(copy->Top, int64_t(400));
        QCOMPARE(copy->Caption, QStringLiteral("finish"));
        // The pasted object shares the picture of the original.
        QCOMPARE(copy->pix, mCone->pix);
        QVERIFY(!copy->Selected);
        QVERIFY(!mCanvas->SelectedObject());
        QVERIFY(!mOther->Selected);
        QVERIFY(!mWindow->dirty());
    }

    void pasteWithTheEmptyClipboardAddsNothing()
    {
        // A fresh window has nothing to paste, yet the menu entry can still be chosen. The count
        // stays at the two cones from init().
        dialogs().menuChoices << QStringLiteral("Paste");
        contextClick({500, 400});
        QCOMPARE(mCanvas->mCanvasObjects.size(), size_t(2));
    }

    // A context click while the left button holds an object: the release
    // goes to the menu, never to the canvas, so the menu itself ends the
    // press.  The next press is the user's own, and no drag moves the
    // object that was held.
    void aContextMenuEndsAPressInProgress_data()
    {
        QTest::addColumn<bool>("draggedFirst");
        QTest::newRow("held still") << false;
        QTest::newRow("dragged, then context click") << true;
    }
    void aContextMenuEndsAPressInProgress()
    {
        QFETCH(bool, draggedFirst);
        QSignalSpy moved(mCanvas, &ObjectContainerCanvas::ObjectMoved);
        pressLeft({110, 110});
        if (draggedFirst) {
            // The first move only fixes the grab point and the second moves the cone by the
            // difference: from (111, 110) to (131, 120) is (20, 10), which puts it at (120, 110).
            moveHeld({111, 110});
            moveHeld({131, 120});
        }
        // These are read before the context click, so the final checks also catch a shift caused
        // by the menu itself.
        const int64_t left = mCone->Left;
        const int64_t top = mCone->Top;
        contextClick({131, 120});
        QCOMPARE(dialogs().menusShown.size(), 1);
        // Ending the press counts as its release: the map is changed, and
        // a move is announced.
        QVERIFY(mWindow->dirty());
        QCOMPARE(moved.count(), draggedFirst ? 1 : 0);
        QVERIFY(!mCanvas->ShowGate());

        // The next click on the other cone selects it.
        pressLeft({305, 15});
        QCOMPARE(mCanvas->SelectedObject(), mOther);
        releaseLeft({305, 15});

        // A press on empty space, then a drag, moves nothing.
        pressLeft({600, 400});
        QVERIFY(!mCanvas->SelectedObject());
        moveHeld({601, 400});
        // A second move is needed, as the first one of a drag never moves anything and would hide
        // an object still being held.
        moveHeld({650, 450});
        releaseLeft({650, 450});
        QCOMPARE(mCone->Left, left);
        QCOMPARE(mCone->Top, top);
        QCOMPARE(mOther->Left, int64_t(300));
    }

    void closingWithoutAChoiceChangesNothing()
    {
        // No choice is queued, so both menus close unanswered. The second click also selects
        // mCone, which must not count as a change to the map.
        contextClick({500, 400});
        contextClick({105, 105});
        QCOMPARE(dialogs().menusShown.size(), 2);
        QCOMPARE(mCanvas->mCanvasObjects.size(), size_t(2));
        QVERIFY(!mWindow->dirty());
    }
};

CVMAP_TEST(TestCanvasContextMenu)
#include "test_canvascontextmenu.moc"
