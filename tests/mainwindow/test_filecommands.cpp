// New Map, Open, Background Image and Help Topics from the menus.

#include "scripteddialogs.h"
#include "testregistry.h"
#include "testsupport.h"
#include "watchdog.h"

#include "canvas/objectcontainercanvas.h"
#include "mainwindow/mainwindow.h"
#include "mapfile/base64.h"
#include "mapfile/mapfilereader.h"
#include "mapfile/mapfiletext.h"
#include "mapfile/mapfilewriter.h"
#include "platform/webbrowser.h"
#include "shell/filetypegroup1.h"
#include "shell/globals.h"
#include "shell/mainmenubar.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <optional>

#include <sys/stat.h>
#include <QToolButton>

namespace {

// The tests compare these messages whole with the recorded notices, so a change of wording in the
// editor has to be made here as well.
const QString cannotRead =
    QStringLiteral("Unable to read the Map File. It cannot be opened, or it is too large to be a map file.");
const QString cannotLoad = QStringLiteral("Unable to open the Map File. Data is corrupt, or it is not a map file.");
// Shared ending of both too-large messages. Constants of one source file are initialised from top
// to bottom, so this one must stay above the two that append it. At four bytes a pixel, 1024 MB is
// 268,435,456 pixels, or 16384 x 16384.
const QString sizeLimit =
    QStringLiteral("a background may take at most 1024 MB of memory once decoded (about 268 megapixels)");
const QString backgroundTooLarge =
    QStringLiteral("Unable to open the Map File. Its background picture is too large: ") + sizeLimit + ".";
const QString backgroundNotDecoded =
    QStringLiteral("Unable to open the Map File. Its background picture cannot be decoded.");
const QString pictureTooLarge =
    QStringLiteral("Unable to use the picture as the background. It is too large: ") + sizeLimit + ".";
const QString pictureNotDecoded =
    QStringLiteral("Unable to use the picture as the background. It cannot be decoded as a JPEG or PNG picture.");

// The widest photo the bound must take: 100 megapixels.
constexpr int photoWidth = 12240;
// 12240 x 8160 is 99,878,400 pixels, which at four bytes each takes about 381 MB, well below the
// bound.
constexpr int photoHeight = 8160;

// Triggers the menu action of that name. A command may ask for a file or an answer while it runs,
// so a test must queue its scripted replies before calling this. The name must be one the menu bar
// knows, as the action is used unchecked.
void choose(const char *item)
{
    MainMenuBar::instance()->item(QString::fromUtf8(item))->trigger();
}

// Makes a picture whose red follows x and whose green follows y, so that a shift or a swap of the
// axes shows in a comparison. With transparency, every third column takes its alpha from x: pixel
// (60, 10) gets red 300 % 256 = 44, green 30, blue 77 and alpha 60, while column 61 stays opaque.
QImage pattern(int width, int height, bool transparent)
{
    // This format keeps colours unmultiplied by alpha, so even a pixel of alpha 0 holds its exact
    // colour for a later comparison. The constructor leaves the pixels uninitialised; the loops
    // set each one.
    QImage picture(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgba(x * 5 % 256, y * 3 % 256, 77, transparent && x % 3 == 0 ? x % 256 : 255));
    return picture;
}

void writeFile(const QString &path, const QByteArray &content)
{
    // The file is closed, and so flushed, when this object goes out of scope, so the content is
    // complete before a command reads it. Empty content still creates a file of zero bytes.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The headers of a BMP file (file header, 40-byte info header) that claims
// width x height pixels of the given depth and holds none of them.
QByteArray bmpHeaderOnly(int width, int height, int bits)
{
    // 14 bytes of file header and 40 of info header. Fields not set below stay zero, among them
    // the compression field, where zero means plain pixels.
    QByteArray bytes(54, '\0');
    char *at = bytes.data();
    at[0] = 'B';
    at[1] = 'M';
    qToLittleEndian<quint32>(54, at + 2);
    // The pixels are said to start at byte 54, exactly where the data ends, so a decoder that
    // accepts the size finds none to read.
    qToLittleEndian<quint32>(54, at + 10);
    qToLittleEndian<quint32>(40, at + 14);
    // Both sides are signed 32-bit fields, so 2147483647 is the largest value they can state. A
    // positive height means rows stored from the bottom up.
    qToLittleEndian<qint32>(width, at + 18);
    qToLittleEndian<qint32>(height, at + 22);
    qToLittleEndian<quint16>(1, at + 26);
    qToLittleEndian<quint16>(quint16(bits), at + 28);
    return bytes;
}

// The checksum PNG uses, worked out bit by bit from the lowest bit: it starts with all ones and is
// inverted at the end. The text 123456789 gives 0xcbf43926, a handy check after a change.
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffff;
    for (const char c : bytes) {
        // Where char is signed, a byte such as 0x89 would widen to 0xffffff89 and disturb the
        // upper 24 bits too; the cast keeps it to the low eight.
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? (crc >> 1) ^ 0xedb88320 : crc >> 1;
    }
    return ~crc;
}

// A PNG chunk: length, type, data and checksum.
QByteArray pngChunk(const char *type, const QByteArray &data)
{
    // The checksum covers the type and the data but not the length field, and the length counts
    // the data alone: for the 13 bytes of IHDR it is 00 00 00 0d.
    const QByteArray body = QByteArray(type) + data;
    QByteArray length(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), length.data());
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(crc32(body), crc.data());
    return length + body + crc;
}

