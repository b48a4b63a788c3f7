#pragma once
// Built-in pictures made by the test: each named picture is written to a
// temporary folder that the picture accessors then load from.  The folder
// and the accessors' cache are put back when the object goes.

#include "pixels.h"

#include "shell/pictures.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace testpictures {

inline const char *const allNames[] = {
    "Cone_Top",          "Cone_Top_Green",       "Cone_Pointer_Orange",   "Cone_Pointer_Green",
    "direction_arrow",   "direction_left_arrow", "direction_right_arrow", "direction_icon",
    "direction_left_icon", "direction_right_icon",
};

inline QImage solid(int width, int height, QColor colour)
{
    return pixels::solid(width, height, colour, QImage::Format_ARGB32_Premultiplied);
}

class Folder
{
public:
    // Every picture starts as a 40 x 40 opaque grey square.
    Folder()
    {
        for (const char *name : allNames)
            set(name, solid(40, 40, QColor(128, 128, 128)));
        Pictures::setResourceFolder(mDir.path());
        Pictures::clearCacheForTesting();
    }
    ~Folder()
    {
        Pictures::setResourceFolder(QStringLiteral(":/pictures"));
        Pictures::clearCacheForTesting();
    }
    void set(const char *name, const QImage &picture)
    {
        QVERIFY(picture.save(mDir.filePath(QString::fromUtf8(name) + QStringLiteral(".png"))));
        Pictures::clearCacheForTesting();
    }

private:
    QTemporaryDir mDir;
};

// How much of a row is covered, in pixels: the sum of its alpha.
inline double coverage(const QImage &picture, int y)
{
    double sum = 0;
    for (int x = 0; x < picture.width(); ++x)
        sum += qAlpha(picture.pixel(x, y)) / 255.0;
    return sum;
}

} // namespace testpictures
