// A field's character limit holds for typing and pasting; text the program
// puts in is shown whole.

#include "testregistry.h"

#include "widgets/limitedlineedit.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>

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
        QSignalSpy changes(&field, &QLineEdit::textChanged);
        field.setText(QStringLiteral("ab"));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).toString(), QStringLiteral("ab"));
        field.show();
        field.end(false);
        QTest::keyClicks(&field, QStringLiteral("cdef"));
        QCOMPARE(field.text(), QStringLiteral("abc"));
    }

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
};

CVMAP_TEST(TestLimitedLineEdit)
#include "test_limitedlineedit.moc"
