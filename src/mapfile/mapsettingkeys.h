#pragma once
// The keys of the ten course settings in the map file: one table, which the
// reader walks in its order and the writer in its own.  The keys are spelled
// as the file has always spelled them, "Horzontal" included.

#include "mapfile/mapfileformat.h"

#include <array>
#include <cstdint>

// One setting: its key, where the writer puts it, and its field of
// MapSettings, a number or (showGrid) a flag that is true or false.
struct MapSettingKey {
    MapSetting setting;
    const char *key;
    int written; // its place among the ten the writer writes, from 0
    int64_t MapSettings::*number;
    bool MapSettings::*flag;
};

class MapSettingKeys
{
public:
    // The ten in the order the reader takes them, that of MapSetting:
    // slGridHorzontal, slGridHorzontalMax, showGrid, slGridSize,
    // GateDivWidth, GateWidth, ConeSize, DirectionalSize, PointerSize,
    // SlalomWidth.
    static const std::array<MapSettingKey, 10> &readerOrder();
    // The same rows in the order the writer writes them: slGridSize first,
    // then slGridHorzontal, slGridHorzontalMax, showGrid and the last six as
    // the reader takes them.
    static const std::array<const MapSettingKey *, 10> &writerOrder();
};
