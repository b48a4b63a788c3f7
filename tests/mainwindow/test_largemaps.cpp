// Maps beyond the usual through the File menu: a caption far wider than any
// canvas opens, shows and saves back byte for byte, and the objects a map
// file brings share one scaled picture per type and size.

#include "pixels.h"
#include "scripteddialogs.h"
#include "testregistry.h"
#include "testsupport.h"
#include "watchdog.h"

#include "canvas/objectcontainercanvas.h"
#include "mainwindow/mainwindow.h"
#include "platform/picturereader.h"
#include "shell/globals.h"
#include "shell/mainmenubar.h"
#include "shell/pictures.h"

#include <QAction>
#include <QFile>
#include <QFontMetricsF>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <map>
#include <memory>

namespace {

void choose(const char *item)
{
    MainMenuBar::instance()->item(QString::fromUtf8(item))->trigger();
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QImage paper(int width, int height)
{
    return pixels::solid(width, height, Qt::white);
}

// Whether any pixel of area is dark, as text is.
bool inked(const QImage &picture, const QRect &area)
{
    return !pixels::bounds(picture, [](QRgb pixel) { return qGray(pixel) < 100; }, area).isNull();
}

} // namespace

class TestLargeMaps : public QObject
{
    Q_OBJECT

    MainWindow *mWindow = nullptr;
    ObjectContainerCanvas *mCanvas = nullptr;
    std::unique_ptr<QTemporaryDir> mFolder;

    ScriptedDialogs &dialogs() { return testsupport::dialogs(); }

    // Saves the map as a new file, starts a new map and opens the file.
    QByteArray saveAndOpenAgain(const QString &path)
    {
        mWindow->MapFile = path;
        if (!mWindow->SaveMapFile())
            return QByteArray();
        const QByteArray written = contents(path);
        choose("FileNewMap");
        dialogs().openResults << path;
        choose("FileOpen");
        return written;
    }

private slots:
    void init()
    {
        mFolder = std::make_unique<QTemporaryDir>();
        mWindow = testsupport::freshMainWindow();
        mCanvas = mWindow->DrawingCanvas();
    }

    void captionFarWiderThanTheCanvasOpensShowsAndSavesWhole()
    {
        // The map is read through the reader's read loops, which must end.
        const Watchdog watchdog;
        mCanvas->setBackdrop(paper(300, 200));
        mWindow->toolOrangeCone()->click();
        CanvasObjectRef cone = mCanvas->mCanvasObjects.back();
        cone->Left = 395;
        cone->Top = 250;
        // Over twenty million pixels wide, more than QPainter can place on
        // its own, with letters of every UTF-8 length.
        const QString caption =
            QStringLiteral("Keep left of gate 7, \u00e4\u00f6 \u2713 \U0001F6A7 then right. ").repeated(80000);
        cone->Caption = caption;
        const QString path = mFolder->filePath(QStringLiteral("long caption.cv_map"));
        const QByteArray written = saveAndOpenAgain(path);
        QVERIFY(!written.isEmpty());
        QVERIFY(dialogs().notices.isEmpty());
        QCOMPARE(mCanvas->mCanvasObjects.size(), size_t(1));
        cone = mCanvas->mCanvasObjects.back();
        QCOMPARE(cone->Caption, caption);

        // The caption runs under the cone across the whole canvas.
        const QImage shown = mCanvas->grab().toImage();
        const QFontMetricsF metrics(mCanvas->font());
        const double baseline = 250 + cone->Height() + metrics.height() + 2;
        const int top = int(baseline - metrics.ascent());
        for (int left : {5, 400, 780})
            QVERIFY2(inked(shown, QRect(left, top, 40, int(metrics.ascent()) + 2)), qPrintable(QString::number(left)));

        choose("FileSave");
        QVERIFY(dialogs().notices.isEmpty());
        QVERIFY(contents(path) == written);
    }