// A PNG file claiming width x height pixels of 8-bit RGBA whose pixel data
// breaks off after a few bytes.
QByteArray pngCutShort(int width, int height)
{
    // Four bytes of width, four of height, then five single bytes. The last three, for
    // compression, filter and interlacing, stay zero, the standard methods without interlacing.
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(width), header.data());
    qToBigEndian<quint32>(quint32(height), header.data() + 4);
    header[8] = 8; // bits a channel
    header[9] = 6; // RGBA
    // qCompress puts a four-byte length of its own before the zlib stream, which PNG does not
    // have, so it is dropped. Only the first 40 bytes of the stream are kept. The chunk checksum
    // is worked out afterwards over these bytes, so it matches and the broken stream is what stops
    // the decoder.
    const QByteArray pixels = qCompress(QByteArray(100000, '\0')).mid(4).left(40);
    // The P after 89 is no hexadecimal digit, so the escape ends there and the signature comes to
    // its eight bytes. No closing IEND chunk follows.
    return QByteArray("\x89PNG\r\n\x1a\n") + pngChunk("IHDR", header) + pngChunk("IDAT", pixels);
}

// A map file around background bytes, with no objects.
QByteArray mapAround(const QByteArray &background)
{
    // The separator passed to the encoder is the four characters of two JSON escapes, as a raw
    // line break is not allowed inside a JSON string. The objects value is itself a string that
    // holds JSON text.
    return "{\"objects\":\"{}\",\"background\":\"" + QByteArray::fromStdString(Base64::encode(background, "\\r\\n"))
        + "\"}\n";
}

// A photo of 100 megapixels, one colour but for its four corners.
QImage hundredMegapixels()
{
    // Filled before the corners are set, since a new QImage starts with undefined pixels. The
    // corner colours differ, so a mirrored or cropped picture can be told apart, and the plain
    // middle keeps its colour when scaled down.
    QImage picture(photoWidth, photoHeight, QImage::Format_RGB32);
    picture.fill(qRgb(40, 90, 160));
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(photoWidth - 1, 0, qRgb(0, 255, 0));
    picture.setPixel(0, photoHeight - 1, qRgb(0, 0, 255));
    picture.setPixel(photoWidth - 1, photoHeight - 1, qRgb(255, 255, 255));
    return picture;
}

} // namespace

// Each test prepares the window and canvas, queues what the dialogs are to return, triggers one or
// more menu commands and then checks the state and the recorded dialogs. Qt Test runs init and
// cleanup around every row of a test, and feeds a test from the slot of the same name ending in
// _data.
class TestFileCommands : public QObject
{
    Q_OBJECT

    MainWindow *mWindow = nullptr;
    // Belongs to the window of the current row and is fetched anew with it in init.
    ObjectContainerCanvas *mCanvas = nullptr;
    // Holds the files of the current row. The folder is deleted with them when init puts a new one
    // in its place, or with the test object.
    std::unique_ptr<QTemporaryDir> mFolder;

    // Most tests read a file: a map through the reader's read loops, a pipe
    // that would never end, a file whose end a loop could miss.
    std::optional<Watchdog> mWatchdog;

