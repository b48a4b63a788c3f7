#include "canvas/mapfilecodec.h"

#include "canvas/mapfileerror.h"
#include "platform/base64.h"
#include "platform/bmpwriter.h"
#include "shell/jsonfields.h"

#include <QBuffer>

#include <array>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>

using json = JsonFields::json;
using document = JsonFields::document;

namespace {

struct SettingKey {
    MapSetting setting;
    const char *key;
    bool boolean;
};

// The reader's order.
const SettingKey readerOrder[] = {
    {MapSetting::GridHorzontal, "slGridHorzontal", false},
    {MapSetting::GridHorizMax, "slGridHorzontalMax", false},
    {MapSetting::ShowGrid, "showGrid", true},
    {MapSetting::GridSize, "slGridSize", false},
    {MapSetting::GateDivWidth, "GateDivWidth", false},
    {MapSetting::GateWidth, "GateWidth", false},
    {MapSetting::ConeSize, "ConeSize", false},
    {MapSetting::DirectionalSize, "DirectionalSize", false},
    {MapSetting::PointerSize, "PointerSize", false},
    {MapSetting::SlalomWidth, "SlalomWidth", false},
};

// CR LF as it stands escaped inside a JSON string.
constexpr std::string_view jsonLineBreak = "\\r\\n";

std::string pylonKey(size_t position)
{
    return "pylon" + std::to_string(position);
}

void readSettings(const document &map, MapFileContent &content)
{
    for (const SettingKey &entry : readerOrder) {
        std::optional<int64_t> value;
        if (entry.boolean) {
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

// The top-level "background" string of a map file's text, found without
// parsing it, when it holds nothing but Base64 characters and escaped line
// breaks (as every file the editor writes does).  Taking that string out
// leaves valid JSON exactly when the whole text is valid JSON, so the parser
// need only see the rest.  Anything unusual (escapes in keys, a repeated
// key, text that does not look like an object) gives nothing, and the text
// is parsed whole.
class BackgroundFinder
{
public:
    explicit BackgroundFinder(std::string_view text) : mText(text) {}

    std::optional<BackgroundSpan> find()
    {
        skipSpace();
        if (!take('{'))
            return std::nullopt;
        std::optional<BackgroundSpan> found;
        skipSpace();
        if (take('}'))
            return std::nullopt;
        for (;;) {
            skipSpace();
            if (!at('"'))
                return std::nullopt;
            const size_t keyStart = mPos + 1;
            if (!skipString())
                return std::nullopt;
            const std::string_view key = mText.substr(keyStart, mPos - 1 - keyStart);
            if (key.find('\\') != std::string_view::npos)
                return std::nullopt;
            skipSpace();
            if (!take(':'))
                return std::nullopt;
            skipSpace();
            if (key == "background") {
                if (found || !at('"'))
                    return std::nullopt;
                const size_t begin = mPos + 1;
                if (!skipPlainBase64String())
                    return std::nullopt;
                found = BackgroundSpan{begin, mPos - 1};
            } else if (!skipValue()) {
                return std::nullopt;
            }
            skipSpace();
            if (take(','))
                continue;
            if (take('}'))
                return found;
            return std::nullopt;
        }
    }

private:
    bool at(char c) const { return mPos < mText.size() && mText[mPos] == c; }

    bool take(char c)
    {
        if (!at(c))
            return false;
        ++mPos;
        return true;
    }

    void skipSpace()
    {
        while (mPos < mText.size()
               && (mText[mPos] == ' ' || mText[mPos] == '\t' || mText[mPos] == '\n' || mText[mPos] == '\r'))
            ++mPos;
    }

    // From an opening quote to just past its closing one.
    bool skipString()
    {
        const char *const data = mText.data();
        const size_t size = mText.size();
        size_t pos = mPos + 1;
        while (pos < size) {
            const char c = data[pos];
            if (c == '"') {
                mPos = pos + 1;
                return true;
            }
            // After a backslash the next character cannot end the string.
            pos += c == '\\' ? 2 : 1;
        }
        return false;
    }

    // A member's value, up to the comma or brace after it.
    bool skipValue()
    {
        int depth = 0;
        while (mPos < mText.size()) {
            const char c = mText[mPos];
            if (c == '"') {
                if (!skipString())
                    return false;
                if (depth == 0)
                    return true;
                continue;
            }
            if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                if (depth == 0)
                    return true;
                if (--depth == 0) {
                    ++mPos;
                    return true;
                }
            } else if (c == ',' && depth == 0) {
                return true;
            }
            ++mPos;
        }
        return false;
    }

    // skipString() for a string of nothing but Base64 characters and the
    // escapes \r and \n; false for any other string.
    bool skipPlainBase64String()
    {
        static const auto plain = [] {
            std::array<bool, 256> table{};
            for (const char c : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="))
                table[static_cast<unsigned char>(c)] = true;
            return table;
        }();
        const char *const data = mText.data();
        const size_t size = mText.size();
        for (size_t pos = mPos + 1; pos < size; ++pos) {
            const char c = data[pos];
            if (plain[static_cast<unsigned char>(c)])
                continue;
            if (c == '"') {
                mPos = pos + 1;
                return true;
            }
            if (c != '\\' || ++pos == size || (data[pos] != 'r' && data[pos] != 'n'))
                return false;
        }
        return false;
    }

    std::string_view mText;
    size_t mPos = 0;
};

// Called once the file's text is no longer needed.
using Release = std::function<void()>;

std::optional<MapFileContent> readAroundBackground(std::string_view text, const BackgroundSpan &span,
                                                   const Release &release)
{
    document map;
    {
        std::string rest;
        rest.reserve(text.size() - (span.end - span.begin));
        rest.append(text.substr(0, span.begin));
        rest.append(text.substr(span.end));
        map = JsonFields::parse(rest);
    }
    if (!map.is_object())
        return MapFileContent{};
    const std::string *placeholder = JsonFields::text(map, "background");
    if (!placeholder || !placeholder->empty())
        return std::nullopt; // not the member the finder took it for

    // Straight from the escaped text, its line breaks skipped on the way.
    std::optional<QByteArray> background = Base64::decodeEscaped(text.substr(span.begin, span.end - span.begin));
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

MapFileContent readText(std::string_view text, const Release &release)
{
    if (const auto span = MapFileCodec::plainBackground(text)) {
        if (auto content = readAroundBackground(text, *span, release))
            return std::move(*content);
    }
    return readWhole(text, release);
}

} // namespace

std::optional<BackgroundSpan> MapFileCodec::plainBackground(std::string_view text)
{
    return BackgroundFinder(text).find();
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

QByteArray MapFileCodec::mapFileBytes(const QString &objectList, const QImage &background,
                                     const MapSettings &settings)
{
    QByteArray bmp = BmpWriter::encode(background);
    if (bmp.isEmpty())
        throw MapFileError(MapFileError::Reason::PictureNotEncoded);
    // A picture that could not be opened again is no safe copy of the map.
    {
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::ReadOnly);
        if (PictureReader::announcedBytes(&buffer) > PictureReader::largestPicture)
            throw MapFileError(MapFileError::Reason::TooLarge);
    }

    json tail = json::object();
    tail["slGridSize"] = settings.GridSize;
    tail["slGridHorzontal"] = settings.GridHorzontal;
    tail["slGridHorzontalMax"] = settings.GridHorizMax;
    tail["showGrid"] = settings.ShowGrid;
    tail["GateDivWidth"] = settings.GateDivWidth;
    tail["GateWidth"] = settings.GateWidth;
    tail["ConeSize"] = settings.ConeSize;
    tail["DirectionalSize"] = settings.DirectionalSize;
    tail["PointerSize"] = settings.PointerSize;
    tail["SlalomWidth"] = settings.SlalomWidth;

    // The Base64 text is the bulk of the file and needs no escaping but its
    // line breaks, so it is written straight between the other members:
    // {"objects":"...","background":"...",<the settings>}
    const std::string objects = json(objectList.toStdString()).dump();
    const std::string settingsText = tail.dump();
    constexpr std::string_view opening = "{\"objects\":";
    constexpr std::string_view backgroundKey = ",\"background\":\"";
    constexpr std::string_view backgroundEnd = "\",";
    const size_t base64Size = Base64::encodedSize(size_t(bmp.size()), jsonLineBreak.size());
    const size_t total = opening.size() + objects.size() + backgroundKey.size() + base64Size
        + backgroundEnd.size() + (settingsText.size() - 1) + 1;
    // A file that could not be opened again is no safe copy of the map.
    if (total > size_t(largestMapFile))
        throw MapFileError(MapFileError::Reason::TooLarge);

    QByteArray text(qsizetype(total), Qt::Uninitialized);
    char *out = text.data();
    auto put = [&out](std::string_view piece) {
        std::memcpy(out, piece.data(), piece.size());
        out += piece.size();
    };
    put(opening);
    put(objects);
    put(backgroundKey);
    out = Base64::encodeInto(out, bmp.constData(), size_t(bmp.size()), jsonLineBreak);
    bmp = QByteArray();
    put(backgroundEnd);
    put(std::string_view(settingsText).substr(1)); // without the opening brace
    *out++ = '\n';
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
    return readText(text, [] {});
}

MapFileContent MapFileCodec::read(QByteArray &&bytes)
{
    QByteArray file = std::move(bytes);
    return readText(std::string_view(file.constData(), size_t(file.size())), [&file] { file = QByteArray(); });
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
