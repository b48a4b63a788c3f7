#pragma once
// The map file's structures.  The file is one compact JSON object on one
// line, then a line end.  It carries the object list as embedded compact
// JSON text ("{}" when there are no objects; elements keyed "pylon" +
// position), the background picture as Base64 of its BMP bytes in
// 76-character lines, and the ten course settings under the keys of
// MapSettingKeys.  These structures are plain data: the reader fills them,
// the writer takes them, and the main window's MapTransfer moves them
// between the file and the editor.

#include "platform/picturereader.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

// One course object as the file keeps it.
struct MapObjectData {
    // The key of the index of the element at that position of the list:
    // "pylon" and the position (pylon0 for the first).
    static std::string indexKey(size_t position) { return "pylon" + std::to_string(position); }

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

// What a map file holds besides its background, as far as it could be read.
struct MapFileMembers {
    enum class Status {
        Readable,
        NotAMap,      // nothing was read: no JSON object, or one refused
                      // whole for holding more values, or nesting deeper,
                      // than any map (also inside the object list)
        NoBackground, // nothing after the parse was read
        NotRead,      // the file could not be read, or is larger than any
                      // map file
    };
    Status status = Status::NotAMap;
    // The settings in reader order, up to the first one missing or
    // unreadable; settingsComplete when all ten were read.
    std::vector<MapSettingValue> settings;
    bool settingsComplete = false;
    // The objects up to the first bad element, however many there are; an
    // element without "type" is a "cone".  Whether a type is one of the
    // seven is for the canvas, which knows them, to decide: it stops at the
    // first that is not.
    std::vector<MapObjectData> objects;
    // Whether the file held objects that could not be read: the list ends
    // at a bad element, or is there but is no text, its text is no JSON or
    // no list.  A map without objects ("{}" or "[]") or without the list
    // lacks none.
    bool objectsMissing = false;
};

// What a map file holds, as MapFileReader hands it back.
struct MapFileContent : MapFileMembers {
    // For a readable file, the background picture, decoded within the
    // picture reader's bound; null when there is none, and then its status
    // says why (too large, or not a picture).
    PictureReader::Result background;
};

// A map as MapFileWriter writes it: the object list's text (see
// MapFileWriter::objectListText), the background picture and the ten
// settings.
struct MapToWrite {
    QString objectList;
    QImage background;
    MapSettings settings;
};
