#pragma once
// Decoding a picture (a background photo, the picture inside a map file)
// within a bound on the memory its pixels take.  Cameras and drones make
// photos of 100 megapixels and more, far beyond the image reader's default
// allocation limit of 128 MB; a damaged or hostile file must still not make
// the editor try to hold more pixels than a machine can.

#include <QImage>

class QIODevice;

class PictureReader
{
public:
    // The most memory a decoded picture's pixels may take: 1 GiB, which
    // holds 268 megapixels in true colour (4 bytes a pixel) or 134 with 16
    // bits a channel, well past the largest photos cameras make (about
    // 200 megapixels), while it stays a fraction of an ordinary machine's
    // memory.
    static constexpr qint64 largestPicture = qint64(1) << 30;

    enum class Status {
        Read,
        TooLarge,    // its pixels would take more than largestPicture
        NotAPicture, // no picture format that can be decoded
    };

    struct Result {
        QImage picture; // null unless read
        Status status = Status::NotAPicture;
        // The file ends before the picture's last pixels, which are black:
        // told of a BMP, whose headers say how many bytes its rows take.
        bool incomplete = false;
    };

    // The picture in device, whatever its format (recognised from its
    // bytes); autoTransform turns a photo as its camera's orientation says.
    static Result read(QIODevice *device, bool autoTransform);

    // How many bytes the pixels of the picture in device will take once
    // decoded, as its header announces (0 when it tells nothing); device is
    // left where it was.
    static qint64 announcedBytes(QIODevice *device);

    // How many bytes the pixels of a picture of this size and format take.
    static qint64 pixelBytes(QSize size, QImage::Format format);
};
