// File > Save: a map without a background is refused, an untitled map asks
// for a file, the map is written whole, and only a map that reached the
// disk counts as saved.

#include "failingcalls.h"
#include "failingwrites.h"
#include "fullfilesystem.h"
#include "scripteddialogs.h"
#include "testregistry.h"
#include "testsupport.h"

#include "canvas/objectcontainercanvas.h"
#include "mainwindow/mainwindow.h"
#include "mapfile/mapfiletext.h"
#include "shell/globals.h"
#include "shell/mainmenubar.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <optional>

namespace {

// Notices are compared whole, so a change in the wording, down to the full stop, fails these
// tests.
const QString noBackground = QStringLiteral("There is no background image in this Map File.");
// The notice of a failed write, and the sentence of its cause after it.
QString writeFailed(const QString &cause)
{
    // The fixed text ends in a space, so a cause follows directly and brings its own full stop.
    return QStringLiteral("Unable to save the Map File. Data is corrupt, or you're trying to save a locked map file. ")
        + cause;
}
const QString noSpace = QStringLiteral("There is no space left on the device.");

// Gives an empty array both for an empty file and for one that cannot be opened. A comparison with
// non-empty earlier content therefore also fails when the file is gone.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each test, and each row of a data-driven one, starts from init(): an empty folder and a new
// window holding one cone, already changed. A test queues answers in saveResults, saves, then
// reads what the dialogs recorded in notices and saveRequests, what the window says through
// MapFile and dirty(), and what is on disk. The exact counts rely on those records being empty
// when a test starts.
class TestMapSaving : public QObject
{
    Q_OBJECT

    MainWindow *mWindow = nullptr;
    ObjectContainerCanvas *mCanvas = nullptr;
    // Held by pointer so that init() can replace it: destroying the previous QTemporaryDir deletes
    // that folder with its files.
    std::unique_ptr<QTemporaryDir> mFolder;

    // Goes through the menu's action, as a user would, and so returns no result. Tests that need
    // success or failure call SaveMapFile() directly.
    static void save() { MainMenuBar::instance()->item(QStringLiteral("FileSave"))->trigger(); }
    ScriptedDialogs &dialogs() { return testsupport::dialogs(); }
    // Only builds the name; nothing is created at that place.
    QString path(const char *name) const { return mFolder->filePath(QString::fromUtf8(name)); }

    // A save is refused without a background, so every test that expects to get as far as writing
    // or asking calls this or sets a picture itself.
    void giveBackground()
    {
        QImage picture(60, 40, QImage::Format_RGB32);
        picture.fill(qRgb(10, 120, 30));
        mCanvas->setBackdrop(picture);
    }

private slots:
    void init()
    {
        mFolder = std::make_unique<QTemporaryDir>();
        mWindow = testsupport::freshMainWindow();
        mCanvas = mWindow->DrawingCanvas();
        // This cone makes the map changed and is the one object later counts start from: one after
        // this click, two after a further green cone.
        mWindow->toolOrangeCone()->click();
        QVERIFY(mWindow->dirty());
    }

    void refusesAMapWithoutBackground_data()
    {
        QTest::addColumn<QString>("mapFile");
        QTest::newRow("untitled") << QString();
        QTest::newRow("bound to a file") << "bound.cv_map";
    }
    void refusesAMapWithoutBackground()
    {
        QFETCH(QString, mapFile);
        // The bound file is named but not created, so its absence after the save shows that
        // nothing was written.
        if (!mapFile.isEmpty())
            mWindow->MapFile = mFolder->filePath(mapFile);
        // An answer is ready although none should be needed: a save that wrongly asked would get a
        // usable path and leave a file there.
        dialogs().saveResults << path("never.cv_map");

        save();

        QCOMPARE(dialogs().notices, QStringList{noBackground});
        QVERIFY(dialogs().saveRequests.isEmpty());
        QVERIFY(!QFile::exists(path("never.cv_map")));
        QVERIFY(mapFile.isEmpty() || !QFile::exists(mWindow->MapFile));
        QVERIFY(mWindow->dirty());
        // Called last, after the notices were compared, so that a notice from this second attempt
        // cannot upset that comparison.
        QVERIFY(!mWindow->SaveMapFile());
    }

    void asksForAFileOnlyWhileUntitled()
    {
        giveBackground();
        dialogs().saveResults << path("first.cv_map");

        save();

        QCOMPARE(dialogs().saveRequests.size(), 1);
        QVERIFY(testsupport::filterAdmits(dialogs().saveRequests[0].filter, QStringLiteral("first.cv_map")));
        QCOMPARE(dialogs().saveRequests[0].suggestedName, QStringLiteral("Untitled.json"));
        QCOMPARE(mWindow->MapFile, path("first.cv_map"));
        QVERIFY(!mWindow->dirty());
        QVERIFY(dialogs().notices.isEmpty());
        const QByteArray first = contentOf(path("first.cv_map"));
        QVERIFY(first.endsWith("}\n"));
        // The whole map is one line: its only newline is the one that ends the file, so line
        // breaks inside the background's text must be escaped.
        QCOMPARE(first.count('\n'), 1);

        // A second save replaces the file without asking again.
        mWindow->toolGreenCone()->click();
        save();
        QCOMPARE(dialogs().saveRequests.size(), 1);
        QVERIFY(!mWindow->dirty());
        const QByteArray second = contentOf(path("first.cv_map"));
        QVERIFY(second != first);
        // Two objects are the orange cone from init() and the green one just added.
        QCOMPARE(MapFileText::read(second.toStdString()).objects.size(), size_t(2));
    }

