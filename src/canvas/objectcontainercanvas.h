#pragma once
// The drawing canvas of the map.  It owns the ordered list of course objects
// (index 0 is painted first), paints the separator, the grid and the objects
// over the map's background picture, hit-tests presses, keeps the one
// selected object, drags it, offers a context menu, and adds, pastes, moves,
// removes and rescales objects.  It also takes the objects of a map read
// from its file and gives its object list's text for the file.

#include "canvas/canvasobject.h"
#include "mapfile/mapfileformat.h"

#include <QImage>
#include <QWidget>
#include <vector>

class QMenu;
class QAction;

class ObjectContainerCanvas : public QWidget
{
    Q_OBJECT

public:
    explicit ObjectContainerCanvas(QWidget *parent = nullptr);

    std::vector<CanvasObjectRef> mCanvasObjects;
    // The grid's pitch in pixels: set only by the Grid window's size slider
    // and the main window's design step; read by the grid drawing and the
    // guide circles.
    int64_t gridSteps = 0;
    // The vertical grid lines' lateral offset: set only by the Grid window's
    // lateral slider (through MoveGridHorizontal) and the main window's
    // design step; read by the grid drawing.
    int64_t gridHorizStartPos = 0;

    // The map's background picture (null: none).
    const QImage &Backdrop() const { return mBackdrop; }
    void setBackdrop(const QImage &picture);
    bool hasBackdrop() const { return !mBackdrop.isNull(); }

    // Sets the course defaults; runs once when the canvas is made.
    void Open();

    CanvasObjectRef SelectedObject() const { return mSelectedObject; }
    void setSelectedObject(const CanvasObjectRef &obj);
    void DeselectAll();
    void SelectObject(int64_t index);
    void PasteObject(const CanvasObjectRef &source, bool atContextClick);
    void RemoveObject(const CanvasObjectRef &obj);
    void RemoveObject(int64_t index);
    void RemoveAllObjects();
    void MoveObject(const CanvasObjectRef &obj, int64_t x, int64_t y);
    void MoveObject(int64_t index, int64_t x, int64_t y);
    void MoveGridHorizontal(int64_t value);
    void Redraw();
    bool ShowGate() const { return mShowGate; }
    void setShowGate(bool value) { mShowGate = value; }

    // Adding objects and picture scaling.
    void AddObject(const QImage &picture, const QString &caption, const QString &type);
    void ResizeAllCones(int64_t percent);
    void ResizeAllPointers(int64_t percent);
    void ResizeAllDirectionals(int64_t percent);
    // The picture scaled to width x height and centred in a transparent
    // picture of its own size; a side of 0 or less gives only the latter.
    static QImage ResizePicture(const QImage &picture, int64_t width, int64_t height);

    // The map file: the object list's text, as the writer makes it of the
    // objects; and the objects of a read map added to the emptied canvas,
    // each with its type's built-in picture (a type that is none of the
    // seven ends the list there), rescaled at the sizes in Globals, then
    // MapLoaded and a repaint.  AddObjects returns how many it added.
    QString getAllCanvasObjects() const;
    size_t AddObjects(const std::vector<MapObjectData> &objects);

    // Draws the separator, the grid and the objects onto g (the background is
    // drawn under it by paintEvent).
    void Paint(QPainter &g);
    // The same where it can show within area (canvas coordinates): objects
    // that cannot reach it are left out.
    void Paint(QPainter &g, const QRegion &area);

signals:
    // Emitted when a press that moved the selected object ends, and by
    // MoveObject, with the object moved.
    void ObjectMoved(const CanvasObjectRef &obj);
    // Emitted when an object is made the selected one, also again.
    void ObjectSelected(const CanvasObjectRef &obj);
    // Emitted when an edit marks the map changed: an added, moved or removed
    // object, the end of a press on an object.
    void MapChanged();
    // Emitted when a whole map has been read onto the canvas, which leaves
    // it unchanged.
    void MapLoaded();
    // Emitted when a press lands on an object, before it is selected, with
    // its caption and its rotation in tenths of a radian (truncated toward
    // zero), for the Caption and Rotate windows to show.
    void ObjectClicked(const QString &caption, int64_t rotationTenths);
    // Emitted when "Edit Caption" is chosen from the context menu; the
    // clicked object is the selected one by then.
    void EditCaptionChosen();
    // Emitted when "Paste" is chosen from the context menu; the copy goes
    // to the click point (PasteObject with atContextClick).
    void PasteChosen();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // Platform events, in the canvas's own terms.
    bool MouseDown(int64_t x, int64_t y);
    void MouseDrag(int64_t x, int64_t y);
    void MouseUp(int64_t x, int64_t y);
    bool ConstructContextualMenu(QMenu *base, int64_t x, int64_t y);
    bool ContextualMenuAction(QAction *entry);
    CanvasObjectRef hitTest(int64_t x, int64_t y) const;
    void resizeGroup(int group, int64_t percent);
    void paintObjects(QPainter &g, const QRegion *area);
    // The canvas pixels the selected object can paint, with its caption and
    // both of its marks.
    QRegion selectedObjectReach();
    // The built-in picture of the course type at that index scaled by
    // factor, made once and shared by every object of that type and size.
    const QImage &scaledPicture(size_t typeIndex, double factor);

    QImage mBackdrop;
    int64_t contextClickX = 0;
    int64_t contextClickY = 0;
    CanvasObjectRef mSelectedObject;
    bool mShowGate = false;
    // A drag is armed: the first drag step of a press records the grab
    // offset and sets it; only the steps after it move the object.
    bool mSelected = false;
    bool mMoved = false;
    bool mPressTaken = false;
    int64_t mLastX = 0;
    int64_t mLastY = 0;
    int64_t mObjectOffsetX = 0;
    int64_t mObjectOffsetY = 0;

    // The scaled picture last made for each course type.
    struct ScaledPicture {
        qint64 source = 0; // the built-in picture's cacheKey
        int64_t width = 0;
        int64_t height = 0;
        QImage picture;
    };
    std::vector<ScaledPicture> mScaledPictures;
};
