#include "mapfile/mapfilereader.h"

#include "mapfile/backgroundscanner.h"
#include "mapfile/base64.h"
#include "mapfile/bmprowreader.h"
#include "mapfile/mapfiletext.h"
#include "mapfile/mapsettingkeys.h"
#include "shell/jsonfields.h"

#include <QBuffer>
#include <QIODevice>

#include <cstring>
#include <functional>
#include <optional>
#include <utility>

using document = JsonFields::document;

namespace {

// The members of a parsed map.

void readSettings(const document &map, MapFileMembers &content)
{
    for (const MapSettingKey &entry : MapSettingKeys::readerOrder()) {
        std::optional<int64_t> value;
        if (entry.flag) {
            if (const auto flag = JsonFields::boolean(map, entry.key))
                value = *flag ? 1 : 0;
        } else {
            value = JsonFields::integer(map, entry.key);
        }
        if (!value)
            return;
        content.settings.push_back({entry.setting, *value});
    }
    content.settingsComplete = true;
}

// One element of the object list, or nothing when it is bad.
std::optional<MapObjectData> readElement(const document &element, size_t position)
{
    if (!element.is_object())
        return std::nullopt;
    MapObjectData object;
    if (element.contains("type")) {
        const std::string *type = JsonFields::text(element, "type");
        if (!type)
            return std::nullopt;
        object.type = QString::fromStdString(*type);
    } else {
        object.type = QStringLiteral("cone");
    }

    const auto index = JsonFields::integer(element, MapObjectData::indexKey(position));
    const std::string *caption = JsonFields::text(element, "caption");
    const auto diffAngle = JsonFields::number(element, "diffAngle");
    const auto left = JsonFields::integer(element, "left");
    const auto top = JsonFields::integer(element, "top");
    const auto rotation = JsonFields::number(element, "rotation");
    if (!index || !caption || !diffAngle || !left || !top || !rotation)
        return std::nullopt;
    object.Index = *index;
    object.Caption = QString::fromStdString(*caption);
    object.diffAngle = *diffAngle;
    object.Left = *left;
    object.Top = *top;
    object.rotation = *rotation;
    return object;
}

// False when the list must refuse the whole map: text beyond the parser's
// bounds could hide any number of objects, and a map must never open with
// only some of them unbeknown.  A list that is there and cannot be read, or
// ends at a bad element, is noted as missing objects.
bool readObjects(const document &map, MapFileMembers &content)
{
    if (!map.contains("objects"))
        return true;
    const std::string *listText = JsonFields::text(map, "objects");
    bool overLimit = false;
    const document list = listText ? JsonFields::parse(*listText, &overLimit) : document();
    if (overLimit)
        return false;
    if (!list.is_array()) {
        // "{}" is how the writer writes no objects.
        content.objectsMissing = !(list.is_object() && list.empty());
        return true;
    }
    content.objects.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        auto object = readElement(list[i], i);
        if (!object) {
            content.objectsMissing = true;
            break;
        }
        content.objects.push_back(std::move(*object));
    }
    return true;
}

// A map read from its members, the background's bytes already decoded.
MapFileTextContent contentOf(const document &map, std::optional<QByteArray> background)
{
    MapFileTextContent content;
    if (!background) {
        content.status = MapFileContent::Status::NoBackground;
        return content;
    }
    content.background = std::move(*background);
    readSettings(map, content);
    if (!readObjects(map, content))
        return MapFileTextContent{};
    content.status = MapFileContent::Status::Readable;
    return content;
}

// A map file held in memory: the background that the scanner finds is
// decoded past the parser, any other text is parsed whole.

// Called once the file's text is no longer needed.
using Release = std::function<void()>;

