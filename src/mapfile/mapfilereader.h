#pragma once
// Reading a map file as File > Open reads it: the open file from its start,
// in pieces.  In a file laid out as the writer lays it out, the
// background's Base64 goes straight into the picture and of the rest only
// the text around the background is kept; any other file is read whole.
// Either way the content comes back with its background picture decoded.
// The roads behind this one, for a file held in memory, are in
// mapfiletext.h.

#include "mapfile/mapfileformat.h"

#include <QtGlobal>

class QIODevice;

class MapFileReader
{
public:
    // Larger map files are neither read nor written: 2 GiB.  The writer
    // refuses a background that the picture reader would not take back (more
    // than PictureReader::largestPicture, 1 GiB, of decoded pixels), and no
    // BMP holds more bytes of pixel rows than its picture takes decoded, so
    // the largest BMP written is 1 GiB of rows plus headers and palette
    // (under 2 KiB).  Its Base64 is 4/3 of that, 1,431,658,496 characters,
    // and the escaped line break after every 76 adds 4 characters a line,
    // 75,350,444 more: 1.40 GiB in all.  The remaining 0.60 GiB hold the
    // object list and the settings: 100,000 objects take about 15 MB, a
    // caption of 250 MB of plain text as much.
    static constexpr qint64 largestMapFile = qint64(2) << 30;

    // The map in file, read from its start.  Never throws for bad input.
    static MapFileContent read(QIODevice &file);
};