    ScriptedDialogs &dialogs() { return testsupport::dialogs(); }
    // Only builds the name inside the folder; it creates no file.
    QString path(const char *name) const { return mFolder->filePath(QString::fromUtf8(name)); }

private slots:
    void init()
    {
        // Started before the rest of the setup, so that a hang while the window is made is covered
        // as well.
        mWatchdog.emplace();
        mFolder = std::make_unique<QTemporaryDir>();
        mWindow = testsupport::freshMainWindow();
        mCanvas = mWindow->DrawingCanvas();
    }
    // Qt Test also calls this after a failed check, so the watch ends with each row and does not
    // run on into the next.
    void cleanup() { mWatchdog.reset(); }

    // New Map removes the objects, the background and the bound file, and sets the three object
    // sizes back to 100, while the grid, gate and slalom settings and the copied object stay.
    void newMapEmptiesTheMapAndKeepsTheCourseSettings()
    {
        mWindow->toolOrangeCone()->click();
        choose("EditCopy");
        const CanvasObjectRef copied = mWindow->copySelection;
        mCanvas->setBackdrop(pattern(20, 10, false));
        mWindow->MapFile = path("bound.cv_map");
        // These four must come through unchanged; the three sizes after them are set away from 100
        // so that their return to it can be seen.
        Globals::setGridSize(33);
        Globals::setGateDivWidth(120);
        Globals::setGateWidth(9);
        Globals::setSlalomWidth(40);
        Globals::ConeSize = 20;
        Globals::PointerSize = 30;
        Globals::DirectionalSize = 40;
        // With nothing unsaved, New Map has no reason to ask, which the check for questions below
        // relies on.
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
        // Caption, angles and index are set directly to values that a mix-up would show: the index
        // 12 differs from the position 0, and the two angles differ in sign.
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

        // Plain copies of the values, taken while the objects are still on the canvas. New Map
        // empties it before the comparison, so the canvas could not serve as the reference.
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
        // New Map keeps the grid settings, so without this the checks for 44 and a visible grid
        // would pass even if Open read neither from the file.
        Globals::setGridSize(1);
        Globals::setShowGrid(false);
        dialogs().openResults << path("course.cv_map");

        choose("FileOpen");

        QCOMPARE(dialogs().openRequests.size(), 1);
        QVERIFY(testsupport::filterAdmits(dialogs().openRequests[0].filter, QStringLiteral("course.cv_map")));
        QVERIFY(dialogs().notices.isEmpty());
        QCOMPARE(mWindow->MapFile, path("course.cv_map"));
        QVERIFY(!mWindow->dirty());
        // The loaded picture may come in another pixel format, so it is brought to that of the
        // original before the exact comparison, alpha included.
        QCOMPARE(mCanvas->Backdrop().convertToFormat(QImage::Format_ARGB32), background);
        // A failed comparison leaves the test here, so the loop below indexes both lists within
        // their bounds.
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
        // Meets a question about unsaved changes in the rows that have them. Nothing is queued for
        // the open dialog itself, which counts as cancelling it.
        dialogs().answers << Dialogs::Answer::No;

        choose("FileOpen");

        QCOMPARE(dialogs().openRequests.size(), 1);
        QCOMPARE(mWindow->MapFile, bound);
        // Saying No to saving must not clear the mark of unsaved changes when no other map is
        // opened after all.
        QCOMPARE(mWindow->dirty(), changed);
        QCOMPARE(mCanvas->mCanvasObjects.size(), size_t(1));
        QVERIFY(mCanvas->hasBackdrop());
    }

