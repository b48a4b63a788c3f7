// The canvas's context menu: on an object "Edit Caption", Cut and Copy; on
// empty space "Paste" at the click point.

#include "testregistry.h"
#include "testsupport.h"

#include "canvas/objectcontainercanvas.h"
#include "mainwindow/mainwindow.h"
#include "platform/scripteddialogs.h"
#include "shell/mainmenubar.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QToolButton>

namespace {

// Also notes each entry's name and shortcut.
class RecordingDialogs : public ScriptedDialogs
{
public:
    QAction *popupMenu(QMenu *menu, const QPoint &globalPos) override
    {
        for (QAction *action : menu->actions())
            entries << qMakePair(action->objectName(), action->shortcut());
        return ScriptedDialogs::popupMenu(menu, globalPos);
    }
    QList<QPair<QString, QKeySequence>> entries;
};

} // namespace

class TestCanvasContextMenu : public QObject
{
    Q_OBJECT

    MainWindow *mWindow = nullptr;
    ObjectContainerCanvas *mCanvas = nullptr;
    CanvasObjectRef mCone, mOther;
    ScriptedDialogs &dialogs() { return testsupport::dialogs(); }

    void contextClick(QPoint at)
    {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, mCanvas->mapToGlobal(at));
        QCoreApplication::sendEvent(mCanvas, &event);
    }

private slots:
    void init()
    {
        mWindow = testsupport::freshMainWindow();
        mCanvas = mWindow->DrawingCanvas();
        mWindow->toolOrangeCone()->click();
        mCone = mCanvas->mCanvasObjects.back();
        mCone->Left = 100;
        mCone->Top = 100;
        mWindow->toolGreenCone()->click();
        mOther = mCanvas->mCanvasObjects.back();
        mOther->Left = 300;
        mWindow->setDirty(false);
    }

    void onAnObjectItSelectsItFirst()
    {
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
        Dialogs::install(&recording);
        contextClick({105, 105});
        Dialogs::install(&dialogs());
        QCOMPARE(recording.entries.size(), 3);
        QCOMPARE(recording.entries[1].first, QStringLiteral("EditCut"));
        QCOMPARE(recording.entries[1].second, EditCut()->shortcut());
        QCOMPARE(recording.entries[2].first, QStringLiteral("EditCopy"));
        QCOMPARE(recording.entries[2].second, EditCopy()->shortcut());
        QVERIFY(!EditCut()->shortcut().isEmpty());
    }

    void cutEntryRunsCut()
    {
        dialogs().menuChoices << QStringLiteral("Cut");
        contextClick({105, 105});
        QCOMPARE(mCanvas->mCanvasObjects, (std::vector<CanvasObjectRef>{mOther}));
        QCOMPARE(mWindow->copySelection, mCone);
        QVERIFY(mWindow->dirty());
    }

    void copyEntryRunsCopy()
    {
        dialogs().menuChoices << QStringLiteral("Copy");
        contextClick({105, 105});
        QCOMPARE(mWindow->copySelection, mCone);
        QCOMPARE(mCanvas->mCanvasObjects.size(), size_t(2));
        QVERIFY(!mWindow->dirty());
    }

    void onEmptySpaceItOffersPasteAtTheClickPoint()
    {
        mWindow->copySelection = mCone;
        mCone->Caption = QStringLiteral("finish");
        dialogs().menuChoices << QStringLiteral("Paste");
        contextClick({500, 400});
        QCOMPARE(dialogs().menusShown, (QList<QStringList>{{"Paste"}}));
        QCOMPARE(mCanvas->mCanvasObjects.size(), size_t(3));
        const CanvasObjectRef copy = mCanvas->mCanvasObjects.back();
        QCOMPARE(copy->Left, int64_t(500));
        QCOMPARE(copy->Top, int64_t(400));
        QCOMPARE(copy->Caption, QStringLiteral("finish"));
        QCOMPARE(copy->pix, mCone->pix);
        QVERIFY(!copy->Selected);
        QVERIFY(!mCanvas->SelectedObject());
        QVERIFY(!mOther->Selected);
        QVERIFY(!mWindow->dirty());
    }

    void pasteWithTheEmptyClipboardAddsNothing()
    {
        dialogs().menuChoices << QStringLiteral("Paste");
        contextClick({500, 400});
        QCOMPARE(mCanvas->mCanvasObjects.size(), size_t(2));
    }

    void closingWithoutAChoiceChangesNothing()
    {
        contextClick({500, 400});
        contextClick({105, 105});
        QCOMPARE(dialogs().menusShown.size(), 2);
        QCOMPARE(mCanvas->mCanvasObjects.size(), size_t(2));
        QVERIFY(!mWindow->dirty());
    }
};

CVMAP_TEST(TestCanvasContextMenu)
#include "test_canvascontextmenu.moc"
