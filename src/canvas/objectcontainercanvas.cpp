#include "canvas/objectcontainercanvas.h"

#include "canvas/coursekind.h"
#include "canvas/int64math.h"
#include "mapfile/mapfilewriter.h"
#include "platform/dialogs.h"
#include "platform/keyboard.h"
#include "shell/globals.h"
#include "shell/mainmenubar.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace {

// A context-menu entry standing for a live menu bar item: same text, name
// and shortcut, and choosing it chooses the live item.
QAction *copyOfMenuItem(QAction *live, QObject *parent)
{
    auto *copy = new QAction(live->text(), parent);
    copy->setObjectName(live->objectName());
    copy->setShortcut(live->shortcut());
    copy->setProperty("shortcutText", live->property("shortcutText"));
    QObject::connect(copy, &QAction::triggered, live, &QAction::trigger);
    return copy;
}

// The canvas pixel under a pointer position.
int64_t pixelOf(double coordinate)
{
    return Int64Math::truncate(std::floor(coordinate));
}

} // namespace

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

void ObjectContainerCanvas::SelectObject(int64_t index)
{
    if (index < 0 || index >= int64_t(mCanvasObjects.size()))
        return;
    DeselectAll();
    setSelectedObject(mCanvasObjects[size_t(index)]);
}

void ObjectContainerCanvas::PasteObject(const CanvasObjectRef &source, bool atContextClick)
{
    auto copy = std::make_shared<CanvasObject>();
    if (!source || source->type.isEmpty())
        return;
    copy->Caption = source->Caption;
    copy->diffAngle = source->diffAngle;
    if (atContextClick) {
        copy->Left = contextClickX;
        copy->Top = contextClickY;
    } else {
        copy->Left = Int64Math::add(source->Left, 20);
        copy->Top = Int64Math::add(source->Top, 20);
    }
    copy->pix = source->pix;
    copy->rotation = source->rotation;
    copy->type = source->type;
    source->Selected = false;
    mCanvasObjects.push_back(copy);
    Redraw();
}

void ObjectContainerCanvas::RemoveObject(const CanvasObjectRef &obj)
{
    for (size_t i = 0; i < mCanvasObjects.size(); ++i) {
        if (mCanvasObjects[i] == obj) {
            RemoveObject(int64_t(i));
            break;
        }
    }
    emit MapChanged();
}

void ObjectContainerCanvas::RemoveObject(int64_t index)
{
    if (index >= 0 && index < int64_t(mCanvasObjects.size())) {
        mCanvasObjects.erase(mCanvasObjects.begin() + index);
        if (index < int64_t(mCanvasObjects.size()))
            setSelectedObject(mCanvasObjects[size_t(index)]);
        else
            // Nothing takes the last entry's place: let go of the removed
            // object so no later command acts on it.
            DeselectAll();
    }
    Redraw();
    emit MapChanged();
}

void ObjectContainerCanvas::RemoveAllObjects()
{
    mCanvasObjects.clear();
    Redraw();
}

void ObjectContainerCanvas::MoveObject(const CanvasObjectRef &obj, int64_t x, int64_t y)
{
    if (obj) {
        obj->Left = x;
        obj->Top = y;
        emit ObjectMoved(obj);
        Redraw();
    }
    emit MapChanged();
}

void ObjectContainerCanvas::MoveObject(int64_t index, int64_t x, int64_t y)
{
    if (index >= 0 && index < int64_t(mCanvasObjects.size()))
        MoveObject(mCanvasObjects[size_t(index)], x, y);
    emit MapChanged();
}

void ObjectContainerCanvas::AddObject(const QImage &picture, const QString &caption, const QString &type)
{
    auto object = std::make_shared<CanvasObject>(window(), double(picture.width()), double(picture.height()));
    object->pix->setPicture(picture);
    object->Left = 10;
    object->Top = 10;
    object->Caption = caption;
    object->type = type;
    if (const CourseKind *kind = CourseKind::find(type))
        object->pix->setPicture(scaledPicture(kind->index(), double(*kind->size) / 100.0));
    mCanvasObjects.push_back(object);
    setSelectedObject(object);
    emit MapChanged();
}

