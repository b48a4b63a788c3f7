// Reading the number a typed text begins with, and carrying the 64-bit
// settings into the controls' int without overflow.

#include "testregistry.h"

#include "widgets/numbers.h"

#include <QTest>
#include <limits>

// Checks two helpers that turn outside input into numbers. A table of texts goes through
// leadingNumber(), which reads as far as the text still forms a decimal number and gives 0 when it
// finds none; numbers too large for a double are tested apart. clampToInt() is tried with one
// value that fits an int and one far beyond each end.
class TestNumbers : public QObject
{
    Q_OBJECT

private slots:
    // The narrow literals become QStrings by way of UTF-8, so the escaped digits below arrive as
    // real characters. An expected 0 stands both for a number that is zero and for no number at
    // all; the result does not tell them apart.
    void leadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("whole") << "50" << 50.0;
        QTest::newRow("fraction") << "12.9" << 12.9;
        QTest::newRow("negative fraction") << "-3.7" << -3.7;
        QTest::newRow("plus sign") << "+7" << 7.0;
        QTest::newRow("leading spaces") << "  42" << 42.0;
        QTest::newRow("trailing letters") << "25m" << 25.0;
        QTest::newRow("letters only") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("sign only") << "-" << 0.0;
        QTest::newRow("point only") << "." << 0.0;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("trailing point") << "5." << 5.0;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        // An "e" counts only when digits follow it. Here it is left unread together with a sign
        // after it, and the 7 before it stands.
        QTest::newRow("exponent without digits") << "7e" << 7.0;
        QTest::newRow("exponent sign without digits") << "7e-" << 7.0;
        QTest::newRow("second point ends it") << "1.2.3" << 1.2;
        QTest::newRow("comma ends it") << "1,5" << 1.0;
        QTest::newRow("hex is not read") << "0x10" << 0.0;
        QTest::newRow("underflow") << "1e-999" << 0.0;
        QTest::newRow("Arabic-Indic digits") << "\u0661\u0665" << 15.0;
        QTest::newRow("Persian digits") << "\u06f2\u06f5" << 25.0;
        QTest::newRow("full-width digits") << "\uff11\uff15" << 15.0;
        QTest::newRow("Devanagari digits") << "\u096a\u0968" << 42.0;
        // Each of these digits takes a surrogate pair in a QString, so reading one 16-bit unit at
        // a time would not recognise them.
        QTest::newRow("digits beyond 16 bits") << "\U0001D7D2\U0001D7D0" << 42.0;
        QTest::newRow("scripts mixed") << "1\u0665" << 15.0;
        // Reads as -1.5e2, with the sign, point and "e" in ASCII between the Arabic-Indic digits.
        QTest::newRow("Arabic-Indic fraction, sign and exponent") << "-\u0661.\u0665e\u0662" << -150.0;
        QTest::newRow("Arabic-Indic exponent without digits") << "\u0667e" << 7.0;
        // The escape takes exactly four hex digits, so the text is a superscript two followed by a
        // plain 5. Reading ends at the superscript, and the 5 behind it is not reached.
        QTest::newRow("superscript is no decimal digit") << "\u00b25" << 0.0;
        QTest::newRow("Roman numeral is no decimal digit") << "\u216b" << 0.0;
    }

    void leadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(Numbers::leadingNumber(text), expected);
    }

    void hugeNumbersReadAsInfinity()
    {
        QCOMPARE(Numbers::leadingNumber(u"9e999"), std::numeric_limits<double>::infinity());
        QCOMPARE(Numbers::leadingNumber(u"-9e999"), -std::numeric_limits<double>::infinity());
    }

    void clampToInt()
    {
        QCOMPARE(Numbers::clampToInt(80), 80);
        // The low 32 bits of 2^40 are all zero, so a plain cast to a 32-bit int would give 0
        // instead of the largest int. The 1 is widened before the shift because shifting an int by
        // 40 bits is undefined.
        QCOMPARE(Numbers::clampToInt(int64_t(1) << 40), std::numeric_limits<int>::max());
        QCOMPARE(Numbers::clampToInt(-(int64_t(1) << 40)), std::numeric_limits<int>::min());
    }
};

CVMAP_TEST(TestNumbers)
#include "test_numbers.moc"