// The text parsed without the background's content, which is decoded on its
// own; nothing when the text is not what the scanner took it for.
std::optional<MapFileTextContent> readAroundBackground(std::string_view text, const BackgroundSpan &span,
                                                       const Release &release, bool intoPicture)
{
    document map;
    {
        std::string rest;
        rest.reserve(text.size() - (span.end - span.begin));
        rest.append(text.substr(0, span.begin));
        rest.append(text.substr(span.end));
        map = JsonFields::parse(rest);
    }
    // Text that is no JSON object without the span may still be one whole:
    // the scanner looks at no escapes, so an escaped quote can end its span
    // early.  The whole parse decides.
    if (!map.is_object())
        return std::nullopt;
    const std::string *placeholder = JsonFields::text(map, "background");
    if (!placeholder || !placeholder->empty())
        return std::nullopt; // not the member the scanner took it for

    // Straight from the escaped text, its line breaks skipped on the way.
    // Text that does not decode may be a string the scanner misread.
    const std::string_view escaped = text.substr(span.begin, span.end - span.begin);
    if (intoPicture) {
        // A photo as the writer writes it goes straight into the picture.
        BmpRowReader rows;
        if (!Base64::decodeEscaped(escaped, [&rows](const char *bytes, size_t size) { rows.add(bytes, size); }))
            return std::nullopt;
        if (QImage picture = rows.finish(); !picture.isNull()) {
            release();
            MapFileTextContent content = contentOf(map, QByteArray());
            if (content.status == MapFileContent::Status::Readable)
                content.picture = std::move(picture);
            return content;
        }
    }
    std::optional<QByteArray> background = Base64::decodeEscaped(escaped);
    if (!background)
        return std::nullopt;
    release();
    return contentOf(map, std::move(background));
}

// The whole text through the parser: the road that takes every text.
MapFileTextContent readWhole(std::string_view text, const Release &release)
{
    document map = JsonFields::parse(text);
    release();
    if (!map.is_object())
        return {};
    std::optional<QByteArray> background;
    if (const std::string *backgroundText = JsonFields::text(map, "background"))
        background = Base64::decode(*backgroundText);
    // The Base64 text is the bulk of the file; free it before the objects.
    map.erase("background");
    return contentOf(map, std::move(background));
}

// The text around its background when the scanner finds one, else whole;
// intoPicture: an opaque photo goes straight into the picture.
MapFileTextContent readText(std::string_view text, const Release &release, bool intoPicture)
{
    if (const auto span = BackgroundScanner(text, false).find()) {
        if (auto content = readAroundBackground(text, *span, release, intoPicture))
            return std::move(*content);
    }
    return readWhole(text, release);
}

// A file's bytes, freed as soon as the background is decoded from them.
MapFileTextContent readBytes(QByteArray &&bytes)
{
    QByteArray file = std::move(bytes);
    return readText(std::string_view(file.constData(), size_t(file.size())), [&file] { file = QByteArray(); }, true);
}

// An open file, read from its start.

// Appends up to want bytes of file to bytes, keeping the whole within the
// largest map file and one byte (so that a larger file shows); false on a
// read error.
bool readMore(QIODevice &file, QByteArray &bytes, qint64 want)
{
    want = std::min(want, MapFileReader::largestMapFile + 1 - bytes.size());
    if (want <= 0)
        return true;
    const qsizetype old = bytes.size();
    bytes.resize(old + qsizetype(want));
    const qint64 got = file.read(bytes.data() + old, want);
    bytes.resize(old + std::max<qint64>(got, 0));
    return got >= 0;
}

// Whether bytes hold a NUL byte from from on.  No JSON text holds one, so a
// file with one is no map, however much of it is still to come.
bool holdsNul(const QByteArray &bytes, qsizetype from = 0)
{
    return std::memchr(bytes.constData() + from, '\0', size_t(bytes.size() - from)) != nullptr;
}

// How reading the rest of a file ended.
enum class Rest {
    Read,
    NotText,    // a NUL byte, which no JSON text holds: the file is no map
    Unreadable, // a read error, or larger than any map file
};

