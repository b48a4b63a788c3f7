#pragma once
// A really full disk for the tests of saving: a tiny tmpfs mounted over a
// folder (only when the tests run as root; available() says whether it could
// be made), filled up but for a given number of bytes, or made read-only.
// Unmounted when the object goes.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

class FullFileSystem
{
public:
    // Mounts a tmpfs of size bytes over folder, which is made if missing.
    FullFileSystem(const QString &folder, qint64 size) : mFolder(folder)
    {
        if (::geteuid() != 0)
            return;
        QDir().mkpath(folder);
        const QByteArray options = "size=" + QByteArray::number(size);
        mMounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~FullFileSystem()
    {
        if (mMounted)
            ::umount2(QFile::encodeName(mFolder).constData(), MNT_DETACH);
    }
    FullFileSystem(const FullFileSystem &) = delete;
    FullFileSystem &operator=(const FullFileSystem &) = delete;

    bool available() const { return mMounted; }

    // Mounts it again read-only, as a locked disk or card is.
    bool makeReadOnly()
    {
        return mMounted
            && ::mount(nullptr, QFile::encodeName(mFolder).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

    // Fills the file system with a filler file, then gives back room bytes
    // of it (whole pages, as tmpfs counts them).
    bool fillLeaving(qint64 room)
    {
        const QByteArray filler = QFile::encodeName(mFolder + QStringLiteral("/filler"));
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'f');
        qint64 written = 0;
        for (;;) {
            const ssize_t done = ::write(fd, block.constData(), size_t(block.size()));
            if (done <= 0)
                break;
            written += done;
        }
        const bool ok = ::ftruncate(fd, std::max<qint64>(0, written - room)) == 0;
        ::close(fd);
        return ok;
    }

private:
    QString mFolder;
    bool mMounted = false;
};
