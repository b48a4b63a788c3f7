#include "mainwindow/maptransfer.h"

#include "canvas/objectcontainercanvas.h"
#include "mapfile/mapfileerror.h"
#include "shell/globals.h"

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
    for (const MapSettingValue &entry : content.settings) {
        switch (entry.setting) {
        case MapSetting::GridHorzontal: Globals::setGridHorzontal(entry.value); break;
        case MapSetting::GridHorizMax: Globals::setGridHorizMax(entry.value); break;
        case MapSetting::ShowGrid: Globals::setShowGrid(entry.value != 0); break;
        case MapSetting::GridSize: Globals::setGridSize(entry.value); break;
        case MapSetting::GateDivWidth: Globals::setGateDivWidth(entry.value); break;
        case MapSetting::GateWidth: Globals::setGateWidth(entry.value); break;
        case MapSetting::ConeSize: Globals::ConeSize = entry.value; break;
        case MapSetting::DirectionalSize: Globals::DirectionalSize = entry.value; break;
        case MapSetting::PointerSize: Globals::PointerSize = entry.value; break;
        case MapSetting::SlalomWidth: Globals::setSlalomWidth(entry.value); break;
        }
    }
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
    map.settings.GridSize = Globals::GridSize();
    map.settings.GridHorzontal = Globals::GridHorzontal();
    map.settings.GridHorizMax = Globals::GridHorizMax();
    map.settings.ShowGrid = Globals::ShowGrid();
    map.settings.GateDivWidth = Globals::GateDivWidth();
    map.settings.GateWidth = Globals::GateWidth();
    map.settings.ConeSize = Globals::ConeSize;
    map.settings.DirectionalSize = Globals::DirectionalSize;
    map.settings.PointerSize = Globals::PointerSize;
    map.settings.SlalomWidth = Globals::SlalomWidth();
    return map;
}
