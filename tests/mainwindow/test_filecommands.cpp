// New Map, Open, Background Image and Help Topics from the menus.

#include "testregistry.h"
#include "testsupport.h"

#include "canvas/mapfilecodec.h"
#include "canvas/objectcontainercanvas.h"
#include "mainwindow/mainwindow.h"
#include "platform/scripteddialogs.h"
#include "platform/webbrowser.h"
#include "shell/filetypegroup1.h"
#include "shell/globals.h"
#include "shell/mainmenubar.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <QToolButton>

namespace {

const QString cannotRead =
    QStringLiteral("Unable to read the Map File. It cannot be opened, or it is too large to be a map file.");
const QString cannotLoad = QStringLiteral("Unable to open the Map File. Data is corrupt, or it is not a map file.");

void choose(const char *item)
{
    MainMenuBar::instance()->item(QString::fromUtf8(item))->trigger();
}

QImage pattern(int width, int height, bool transparent)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgba(x * 5 % 256, y * 3 % 256, 77, transparent && x % 3 == 0 ? x % 256 : 255));
    return picture;
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

class TestFileCommands : public QObject
{
    Q_OBJECT

    MainWindow *mWindow = nullptr;
    ObjectContainerCanvas *mCanvas = nullptr;
    std::unique_ptr<QTemporaryDir> mFolder;

    ScriptedDialogs &dialogs() { return testsupport::dialogs(); }
    QString path(const char *name) const { return mFolder->filePath(QString::fromUtf8(name)); }

private slots:
    void init()
    {
        mFolder = std::make_unique<QTemporaryDir>();
        mWindow = testsupport::freshMainWindow();
        mCanvas = mWindow->DrawingCanvas();
    }

    void newMapEmptiesTheMapAndKeepsTheCourseSettings()
    {
        mWindow->toolOrangeCone()->click();
        choose("EditCopy");
        const CanvasObjectRef copied = mWindow->copySelection;
        mCanvas->setBackdrop(pattern(20, 10, false));
        mWindow->MapFile = path("bound.cv_map");
        Globals::setGridSize(33);
        Globals::setGateDivWidth(120);
        Globals::setGateWidth(9);
        Globals::setSlalomWidth(40);
        Globals::ConeSize = 20;
        Globals::PointerSize = 30;
        Globals::DirectionalSize = 40;
        mWindow->setDirty(false);

        choose("FileNewMap");

        QVERIFY(dialogs().questions.isEmpty());
        QVERIFY(mCanvas->mCanvasObjects.empty());
        QCOMPARE(mCanvas->SelectedObject(), CanvasObjectRef());
        QVERIFY(!mCanvas->hasBackdrop());
        QCOMPARE(Globals::ConeSize, 100);
        QCOMPARE(Globals::PointerSize, 100);
        QCOMPARE(Globals::DirectionalSize, 100);
        QCOMPARE(Globals::GridSize(), 33);
        QCOMPARE(Globals::GateDivWidth(), 120);
        QCOMPARE(Globals::GateWidth(), 9);
        QCOMPARE(Globals::SlalomWidth(), 40);
        QVERIFY(mWindow->MapFile.isEmpty());
        QVERIFY(!mWindow->dirty());
        QCOMPARE(mWindow->copySelection, copied);
    }

