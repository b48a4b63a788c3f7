#pragma once
// Faults in the system calls of AtomicFile besides its writes (failingwrites.h
// has those), for the tests of saving: a sync to the disk or a close that
// fails (network file systems tell of a full quota only then), a folder that
// makes no unnamed file, or no file at all.  A failing close still closes,
// as Linux's does.  The system's calls come back when the object goes.

#include "platform/atomicfile.h"

#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

class FailingCalls
{
public:
    FailingCalls() = default;
    ~FailingCalls()
    {
        AtomicFile::setOpenCall({});
        AtomicFile::setFlushCall({});
        AtomicFile::setCloseCall({});
    }
    FailingCalls(const FailingCalls &) = delete;
    FailingCalls &operator=(const FailingCalls &) = delete;

    void failFlush(int error)
    {
        AtomicFile::setFlushCall([error](int) {
            errno = error;
            return -1;
        });
    }
    void failClose(int error)
    {
        AtomicFile::setCloseCall([error](int fd) {
            ::close(fd);
            errno = error;
            return -1;
        });
    }
    // An unnamed file (O_TMPFILE) is refused with error; other files are made.
    void refuseUnnamed(int error)
    {
        AtomicFile::setOpenCall([error](const char *path, int flags, mode_t mode) {
            if ((flags & O_TMPFILE) == O_TMPFILE) {
                errno = error;
                return -1;
            }
            return ::open(path, flags, mode);
        });
    }
    // One of the faults by the name the tests of saving give it: "no
    // permission" to make a file (EACCES), a "sync" that fails (EIO) or a
    // "close" that fails (EDQUOT, a full quota on a network file system).
    // Any other name puts in none.
    void put(const QString &fault)
    {
        if (fault == QLatin1String("no permission"))
            refuseFiles(EACCES);
        if (fault == QLatin1String("sync"))
            failFlush(EIO);
        if (fault == QLatin1String("close"))
            failClose(EDQUOT);
    }
    // Every new file is refused with error.
    void refuseFiles(int error)
    {
        AtomicFile::setOpenCall([error](const char *, int, mode_t) {
            errno = error;
            return -1;
        });
    }
};
