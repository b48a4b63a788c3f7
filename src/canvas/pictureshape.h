#pragma once
// A picture that turns about a centre point: drawn at (x, y) it places its
// centre at (x + X, y + Y) and turns the picture by its rotation about the
// picture's own centre.  Setting a new picture keeps the centre and rotation.
//
// A turned picture is drawn from a copy turned once, kept while the same
// picture is turned by the same angle about the same centre, so a repaint
// only copies pixels; the pixels are those of turning it in place.

#include <QImage>

class QPainter;

class PictureShape
{
public:
    PictureShape() = default;
    explicit PictureShape(const QImage &picture) : mPicture(picture), mSize(picture.size()) {}
    // A shape of that size that holds no picture yet: it draws nothing.
    explicit PictureShape(QSize size) : mSize(size) {}

    const QImage &picture() const { return mPicture; }
    void setPicture(const QImage &picture)
    {
        mPicture = picture;
        mSize = picture.size();
    }

    double X = 0; // centre point
    double Y = 0;
    double rotation = 0; // radians

    double width() const { return mSize.width(); }
    double height() const { return mSize.height(); }

    void draw(QPainter &painter, double x, double y) const;

    // How many bytes the turned copies of all shapes may keep at most.
    static constexpr qsizetype turnedCopiesBudget = qsizetype(48) << 20;

    // The smallest rectangle holding every pixel of a premultiplied ARGB
    // picture that is not fully transparent; null when there is none.
    static QRect coveredArea(const QImage &picture);

private:
    QImage mPicture;
    QSize mSize;
};
