#pragma once
// The map file: one compact JSON object on one line, then a line end.  It
// carries the object list as embedded compact JSON text ("{}" when there are
// no objects; elements keyed "pylon" + position), the background picture as
// Base64 of its BMP bytes in 76-character lines, and the ten course
// settings.  The codec works on plain data; the canvas applies what it
// reads, and the main window gathers what it writes.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One course object as the file keeps it.
struct MapObjectData {
    int64_t Index = 0;
    QString Caption;
    double diffAngle = 0;
    int64_t Left = 0;
    int64_t Top = 0;
    QString type;
    double rotation = 0;
};

// The ten course settings, for writing.
struct MapSettings {
    int64_t GridSize = 0;
    int64_t GridHorzontal = 0;
    int64_t GridHorizMax = 0;
    bool ShowGrid = false;
    int64_t GateDivWidth = 0;
    int64_t GateWidth = 0;
    int64_t ConeSize = 0;
    int64_t DirectionalSize = 0;
    int64_t PointerSize = 0;
    int64_t SlalomWidth = 0;
};

// The settings in the order the reader takes them.
enum class MapSetting {
    GridHorzontal,
    GridHorizMax,
    ShowGrid,
    GridSize,
    GateDivWidth,
    GateWidth,
    ConeSize,
    DirectionalSize,
    PointerSize,
    SlalomWidth,
};

struct MapSettingValue {
    MapSetting setting;
    int64_t value; // ShowGrid: 0 or 1
};

// What a map file holds, as far as it could be read.
struct MapFileContent {
    enum class Status {
        Readable,
        NotAMap,      // nothing was read
        NoBackground, // nothing after the parse was read
    };
    Status status = Status::NotAMap;
    QByteArray background; // the decoded Base64: picture bytes
    // The settings in reader order, up to the first one missing or
    // unreadable; settingsComplete when all ten were read.
    std::vector<MapSettingValue> settings;
    bool settingsComplete = false;
    // The objects up to the first bad element; an element without "type"
    // is a "cone".  Whether a type is one of the seven is for the canvas,
    // which knows them, to decide: it stops at the first that is not.
    std::vector<MapObjectData> objects;
};

// Where in a map file's text the background's Base64 content lies.
struct BackgroundSpan {
    size_t begin;
    size_t end;
};

class MapFileCodec
{
public:
    // Larger map files are not read: no background the editor can load makes
    // one this large, and reading it whole would take memory several times
    // its size.
    static constexpr qint64 largestMapFile = qint64(256) << 20;
    // Objects past this many are dropped as after a bad element: no course
    // has so many, and each costs its own pictures.
    static constexpr size_t largestObjectCount = 10000;

    // The object list text: compact JSON, "{}" for no objects.
    static std::string objectListText(const std::vector<MapObjectData> &objects);

    // The whole file's text.  Throws MapFileError when the background cannot
    // be written as BMP or the file would be larger than the reader takes.
    static std::string mapFileText(const QString &objectList, const QImage &background,
                                   const MapSettings &settings);

    // Reads a file's text (UTF-8).  Never throws for bad input.
    static MapFileContent read(std::string_view text);
    // The same, with the whole text through the JSON parser; read() gives
    // the same content faster for the files the editor writes.
    static MapFileContent readWithoutShortcut(std::string_view text);
    // The background string's content when it can be taken without the
    // JSON parser (see read()).
    static std::optional<BackgroundSpan> plainBackground(std::string_view text);

    // The background picture from its bytes, whatever the picture format;
    // null when they are no picture.
    static QImage decodeBackground(const QByteArray &bytes);
};
