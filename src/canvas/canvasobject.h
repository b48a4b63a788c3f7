#pragma once
// One object placed on a course map: a cone, a pointer cone or a direction
// arrow.  It carries its kind, position, caption and rotation, holds its
// picture in a shape that turns about its centre, and draws itself with its
// caption and, when selected, its frame or the gate and slalom circles.
// Objects are shared: the canvas's list, its selection, the clipboard and a
// pasted copy's shape may all refer to the same instances.

#include "canvas/captionlayout.h"
#include "canvas/pictureshape.h"

#include <QString>
#include <cstdint>
#include <memory>

class QPainter;
class QWidget;

class CanvasObject
{
public:
    // An empty object: no type, no shape.
    CanvasObject() = default;
    // An object whose shape is trunc(width) x trunc(height) pixels with its
    // centre at (width / 2, height / 2).  The shape holds no picture until
    // one is given (callers give one at once), so it draws nothing until
    // then, as a blank picture would.
    CanvasObject(QWidget *parentWindow, double width, double height);

    // Draws the picture turned by angle, the caption under the box (in the
    // direction of its own text) and, when selected, the frame or
    // (showGate) the gate and slalom circles, sized for gridPitch, the pitch
    // of the canvas that paints it.  Also sets the shape's rotation to
    // angle, which it keeps.
    void Draw(QPainter &g, double angle, bool showGate, int64_t gridPitch) const;

    // Where Draw can paint, in canvas coordinates, for a painter with font
    // on device: the turned picture, the caption and, for a selected object,
    // both the frame and the guide circles, so that one area serves either
    // gate mode.
    QRectF reach(const QFont &font, QPaintDevice *device, int64_t gridPitch) const;
    // Whether Draw could paint within area with g, whose font's line height
    // is lineHeight.  A caption that may reach the area (its line, a line
    // further for each combining mark, or where its glyphs landed when it was
    // last shaped, meets it) is measured for it, and shaped only when it may
    // still reach the area.
    bool mayReach(const QRectF &area, QPainter &g, double lineHeight, int64_t gridPitch) const;

    // Diameter in pixels of a guide circle for a course width at gridPitch
    // pixels per divWidth course units; NaN or infinite when divWidth is 0.
    static double guideCircleDiameter(int64_t courseWidth, int64_t divWidth, int64_t gridPitch);
    // Left edge of a caption textWidth wide centred under a box, truncated
    // toward zero.
    static double captionLeft(int64_t left, int64_t width, double textWidth);

    QString type;
    QString Caption;
    int64_t Left = 0;
    int64_t Top = 0;
    double rotation = 0;
    double diffAngle = 0;
    bool Selected = false;
    std::shared_ptr<PictureShape> pix;
    int64_t Index = 0;

    // The box: the shape's picture size, which never changes for an object.
    int64_t Width() const;
    int64_t Height() const;
    int64_t RIght() const;  // Left + Width, held at the type's limit
    int64_t Bottom() const; // Top + Height, likewise

private:
    // The picture's and, when selected, the frame's and circles' area.
    QRectF shapeReach(int64_t gridPitch) const;
    // The caption laid out for a painter with font on device, made anew
    // when the caption, the font or the device's resolution has changed.
    const CaptionLayout &captionLayout(const QFont &font, QPaintDevice *device) const;
    // Where the caption's left end and baseline lie, for a caption of width.
    QPointF captionOrigin(double width, double lineHeight) const;
    // How many combining marks the caption holds (counted once for each
    // caption), for a caption that is not laid out.
    qsizetype captionMarks() const;

    QWidget *ParentWindow = nullptr;
    mutable std::shared_ptr<CaptionLayout> mCaptionLayout;
    mutable QString mMarkedCaption;
    mutable qsizetype mCaptionMarks = 0;
};

using CanvasObjectRef = std::shared_ptr<CanvasObject>;
