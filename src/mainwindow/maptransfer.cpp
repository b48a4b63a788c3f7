#include "mainwindow/maptransfer.h"

#include "canvas/objectcontainercanvas.h"
#include "mapfile/mapfileerror.h"
#include "mapfile/mapsettingkeys.h"
#include "shell/globals.h"

#include <array>

namespace {

// Where each of the ten settings lives in Globals, in the order of
// MapSetting; ShowGrid goes as 0 or 1.
struct SettingInGlobals {
    int64_t (*get)();
    void (*set)(int64_t value);
};

const std::array<SettingInGlobals, 10> inGlobals = {{
    {&Globals::GridHorzontal, &Globals::setGridHorzontal},
    {&Globals::GridHorizMax, &Globals::setGridHorizMax},
    {[]() -> int64_t { return Globals::ShowGrid() ? 1 : 0; }, [](int64_t value) { Globals::setShowGrid(value != 0); }},
    {&Globals::GridSize, &Globals::setGridSize},
    {&Globals::GateDivWidth, &Globals::setGateDivWidth},
    {&Globals::GateWidth, &Globals::setGateWidth},
    {[] { return Globals::ConeSize; }, [](int64_t value) { Globals::ConeSize = value; }},
    {[] { return Globals::DirectionalSize; }, [](int64_t value) { Globals::DirectionalSize = value; }},
    {[] { return Globals::PointerSize; }, [](int64_t value) { Globals::PointerSize = value; }},
    {&Globals::SlalomWidth, &Globals::setSlalomWidth},
}};

const SettingInGlobals &inGlobalsOf(MapSetting setting)
{
    return inGlobals[size_t(setting)];
}

} // namespace

MapTransfer::Shortfall MapTransfer::apply(MapFileContent content, ObjectContainerCanvas &canvas)
{
    // 1. A text that is no map, or a file that cannot be read, leaves the
    // map as it is.
    if (content.status == MapFileContent::Status::NotRead)
        throw MapFileError(MapFileError::Reason::NotRead);
    if (content.status == MapFileContent::Status::NotAMap)
        throw MapFileError(MapFileError::Reason::NotAMap);

    // 2. Nothing of the previous map survives from here on.
    canvas.DeselectAll();
    canvas.RemoveAllObjects();
    canvas.setBackdrop(QImage());

    // 3. The background's bytes.
    if (content.status == MapFileContent::Status::NoBackground)
        throw MapFileError(MapFileError::Reason::NoBackground);

    // 4. The settings, each stored as it is read; after a missing or
    // unreadable one the widths and sizes fall back to the defaults.
    for (const MapSettingValue &entry : content.settings)
        inGlobalsOf(entry.setting).set(entry.value);
    if (!content.settingsComplete) {
        Globals::setGateWidth(15);
        Globals::setSlalomWidth(25);
        Globals::DirectionalSize = 100;
        Globals::PointerSize = 100;
        Globals::ConeSize = 100;
    }

    // 5. The background picture, which the reader decoded.
    if (content.background.status == PictureReader::Status::TooLarge)
        throw MapFileError(MapFileError::Reason::PictureTooLarge);
    if (content.background.picture.isNull())
        throw MapFileError(MapFileError::Reason::BadBackground);
    canvas.setBackdrop(content.background.picture);
    Shortfall shortfall;
    shortfall.pictureIncomplete = content.background.incomplete;

    // 6 to 9. The objects, at the loaded sizes; the canvas then announces
    // the loaded map and repaints.  It ends the list at a type that is none
    // of the seven.
    shortfall.objectsRead = canvas.AddObjects(content.objects);
    shortfall.objectsMissing = content.objectsMissing || shortfall.objectsRead < content.objects.size();
    return shortfall;
}

MapToWrite MapTransfer::gather(const ObjectContainerCanvas &canvas)
{
    MapToWrite map;
    map.objectList = canvas.getAllCanvasObjects();
    map.background = canvas.Backdrop();
    for (const MapSettingKey &key : MapSettingKeys::readerOrder()) {
        const int64_t value = inGlobalsOf(key.setting).get();
        if (key.number)
            map.settings.*key.number = value;
        else
            map.settings.*key.flag = value != 0;
    }
    return map;
}
