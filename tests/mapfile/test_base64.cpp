// Base64 as map files carry it: the RFC 4648 alphabet with padding, CR LF
// after every 76 characters, and a decoder that takes any line-break style.

#include "testregistry.h"

#include "mapfile/base64.h"

#include <QTest>

// Checks the encoder and the decoder against fixed texts first and then against each other. The
// plain pair encode() and decode() works with real line breaks; decodeEscaped() reads breaks
// spelled as backslash sequences, and encode() writes those when given them as its second
// argument. The classes Encoder and Decoder do the same work piece by piece, handing their output
// to a callback, and must agree with the functions that take everything at once. Refused text
// shows as an empty optional, or as false from a Decoder.
class TestBase64 : public QObject
{
    Q_OBJECT

private slots:
    // The first rows grow by one byte each, so they pass through all three remainders of a length
    // divided by 3, and with them two, one and no padding characters.
    void encodesStandardVectors_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        // One byte fills two characters: 0x66 is 01100110, split into 011001 (25, Z) and 10 with
        // four zero bits added (32, g). Two padding characters complete the group of four.
        QTest::newRow("f") << QByteArray("f") << QByteArray("Zg==");
        QTest::newRow("fo") << QByteArray("fo") << QByteArray("Zm8=");
        QTest::newRow("foo") << QByteArray("foo") << QByteArray("Zm9v");
        QTest::newRow("foob") << QByteArray("foob") << QByteArray("Zm9vYg==");
        QTest::newRow("fooba") << QByteArray("fooba") << QByteArray("Zm9vYmE=");
        QTest::newRow("foobar") << QByteArray("foobar") << QByteArray("Zm9vYmFy");
        // The length is given because the bytes contain a NUL, at which the constructor would
        // otherwise stop. Bytes above 127 also show up any mistake with a signed char.
        QTest::newRow("high bytes") << QByteArray("\xff\xfe\x00\x80", 4) << QByteArray("//4AgA==");
    }
    void encodesStandardVectors()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, text);
        QCOMPARE(QByteArray::fromStdString(Base64::encode(bytes)), text);
        // The expected value is wrapped in an optional, so an empty text has to decode to an empty
        // array and not to a refusal.
        QCOMPARE(Base64::decode(text.toStdString()), std::optional<QByteArray>(bytes));
    }

    // Three bytes make four characters, so 57 bytes fill a line of 76. The 58th starts a second
    // line holding one padded group of 4.
    void breaksLinesAfter76Characters_data()
    {
        QTest::addColumn<int>("byteCount");
        QTest::addColumn<QList<int>>("lineLengths");
        QTest::newRow("one full line") << 57 << QList<int>{76};
        QTest::newRow("one more byte") << 58 << QList<int>{76, 4};
        QTest::newRow("two full lines") << 114 << QList<int>{76, 76};
        QTest::newRow("padded tail") << 115 << QList<int>{76, 76, 4};
    }
    void breaksLinesAfter76Characters()
    {
        QFETCH(int, byteCount);
        QFETCH(QList<int>, lineLengths);
        QByteArray bytes(byteCount, Qt::Uninitialized);
        // The factor is odd, so the values taken modulo 256 do not repeat within these lengths.
        for (int i = 0; i < byteCount; ++i)
            bytes[i] = char(i * 37);
        const QByteArray text = QByteArray::fromStdString(Base64::encode(bytes));

        // Breaks stand between lines only; 57 or 114 bytes end with a full line and no break after
        // it.
        QVERIFY(!text.endsWith('\n'));
        const QList<QByteArray> lines = text.split('\n');
        QCOMPARE(lines.size(), lineLengths.size());
        for (int i = 0; i < lines.size(); ++i) {
            QByteArray line = lines[i];
            // Splitting at LF leaves the CR on every line but the last. It is removed before the
            // length is compared, and no other CR may be left.
            if (i + 1 < lines.size()) {
                QVERIFY2(line.endsWith('\r'), "lines end with CR LF");
                line.chop(1);
            }
            QVERIFY(!line.contains('\r'));
            QCOMPARE(line.size(), lineLengths[i]);
        }
        QCOMPARE(Base64::decode(text.toStdString()), std::optional<QByteArray>(bytes));
    }

    void decodesEveryLineBreakStyle_data()
    {
        QTest::addColumn<QByteArray>("text");
        // 76 times A is 19 groups of zero bits, which decode to 57 zero bytes.
        const QByteArray first(76, 'A');
        QTest::newRow("CR LF") << first + "\r\nZm9v";
        QTest::newRow("LF") << first + "\nZm9v";
        QTest::newRow("CR") << first + "\rZm9v";
        QTest::newRow("no breaks") << first + "Zm9v";
        QTest::newRow("trailing break") << first + "Zm9v\r\n";
        // 40 and 36 characters add up to the same 76, so the bytes stay the same in spite of the
        // uneven lines and the empty one between them.
        QTest::newRow("other line lengths") << QByteArray(40, 'A') + "\n" + QByteArray(36, 'A') + "\r\n\r\nZm9v";
    }
    void decodesEveryLineBreakStyle()
    {
        QFETCH(QByteArray, text);
        const QByteArray expected = QByteArray(57, '\0') + "foo";
        QCOMPARE(Base64::decode(text.toStdString()), std::optional<QByteArray>(expected));
    }

    // Apart from line breaks nothing is skipped: a single foreign character, an incomplete group
    // or misplaced padding makes the decoder refuse the whole text, even where the parts around it
    // are valid.
    void refusesWhatIsNotBase64_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("space") << QByteArray("Zm9v Zm9v");
        QTest::newRow("tab") << QByteArray("Zm9v\tZm9v");
        QTest::newRow("url alphabet") << QByteArray("Zm9-");
        QTest::newRow("cut short") << QByteArray("Zm9vZ");
        QTest::newRow("missing padding") << QByteArray("Zg");
        QTest::newRow("short padding") << QByteArray("Zg=");
        QTest::newRow("three padding") << QByteArray("Z===");
        QTest::newRow("padding first") << QByteArray("=Zg=");
        // Both halves would decode by themselves, but padding ends the data.
        QTest::newRow("data after padding") << QByteArray("Zg==Zm9v");
        QTest::newRow("padding in the middle") << QByteArray("Zm=v");
        // Nine bytes including the NUL; without the length the array would end before it and hold
        // valid Base64.
        QTest::newRow("NUL") << QByteArray("Zm9v\0Zm9v", 9);
        QTest::newRow("8-bit byte") << QByteArray("Zm9v\xc3\xa4");
    }
    void refusesWhatIsNotBase64()
    {
        QFETCH(QByteArray, text);
        QCOMPARE(Base64::decode(std::string_view(text.constData(), size_t(text.size()))), std::nullopt);
    }

    // The text as it stands inside a JSON string, its line breaks escaped.
    void decodesTheEscapedLineBreaksOfJson_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("read");
        const QByteArray first(76, 'A');
        // The doubled backslashes put a backslash and a letter into the text, two characters each,
        // and not a real CR or LF.
        QTest::newRow("CR LF") << first + "\\r\\nZm9v" << true;
        QTest::newRow("LF") << first + "\\nZm9v" << true;
        QTest::newRow("CR") << first + "\\rZm9v" << true;
        QTest::newRow("no breaks") << first + "Zm9v" << true;
        QTest::newRow("trailing break") << first + "Zm9v\\r\\n" << true;
        // The break falls between the second and third character of a group, so the decoder has to
        // carry the half-read group across it.
        QTest::newRow("inside a group") << QByteArray(40, 'A') + "\\n" + QByteArray(36, 'A') + "Zm\\r\\n9v" << true;
        QTest::newRow("an escaped tab") << first + "\\tZm9v" << false;
        // JSON allows this escape and the slash is in the alphabet, yet only the escapes for CR
        // and LF are accepted.
        QTest::newRow("an escaped slash") << first + "\\/Zm9v" << false;
        QTest::newRow("a backslash at the end") << first + "Zm9v\\" << false;
        // decode() takes a raw break and decodeEscaped() refuses it; the two are not
        // interchangeable.
        QTest::newRow("a raw line break") << first + "\nZm9v" << false;
    }
    void decodesTheEscapedLineBreaksOfJson()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, read);
        const auto bytes = Base64::decodeEscaped(std::string_view(text.constData(), size_t(text.size())));
        QCOMPARE(bytes, read ? std::optional<QByteArray>(QByteArray(57, '\0') + "foo") : std::nullopt);
    }

    // Every length, across line ends and padding, writes exactly the size
    // it announces and reads back.
    void encodesEveryLengthToItsAnnouncedSize()
    {
        QByteArray bytes;
        // At the top of each round the array holds exactly size bytes, starting empty, because the
        // next byte is appended last.
        for (int size = 0; size <= 400; ++size) {
            const std::string text = Base64::encode(bytes, "\\r\\n");
            // The 4 is the number of characters in the escaped break. For 58 bytes that gives 76 +
            // 4 + 4 = 84.
            QCOMPARE(text.size(), Base64::encodedSize(size_t(size), 4));
            QCOMPARE(Base64::decodeEscaped(text), std::optional<QByteArray>(bytes));
            bytes.append(char(size * 131 + 7));
        }
    }

    // Bytes handed over in pieces of any size, across the encoder's own
    // pieces of about a megabyte, give the text of all of them at once.
    void encodesPiecesAsAWhole_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("step");
        QTest::newRow("nothing") << 0 << 1;
        QTest::newRow("less than a line") << 50 << 7;
        QTest::newRow("byte by byte across lines") << 300 << 1;
        // 65537 leaves a remainder of 2 when divided by 3, so successive pieces begin at different
        // places within a group. It takes 31 calls, the last one with 33893 bytes.
        QTest::newRow("across several pieces, odd steps") << 2000003 << 65537;
        QTest::newRow("across several pieces, in one go") << 2000003 << 2000003;
    }
    void encodesPiecesAsAWhole()
    {
        QFETCH(int, size);
        QFETCH(int, step);
        QByteArray bytes(size, Qt::Uninitialized);
        // The first term repeats after 256 bytes; the second shifts it by one every 251, so a
        // piece lost, doubled or out of place does not go unnoticed.
        for (int i = 0; i < size; ++i)
            bytes[i] = char(i * 7 + i / 251);
        std::string text;
        // The callback gets a pointer and a length and appends to text, which is declared before
        // the encoder and so outlives it.
        Base64::Encoder encoder("\\r\\n", [&text](const char *piece, size_t length) { text.append(piece, length); });
        // The last piece is cut to what remains. With size 0 the loop adds nothing, and finish()
        // alone must still give an empty text.
        for (int at = 0; at < size; at += step)
            encoder.add(bytes.constData() + at, size_t(std::min(step, size - at)));
        // Needed before the comparison: bytes that do not yet fill a group can be written, with
        // their padding, only once it is known that no more will come.
        encoder.finish();
        QCOMPARE(text, Base64::encode(bytes, "\\r\\n"));
    }

    // Text handed over in two pieces, cut anywhere (inside a group, inside
    // an escaped line break, in the padding), decodes as the whole does.
    void decodesPiecesAsAWhole_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("read");
        QTest::newRow("lines and padding") << QByteArray(76, 'A') + "\\r\\nZm9vYg==" << true;
        QTest::newRow("one padding") << QByteArray("Zm9vYmE=") << true;
        QTest::newRow("an escaped tab") << QByteArray("Zm9v\\tZm9v") << false;
        QTest::newRow("a backslash at the end") << QByteArray("Zm9v\\") << false;
        QTest::newRow("cut short") << QByteArray("Zm9vZ") << false;
    }
    // Takes the result of decodeEscaped() on the whole text as the measure, after checking it
    // against the row, and repeats the decoding for each possible cut.
    void decodesPiecesAsAWhole()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, read);
        const std::string_view whole(text.constData(), size_t(text.size()));
        const auto expected = Base64::decodeEscaped(whole);
        QCOMPARE(expected.has_value(), read);
        // Both ends are included, so the first or the second piece is empty once. The 88
        // characters of the first row give 89 cuts.
        for (size_t cut = 0; cut <= whole.size(); ++cut) {
            QByteArray bytes;
            // A new decoder and a new array for each cut, so nothing carries over from the one
            // before.
            Base64::Decoder decoder([&bytes](const char *piece, size_t size) { bytes.append(piece, qsizetype(size)); });
            // Stops at the first refusal. finish() has to be part of the verdict: a text cut short
            // or ending in a backslash is wrong only because nothing follows.
            const bool ok = decoder.addEscaped(whole.substr(0, cut)) && decoder.addEscaped(whole.substr(cut))
                && decoder.finish();
            QCOMPARE(ok, read);
            // The bytes count only for accepted text; for refused text the verdict alone is
            // compared.
            if (read)
                QCOMPARE(bytes, *expected);
        }
    }
};

CVMAP_TEST(TestBase64)
#include "test_base64.moc"