    void tellsWhenAFileCannotBeOpened_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // empty: made by the test
        QTest::addColumn<QString>("notice");
        // Whether the map on screen survives. Files refused as unreadable or as no valid map leave
        // it alone, while trouble with the background comes after it has been emptied. The notice
        // does not decide this: the row without a background shares its text with rows that keep
        // the map.
        QTest::addColumn<bool>("mapKept");
        QTest::newRow("no such file") << "missing.cv_map" << QByteArray() << cannotRead << true;
        QTest::newRow("a folder") << "folder.cv_map" << QByteArray() << cannotRead << true;
        QTest::newRow("a pipe, which would never end") << "pipe.cv_map" << QByteArray() << cannotRead << true;
        QTest::newRow("larger than any map") << "huge.cv_map" << QByteArray() << cannotRead << true;
        QTest::newRow("not JSON") << "text.cv_map" << QByteArray("just some text\n") << cannotLoad << true;
        QTest::newRow("an empty file") << "nothing.cv_map" << QByteArray() << cannotLoad << true;
        // The JSON parser would end the text at the NUL and open the map
        // before it, which the next save would put in the file's place.
        const QByteArray map = MapFileText::mapFileBytes(QStringLiteral("{}"), pattern(4, 3, false), MapSettings());
        // The explicit length of 4 takes in the NUL, the two braces and the line break; without it
        // the text would end at its first byte.
        QTest::newRow("a map, a NUL and more") << "nul.cv_map" << map + QByteArray("\0{}\n", 4) << cannotLoad << true;
        // Padded to exactly the largest size allowed, so it passes the size check and has to fail
        // on its content. One byte more is the case of the huge file above.
        QTest::newRow("a map and zeros up to the largest map file") << "zeros.cv_map" << map << cannotLoad << true;
        QTest::newRow("no background") << "empty.cv_map" << QByteArray("{\"objects\":\"{}\"}\n") << cannotLoad
                                       << false;
        QTest::newRow("background no picture")
            << "nopicture.cv_map" << QByteArray("{\"background\":\"bm90IGEgcGljdHVyZQ==\"}\n") << backgroundNotDecoded
            << false;
        // The image reader makes no picture of a PNG cut short (a BMP cut
        // short opens, its missing rows black).
        QTest::newRow("background a PNG cut short") << "cutpng.cv_map" << mapAround(pngCutShort(40, 30))
                                                    << backgroundNotDecoded << false;
    }
    void tellsWhenAFileCannotBeOpened()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, notice);
        QFETCH(bool, mapKept);
        const QString chosen = mFolder->filePath(name);
        // Empty content marks the rows whose file is missing or made further down, so the row that
        // really wants an empty file is picked out by name.
        if (!content.isEmpty() || name == QLatin1String("nothing.cv_map"))
            writeFile(chosen, content);
        if (name == QLatin1String("folder.cv_map"))
            QVERIFY(QDir(mFolder->path()).mkdir(name));
        // Opening a pipe for reading blocks until someone writes to it, and no one does here. The
        // reader has to refuse it without waiting, or the watchdog steps in.
        if (name == QLatin1String("pipe.cv_map"))
            QCOMPARE(::mkfifo(QFile::encodeName(chosen).constData(), 0600), 0);
        if (name == QLatin1String("zeros.cv_map")) {
            QFile zeros(chosen);
            // Opened for reading too because WriteOnly alone would truncate the file and lose the
            // map just written; resize then appends zeros behind it.
            QVERIFY(zeros.open(QIODevice::ReadWrite));
            QVERIFY(zeros.resize(MapFileReader::largestMapFile)); // sparse: takes no space
        }
        if (name == QLatin1String("huge.cv_map")) {
            QFile huge(chosen);
            QVERIFY(huge.open(QIODevice::WriteOnly));
            QVERIFY(huge.resize(MapFileReader::largestMapFile + 1)); // sparse: takes no space
        }
        // One cone and a background stand for the previous map, so the object count afterwards, 1
        // or 0, tells whether it was kept.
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
        // The format is named because the extension img tells neither Qt nor the command what the
        // file holds, so the command has to go by the content.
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
        // JPEG loses detail, so for that format only the size can be compared.
        if (format == "PNG")
            QCOMPARE(mCanvas->Backdrop().convertToFormat(QImage::Format_RGB32), picture);
        // A new background is an unsaved change to the same map: the object and the bound file
        // stay.
        QVERIFY(mWindow->dirty());
        QCOMPARE(mCanvas->mCanvasObjects.size(), size_t(1));
        QCOMPARE(mWindow->MapFile, path("bound.cv_map"));
    }

    void backgroundImageChangesNothingWithoutAPicture_data()
    {
        QTest::addColumn<QString>("chosen"); // "": cancelled
        QTest::newRow("cancelled") << QString();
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
        // For a cancelled dialog the queue is simply left empty.
        if (!chosen.isEmpty())
            dialogs().openResults << mFolder->filePath(chosen);

        choose("FileLoadImage");

        QCOMPARE(mCanvas->Backdrop(), before);
        QVERIFY(!mWindow->dirty());
        // A missing file or a pipe is passed over without a word, whereas a readable file that is
        // no picture brings a notice, as the rows around the bound show.
        QVERIFY(dialogs().notices.isEmpty());
    }

    // Pictures around the bound on decoded pixels, on Open (as a map's
    // background) and on Background Image; "just under" lacks its pixels,
    // so that it passes the bound without taking the memory.
    void picturesAroundTheBound_data()
    {
        QTest::addColumn<QString>("command");
        // A small code that the test splits at spaces: bmp with width, height and bits, png with
        // width and height, or the single words text and photo.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("notice"); // empty: the picture is used
        // 16384 x 16384 x 4 is 1,073,741,824 bytes, exactly 1024 MB, and still allowed. The
        // expected notice is therefore about decoding and not about size.
        QTest::newRow("Open, just under the bound, its pixels missing")
            << "FileOpen" << "bmp 16384 16384 32" << backgroundNotDecoded;
        // One more row adds 65,536 bytes, which is enough to be refused.
        QTest::newRow("Open, just over the bound") << "FileOpen" << "bmp 16384 16385 32" << backgroundTooLarge;
        // At three bytes a pixel this would be 805,355,520 bytes and fit, so the row pins down
        // that four bytes are counted whatever the depth in the file.
        QTest::newRow("Open, just over the bound in 24 bits") << "FileOpen" << "bmp 16384 16385 24" << backgroundTooLarge;
        QTest::newRow("Open, far beyond the bound") << "FileOpen" << "bmp 60000 60000 24" << backgroundTooLarge;
        // Sides whose product of bytes is past any 64-bit count.
        QTest::newRow("Open, the largest sides a header holds")
            << "FileOpen" << "bmp 2147483647 2147483647 32" << backgroundTooLarge;
        QTest::newRow("Open, 100 megapixels, as saved") << "FileOpen" << "photo" << QString();
        QTest::newRow("Background Image, just under the bound, its pixels missing")
            << "FileLoadImage" << "png 16384 16384" << pictureNotDecoded;
        QTest::newRow("Background Image, just over the bound") << "FileLoadImage" << "png 16384 16385" << pictureTooLarge;
        QTest::newRow("Background Image, not a picture") << "FileLoadImage" << "text" << pictureNotDecoded;
        QTest::newRow("Background Image, 100 megapixels") << "FileLoadImage" << "photo" << QString();
    }
    void picturesAroundTheBound()
    {
        QFETCH(QString, command);
        QFETCH(QString, kind);
        QFETCH(QString, notice);
        const bool open = command == QLatin1String("FileOpen");
        const QStringList words = kind.split(' ');
        const QString chosen = path(open ? "site.cv_map" : "site.img");
        if (words[0] == QLatin1String("bmp"))
            writeFile(chosen, mapAround(bmpHeaderOnly(words[1].toInt(), words[2].toInt(), words[3].toInt())));
        if (words[0] == QLatin1String("png"))
            writeFile(chosen, pngCutShort(words[1].toInt(), words[2].toInt()));
        if (words[0] == QLatin1String("text"))
            writeFile(chosen, "not a picture\n");
        if (words[0] == QLatin1String("photo")) {
            if (open) {
                // Saved by the editor itself.
                mCanvas->setBackdrop(hundredMegapixels());
                mWindow->toolOrangeCone()->click();
                dialogs().saveResults << chosen;
                choose("FileSave");
                QVERIFY(dialogs().notices.isEmpty());
                QVERIFY(!mWindow->dirty());
                // Clears the canvas, so that the cone and the photo found after Open can only come
                // from the saved file.
                choose("FileNewMap");
            } else {
                QVERIFY(hundredMegapixels().save(chosen, "JPEG"));
            }
        }
        // A small background that tells the two failures apart: Open removes it, Background Image
        // leaves it in place.
        const QImage before = pattern(20, 10, false);
        mCanvas->setBackdrop(before);
        mWindow->setDirty(false);
        dialogs().openResults << chosen;

        choose(qPrintable(command));

        QCOMPARE(dialogs().notices, notice.isEmpty() ? QStringList() : QStringList{notice});
        if (notice.isEmpty()) {
            const QImage &background = mCanvas->Backdrop();
            QCOMPARE(background.size(), QSize(photoWidth, photoHeight));
            // A map just opened matches its file, while a background just chosen is a change still
            // to be saved.
            QCOMPARE(mWindow->dirty(), !open);
            if (open) {
                QCOMPARE(mCanvas->mCanvasObjects.size(), size_t(1));
                QCOMPARE(background.pixel(0, 0), qRgb(255, 0, 0));
                QCOMPARE(background.pixel(photoWidth - 1, photoHeight - 1), qRgb(255, 255, 255));
                QCOMPARE(background.pixel(photoWidth / 2, photoHeight / 2), qRgb(40, 90, 160));
            }
            // And it paints.
            QImage shown(mCanvas->size(), QImage::Format_RGB32);
            mCanvas->render(&shown);
            // Scaling and JPEG may shift the colour a little, so blue may lie from 153 to 167. The
            // earlier background, with blue 77, and an unpainted black or white area all fall
            // outside that range.
            QVERIFY(qAbs(qBlue(shown.pixel(shown.width() / 2, shown.height() / 2)) - 160) < 8);
        } else if (open) {
            // Emptied, as after any map whose background cannot be read,
            // and untitled.
            QVERIFY(!mCanvas->hasBackdrop());
            QVERIFY(mWindow->MapFile.isEmpty());
        } else {
            QCOMPARE(mCanvas->Backdrop(), before);
            QVERIFY(!mWindow->dirty());
        }
    }

    // No limit on the number of objects: every one a file holds is read,
    // and saved back.
    void opensAndSavesTenThousandAndFiftyObjects()
    {
        // Caption and index carry the object's number, and odd numbers are markers. The last one,
        // 10049, is thus a marker named gate 10049, which the end of the test looks for.
        std::vector<MapObjectData> objects;
        for (int i = 0; i < 10050; ++i)
            objects.push_back({i, QStringLiteral("gate %1").arg(i), 0, i % 700, i % 500,
                               i % 2 ? QStringLiteral("marker") : QStringLiteral("cone"), 0});
        MapSettings settings;
        settings.ConeSize = settings.PointerSize = settings.DirectionalSize = 100;
        writeFile(path("many.cv_map"),
                  MapFileText::mapFileBytes(QString::fromStdString(MapFileWriter::objectListText(objects)),
                                             pattern(30, 20, false), settings));
        dialogs().openResults << path("many.cv_map");
        choose("FileOpen");
        QCOMPARE(mCanvas->mCanvasObjects.size(), size_t(10050));

        mWindow->setDirty(true);
        dialogs().saveResults << path("again.cv_map");
        // Without a bound file, Save asks for a name and takes again.cv_map from the queue,
        // leaving the first file as it was.
        mWindow->MapFile.clear();
        choose("FileSave");
        choose("FileNewMap");
        dialogs().openResults << path("again.cv_map");
        choose("FileOpen");

        QVERIFY(dialogs().notices.isEmpty());
        QCOMPARE(mCanvas->mCanvasObjects.size(), size_t(10050));
        // Checking the last object as well as the count shows that the order held through both
        // files and nothing was cut off at the end.
        const CanvasObject &last = *mCanvas->mCanvasObjects.back();
        QCOMPARE(last.Caption, QStringLiteral("gate 10049"));
        QCOMPARE(last.Index, int64_t(10049));
        QCOMPARE(last.type, QStringLiteral("marker"));
    }

    void helpTopicsOpensTheOnlineHelp()
    {
        QList<QUrl> opened;
        // Records the address in place of launching a browser. The function refers to a local
        // list, so it must not stay installed after this test returns.
        WebBrowser::setOpener([&opened](const QUrl &url) {
            opened << url;
            return true;
        });
        choose("HelpTopics");
        // Replaced before the first check, because a failed check returns at once and would leave
        // the opener pointing at a list that is gone.
        WebBrowser::setOpener([](const QUrl &) { return true; });
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].scheme(), QStringLiteral("https"));
        // The host is left open and only has to be present; the scheme and the path are fixed.
        QVERIFY(!opened[0].host().isEmpty());
        QCOMPARE(opened[0].path(), QStringLiteral("/cvmap/index.htm"));
        QVERIFY(!mWindow->dirty());
    }
};

// The class uses Q_OBJECT inside a source file, so the output of moc is included below it, where
// the class is already defined.
CVMAP_TEST(TestFileCommands)
#include "test_filecommands.moc"
