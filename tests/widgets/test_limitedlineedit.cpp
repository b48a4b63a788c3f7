// A field's character limit holds for typing and pasting, counting
// characters as the user sees them; text the program puts in is shown whole.

#include "testregistry.h"
#include "typing.h"

#include "widgets/limitedlineedit.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>

// Drives a LimitedLineEdit with simulated keys, clipboard pastes and setText(), then compares the
// text it holds and in places the cursor and the textChanged signals. Each test builds its own
// field and sets the typing limit before any text goes in, so nothing but the clipboard carries
// over from one test to the next. Text set by the program may exceed the limit; after that, typing
// and pasting add nothing until deletions bring the text below it. The data-driven test repeats
// this for characters made of several UTF-16 units.
class TestLimitedLineEdit : public QObject
{
    Q_OBJECT

private slots:
    void typingStopsAtTheLimit()
    {
        LimitedLineEdit field;
        field.setTypingLimit(3);
        field.show();
        QTest::keyClicks(&field, QStringLiteral("12345"));
        QCOMPARE(field.text(), QStringLiteral("123"));
    }

    // The spy is attached before setText(), so it sees every change that call causes. One signal
    // carrying all five digits means listeners are never handed a shortened "100" first and the
    // rest later.
    void textFromCodeIsShownWhole()
    {
        LimitedLineEdit field;
        field.setTypingLimit(3);
        QSignalSpy changes(&field, &QLineEdit::textChanged);
        field.setText(QStringLiteral("10000"));
        QCOMPARE(field.text(), QStringLiteral("10000"));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).toString(), QStringLiteral("10000"));
    }

    void aShorterTextFromCodeNeverCutsTheLongerOne()
    {
        // Lowering the maximum before the new text is in would report the
        // old text cut short.
        LimitedLineEdit field;
        field.setTypingLimit(3);
        field.setText(QStringLiteral("a long caption"));
        // The spy starts only after the long caption is in, so the single signal counted below
        // belongs to the replacement by "ab".
        QSignalSpy changes(&field, &QLineEdit::textChanged);
        field.setText(QStringLiteral("ab"));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).toString(), QStringLiteral("ab"));
        field.show();
        field.end(false);
        // The long text must leave no raised limit behind: "ab" has room for one more character
        // under the limit of 3, so "c" goes in and "def" is refused.
        QTest::keyClicks(&field, QStringLiteral("cdef"));
        QCOMPARE(field.text(), QStringLiteral("abc"));
    }

    // Starts with six characters under a limit of 4. A deletion does not make room by itself:
    // after one Backspace five remain, still over, so "7" is refused again. Two more leave "123",
    // where "x" is taken as the fourth character and "y" is refused.
    void typingNeverLengthensATextOverTheLimit()
    {
        LimitedLineEdit field;
        field.setTypingLimit(4);
        field.setText(QStringLiteral("123456"));
        field.show();
        field.end(false);
        QTest::keyClicks(&field, QStringLiteral("7"));
        QCOMPARE(field.text(), QStringLiteral("123456"));
        QTest::keyClick(&field, Qt::Key_Backspace);
        QTest::keyClicks(&field, QStringLiteral("7"));
        QCOMPARE(field.text(), QStringLiteral("12345"));
        QTest::keyClick(&field, Qt::Key_Backspace);
        QTest::keyClick(&field, Qt::Key_Backspace);
        QTest::keyClicks(&field, QStringLiteral("xy"));
        QCOMPARE(field.text(), QStringLiteral("123x"));
    }

    // After the Backspace seven characters remain, still over the limit of 4. The cursor has to
    // stand where "c" was removed, at 2; if the field put its text in anew while adjusting to the
    // shorter length, the cursor could jump to the end.
    void shrinkingKeepsTheCursorWhereTheUserIs()
    {
        LimitedLineEdit field;
        field.setTypingLimit(4);
        field.setText(QStringLiteral("abcdefgh"));
        field.show();
        field.setCursorPosition(3);
        QTest::keyClick(&field, Qt::Key_Backspace);
        QCOMPARE(field.text(), QStringLiteral("abdefgh"));
        QCOMPARE(field.cursorPosition(), 2);
    }

    void pasteIsCutAtTheLimit()
    {
        LimitedLineEdit field;
        field.setTypingLimit(4);
        field.show();
        QApplication::clipboard()->setText(QStringLiteral("1234567"));
        field.paste();
        QCOMPARE(field.text(), QStringLiteral("1234"));
    }

    // An emoji, a flag or a letter with its combining marks is one
    // character: typed or pasted, it is taken whole or not at all.
    void takesWholeCharacters_data()
    {
        QTest::addColumn<QString>("shown"); // put in by the program first
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("expected");
        const QString fifteen = QStringLiteral("123456789012345");
        const QString car = QStringLiteral("\U0001F697");
        // Three emoji linked by zero-width joiners: eight UTF-16 units in the string, yet one
        // character against the limit.
        const QString family = QStringLiteral("\U0001F468\u200d\U0001F469\u200d\U0001F467");
        const QString flag = QStringLiteral("\U0001F1E9\U0001F1EA");
        QTest::newRow("an emoji as the sixteenth") << QString() << fifteen + car << QString() << fifteen + car;
        QTest::newRow("an emoji past the sixteenth")
            << QString() << fifteen + QStringLiteral("6") + car << QString() << fifteen + QStringLiteral("6");
        QTest::newRow("a letter with two marks as the sixteenth")
            << QString() << fifteen + QStringLiteral("e\u0301\u0323") << QString()
            << fifteen + QStringLiteral("e\u0301\u0323");
        // The limit is already reached when the mark arrives, but the mark extends the "6" and
        // does not start a seventeenth character, so it is taken. The "x" after it is refused.
        QTest::newRow("a mark joins the sixteenth") << QString() << fifteen + QStringLiteral("6\u0301x") << QString()
                                                    << fifteen + QStringLiteral("6\u0301");
        QTest::newRow("a family of three joined") << QString() << fifteen + family + car << QString() << fifteen + family;
        QTest::newRow("a flag of two letters") << QString() << fifteen + flag + QStringLiteral("x") << QString()
                                               << fifteen + flag;
        // Fourteen digits leave room for two characters. Two cars fit although they bring the
        // string to 18 UTF-16 units, and the third is dropped whole, with no half of its surrogate
        // pair left behind.
        QTest::newRow("pasted, cut before an emoji that does not fit")
            << QString() << QString() << QStringLiteral("12345678901234") + car + car + car
            << QStringLiteral("12345678901234") + car + car;
        QTest::newRow("pasted, marks kept with their letter")
            << QString() << QString() << fifteen + QStringLiteral("e\u0301\u0301x") << fifteen + QStringLiteral("e\u0301\u0301");
        // "gate " uses five of the sixteen characters, the space included, so eleven of the twenty
        // cars go in.
        QTest::newRow("pasted after typing")
            << QString() << QStringLiteral("gate ") << car.repeated(20) << QStringLiteral("gate ") + car.repeated(11);
        QTest::newRow("a text over the limit takes nothing more")
            << QStringLiteral("a caption from a map file") << QString() << car << QStringLiteral("a caption from a map file");
    }
    // Runs once per row, in a fixed order: program text, then typed text, then pasted text. The
    // paste therefore meets whatever room the first two left.
    void takesWholeCharacters()
    {
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, expected);
        LimitedLineEdit field;
        field.setTypingLimit(16);
        field.setText(shown);
        field.show();
        field.end(false);
        testsupport::typeText(&field, typed);
        // Rows with nothing to paste skip the clipboard altogether, so their result rests on the
        // typed text alone.
        if (!pasted.isEmpty()) {
            QApplication::clipboard()->setText(pasted);
            field.paste();
        }
        QCOMPARE(field.text(), expected);
        // The cursor counts UTF-16 units, not visible characters: fifteen digits and a car put it
        // at 17. The cast is there because QCOMPARE wants both sides of the same type.
        QCOMPARE(field.cursorPosition(), int(expected.size()));
    }

    // What the user takes back is whole again, also a text over the limit.
    void undoBringsBackTheWholeText()
    {
        LimitedLineEdit field;
        field.setTypingLimit(16);
        const QString fromFile = QStringLiteral("a caption from a map file");
        field.setText(fromFile);
        field.show();
        field.selectAll();
        QTest::keyClick(&field, Qt::Key_Delete);
        QCOMPARE(field.text(), QString());
        QTest::keySequence(&field, QKeySequence::Undo);
        QCOMPARE(field.text(), fromFile);
        QTest::keySequence(&field, QKeySequence::Redo);
        QCOMPARE(field.text(), QString());
    }
};

CVMAP_TEST(TestLimitedLineEdit)
#include "test_limitedlineedit.moc"
