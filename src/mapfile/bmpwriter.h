#pragma once
// A picture as the bytes of a BMP file that Qt's own BMP reader turns back
// into the same pixels.  Qt's writer drops alpha, so a picture with any
// transparent or translucent pixel is written here as a 32-bit BMP with an
// alpha mask; an opaque one goes through Qt's writer, which keeps palette
// and grey pictures small and writes true colour as 24-bit.

#include <QByteArray>

#include <functional>

class QImage;

class BmpWriter
{
public:
    // Empty when the picture is null or too large for a BMP file.
    static QByteArray encode(const QImage &picture);

    // An opaque picture in true colour (the usual photo) becomes 24-bit rows
    // as Qt's writer makes them, and can be written a row at a time without
    // holding the file: rowFileSize() is the file's size then, and 0 for
    // any other picture, which only encode() writes.
    using Sink = std::function<void(const char *bytes, size_t size)>;
    static qint64 rowFileSize(const QImage &picture);
    static void writeRows(const QImage &picture, const Sink &sink);

    // Whether any pixel is less than fully opaque.
    static bool hasTransparency(const QImage &picture);
};
