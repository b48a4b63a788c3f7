// The canvas's list operations: selecting, pasting, removing and moving
// objects, and the course defaults its Open sets.

#include "testregistry.h"
#include "testsupport.h"

#include "canvas/objectcontainercanvas.h"
#include "mainwindow/mainwindow.h"
#include "shell/globals.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

// Each test works on three orange cones, mA, mB and mC, at list indexes 0, 1 and 2 with Left 100,
// 200 and 300. The tests call the canvas methods directly and then compare the list, the
// selection, the signals and the window's changed flag, which do not always move together.
class TestCanvasList : public QObject
{
    Q_OBJECT

    MainWindow *mWindow = nullptr;
    ObjectContainerCanvas *mCanvas = nullptr;
    CanvasObjectRef mA, mB, mC;

private slots:
    void init()
    {
        mWindow = testsupport::freshMainWindow();
        mCanvas = mWindow->DrawingCanvas();
        // Iterates over pointers to the members, so each new cone is stored in mA, mB and mC
        // themselves; the order of the clicks fixes their list indexes.
        for (CanvasObjectRef *object : {&mA, &mB, &mC}) {
            mWindow->toolOrangeCone()->click();
            *object = mCanvas->mCanvasObjects.back();
        }
        mA->Left = 100;
        mB->Left = 200;
        mC->Left = 300;
        mWindow->setDirty(false);
    }

    void openSetsTheCourseDefaults()
    {
        // The casts matter: QCOMPARE needs both sides to have the same type, and a plain 15 is an
        // int.
        QCOMPARE(Globals::GateWidth(), int64_t(15));
        QCOMPARE(Globals::GridSize(), int64_t(50));
        QCOMPARE(Globals::SlalomWidth(), int64_t(25));
        QCOMPARE(Globals::ConeSize, int64_t(100));
        QCOMPARE(Globals::DirectionalSize, int64_t(100));
        QCOMPARE(Globals::PointerSize, int64_t(100));
        QCOMPARE(Globals::GateDivWidth(), int64_t(0));
        QCOMPARE(mCanvas->gridSteps, int64_t(0));
        QCOMPARE(mCanvas->gridHorizStartPos, int64_t(0));
    }

    void selectingMarksOnlyTheGivenObject()
    {
        QSignalSpy selected(mCanvas, &ObjectContainerCanvas::ObjectSelected);
        mCanvas->SelectObject(0);
        QCOMPARE(mCanvas->SelectedObject(), mA);
        QVERIFY(mA->Selected && !mB->Selected && !mC->Selected);
        QCOMPARE(selected.count(), 1);

        // Indexes 3 and -1 lie just outside the valid 0 to 2. Both are ignored: mA stays selected,
        // and the signal count checked at the end is still 1.
        mCanvas->SelectObject(3);
        mCanvas->SelectObject(-1);
        QCOMPARE(mCanvas->SelectedObject(), mA);

        mCanvas->DeselectAll();
        QVERIFY(!mCanvas->SelectedObject());
        QVERIFY(!mA->Selected);
        QCOMPARE(selected.count(), 1);
        QVERIFY(!mWindow->dirty());
    }

    void pasteSharesThePictureAndSelectsNothing()
    {
        mB->Caption = QStringLiteral("start");
        mB->rotation = 1.25;
        mB->diffAngle = 0.5;
        mCanvas->setSelectedObject(mB);
        mCanvas->PasteObject(mB, false);

        QCOMPARE(mCanvas->mCanvasObjects.size(), size_t(4));
        const CanvasObjectRef copy = mCanvas->mCanvasObjects.back();
        QVERIFY(copy != mB);
        // Without a click point the copy is shifted by 20 both ways, so Left goes from 200 to 220.
        QCOMPARE(copy->Left, mB->Left + 20);
        QCOMPARE(copy->Top, mB->Top + 20);
        QCOMPARE(copy->pix, mB->pix);
        QCOMPARE(copy->Caption, QStringLiteral("start"));
        QCOMPARE(copy->rotation, 1.25);
        QCOMPARE(copy->diffAngle, 0.5);
        QCOMPARE(copy->type, QStringLiteral("cone"));
        // The source loses its frame but stays the selected object.
        QVERIFY(!mB->Selected);
        QVERIFY(!copy->Selected);
        QCOMPARE(mCanvas->SelectedObject(), mB);
        QVERIFY(!mWindow->dirty());
    }