    // A background of exactly the largest size a map holds, 1 GiB of
    // decoded pixels, saves and opens again pixel for pixel; one row more
    // Save refuses, saying why, and writes nothing.  Both pictures lie on one
    // buffer, made at test time, so the pixels are held only once beside
    // the opened map's.
    void aBackgroundAtTheBoundSavesAndOpensAgain_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("saved");
        QTest::newRow("at the bound") << 16384 << true;
        QTest::newRow("one row past the bound") << 16385 << false;
    }
    void aBackgroundAtTheBoundSavesAndOpensAgain()
    {
        QFETCH(int, height);
        QFETCH(bool, saved);
        // The map is read through the reader's read loops, which must end;
        // writing and reading a gigabyte may take a while on a slow disk.
        const Watchdog watchdog(30);
        constexpr int width = 16384;
        QCOMPARE(qint64(width) * 16384 * 4, PictureReader::largestPicture);
        std::unique_ptr<quint32[]> pixels(new quint32[size_t(width) * size_t(height)]);
        for (int y = 0; y < height; ++y)
            std::fill_n(pixels.get() + size_t(y) * width, width, qRgb(y % 256, (y / 256) % 256, 90));
        const QImage picture(reinterpret_cast<const uchar *>(pixels.get()), width, height, width * 4,
                             QImage::Format_RGB32);
        mCanvas->setBackdrop(picture);
        mWindow->toolOrangeCone()->click();
        const QString path = mFolder->filePath(QStringLiteral("largest.cv_map"));

        const bool written = !saveAndOpenAgain(path).isEmpty();

        QCOMPARE(written, saved);
        if (!saved) {
            QCOMPARE(dialogs().notices,
                     QStringList{QStringLiteral("Unable to save the Map File. Data is corrupt, or you're trying to save "
                                                "a locked map file. The background picture is too large for a map "
                                                "file: a background may take at most 1024 MB of memory once decoded "
                                                "(about 268 megapixels).")});
            QVERIFY(!QFile::exists(path));
            mCanvas->setBackdrop(QImage());
            return;
        }
        QVERIFY(dialogs().notices.isEmpty());
        QCOMPARE(mWindow->MapFile, path);
        QCOMPARE(mCanvas->mCanvasObjects.size(), size_t(1));
        QVERIFY(mCanvas->Backdrop().constBits() != picture.constBits());
        QCOMPARE(mCanvas->Backdrop(), picture);
        mCanvas->setBackdrop(QImage());
    }

    void objectsOfAFileShareOnePicturePerTypeAndSize()
    {
        // The map is read through the reader's read loops, which must end.
        const Watchdog watchdog;
        mCanvas->setBackdrop(paper(300, 200));
        Globals::ConeSize = 60;
        Globals::PointerSize = 80;
        QToolButton *tools[] = {mWindow->toolOrangeCone(), mWindow->toolGreenCone(), mWindow->toolOrangePointer(),
                                mWindow->toolArrowLeft()};
        for (int i = 0; i < 12; ++i) {
            tools[i % 4]->click();
            mCanvas->mCanvasObjects.back()->Left = 20 * i;
            mCanvas->mCanvasObjects.back()->rotation = 0.1 * i;
        }
        QVERIFY(!saveAndOpenAgain(mFolder->filePath(QStringLiteral("course.cv_map"))).isEmpty());
        QCOMPARE(mCanvas->mCanvasObjects.size(), size_t(12));
        QCOMPARE(Globals::ConeSize, 60);

        std::map<QString, qint64> pictureOfType;
        for (const CanvasObjectRef &object : mCanvas->mCanvasObjects) {
            const qint64 picture = object->pix->picture().cacheKey();
            const auto [entry, first] = pictureOfType.emplace(object->type, picture);
            QCOMPARE(picture, entry->second);
        }
        QCOMPARE(pictureOfType.size(), size_t(4));
        const QImage &cone = Pictures::Cone_Top();
        QCOMPARE(mCanvas->mCanvasObjects[0]->pix->picture(),
                 ObjectContainerCanvas::ResizePicture(cone, cone.width() * 6 / 10, cone.height() * 6 / 10));

        // Each keeps a shape of its own, turned by its own rotation.
        mCanvas->grab();
        QVERIFY(mCanvas->mCanvasObjects[0]->pix != mCanvas->mCanvasObjects[4]->pix);
        QCOMPARE(mCanvas->mCanvasObjects[4]->pix->rotation, mCanvas->mCanvasObjects[4]->rotation);
    }
};

CVMAP_TEST(TestLargeMaps)
#include "test_largemaps.moc"
