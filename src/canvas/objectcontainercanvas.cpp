#include "canvas/objectcontainercanvas.h"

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
    return QStringLiteral("{}");
}
void ObjectContainerCanvas::AddObjects(const QString &) {}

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
