// Writing a file whole or not at all: the new content replaces the old only
// once every byte of it was written, synced and closed; any short or failed
// step leaves the old file as it was and nothing beside it, and a write
// killed halfway leaves nothing at all where the file system makes unnamed
// files.

#include "failingcalls.h"
#include "failingwrites.h"
#include "fullfilesystem.h"
#include "testregistry.h"
#include "watchdog.h"

#include "platform/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

Q_DECLARE_METATYPE(std::function<void(FailingCalls &)>)

namespace {

// Writes files in temporary folders through AtomicFile, either in one call to writeWhole() or step
// by step with open, write and commit, then reads the target back and lists its folder for
// leftovers. A FailingWrites object limits how many bytes are accepted while it lives, so it sits
// in a block of its own that ends before the results are checked. contentOf() gives an empty array
// for a file that cannot be opened, so a lost file fails the comparison with its expected content.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sets up the old file. The QFile closes on return, which flushes the content to disk before the
// test goes on. A failed QVERIFY leaves only this helper, not the calling test.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A child process that ends with the test program, also when a watchdog
// ends it: 0 in the child, its pid in the parent.
pid_t forkChild()
{
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child == 0 && (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent))
        ::_exit(99);
    return child;
}

} // namespace

class TestAtomicFile : public QObject
{
    Q_OBJECT

private slots:
    void replacesTheFileWhole()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("map.cv_map"));
        writeFile(path, "old content");
        // Permissions a newly made file would not normally have, so the check below shows that
        // they were carried over from the old file.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        const QByteArray content(100000, 'n');

        QVERIFY(AtomicFile::writeWhole(path, content.constData(), size_t(content.size())));

        QCOMPARE(contentOf(path), content);
        // Qt reports the rights of the current user besides those of the owner. The test owns the
        // file, so both pairs appear.
        QCOMPARE(QFile::permissions(path), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser
                                               | QFile::ReadGroup);
        // The single entry shows that no temporary file stayed behind.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("map.cv_map")});
    }

    void writesANewFile()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("new.json"));
        // With no old file there is nothing to replace and no permissions to take over.
        QVERIFY(AtomicFile::writeWhole(path, "{}", 2));
        QCOMPARE(contentOf(path), QByteArray("{}"));
    }

    void failedWritesLeaveTheOldFile_data()
    {
        QTest::addColumn<qint64>("accepted");
        QTest::newRow("nothing written") << qint64(0);
        QTest::newRow("one byte") << qint64(1);
        // One byte short of the 100000: even this write must count as failed.
        QTest::newRow("all but the last byte") << qint64(99999);
    }
    void failedWritesLeaveTheOldFile()
    {
        QFETCH(qint64, accepted);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("map.cv_map"));
        writeFile(path, "old content");
        const QByteArray content(100000, 'n');
        {
            // The limit ends with this block, before the old file is read back.
            FailingWrites disk(accepted);
            QVERIFY(!AtomicFile::writeWhole(path, content.constData(), size_t(content.size())));
        }
        QCOMPARE(contentOf(path), QByteArray("old content"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("map.cv_map")});
    }

    // Once a write failed, later ones that would fit change nothing: the
    // file is lost as a whole.
    void aFailureStaysUntilTheEnd()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("picture.jpg"));
        writeFile(path, "old content");
        AtomicFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write("first", 5), qint64(5));
        {
            FailingWrites disk(2);
            // Two of the six bytes would be accepted, yet the result is -1 and not 2: a short
            // write is reported as a failure.
            QCOMPARE(file.write("second", 6), qint64(-1));
        }
        // The limit is gone and these five bytes would fit, but the earlier failure still holds.
        QCOMPARE(file.write("third", 5), qint64(-1));
        QVERIFY(!file.commit());
        QCOMPARE(contentOf(path), QByteArray("old content"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("picture.jpg")});
    }

    void anUncommittedFileIsDropped()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("map.cv_map"));
        writeFile(path, "old content");
        {
            AtomicFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The block ends without commit(), so the destructor drops the three bytes although
            // each write succeeded.
            QCOMPARE(file.write("new", 3), qint64(3));
        }
        QCOMPARE(contentOf(path), QByteArray("old content"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("map.cv_map")});
    }

    void throughALinkTheFileItNamesIsReplaced()
    {
        QTemporaryDir folder;
        const QString target = folder.filePath(QStringLiteral("target.cv_map"));
        const QString link = folder.filePath(QStringLiteral("link.cv_map"));
        writeFile(target, "old content");
        QVERIFY(QFile::link(target, link));
        QVERIFY(AtomicFile::writeWhole(link, "new", 3));
        // Renaming a new file over the link's own path would turn the link into a plain file and
        // leave the target old. Both are checked.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(contentOf(target), QByteArray("new"));
    }

    // Each step that fails keeps its reason: the system's error number.
    void aFailureKeepsItsReason_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::function<void(FailingCalls &)>>("fault");
        QTest::addColumn<int>("error");
        auto none = [](FailingCalls &) {};
        QTest::newRow("a folder that is not there") << "gone/map.cv_map" << std::function(none) << ENOENT;
        QTest::newRow("a folder in the file's place") << "folder" << std::function(none) << EISDIR;
        QTest::newRow("no file may be made")
            << "map.cv_map" << std::function([](FailingCalls &calls) { calls.refuseFiles(EACCES); }) << EACCES;
        QTest::newRow("no unnamed file may be made")
            << "map.cv_map" << std::function([](FailingCalls &calls) { calls.refuseUnnamed(EROFS); }) << EROFS;
        QTest::newRow("a disk that takes nothing") << "map.cv_map" << std::function(none) << ENOSPC;
    }
    void aFailureKeepsItsReason()
    {
        QFETCH(QString, name);
        QFETCH(std::function<void(FailingCalls &)>, fault);
        QFETCH(int, error);
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder")));
        FailingCalls calls;
        fault(calls);
        AtomicFile file(folder.filePath(name));
        if (file.open(QIODevice::WriteOnly)) {
            FailingWrites disk(error == ENOSPC ? 0 : 3);
            QCOMPARE(file.write("new", 3), error == ENOSPC ? qint64(-1) : qint64(3));
            QVERIFY(!file.commit());
        }
        QCOMPARE(file.error(), error);
        QCOMPARE(file.errorString(), QString::fromLocal8Bit(std::strerror(error)));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
    }

    // The commit fails when the sync to the disk or the close fails, both
    // for an unnamed new file and for a named side file: the old file stays,
    // and nothing is left beside it.
    void aFailedSyncOrCloseKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("unnamed");
        QTest::addColumn<bool>("flush");
        QTest::addColumn<int>("error");
        for (const bool unnamed : {true, false}) {
            const char *file = unnamed ? "an unnamed file" : "a side file";
            QTest::addRow("%s whose sync fails", file) << unnamed << true << EIO;
            QTest::addRow("%s whose close fails", file) << unnamed << false << EDQUOT;
        }
    }
    void aFailedSyncOrCloseKeepsTheOldFile()
    {
        QFETCH(bool, unnamed);
        QFETCH(bool, flush);
        QFETCH(int, error);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("map.cv_map"));
        writeFile(path, "old content");
        FailingCalls calls;
        if (!unnamed)
            calls.refuseUnnamed(EOPNOTSUPP);
        AtomicFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write("new content", 11), qint64(11));
        if (flush)
            calls.failFlush(error);
        else
            calls.failClose(error);

        QVERIFY(!file.commit());

        QCOMPARE(file.error(), error);
        QCOMPARE(contentOf(path), QByteArray("old content"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("map.cv_map")});
    }

    // Where the file system makes no unnamed file, the new one is written as
    // a named side file, swapped in alike; any other refusal is a failure.
    void withoutUnnamedFilesASideFileIsWritten_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("written");
        QTest::newRow("not supported") << EOPNOTSUPP << true;
        QTest::newRow("a kernel without unnamed files, which sees a folder") << EISDIR << true;
        QTest::newRow("a file system that takes no such flag") << EINVAL << true;
        QTest::newRow("no permission") << EACCES << false;
        QTest::newRow("a full disk") << ENOSPC << false;
    }
    void withoutUnnamedFilesASideFileIsWritten()
    {
        QFETCH(int, error);
        QFETCH(bool, written);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("map.cv_map"));
        writeFile(path, "old content");
        FailingCalls calls;
        calls.refuseUnnamed(error);
        AtomicFile file(path);
        QCOMPARE(file.open(QIODevice::WriteOnly), written);
        const QStringList beside = QDir(folder.path()).entryList(QDir::Files);
        if (written) {
            QCOMPARE(beside.size(), 2);
            QVERIFY2(QRegularExpression(QStringLiteral("^map\\.cv_map\\.[0-9a-z]+\\.part$")).match(beside[1]).hasMatch(),
                     qPrintable(beside.join(' ')));
            QCOMPARE(file.write("new", 3), qint64(3));
            QVERIFY(file.commit());
        } else {
            QCOMPARE(file.error(), error);
        }
        QCOMPARE(contentOf(path), written ? QByteArray("new") : QByteArray("old content"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("map.cv_map")});
    }

    // The unnamed file gets its name by a link through /proc that follows
    // it, which any user may make, to a fresh name beside the old file; a
    // link of the descriptor itself (AT_EMPTY_PATH) needs a capability that
    // only root has on most systems.
    void linksTheUnnamedFileThroughProc()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("map.cv_map"));
        writeFile(path, "old content");
        struct Link {
            int fromFolder;
            QByteArray from;
            int toFolder;
            QByteArray to;
            int flags;
        };
        std::vector<Link> links;
        AtomicFile::setLinkCall([&links](int fromFolder, const char *from, int toFolder, const char *to, int flags) {
            links.push_back({fromFolder, from, toFolder, to, flags});
            return ::linkat(fromFolder, from, toFolder, to, flags);
        });
        AtomicFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        if (QDir(folder.path()).entryList(QDir::Files).size() > 1) {
            AtomicFile::setLinkCall({});
            QSKIP("the file system here makes no unnamed files");
        }
        QCOMPARE(file.write("new", 3), qint64(3));
        const bool committed = file.commit();
        AtomicFile::setLinkCall({});

        QVERIFY(committed);
        QCOMPARE(links.size(), size_t(1));
        QCOMPARE(links[0].fromFolder, AT_FDCWD);
        QVERIFY2(QRegularExpression(QStringLiteral("^/proc/self/fd/[0-9]+$")).match(QString::fromLatin1(links[0].from)).hasMatch(),
                 links[0].from.constData());
        QCOMPARE(links[0].toFolder, AT_FDCWD);
        QVERIFY(links[0].to.startsWith(QFile::encodeName(path) + '.'));
        QCOMPARE(links[0].flags, AT_SYMLINK_FOLLOW);
        QCOMPARE(contentOf(path), QByteArray("new"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("map.cv_map")});
    }

    // A real process killed (kill -9) in the middle of a large write on a
    // tmpfs: the old file is whole and the folder holds nothing else, as
    // after a power cut or a user logging out while the editor saves.
    void aKilledWriteLeavesNothingBehind()
    {
        QTemporaryDir folder;
        const QString disk = folder.filePath(QStringLiteral("disk"));
        FullFileSystem tmpfs(disk, qint64(256) << 20);
        if (!tmpfs.available())
            QSKIP("a tmpfs needs root to mount it");
        const QString path = disk + QStringLiteral("/map.cv_map");
        writeFile(path, "old content");
        const Watchdog watchdog;
        int told[2];
        QCOMPARE(::pipe(told), 0);
        const pid_t child = forkChild();
        if (child == 0) {
            // Says when it is writing, 32 of its 64 MB written, and waits
            // there to be killed.
            ::close(told[0]);
            qint64 written = 0;
            AtomicFile::setWriteCall([&written, &told](int fd, const char *data, qint64 size) -> qint64 {
                const ssize_t done = ::write(fd, data, size_t(size));
                written += std::max<ssize_t>(done, 0);
                if (written >= qint64(32) << 20) {
                    [[maybe_unused]] const ssize_t said = ::write(told[1], "w", 1);
                    for (;;)
                        ::pause();
                }
                return done;
            });
            AtomicFile file(path);
            const QByteArray piece(1 << 20, 'n');
            if (!file.open(QIODevice::WriteOnly))
                ::_exit(2);
            for (int i = 0; i < 64; ++i)
                file.write(piece);
            file.commit();
            ::_exit(3);
        }
        QVERIFY(child > 0);
        ::close(told[1]);
        char said = 0;
        const bool writing = ::read(told[0], &said, 1) == 1;
        ::close(told[0]);
        ::kill(child, SIGKILL);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);

        QVERIFY2(writing, qPrintable(QStringLiteral("the child ended with %1 before it wrote").arg(status)));
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        QCOMPARE(contentOf(path), QByteArray("old content"));
        QCOMPARE(QDir(disk).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("map.cv_map")});
    }

    // An ordinary user, not root, writes in a folder of their own: the
    // unnamed file is linked into place all the same.
    void anOrdinaryUserWritesWithoutASideFile()
    {
        const struct passwd *nobody = ::getpwnam("nobody");
        if (::geteuid() != 0 || !nobody)
            QSKIP("becoming an ordinary user needs root and the user nobody");
        QTemporaryDir folder;
        QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                         | QFile::ExeGroup | QFile::ExeOther));
        const QString disk = folder.filePath(QStringLiteral("disk"));
        FullFileSystem tmpfs(disk, 1 << 20);
        if (!tmpfs.available())
            QSKIP("a tmpfs needs root to mount it");
        const QString own = disk + QStringLiteral("/own");
        QVERIFY(QDir().mkpath(own));
        const QString path = own + QStringLiteral("/map.cv_map");
        writeFile(path, "old content");
        for (const QString &made : {own, path})
            QCOMPARE(::chown(QFile::encodeName(made).constData(), nobody->pw_uid, nobody->pw_gid), 0);
        const Watchdog watchdog;
        const pid_t child = forkChild();
        if (child == 0) {
            // A new user drops the signal of the parent's end: set it again.
            if (::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0
                || ::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0)
                ::_exit(100);
            AtomicFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write("new", 3) != 3)
                ::_exit(101);
            // Unnamed while it is written.
            if (QDir(own).entryList(QDir::Files) != QStringList{QStringLiteral("map.cv_map")})
                ::_exit(102);
            ::_exit(file.commit() ? 0 : file.error());
        }
        QVERIFY(child > 0);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);

        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        QCOMPARE(contentOf(path), QByteArray("new"));
        QCOMPARE(QFileInfo(path).ownerId(), nobody->pw_uid);
        QCOMPARE(QDir(own).entryList(QDir::Files), QStringList{QStringLiteral("map.cv_map")});
    }
};

CVMAP_TEST(TestAtomicFile)
#include "test_atomicfile.moc"
