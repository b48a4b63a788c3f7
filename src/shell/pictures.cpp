/*
 * Loads pictures by index from the resource folder and keeps each one, so repeated calls hand out
 * a reference to the same cached image. Each named function passes a fixed position in the cache
 * table. The folder, the cache and the load counter are shared by all of them.
 */
#include "shell/pictures.h"

#include <QString>
#include <QtGlobal>

// The pictures are built into the static library; make sure its resource
// table is registered before the first load.
static bool registerPictureResources()
{
    // The macro has to be used outside any namespace, hence the function at global scope.
    Q_INIT_RESOURCE(pictures);
    return true;
}

namespace {

QString resourceFolder = QStringLiteral(":/pictures");
int loads = 0;

struct CachedPicture {
    const char *name;
    QImage image;
};

// The order must match the indices passed by the functions below.
CachedPicture cache[] = {
    {"Cone_Top", {}},
    {"Cone_Top_Green", {}},
    {"Cone_Pointer_Orange", {}},
    {"Cone_Pointer_Green", {}},
    {"direction_arrow", {}},
    {"direction_left_arrow", {}},
    {"direction_right_arrow", {}},
    {"direction_icon", {}},
    {"direction_left_icon", {}},
    {"direction_right_icon", {}},
};

const QImage &picture(int which)
{
    static const bool registered = registerPictureResources();
    Q_UNUSED(registered);
    CachedPicture &entry = cache[which];
    if (entry.image.isNull()) {
        // Counts attempts, failed ones included.
        ++loads;
        entry.image = QImage(QStringLiteral("%1/%2.png").arg(resourceFolder, QLatin1String(entry.name)));
        if (!entry.image.isNull() && entry.image.format() != QImage::Format_ARGB32_Premultiplied)
            entry.image = entry.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    return entry.image;
}

} // namespace

const QImage &Pictures::Cone_Top() { return picture(0); }
const QImage &Pictures::Cone_Top_Green() { return picture(1); }
const QImage &Pictures::Cone_Pointer_Orange() { return picture(2); }
const QImage &Pictures::Cone_Pointer_Green() { return picture(3); }
const QImage &Pictures::direction_arrow() { return picture(4); }
const QImage &Pictures::direction_left_arrow() { return picture(5); }
const QImage &Pictures::direction_right_arrow() { return picture(6); }
const QImage &Pictures::direction_icon() { return picture(7); }
const QImage &Pictures::direction_left_icon() { return picture(8); }
const QImage &Pictures::direction_right_icon() { return picture(9); }

int Pictures::loadCount() { return loads; }

// Pictures already cached stay as they are until clearCacheForTesting() empties the entries.
void Pictures::setResourceFolder(const QString &folder)
{
    resourceFolder = folder;
}

// The load counter is not reset, and references handed out earlier now see null images.
void Pictures::clearCacheForTesting()
{
    for (auto &entry : cache)
        entry.image = QImage();
}
