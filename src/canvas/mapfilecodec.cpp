#include "canvas/mapfilecodec.h"

#include "canvas/coursetypes.h"
#include "canvas/mapfileerror.h"
#include "platform/base64.h"
#include "platform/bmpwriter.h"
#include "shell/jsonfields.h"

#include <QBuffer>
#include <QImageReader>

#include <optional>

using json = JsonFields::json;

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

std::string pylonKey(size_t position)
{
    return "pylon" + std::to_string(position);
}

void readSettings(const json &map, MapFileContent &content)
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
std::optional<MapObjectData> readElement(const json &element, size_t position)
{
    if (!element.is_object())
        return std::nullopt;
    MapObjectData object;
    if (element.contains("type")) {
        const std::string *type = JsonFields::text(element, "type");
        if (!type)
            return std::nullopt;
        object.type = QString::fromStdString(*type);
        if (!CourseTypes::isType(object.type))
            return std::nullopt;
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

void readObjects(const json &map, MapFileContent &content)
{
    const std::string *listText = JsonFields::text(map, "objects");
    if (!listText)
        return;
    const json list = JsonFields::parse(*listText);
    if (!list.is_array())
        return;
    for (size_t i = 0; i < list.size() && i < MapFileCodec::largestObjectCount; ++i) {
        auto object = readElement(list[i], i);
        if (!object)
            return;
        content.objects.push_back(std::move(*object));
    }
}

} // namespace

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

std::string MapFileCodec::mapFileText(const QString &objectList, const QImage &background,
                                      const MapSettings &settings)
{
    const QByteArray bmp = BmpWriter::encode(background);
    if (bmp.isEmpty())
        throw MapFileError(MapFileError::Reason::PictureNotEncoded);

    json map = json::object();
    map["objects"] = objectList.toStdString();
    map["background"] = Base64::encode(bmp);
    map["slGridSize"] = settings.GridSize;
    map["slGridHorzontal"] = settings.GridHorzontal;
    map["slGridHorzontalMax"] = settings.GridHorizMax;
    map["showGrid"] = settings.ShowGrid;
    map["GateDivWidth"] = settings.GateDivWidth;
    map["GateWidth"] = settings.GateWidth;
    map["ConeSize"] = settings.ConeSize;
    map["DirectionalSize"] = settings.DirectionalSize;
    map["PointerSize"] = settings.PointerSize;
    map["SlalomWidth"] = settings.SlalomWidth;

    std::string text = map.dump();
    text += '\n';
    // A file that could not be opened again is no safe copy of the map.
    if (qint64(text.size()) > largestMapFile)
        throw MapFileError(MapFileError::Reason::TooLarge);
    return text;
}

MapFileContent MapFileCodec::read(std::string_view text)
{
    MapFileContent content;
    json map = JsonFields::parse(text);
    if (!map.is_object()) {
        content.status = MapFileContent::Status::NotAMap;
        return content;
    }

    const std::string *backgroundText = JsonFields::text(map, "background");
    std::optional<QByteArray> background;
    if (backgroundText)
        background = Base64::decode(*backgroundText);
    if (!background) {
        content.status = MapFileContent::Status::NoBackground;
        return content;
    }
    content.background = std::move(*background);
    // The Base64 text is the bulk of the file; free it before the objects.
    map.erase("background");

    readSettings(map, content);
    readObjects(map, content);
    content.status = MapFileContent::Status::Readable;
    return content;
}

QImage MapFileCodec::decodeBackground(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}
