#pragma once
// A picture that turns about a centre point: drawn at (x, y) it places its
// centre at (x + X, y + Y) and turns the picture by its rotation about the
// picture's own centre.  Setting a new picture keeps the centre and rotation.

#include <QImage>

class QPainter;

class PictureShape
{
public:
    PictureShape() = default;
    explicit PictureShape(const QImage &picture) : mPicture(picture) {}

    const QImage &picture() const { return mPicture; }
    void setPicture(const QImage &picture) { mPicture = picture; }

    double X = 0; // centre point
    double Y = 0;
    double rotation = 0; // radians

    double width() const { return mPicture.width(); }
    double height() const { return mPicture.height(); }

    void draw(QPainter &painter, double x, double y) const;

private:
    QImage mPicture;
};