    // Save, start anew, open the file again: the same map.
    void opensWhatWasSaved_data()
    {
        QTest::addColumn<bool>("transparent");
        QTest::newRow("opaque background") << false;
        QTest::newRow("background with transparency") << true;
    }
    void opensWhatWasSaved()
    {
        QFETCH(bool, transparent);
        const QImage background = pattern(90, 70, transparent);
        mCanvas->setBackdrop(background);
        mWindow->toolGreenPointer()->click();
        mWindow->toolArrowLeft()->click();
        mCanvas->mCanvasObjects[0]->Caption = QStringLiteral("Gate 1");
        mCanvas->mCanvasObjects[0]->rotation = 1.2;
        mCanvas->mCanvasObjects[0]->diffAngle = -0.5;
        mCanvas->mCanvasObjects[0]->Index = 12;
        mCanvas->MoveObject(mCanvas->mCanvasObjects[1], 70, 45);
        Globals::setGridSize(44);
        Globals::setGridHorzontal(3);
        Globals::setGridHorizMax(500);
        Globals::setShowGrid(true);
        Globals::setGateDivWidth(80);
        Globals::PointerSize = 60;
        dialogs().saveResults << path("course.cv_map");
        choose("FileSave");
        QVERIFY(!mWindow->dirty());

        struct Kept {
            QString type, caption;
            int64_t left, top, index;
            double rotation, diffAngle;
        };
        std::vector<Kept> kept;
        for (const auto &object : mCanvas->mCanvasObjects)
            kept.push_back({object->type, object->Caption, object->Left, object->Top, object->Index,
                            object->rotation, object->diffAngle});
        choose("FileNewMap");
        Globals::setGridSize(1);
        Globals::setShowGrid(false);
        dialogs().openResults << path("course.cv_map");

        choose("FileOpen");

        QCOMPARE(dialogs().openRequests.size(), 1);
        QVERIFY(testsupport::filterAdmits(dialogs().openRequests[0].filter, QStringLiteral("course.cv_map")));
        QVERIFY(dialogs().notices.isEmpty());
        QCOMPARE(mWindow->MapFile, path("course.cv_map"));
        QVERIFY(!mWindow->dirty());
        QCOMPARE(mCanvas->Backdrop().convertToFormat(QImage::Format_ARGB32), background);
        QCOMPARE(mCanvas->mCanvasObjects.size(), kept.size());
        for (size_t i = 0; i < kept.size(); ++i) {
            const CanvasObject &object = *mCanvas->mCanvasObjects[i];
            QCOMPARE(object.type, kept[i].type);
            QCOMPARE(object.Caption, kept[i].caption);
            QCOMPARE(object.Left, kept[i].left);
            QCOMPARE(object.Top, kept[i].top);
            QCOMPARE(object.Index, kept[i].index);
            QCOMPARE(object.rotation, kept[i].rotation);
            QCOMPARE(object.diffAngle, kept[i].diffAngle);
            QVERIFY(!object.Selected);
        }
        QCOMPARE(Globals::GridSize(), 44);
        QCOMPARE(Globals::GridHorzontal(), 3);
        QCOMPARE(Globals::GridHorizMax(), 500);
        QVERIFY(Globals::ShowGrid());
        QCOMPARE(Globals::GateDivWidth(), 80);
        QCOMPARE(Globals::PointerSize, 60);
    }