    void writesTheMapAsItStands()
    {
        giveBackground();
        Globals::setGridSize(35);
        Globals::setGateDivWidth(120);
        Globals::ConeSize = 55;
        mCanvas->mCanvasObjects.back()->Caption = QStringLiteral("Start");
        mWindow->MapFile = path("map.cv_map");

        QVERIFY(mWindow->SaveMapFile());

        // Objects and background are taken from the canvas, but the settings are spelled out, so a
        // setting that the save drops or swaps shows as a difference in the bytes.
        const std::string expected = MapFileText::mapFileText(mCanvas->getAllCanvasObjects(), mCanvas->Backdrop(),
                                                               [] {
                                                                   MapSettings s;
                                                                   s.GridSize = 35;
                                                                   s.GateDivWidth = 120;
                                                                   // This width and the three sizes of 100, 100 and 25
                                                                   // below are not set by the test; they must be what a
                                                                   // new window works with.
                                                                   s.GateWidth = 15;
                                                                   s.ConeSize = 55;
                                                                   s.DirectionalSize = 100;
                                                                   s.PointerSize = 100;
                                                                   s.SlalomWidth = 25;
                                                                   return s;
                                                               }());
        QCOMPARE(contentOf(path("map.cv_map")), QByteArray::fromStdString(expected));
    }

    void aCancelledDialogWritesNothing()
    {
        giveBackground();
        // No answer was queued in saveResults, which stands for the user cancelling.
        save();
        QCOMPARE(dialogs().saveRequests.size(), 1);
        QVERIFY(mWindow->MapFile.isEmpty());
        QVERIFY(mWindow->dirty());
        QVERIFY(dialogs().notices.isEmpty());
        QVERIFY(QDir(mFolder->path()).isEmpty());
    }

    void aFailedWriteKeepsTheMapChanged()
    {
        giveBackground();
        // A folder where a file should be: the file cannot be created.
        QVERIFY(QDir(mFolder->path()).mkdir(QStringLiteral("locked.cv_map")));
        mWindow->MapFile = path("locked.cv_map");

        QVERIFY(!mWindow->SaveMapFile());

        QCOMPARE(dialogs().notices, QStringList{writeFailed(QStringLiteral("Is a directory."))});
        QVERIFY(mWindow->dirty());
        // Untitled: the next save asks where to put the map.
        QVERIFY(mWindow->MapFile.isEmpty());
        QVERIFY(QFileInfo(path("locked.cv_map")).isDir());
    }

    void aFailedSaveAsksWhereOnTheNextSave()
    {
        giveBackground();
        QVERIFY(QDir(mFolder->path()).mkdir(QStringLiteral("locked.cv_map")));
        mWindow->MapFile = path("locked.cv_map");
        save();
        QCOMPARE(dialogs().notices, QStringList{writeFailed(QStringLiteral("Is a directory."))});
        // The map was bound to a path, so the first save failed without asking. Only the failure
        // unbinds it and makes the next save ask.
        QVERIFY(dialogs().saveRequests.isEmpty());

        dialogs().saveResults << path("elsewhere.cv_map");
        save();

        QCOMPARE(dialogs().saveRequests.size(), 1);
        // Still the one notice of the first save; the second added none.
        QCOMPARE(dialogs().notices.size(), 1);
        QCOMPARE(mWindow->MapFile, path("elsewhere.cv_map"));
        QVERIFY(!mWindow->dirty());
        QCOMPARE(MapFileText::read(contentOf(path("elsewhere.cv_map")).toStdString()).objects.size(), size_t(1));
    }

    // A disk that takes only part of the new file, or nothing: the write
    // fails as a whole, and the old file stays as it was.
    void aShortWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<qint64>("accepted"); // negative: counted back from the end
        QTest::newRow("nothing written") << qint64(0);
        QTest::newRow("stops inside the first block") << qint64(100);
        QTest::newRow("stops inside the last block") << qint64(-100);
    }
    void aShortWriteKeepsTheOldFile()
    {
        QFETCH(qint64, accepted);
        // Large enough for many blocks of any buffer.
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(qRgb(10, 120, 30));
        mCanvas->setBackdrop(picture);
        mWindow->MapFile = path("map.cv_map");
        QVERIFY(mWindow->SaveMapFile());
        const QByteArray old = contentOf(path("map.cv_map"));
        QVERIFY(old.size() > 200000);
        mWindow->toolGreenCone()->click();
        // A negative count becomes a position near the end: with an old file of 250000 bytes, -100
        // gives 249900. The added cone makes the new text longer than the old, so the write stops
        // short of its end.
        if (accepted < 0)
            accepted += old.size();

        {
            // The braces limit this object's life to the save, so the checks below run without it.
            FailingWrites disk(accepted);
            save();
        }

        QCOMPARE(dialogs().notices, QStringList{writeFailed(noSpace)});
        QVERIFY(mWindow->dirty());
        QCOMPARE(contentOf(path("map.cv_map")), old);
        // Nothing left over beside it.
        QCOMPARE(QDir(mFolder->path()).entryList(QDir::Files), QStringList{QStringLiteral("map.cv_map")});
    }

