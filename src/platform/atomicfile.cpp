#include "platform/atomicfile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Calls {
    AtomicFile::OpenCall open;
    AtomicFile::WriteCall write;
    AtomicFile::FileCall flush;
    AtomicFile::FileCall close;
    AtomicFile::LinkCall link;
};

Calls &calls()
{
    static Calls all;
    return all;
}

int openCall(const char *path, int flags, mode_t mode)
{
    return calls().open ? calls().open(path, flags, mode) : ::open(path, flags, mode);
}

qint64 writeCall(int fd, const char *data, qint64 size)
{
    if (calls().write)
        return calls().write(fd, data, size);
    // Linux writes at most about 2 GiB in one call.
    return ::write(fd, data, size_t(std::min<qint64>(size, qint64(1) << 30)));
}

int flushCall(int fd)
{
    return calls().flush ? calls().flush(fd) : ::fsync(fd);
}

int closeCall(int fd)
{
    return calls().close ? calls().close(fd) : ::close(fd);
}

int linkCall(int fromFolder, const char *from, int toFolder, const char *to, int flags)
{
    return calls().link ? calls().link(fromFolder, from, toFolder, to, flags)
                        : ::linkat(fromFolder, from, toFolder, to, flags);
}

// A fresh name beside the file at base, for the new file.
QByteArray sideName(const QByteArray &base)
{
    return base + '.' + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".part";
}

// How a file system says that it makes no unnamed files: a kernel that
// knows no O_TMPFILE takes it for a folder opened to be written.
bool unnamedUnsupported(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

} // namespace

AtomicFile::AtomicFile(const QString &path) : mPath(path)
{
    // Through a link the file it names is replaced; the link stays.
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString target = info.canonicalFilePath();
        if (!target.isEmpty())
            mPath = target;
    }
}

AtomicFile::~AtomicFile()
{
    discard();
}

void AtomicFile::setOpenCall(OpenCall call)
{
    calls().open = std::move(call);
}

void AtomicFile::setWriteCall(WriteCall call)
{
    calls().write = std::move(call);
}

void AtomicFile::setFlushCall(FileCall call)
{
    calls().flush = std::move(call);
}

void AtomicFile::setCloseCall(FileCall call)
{
    calls().close = std::move(call);
}

void AtomicFile::setLinkCall(LinkCall call)
{
    calls().link = std::move(call);
}

bool AtomicFile::open(OpenMode mode)
{
    if (isOpen() || (mode & ReadOnly) || !(mode & WriteOnly) || mPath.isEmpty())
        return false;
    mFailed = false;
    mError = 0;
    // A named side file only where the file system makes no unnamed one.
    if (!openUnnamed() && (mError != 0 || !openNamed()))
        return false;
    // A replaced file keeps who may read and write it.
    struct stat old;
    if (::stat(QFile::encodeName(mPath).constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(mFd, old.st_mode & 07777);
    return QIODevice::open(WriteOnly | Unbuffered);
}

// An unnamed file in the target's folder, which vanishes with the process
// if it is killed before commit(); it is named through /proc at commit.
// False, with no error recorded, where the file system makes none.
bool AtomicFile::openUnnamed()
{
    if (::access("/proc/self/fd", X_OK) != 0)
        return false;
    const QByteArray folder = QFile::encodeName(QFileInfo(mPath).absolutePath());
    // 0666 less the umask, as for any new file.
    mFd = openCall(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (mFd >= 0) {
        mUnnamed = true;
        return true;
    }
    if (!unnamedUnsupported(errno))
        fail(errno);
    return false;
}

bool AtomicFile::openNamed()
{
    const QByteArray base = QFile::encodeName(mPath);
    for (int attempt = 0; attempt < 100 && mFd < 0; ++attempt) {
        const QByteArray name = sideName(base);
        mFd = openCall(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (mFd >= 0)
            mTemporary = QFile::decodeName(name);
        else if (errno != EEXIST)
            return fail(errno);
    }
    return mFd >= 0 || fail(EEXIST);
}

qint64 AtomicFile::readData(char *, qint64)
{
    return -1;
}

qint64 AtomicFile::writeData(const char *data, qint64 size)
{
    if (mFailed || mFd < 0)
        return -1;
    qint64 done = 0;
    while (done < size) {
        const qint64 written = writeCall(mFd, data + done, size - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A disk that takes no more: the file is lost, and stays so.
            mError = written < 0 ? errno : ENOSPC;
            setErrorString(QString::fromLocal8Bit(std::strerror(mError)));
            mFailed = true;
            return -1;
        }
        done += written;
    }
    return size;
}

bool AtomicFile::commit()
{
    if (mFd < 0 || mFailed) {
        discard();
        return false;
    }
    // Only once the bytes are on the disk may the old file go.  A file
    // system that cannot sync says EINVAL; everything else is a failure.
    if (flushCall(mFd) != 0 && errno != EINVAL)
        return fail(errno);
    if (mUnnamed && !nameUnnamed())
        return fail(errno);
    // Network file systems may tell of a full disk or quota only here.
    if (closeCall(std::exchange(mFd, -1)) != 0)
        return fail(errno);
    if (::rename(QFile::encodeName(mTemporary).constData(), QFile::encodeName(mPath).constData()) != 0)
        return fail(errno);
    mTemporary.clear();
    QIODevice::close();
    // The rename itself reaches the disk with the folder; a folder that
    // cannot be synced is no failure of the file.
    const QByteArray folder = QFile::encodeName(QFileInfo(mPath).absolutePath());
    if (const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return true;
}

// A link never replaces a name, so the unnamed file takes a fresh one
// beside the old file, which the rename then puts in its place.  The link
// goes through /proc and follows it: linking the descriptor itself
// (AT_EMPTY_PATH) needs a capability that an ordinary user may lack.
bool AtomicFile::nameUnnamed()
{
    const QByteArray base = QFile::encodeName(mPath);
    const QByteArray from = "/proc/self/fd/" + QByteArray::number(mFd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = sideName(base);
        if (linkCall(AT_FDCWD, from.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
            mTemporary = QFile::decodeName(name);
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool AtomicFile::writeWhole(const QString &path, const char *data, size_t size)
{
    AtomicFile file(path);
    return file.open(WriteOnly) && file.write(data, qint64(size)) == qint64(size) && file.commit();
}

bool AtomicFile::fail(int error)
{
    mError = error;
    setErrorString(QString::fromLocal8Bit(std::strerror(error)));
    discard();
    return false;
}

void AtomicFile::discard()
{
    if (mFd >= 0) {
        ::close(mFd);
        mFd = -1;
    }
    if (!mTemporary.isEmpty()) {
        ::unlink(QFile::encodeName(mTemporary).constData());
        mTemporary.clear();
    }
    mUnnamed = false;
    if (isOpen())
        QIODevice::close();
}