// The rest of file appended to bytes.  A NUL byte ends the reading at once,
// so that a map followed by a file's worth of zeros is not read to its end.
Rest readRest(QIODevice &file, QByteArray &bytes)
{
    for (;;) {
        const qsizetype before = bytes.size();
        if (!readMore(file, bytes, std::max<qint64>(file.bytesAvailable(), 1 << 20)))
            return Rest::Unreadable;
        if (holdsNul(bytes, before))
            return Rest::NotText;
        if (bytes.size() > MapFileReader::largestMapFile)
            return Rest::Unreadable;
        if (bytes.size() == before)
            return Rest::Read;
    }
}

MapFileTextContent notRead()
{
    MapFileTextContent content;
    content.status = MapFileContent::Status::NotRead;
    return content;
}

// The whole file from its start, read by the road that takes every file.
MapFileTextContent readWholeFile(QIODevice &file)
{
    QByteArray bytes;
    if (!file.seek(0))
        return notRead();
    switch (readRest(file, bytes)) {
    case Rest::Read: break;
    case Rest::NotText: return {};
    case Rest::Unreadable: return notRead();
    }
    return readBytes(std::move(bytes));
}

// How a step of reading a file in pieces ended.
enum class Step {
    Done,
    Unusual,    // laid out otherwise than the writer lays a file out, or a
                // background that is no photo as the writer writes it: the
                // file is read whole instead
    Unreadable, // a read error, or more than the largest map file before
                // the background
    NotAMap,    // a NUL byte: no JSON text holds one
};

// A file as the writer lays it out, read from its start in pieces: the
// background's Base64 goes straight into the picture, and of the rest of
// the file only the text around the background is kept.
class FileInPieces
{
public:
    explicit FileInPieces(QIODevice &file) : mFile(file) {}

    // The head of the file up to the start of the background's content,
    // read in pieces that double.
    Step readHead();
    // The background's Base64 straight into the picture, piece by piece, up
    // to the quote that ends it.
    Step readBackground();
    // The rest of the file after that quote, kept as it is.
    Step readTail();
    // The members around the background, which must stand once, without
    // its content, in a JSON object.
    Step readMembers();

    MapFileTextContent take() { return std::move(mContent); }

private:
    QIODevice &mFile;
    qint64 mTotal = 0;  // bytes read from the file
    QByteArray mPiece;  // what readHead() read of the background
    QByteArray mKept;   // the text before the background and after it
    QImage mPicture;    // the background, once readBackground() made it
    MapFileTextContent mContent;
};

Step FileInPieces::readHead()
{
    QByteArray head;
    std::optional<BackgroundSpan> start;
    for (qint64 want = qint64(1) << 20;; want *= 2) {
        const qsizetype before = head.size();
        if (!readMore(mFile, head, want))
            return Step::Unreadable;
        if (holdsNul(head, before))
            return Step::NotAMap;
        BackgroundScanner scanner(std::string_view(head.constData(), size_t(head.size())), false);
        scanner.stopAtStart();
        start = scanner.find();
        // Unusual text, or no more of it: the road that takes every file.
        if (start || !scanner.ranOut() || head.size() == before || head.size() > MapFileReader::largestMapFile)
            break;
    }
    if (!start)
        return head.size() > MapFileReader::largestMapFile ? Step::Unreadable : Step::Unusual;
    mTotal = head.size();
    mKept = head.left(qsizetype(start->begin));
    mPiece = head.mid(qsizetype(start->begin));
    return Step::Done;
}

