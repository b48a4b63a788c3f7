#include "mapfile/mapfilewriter.h"

#include "mapfile/base64.h"
#include "mapfile/bmpwriter.h"
#include "mapfile/mapfileerror.h"
#include "mapfile/mapfilereader.h"
#include "mapfile/mapfiletext.h"
#include "mapfile/mapsettingkeys.h"
#include "shell/jsonfields.h"

#include <QBuffer>

#include <cstring>
#include <string_view>

using json = JsonFields::json;

std::string MapFileWriter::objectListText(const std::vector<MapObjectData> &objects)
{
    json list = json::object();
    for (size_t i = 0; i < objects.size(); ++i) {
        const MapObjectData &object = objects[i];
        json element = json::object();
        element[MapObjectData::indexKey(i)] = object.Index;
        element["caption"] = object.Caption.toStdString();
        element["diffAngle"] = object.diffAngle;
        element["left"] = object.Left;
        element["top"] = object.Top;
        element["type"] = object.type.toStdString();
        element["rotation"] = object.rotation;
        // The first append turns the empty object into an array.
        if (!list.is_array())
            list = json::array();
        list.push_back(std::move(element));
    }
    return list.dump();
}

namespace {

// CR LF as it stands escaped inside a JSON string.
constexpr std::string_view jsonLineBreak = "\\r\\n";

// A map file ready to be written: everything but the background's Base64,
// which is made while writing, and the size it will have.
class PreparedMap
{
public:
    PreparedMap(const QString &objectList, const QImage &background, const MapSettings &settings)
        : mBackground(background)
    {
        // An opaque photo goes out a row at a time; other pictures are
        // encoded whole first.
        mBmpSize = BmpWriter::rowFileSize(background);
        if (mBmpSize == 0) {
            mBmp = BmpWriter::encode(background);
            if (mBmp.isEmpty())
                throw MapFileError(MapFileError::Reason::PictureNotEncoded);
            mBmpSize = mBmp.size();
        }
        // A picture that could not be opened again is no safe copy of the map.
        if (readBackBytes() > PictureReader::largestPicture)
            throw MapFileError(MapFileError::Reason::PictureTooLarge);

        json tail = json::object();
        for (const MapSettingKey *entry : MapSettingKeys::writerOrder()) {
            if (entry->flag)
                tail[entry->key] = settings.*entry->flag;
            else
                tail[entry->key] = settings.*entry->number;
        }
        mObjects = json(objectList.toStdString()).dump();
        mSettings = tail.dump().substr(1); // without the opening brace

        mSize = opening.size() + mObjects.size() + backgroundKey.size()
            + Base64::encodedSize(size_t(mBmpSize), jsonLineBreak.size()) + backgroundEnd.size() + mSettings.size() + 1;
        if (mSize > size_t(MapFileReader::largestMapFile))
            throw MapFileError(MapFileError::Reason::TooLarge);
    }

    size_t size() const { return mSize; }

    // The Base64 text is the bulk of the file and needs no escaping but its
    // line breaks, so it is written straight between the other members:
    // {"objects":"...","background":"...",<the settings>}
    void write(const MapFileWriter::Sink &sink)
    {
        sink(opening.data(), opening.size());
        sink(mObjects.data(), mObjects.size());
        sink(backgroundKey.data(), backgroundKey.size());
        {
            Base64::Encoder encoder(jsonLineBreak, sink);
            auto add = [&encoder](const char *bytes, size_t size) { encoder.add(bytes, size); };
            if (mBmp.isEmpty())
                BmpWriter::writeRows(mBackground, add);
            else
                add(mBmp.constData(), size_t(mBmp.size()));
            encoder.finish();
        }
        mBmp = QByteArray();
        sink(backgroundEnd.data(), backgroundEnd.size());
        sink(mSettings.data(), mSettings.size());
        sink("\n", 1);
    }

private:
    static constexpr std::string_view opening = "{\"objects\":";
    static constexpr std::string_view backgroundKey = ",\"background\":\"";
    static constexpr std::string_view backgroundEnd = "\",";

    // The decoded size of the picture the reader will make of the BMP.
    qint64 readBackBytes()
    {
        if (mBmp.isEmpty()) // 24-bit rows come back as 32-bit pixels
            return PictureReader::pixelBytes(mBackground.size(), QImage::Format_RGB32);
        QBuffer buffer(&mBmp);
        buffer.open(QIODevice::ReadOnly);
        return PictureReader::announcedBytes(&buffer);
    }

    const QImage &mBackground;
    QByteArray mBmp; // empty when written a row at a time
    qint64 mBmpSize = 0;
    std::string mObjects;
    std::string mSettings;
    size_t mSize = 0;
};

} // namespace

void MapFileWriter::write(const MapToWrite &map, const Sink &sink)
{
    PreparedMap(map.objectList, map.background, map.settings).write(sink);
}

QByteArray MapFileText::mapFileBytes(const QString &objectList, const QImage &background, const MapSettings &settings)
{
    PreparedMap map(objectList, background, settings);
    QByteArray text(qsizetype(map.size()), Qt::Uninitialized);
    char *out = text.data();
    map.write([&out](const char *bytes, size_t size) {
        std::memcpy(out, bytes, size);
        out += size;
    });
    Q_ASSERT(out == text.constData() + text.size());
    return text;
}

std::string MapFileText::mapFileText(const QString &objectList, const QImage &background, const MapSettings &settings)
{
    return mapFileBytes(objectList, background, settings).toStdString();
}
