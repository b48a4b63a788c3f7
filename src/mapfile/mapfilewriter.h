#pragma once
// Writing a map file as File > Save writes it:
//   {"objects":"...","background":"...",<the ten settings>} and a line end,
// the settings under their keys in the writer's order (MapSettingKeys).  The
// Base64 text is the bulk of the file and needs no escaping but its line
// breaks, so it is made while writing, straight between the other members.

#include "mapfile/mapfileformat.h"

#include <functional>
#include <string>
#include <vector>

class MapFileWriter
{
public:
    // The object list's text: compact JSON, "{}" for no objects.
    static std::string objectListText(const std::vector<MapObjectData> &objects);

    // Writes the whole file to sink in pieces of up to about a megabyte,
    // never holding the whole of it nor of the background's BMP file (for
    // an opaque photo).  Throws MapFileError before anything is written
    // when the background cannot be written as BMP, or the picture or the
    // file would be larger than the reader takes; sink may throw to stop.
    using Sink = std::function<void(const char *bytes, size_t size)>;
    static void write(const MapToWrite &map, const Sink &sink);
};
