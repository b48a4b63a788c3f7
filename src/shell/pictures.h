#pragma once
// The ten built-in pictures: the seven course-object pictures and the icons
// of the three arrow tools.  Each is loaded from the application's resources
// on first use and kept; a load that yields no picture is tried again at the
// next call.  A null QImage stands for "no picture".

#include <QImage>

namespace Pictures {

const QImage &Cone_Top();
const QImage &Cone_Top_Green();
const QImage &Cone_Pointer_Orange();
const QImage &Cone_Pointer_Green();
const QImage &direction_arrow();
const QImage &direction_left_arrow();
const QImage &direction_right_arrow();
const QImage &direction_icon();
const QImage &direction_left_icon();
const QImage &direction_right_icon();

// How many times the resources were read (tests check the cache with it).
int loadCount();
// Where the pictures are loaded from; tests point it at a folder of their own.
void setResourceFolder(const QString &folder);
// Empties every cache (tests only).
void clearCacheForTesting();

} // namespace Pictures
