#pragma once
// Reading and writing the map file (see mapfileformat.h).  The codec works
// on plain data; the canvas applies what it reads, and the main window
// gathers what it writes.

#include "mapfile/backgroundscanner.h"
#include "mapfile/mapfileformat.h"
#include "platform/picturereader.h"

#include <QByteArray>
#include <QImage>
#include <QString>

class QIODevice;

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class MapFileCodec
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

    // The object list text: compact JSON, "{}" for no objects.
    static std::string objectListText(const std::vector<MapObjectData> &objects);

    // Writes the whole file to sink in pieces of up to about a megabyte,
    // never holding the whole of it nor of the background's BMP file (for
    // an opaque photo).  Throws MapFileError before anything is written
    // when the background cannot be written as BMP, or the picture or the
    // file would be larger than the reader takes; sink may throw to stop.
    using Sink = std::function<void(const char *bytes, size_t size)>;
    static void writeMapFile(const QString &objectList, const QImage &background, const MapSettings &settings,
                             const Sink &sink);
    // The same bytes in one buffer of their final size.
    static QByteArray mapFileBytes(const QString &objectList, const QImage &background,
                                   const MapSettings &settings);
    // The same as text.
    static std::string mapFileText(const QString &objectList, const QImage &background,
                                   const MapSettings &settings);

    // Reads a file's text (UTF-8).  Never throws for bad input.
    static MapFileContent read(std::string_view text);
    // The same for a file's bytes, which are freed as soon as the
    // background is decoded from them, so that the two are never held
    // longer together than the decoding takes.  A background as the writer
    // writes an opaque photo is decoded straight into the picture.
    static MapFileContent read(QByteArray &&bytes);
    // The same for an open file, read from its start in pieces: the
    // background goes from them straight into the picture, and of the rest
    // of the file only the text around the background is kept.  A file laid
    // out otherwise than the writer lays it out is read whole.
    static MapFileContent read(QIODevice &file);
    // The same, with the whole text through the JSON parser; read() gives
    // the same content faster for the files the editor writes.
    static MapFileContent readWithoutShortcut(std::string_view text);
    // The background string's content when it can be taken without the
    // JSON parser (see read()).
    static std::optional<BackgroundSpan> plainBackground(std::string_view text);

    // The background picture from its bytes, whatever the picture format,
    // within the picture reader's bound; the bytes are freed once decoded.
    static PictureReader::Result readBackground(QByteArray &&bytes);
    // The same, null when the bytes give no picture.
    static QImage decodeBackground(const QByteArray &bytes);
};
