#pragma once
// Why a map file could not be read or written.  Thrown by the map file
// writer and by MapTransfer, which applies a read map to the editor; the
// menu commands catch it and tell the user.

#include <stdexcept>

class MapFileError : public std::runtime_error
{
public:
    enum class Reason {
        NotRead,            // the file could not be read, or is too large
        NotAMap,            // not JSON, or not a JSON object
        NoBackground,       // "background" missing, not text, or not Base64
        BadBackground,      // the background bytes are no picture
        PictureTooLarge,    // the background would take more memory than allowed
        PictureNotEncoded,  // the background could not be written as BMP
        TooLarge,           // larger than the editor reads back
    };

    explicit MapFileError(Reason reason) : std::runtime_error(describe(reason)), mReason(reason) {}

    Reason reason() const { return mReason; }

private:
    static const char *describe(Reason reason)
    {
        switch (reason) {
        case Reason::NotRead: return "the map file could not be read";
        case Reason::NotAMap: return "not a map file";
        case Reason::NoBackground: return "the map file has no readable background";
        case Reason::BadBackground: return "the map file's background is not a picture";
        case Reason::PictureTooLarge: return "the map file's background is too large";
        case Reason::PictureNotEncoded: return "the background picture cannot be written";
        case Reason::TooLarge: return "the map file is too large";
        }
        return "map file error";
    }

    Reason mReason;
};
