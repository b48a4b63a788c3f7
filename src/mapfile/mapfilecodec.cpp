#include "mapfile/mapfilecodec.h"

#include "mapfile/backgroundscanner.h"
#include "mapfile/base64.h"
#include "mapfile/bmprowreader.h"
#include "mapfile/bmpwriter.h"
#include "mapfile/mapfileerror.h"
#include "mapfile/mapsettingkeys.h"
#include "shell/jsonfields.h"

#include <QBuffer>

#include <cstring>
#include <functional>
#include <optional>
#include <utility>

using json = JsonFields::json;
using document = JsonFields::document;

namespace {

// CR LF as it stands escaped inside a JSON string.
constexpr std::string_view jsonLineBreak = "\\r\\n";

std::string pylonKey(size_t position)
{
    return "pylon" + std::to_string(position);
}

void readSettings(const document &map, MapFileContent &content)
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

    const auto index = JsonFields::integer(element, pylonKey(position));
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
// only some of them.
bool readObjects(const document &map, MapFileContent &content)
{
    const std::string *listText = JsonFields::text(map, "objects");
    if (!listText)
        return true;
    bool overLimit = false;
    const document list = JsonFields::parse(*listText, &overLimit);
    if (overLimit)
        return false;
    if (!list.is_array())
        return true;
    content.objects.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        auto object = readElement(list[i], i);
        if (!object)
            break;
        content.objects.push_back(std::move(*object));
    }
    return true;
}

// A map read from its members, the background's bytes already decoded.
MapFileContent contentOf(const document &map, std::optional<QByteArray> background)
{
    MapFileContent content;
    if (!background) {
        content.status = MapFileContent::Status::NoBackground;
        return content;
    }
    content.background = std::move(*background);
    readSettings(map, content);
    if (!readObjects(map, content))
        return MapFileContent{};
    content.status = MapFileContent::Status::Readable;
    return content;
}

// Called once the file's text is no longer needed.
using Release = std::function<void()>;

std::optional<MapFileContent> readAroundBackground(std::string_view text, const BackgroundSpan &span,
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
            MapFileContent content = contentOf(map, QByteArray());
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

MapFileContent readWhole(std::string_view text, const Release &release)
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

MapFileContent readText(std::string_view text, const Release &release, bool intoPicture)
{
    if (const auto span = BackgroundScanner(text, false).find()) {
        if (auto content = readAroundBackground(text, *span, release, intoPicture))
            return std::move(*content);
    }
    return readWhole(text, release);
}

} // namespace

std::optional<BackgroundSpan> MapFileCodec::plainBackground(std::string_view text)
{
    return BackgroundScanner(text, true).find();
}

std::string MapFileCodec::objectListText(const std::vector<MapObjectData> &objects)
{
    json list = json::object();
    for (size_t i = 0; i < objects.size(); ++i) {
        const MapObjectData &object = objects[i];
        json element = json::object();
        element[pylonKey(i)] = object.Index;
        element["caption"] = object.Caption.toStdString();
        element["diffAngle"] = object.diffAngle;
        element["left"] = object.Left;
        element["top"] = object.Top;
        element["type"] = object.type.toStdString();
        element["rotation"] = object.rotation;
        // The first append turns the empty object into an array.
        if (!list.is_array())
            list = json::array();
        list.push_back(std::move(element));
    }
    return list.dump();
}

namespace {

// A map file ready to be written: everything but the background's Base64,
// which is made while writing, and the size it will have.
class PreparedMap
{
public:
    PreparedMap(const QString &objectList, const QImage &background, const MapSettings &settings)
        : mBackground(background)
    {
        // An opaque photo goes out a row at a time; other pictures are
        // encoded whole first.
        mBmpSize = BmpWriter::rowFileSize(background);
        if (mBmpSize == 0) {
            mBmp = BmpWriter::encode(background);
            if (mBmp.isEmpty())
                throw MapFileError(MapFileError::Reason::PictureNotEncoded);
            mBmpSize = mBmp.size();
        }
        // A picture that could not be opened again is no safe copy of the map.
        if (readBackBytes() > PictureReader::largestPicture)
            throw MapFileError(MapFileError::Reason::TooLarge);

        json tail = json::object();
        for (const MapSettingKey *entry : MapSettingKeys::writerOrder()) {
            if (entry->flag)
                tail[entry->key] = settings.*entry->flag;
            else
                tail[entry->key] = settings.*entry->number;
        }
        mObjects = json(objectList.toStdString()).dump();
        mSettings = tail.dump().substr(1); // without the opening brace

        mSize = opening.size() + mObjects.size() + backgroundKey.size()
            + Base64::encodedSize(size_t(mBmpSize), jsonLineBreak.size()) + backgroundEnd.size() + mSettings.size() + 1;
        if (mSize > size_t(MapFileCodec::largestMapFile))
            throw MapFileError(MapFileError::Reason::TooLarge);
    }

