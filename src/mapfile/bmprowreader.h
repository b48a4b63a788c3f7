#pragma once
// Reads the BMP files that BmpWriter writes a row at a time (opaque photos
// as 24-bit rows) from bytes handed over in pieces, straight into the
// picture, so that a map's background never has to be held as a whole BMP
// file beside it.  Any other kind of BMP, or one cut short, running on or
// too large, gives no picture: the caller then takes the road of the image
// reader, which knows every kind.

#include <QImage>

#include <vector>

class BmpRowReader
{
public:
    void add(const char *bytes, size_t size);
    // Whether the bytes so far are no such file.
    bool failed() const { return mFailed; }
    // The picture, as the image reader makes it of the same bytes; null
    // when they were not such a file.
    QImage finish();

private:
    bool takeHeader();
    void takeRow(const unsigned char *row);

    static constexpr size_t headerSize = 54;
    unsigned char mHeader[headerSize] = {};
    size_t mHeaderFill = 0;
    QImage mPicture;
    size_t mRowBytes = 0;
    int mNextRow = -1; // filled from the bottom up; -1 when all are
    std::vector<unsigned char> mPartRow;
    bool mFailed = false;
};
