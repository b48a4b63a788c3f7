// The map file's text: what the writer puts down byte for byte, which JSON
// values the reader takes for each field, and hostile text that must end in
// a plain failure or the fall-back.

#include "testregistry.h"
#include "watchdog.h"

#include "mapfile/base64.h"
#include "mapfile/bmpwriter.h"
#include "mapfile/mapfileerror.h"
#include "mapfile/mapfilereader.h"
#include "mapfile/mapfiletext.h"
#include "mapfile/mapfilewriter.h"

#include <QBuffer>
#include <QFile>
#include <QTest>
#include <QtEndian>

namespace {

// 2 x 2: red, green / blue, white.
QImage smallBackground()
{
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(1, 0, qRgb(0, 255, 0));
    picture.setPixel(0, 1, qRgb(0, 0, 255));
    picture.setPixel(1, 1, qRgb(255, 255, 255));
    // 3937 dots per metre is 0x0F61, the 610f0000 in the expected bytes. Setting it here keeps
    // those bytes independent of the resolution Qt gives a new picture.
    picture.setDotsPerMeterX(3937);
    picture.setDotsPerMeterY(3937);
    return picture;
}

MapSettings someSettings()
{
    // No two numbers are alike, so two settings written under each other's key would change the
    // text.
    MapSettings settings;
    settings.GridSize = 50;
    settings.GridHorzontal = 5;
    settings.GridHorizMax = 400;
    settings.ShowGrid = true;
    settings.GateDivWidth = 100;
    settings.GateWidth = 15;
    settings.ConeSize = 80;
    settings.DirectionalSize = 70;
    settings.PointerSize = 60;
    settings.SlalomWidth = 25;
    return settings;
}

// JSON text written with apostrophes for its quotes.
std::string quoted(const char *text)
{
    // Each apostrophe is turned, so the text can hold none of its own. An apostrophe after a
    // backslash becomes an escaped quote, which is how a test puts a quote inside a JSON string.
    std::string result = text;
    std::replace(result.begin(), result.end(), '\'', '"');
    return result;
}

// A readable map whose one member under test is given as raw JSON text.
std::string mapWith(const std::string &member, const std::string &value)
{
    // Qk0= is the Base64 of the two letters BM: sound Base64, yet no picture. That is enough for
    // the status Readable, as the text reader judges the encoding and leaves the picture to
    // decodeBackground. The value goes in raw and may be broken JSON on purpose; an empty member
    // name gives a map with nothing but its background.
    std::string text = quoted("{'background':'Qk0='");
    if (!member.empty())
        text += ",\"" + member + "\":" + value;
    return text + "}";
}

// The object list is JSON text held inside a JSON string, so its quotes and backslashes are
// escaped once more: {"pylon0":1} becomes "[{\"pylon0\":1}]" in the map. An escape within the
// element thus reaches the inner parse unharmed and is not resolved by the outer one. Several
// elements can be passed at once, joined by commas.
std::string mapWithElement(const std::string &element)
{
    std::string escaped;
    for (const char c : "[" + element + "]") {
        if (c == '"' || c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return mapWith("objects", "\"" + escaped + "\"");
}

// An open file that counts how often it is read again from its start, and
// how many bytes are read of it.
class CountingFile : public QBuffer
{
public:
    // The buffer keeps the pointer and no copy, so the byte array has to outlive the file and stay
    // unchanged while it is read.
    explicit CountingFile(QByteArray *bytes) : QBuffer(bytes) {}
    bool seek(qint64 pos) override
    {
        // Only a seek to the very start counts as reading again; a seek to any other position
        // leaves the count alone. A test's own seek(0) counts too.
        if (pos == 0)
            ++rewinds;
        return QBuffer::seek(pos);
    }
    int rewinds = 0;
    qint64 bytesRead = 0;

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // A failed read returns a negative number, which must not lower the count, so it is taken
        // as 0.
        const qint64 got = QBuffer::readData(data, maxSize);
        bytesRead += std::max<qint64>(got, 0);
        return got;
    }
};

} // namespace

// The tests come in two kinds. Some hold the writer or reader to fixed text and values; the others
// run one text through several ways of reading and take readWithoutShortcut, the full parse, as
// the measure. A change to what the full parse accepts therefore has to be made in the quicker
// ways as well, or the second kind fails.
class TestMapFileCodec : public QObject
{
    Q_OBJECT

private slots:
    // The caption's quotes are escaped twice, once in the list text and again when that text
    // becomes a string of the map, so this also pins down the order of the two steps. The negative
    // position and angles fix how signs and fractions are printed.
    void writesASmallMapByteForByte()
    {
        MapObjectData marker{7, QStringLiteral("Start \"A\""), 0.25, 100, 50, QStringLiteral("marker"), 1.5};
        MapObjectData cone{0, QString(), 0.0, -3, 4, QStringLiteral("cone"), -0.5};
        const QString objects = QString::fromStdString(MapFileWriter::objectListText({marker, cone}));
        const std::string text = MapFileText::mapFileText(objects, smallBackground(), someSettings());

        // The BMP inside: file header, 40-byte info header (2 x 2, 24 bits),
        // then the bottom row first, blue and white, each row padded to 4
        // bytes:
        //   424d 46000000 0000 0000 36000000  28000000 02000000 02000000 0100 1800
        //   00000000 10000000 610f0000 610f0000 00000000 00000000
        //   ff0000 ffffff 0000  0000ff 00ff00 0000
        QFile expected(QStringLiteral(CVMAP_FIXTURES "/written_small_map.cv_map"));
        // Opened without the Text flag, so line ends are compared as they are on every platform. A
        // checkout that rewrites the fixture's line ends would fail the test.
        QVERIFY(expected.open(QIODevice::ReadOnly));
        QCOMPARE(QByteArray::fromStdString(text), expected.readAll());
    }

