// Parsing the editor's JSON files: text at the parser's bounds on nesting
// and on the number of values is taken, one past them is refused unbuilt;
// and a text is JSON only as a whole, a NUL byte in it included.

#include "testregistry.h"

#include "shell/jsonfields.h"

#include <QTest>

#include <string>

namespace {

// depth arrays, one inside the other.
std::string nested(int depth)
{
    return std::string(size_t(depth), '[') + std::string(size_t(depth), ']');
}

// One array of zeros: values counts the array too.
std::string values(long count)
{
    std::string text = "[";
    for (long i = 1; i < count; ++i)
        text += i == 1 ? "0" : ",0";
    return text + "]";
}

} // namespace

class TestJsonFields : public QObject
{
    Q_OBJECT

private slots:
    void parsesUpToItsBounds_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<bool>("overLimit");
        auto bytes = [](const std::string &text) { return QByteArray::fromStdString(text); };
        QTest::newRow("nesting at the bound") << bytes(nested(JsonFields::maxDepth)) << true << false;
        QTest::newRow("nesting one past the bound") << bytes(nested(JsonFields::maxDepth + 1)) << false << true;
        QTest::newRow("values at the bound") << bytes(values(JsonFields::maxValues)) << true << false;
        QTest::newRow("values one past the bound") << bytes(values(JsonFields::maxValues + 1)) << false << true;
        QTest::newRow("not JSON") << QByteArray("[1,") << false << false;
    }
    void parsesUpToItsBounds()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, parsed);
        QFETCH(bool, overLimit);
        bool over = !overLimit;
        const JsonFields::document document = JsonFields::parse(text.toStdString(), &over);
        QCOMPARE(!document.is_discarded(), parsed);
        QCOMPARE(over, overLimit);
    }

    // The parser takes a NUL byte for the end of its text; no JSON text
    // holds one, so a text with one anywhere is no JSON at all.
    void isJsonOnlyAsAWhole_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("parsed");
        QTest::newRow("an object") << QByteArray("{\"a\":1}") << true;
        QTest::newRow("white space after it") << QByteArray("{\"a\":1} \t\r\n") << true;
        QTest::newRow("text after it") << QByteArray("{\"a\":1} x") << false;
        QTest::newRow("a second value after it") << QByteArray("{\"a\":1}{}") << false;
        QTest::newRow("a NUL after it") << QByteArray("{\"a\":1}\0", 8) << false;
        QTest::newRow("a NUL and text after it") << QByteArray("{\"a\":1}\0garbage", 15) << false;
        QTest::newRow("a NUL and zeros after it") << QByteArray("{\"a\":1}") + QByteArray(4096, '\0') << false;
        QTest::newRow("a NUL between its members") << QByteArray("{\"a\":1,\0\"b\":2}", 14) << false;
        QTest::newRow("a NUL in a string") << QByteArray("{\"a\":\"\0\"}", 9) << false;
        QTest::newRow("an escaped NUL in a string") << QByteArray("{\"a\":\"\\u0000\"}") << true;
    }
    void isJsonOnlyAsAWhole()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, parsed);
        const JsonFields::document document = JsonFields::parse(std::string_view(text.constData(), size_t(text.size())));
        QCOMPARE(!document.is_discarded(), parsed);
    }
};

CVMAP_TEST(TestJsonFields)
#include "test_jsonfields.moc"
