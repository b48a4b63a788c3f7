// File > Save: a map without a background is refused, an untitled map asks
// for a file, the map is written whole, and only a map that reached the
// disk counts as saved.

#include "testregistry.h"
#include "testsupport.h"

#include "canvas/mapfilecodec.h"
#include "canvas/objectcontainercanvas.h"
#include "mainwindow/mainwindow.h"
#include "platform/scripteddialogs.h"
#include "shell/globals.h"
#include "shell/mainmenubar.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

const QString noBackground = QStringLiteral("There is no background image in this Map File.");
const QString writeFailed =
    QStringLiteral("Unable to save the Map File. Data is corrupt, or you're trying to save a locked map file.");

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestMapSaving : public QObject
{
    Q_OBJECT

    MainWindow *mWindow = nullptr;
    ObjectContainerCanvas *mCanvas = nullptr;
    std::unique_ptr<QTemporaryDir> mFolder;

    static void save() { MainMenuBar::instance()->item(QStringLiteral("FileSave"))->trigger(); }
    ScriptedDialogs &dialogs() { return testsupport::dialogs(); }
    QString path(const char *name) const { return mFolder->filePath(QString::fromUtf8(name)); }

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
        if (!mapFile.isEmpty())
            mWindow->MapFile = mFolder->filePath(mapFile);
        dialogs().saveResults << path("never.cv_map");

        save();

        QCOMPARE(dialogs().notices, QStringList{noBackground});
        QVERIFY(dialogs().saveRequests.isEmpty());
        QVERIFY(!QFile::exists(path("never.cv_map")));
        QVERIFY(mapFile.isEmpty() || !QFile::exists(mWindow->MapFile));
        QVERIFY(mWindow->dirty());
        QVERIFY(!mWindow->SaveMapFile());
    }

    void asksForAFileOnlyWhileUntitled()
    {
        giveBackground();
        dialogs().saveResults << path("first.cv_map");

        save();

        QCOMPARE(dialogs().saveRequests.size(), 1);
        QCOMPARE(dialogs().saveRequests[0].filter, QStringLiteral("*.cv_map"));
        QCOMPARE(dialogs().saveRequests[0].suggestedName, QStringLiteral("Untitled.json"));
        QCOMPARE(mWindow->MapFile, path("first.cv_map"));
        QVERIFY(!mWindow->dirty());
        QVERIFY(dialogs().notices.isEmpty());
        const QByteArray first = contentOf(path("first.cv_map"));
        QVERIFY(first.endsWith("}\n"));
        QCOMPARE(first.count('\n'), 1);

        // A second save replaces the file without asking again.
        mWindow->toolGreenCone()->click();
        save();
        QCOMPARE(dialogs().saveRequests.size(), 1);
        QVERIFY(!mWindow->dirty());
        const QByteArray second = contentOf(path("first.cv_map"));
        QVERIFY(second != first);
        QCOMPARE(MapFileCodec::read(second.toStdString()).objects.size(), size_t(2));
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

        const std::string expected = MapFileCodec::mapFileText(mCanvas->getAllCanvasObjects(), mCanvas->Backdrop(),
                                                               [] {
                                                                   MapSettings s;
                                                                   s.GridSize = 35;
                                                                   s.GateDivWidth = 120;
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

        QCOMPARE(dialogs().notices, QStringList{writeFailed});
        QVERIFY(mWindow->dirty());
        // Still bound: the next save tries the same file again.
        QCOMPARE(mWindow->MapFile, path("locked.cv_map"));
        QVERIFY(QFileInfo(path("locked.cv_map")).isDir());
    }
};

CVMAP_TEST(TestMapSaving)
#include "test_mapsaving.moc"