    // An empty list is written as an object, {}, and not as []. The reader has to take this for no
    // objects instead of for a list of the wrong kind. The rfind from position 0 asks whether the
    // text starts with the given piece, which also fixes that the objects come before the
    // background.
    void writesNoObjectsAsBraces()
    {
        QCOMPARE(MapFileWriter::objectListText({}), std::string("{}"));
        const std::string text = MapFileText::mapFileText(QStringLiteral("{}"), smallBackground(), someSettings());
        QVERIFY(text.rfind(quoted("{'objects':'{}','background':"), 0) == 0);
        QVERIFY(MapFileText::read(text).objects.empty());
    }

    // The number in the key comes from the place in the vector and the value from Index. Twelve
    // elements reach the two-digit keys: the last is pylon11, and each still carries 99. Equal
    // Index values therefore never make equal keys.
    void keysElementsByTheirPosition()
    {
        std::vector<MapObjectData> objects(12);
        for (size_t i = 0; i < objects.size(); ++i) {
            objects[i].type = QStringLiteral("cone");
            objects[i].Index = 99; // the value, not the key
        }
        const std::string text = MapFileWriter::objectListText(objects);
        QVERIFY(text.find(quoted("{'pylon0':99,")) != std::string::npos);
        QVERIFY(text.find(quoted("{'pylon10':99,")) != std::string::npos);
        QVERIFY(text.find(quoted("{'pylon11':99,")) != std::string::npos);
        QVERIFY(text.find("pylon12") == std::string::npos);
    }

    // The file is a single line for whoever reads it raw: the breaks inside the Base64 are the
    // escapes \r and \n, two characters each, and the one real line break ends the text. The
    // pixels alone take 64 * 48 * 4 = 12288 bytes, or 16384 Base64 characters, hence at least 216
    // lines of 76.
    void writesOneLineWith76CharacterBase64Lines()
    {
        QImage picture(64, 48, QImage::Format_ARGB32);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                picture.setPixel(x, y, qRgba(x * 4, y * 5, 7, (x + y) % 2 ? 255 : 40));
        const std::string text = MapFileText::mapFileText(QStringLiteral("{}"), picture, someSettings());

        QCOMPARE(text.back(), '\n');
        QCOMPARE(text.find('\n'), text.size() - 1);
        QCOMPARE(text.find('\r'), std::string::npos);

        // The 14 is the length of "background":" with its quotes, so start is the first Base64
        // character. The next quote ends the value, since neither Base64 nor the two escapes
        // contain one.
        const size_t start = text.find(quoted("'background':'")) + 14;
        const std::string background = text.substr(start, text.find('"', start) - start);
        // Splitting at the backslash gives two pieces for each break: a lone r, then an n with the
        // following line attached. Odd places therefore hold r, and a full line measures 1 + 76 =
        // 77.
        const QList<QByteArray> lines = QByteArray::fromStdString(background).split('\\');
        // Every piece after the first starts with the escaped "r" or "n".
        QVERIFY(lines.size() > 100);
        QCOMPARE(lines.first().size(), 76);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray &piece = lines[i];
            if (i % 2 == 1) {
                QCOMPARE(piece, QByteArray("r"));
            } else {
                QVERIFY(piece.startsWith('n'));
                if (i + 1 < lines.size())
                    QCOMPARE(piece.size(), 77);
                else
                    QVERIFY(piece.size() > 1 && piece.size() <= 77);
            }
        }

        // The round trip shows that the reader skips the breaks the writer put in, and that the
        // alpha values 40 and 255 survive the way through the text.
        const MapFileTextContent content = MapFileText::read(text);
        QCOMPARE(content.status, MapFileContent::Status::Readable);
        QCOMPARE(MapFileText::decodeBackground(content.background).convertToFormat(QImage::Format_ARGB32), picture);
    }

    // Without a picture there are no BMP bytes, and a map without a background would not be read
    // again, so the writer throws before it hands out any text.
    void refusesToWriteWithoutAPicture()
    {
        QVERIFY_THROWS_EXCEPTION(MapFileError,
                                 MapFileText::mapFileText(QStringLiteral("{}"), QImage(), someSettings()));
    }

