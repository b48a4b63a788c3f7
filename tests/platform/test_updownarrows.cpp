// The stepping arrows beside a number field.

#include "testregistry.h"

#include "platform/updownarrows.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

// The arrows are driven through real mouse clicks on their two buttons, and checked by signals,
// geometry and keyboard focus.
class TestUpDownArrows : public QObject
{
    Q_OBJECT

private slots:
    void eachArrowSignalsItsOwnDirection()
    {
        UpDownArrows arrows;
        arrows.resize(16, 23);
        arrows.show();
        QSignalSpy up(&arrows, &UpDownArrows::Up);
        QSignalSpy down(&arrows, &UpDownArrows::Down);
        QTest::mouseClick(arrows.upButton(), Qt::LeftButton);
        QCOMPARE(up.count(), 1);
        QCOMPARE(down.count(), 0);
        QTest::mouseClick(arrows.downButton(), Qt::LeftButton);
        // The spies keep counting over both clicks, so up staying at 1 shows that the down button
        // did not signal it as well.
        QCOMPARE(up.count(), 1);
        QCOMPARE(down.count(), 1);
    }

    void upIsAboveDownAndTheyFillTheControl()
    {
        UpDownArrows arrows;
        arrows.resize(16, 23);
        arrows.show();
        // 23 is odd, so the halves differ: up takes rows 0 to 11, and down the 11 rows from 12 on.
        // Together they leave no gap and no overlap.
        QCOMPARE(arrows.upButton()->geometry(), QRect(0, 0, 16, 12));
        QCOMPARE(arrows.downButton()->geometry(), QRect(0, 12, 16, 11));
    }

    void aClickLeavesTheFocusInTheField()
    {
        QWidget window;
        // The window owns both children and deletes them when it goes out of scope.
        auto *field = new QLineEdit(&window);
        auto *arrows = new UpDownArrows(&window);
        arrows->setGeometry(100, 0, 16, 23);
        window.show();
        // Focus is settled only in a window that is on screen and active, so this wait comes
        // before activating it and focusing the field.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        field->setFocus();
        QTest::mouseClick(arrows->upButton(), Qt::LeftButton);
        QCOMPARE(arrows->focusPolicy(), Qt::NoFocus);
        QCOMPARE(arrows->upButton()->focusPolicy(), Qt::NoFocus);
        QCOMPARE(arrows->downButton()->focusPolicy(), Qt::NoFocus);
        QVERIFY(field->hasFocus());
    }
};

CVMAP_TEST(TestUpDownArrows)
#include "test_updownarrows.moc"
