#include "platform/plainfile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A descriptor of the regular file at path, opened for reading, or -1 with
// the reason in status.
int openRegular(const QString &path, PlainFile::Status &status, struct stat &info)
{
    if (path.isEmpty()) {
        status = PlainFile::Status::Missing;
        return -1;
    }
    // Without O_NONBLOCK, opening a pipe waits for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        status = errno == ENOENT || errno == ENOTDIR ? PlainFile::Status::Missing : PlainFile::Status::Failed;
        return -1;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        status = S_ISREG(info.st_mode) ? PlainFile::Status::Failed : PlainFile::Status::NotPlain;
        ::close(fd);
        return -1;
    }
    // A regular file never blocks, but reads of it should not fail with
    // EAGAIN on file systems that honour the flag.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        status = PlainFile::Status::Failed;
        ::close(fd);
        return -1;
    }
    status = PlainFile::Status::Read;
    return fd;
}

// Reads into buffer until it is full or the file ends; the bytes read, or
// -1 on an error.
qint64 readFully(int fd, char *buffer, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, buffer + done, size_t(size - done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

} // namespace

PlainFile::Status PlainFile::open(const QString &path, QFile &file)
{
    Status status;
    struct stat info;
    const int fd = openRegular(path, status, info);
    if (fd < 0)
        return status;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Status::Failed;
    }
    return Status::Read;
}

PlainFile::Status PlainFile::read(const QString &path, qint64 largest, QByteArray &bytes)
{
    bytes.clear();
    Status status;
    struct stat info;
    const int fd = openRegular(path, status, info);
    if (fd < 0)
        return status;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    if (info.st_size > largest)
        return Status::TooLarge;
    // One more byte than the file holds shows whether it grew meanwhile.
    QByteArray buffer(qsizetype(info.st_size) + 1, Qt::Uninitialized);
    qint64 size = readFully(fd, buffer.data(), buffer.size());
    while (size == buffer.size()) {
        if (size > largest)
            return Status::TooLarge;
        buffer.resize(std::min<qint64>(largest + 1, size + std::max<qint64>(size, 1 << 16)));
        const qint64 more = readFully(fd, buffer.data() + size, buffer.size() - size);
        if (more < 0)
            return Status::Failed;
        size += more;
    }
    if (size < 0)
        return Status::Failed;
    if (size > largest)
        return Status::TooLarge;
    buffer.truncate(size);
    bytes = std::move(buffer);
    return Status::Read;
}
