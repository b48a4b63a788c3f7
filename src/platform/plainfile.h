#pragma once
// Reading the files the editor is pointed at (a map, a background picture,
// the preference file) only when they are plain files.  A pipe or a device at
// such a path would keep the editor waiting, or feed it without end, so the
// path is opened without blocking and the opened file itself is checked:
// swapping a pipe in between a check and the open cannot block either.

#include <QByteArray>
#include <QString>

class QFile;

class PlainFile
{
public:
    enum class Status {
        Read,     // the file is open, or its bytes were read
        Missing,  // nothing at the path
        NotPlain, // a folder, pipe, socket or device, also behind a link
        TooLarge, // more bytes than the caller takes
        Failed,   // it could not be opened or read
    };

    // Opens path for reading into file when, after following links, it is
    // a regular file.
    static Status open(const QString &path, QFile &file);

    // The whole file into bytes when it is a regular file of at most
    // largest bytes; bytes is left empty otherwise.
    static Status read(const QString &path, qint64 largest, QByteArray &bytes);
};
