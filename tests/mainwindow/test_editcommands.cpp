// Cut, Copy, Paste and Delete from the Edit menu.  The clipboard holds the
// copied object itself, so later changes to it show in later pastes.

#include "testregistry.h"
#include "testsupport.h"

#include "canvas/objectcontainercanvas.h"
#include "mainwindow/mainwindow.h"
#include "shell/mainmenubar.h"

#include <QAction>
#include <QTest>
#include <QToolButton>

// Triggers the editing commands through the menu bar in a fresh main window holding two cones,
// then reads the canvas's object list, its selection, the clipboard and the changed mark. init()
// runs before each test and each data row, so a test starts with two objects, the second one
// selected, and an unchanged map.
class TestEditCommands : public QObject
{
    Q_OBJECT

    MainWindow *mWindow = nullptr;
    ObjectContainerCanvas *mCanvas = nullptr;
    CanvasObjectRef mFirst, mSecond;
    // What the clipboard holds in a fresh window, taken before any command runs; tests compare
    // with it rather than assume that it is null.
    CanvasObjectRef mEmptyClipboard;

    // trigger() does nothing on a disabled action, so a command must be enabled for its effects to
    // show.
    static void choose(const char *item) { MainMenuBar::instance()->item(QString::fromUtf8(item))->trigger(); }
    size_t count() const { return mCanvas->mCanvasObjects.size(); }

private slots:
    void init()
    {
        mWindow = testsupport::freshMainWindow();
        mCanvas = mWindow->DrawingCanvas();
        mEmptyClipboard = mWindow->copySelection;
        mWindow->toolOrangeCone()->click();
        mFirst = mCanvas->mCanvasObjects.back();
        mWindow->toolGreenCone()->click();
        mSecond = mCanvas->mCanvasObjects.back();
        mSecond->Left = 200;
        mSecond->Top = 100;
        // Cleared last, so that a mark seen later comes from the command under test and not from
        // this setup.
        mWindow->setDirty(false);
    }

    void pasteBeforeAnyCopyAddsNothing()
    {
        choose("EditPaste");
        QCOMPARE(count(), size_t(2));
    }

    void copyWithoutSelectionKeepsTheClipboard()
    {
        mCanvas->DeselectAll();
        choose("EditCopy");
        QCOMPARE(mWindow->copySelection, mEmptyClipboard);
    }

    void pasteFollowsTheCopiedObject()
    {
        choose("EditCopy");
        QCOMPARE(mWindow->copySelection, mSecond);
        // Changed after the copy: the pastes must show 300 + 20 = 320 and 150 + 20 = 170, not
        // places counted from the 200 and 100 that held when EditCopy ran.
        mSecond->Left = 300;
        mSecond->Top = 150;
        mSecond->Caption = QStringLiteral("gate 3");
        mSecond->rotation = 0.75;
        choose("EditPaste");
        choose("EditPaste");

        QCOMPARE(count(), size_t(4));
        // Both pastes land on the same spot, since the offset of 20 is counted from mSecond, which
        // stays in the clipboard, and not from the paste before.
        for (size_t i : {size_t(2), size_t(3)}) {
            const CanvasObjectRef copy = mCanvas->mCanvasObjects[i];
            QCOMPARE(copy->Left, int64_t(320));
            QCOMPARE(copy->Top, int64_t(170));
            QCOMPARE(copy->Caption, QStringLiteral("gate 3"));
            QCOMPARE(copy->rotation, 0.75);
            QCOMPARE(copy->pix, mSecond->pix);
            QVERIFY(!copy->Selected);
        }
        QCOMPARE(mCanvas->SelectedObject(), mSecond);
        QCOMPARE(mWindow->copySelection, mSecond);
        QVERIFY(!mWindow->dirty());
    }

    void cutKeepsTheObjectInTheClipboard()
    {
        choose("EditCut");
        QCOMPARE(mCanvas->mCanvasObjects, std::vector<CanvasObjectRef>{mFirst});
        QCOMPARE(mWindow->copySelection, mSecond);
        QVERIFY(mWindow->dirty());
        choose("EditPaste");
        QCOMPARE(count(), size_t(2));
        // 200 + 20 and 100 + 20: the object is off the canvas, yet its place is still the base for
        // the paste.
        QCOMPARE(mCanvas->mCanvasObjects.back()->Left, int64_t(220));
        QCOMPARE(mCanvas->mCanvasObjects.back()->Top, int64_t(120));
    }

    void deleteSelectsTheNextObject()
    {
        mCanvas->setSelectedObject(mFirst);
        choose("EditDelete");
        QCOMPARE(mCanvas->mCanvasObjects, std::vector<CanvasObjectRef>{mSecond});
        QCOMPARE(mCanvas->SelectedObject(), mSecond);
        QCOMPARE(mWindow->copySelection, mEmptyClipboard);
        QVERIFY(mWindow->dirty());
    }

    // mSecond ends the list, so no next object takes over the selection; the second EditDelete
    // then finds nothing selected and must leave mFirst alone.
    void deleteOfTheLastListedLeavesNothingSelected()
    {
        choose("EditDelete");
        QVERIFY(!mCanvas->SelectedObject());
        choose("EditDelete");
        QCOMPARE(mCanvas->mCanvasObjects, std::vector<CanvasObjectRef>{mFirst});
    }

    void cutAndDeleteWithoutSelectionOnlyMarkTheMapChanged_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("Cut") << "EditCut";
        QTest::newRow("Delete") << "EditDelete";
    }
    void cutAndDeleteWithoutSelectionOnlyMarkTheMapChanged()
    {
        QFETCH(QString, item);
        mCanvas->DeselectAll();
        choose(item.toUtf8().constData());
        QCOMPARE(count(), size_t(2));
        QCOMPARE(mWindow->copySelection, mEmptyClipboard);
        QVERIFY(mWindow->dirty());
    }
};

CVMAP_TEST(TestEditCommands)
#include "test_editcommands.moc"
