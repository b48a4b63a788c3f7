#include "widgets/numbers.h"

#include <QLocale>
#include <QString>
#include <limits>

namespace {

// The value of the decimal digit of any script that starts at i (Arabic-Indic
// ١, Persian ۲ and full-width １ as well as 0 to 9), or -1; units gets how
// many UTF-16 units it takes.
int digitAt(QStringView text, qsizetype i, qsizetype *units)
{
    char32_t code = text[i].unicode();
    *units = 1;
    if (QChar::isHighSurrogate(code) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        code = QChar::surrogateToUcs4(text[i], text[i + 1]);
        *units = 2;
    }
    return QChar::category(code) == QChar::Number_DecimalDigit ? QChar::digitValue(code) : -1;
}

} // namespace

double Numbers::leadingNumber(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    // The number as C writes it, whatever script its digits are in.
    QString number;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        number += text[i++];
    qsizetype units = 0;
    // Appends the digits from i on.
    auto takeDigits = [&] {
        qsizetype taken = 0;
        for (int digit; i < n && (digit = digitAt(text, i, &units)) >= 0; i += units, ++taken)
            number += QLatin1Char(char('0' + digit));
        return taken;
    };
    qsizetype digits = takeDigits();
    if (i < n && text[i] == QLatin1Char('.')) {
        number += text[i++];
        digits += takeDigits();
    }
    if (digits == 0)
        return 0.0;
    // An exponent counts only when digits follow it.
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        const qsizetype mantissaLength = number.size();
        number += QLatin1Char('e');
        ++i;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            number += text[i++];
        if (takeDigits() == 0)
            number.truncate(mantissaLength);
    }
    // The text is well formed, so a failed conversion can only be a
    // magnitude past the double range, which reads as infinity, or below
    // it, which reads as 0: the value returned is right either way.
    bool ok = false;
    return QLocale::c().toDouble(number, &ok);
}

int Numbers::clampToInt(int64_t value)
{
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(value);
}
