#pragma once
// A disk that takes the first accepted bytes of every file written from now
// on and then fails each write as full (ENOSPC), for the tests of saving;
// the system's writes come back when the object goes.

#include "platform/atomicfile.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

class FailingWrites
{
public:
    explicit FailingWrites(qint64 accepted)
    {
        AtomicFile::setWriteCall([accepted, left = accepted, file = -1](int fd, const char *data,
                                                                        qint64 size) mutable -> qint64 {
            if (fd != file) {
                file = fd;
                left = accepted;
            }
            if (left <= 0) {
                errno = ENOSPC;
                return -1;
            }
            const ssize_t done = ::write(fd, data, size_t(std::min(size, left)));
            if (done > 0)
                left -= done;
            return done;
        });
    }
    ~FailingWrites() { AtomicFile::setWriteCall({}); }
    FailingWrites(const FailingWrites &) = delete;
    FailingWrites &operator=(const FailingWrites &) = delete;
};
