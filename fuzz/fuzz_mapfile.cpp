// Any bytes as a map file's text: the reader must end in a status, never in
// a crash, a hang or a runaway allocation; its shortcut for the background
// must read exactly what the full parse reads; and what it reads must
// survive being written again.

#include "mapfile/mapfiletext.h"
#include "mapfile/mapfilewriter.h"
#include "shell/jsonfields.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

bool sameObject(const MapObjectData &a, const MapObjectData &b)
{
    // Bitwise for the angles: the same text must give the same double.
    return a.Index == b.Index && a.Caption == b.Caption && a.Left == b.Left && a.Top == b.Top
        && a.type == b.type && std::memcmp(&a.diffAngle, &b.diffAngle, sizeof(double)) == 0
        && std::memcmp(&a.rotation, &b.rotation, sizeof(double)) == 0;
}

bool sameContent(const MapFileTextContent &a, const MapFileTextContent &b)
{
    if (a.status != b.status || a.background != b.background || a.settingsComplete != b.settingsComplete
        || a.settings.size() != b.settings.size() || a.objects.size() != b.objects.size())
        return false;
    for (size_t i = 0; i < a.settings.size(); ++i)
        if (a.settings[i].setting != b.settings[i].setting || a.settings[i].value != b.settings[i].value)
            return false;
    for (size_t i = 0; i < a.objects.size(); ++i)
        if (!sameObject(a.objects[i], b.objects[i]))
            return false;
    return true;
}

} // namespace

// Qt's image readers complain about every damaged picture; silence them.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const MapFileTextContent content = MapFileText::read(text);
    if (!sameContent(content, MapFileText::readWithoutShortcut(text)))
        std::abort();
    // From the file's bytes a photo goes straight into its picture: the
    // same picture as by way of its bytes.
    const MapFileTextContent fromBytes = MapFileText::read(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (fromBytes.status != content.status
        || (!fromBytes.picture.isNull() && fromBytes.picture != MapFileText::decodeBackground(content.background)))
        std::abort();
    if (content.status != MapFileContent::Status::Readable)
        return 0;

    if (content.settings.size() > 10)
        std::abort();
    const QImage background = MapFileText::decodeBackground(content.background);

    // The objects read must write out and read back as the same list.
    const std::string list = MapFileWriter::objectListText(content.objects);
    const MapFileTextContent again =
        MapFileText::read("{\"background\":\"\",\"objects\":" + JsonFields::json(list).dump() + "}");
    if (again.objects.size() != content.objects.size())
        std::abort();
    for (size_t i = 0; i < again.objects.size(); ++i)
        if (!sameObject(again.objects[i], content.objects[i]))
            std::abort();

    if (!background.isNull() && background.width() < 64 && background.height() < 64) {
        const std::string file = MapFileText::mapFileText(QString::fromStdString(list), background, MapSettings());
        const MapFileTextContent written = MapFileText::read(file);
        if (written.status != MapFileContent::Status::Readable
            || MapFileText::decodeBackground(written.background).convertToFormat(QImage::Format_ARGB32)
                   != background.convertToFormat(QImage::Format_ARGB32))
            std::abort();
    }
    return 0;
}