    size_t size() const { return mSize; }

    // The Base64 text is the bulk of the file and needs no escaping but its
    // line breaks, so it is written straight between the other members:
    // {"objects":"...","background":"...",<the settings>}
    void write(const MapFileCodec::Sink &sink)
    {
        sink(opening.data(), opening.size());
        sink(mObjects.data(), mObjects.size());
        sink(backgroundKey.data(), backgroundKey.size());
        {
            Base64::Encoder encoder(jsonLineBreak, sink);
            auto add = [&encoder](const char *bytes, size_t size) { encoder.add(bytes, size); };
            if (mBmp.isEmpty())
                BmpWriter::writeRows(mBackground, add);
            else
                add(mBmp.constData(), size_t(mBmp.size()));
            encoder.finish();
        }
        mBmp = QByteArray();
        sink(backgroundEnd.data(), backgroundEnd.size());
        sink(mSettings.data(), mSettings.size());
        sink("\n", 1);
    }

private:
    static constexpr std::string_view opening = "{\"objects\":";
    static constexpr std::string_view backgroundKey = ",\"background\":\"";
    static constexpr std::string_view backgroundEnd = "\",";

    // The decoded size of the picture the reader will make of the BMP.
    qint64 readBackBytes()
    {
        if (mBmp.isEmpty()) // 24-bit rows come back as 32-bit pixels
            return PictureReader::pixelBytes(mBackground.size(), QImage::Format_RGB32);
        QBuffer buffer(&mBmp);
        buffer.open(QIODevice::ReadOnly);
        return PictureReader::announcedBytes(&buffer);
    }

    const QImage &mBackground;
    QByteArray mBmp; // empty when written a row at a time
    qint64 mBmpSize = 0;
    std::string mObjects;
    std::string mSettings;
    size_t mSize = 0;
};

} // namespace

void MapFileCodec::writeMapFile(const QString &objectList, const QImage &background, const MapSettings &settings,
                                const Sink &sink)
{
    PreparedMap(objectList, background, settings).write(sink);
}

QByteArray MapFileCodec::mapFileBytes(const QString &objectList, const QImage &background,
                                     const MapSettings &settings)
{
    PreparedMap map(objectList, background, settings);
    QByteArray text(qsizetype(map.size()), Qt::Uninitialized);
    char *out = text.data();
    map.write([&out](const char *bytes, size_t size) {
        std::memcpy(out, bytes, size);
        out += size;
    });
    Q_ASSERT(out == text.constData() + text.size());
    return text;
}

std::string MapFileCodec::mapFileText(const QString &objectList, const QImage &background,
                                      const MapSettings &settings)
{
    return mapFileBytes(objectList, background, settings).toStdString();
}

MapFileContent MapFileCodec::read(std::string_view text)
{
    return readText(text, [] {}, false);
}

MapFileContent MapFileCodec::read(QByteArray &&bytes)
{
    QByteArray file = std::move(bytes);
    return readText(std::string_view(file.constData(), size_t(file.size())), [&file] { file = QByteArray(); }, true);
}

