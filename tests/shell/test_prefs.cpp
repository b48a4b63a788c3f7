// The preference file: its exact text after a save, and what a damaged or
// foreign file leaves in the window state.

#include "failingwrites.h"
#include "fullfilesystem.h"
#include "scripteddialogs.h"
#include "testregistry.h"
#include "testsupport.h"
#include "watchdog.h"

#include "shell/globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

#include <atomic>
#include <optional>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The folder is made first because opening a file for writing doesn't create one. A failed QVERIFY
// returns from this helper only, with the test marked as failed. The file is closed on return, so
// the text is on disk before ReadPrefs looks for it.
void writePrefsFile(const QByteArray &text)
{
    Globals::ConfirmPrefFolder();
    QFile file(Globals::prefsFilePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// A file that can't be opened reads as empty, which no test here accepts as a saved file.
QByteArray readPrefsFile()
{
    QFile file(Globals::prefsFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Distinct values so that a member read into the wrong property shows.
void fillWindowState()
{
    // The widths of the caption, grid, rotate and size groups are above 50 on purpose: at 50 or
    // below, ReadPrefs skips the whole group and a round trip would lose it.
    Globals::MainWidth = 900;
    Globals::MainHeight = 600;
    Globals::MainTop = 40;
    Globals::MainLeft = -30;
    Globals::wCaptionWidth = 230;
    Globals::wCaptionHeight = 64;
    Globals::wCaptionTop = 11;
    Globals::wCaptionLeft = 12;
    Globals::wGridWidth = 250;
    Globals::wGridHeight = 292;
    Globals::wGridTop = 21;
    Globals::wGridLeft = 22;
    Globals::wRotateWidth = 260;
    Globals::wRotateHeight = 72;
    Globals::wRotateTop = 31;
    Globals::wRotateLeft = 32;
    Globals::wSizeWidth = 270;
    Globals::wSizeHeight = 181;
    Globals::wSizeTop = 41;
    // The largest 64-bit integer. A save or read that went through a double or a 32-bit integer
    // would change it.
    Globals::wSizeLeft = 9223372036854775807LL;
    // Neighbouring flags differ, so that one taken for the next shows.
    Globals::showCaptionOnOpen = true;
    Globals::showGridOnOpen = false;
    Globals::showRotateOnOpen = true;
    Globals::showSizeOnOpen = false;
}

// A whole, valid file with the values of fillWindowState.
const char fullFile[] =
    "{\"MainWidth\":900,\"MainHeight\":600,\"MainTop\":40,\"MainLeft\":-30,"
    "\"CaptionWidth\":230,\"CaptionHeight\":64,\"CaptionTop\":11,\"CaptionLeft\":12,"
    "\"GridWidth\":250,\"GridHeight\":292,\"GridTop\":21,\"GridLeft\":22,"
    "\"RotateWidth\":260,\"RotateHeight\":72,\"RotateTop\":31,\"RotateLeft\":32,"
    "\"SizeWidth\":270,\"SizeHeight\":181,\"SizeTop\":41,\"SizeLeft\":9223372036854775807,"
    "\"showCaptionOnOpen\":true,\"showGridOnOpen\":false,\"showRotateOnOpen\":true,"
    "\"showSizeOnOpen\":false}";

// The window state as one line, to compare whole states in a table.
QString stateText()
{
    using namespace Globals;
    // arg fills the lowest place marker still left, so the calls must stay in the order of the
    // text. The second string numbers its markers from %1 again and is filled on its own before
    // the two are joined.
    return QStringLiteral("main %1 %2 %3 %4 | caption %5 %6 %7 %8 | grid %9 %10 %11 %12 | ")
               .arg(MainWidth).arg(MainHeight).arg(MainTop).arg(MainLeft)
               .arg(wCaptionWidth).arg(wCaptionHeight).arg(wCaptionTop).arg(wCaptionLeft)
               .arg(wGridWidth).arg(wGridHeight).arg(wGridTop).arg(wGridLeft)
        + QStringLiteral("rotate %1 %2 %3 %4 | size %5 %6 %7 %8 | flags %9%10%11%12")
              .arg(wRotateWidth).arg(wRotateHeight).arg(wRotateTop).arg(wRotateLeft)
              .arg(wSizeWidth).arg(wSizeHeight).arg(wSizeTop).arg(wSizeLeft)
              .arg(int(showCaptionOnOpen)).arg(int(showGridOnOpen)).arg(int(showRotateOnOpen))
              .arg(int(showSizeOnOpen));
}

// Used to damage one member of fullFile at a time. The replacement is the whole member, key
// included, so it can also change the type of the value.
QByteArray withMember(QByteArray text, const QByteArray &member, const QByteArray &replacement)
{
    // Replaces "member":value (up to the next comma or brace) by replacement,
    // which may be empty to drop the member.
    const QByteArray key = '"' + member + "\":";
    // The quotes and the colon are part of the search, so that a name can't match inside a longer
    // one.
    const int at = text.indexOf(key);
    // The member must be in the text, as it is in all the calls below, which start from fullFile.
    Q_ASSERT(at >= 0);
    // The value ends at the first comma or closing brace. That holds for the numbers and flags of
    // fullFile, but a text value with a comma in it would be cut short.
    int end = at + key.size();
    while (end < text.size() && text[end] != ',' && text[end] != '}')
        ++end;
    // Dropping a member has to take one comma along to leave valid JSON. From {"a":1,"b":2},
    // dropping a takes the comma after it and leaves {"b":2}; dropping b, which has none after it,
    // takes the one before and leaves {"a":1}.
    if (replacement.isEmpty()) {
        if (text[end] == ',')
            ++end;
        else if (at > 0 && text[at - 1] == ',')
            return text.remove(at - 1, end - at + 1);
        return text.remove(at, end - at);
    }
    return text.replace(at, end - at, replacement);
}

} // namespace

// Most tests set the window state in Globals, put something at the path of the preference file,
// call SavePrefs or ReadPrefs, and then compare the file's bytes or the state as one line. They
// share that one path and the global state, so init clears both, and a test that puts a folder at
// the path has to remove it itself.
class TestPrefs : public QObject
{
    Q_OBJECT

    // Every test reads the preference file, or what stands in its place: a
    // pipe, a device, a file whose end a read loop could miss.
    std::optional<Watchdog> mWatchdog;

private slots:
    // The watchdog starts first, so that it also covers the clean-up. QFile::remove takes away a
    // file, pipe or link, and of a link not its target, but it does not remove a folder.
    void init()
    {
        mWatchdog.emplace();
        testsupport::resetBetweenClasses();
        QFile::remove(Globals::prefsFilePath());
    }
    // The watchdog is a member and not a local, because it has to last from init through the test
    // to this point.
    void cleanup() { mWatchdog.reset(); }

    void livesInTheMakersFolder()
    {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        QCOMPARE(Globals::prefsFilePath(),
                 base + QStringLiteral("/Halvorix Software/DU-Vid-Edov/ZU-Roz.json"));
        // Guards the user's own settings: these tests overwrite and delete the file, so the path
        // must not lie in the usual configuration folder of the home directory.
        QVERIFY(!base.startsWith(QDir::homePath() + QStringLiteral("/.config")));
    }

    void savesTheExactText()
    {
        fillWindowState();
        Globals::SavePrefs();
        // Compares bytes, so the order of the members and the absence of white space are part of
        // the format.
        QCOMPARE(readPrefsFile(), QByteArray(fullFile));
    }

    void savesZerosOnFirstRunAndCreatesTheFolders()
    {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        // Removes the outer folder with all below it, so SavePrefs has to create both levels
        // again.
        QDir(base + QStringLiteral("/Halvorix Software")).removeRecursively();
        Globals::SavePrefs();
        const QByteArray text = readPrefsFile();
        QVERIFY(text.startsWith("{\"MainWidth\":0,\"MainHeight\":0,"));
        QVERIFY(text.endsWith("\"showSizeOnOpen\":false}"));
        // One colon for each member: five groups, main included, of four numbers, and four flags.
        // No key or value holds a colon of its own.
        QCOMPARE(text.count(':'), 24);
    }

    void saveReplacesAnOldFileWhole()
    {
        // Longer than the new text, so a save that wrote over the old file without cutting it
        // would leave a tail of x.
        writePrefsFile(QByteArray(5000, 'x'));
        fillWindowState();
        Globals::SavePrefs();
        QCOMPARE(readPrefsFile(), QByteArray(fullFile));
    }

    void roundTrip()
    {
        fillWindowState();
        const QString saved = stateText();
        Globals::SavePrefs();
        // Wipes the state between save and read, so that the values compared below can have come
        // only from the file.
        Globals::resetForTesting();
        Globals::ReadPrefs();
        QCOMPARE(stateText(), saved);
        QVERIFY(testsupport::dialogs().notices.isEmpty());
    }

    void noFileChangesNothing()
    {
        Globals::MainWidth = 7;
        Globals::ReadPrefs();
        QCOMPARE(Globals::MainWidth, int64_t(7));
        QVERIFY(testsupport::dialogs().notices.isEmpty());
        // Reading creates the folder even when there is no file to read.
        QVERIFY(QFileInfo(Globals::prefsFilePath()).dir().exists());
    }

    // The expected lines pin down the order in which ReadPrefs works: main, caption, grid, rotate,
    // size, then the flags. The first member that is missing or of the wrong type ends the
    // reading; what was stored before it stays, and what follows keeps its 1.
    void damagedFiles_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("expected");

        // Before each read every property holds 1 (flags true), so what was
        // not read shows as 1.
        const QString untouched = QStringLiteral(
            "main 1 1 1 1 | caption 1 1 1 1 | grid 1 1 1 1 | rotate 1 1 1 1 | size 1 1 1 1 | flags 1111");
        const QByteArray full(fullFile);

        QTest::newRow("empty") << QByteArray() << untouched;
        QTest::newRow("not JSON") << QByteArray("MainWidth=900") << untouched;
        // The text is parsed whole before anything is stored, so the intact members in the first
        // half are not used.
        QTest::newRow("truncated JSON") << full.left(full.size() / 2) << untouched;
        // The parser would end the text at the NUL, and read the rest as if
        // the file were ours.
        QTest::newRow("a NUL and text after the object") << full + QByteArray("\0trailing", 9) << untouched;
        QTest::newRow("an array") << QByteArray("[1,2,3]") << untouched;
        QTest::newRow("a string") << QByteArray("\"{}\"") << untouched;
        QTest::newRow("empty object") << QByteArray("{}") << untouched;
        // Shows the order of keys: MainHeight is asked for before MainWidth, so although MainWidth
        // stands first in the file, it is not stored.
        QTest::newRow("no MainHeight, the first key read")
            << withMember(full, "MainHeight", "") << untouched;
        // Height, top and left were stored before the reading stopped and are not taken back.
        QTest::newRow("no MainWidth, the last main key read")
            << withMember(full, "MainWidth", "")
            << QStringLiteral("main 1 600 40 -30 | caption 1 1 1 1 | grid 1 1 1 1 | rotate 1 1 1 1 | size 1 1 1 1 | flags 1111");
        // A missing width stops everything after it, the flags included, unlike a width that is
        // there but too small.
        QTest::newRow("no GridWidth")
            << withMember(full, "GridWidth", "")
            << QStringLiteral("main 900 600 40 -30 | caption 230 64 11 12 | grid 1 1 1 1 | rotate 1 1 1 1 | size 1 1 1 1 | flags 1111");
        QTest::newRow("no GridLeft: the grid values before it stay read")
            << withMember(full, "GridLeft", "")
            << QStringLiteral("main 900 600 40 -30 | caption 230 64 11 12 | grid 250 292 21 1 | rotate 1 1 1 1 | size 1 1 1 1 | flags 1111");
        // The flags are read in the order caption, grid, rotate, size. The first two become 1 and
        // 0; the last two keep their 1, although the file says false for size.
        QTest::newRow("no showRotateOnOpen")
            << withMember(full, "showRotateOnOpen", "")
            << QStringLiteral("main 900 600 40 -30 | caption 230 64 11 12 | grid 250 292 21 22 | rotate 260 72 31 32 | size 270 181 41 9223372036854775807 | flags 1011");
        // Too small a width passes over its own group only. Grid, rotate, size and the flags are
        // still read, so the flags end as 1010.
        QTest::newRow("caption width 50 is not above 50")
            << withMember(full, "CaptionWidth", "\"CaptionWidth\":50")
            << QStringLiteral("main 900 600 40 -30 | caption 1 1 1 1 | grid 250 292 21 22 | rotate 260 72 31 32 | size 270 181 41 9223372036854775807 | flags 1010");
        // The first width above the bound: together with the row before, it fixes the comparison
        // as greater than 50.
        QTest::newRow("caption width 51 reads all four")
            << withMember(full, "CaptionWidth", "\"CaptionWidth\":51")
            << QStringLiteral("main 900 600 40 -30 | caption 51 64 11 12 | grid 250 292 21 22 | rotate 260 72 31 32 | size 270 181 41 9223372036854775807 | flags 1010");
        // A negative width falls under the same bound as a small one and skips the group without
        // ending the reading.
        QTest::newRow("negative grid width")
            << withMember(full, "GridWidth", "\"GridWidth\":-400")
            << QStringLiteral("main 900 600 40 -30 | caption 230 64 11 12 | grid 1 1 1 1 | rotate 260 72 31 32 | size 270 181 41 9223372036854775807 | flags 1010");
        // With a width of 20 the height is never asked for, so its absence does no harm and the
        // flags after it are read.
        QTest::newRow("width at or below 50 skips a missing height")
            << withMember(withMember(full, "SizeWidth", "\"SizeWidth\":20"), "SizeHeight", "")
            << QStringLiteral("main 900 600 40 -30 | caption 230 64 11 12 | grid 250 292 21 22 | rotate 260 72 31 32 | size 1 1 1 1 | flags 1010");
        // A number in quotes is not converted: it counts as a failed member and ends the reading
        // before rotate.
        QTest::newRow("a width as text")
            << withMember(full, "RotateWidth", "\"RotateWidth\":\"260\"")
            << QStringLiteral("main 900 600 40 -30 | caption 230 64 11 12 | grid 250 292 21 22 | rotate 1 1 1 1 | size 1 1 1 1 | flags 1111");
        // The fraction is neither rounded nor cut off. Height and left are read before top, so
        // they show 600 and -30, while top and width keep their 1.
        QTest::newRow("a fraction where an integer belongs")
            << withMember(full, "MainTop", "\"MainTop\":40.5")
            << QStringLiteral("main 1 600 1 -30 | caption 1 1 1 1 | grid 1 1 1 1 | rotate 1 1 1 1 | size 1 1 1 1 | flags 1111");
        // One more than the largest 64-bit integer. It must be refused and not wrap round to a
        // negative place; height alone was read before it.
        QTest::newRow("an integer too large for 64 bits")
            << withMember(full, "MainLeft", "\"MainLeft\":9223372036854775808")
            << QStringLiteral("main 1 600 1 1 | caption 1 1 1 1 | grid 1 1 1 1 | rotate 1 1 1 1 | size 1 1 1 1 | flags 1111");
        QTest::newRow("a huge exponent")
            << withMember(full, "MainLeft", "\"MainLeft\":1e300")
            << QStringLiteral("main 1 600 1 1 | caption 1 1 1 1 | grid 1 1 1 1 | rotate 1 1 1 1 | size 1 1 1 1 | flags 1111");
        // If 0 were taken as false, the flags would end as 1010. Instead the reading stops at the
        // grid flag and the last three keep their 1.
        QTest::newRow("a flag as a number")
            << withMember(full, "showGridOnOpen", "\"showGridOnOpen\":0")
            << QStringLiteral("main 900 600 40 -30 | caption 230 64 11 12 | grid 250 292 21 22 | rotate 260 72 31 32 | size 270 181 41 9223372036854775807 | flags 1111");
        // The widths of 0 let the caption, grid and rotate groups go without their other members.
        // Only the size group, at 101, is read in full.
        QTest::newRow("members in another order are found by key")
            << QByteArray("{\"showSizeOnOpen\":true,\"showRotateOnOpen\":false,\"showGridOnOpen\":true,"
                          "\"showCaptionOnOpen\":false,\"SizeLeft\":4,\"SizeTop\":3,\"SizeHeight\":2,"
                          "\"SizeWidth\":101,\"RotateWidth\":0,\"GridWidth\":0,\"CaptionWidth\":0,"
                          "\"MainLeft\":5,\"MainTop\":6,\"MainHeight\":7,\"MainWidth\":8}")
            << QStringLiteral("main 8 7 6 5 | caption 1 1 1 1 | grid 1 1 1 1 | rotate 1 1 1 1 | size 101 2 3 4 | flags 0101");
    }

    void damagedFiles()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, expected);
        writePrefsFile(text);
        using namespace Globals;
        // Sets all twenty numbers to the 1 that the expected lines show for a value not read. A
        // number left out here would keep what an earlier test or reset gave it.
        for (int64_t *p : {&MainWidth, &MainHeight, &MainTop, &MainLeft, &wCaptionWidth, &wCaptionHeight,
                           &wCaptionTop, &wCaptionLeft, &wGridWidth, &wGridHeight, &wGridTop, &wGridLeft,
                           &wRotateWidth, &wRotateHeight, &wRotateTop, &wRotateLeft, &wSizeWidth,
                           &wSizeHeight, &wSizeTop, &wSizeLeft})
            *p = 1;
        showCaptionOnOpen = showGridOnOpen = showRotateOnOpen = showSizeOnOpen = true;
        // Called after the state is filled, so that a stop halfway leaves old and new values side
        // by side for the comparison.
        ReadPrefs();
        QCOMPARE(stateText(), expected);
        QVERIFY2(testsupport::dialogs().notices.isEmpty(), "a damaged file is read silently");
    }

    void unreadableFileShowsTheNotice()
    {
        // A regular file that fails every read: a process's memory seen
        // from its start, where nothing is mapped.
        Globals::ConfirmPrefFolder();
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), Globals::prefsFilePath()));
        Globals::MainWidth = 3;
        Globals::ReadPrefs();
        // The link goes before the checks, as a failed check returns at once. Only the link is
        // removed, not what it points to.
        QFile::remove(Globals::prefsFilePath());
        // Exactly one notice, in contrast to damaged text, which is passed over in silence: the
        // file was there but could not be read.
        QCOMPARE(testsupport::dialogs().notices, QStringList{QStringLiteral("Error accessing preference file.")});
        QCOMPARE(Globals::MainWidth, int64_t(3));
    }

    // Anything but a regular file at the path is passed over as if there
    // were no file: a pipe would keep start-up waiting for ever, a device
    // feed it until memory runs out.
    void whatIsNoPlainFileIsPassedOver_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a pipe") << "pipe";
        QTest::newRow("a link to a pipe") << "link to pipe";
        QTest::newRow("a link to an endless device") << "link to /dev/zero";
        QTest::newRow("a link to nothing") << "link to nothing";
    }
    void whatIsNoPlainFileIsPassedOver()
    {
        QFETCH(QString, kind);
        Globals::ConfirmPrefFolder();
        const QString path = Globals::prefsFilePath();
        // A second name beside the preference file, so that the pipe can lie elsewhere while the
        // preference path is only a link to it.
        const QString pipe = path + QStringLiteral(".pipe");
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        if (kind == QLatin1String("pipe"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        if (kind == QLatin1String("link to pipe")) {
            QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
            QVERIFY(QFile::link(pipe, path));
        }
        if (kind == QLatin1String("link to /dev/zero"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        // The target is never created, so the link exists but opening it finds nothing.
        if (kind == QLatin1String("link to nothing"))
            QVERIFY(QFile::link(path + QStringLiteral(".gone"), path));
        // Whoever waits at a pipe is fed a whole file, so that a reader
        // that opened it shows by what it took.
        std::atomic<bool> done = false;
        // Tries every 5 milliseconds until a reader has the pipe open or done is set. For the
        // kinds without a pipe there is nothing at the name, so the open keeps failing and the
        // loop runs until done.
        std::thread feeder([&] {
            // The reader may close the pipe before the file is in it: the
            // write then fails, without a signal to end the tests.
            sigset_t brokenPipe;
            // The mask holds for this thread alone, and a broken pipe is signalled to the thread
            // that writes. The write then returns an error and the rest of the program keeps its
            // signal handling.
            sigemptyset(&brokenPipe);
            sigaddset(&brokenPipe, SIGPIPE);
            pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);
            const QByteArray fifo = QFile::encodeName(kind == QLatin1String("pipe") ? path : pipe);
            while (!done) {
                // Opening without blocking fails at once while nobody reads the pipe, so the loop
                // gets back to checking done. A blocking open would wait for a reader that should
                // never come, and join would hang with it.
                const int fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    // The array ends in a zero byte that is not part of the file, hence one less
                    // than its size.
                    [[maybe_unused]] const ssize_t written = ::write(fd, fullFile, sizeof fullFile - 1);
                    ::close(fd);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        // The file on offer in the pipe says 900, so a reader that took it would show at the last
        // check.
        Globals::MainWidth = 3;

        Globals::ReadPrefs();

        // Must be set before join, since the thread ends by itself only if it found a reader.
        done = true;
        feeder.join();
        // Cleared up before the checks, which return on failure. A folder needs its own call, and
        // init would not remove one for the next test.
        if (kind == QLatin1String("folder"))
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
        QFile::remove(pipe);
        QVERIFY(testsupport::dialogs().notices.isEmpty());
        QCOMPARE(Globals::MainWidth, int64_t(3));
    }

    // A disk that takes part of the new file, or none of it: the old file
    // stays as it was, and nothing is said.
    void aShortWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<qint64>("accepted"); // negative: counted back from the end
        QTest::newRow("nothing written") << qint64(0);
        QTest::newRow("stops inside the first block") << qint64(100);
        // Stands for the length of the file less 20, so the row stays right if the text grows.
        QTest::newRow("stops inside the last block") << qint64(-20);
    }
    void aShortWriteKeepsTheOldFile()
    {
        QFETCH(qint64, accepted);
        writePrefsFile(fullFile);
        fillWindowState();
        // Differs from the 900 in the old file. Without it the new text would equal the old one,
        // and a save that went through would look like one that kept the file.
        Globals::MainWidth = 1234;
        // Turns a count from the end into one from the start; the array's closing zero byte is not
        // counted.
        if (accepted < 0)
            accepted += qint64(sizeof fullFile - 1);
        {
            // The inner block limits the failing disk to the save itself; it is over before the
            // file is read back.
            FailingWrites disk(accepted);
            Globals::SavePrefs();
        }
        QCOMPARE(readPrefsFile(), QByteArray(fullFile));
        QVERIFY(testsupport::dialogs().notices.isEmpty());
        // The old file must also be the only one in the folder: a save given up halfway may not
        // leave a partial or temporary file behind.
        QCOMPARE(QDir(QFileInfo(Globals::prefsFilePath()).path()).entryList(QDir::Files),
                 QStringList{QFileInfo(Globals::prefsFilePath()).fileName()});
    }

    void aFullDiskKeepsTheOldFile()
    {
        // The folder must exist before the small file system of 64 KiB can be set up on it.
        Globals::ConfirmPrefFolder();
        FullFileSystem full(QFileInfo(Globals::prefsFilePath()).path(), 64 << 10);
        if (!full.available())
            QSKIP("a full file system needs a tmpfs, which only root may mount");
        // Written after the file system is in place, so that the old file lies on it, and before
        // the space is used up, while there is still room.
        writePrefsFile(fullFile);
        // Leaves no free byte, so a save that needs new space for its text must fail.
        QVERIFY(full.fillLeaving(0));
        fillWindowState();
        Globals::MainWidth = 1234;
        Globals::SavePrefs();
        QCOMPARE(readPrefsFile(), QByteArray(fullFile));
        QVERIFY(testsupport::dialogs().notices.isEmpty());
    }

    void failedSaveIsSilentAndHarmless()
    {
        // A folder where the file should be: the write cannot succeed.
        Globals::ConfirmPrefFolder();
        const QString inTheWay = Globals::prefsFilePath();
        // The folder has one inside it, so it is not empty. If the save cleared the path to make
        // room for its file, keep would be gone and the check below would show it.
        QVERIFY(QDir().mkpath(inTheWay + QStringLiteral("/keep")));
        fillWindowState();
        Globals::SavePrefs();
        QVERIFY(QFileInfo(inTheWay + QStringLiteral("/keep")).isDir());
        QVERIFY(testsupport::dialogs().notices.isEmpty());
        // init can't remove a folder, so it goes here; otherwise the tests after this one would
        // find it in place of their file.
        QDir(inTheWay).removeRecursively();
    }

    // Stores a value through each setter and reads it back through the matching getter.
    void gridSettersOnlyStoreWhileTheGridWindowIsClosed()
    {
        Globals::setGridSize(70);
        Globals::setGridHorzontal(12);
        Globals::setGridHorizMax(70);
        Globals::setShowGrid(true);
        Globals::setGateWidth(16);
        Globals::setGateDivWidth(90);
        Globals::setSlalomWidth(30);
        QCOMPARE(Globals::GridSize(), int64_t(70));
        QCOMPARE(Globals::GridHorzontal(), int64_t(12));
        QCOMPARE(Globals::GridHorizMax(), int64_t(70));
        QCOMPARE(Globals::ShowGrid(), true);
        QCOMPARE(Globals::GateWidth(), int64_t(16));
        QCOMPARE(Globals::GateDivWidth(), int64_t(90));
        QCOMPARE(Globals::SlalomWidth(), int64_t(30));
        // Neither the stored values nor setShowGrid(true) may bring up a window: the grid window
        // stays null, and no top-level widget of the program may be visible.
        QVERIFY(!Globals::showGridWindow);
        for (QWidget *widget : QApplication::topLevelWidgets())
            QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
    }
};

CVMAP_TEST(TestPrefs)
#include "test_prefs.moc"
