// The stepping arrows beside a number field.

#include "testregistry.h"

#include "widgets/updownarrows.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

// Shows the arrow control at a small fixed size and checks its layout, its painting, its signals
// and its effect on keyboard focus. Clicks go to the two inner buttons while the spies listen on
// the control itself, so a passing test covers the way from button to outer signal. One test finds
// its button by position and inspects the painted pixels, so a swapped arrow picture or a swapped
// signal would show up.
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
        QCOMPARE(up.count(), 1);
        QCOMPARE(down.count(), 1);
    }

    // The height of 23 is odd, so the halves cannot be equal: the upper button gets rows 0 to 11
    // and the lower one rows 12 to 22, with no gap or overlap.
    void upIsAboveDownAndTheyFillTheControl()
    {
        UpDownArrows arrows;
        arrows.resize(16, 23);
        arrows.show();
        QCOMPARE(arrows.upButton()->geometry(), QRect(0, 0, 16, 12));
        QCOMPARE(arrows.downButton()->geometry(), QRect(0, 12, 16, 11));
    }

    // What the user sees: the upper half of the control is a button showing
    // an arrow that points up, and it steps up; the lower half down.
    void theUpperHalfShowsUpAndStepsUp_data()
    {
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("arrow");
        QTest::addColumn<bool>("up");
        // With the control 23 pixels high, y 3 falls well inside the upper button and y 19 inside
        // the lower one.
        QTest::newRow("upper half") << 3 << int(Qt::UpArrow) << true;
        QTest::newRow("lower half") << 19 << int(Qt::DownArrow) << false;
    }
    void theUpperHalfShowsUpAndStepsUp()
    {
        QFETCH(int, y);
        QFETCH(int, arrow);
        QFETCH(bool, up);
        UpDownArrows arrows;
        arrows.resize(16, 23);
        arrows.show();
        // Looks the button up by where it lies, not through upButton() or downButton(), so the
        // test does not depend on those names being right. The check after it ends the test before
        // a null pointer could be used.
        auto *button = qobject_cast<QToolButton *>(arrows.childAt(8, y));
        QVERIFY(button);
        QCOMPARE(int(button->arrowType()), arrow);

        // The arrow as painted: its wide end is the bottom for an up arrow.
        const QImage picture = button->grab().toImage();
        // The arrow is drawn darker than the button's face and its frame.
        const int ink = qGray(button->palette().color(QPalette::ButtonText).rgb());
        const int face = qGray(button->palette().color(QPalette::Button).rgb());
        // A pixel counts as arrow when it is darker than a point 55 percent of the way from the
        // ink to the face. With ink 0 and face 240, that is any grey below 132. Taking both from
        // the palette keeps the test independent of the theme's exact colours.
        const int darkest = ink + (face - ink) * 55 / 100;
        int top = -1, bottom = -1, firstWidth = 0, lastWidth = 0;
        for (int row = 0; row < picture.height(); ++row) {
            int width = 0;
            for (int x = 0; x < picture.width(); ++x)
                if (qGray(picture.pixel(x, row)) < darkest)
                    ++width;
            if (!width)
                continue;
            // Rows without ink were skipped above, so the first row to get here is the arrow's
            // top. The bottom values are overwritten on each inked row and end up holding the last
            // one.
            if (top < 0) {
                top = row;
                firstWidth = width;
            }
            bottom = row;
            lastWidth = width;
        }
        // At least two inked rows are needed, since a single row would be first and last at once
        // and its widths could not differ.
        QVERIFY2(top >= 0 && bottom > top, "no arrow is painted");
        QVERIFY2(up ? firstWidth < lastWidth : firstWidth > lastWidth,
                 qPrintable(QStringLiteral("widths %1 .. %2").arg(firstWidth).arg(lastWidth)));

        QSignalSpy upSignals(&arrows, &UpDownArrows::Up);
        QSignalSpy downSignals(&arrows, &UpDownArrows::Down);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(upSignals.count(), up ? 1 : 0);
        QCOMPARE(downSignals.count(), up ? 0 : 1);
    }

    void aClickLeavesTheFocusInTheField()
    {
        QWidget window;
        // The field and the arrows are children of the window, which deletes them when it goes out
        // of scope.
        auto *field = new QLineEdit(&window);
        auto *arrows = new UpDownArrows(&window);
        arrows->setGeometry(100, 0, 16, 23);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A widget holds the keyboard focus only in the active window, so the window is exposed
        // and activated before the field asks for it.
        window.activateWindow();
        field->setFocus();
        QTest::mouseClick(arrows->upButton(), Qt::LeftButton);
        // The click alone would not prove this: a QToolButton by default takes focus by Tab but
        // not by mouse. The policies are compared too, so that Tab does not stop at the arrows
        // either.
        QCOMPARE(arrows->focusPolicy(), Qt::NoFocus);
        QCOMPARE(arrows->upButton()->focusPolicy(), Qt::NoFocus);
        QCOMPARE(arrows->downButton()->focusPolicy(), Qt::NoFocus);
        QVERIFY(field->hasFocus());
    }
};

CVMAP_TEST(TestUpDownArrows)
#include "test_updownarrows.moc"
