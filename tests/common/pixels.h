#pragma once
// Pictures that tests make and search: plain pictures of one colour, and
// which pixels of an area are of a colour or pass a test.

#include <QColor>
#include <QImage>
#include <QRect>

namespace pixels {

// A picture of one colour, in RGB32 as photos come unless told otherwise.
inline QImage solid(int width, int height, QColor colour, QImage::Format format = QImage::Format_RGB32)
{
    QImage picture(width, height, format);
    picture.fill(colour);
    return picture;
}

// The smallest rectangle holding every pixel of area (all of the picture
// when area is empty) for which test holds; null when none does.
template <class Test>
QRect bounds(const QImage &picture, Test test, QRect area = QRect())
{
    if (area.isNull())
        area = picture.rect();
    QRect found;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(picture.pixel(x, y)))
                found |= QRect(x, y, 1, 1);
    return found;
}

// How many pixels of area (all of the picture when area is empty) are of
// the colour.
inline int count(const QImage &picture, QColor colour, QRect area = QRect())
{
    if (area.isNull())
        area = picture.rect();
    int found = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            found += QColor(picture.pixel(x, y)) == colour;
    return found;
}

// Whether any pixel of area (all of the picture when area is empty) is of
// the colour.
inline bool has(const QImage &picture, QColor colour, QRect area = QRect())
{
    return count(picture, colour, area) > 0;
}

} // namespace pixels
