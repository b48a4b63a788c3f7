// The Caption window: typing writes the selected object's caption, a value
// shown from the canvas is not written back, and only a real change marks
// the map changed.

#include "scripteddialogs.h"
#include "testregistry.h"
#include "testsupport.h"

#include "palettes/captionedit.h"
#include "palettetesting.h"
#include "shell/globals.h"
#include "widgets/limitedlineedit.h"

using namespace palettetesting;

// The order of steps matters in these tests: an object is selected first, then
// CaptionEdit::instance() opens the window and takes over that object's caption. setDirty(false)
// comes after the setup, so a mark found later can only come from the step under test.
class TestCaptionWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and again before every data row, so selection,
    // window and changed mark do not carry over.
    void init()
    {
        testsupport::freshMainWindow();
    }

    void typingWritesTheCaptionAndMarksTheMap()
    {
        CanvasObjectRef cone = addSelectedCone();
        CaptionEdit *window = CaptionEdit::instance();
        MainWindow::instance()->setDirty(false);

        // One key, with no Return and no change of focus: the caption is written on each edit of
        // the field, not when editing ends.
        QTest::keyClicks(window->tfCaption(), QStringLiteral("G"));

        QCOMPARE(cone->Caption, QStringLiteral("G"));
        QVERIFY(MainWindow::instance()->dirty());
    }

    void typingWithNothingSelectedChangesNothing()
    {
        CanvasObjectRef cone = addSelectedCone(QStringLiteral("keep"));
        // The cone stays on the canvas but is no longer selected, so a keystroke has no object to
        // reach. Its caption would show a write that went by anything other than the selection.
        canvas()->DeselectAll();
        CaptionEdit *window = CaptionEdit::instance();
        MainWindow::instance()->setDirty(false);
        QTest::keyClicks(window->tfCaption(), QStringLiteral("x"));
        QCOMPARE(cone->Caption, QStringLiteral("keep"));
        QVERIFY(!MainWindow::instance()->dirty());
    }

    void openingShowsTheSelectedCaptionWithoutChangingTheMap()
    {
        CanvasObjectRef cone = addSelectedCone(QStringLiteral("Gate 1"));
        MainWindow::instance()->setDirty(false);

        CaptionEdit *window = CaptionEdit::instance();

        QCOMPARE(window->tfCaption()->text(), QStringLiteral("Gate 1"));
        QCOMPARE(cone->Caption, QStringLiteral("Gate 1"));
        QVERIFY(!MainWindow::instance()->dirty());
        QVERIFY(Globals::wCaptionEditOpen);
    }

    void aLongCaptionIsShownWholeAndNeverCut()
    {
        // Thirty characters, well over the sixteen that typing allows. The limit holds back typing
        // only, not a caption that comes from the object.
        const QString longCaption = QStringLiteral("Start of the slalom, left side");
        CanvasObjectRef cone = addSelectedCone(longCaption);
        MainWindow::instance()->setDirty(false);

        CaptionEdit *window = CaptionEdit::instance();
        QCOMPARE(window->tfCaption()->text(), longCaption);
        QCOMPARE(cone->Caption, longCaption);
        QVERIFY(!MainWindow::instance()->dirty());

        // Typing cannot lengthen it; deleting shortens it.
        window->tfCaption()->end(false);
        QTest::keyClicks(window->tfCaption(), QStringLiteral("!"));
        QCOMPARE(cone->Caption, longCaption);
        // The result still has 29 characters, above the typing limit, and is written all the same.
        // Cutting to sixteen here would lose text the user did not delete.
        QTest::keyClick(window->tfCaption(), Qt::Key_Backspace);
        QCOMPARE(cone->Caption, longCaption.chopped(1));
        QVERIFY(MainWindow::instance()->dirty());
    }

    // A caption of a million characters (a map file may carry one) is shown
    // by its beginning, so the field never lays out all of it; the object
    // keeps the whole caption whether the window opens over it or a click
    // shows it, and the field takes no typing while it shows a part.
    void aHugeCaptionIsShownByItsBeginningAndKeptWhole()
    {
        QString huge(1000000, QLatin1Char('x'));
        // Five characters replace five, so the length stays at a million and the text begins with
        // "Gate x", which tells the beginning from any other part.
        huge.replace(0, 5, QStringLiteral("Gate "));
        CanvasObjectRef cone = addSelectedCone(huge);
        MainWindow::instance()->setDirty(false);

        CaptionEdit *window = CaptionEdit::instance();
        QVERIFY(window->tfCaption()->text().size() < 20000);
        QVERIFY(window->tfCaption()->text().startsWith(QStringLiteral("Gate x")));
        // An edit writes the whole field into the object, so a key accepted here would replace the
        // million characters with the short part on show.
        QVERIFY(window->tfCaption()->isReadOnly());
        QTest::keyClicks(window->tfCaption(), QStringLiteral("y"));
        QTest::keyClick(window->tfCaption(), Qt::Key_Backspace);
        QCOMPARE(cone->Caption, huge);
        QVERIFY(!MainWindow::instance()->dirty());

        // Placed at x 200, clear of the first cone at x 10, so that a click on the middle of
        // either one hits only that one.
        CanvasObjectRef other = addWith(MainWindow::instance()->toolGreenCone(), 200, 10);
        other->Caption = QStringLiteral("Finish");
        clickOn(other);
        QCOMPARE(window->tfCaption()->text(), QStringLiteral("Finish"));
        QVERIFY(!window->tfCaption()->isReadOnly());
        // Going back to the huge caption and away again shows that read-only follows the caption
        // on show: it must be lifted each time a short one replaces a part.
        clickOn(cone);
        QVERIFY(window->tfCaption()->text().size() < 20000);
        QCOMPARE(cone->Caption, huge);
        clickOn(other);
        QTest::keyClicks(window->tfCaption(), QStringLiteral("!"));
        QCOMPARE(other->Caption, QStringLiteral("Finish!"));
    }

    // The longest caption the field shows whole stays editable; one
    // character more is shown by its beginning, read-only, and kept whole.
    void aCaptionAtTheLongestShownIsEditable_data()
    {
        QTest::addColumn<qsizetype>("length");
        QTest::addColumn<bool>("whole");
        QTest::newRow("the longest shown whole") << CaptionEdit::longestShownCaption << true;
        QTest::newRow("one character more") << CaptionEdit::longestShownCaption + 1 << false;
    }
    void aCaptionAtTheLongestShownIsEditable()
    {
        QFETCH(qsizetype, length);
        QFETCH(bool, whole);
        // Five characters, length - 6 fillers and one "!" add up to length: for 100 that is 5 + 94
        // + 1. In the longer row the "!" is exactly the one character that does not fit. The sum
        // needs a length of at least 6.
        const QString caption = QStringLiteral("Gate ") + QString(length - 6, QLatin1Char('x')) + QLatin1Char('!');
        QCOMPARE(caption.size(), length);
        CanvasObjectRef cone = addSelectedCone(caption);

        // Shown as the window opens over the object, and by a click on it.
        CaptionEdit *window = CaptionEdit::instance();
        // The first pass checks what opening the window put in the field, the second what a click
        // on the cone puts there; both ways must apply the same limit.
        for (int shown = 0; shown < 2; ++shown) {
            if (shown == 1)
                clickOn(cone);
            QCOMPARE(window->tfCaption()->text(), whole ? caption : caption.left(CaptionEdit::longestShownCaption));
            QCOMPARE(window->tfCaption()->isReadOnly(), !whole);
            QCOMPARE(cone->Caption, caption);
        }

        MainWindow::instance()->setDirty(false);
        window->tfCaption()->end(false);
        // In the row shown whole this deletes the "!" and the shorter text reaches the cone. In
        // the other row the field is read-only, so neither the caption nor the changed mark may
        // move.
        QTest::keyClick(window->tfCaption(), Qt::Key_Backspace);
        QCOMPARE(cone->Caption, whole ? caption.chopped(1) : caption);
        QCOMPARE(MainWindow::instance()->dirty(), whole);
    }

    void typingStopsAtSixteenCharacters()
    {
        CanvasObjectRef cone = addSelectedCone();
        CaptionEdit *window = CaptionEdit::instance();
        // Twenty-one letters are sent; "p" is the sixteenth, and "q" to "u" are refused one by one
        // without disturbing what is already there.
        QTest::keyClicks(window->tfCaption(), QStringLiteral("abcdefghijklmnopqrstu"));
        QCOMPARE(cone->Caption, QStringLiteral("abcdefghijklmnop"));
    }

    // Sixteen characters as the user sees them: a car emoji typed as the
    // sixteenth is kept whole (half of it would show as a replacement mark
    // and save as "?"), and one more is not taken.
    void typingKeepsWholeCharacters()
    {
        CanvasObjectRef cone = addSelectedCone();
        CaptionEdit *window = CaptionEdit::instance();
        // This character takes two UTF-16 units in a QString, so fifteen digits and one car make
        // 17 units but 16 characters. A limit counted in units would split the car.
        const QString car = QStringLiteral("\U0001F697");
        testsupport::typeText(window->tfCaption(), QStringLiteral("123456789012345") + car + car);
        QCOMPARE(cone->Caption, QStringLiteral("123456789012345") + car);
    }

    void aShownCaptionIsNotWrittenBack()
    {
        CanvasObjectRef cone = addSelectedCone(QStringLiteral("A"));
        CaptionEdit *window = CaptionEdit::instance();
        MainWindow::instance()->setDirty(false);

        // The cone is still selected, so without the guard the text change would be taken for
        // typing and "B" would land in the cone. isReady must be true again afterwards, or the
        // next caption pushed would be dropped.
        window->setCaption(QStringLiteral("B"));

        QCOMPARE(window->tfCaption()->text(), QStringLiteral("B"));
        QCOMPARE(window->caption(), QStringLiteral("B"));
        QCOMPARE(cone->Caption, QStringLiteral("A"));
        QVERIFY(window->isReady);
        QVERIFY(!MainWindow::instance()->dirty());
    }

    void aClickShowsTheCaptionWithoutWritingItBack()
    {
        CanvasObjectRef first = addWith(MainWindow::instance()->toolOrangeCone(), 100, 100);
        first->Caption = QStringLiteral("First");
        CanvasObjectRef second = addWith(MainWindow::instance()->toolGreenCone(), 300, 100);
        second->Caption = QStringLiteral("Second");
        CaptionEdit *window = CaptionEdit::instance();
        // The second cone was added last and is therefore the selected one when the window opens.
        QCOMPARE(window->tfCaption()->text(), QStringLiteral("Second"));

        // The caption arrives while the second cone is still selected.
        clickOn(first);

        QCOMPARE(window->tfCaption()->text(), QStringLiteral("First"));
        QCOMPARE(first->Caption, QStringLiteral("First"));
        // This is the caption at risk: a write-back at the moment of the click would put "First"
        // into the second cone. The first cone's own caption would look right either way.
        QCOMPARE(second->Caption, QStringLiteral("Second"));
        QCOMPARE(canvas()->SelectedObject(), first);
    }

    void aContextClickPushesNoCaption()
    {
        CanvasObjectRef first = addWith(MainWindow::instance()->toolOrangeCone(), 100, 100);
        first->Caption = QStringLiteral("First");
        // This cone has no caption and is selected, so the window opens with an empty field. Text
        // in it after the context click could only have come from the first cone.
        addWith(MainWindow::instance()->toolGreenCone(), 300, 100);
        CaptionEdit *window = CaptionEdit::instance();
        contextClickOn(first);
        QCOMPARE(window->tfCaption()->text(), QString());
    }

    void editCaptionShowsTheWindowModally()
    {
        CanvasObjectRef cone = addWith(MainWindow::instance()->toolOrangeCone(), 100, 100);
        cone->Caption = QStringLiteral("Old");
        addWith(MainWindow::instance()->toolGreenCone(), 300, 100);
        MainWindow::instance()->setDirty(false);
        bool flagWhileShown = false;
        QString shown;
        // Both the menu choice and the hook must be in place before the context click, because
        // that call returns only after the menu and the modal window are done.
        testsupport::dialogs().menuChoices << QStringLiteral("Edit Caption");
        // A failed QVERIFY in here leaves only the lambda, so the values seen while the window is
        // up are copied out and compared after the click.
        testsupport::dialogs().onModal = [&](QWidget *window) {
            auto *caption = qobject_cast<CaptionEdit *>(window);
            QVERIFY(caption);
            flagWhileShown = Globals::wCaptionEditOpen;
            shown = caption->tfCaption()->text();
            typeInto(caption->tfCaption(), QStringLiteral("New"));
        };

        contextClickOn(cone);

        QCOMPARE(testsupport::dialogs().modalRuns, 1);
        QVERIFY(flagWhileShown);
        QCOMPARE(shown, QStringLiteral("Old"));
        // The green cone was selected before the click, so this also shows that the context click
        // moved the selection before the window opened: the typed text goes to the object clicked
        // on.
        QCOMPARE(cone->Caption, QStringLiteral("New"));
        QVERIFY(MainWindow::instance()->dirty());
        QVERIFY(!Globals::wCaptionEditOpen);
        // The modal showing ends with the window gone, not hidden, and with its open flag cleared.
        QVERIFY(!CaptionEdit::existing());
        QCOMPARE(Globals::wCaptionWidth, int64_t(274));
    }

    void theGuardClearedOnlySetsItAgain()
    {
        CaptionEdit *window = CaptionEdit::instance();
        // With the flag cleared, setCaption drops the text it is given and only sets the flag
        // again. One cleared flag therefore costs one caption, and neither the field nor caption()
        // changes.
        window->isReady = false;
        window->setCaption(QStringLiteral("ignored"));
        QVERIFY(window->isReady);
        QCOMPARE(window->caption(), QString());
        QCOMPARE(window->tfCaption()->text(), QString());
    }

    void theNextKeystrokeWritesTheWholeFieldIntoANewObject()
    {
        addSelectedCone(QStringLiteral("Old"));
        CaptionEdit *window = CaptionEdit::instance();
        // Adding an object selects it but does not refresh the window, so the field goes on
        // showing the text of the earlier cone.
        CanvasObjectRef fresh = addSelectedCone();
        QCOMPARE(window->tfCaption()->text(), QStringLiteral("Old"));
        // Puts the cursor at the end with nothing selected, so the key adds to "Old" instead of
        // replacing it. The new cone then receives all four characters, "Old2", not just the "2".
        window->tfCaption()->end(false);
        QTest::keyClicks(window->tfCaption(), QStringLiteral("2"));
        QCOMPARE(fresh->Caption, QStringLiteral("Old2"));
    }

    void newDocumentEmptiesTheField()
    {
        CanvasObjectRef cone = addSelectedCone(QStringLiteral("Finish"));
        CaptionEdit *window = CaptionEdit::instance();
        // Deselecting first leaves the emptied field no object to write to, so the cone keeps
        // "Finish".
        canvas()->DeselectAll();
        window->NewDocument();
        QCOMPARE(window->tfCaption()->text(), QString());
        QCOMPARE(cone->Caption, QStringLiteral("Finish"));
    }
};

CVMAP_TEST(TestCaptionWindow)
#include "test_captionwindow.moc"
