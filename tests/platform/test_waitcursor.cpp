// The wait cursor: up while work runs, down on every way out, one override
// for nested work, and paused while a dialog waits for the user.

#include "cursornotingdialogs.h"
#include "testregistry.h"
#include "testsupport.h"

#include "platform/dialogs.h"
#include "platform/waitcursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTest>

#include <stdexcept>

using cursorprobe::noOverrideCursor;
using cursorprobe::waitCursorShows;

// The tests open and close scopes around WaitCursor and Pause objects and look at the
// application's override cursor after each step, since both classes act on construction and
// destruction.
class TestWaitCursor : public QObject
{
    Q_OBJECT

private slots:
    // A cursor left up by the test before would make the checks below meaningless, so a test
    // begins only from none.
    void init() { QVERIFY(noOverrideCursor()); }
    void cleanup()
    {
        // One test installs dialogs that live on its own stack. The shared ones go back in here,
        // which also happens after a failed check has ended the test early.
        Dialogs::install(&testsupport::dialogs());
        cursorprobe::takeAllDown();
    }

    void showsFromMakingToEnd()
    {
        // The count runs on through the whole process, so the tests compare it with its value at
        // their start.
        const int before = WaitCursor::timesShown();
        {
            const WaitCursor wait;
            QVERIFY(waitCursorShows());
            QVERIFY(WaitCursor::showing());
        }
        QVERIFY(noOverrideCursor());
        QVERIFY(!WaitCursor::showing());
        QCOMPARE(WaitCursor::timesShown(), before + 1);
    }

    void goesDownWhenAFailurePassesOut()
    {
        try {
            // Unwinding destroys wait before the handler is entered, so the cursor must already be
            // down when the catch block is done.
            const WaitCursor wait;
            throw std::runtime_error("the work failed");
        } catch (const std::runtime_error &) {
        }
        QVERIFY(noOverrideCursor());
    }

    void nestedWorkKeepsOneCursorUpUntilTheOuterEnds()
    {
        const int before = WaitCursor::timesShown();
        {
            const WaitCursor outer;
            {
                const WaitCursor inner;
                QVERIFY(waitCursorShows());
            }
            QVERIFY(waitCursorShows());
            // Exactly one override stands for both: taking it away leaves none.
            QGuiApplication::restoreOverrideCursor();
            QVERIFY(noOverrideCursor());
            // Puts the override back that was taken away by hand, so that the end of outer has its
            // one override to take down.
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        }
        QVERIFY(noOverrideCursor());
        // Two objects were made but the cursor went up once, so the count rises by one, not two.
        QCOMPARE(WaitCursor::timesShown(), before + 1);
    }

    void aPauseShowsTheNormalCursorInsideTheWork()
    {
        const WaitCursor wait;
        {
            const WaitCursor::Pause pause;
            QVERIFY(noOverrideCursor());
            {
                // Work that starts inside the pause stays quiet until it ends.
                const WaitCursor inner;
                QVERIFY(noOverrideCursor());
            }
            // A second pause within the first: both end at the brace below, and only then may the
            // wait cursor return.
            const WaitCursor::Pause again;
            QVERIFY(noOverrideCursor());
        }
        QVERIFY(waitCursorShows());
    }

    void aPauseWithoutWorkChangesNothing()
    {
        {
            // With no work running, the end of a pause has nothing to bring back and must not put
            // a wait cursor up.
            const WaitCursor::Pause pause;
            QVERIFY(noOverrideCursor());
        }
        QVERIFY(noOverrideCursor());
    }

    void everyDialogWaitsWithTheNormalCursor()
    {
        CursorNotingDialogs noting;
        noting.openResults << QStringLiteral("/chosen.cv_map");
        Dialogs::install(&noting);
        {
            const WaitCursor wait;
            // The calls go through the current dialogs and not to noting directly, because that is
            // the way the cursor is taken down and put up again around a dialog.
            Dialogs &road = Dialogs::current();
            road.notice(QStringLiteral("a notice"));
            QVERIFY(waitCursorShows());
            road.question(QStringLiteral("a question?"));
            QCOMPARE(road.openFile(QStringLiteral("*.cv_map"), QStringLiteral("/maps")),
                     QStringLiteral("/chosen.cv_map"));
            road.saveFile(QStringLiteral("*.cv_map"), QStringLiteral("Untitled.json"), QStringLiteral("/maps"));
            road.runModal(nullptr);
            QVERIFY(waitCursorShows());
        }
        // Five calls were made: notice, question, openFile, saveFile and runModal. Each has left
        // one entry, and false says that no override was up while that dialog had control.
        QCOMPARE(noting.overridden, QList<bool>(5, false));
        QCOMPARE(noting.notices, QStringList{"a notice"});
        QCOMPARE(noting.questions, QStringList{"a question?"});
        // The road hands the start folders on.
        QCOMPARE(noting.openRequests.value(0).startFolder, QStringLiteral("/maps"));
        QCOMPARE(noting.saveRequests.value(0).startFolder, QStringLiteral("/maps"));
        QVERIFY(noOverrideCursor());
    }
};

CVMAP_TEST(TestWaitCursor)
#include "test_waitcursor.moc"
