/*
 * Picks a starting folder by falling through from the most specific known place to the home
 * folder, with remember feeding the shared last folder.
 */
#include "platform/startfolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Works on the path's text, so the file need not exist: "/maps/a.png" gives "/maps".
QString folderOf(const QString &file)
{
    return QFileInfo(file).absolutePath();
}

} // namespace

QString StartFolders::forMap(const QString &mapFile) const
{
    if (!mapFile.isEmpty())
        return folderOf(mapFile);
    return forExport();
}

QString StartFolders::forPicture() const
{
    if (!mLastFolder.isEmpty())
        return mLastFolder;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Qt may name a Pictures folder that was never created, hence the check on disk.
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir())
        return pictures;
    return QDir::homePath();
}

QString StartFolders::forExport() const
{
    return mLastFolder.isEmpty() ? QDir::homePath() : mLastFolder;
}

void StartFolders::remember(const QString &chosen)
{
    if (!chosen.isEmpty())
        mLastFolder = folderOf(chosen);
}