void ObjectContainerCanvas::resizeGroup(int group, int64_t percent)
{
    const double factor = double(percent) / 100.0;
    for (const auto &object : mCanvasObjects) {
        const CourseKind *kind = CourseKind::find(object->type);
        if (kind && int(kind->group) == group && object->pix)
            object->pix->setPicture(scaledPicture(kind->index(), factor));
    }
}

void ObjectContainerCanvas::ResizeAllCones(int64_t percent)
{
    resizeGroup(int(CourseKind::Group::Cones), percent);
}

void ObjectContainerCanvas::ResizeAllPointers(int64_t percent)
{
    resizeGroup(int(CourseKind::Group::Pointers), percent);
}

void ObjectContainerCanvas::ResizeAllDirectionals(int64_t percent)
{
    resizeGroup(int(CourseKind::Group::Directionals), percent);
}

const QImage &ObjectContainerCanvas::scaledPicture(size_t typeIndex, double factor)
{
    const QImage &builtIn = CourseKind::all()[typeIndex].picture();
    const int64_t width = Int64Math::truncate(builtIn.width() * factor);
    const int64_t height = Int64Math::truncate(builtIn.height() * factor);
    if (mScaledPictures.size() <= typeIndex)
        mScaledPictures.resize(CourseKind::all().size());
    ScaledPicture &scaled = mScaledPictures[typeIndex];
    if (scaled.picture.isNull() || scaled.source != builtIn.cacheKey() || scaled.width != width
        || scaled.height != height)
        scaled = {builtIn.cacheKey(), width, height, ResizePicture(builtIn, width, height)};
    return scaled.picture;
}