    // The same on a really full disk, where only part of the map fits.
    void aFullDiskKeepsTheOldFile()
    {
        const QString disk = path("disk");
        FullFileSystem full(disk, 256 << 10);
        if (!full.available())
            QSKIP("a full file system needs a tmpfs, which only root may mount");
        giveBackground();
        mWindow->MapFile = disk + QStringLiteral("/map.cv_map");
        // The first save must succeed while there is still room, or there would be no old file to
        // keep.
        QVERIFY(mWindow->SaveMapFile());
        const QByteArray old = contentOf(mWindow->MapFile);
        for (int i = 0; i < 20; ++i)
            mWindow->toolGreenCone()->click();
        // The picture alone is 60 x 40 x 3 = 7200 bytes, or 9600 in base64, so the new map cannot
        // fit into 8192 bytes, though its beginning can.
        QVERIFY(full.fillLeaving(8192));

        save();

        QCOMPARE(dialogs().notices, QStringList{writeFailed(noSpace)});
        QVERIFY(mWindow->dirty());
        // The path is spelled out because a failed save empties MapFile.
        QCOMPARE(contentOf(disk + QStringLiteral("/map.cv_map")), old);
        QCOMPARE(QDir(disk).entryList(QDir::Files), (QStringList{QStringLiteral("filler"), QStringLiteral("map.cv_map")}));
    }

    // A save that fails says why after the notice: the system's reason in
    // plain words, its own words for the rest.  The old file stays whole,
    // with nothing beside it.
    void aFailedSaveSaysWhy_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("cause"); // %1: the map's folder
        QTest::newRow("a full disk") << "full" << noSpace;
        QTest::newRow("no permission to write in the folder")
            << "no permission" << "There is no permission to write in the folder %1.";
        QTest::newRow("the folder removed") << "folder removed" << "The folder %1 no longer exists.";
        QTest::newRow("a read-only disk") << "read-only" << "Read-only file system.";
        QTest::newRow("the sync to the disk fails") << "sync" << "Input/output error.";
        // As network file systems tell of a full quota.
        QTest::newRow("the close fails") << "close" << "Disk quota exceeded.";
    }
    void aFailedSaveSaysWhy()
    {
        QFETCH(QString, fault);
        QFETCH(QString, cause);
        const QString folder = path("maps");
        // Engaged only for the read-only row. Being declared before the fault objects, it is
        // destroyed after them.
        std::optional<FullFileSystem> disk;
        if (fault == QLatin1String("read-only")) {
            disk.emplace(folder, 1 << 20);
            if (!disk->available())
                QSKIP("a read-only disk needs a tmpfs, which only root may mount");
        }
        // For the read-only row the folder is already there and this changes nothing; the other
        // rows get a plain folder.
        QVERIFY(QDir().mkpath(folder));
        giveBackground();
        mWindow->MapFile = folder + QStringLiteral("/course.cv_map");
        QVERIFY(mWindow->SaveMapFile());
        const QByteArray old = contentOf(folder + QStringLiteral("/course.cv_map"));
        // The save above left the map unchanged; this click makes it changed again, so the later
        // check of dirty() means something, and makes the new content differ from the old.
        mWindow->toolGreenCone()->click();
        if (fault == QLatin1String("folder removed"))
            QVERIFY(QDir(folder).removeRecursively());
        // Comes after the first save, which still had to write here.
        if (disk)
            QVERIFY(disk->makeReadOnly());
        FailingCalls calls;
        // Every row's name is passed on, but the removed folder, the read-only disk and the full
        // disk are arranged by the test itself.
        calls.put(fault);
        std::optional<FailingWrites> full;
        if (fault == QLatin1String("full"))
            full.emplace(0);

        save();

        // Only causes that name the folder have a place for it; arg() on a text without %1 would
        // print a warning.
        QCOMPARE(dialogs().notices, QStringList{writeFailed(cause.contains("%1") ? cause.arg(folder) : cause)});
        QVERIFY(mWindow->dirty());
        QVERIFY(mWindow->MapFile.isEmpty());
        // With the folder removed there is no old file left to compare.
        if (fault != QLatin1String("folder removed")) {
            QCOMPARE(contentOf(folder + QStringLiteral("/course.cv_map")), old);
            QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("course.cv_map")});
        }
    }
};

CVMAP_TEST(TestMapSaving)
#include "test_mapsaving.moc"