namespace {

// Appends up to want bytes of file to bytes, keeping the whole within the
// largest map file and one byte (so that a larger file shows); false on a
// read error.
bool readMore(QIODevice &file, QByteArray &bytes, qint64 want)
{
    want = std::min(want, MapFileCodec::largestMapFile + 1 - bytes.size());
    if (want <= 0)
        return true;
    const qsizetype old = bytes.size();
    bytes.resize(old + qsizetype(want));
    const qint64 got = file.read(bytes.data() + old, want);
    bytes.resize(old + std::max<qint64>(got, 0));
    return got >= 0;
}

// The rest of file appended to bytes; false on a read error or when the
// whole is larger than any map file.
bool readRest(QIODevice &file, QByteArray &bytes)
{
    for (;;) {
        const qsizetype before = bytes.size();
        if (!readMore(file, bytes, std::max<qint64>(file.bytesAvailable(), 1 << 20)))
            return false;
        if (bytes.size() > MapFileCodec::largestMapFile)
            return false;
        if (bytes.size() == before)
            return true;
    }
}

MapFileContent notRead()
{
    MapFileContent content;
    content.status = MapFileContent::Status::NotRead;
    return content;
}

// The whole file from its start, read by the road that takes every file.
MapFileContent readWholeFile(QIODevice &file)
{
    QByteArray bytes;
    if (!file.seek(0) || !readRest(file, bytes))
        return notRead();
    return MapFileCodec::read(std::move(bytes));
}

} // namespace

MapFileContent MapFileCodec::read(QIODevice &file)
{
    // The head of the file up to the start of the background's content,
    // read in pieces that double.
    QByteArray head;
    std::optional<BackgroundSpan> start;
    for (qint64 want = qint64(1) << 20;; want *= 2) {
        const qsizetype before = head.size();
        if (!readMore(file, head, want))
            return notRead();
        BackgroundScanner scanner(std::string_view(head.constData(), size_t(head.size())), false);
        scanner.stopAtStart();
        start = scanner.find();
        // Unusual text, or no more of it: the road that takes every file.
        if (start || !scanner.ranOut() || head.size() == before || head.size() > largestMapFile)
            break;
    }
    if (!start)
        return head.size() > largestMapFile ? notRead() : readWholeFile(file);

    // The Base64 text goes straight into the picture, piece by piece, up
    // to the quote that ends it; the rest of the file is kept as it is.
    BmpRowReader rows;
    Base64::Decoder decoder([&rows](const char *bytes, size_t size) { rows.add(bytes, size); });
    QByteArray rest = head.left(qsizetype(start->begin));
    qint64 total = head.size();
    QByteArray piece = head.mid(qsizetype(start->begin));
    head = QByteArray();
    bool closed = false;
    for (;;) {
        const char *quote = static_cast<const char *>(std::memchr(piece.constData(), '"', size_t(piece.size())));
        const qsizetype content = quote ? qsizetype(quote - piece.constData()) : piece.size();
        if (!decoder.addEscaped(std::string_view(piece.constData(), size_t(content))) || rows.failed())
            break;
        if (quote) {
            rest.append(quote, piece.size() - content);
            closed = true;
            break;
        }
        piece.resize(qsizetype(std::min<qint64>(1 << 20, largestMapFile + 1 - total)));
        const qint64 got = piece.isEmpty() ? 0 : file.read(piece.data(), piece.size());
        if (got <= 0)
            break;
        piece.resize(qsizetype(got));
        total += got;
    }
    piece = QByteArray();
    QImage picture;
    if (closed && decoder.finish())
        picture = rows.finish();
    // Not a photo as the writer writes it, or text the scanner misread.
    if (picture.isNull() || !readRest(file, rest))
        return readWholeFile(file);

    // Without its content, the background must stand once in a JSON object.
    const std::string_view restText(rest.constData(), size_t(rest.size()));
    const auto span = BackgroundScanner(restText, false).find();
    const document map = span && span->begin == span->end ? JsonFields::parse(restText) : document();
    if (!map.is_object())
        return readWholeFile(file);
    rest = QByteArray();
    MapFileContent content = contentOf(map, QByteArray());
    if (content.status == MapFileContent::Status::Readable)
        content.picture = std::move(picture);
    return content;
}

MapFileContent MapFileCodec::readWithoutShortcut(std::string_view text)
{
    return readWhole(text, [] {});
}

PictureReader::Result MapFileCodec::readBackground(QByteArray &&bytes)
{
    // The buffer becomes the bytes' only owner, so they go with it.
    QBuffer buffer;
    buffer.setData(std::exchange(bytes, QByteArray()));
    buffer.open(QIODevice::ReadOnly);
    return PictureReader::read(&buffer, false);
}

QImage MapFileCodec::decodeBackground(const QByteArray &bytes)
{
    return readBackground(QByteArray(bytes)).picture;
}
