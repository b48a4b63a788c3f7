#include "canvas/objectcontainercanvas.h"

#include "canvas/coursetypes.h"
#include "canvas/mapfilecodec.h"
#include "canvas/mapfileerror.h"
#include "mainwindow/mainwindow.h"
#include "shell/globals.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

ObjectContainerCanvas::ObjectContainerCanvas(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DrawingCanvas"));
    setFocusPolicy(Qt::NoFocus);
}

void ObjectContainerCanvas::setBackdrop(const QImage &picture)
{
    mBackdrop = picture;
    Redraw();
}

void ObjectContainerCanvas::Open()
{
    Globals::setGateWidth(15);
    Globals::setGridSize(50);
    Globals::setSlalomWidth(25);
    Globals::ConeSize = 100;
    Globals::DirectionalSize = 100;
    Globals::PointerSize = 100;
}

void ObjectContainerCanvas::Redraw()
{
    update();
}

void ObjectContainerCanvas::MoveGridHorizontal(int64_t value)
{
    gridHorizStartPos = value < 0 ? 0 : value;
    Redraw();
}

void ObjectContainerCanvas::DeselectAll()
{
    for (const auto &object : mCanvasObjects)
        object->Selected = false;
    mSelectedObject.reset();
    Redraw();
}

void ObjectContainerCanvas::setSelectedObject(const CanvasObjectRef &obj)
{
    DeselectAll();
    for (const auto &object : mCanvasObjects)
        if (object == obj)
            object->Selected = true;
    mSelectedObject = obj;
    emit ObjectSelected(obj);
    Redraw();
}

void ObjectContainerCanvas::SelectObject(int64_t) {}
void ObjectContainerCanvas::PasteObject(const CanvasObjectRef &, bool) {}
void ObjectContainerCanvas::RemoveObject(const CanvasObjectRef &) {}
void ObjectContainerCanvas::RemoveObject(int64_t) {}
void ObjectContainerCanvas::RemoveAllObjects()
{
    mCanvasObjects.clear();
    Redraw();
}
void ObjectContainerCanvas::MoveObject(const CanvasObjectRef &, int64_t, int64_t) {}
void ObjectContainerCanvas::MoveObject(int64_t, int64_t, int64_t) {}
void ObjectContainerCanvas::AddObject(const QImage &, const QString &, const QString &) {}
void ObjectContainerCanvas::ResizeAllCones(int64_t) {}
void ObjectContainerCanvas::ResizeAllPointers(int64_t) {}
void ObjectContainerCanvas::ResizeAllDirectionals(int64_t) {}
QImage ObjectContainerCanvas::ResizePicture(const QImage &picture, int64_t, int64_t)
{
    return picture;
}
QString ObjectContainerCanvas::getAllCanvasObjects() const
{
    std::vector<MapObjectData> objects;
    objects.reserve(mCanvasObjects.size());
    for (const auto &object : mCanvasObjects)
        objects.push_back({object->Index, object->Caption, object->diffAngle, object->Left,
                           object->Top, object->type, object->rotation});
    return QString::fromStdString(MapFileCodec::objectListText(objects));
}

void ObjectContainerCanvas::AddObjects(const QString &text)
{
    // 1. A text that is no map leaves the map as it is.
    const MapFileContent content = MapFileCodec::read(text.toStdString());
    if (content.status == MapFileContent::Status::NotAMap)
        throw MapFileError(MapFileError::Reason::NotAMap);

    // 2. Nothing of the previous map survives from here on.
    DeselectAll();
    RemoveAllObjects();
    setBackdrop(QImage());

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

    // 5. The background picture.
    const QImage background = MapFileCodec::decodeBackground(content.background);
    if (background.isNull())
        throw MapFileError(MapFileError::Reason::BadBackground);
    setBackdrop(background);

    // 6. The objects, each with its type's built-in picture at full size.
    for (const MapObjectData &data : content.objects) {
        const QImage &picture = *CourseTypes::builtInPicture(data.type);
        auto object = std::make_shared<CanvasObject>(window(), picture.width(), picture.height());
        object->pix->setPicture(picture);
        object->type = data.type;
        object->Index = data.Index;
        object->Caption = data.Caption;
        object->diffAngle = data.diffAngle;
        object->Left = data.Left;
        object->Top = data.Top;
        object->rotation = data.rotation;
        mCanvasObjects.push_back(std::move(object));
    }

    // 7. The pictures at the loaded sizes.
    ResizeAllCones(Globals::ConeSize);
    ResizeAllDirectionals(Globals::DirectionalSize);
    ResizeAllPointers(Globals::PointerSize);

    // 8, 9.
    if (MainWindow *main = MainWindow::existing())
        main->setDirty(false);
    Redraw();
}

void ObjectContainerCanvas::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    if (hasBackdrop())
        g.drawImage(0, 0, mBackdrop);
    Paint(g);
}

void ObjectContainerCanvas::Paint(QPainter &) {}
void ObjectContainerCanvas::mousePressEvent(QMouseEvent *) {}
void ObjectContainerCanvas::mouseMoveEvent(QMouseEvent *) {}
void ObjectContainerCanvas::mouseReleaseEvent(QMouseEvent *) {}
void ObjectContainerCanvas::contextMenuEvent(QContextMenuEvent *) {}
bool ObjectContainerCanvas::MouseDown(int64_t, int64_t) { return false; }
void ObjectContainerCanvas::MouseDrag(int64_t, int64_t) {}
void ObjectContainerCanvas::MouseUp(int64_t, int64_t) {}
bool ObjectContainerCanvas::ConstructContextualMenu(QMenu *, int64_t, int64_t) { return false; }
bool ObjectContainerCanvas::ContextualMenuAction(QAction *) { return false; }
CanvasObjectRef ObjectContainerCanvas::hitTest(int64_t, int64_t) const { return {}; }
