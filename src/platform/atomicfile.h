#pragma once
// A file written beside its place and swapped in only once every byte is on
// the disk: the map file, the preference file and the exported picture.
// Where the file system allows it the new file has no name until commit()
// (Linux's O_TMPFILE), so a write killed halfway leaves nothing behind;
// elsewhere it is a named side file.  Writes go straight to the file (no
// buffer that a last flush could lose), each is checked for being short or
// failed, and commit() also checks the sync to disk and the close; after any
// failure it leaves the old file whole, nothing beside it, and reports false
// with the system's error of the step that failed.  A file that is never
// committed is removed.

#include <QIODevice>
#include <QString>

#include <functional>
#include <sys/types.h>

class AtomicFile : public QIODevice
{
    Q_OBJECT

public:
    explicit AtomicFile(const QString &path);
    ~AtomicFile() override;

    // WriteOnly: makes the new file beside the old one.
    bool open(OpenMode mode) override;
    bool isSequential() const override { return true; }

    // Puts the new file in the old one's place; false, with the old file
    // as it was, when any step of the writing failed.
    bool commit();

    // The system's error number (errno) of the step that failed, 0 while
    // none has; errorString() says it in words.
    int error() const { return mError; }

    // The whole of data as the file at path, in one go.
    static bool writeWhole(const QString &path, const char *data, size_t size);

    // Every system call of the writing goes through the call in force for
    // it, which does what the system's call of that name does and returns
    // what it returns, -1 with errno set on a failure; a write writes at
    // most size bytes.  An empty call puts back the system's.
    using OpenCall = std::function<int(const char *path, int flags, mode_t mode)>;
    using WriteCall = std::function<qint64(int fd, const char *data, qint64 size)>;
    using FileCall = std::function<int(int fd)>;
    using LinkCall = std::function<int(int fromFolder, const char *from, int toFolder, const char *to, int flags)>;
    static void setOpenCall(OpenCall call);   // open
    static void setWriteCall(WriteCall call); // write
    static void setFlushCall(FileCall call);  // fsync
    static void setCloseCall(FileCall call);  // close
    static void setLinkCall(LinkCall call);   // linkat

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    bool openUnnamed();
    bool openNamed();
    // Gives the unnamed file a fresh name beside the old one.
    bool nameUnnamed();
    // Records error as the failure, drops the new file and returns false.
    bool fail(int error);
    void discard();

    QString mPath;      // where the file goes, links followed
    QString mTemporary; // the new file's name until commit(), once it has one
    int mFd = -1;
    bool mUnnamed = false;
    bool mFailed = false;
    int mError = 0;
};