    void aCancelledOpenLeavesTheMapAsItWas_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("mapFile");
        QTest::newRow("changed, untitled") << true << QString();
        QTest::newRow("changed, bound") << true << "bound.cv_map";
        QTest::newRow("unchanged, bound") << false << "bound.cv_map";
    }
    void aCancelledOpenLeavesTheMapAsItWas()
    {
        QFETCH(bool, changed);
        QFETCH(QString, mapFile);
        mWindow->toolOrangeCone()->click();
        mCanvas->setBackdrop(pattern(20, 10, false));
        const QString bound = mapFile.isEmpty() ? QString() : mFolder->filePath(mapFile);
        mWindow->MapFile = bound;
        mWindow->setDirty(changed);
        dialogs().answers << Dialogs::Answer::No;

        choose("FileOpen");

        QCOMPARE(dialogs().openRequests.size(), 1);
        QCOMPARE(mWindow->MapFile, bound);
        QCOMPARE(mWindow->dirty(), changed);
        QCOMPARE(mCanvas->mCanvasObjects.size(), size_t(1));
        QVERIFY(mCanvas->hasBackdrop());
    }

    void tellsWhenAFileCannotBeOpened_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // empty: made by the test
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("mapKept");
        QTest::newRow("no such file") << "missing.cv_map" << QByteArray() << cannotRead << true;
        QTest::newRow("a folder") << "folder.cv_map" << QByteArray() << cannotRead << true;
        QTest::newRow("a pipe, which would never end") << "pipe.cv_map" << QByteArray() << cannotRead << true;
        QTest::newRow("larger than any map") << "huge.cv_map" << QByteArray() << cannotRead << true;
        QTest::newRow("not JSON") << "text.cv_map" << QByteArray("just some text\n") << cannotLoad << true;
        QTest::newRow("no background") << "empty.cv_map" << QByteArray("{\"objects\":\"{}\"}\n") << cannotLoad
                                       << false;
        QTest::newRow("background no picture")
            << "nopicture.cv_map" << QByteArray("{\"background\":\"bm90IGEgcGljdHVyZQ==\"}\n") << cannotLoad << false;
    }
    void tellsWhenAFileCannotBeOpened()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, notice);
        QFETCH(bool, mapKept);
        const QString chosen = mFolder->filePath(name);
        if (!content.isEmpty())
            writeFile(chosen, content);
        if (name == QLatin1String("folder.cv_map"))
            QVERIFY(QDir(mFolder->path()).mkdir(name));
        if (name == QLatin1String("pipe.cv_map"))
            QCOMPARE(::mkfifo(QFile::encodeName(chosen).constData(), 0600), 0);
        if (name == QLatin1String("huge.cv_map")) {
            QFile huge(chosen);
            QVERIFY(huge.open(QIODevice::WriteOnly));
            QVERIFY(huge.resize(MapFileCodec::largestMapFile + 1)); // sparse: takes no space
        }
        mWindow->toolOrangeCone()->click();
        mCanvas->setBackdrop(pattern(20, 10, false));
        mWindow->MapFile = path("previous.cv_map");
        mWindow->setDirty(false);
        dialogs().openResults << chosen;

        choose("FileOpen");

        QCOMPARE(dialogs().notices, QStringList{notice});
        // Untitled: a later save cannot overwrite the file that failed.
        QVERIFY(mWindow->MapFile.isEmpty());
        QCOMPARE(mCanvas->mCanvasObjects.size(), size_t(mapKept ? 1 : 0));
        QCOMPARE(mCanvas->hasBackdrop(), mapKept);
        QVERIFY(!mWindow->dirty());
    }

    void backgroundImageTakesAJpegOrPng_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("PNG") << QByteArray("PNG");
        QTest::newRow("JPEG") << QByteArray("JPEG");
    }
    void backgroundImageTakesAJpegOrPng()
    {
        QFETCH(QByteArray, format);
        const QImage picture = pattern(64, 48, false).convertToFormat(QImage::Format_RGB32);
        const QString file = path("site.img");
        QVERIFY(picture.save(file, format.constData()));
        mWindow->toolOrangeCone()->click();
        mWindow->MapFile = path("bound.cv_map");
        mWindow->setDirty(false);
        dialogs().openResults << file;

        choose("FileLoadImage");

        QCOMPARE(dialogs().openRequests.size(), 1);
        QCOMPARE(dialogs().openRequests[0].filter,
                 FileType::joinedFilter({FileTypeGroup1::Jpeg(), FileTypeGroup1::Png()}));
        QCOMPARE(mCanvas->Backdrop().size(), picture.size());
        if (format == "PNG")
            QCOMPARE(mCanvas->Backdrop().convertToFormat(QImage::Format_RGB32), picture);
        QVERIFY(mWindow->dirty());
        QCOMPARE(mCanvas->mCanvasObjects.size(), size_t(1));
        QCOMPARE(mWindow->MapFile, path("bound.cv_map"));
    }

    void backgroundImageChangesNothingWithoutAPicture_data()
    {
        QTest::addColumn<QString>("chosen"); // "": cancelled
        QTest::newRow("cancelled") << QString();
        QTest::newRow("not a picture") << "notes.png";
        QTest::newRow("no such file") << "gone.jpg";
        QTest::newRow("a pipe") << "pipe.png";
    }
    void backgroundImageChangesNothingWithoutAPicture()
    {
        QFETCH(QString, chosen);
        writeFile(path("notes.png"), "not a picture\n");
        if (!QFile::exists(path("pipe.png")))
            QCOMPARE(::mkfifo(QFile::encodeName(path("pipe.png")).constData(), 0600), 0);
        const QImage before = pattern(20, 10, false);
        mCanvas->setBackdrop(before);
        mWindow->setDirty(false);
        if (!chosen.isEmpty())
            dialogs().openResults << mFolder->filePath(chosen);

        choose("FileLoadImage");

        QCOMPARE(mCanvas->Backdrop(), before);
        QVERIFY(!mWindow->dirty());
        QVERIFY(dialogs().notices.isEmpty());
    }

    void helpTopicsOpensTheOnlineHelp()
    {
        QList<QUrl> opened;
        WebBrowser::setOpener([&opened](const QUrl &url) {
            opened << url;
            return true;
        });
        choose("HelpTopics");
        WebBrowser::setOpener([](const QUrl &) { return true; });
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].scheme(), QStringLiteral("https"));
        QVERIFY(!opened[0].host().isEmpty());
        QCOMPARE(opened[0].path(), QStringLiteral("/cvmap/index.htm"));
        QVERIFY(!mWindow->dirty());
    }
};

CVMAP_TEST(TestFileCommands)
#include "test_filecommands.moc"
