// Reading only plain files: what each kind of thing at a path gives, and
// that a pipe or device neither blocks nor feeds the reader without end.

#include "testregistry.h"
#include "watchdog.h"

#include "platform/plainfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Lets a status pass through the data table, whose cells are stored as QVariant.
Q_DECLARE_METATYPE(PlainFile::Status)

class TestPlainFile : public QObject
{
    Q_OBJECT

private slots:
    // A row names a kind of thing, which the test then creates at the path, with the size limit
    // and what PlainFile::read must return and leave in the buffer.
    void readsOnlyPlainFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("largest");
        QTest::addColumn<PlainFile::Status>("status");
        QTest::addColumn<QByteArray>("bytes");
        using Status = PlainFile::Status;
        QTest::newRow("a file") << "file" << qint64(100) << Status::Read << QByteArray("twelve bytes");
        // The text is 12 bytes long and the limit is inclusive: 12 still reads, while 11 in the
        // next row gives TooLarge and no bytes at all, not the first 11.
        QTest::newRow("exactly as large as allowed") << "file" << qint64(12) << Status::Read << QByteArray("twelve bytes");
        QTest::newRow("one byte too large") << "file" << qint64(11) << Status::TooLarge << QByteArray();
        QTest::newRow("an empty file") << "empty" << qint64(100) << Status::Read << QByteArray();
        QTest::newRow("a link to a file") << "link to file" << qint64(100) << Status::Read << QByteArray("twelve bytes");
        QTest::newRow("nothing there") << "missing" << qint64(100) << Status::Missing << QByteArray();
        // The system reports a path that runs through a file differently from a name that does not
        // exist; both must come out as Missing.
        QTest::newRow("inside a file, as if a folder") << "under file" << qint64(100) << Status::Missing << QByteArray();
        QTest::newRow("a folder") << "folder" << qint64(100) << Status::NotPlain << QByteArray();
        QTest::newRow("a pipe") << "pipe" << qint64(100) << Status::NotPlain << QByteArray();
        QTest::newRow("a link to an endless device") << "link to /dev/zero" << qint64(100) << Status::NotPlain
                                                     << QByteArray();
    }
    void readsOnlyPlainFiles()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, largest);
        QFETCH(PlainFile::Status, status);
        QFETCH(QByteArray, bytes);
        // A pipe or device read as a file would never end.
        const Watchdog watchdog;
        // The folder and what was made in it go when this goes out of scope, also when a check
        // fails and returns early.
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("file"));
        {
            // The inner block closes the file, which flushes its bytes, before the reader opens
            // it. The file is made for all kinds; those that don't need it point path elsewhere.
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            if (kind != QLatin1String("empty"))
                out.write("twelve bytes");
        }
        QString path = file;
        if (kind == QLatin1String("link to file")) {
            path = folder.filePath(QStringLiteral("link"));
            QVERIFY(QFile::link(file, path));
        } else if (kind == QLatin1String("missing")) {
            path = folder.filePath(QStringLiteral("missing"));
        } else if (kind == QLatin1String("under file")) {
            path = file + QStringLiteral("/inside");
        } else if (kind == QLatin1String("folder")) {
            path = folder.path();
        } else if (kind == QLatin1String("pipe")) {
            path = folder.filePath(QStringLiteral("pipe"));
            // Nobody ever writes to this pipe, so an ordinary open for reading would wait on it
            // until the watchdog steps in.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QLatin1String("link to /dev/zero")) {
            path = folder.filePath(QStringLiteral("zero"));
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        }

        // The buffer starts filled so that a failed read has to empty it: the rows that expect no
        // bytes would otherwise find "left over".
        QByteArray read("left over");
        QCOMPARE(PlainFile::read(path, largest, read), status);
        QCOMPARE(read, bytes);

        QFile opened;
        const PlainFile::Status openStatus = PlainFile::open(path, opened);
        // open takes no limit, so the file that read refuses as too large opens normally here. The
        // other statuses must agree between the two calls.
        QCOMPARE(openStatus, status == PlainFile::Status::TooLarge ? PlainFile::Status::Read : status);
        // The file object may be open only together with Read; a folder, pipe or device must not
        // leave it holding an open handle.
        QCOMPARE(opened.isOpen(), openStatus == PlainFile::Status::Read);
        if (opened.isOpen())
            QCOMPARE(opened.readAll(), kind == QLatin1String("empty") ? QByteArray() : QByteArray("twelve bytes"));
    }
};

CVMAP_TEST(TestPlainFile)
#include "test_plainfile.moc"
