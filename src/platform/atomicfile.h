#pragma once
// A file written beside its place and swapped in only once every byte is on
// the disk: the map file, the preference file and the exported picture.
// Writes go straight to the file (no buffer that a last flush could lose),
// each is checked for being short or failed, and commit() also checks the
// sync to disk and the close; after any failure it leaves the old file whole
// and reports false.  A file that is never committed is removed.

#include <QIODevice>
#include <QString>

#include <functional>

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

    // The whole of data as the file at path, in one go.
    static bool writeWhole(const QString &path, const char *data, size_t size);

    // Every write to a file goes through the call in force: it writes at
    // most size bytes of data to the descriptor and returns how many it
    // wrote, or -1 with errno set.  An empty call puts back the system's.
    using WriteCall = std::function<qint64(int fd, const char *data, qint64 size)>;
    static void setWriteCall(WriteCall call);

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    void discard();

    QString mPath;      // where the file goes, links followed
    QString mTemporary; // the new file until commit()
    int mFd = -1;
    bool mFailed = false;
};