QImage ObjectContainerCanvas::ResizePicture(const QImage &picture, int64_t width, int64_t height)
{
    // The result always has the picture's own size: the picture scaled to
    // width x height is centred in it and cut at its edges.  Only the part
    // that lands inside is drawn, straight from the source, so no picture of
    // the scaled size is ever made.
    QImage result(picture.size(), QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    if (picture.isNull() || width <= 0 || height <= 0)
        return result;
    const double w = double(width);
    const double h = double(height);
    const QRectF target(picture.width() / 2.0 - w / 2.0, picture.height() / 2.0 - h / 2.0, w, h);
    const QRectF shown = target.intersected(QRectF(QPointF(0, 0), QSizeF(picture.size())));
    if (shown.isEmpty())
        return result;
    const double sx = picture.width() / w;
    const double sy = picture.height() / h;
    const QRectF source((shown.left() - target.left()) * sx, (shown.top() - target.top()) * sy,
                        shown.width() * sx, shown.height() * sy);
    QPainter painter(&result);
    // Smooth and antialiased, so a half-pixel placement shows as such.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(shown, picture, source);
    return result;
}

QString ObjectContainerCanvas::getAllCanvasObjects() const
{
    std::vector<MapObjectData> objects;
    objects.reserve(mCanvasObjects.size());
    for (const auto &object : mCanvasObjects)
        objects.push_back({object->Index, object->Caption, object->diffAngle, object->Left,
                           object->Top, object->type, object->rotation});
    return QString::fromStdString(MapFileWriter::objectListText(objects));
}

size_t ObjectContainerCanvas::AddObjects(const std::vector<MapObjectData> &objects)
{
    // 6. The objects, each with its type's built-in picture at full size.  A
    // type that is none of the seven ends the list there.
    size_t added = 0;
    for (const MapObjectData &data : objects) {
        const CourseKind *row = CourseKind::find(data.type);
        if (!row)
            break;
        const QImage &picture = row->picture();
        auto object = std::make_shared<CanvasObject>(window(), double(picture.width()), double(picture.height()));
        object->pix->setPicture(picture);
        object->type = row->typeName();
        object->Index = data.Index;
        object->Caption = data.Caption;
        object->diffAngle = data.diffAngle;
        object->Left = data.Left;
        object->Top = data.Top;
        object->rotation = data.rotation;
        mCanvasObjects.push_back(std::move(object));
        ++added;
    }

    // 7. The pictures at the loaded sizes.
    ResizeAllCones(Globals::ConeSize);
    ResizeAllDirectionals(Globals::DirectionalSize);
    ResizeAllPointers(Globals::PointerSize);

    // 8, 9.
    emit MapLoaded();
    Redraw();
    return added;
}

void ObjectContainerCanvas::paintEvent(QPaintEvent *event)
{
    QPainter g(this);
    if (hasBackdrop())
        g.drawImage(0, 0, mBackdrop);
    Paint(g, event->region());
}

void ObjectContainerCanvas::Paint(QPainter &g)
{
    paintObjects(g, nullptr);
}

void ObjectContainerCanvas::Paint(QPainter &g, const QRegion &area)
{
    paintObjects(g, &area);
}

void ObjectContainerCanvas::paintObjects(QPainter &g, const QRegion *area)
{
    // The separator along the left edge.
    g.setPen(palette().color(QPalette::Dark));
    g.drawLine(0, 0, 0, height());

    g.setPen(QColor(0, 0, 0));
    if (gridSteps > 9 && Globals::ShowGrid()) {
        const int64_t rows = Int64Math::truncate(double(height()) / double(gridSteps));
        const int64_t cols = Int64Math::truncate(double(width()) / double(gridSteps));
        for (int64_t i = 0; i <= rows; ++i) {
            const int y = int(i * gridSteps);
            g.drawLine(0, y, width(), y);
        }
        // Only the vertical lines are shifted; those pushed past any
        // drawable place are left out (they would be clipped anyway).
        for (int64_t j = 0; j <= cols; ++j) {
            const int64_t x = Int64Math::add(j * gridSteps, gridHorizStartPos);
            if (x < -Int64Math::drawableLimit || x > Int64Math::drawableLimit)
                continue;
            g.drawLine(int(x), 0, int(x), height());
        }
    }

    const QRectF bounds = area ? QRectF(area->boundingRect()) : QRectF();
    const double lineHeight = QFontMetricsF(g.font()).height();
    auto reaches = [&](const CanvasObject &object) {
        if (!object.mayReach(bounds, g, lineHeight, gridSteps))
            return false;
        if (area->rectCount() < 2)
            return true;
        for (const QRect &part : *area)
            if (object.mayReach(QRectF(part), g, lineHeight, gridSteps))
                return true;
        return false;
    };
    for (const auto &object : mCanvasObjects) {
        if (area && !reaches(*object)) {
            // Left out, but its shape turns as a full paint leaves it.
            if (object->pix)
                object->pix->rotation = object->rotation;
            continue;
        }
        object->Draw(g, object->rotation, ShowGate(), gridSteps);
    }
}

QRegion ObjectContainerCanvas::selectedObjectReach()
{
    if (!mSelectedObject)
        return QRegion();
    const QRectF reach = mSelectedObject->reach(font(), this, gridSteps);
    const QRectF shown = reach.intersected(QRectF(rect()));
    return shown.isEmpty() ? QRegion() : QRegion(shown.toAlignedRect());
}

CanvasObjectRef ObjectContainerCanvas::hitTest(int64_t x, int64_t y) const
{
    for (const auto &object : mCanvasObjects)
        if (object->Left <= x && x <= object->RIght() && object->Top <= y && y <= object->Bottom())
            return object;
    return {};
}

// Qt's mouse events map onto the canvas's own: only the left button counts,
// and a press that MouseDown declines gets no drag or release.
void ObjectContainerCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || mPressTaken) {
        event->ignore();
        return;
    }
    event->accept();
    mPressTaken = MouseDown(pixelOf(event->position().x()), pixelOf(event->position().y()));
}

void ObjectContainerCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (!mPressTaken || !(event->buttons() & Qt::LeftButton))
        return;
    MouseDrag(pixelOf(event->position().x()), pixelOf(event->position().y()));
}

void ObjectContainerCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !mPressTaken)
        return;
    mPressTaken = false;
    MouseUp(pixelOf(event->position().x()), pixelOf(event->position().y()));
}

void ObjectContainerCanvas::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    // The menu takes the pointer: the release of a press in progress would
    // go to it and never reach the canvas, so the press ends here, as its
    // release would have ended it.
    if (mPressTaken) {
        mPressTaken = false;
        MouseUp(mLastX, mLastY);
    }
    QMenu menu(this);
    // Shown whether or not the canvas claims it: on empty space it offers
    // Paste at the click point.
    ConstructContextualMenu(&menu, event->pos().x(), event->pos().y());
    QAction *chosen = Dialogs::current().popupMenu(&menu, event->globalPos());
    ContextualMenuAction(chosen);
}

bool ObjectContainerCanvas::MouseDown(int64_t x, int64_t y)
{
    mSelected = false;
    setShowGate(Keyboard::shiftHeld());
    if (CanvasObjectRef hit = hitTest(x, y)) {
        // The open Caption and Rotate windows show the object's values.
        emit ObjectClicked(hit->Caption, Int64Math::truncate(hit->rotation * 10));
        setSelectedObject(hit);
        return true;
    }
    DeselectAll();
    return false;
}

void ObjectContainerCanvas::MouseDrag(int64_t x, int64_t y)
{
    if (mSelectedObject && mSelected && (x != mLastX || y != mLastY)) {
        mMoved = true;
        // Only the old and the new place change.  Both marks are in each, for
        // this step may turn gate mode on or off.
        const QRegion before = selectedObjectReach();
        mSelectedObject->Left = Int64Math::sub(x, mObjectOffsetX);
        mSelectedObject->Top = Int64Math::sub(y, mObjectOffsetY);
        update(before + selectedObjectReach());
    } else if (mSelectedObject) {
        // The first drag of a press only measures the grab offset.
        mSelected = true;
        mObjectOffsetX = Int64Math::sub(x, mSelectedObject->Left);
        mObjectOffsetY = Int64Math::sub(y, mSelectedObject->Top);
    } else {
        mSelected = false;
    }
    mLastX = x;
    mLastY = y;
    setShowGate(Keyboard::shiftHeld());
}

void ObjectContainerCanvas::MouseUp(int64_t, int64_t)
{
    if (mMoved) {
        mMoved = false;
        emit ObjectMoved(mSelectedObject);
    }
    setShowGate(false);
    Redraw();
    emit MapChanged();
}

bool ObjectContainerCanvas::ConstructContextualMenu(QMenu *base, int64_t x, int64_t y)
{
    mSelected = false;
    contextClickX = x;
    contextClickY = y;
    if (CanvasObjectRef hit = hitTest(x, y)) {
        setSelectedObject(hit);
        base->addAction(QStringLiteral("Edit Caption"));
        for (QAction *live : {EditCut(), EditCopy()})
            if (live)
                base->addAction(copyOfMenuItem(live, base));
        return true;
    }
    base->addAction(QStringLiteral("Paste"));
    DeselectAll();
    return false;
}

bool ObjectContainerCanvas::ContextualMenuAction(QAction *entry)
{
    if (!entry)
        return true;
    // The Cut and Copy entries run their live items when chosen.
    if (entry->text() == QLatin1String("Edit Caption"))
        emit EditCaptionChosen();
    else if (entry->text() == QLatin1String("Paste"))
        emit PasteChosen();
    return false;
}
