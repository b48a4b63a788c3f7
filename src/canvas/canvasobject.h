#pragma once
// One object placed on a course map: a cone, a pointer cone or a direction
// arrow.  It carries its kind, position, caption and rotation, holds its
// picture in a shape that turns about its centre, and draws itself with its
// caption and, when selected, its frame or the gate and slalom circles.
// Objects are shared: the canvas's list, its selection, the clipboard and a
// pasted copy's shape may all refer to the same instances.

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
    // An object whose shape holds a blank picture of trunc(width) x
    // trunc(height) pixels with its centre at (width / 2, height / 2).
    CanvasObject(QWidget *parentWindow, double width, double height);

    void Draw(QPainter &g, double angle, bool showGate) const;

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
    QWidget *ParentWindow = nullptr;
};

using CanvasObjectRef = std::shared_ptr<CanvasObject>;
