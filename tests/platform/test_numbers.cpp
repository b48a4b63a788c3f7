// Reading the number a typed text begins with, and carrying values between
// the 64-bit settings and the controls without overflow.

#include "testregistry.h"

#include "platform/numbers.h"

#include <QTest>
#include <cmath>
#include <limits>

// Checks four conversions one after the other: text to double, double to 64-bit integer, 64-bit
// integer to int, and the sum of two 64-bit integers. Values beyond the target's range end at its
// nearest limit, or at infinity for a double, instead of wrapping round. Text without a number and
// NaN both give 0. A function ending in _data fills the table for the test of the same name, which
// runs once per row.
class TestNumbers : public QObject
{
    Q_OBJECT

private slots:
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
        // With no digit to read the result is 0, the same as for a typed "0", so the value alone
        // does not tell the two apart.
        QTest::newRow("letters only") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("sign only") << "-" << 0.0;
        QTest::newRow("point only") << "." << 0.0;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("trailing point") << "5." << 5.0;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        // An exponent counts only with digits after it: "7e" and "7e-" fall back to the 7 before
        // the e, while "1e3" gives 1000.
        QTest::newRow("exponent without digits") << "7e" << 7.0;
        QTest::newRow("exponent sign without digits") << "7e-" << 7.0;
        QTest::newRow("second point ends it") << "1.2.3" << 1.2;
        QTest::newRow("comma ends it") << "1,5" << 1.0;
        // Reading takes the 0 and stops at the x, so the result is 0 and not 16.
        QTest::newRow("hex is not read") << "0x10" << 0.0;
        QTest::newRow("underflow") << "1e-999" << 0.0;
    }

    void leadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        // QCOMPARE lets doubles differ by about one part in 10^12, but an expected 0 must be met
        // exactly.
        QCOMPARE(Numbers::leadingNumber(text), expected);
    }

    void hugeNumbersReadAsInfinity()
    {
        // The largest double is about 1.8e308. Infinity keeps the sign, so truncToInt64 can still
        // carry such a number to the right end of its range.
        QCOMPARE(Numbers::leadingNumber(u"9e999"), std::numeric_limits<double>::infinity());
        QCOMPARE(Numbers::leadingNumber(u"-9e999"), -std::numeric_limits<double>::infinity());
    }

    void truncToInt64_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("toward zero, positive") << 12.9 << qint64(12);
        QTest::newRow("toward zero, negative") << -3.7 << qint64(-3);
        QTest::newRow("small negative") << -0.5 << qint64(0);
        // The product is about 3.7 and must give 3: the fraction is cut off, not rounded to 4.
        QTest::newRow("rotation 0.37 x 10") << 0.37 * 10 << qint64(3);
        QTest::newRow("rotation 7.0 x 10") << 7.0 * 10 << qint64(70);
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity()
                                  << std::numeric_limits<qint64>::max();
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity()
                                        << std::numeric_limits<qint64>::min();
        // One more than the largest qint64, 2^63 - 1, which a double cannot hold and rounds up to
        // this very value. A plain cast of it would be undefined behaviour.
        QTest::newRow("2^63") << 9223372036854775808.0 << std::numeric_limits<qint64>::max();
        // NaN compares false with every limit, so range checks alone do not settle its result.
        QTest::newRow("NaN") << std::nan("") << qint64(0);
    }

    void truncToInt64()
    {
        QFETCH(double, value);
        QFETCH(qint64, expected);
        QCOMPARE(Numbers::truncToInt64(value), expected);
    }

    void clampToInt()
    {
        QCOMPARE(Numbers::clampToInt(80), 80);
        // 2^40 has only zeros in its low 32 bits, so a narrowing cast would give 0 instead of the
        // limit.
        QCOMPARE(Numbers::clampToInt(int64_t(1) << 40), std::numeric_limits<int>::max());
        QCOMPARE(Numbers::clampToInt(-(int64_t(1) << 40)), std::numeric_limits<int>::min());
    }

    void addSaturating()
    {
        QCOMPARE(Numbers::addSaturating(901, 1), int64_t(902));
        // Signed overflow is undefined in C++, so the limit has to be noticed without relying on a
        // wrapped sum.
        QCOMPARE(Numbers::addSaturating(std::numeric_limits<int64_t>::max(), 1),
                 std::numeric_limits<int64_t>::max());
        QCOMPARE(Numbers::addSaturating(std::numeric_limits<int64_t>::min(), -1),
                 std::numeric_limits<int64_t>::min());
    }
};

CVMAP_TEST(TestNumbers)
#include "test_numbers.moc"
