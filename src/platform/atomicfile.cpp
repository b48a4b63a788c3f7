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

AtomicFile::WriteCall &writeCall()
{
    static AtomicFile::WriteCall call;
    return call;
}

qint64 systemWrite(int fd, const char *data, qint64 size)
{
    // Linux writes at most about 2 GiB in one call.
    return ::write(fd, data, size_t(std::min<qint64>(size, qint64(1) << 30)));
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

void AtomicFile::setWriteCall(WriteCall call)
{
    writeCall() = std::move(call);
}

bool AtomicFile::open(OpenMode mode)
{
    if (isOpen() || (mode & ReadOnly) || !(mode & WriteOnly) || mPath.isEmpty())
        return false;
    const QByteArray base = QFile::encodeName(mPath);
    for (int attempt = 0; attempt < 100 && mFd < 0; ++attempt) {
        const QByteArray name =
            base + '.' + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".part";
        // 0666 less the umask, as for any new file.
        mFd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (mFd >= 0)
            mTemporary = QFile::decodeName(name);
        else if (errno != EEXIST)
            break;
    }
    if (mFd < 0) {
        setErrorString(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // A replaced file keeps who may read and write it.
    struct stat old;
    if (::stat(base.constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(mFd, old.st_mode & 07777);
    mFailed = false;
    return QIODevice::open(WriteOnly | Unbuffered);
}

qint64 AtomicFile::readData(char *, qint64)
{
    return -1;
}

qint64 AtomicFile::writeData(const char *data, qint64 size)
{
    if (mFailed || mFd < 0)
        return -1;
    const WriteCall &call = writeCall();
    qint64 done = 0;
    while (done < size) {
        const qint64 written = call ? call(mFd, data + done, size - done) : systemWrite(mFd, data + done, size - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A disk that takes no more: the file is lost, and stays so.
            setErrorString(QString::fromLocal8Bit(std::strerror(written < 0 ? errno : ENOSPC)));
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
    bool written = ::fsync(mFd) == 0 || errno == EINVAL;
    written = ::close(mFd) == 0 && written;
    mFd = -1;
    if (!written || ::rename(QFile::encodeName(mTemporary).constData(), QFile::encodeName(mPath).constData()) != 0) {
        discard();
        return false;
    }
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

bool AtomicFile::writeWhole(const QString &path, const char *data, size_t size)
{
    AtomicFile file(path);
    return file.open(WriteOnly) && file.write(data, qint64(size)) == qint64(size) && file.commit();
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
    if (isOpen())
        QIODevice::close();
}
