#pragma once
// A map file held whole in memory, read and written as tests, benchmarks
// and fuzz targets do: the roads behind MapFileReader and MapFileWriter,
// taken apart so that each can be held against the others.  The reader
// falls back on the road of a file's bytes for a file laid out otherwise
// than the writer lays it out.  Defined beside those roads, in
// mapfilereader.cpp and mapfilewriter.cpp.

#include "mapfile/backgroundscanner.h"
#include "mapfile/mapfileformat.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>
#include <string>
#include <string_view>

class QIODevice;

// What a map file holds, its background as these roads leave it.
struct MapFileTextContent : MapFileMembers {
    QByteArray background; // the decoded Base64: picture bytes
    // The background picture itself, when the reader of a file's bytes
    // could decode it on the way (background is empty then).
    QImage picture;
};

namespace MapFileText {

// Reads a file's text (UTF-8).  Never throws for bad input.
MapFileTextContent read(std::string_view text);
// The same for a file's bytes, which are freed as soon as the background
// is decoded from them, so that the two are never held longer together than
// the decoding takes.  A background as the writer writes an opaque photo is
// decoded straight into the picture.
MapFileTextContent read(QByteArray &&bytes);
// MapFileReader::read() but for its last step: the background as the file
// road leaves it, straight in the picture or still in bytes.
MapFileTextContent readInPieces(QIODevice &file);
// The same as read(text), with the whole text through the JSON parser;
// read() gives the same content faster for the files the editor writes.
MapFileTextContent readWithoutShortcut(std::string_view text);
// The background string's content when it can be taken without the JSON
// parser: nothing but Base64 characters and escaped line breaks.
std::optional<BackgroundSpan> plainBackground(std::string_view text);
// The background picture from its bytes, whatever the picture format,
// within the picture reader's bound; null when the bytes give no picture.
QImage decodeBackground(const QByteArray &bytes);

// The bytes MapFileWriter::write() writes, in one buffer of their final
// size.
QByteArray mapFileBytes(const QString &objectList, const QImage &background, const MapSettings &settings);
// The same as text.
std::string mapFileText(const QString &objectList, const QImage &background, const MapSettings &settings);

} // namespace MapFileText