    // What counts is how the number is spelled, not its value: 7.0 and 1e3 are whole but are
    // refused, as a point or an exponent makes them floating-point numbers. The limits are those
    // of a signed 64-bit integer, so 9223372036854775807 is read and the next number is not.
    void takesIntegerSettingsOnlyAsIntegers_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("read");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("integer") << "7" << true << qint64(7);
        QTest::newRow("negative") << "-12" << true << qint64(-12);
        QTest::newRow("smallest") << "-9223372036854775808" << true << std::numeric_limits<qint64>::min();
        QTest::newRow("largest") << "9223372036854775807" << true << std::numeric_limits<qint64>::max();
        QTest::newRow("one past largest") << "9223372036854775808" << false << qint64(0);
        QTest::newRow("unsigned largest") << "18446744073709551615" << false << qint64(0);
        QTest::newRow("beyond 64 bits") << "123456789012345678901234567890" << false << qint64(0);
        QTest::newRow("with fraction") << "12.7" << false << qint64(0);
        QTest::newRow("whole with point") << "7.0" << false << qint64(0);
        QTest::newRow("exponent") << "1e3" << false << qint64(0);
        QTest::newRow("huge exponent") << "1e300" << false << qint64(0);
        QTest::newRow("text") << "\"7\"" << false << qint64(0);
        QTest::newRow("boolean") << "true" << false << qint64(0);
        QTest::newRow("null") << "null" << false << qint64(0);
        QTest::newRow("array") << "[7]" << false << qint64(0);
    }
    void takesIntegerSettingsOnlyAsIntegers()
    {
        QFETCH(QString, value);
        QFETCH(bool, read);
        QFETCH(qint64, expected);
        // A value of the wrong kind costs only that one setting: the map stays Readable and the
        // setting is left out of the list, not entered as 0. That lets the caller tell a missing
        // value from a real zero.
        const MapFileTextContent content = MapFileText::read(mapWith("slGridHorzontal", value.toStdString()));
        QCOMPARE(content.status, MapFileContent::Status::Readable);
        QCOMPARE(content.settings.size(), size_t(read ? 1 : 0));
        if (read) {
            QCOMPARE(content.settings[0].setting, MapSetting::GridHorzontal);
            QCOMPARE(content.settings[0].value, expected);
        }
    }

    // Only the JSON words true and false are taken. A 1 is refused, although the value is kept as
    // the number 1 or 0 once it is read.
    void takesShowGridOnlyAsABoolean_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("read"); // -1: unreadable
        QTest::newRow("true") << "true" << 1;
        QTest::newRow("false") << "false" << 0;
        QTest::newRow("one") << "1" << -1;
        QTest::newRow("text") << "\"true\"" << -1;
        QTest::newRow("null") << "null" << -1;
    }
    void takesShowGridOnlyAsABoolean()
    {
        QFETCH(QString, value);
        QFETCH(int, read);
        // Two sound settings stand ahead of the one under test. When showGrid cannot be read they
        // must both remain, which gives a count of 2; when it can, it is third, at index 2.
        const std::string text = quoted("{'background':'','slGridHorzontal':1,'slGridHorzontalMax':2,'showGrid':")
            + value.toStdString() + "}";
        const MapFileTextContent content = MapFileText::read(text);
        QCOMPARE(content.settings.size(), size_t(read < 0 ? 2 : 3));
        if (read >= 0) {
            QCOMPARE(content.settings[2].setting, MapSetting::ShowGrid);
            QCOMPARE(content.settings[2].value, qint64(read));
        }
    }

    // Unlike the integer settings, angles take a number in any spelling and turn it into a double.
    // 18446744073709551615 has no exact double, but the literal in the expected column is rounded
    // the same way, so the two agree.
    void takesAnyNumberForAngles_data()
    {
        QTest::addColumn<QString>("rotation");
        QTest::addColumn<bool>("read");
        QTest::addColumn<double>("expected");
        QTest::newRow("fraction") << "-2.5" << true << -2.5;
        QTest::newRow("integer") << "3" << true << 3.0;
        QTest::newRow("large unsigned") << "18446744073709551615" << true << 18446744073709551615.0;
        QTest::newRow("exponent") << "1e300" << true << 1e300;
        QTest::newRow("text") << "\"1.5\"" << false << 0.0;
        QTest::newRow("null") << "null" << false << 0.0;
        QTest::newRow("boolean") << "false" << false << 0.0;
    }
    void takesAnyNumberForAngles()
    {
        QFETCH(QString, rotation);
        QFETCH(bool, read);
        QFETCH(double, expected);
        // The angle is the only doubtful value here, so a count of 0 objects can only come from
        // it. One unreadable member makes the whole element unreadable; the object is not kept
        // with an angle of 0.
        const std::string element = quoted("{'pylon0':1,'caption':'','diffAngle':0,'left':0,'top':0,'type':'cone','rotation':")
            + rotation.toStdString() + "}";
        const MapFileTextContent content = MapFileText::read(mapWithElement(element));
        QCOMPARE(content.objects.size(), size_t(read ? 1 : 0));
        if (read)
            QCOMPARE(content.objects[0].rotation, expected);
    }

    // The reader keeps the objects before a bad element, or none when the
    // list cannot be read, and tells whether any could not be read; a map
    // that has no objects to read lacks none.
    void tellsWhetherObjectsAreMissing_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("objects");
        QTest::addColumn<bool>("missing");
        // The position fills both the key and its value, so element(1) starts with 'pylon1':1. The
        // default remainder names no type, and the rows below still count such an element as read:
        // a missing type does not make an object unreadable.
        auto element = [](int position, const char *rest = "'rotation':0") {
            return QStringLiteral("{'pylon%1':%1,'caption':'','diffAngle':0,'left':0,'top':0,%2}")
                .arg(position)
                .arg(QLatin1String(rest))
                .toStdString();
        };
        auto list = [](const std::string &text) { return QByteArray::fromStdString(mapWithElement(quoted(text.c_str()))); };
        // The value is the raw JSON after objects, so '{}' is a string holding {} while [] is a
        // real array. The array is the wrong kind even when empty, because the list has to come as
        // text.
        auto member = [](const char *value) { return QByteArray::fromStdString(mapWith("objects", quoted(value))); };
        QTest::newRow("no list") << QByteArray::fromStdString(mapWith("", "")) << 0 << false;
        QTest::newRow("no objects, as written") << member("'{}'") << 0 << false;
        QTest::newRow("an empty list") << member("'[]'") << 0 << false;
        QTest::newRow("all read") << list(element(0) + "," + element(1)) << 2 << false;
        // Whether a type is one of the seven is for the canvas to tell.
        QTest::newRow("a type none of the seven") << list(element(0, "'type':'barrel','rotation':0")) << 1 << false;
        // Reading stops at the first bad element: the 7 ends it, and the sound element(2) behind
        // it is dropped too, which gives 1 object and not 2.
        QTest::newRow("the second no object") << list(element(0) + ",7," + element(2)) << 1 << true;
        QTest::newRow("the second without its caption")
            << list(element(0) + ",{'pylon1':1,'diffAngle':0,'left':0,'top':0,'rotation':0}") << 1 << true;
        QTest::newRow("the first with a rotation as text") << list(element(0, "'rotation':'1'")) << 0 << true;
        // One bad value makes the whole list text unreadable.
        QTest::newRow("a rotation beyond any number") << list(element(0) + "," + element(1, "'rotation':1e400")) << 0
                                                      << true;
        // The added escaping carries the lone surrogate past the outer parse, so only the list
        // text fails and the map stays Readable. The same escape directly in a member of the map
        // makes the text no map at all.
        QTest::newRow("a caption with a lone surrogate")
            << list(element(0) + ",{'pylon1':1,'caption':'\\ud800','diffAngle':0,'left':0,'top':0,'rotation':0}") << 0
            << true;
        QTest::newRow("list text no JSON") << member("'[{'") << 0 << true;
        QTest::newRow("list text no list") << member("'5'") << 0 << true;
        // Only an object without members stands for an empty list. One with members is not
        // searched for elements; it counts as objects that could not be read.
        QTest::newRow("list text an object with members") << member("'{\\'pylon0\\':1}'") << 0 << true;
        QTest::newRow("list no text") << member("[]") << 0 << true;
    }
    // The status is Readable in each row, even where the list is beyond reading. A caller who
    // looks only at the status would not notice lost objects, so objectsMissing has to be looked
    // at as well.
    void tellsWhetherObjectsAreMissing()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, objects);
        QFETCH(bool, missing);
        const MapFileTextContent content = MapFileText::read(std::string_view(text.constData(), size_t(text.size())));
        QCOMPARE(content.status, MapFileContent::Status::Readable);
        QCOMPARE(content.objects.size(), size_t(objects));
        QCOMPARE(content.objectsMissing, missing);
    }

    // Each row names one of three outcomes. NotAMap means that the text failed as a whole,
    // NoBackground that it parsed but its background is not sound Base64, and Readable that the
    // rest could be used. None of them may end in a crash or an exception.
    void survivesHostileText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<MapFileContent::Status>("status");
        QTest::addColumn<int>("objects");
        using Status = MapFileContent::Status;

        QTest::newRow("empty") << QByteArray() << Status::NotAMap << 0;
        QTest::newRow("deep nesting") << QByteArray(200000, '[') << Status::NotAMap << 0;
        // This is well-formed JSON, 101 levels deep with the outer object, and is refused all the
        // same. The bound on depth thus holds for members the reader has no use for.
        QTest::newRow("deep nesting in a member")
            << QByteArray::fromStdString(quoted("{'background':'','x':")) + QByteArray(100, '[') + QByteArray(100, ']') + "}"
            << Status::NotAMap << 0;
        // Refused whole: a list beyond the parser's bounds could hide any
        // number of objects, and a map never opens with only some of them.
        QTest::newRow("deep nesting in the object list")
            << QByteArray::fromStdString(mapWith("objects", "\"" + std::string(100000, '[') + "\""))
            << Status::NotAMap << 0;
        // A number too large for a double spoils the whole text here, whereas in the object list
        // it spoils only the list, since that text is parsed on its own.
        QTest::newRow("number beyond double") << QByteArray::fromStdString(quoted("{'background':'','GateWidth':1e400}"))
                                              << Status::NotAMap << 0;
        QTest::newRow("invalid UTF-8") << QByteArray("{\"background\":\"\",\"x\":\"\xff\xfe\"}")
                                       << Status::NotAMap << 0;
        QTest::newRow("lone surrogate") << QByteArray("{\"background\":\"\",\"x\":\"\\ud800\"}") << Status::NotAMap << 0;
        // The length is given because the constructor would otherwise stop at the NUL. Counted
        // out, the text is 15 characters up to the opening quote of the value, the NUL, a quote
        // and a brace: 18.
        QTest::newRow("NUL in a string") << QByteArray("{\"background\":\"\0\"}", 18) << Status::NotAMap << 0;
        QTest::newRow("cut short") << QByteArray::fromStdString(quoted("{'background':'Qk0=','slGridSize':4")) << Status::NotAMap << 0;
        QTest::newRow("background not Base64") << QByteArray::fromStdString(quoted("{'background':'Qk0*'}")) << Status::NoBackground << 0;
        // The tab is legal JSON once escaped, so the text parses, but it is no part of the Base64.
        // Of the control characters, the escaped line breaks the writer itself puts in are
        // accepted.
        QTest::newRow("background of escaped control characters")
            << QByteArray("{\"background\":\"Qk0=\\t\"}") << Status::NoBackground << 0;
        QTest::newRow("huge caption")
            << QByteArray::fromStdString(mapWithElement(quoted("{'pylon0':1,'caption':'") + std::string(4 << 20, 'x')
                                                        + quoted("','diffAngle':0,'left':0,'top':0,'rotation':0}")))
            << Status::Readable << 1;
        // The size of a text is no reason to refuse it, as the caption of 4 MiB above shows; the
        // number of values is. These 1,100,000 zeros sit in a member the reader does not use and
        // are counted nonetheless.
        std::string manyValues = quoted("{'background':'','x':[");
        for (int i = 0; i < 1100000; ++i)
            manyValues += i ? ",0" : "0";
        QTest::newRow("more values than any map holds") << QByteArray::fromStdString(manyValues + "]}")
                                                        << Status::NotAMap << 0;
        auto elements = [](size_t count) {
            std::string list;
            for (size_t i = 0; i < count; ++i)
                list += (i ? ",{\"pylon" : "{\"pylon") + std::to_string(i)
                    + "\":0,\"caption\":\"\",\"diffAngle\":0,\"left\":0,\"top\":0,\"rotation\":0}";
            return list;
        };
        // With seven values an element and one for the array, this list has 10050 * 7 + 1 = 70,351
        // values, well within the bound, so not one object may be lost.
        QTest::newRow("ten thousand and fifty elements, all read")
            << QByteArray::fromStdString(mapWithElement(elements(10050))) << Status::Readable << 10050;
        // Seven values an element (the object and its six members): with
        // the array, 150,000 elements are 1,050,001 values.
        QTest::newRow("object list of more values than any map holds")
            << QByteArray::fromStdString(mapWithElement(elements(150000))) << Status::NotAMap << 0;
    }
    void survivesHostileText()
    {
        QFETCH(QByteArray, text);
        QFETCH(MapFileContent::Status, status);
        QFETCH(int, objects);
        const MapFileTextContent content = MapFileText::read(std::string_view(text.constData(), size_t(text.size())));
        QCOMPARE(content.status, status);
        QCOMPARE(content.objects.size(), size_t(objects));
    }

    // A map is one JSON value and nothing but white space after it: a NUL
    // byte, which the parser would take for the end of the text, makes no
    // map of what comes before it, on every road a map is read by.
    void isAMapOnlyAsAWhole_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("map");
        const QByteArray written = QByteArray::fromStdString(MapFileText::mapFileText(
            QString::fromStdString(quoted("[{'pylon0':1,'caption':'','diffAngle':0,'left':0,'top':0,'rotation':0}]")),
            smallBackground(), someSettings()));
        // Built from a count and a character, because a string literal holding only a NUL would
        // give an empty array.
        const QByteArray nul(1, '\0');
        QTest::newRow("as written") << written << true;
        QTest::newRow("white space after it") << written + " \t\r\n" << true;
        QTest::newRow("text after it") << written + "x" << false;
        QTest::newRow("a NUL after it") << written + nul << false;
        QTest::newRow("a NUL and text after it") << written + nul + "{\"more\":1}" << false;
        // Far beyond the first piece the file road reads.
        QTest::newRow("a NUL and megabytes of zeros after it") << written + QByteArray(16 << 20, '\0') << false;
        QTest::newRow("a NUL before the background")
            << QByteArray(written).replace("\",\"background\"", nul + ",\"background\"") << false;
        QTest::newRow("a NUL after the background")
            << QByteArray(written).replace("\",\"slGridSize\"", nul + ",\"slGridSize\"") << false;
        QTest::newRow("a NUL inside the background") << QByteArray(written).replace("Qk", nul + "Qk") << false;
        QTest::newRow("a NUL before it") << nul + written << false;
    }
    // One text goes down five roads: a view, the full parse, a byte array, an open file in pieces,
    // and the editor's reader. They must agree on the status, so a rule about what ends a map has
    // to be kept in each of them.
    void isAMapOnlyAsAWhole()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, map);
        const auto expected = map ? MapFileContent::Status::Readable : MapFileContent::Status::NotAMap;
        const std::string_view view(text.constData(), size_t(text.size()));
        // A read loop that misses the end of a file would never end.
        const Watchdog watchdog;
        QCOMPARE(MapFileText::read(view).status, expected);
        QCOMPARE(MapFileText::readWithoutShortcut(view).status, expected);
        QCOMPARE(MapFileText::read(QByteArray(text)).status, expected);
        CountingFile file(&text);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(MapFileText::readInPieces(file).status, expected);
        // The file is read a second time, and its count of bytes runs on, hence the factor 2 in
        // the bound below. With 16 MiB of zeros behind the map the bound is a little over 4 MiB,
        // where two complete reads would take 32.
        QVERIFY(file.seek(0));
        const MapFileContent content = MapFileReader::read(file);
        QCOMPARE(content.status, expected);
        QCOMPARE(content.objects.size(), size_t(map ? 1 : 0));
        // What follows a NUL is no map either, and is not read: at most the
        // piece the NUL came in.
        if (const qsizetype nul = text.indexOf('\0'); nul >= 0)
            QVERIFY2(file.bytesRead < 2 * (nul + (2 << 20)), qPrintable(QString::number(file.bytesRead)));
    }

    // The reader takes the background's Base64 past the JSON parser; it must
    // read exactly what a full parse reads, whatever surrounds it.
    void readsTheSameWithItsShortcut_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("shortcut");
        const std::string written = MapFileText::mapFileText(
            QString::fromStdString(quoted("[{'pylon0':1,'caption':'','diffAngle':0,'left':0,'top':0,'rotation':0}]")),
            smallBackground(), someSettings());
        QTest::newRow("as written") << QByteArray::fromStdString(written) << true;
        QTest::newRow("spaces between tokens")
            << QByteArray::fromStdString(quoted(" {\n 'objects' : '{}' ,\t'background' : 'Qk0=' , 'GateWidth' : 3 }\r\n"))
            << true;
        // Escaped line breaks are skipped wherever they stand, in the middle of a group of four
        // characters or at the very end, not just after each 76.
        QTest::newRow("line breaks in the Base64")
            << QByteArray::fromStdString(quoted("{'background':'Qk\\r\\n0=\\n'}")) << true;
        // Only a member of the outermost object counts. The first "background" belongs to the
        // object in x and the last is a plain string in an array, so neither may be taken for a
        // second background.
        QTest::newRow("another member named so inside")
            << QByteArray::fromStdString(quoted("{'x':{'background':'QUJD'},'background':'Qk0=','y':['background','{']}"))
            << true;
        // With two backgrounds the shortcut stands back and leaves it to the full parse which of
        // them counts.
        QTest::newRow("background twice") << QByteArray::fromStdString(quoted("{'background':'QUJD','background':'Qk0='}"))
                                          << false;
        QTest::newRow("escaped key") << QByteArray("{\"backgr\\u006fund\":\"Qk0=\"}") << false;
        QTest::newRow("escaped slash in the Base64") << QByteArray("{\"background\":\"Qk0\\/\"}") << false;
        // An escaped quote that a search for the string's end would take
        // for its end: what is left is no JSON, though the whole text is.
        QTest::newRow("escaped quote in the Base64") << QByteArray("{\"background\":\"Qk0\\\"}\"}") << false;
        QTest::newRow("escaped tab in the Base64") << QByteArray("{\"background\":\"Qk0=\\t\"}") << false;
        QTest::newRow("raw line break in the Base64") << QByteArray("{\"background\":\"Qk0=\n\"}") << false;
        QTest::newRow("background a number") << QByteArray::fromStdString(quoted("{'background':5}")) << false;
        // The shortcut is found even though the text is no map: plainBackground does not judge
        // what follows the closing brace. The comparison of the two statuses makes sure that read
        // still does.
        QTest::newRow("text after the object") << QByteArray::fromStdString(quoted("{'background':'Qk0='} x")) << true;
        QTest::newRow("cut short inside") << QByteArray::fromStdString(quoted("{'background':'Qk0=")) << false;
        QTest::newRow("cut short after") << QByteArray::fromStdString(quoted("{'background':'Qk0=','a':[1,")) << false;
        QTest::newRow("missing colon elsewhere") << QByteArray::fromStdString(quoted("{'background':'Qk0=','a' 1}"))
                                                 << false;
        QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf") + QByteArray::fromStdString(written) << false;
        QTest::newRow("array") << QByteArray::fromStdString(quoted("['background','Qk0=']")) << false;
    }
    void readsTheSameWithItsShortcut()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, shortcut);
        const std::string_view view(text.constData(), size_t(text.size()));
        // This checks which road a text takes, and the comparisons after it that the road makes no
        // difference. Without it a shortcut that never applied would pass unnoticed.
        QCOMPARE(MapFileText::plainBackground(view).has_value(), shortcut);

        const MapFileTextContent quick = MapFileText::read(view);
        const MapFileTextContent full = MapFileText::readWithoutShortcut(view);
        QCOMPARE(quick.status, full.status);
        QCOMPARE(quick.background, full.background);
        QCOMPARE(quick.settings.size(), full.settings.size());
        QCOMPARE(quick.settingsComplete, full.settingsComplete);
        QCOMPARE(quick.objects.size(), full.objects.size());
    }

    // Decoding has to answer with a null picture here, not with a blank one. For the last row a
    // blank one would mean 60000 * 60000 = 3.6 billion pixels set aside for a few dozen bytes.
    void decodesNoPictureFromOtherBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("nothing") << QByteArray();
        QTest::newRow("text") << QByteArray("not a picture at all");
        QTest::newRow("BMP header only") << QByteArray("BM");
        // A BMP header that claims 60000 x 60000 pixels and holds none.
        const QByteArray giant = QByteArray::fromHex("424d3e0000000000000036000000280000"
                                    "0060ea000060ea00000100180000000000"
                                    "0000000000000000000000000000000000"
                                    "00000000");
        QTest::newRow("giant claimed size") << giant;
    }
    void decodesNoPictureFromOtherBytes()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(MapFileText::decodeBackground(bytes).isNull());
    }

    // Read from a file's bytes, an opaque photo as the writer writes it goes
    // straight into the picture; whatever the background, the picture is
    // the one the image reader makes of its bytes.
    void readsAPhotoStraightIntoItsPicture_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("straight");
        auto mapOf = [](const QImage &picture) {
            return QByteArray::fromStdString(MapFileText::mapFileText(QStringLiteral("{}"), picture, someSettings()));
        };
        // Wraps any BMP bytes as the writer would, with the same escaped line breaks, so that rows
        // can hold pictures the writer itself never produces.
        auto around = [](const QByteArray &bmp) {
            return "{\"background\":\"" + QByteArray::fromStdString(Base64::encode(bmp, "\\r\\n")) + "\"}";
        };
        // As three bytes a pixel, the widths 1 to 4 need 1, 2, 3 and 0 bytes of padding, which the
        // straight road has to skip at the end of each row.
        for (const int width : {1, 2, 3, 4, 61}) {
            QImage photo(width, 9, QImage::Format_RGB32);
            for (int y = 0; y < photo.height(); ++y)
                for (int x = 0; x < width; ++x)
                    photo.setPixel(x, y, qRgb(x * 40 % 256, y * 25, (x + y) * 9 % 256));
            QTest::addRow("photo %d wide", width) << mapOf(photo) << true;
        }
        QImage noResolution = smallBackground();
        noResolution.setDotsPerMeterX(0);
        QTest::newRow("no resolution") << mapOf(noResolution) << true;
        QImage transparent(5, 5, QImage::Format_ARGB32);
        transparent.fill(qRgba(10, 20, 30, 100));
        QTest::newRow("with transparency") << mapOf(transparent) << false;
        QTest::newRow("palette") << mapOf(smallBackground().convertToFormat(QImage::Format_Indexed8)) << false;

        const QByteArray bmp = BmpWriter::encode(smallBackground());
        QByteArray topDown = bmp;
        // Bytes 22 to 25 hold the height, and a negative one means that the top row comes first.
        // The straight road expects the bottom row first and must leave this to the image reader,
        // or the picture would be upside down. Calling data() gives topDown its own bytes, so bmp
        // stays whole for the rows after it.
        qToLittleEndian<qint32>(-2, topDown.data() + 22);
        QTest::newRow("top row first") << around(topDown) << false;
        // The whole BMP is 54 + 2 * 8 = 70 bytes. Three too few, four too many or none after the
        // header all break the match between the size the header implies and the bytes present, so
        // the image reader decides.
        QTest::newRow("cut short") << around(bmp.left(bmp.size() - 3)) << false;
        QTest::newRow("running on") << around(bmp + "more") << false;
        QTest::newRow("header only") << around(bmp.left(54)) << false;
        QTest::newRow("not Base64") << QByteArray("{\"background\":\"Qk0*\"}") << false;
    }
    void readsAPhotoStraightIntoItsPicture()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, straight);
        const MapFileTextContent full = MapFileText::readWithoutShortcut(std::string_view(text.constData(), size_t(text.size())));
        // Exactly one of two things comes back: on the straight road the finished picture,
        // otherwise the background's bytes, still to be decoded. A caller has to look at picture
        // first.
        const MapFileTextContent fromBytes = MapFileText::read(QByteArray(text));
        QCOMPARE(fromBytes.status, full.status);
        QCOMPARE(!fromBytes.picture.isNull(), straight);
        QCOMPARE(fromBytes.settings.size(), full.settings.size());
        const QImage expected = MapFileText::decodeBackground(full.background);
        const QImage actual = straight ? fromBytes.picture : MapFileText::decodeBackground(fromBytes.background);
        QCOMPARE(actual, expected);
        QCOMPARE(actual.format(), expected.format());
        // Comparing two pictures with == leaves their resolution out, so it needs checks of its
        // own; otherwise the straight road could drop it unnoticed.
        QCOMPARE(actual.dotsPerMeterX(), expected.dotsPerMeterX());
        QCOMPARE(actual.dotsPerMeterY(), expected.dotsPerMeterY());
    }

    // Read from an open file in pieces, a map gives what its whole text
    // gives, whatever its layout; a photo's Base64 runs across pieces.
    void readsAFileInPiecesAsItsText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("straight");
        auto mapOf = [](const QImage &picture, const QString &objects) {
            return QByteArray::fromStdString(MapFileText::mapFileText(objects, picture, someSettings()));
        };
        // The photo is 700 * 3 = 2100 bytes a row and 1,260,054 bytes with its header, which makes
        // 1,680,072 Base64 characters before any line breaks.
        QImage photo(700, 600, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 251));
        // The writer puts the objects ahead of the background, so 20,000 of them move the start of
        // the photo far into the file.
        std::vector<MapObjectData> many(20000);
        for (size_t i = 0; i < many.size(); ++i)
            many[i] = {int64_t(i), QStringLiteral("gate"), 0, int64_t(i), 0, QStringLiteral("cone"), 0};
        const QString manyObjects = QString::fromStdString(MapFileWriter::objectListText(many));
        const QString oneObject =
            QString::fromStdString(quoted("[{'pylon0':1,'caption':'','diffAngle':0,'left':0,'top':0,'rotation':0}]"));
        QImage transparent(5, 5, QImage::Format_ARGB32);
        transparent.fill(qRgba(10, 20, 30, 100));

        const QByteArray small = mapOf(smallBackground(), oneObject);
        QTest::newRow("as written") << small << true;
        QTest::newRow("a photo across pieces") << mapOf(photo, oneObject) << true;
        QTest::newRow("objects across pieces before the photo") << mapOf(photo, manyObjects) << true;
        QTest::newRow("with transparency") << mapOf(transparent, oneObject) << false;
        const QByteArray base64 = QByteArray::fromStdString(Base64::encode(BmpWriter::encode(smallBackground()), "\\r\\n"));
        QTest::newRow("background first") << "{\"background\":\"" + base64 + "\",\"objects\":\"{}\",\"ConeSize\":3}"
                                          << true;
        // The first photo may already be in place when the second key turns up. It has to be given
        // up, and the file read again from its start, so that the full parse decides between the
        // two.
        QTest::newRow("background twice") << "{\"background\":\"" + base64 + "\",\"background\":\"" + base64 + "\"}"
                                          << false;
        QTest::newRow("background twice, the second empty")
            << "{\"background\":\"" + base64 + "\",\"background\":\"\"}" << false;
        QTest::newRow("an escaped quote in the background") << QByteArray("{\"background\":\"Qk0\\\"=\"}") << false;
        // From the b of background, 13 characters lead up to the Base64, so a cut after 40 leaves
        // 27 of them and no closing quote.
        QTest::newRow("cut short inside the background") << small.left(small.indexOf("background") + 40) << false;
        QTest::newRow("cut short after the background") << small.left(small.size() - 10) << false;
        // The photo is complete by the time the stray x is met, yet no picture may be handed back,
        // since the text as a whole is no map.
        QTest::newRow("text after the object") << small + "x" << false;
        QTest::newRow("not JSON") << QByteArray("just some text") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("no background") << QByteArray::fromStdString(quoted("{'objects':'{}'}")) << false;
    }
    void readsAFileInPiecesAsItsText()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, straight);
        const Watchdog watchdog;
        const MapFileTextContent full = MapFileText::readWithoutShortcut(std::string_view(text.constData(), size_t(text.size())));
        CountingFile file(&text);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const MapFileTextContent pieces = MapFileText::readInPieces(file);
        // A photo as the writer writes it takes one pass through the file.
        QCOMPARE(file.rewinds == 0, straight);
        // A road that gave up on its first pass must end where the full parse ends, with nothing
        // left over from that pass: the same status, and neither more nor fewer settings and
        // objects.
        QCOMPARE(pieces.status, full.status);
        QCOMPARE(!pieces.picture.isNull(), straight);
        QCOMPARE(pieces.settings.size(), full.settings.size());
        QCOMPARE(pieces.objects.size(), full.objects.size());
        const QImage expected = MapFileText::decodeBackground(full.background);
        QCOMPARE(straight ? pieces.picture : MapFileText::decodeBackground(pieces.background), expected);

        // The editor's reader takes the same road and hands the picture
        // back decoded, whichever way it came.
        QVERIFY(file.seek(0));
        // The seek just above counts as a rewind as well, so the check on rewinds has to stay
        // ahead of it.
        const MapFileContent content = MapFileReader::read(file);
        QCOMPARE(content.status, full.status);
        QCOMPARE(content.objects.size(), full.objects.size());
        QCOMPARE(content.background.picture, expected);
    }
};

// The class and its Q_OBJECT live in a .cpp file, so the moc output has to be included here, after
// the class; without it the meta-object code would be missing when linking.
CVMAP_TEST(TestMapFileCodec)
#include "test_mapfilecodec.moc"
