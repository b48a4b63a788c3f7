#pragma once
// Where the file dialogs open.  A run takes note of the folder of the last
// file chosen in any of them; nothing of it is kept between runs.

#include <QString>

class StartFolders
{
public:
    // Open and Save: the folder of the map's file; else the last folder a
    // dialog was used in; else the user's home folder.
    QString forMap(const QString &mapFile) const;
    // Background Image: the last folder; else the user's Pictures folder
    // when there is one; else the home folder.
    QString forPicture() const;
    // Export: the last folder; else the home folder.
    QString forExport() const;

    // Takes note of what a dialog returned: a chosen file's folder becomes
    // the last folder; a cancelled dialog changes nothing.
    void remember(const QString &chosen);

private:
    QString mLastFolder;
};
