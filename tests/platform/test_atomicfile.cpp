// Writing a file whole or not at all: the new content replaces the old only
// once every byte of it was written and synced; any short or failed write
// leaves the old file as it was and nothing beside it.

#include "failingwrites.h"
#include "testregistry.h"

#include "platform/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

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

    void aFolderThatIsNotThereTakesNothing()
    {
        QTemporaryDir folder;
        // The folder is not created on the way; the call just returns false.
        QVERIFY(!AtomicFile::writeWhole(folder.filePath(QStringLiteral("gone/map.cv_map")), "new", 3));
    }
};

CVMAP_TEST(TestAtomicFile)
#include "test_atomicfile.moc"
