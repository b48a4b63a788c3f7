/*
 * Builds a picture from the bytes of a BMP file that arrive in pieces of any size. add() collects
 * the header, has it checked and the picture allocated, then cuts what follows into rows and
 * writes them from the bottom up. mNextRow counts down to -1, which tells a complete picture from
 * a short one and exposes surplus bytes. A failure is kept, so later pieces are ignored and
 * finish() gives a null picture.
 */
#include "mapfile/bmprowreader.h"

#include "platform/picturereader.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

void BmpRowReader::add(const char *bytes, size_t size)
{
    const auto *in = reinterpret_cast<const unsigned char *>(bytes);
    while (size > 0 && !mFailed) {
        if (mHeaderFill < headerSize) {
            const size_t taken = std::min(size, headerSize - mHeaderFill);
            std::memcpy(mHeader + mHeaderFill, in, taken);
            mHeaderFill += taken;
            in += taken;
            size -= taken;
            // The row size and mNextRow are set here, before any code below uses them.
            if (mHeaderFill == headerSize && !takeHeader())
                mFailed = true;
            continue;
        }
        if (mNextRow < 0) {
            mFailed = true; // more bytes than the rows hold
            break;
        }
        // A whole row is read straight from the caller's bytes, but only with no part row waiting,
        // or rows would mix. With rows of 8 bytes and pieces of 5 and 11, 5 bytes wait, 3 complete
        // that row, and the last 8 go directly.
        if (mPartRow.empty() && size >= mRowBytes) {
            takeRow(in);
            in += mRowBytes;
            size -= mRowBytes;
            continue;
        }
        const size_t taken = std::min(size, mRowBytes - mPartRow.size());
        mPartRow.insert(mPartRow.end(), in, in + taken);
        in += taken;
        size -= taken;
        if (mPartRow.size() == mRowBytes) {
            takeRow(mPartRow.data());
            mPartRow.clear();
        }
    }
}

QImage BmpRowReader::finish()
{
    if (mFailed || mHeaderFill < headerSize || mNextRow >= 0)
        return QImage();
    return std::move(mPicture);
}

// Only the headers the writer writes: BITMAPFILEHEADER and a 40-byte
// BITMAPINFOHEADER of 24 bits a pixel, uncompressed, bottom row first.
bool BmpRowReader::takeHeader()
{
    const unsigned char *at = mHeader;
    const qint64 width = qFromLittleEndian<qint32>(at + 18);
    const qint64 height = qFromLittleEndian<qint32>(at + 22);
    if (at[0] != 'B' || at[1] != 'M' || qFromLittleEndian<quint32>(at + 10) != headerSize
        || qFromLittleEndian<quint32>(at + 14) != 40 || width <= 0 || height <= 0
        || qFromLittleEndian<quint16>(at + 26) != 1 || qFromLittleEndian<quint16>(at + 28) != 24
        || qFromLittleEndian<quint32>(at + 30) != 0)
        return false;
    // Rows are padded to a multiple of four bytes: a width of 5 gives 15 bytes of pixels, stored
    // as 16.
    mRowBytes = size_t(width * 3 + 3) / 4 * 4;
    if (qFromLittleEndian<quint32>(at + 2) != headerSize + mRowBytes * size_t(height))
        return false;
    // Checked before the allocation, so a header alone cannot claim more memory than the limit.
    if (PictureReader::pixelBytes(QSize(int(width), int(height)), QImage::Format_RGB32) > PictureReader::largestPicture)
        return false;
    mPicture = QImage(int(width), int(height), QImage::Format_RGB32);
    if (mPicture.isNull())
        return false;
    // As the image reader does: a resolution of 0 leaves the default.
    if (const qint32 x = qFromLittleEndian<qint32>(at + 38))
        mPicture.setDotsPerMeterX(x);
    if (const qint32 y = qFromLittleEndian<qint32>(at + 42))
        mPicture.setDotsPerMeterY(y);
    mPartRow.reserve(mRowBytes);
    mNextRow = int(height) - 1;
    return true;
}

void BmpRowReader::takeRow(const unsigned char *row)
{
    auto *out = reinterpret_cast<QRgb *>(mPicture.scanLine(mNextRow));
    const int width = mPicture.width();
    // Blue, green, red read little-endian as one word are 0x..RRGGBB; the
    // last pixel is read alone, so that no word reaches past the row.
    int x = 0;
    for (; x + 1 < width; ++x, row += 3) {
        // The fourth byte is the next pixel's blue and is masked off: bytes 10 20 30 40 (hex) make
        // 0x40302010, stored as 0xff302010.
        uint32_t word;
        std::memcpy(&word, row, 4);
        out[x] = 0xff000000u | (word & 0x00ffffffu);
    }
    out[x] = 0xff000000u | uint32_t(row[2]) << 16 | uint32_t(row[1]) << 8 | row[0];
    --mNextRow;
}