Step FileInPieces::readBackground()
{
    BmpRowReader rows;
    Base64::Decoder decoder([&rows](const char *bytes, size_t size) { rows.add(bytes, size); });
    QByteArray piece = std::exchange(mPiece, QByteArray());
    bool closed = false;
    for (;;) {
        const char *quote = static_cast<const char *>(std::memchr(piece.constData(), '"', size_t(piece.size())));
        const qsizetype content = quote ? qsizetype(quote - piece.constData()) : piece.size();
        if (!decoder.addEscaped(std::string_view(piece.constData(), size_t(content))) || rows.failed())
            break;
        if (quote) {
            mKept.append(quote, piece.size() - content);
            closed = true;
            break;
        }
        piece.resize(qsizetype(std::min<qint64>(1 << 20, MapFileReader::largestMapFile + 1 - mTotal)));
        const qint64 got = piece.isEmpty() ? 0 : mFile.read(piece.data(), piece.size());
        if (got <= 0)
            break;
        piece.resize(qsizetype(got));
        mTotal += got;
    }
    piece = QByteArray();
    if (closed && decoder.finish())
        mPicture = rows.finish();
    // Not a photo as the writer writes it, or text the scanner misread.
    return mPicture.isNull() ? Step::Unusual : Step::Done;
}

Step FileInPieces::readTail()
{
    if (holdsNul(mKept))
        return Step::NotAMap;
    switch (readRest(mFile, mKept)) {
    case Rest::Read: return Step::Done;
    case Rest::NotText: return Step::NotAMap;
    case Rest::Unreadable: break;
    }
    return Step::Unusual;
}

Step FileInPieces::readMembers()
{
    const std::string_view kept(mKept.constData(), size_t(mKept.size()));
    const auto span = BackgroundScanner(kept, false).find();
    const document map = span && span->begin == span->end ? JsonFields::parse(kept) : document();
    if (!map.is_object())
        return Step::Unusual;
    mKept = QByteArray();
    mContent = contentOf(map, QByteArray());
    if (mContent.status == MapFileContent::Status::Readable)
        mContent.picture = std::move(mPicture);
    return Step::Done;
}

// An open file from its start: in pieces when it is laid out as the writer
// lays a file out, else whole.
MapFileTextContent readFile(QIODevice &file)
{
    {
        FileInPieces pieces(file);
        Step step = pieces.readHead();
        if (step == Step::Done)
            step = pieces.readBackground();
        if (step == Step::Done)
            step = pieces.readTail();
        if (step == Step::Done)
            step = pieces.readMembers();
        if (step == Step::Done)
            return pieces.take();
        if (step == Step::Unreadable)
            return notRead();
        if (step == Step::NotAMap)
            return {};
    }
    return readWholeFile(file);
}

// The background picture from its bytes, whatever the picture format,
// within the picture reader's bound; the bytes are freed once decoded.
PictureReader::Result readBackground(QByteArray &&bytes)
{
    // The buffer becomes the bytes' only owner, so they go with it.
    QBuffer buffer;
    buffer.setData(std::exchange(bytes, QByteArray()));
    buffer.open(QIODevice::ReadOnly);
    return PictureReader::read(&buffer, false);
}

// The content with its background decoded, straight from the picture that
// the road made or from the bytes that it left.
MapFileContent decoded(MapFileTextContent read)
{
    PictureReader::Result background;
    if (read.status == MapFileContent::Status::Readable)
        background = read.picture.isNull()
            ? readBackground(std::move(read.background))
            : PictureReader::Result{std::move(read.picture), PictureReader::Status::Read};
    return {std::move(read), std::move(background)};
}

} // namespace

MapFileContent MapFileReader::read(QIODevice &file)
{
    return decoded(readFile(file));
}

MapFileTextContent MapFileText::read(std::string_view text)
{
    return readText(text, [] {}, false);
}

MapFileTextContent MapFileText::read(QByteArray &&bytes)
{
    return readBytes(std::move(bytes));
}

MapFileTextContent MapFileText::readInPieces(QIODevice &file)
{
    return readFile(file);
}

MapFileTextContent MapFileText::readWithoutShortcut(std::string_view text)
{
    return readWhole(text, [] {});
}

std::optional<BackgroundSpan> MapFileText::plainBackground(std::string_view text)
{
    return BackgroundScanner(text, true).find();
}

QImage MapFileText::decodeBackground(const QByteArray &bytes)
{
    return readBackground(QByteArray(bytes)).picture;
}