    void pasteOfAnObjectWithoutTypeAddsNothing()
    {
        // A default-made object has no type, and the second call passes no object at all; neither
        // adds to the list.
        mCanvas->PasteObject(std::make_shared<CanvasObject>(), false);
        mCanvas->PasteObject(nullptr, true);
        QCOMPARE(mCanvas->mCanvasObjects.size(), size_t(3));
    }

    void removingSelectsTheSuccessor()
    {
        mCanvas->setSelectedObject(mA);
        mCanvas->RemoveObject(mA);
        QCOMPARE(mCanvas->mCanvasObjects, (std::vector<CanvasObjectRef>{mB, mC}));
        // mB slides from index 1 to index 0, the place mA left, and becomes the selected object.
        QCOMPARE(mCanvas->SelectedObject(), mB);
        QVERIFY(mB->Selected);
        QVERIFY(mWindow->dirty());
    }

    void removingTheLastListedClearsTheSelection()
    {
        mCanvas->setSelectedObject(mC);
        mCanvas->RemoveObject(mC);
        // mC was at index 2 and nothing follows it, so the selection becomes null; it does not
        // fall back to mB.
        QVERIFY(!mCanvas->SelectedObject());
        QVERIFY(!mB->Selected);
        // So a second removal of "the selected object" removes nothing.
        mCanvas->RemoveObject(mCanvas->SelectedObject());
        QCOMPARE(mCanvas->mCanvasObjects, (std::vector<CanvasObjectRef>{mA, mB}));
    }

    // When byIndex is false, index only picks the argument: 0 passes a null reference, anything
    // else a new object that was never added to the canvas.
    void removingWhatIsNotListedOnlyMarksTheMapChanged_data()
    {
        QTest::addColumn<bool>("byIndex");
        QTest::addColumn<int64_t>("index");
        QTest::newRow("none") << false << int64_t(0);
        QTest::newRow("an object not listed") << false << int64_t(1);
        QTest::newRow("index past the end") << true << int64_t(3);
        QTest::newRow("negative index") << true << int64_t(-1);
    }
    void removingWhatIsNotListedOnlyMarksTheMapChanged()
    {
        QFETCH(bool, byIndex);
        QFETCH(int64_t, index);
        mCanvas->setSelectedObject(mB);
        if (byIndex)
            mCanvas->RemoveObject(index);
        else
            mCanvas->RemoveObject(index ? std::make_shared<CanvasObject>() : CanvasObjectRef());
        QCOMPARE(mCanvas->mCanvasObjects.size(), size_t(3));
        QCOMPARE(mCanvas->SelectedObject(), mB);
        // The flag is set even though the list and the selection stay as they were.
        QVERIFY(mWindow->dirty());
    }

    void removeAllKeepsTheSelectionAndTheFlag()
    {
        mCanvas->setSelectedObject(mB);
        mCanvas->RemoveAllObjects();
        QVERIFY(mCanvas->mCanvasObjects.empty());
        // The selected object is no longer in mCanvasObjects here, so code using SelectedObject()
        // after RemoveAllObjects cannot assume it is listed. Unlike RemoveObject, this call also
        // leaves the changed flag alone.
        QCOMPARE(mCanvas->SelectedObject(), mB);
        QVERIFY(!mWindow->dirty());
    }

    void moving()
    {
        QSignalSpy moved(mCanvas, &ObjectContainerCanvas::ObjectMoved);
        mCanvas->MoveObject(mB, 5, 6);
        QCOMPARE(mB->Left, int64_t(5));
        QCOMPARE(mB->Top, int64_t(6));
        QCOMPARE(moved.count(), 1);
        QVERIFY(mWindow->dirty());

        // Reset so the move by index has to set the flag itself; otherwise the first move's result
        // would hide a failure.
        mWindow->setDirty(false);
        mCanvas->MoveObject(int64_t(2), 7, 8);
        QCOMPARE(mC->Left, int64_t(7));
        QCOMPARE(moved.count(), 2);
        QVERIFY(mWindow->dirty());

        // The unary plus turns each captureless lambda into a plain function pointer. Two lambdas
        // have different types, and the loop's braced list needs a single one.
        for (auto move : {+[](ObjectContainerCanvas *c) { c->MoveObject(CanvasObjectRef(), 1, 1); },
                          +[](ObjectContainerCanvas *c) { c->MoveObject(int64_t(9), 1, 1); }}) {
            mWindow->setDirty(false);
            move(mCanvas);
            QVERIFY(mWindow->dirty());
        }
        // A null reference and index 9 mark the map changed but announce no move, so the count
        // stays at the 2 real moves.
        QCOMPARE(moved.count(), 2);
    }
};

CVMAP_TEST(TestCanvasList)
#include "test_canvaslist.moc"
