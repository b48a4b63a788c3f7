// Export to JPG: the background with each object's picture cut to its box,
// the captions at the export's own baseline, and the title line; the map
// itself is left exactly as it was.

#include "failingcalls.h"
#include "failingwrites.h"
#include "fullfilesystem.h"
#include "pixels.h"
#include "rerun.h"
#include "scripteddialogs.h"
#include "testregistry.h"
#include "testsupport.h"

#include "canvas/objectcontainercanvas.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/mapexport.h"
#include "shell/app.h"
#include "shell/filetypegroup1.h"
#include "shell/mainmenubar.h"

#include <QAction>
#include <QDir>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

// Light enough to stay above the threshold of 200 in inkIn(), so bare background never counts as
// text.
const QRgb paper = qRgb(230, 230, 230);

// Every pixel is the paper colour, so a pixel that differs was drawn by the export.
QImage plainBackground(int width = 400, int height = 160)
{
    return pixels::solid(width, height, paper);
}

// The box is as large as the picture, 40 by 40, so an unturned object fills it exactly: placed at
// left 50, it covers columns 50 to 89.
MapExport::Object solidObject(QColor colour, int64_t left, int64_t top, const QString &caption = QString())
{
    QImage picture(40, 40, QImage::Format_ARGB32_Premultiplied);
    picture.fill(colour);
    MapExport::Object object;
    object.shape.setPicture(picture);
    object.shape.X = 20;
    object.shape.Y = 20;
    object.Left = left;
    object.Top = top;
    object.Width = 40;
    object.Height = 40;
    object.Caption = caption;
    return object;
}

// The smallest rectangle holding every pixel of area that text darkened:
// grey or black, where paper and the coloured test pictures are not.
QRect inkIn(const QImage &picture, const QRect &area)
{
    // Judges a pixel by its brightest channel. Paper gives 230 and pure red 255, so neither is
    // ink; a glyph edge halfway between black and paper gives about 115 and is. With no such pixel
    // the rectangle is null, which the callers test for.
    return pixels::bounds(picture, [](QRgb p) { return std::max({qRed(p), qGreen(p), qBlue(p)}) < 200; }, area);
}

// Where text drawn with its left end at x on baseline y puts its ink.
QRect expectedInk(const QFont &font, const QString &text, double x, double y)
{
    // The tight rectangle is measured from the baseline origin, so moving it by x and y puts it on
    // the picture; toAlignedRect() then rounds outwards to whole pixels.
    return QFontMetricsF(font).tightBoundingRect(text).translated(x, y).toAlignedRect();
}

// Allows two pixels sideways and one up or down. The sideways start of a caption is fractional,
// while the baseline is what these tests mean to pin down.
void verifyNear(const QRect &actual, const QRect &expected)
{
    // A null rectangle has coordinates too, so missing text is told apart before the edges are
    // compared.
    QVERIFY2(!actual.isNull(), "no ink found");
    // Antialiased edges may fall either side of the threshold.
    QVERIFY2(std::abs(actual.left() - expected.left()) <= 2 && std::abs(actual.right() - expected.right()) <= 2
                 && std::abs(actual.top() - expected.top()) <= 1
                 && std::abs(actual.bottom() - expected.bottom()) <= 1,
             qPrintable(QStringLiteral("ink %1,%2 %3x%4, expected %5,%6 %7x%8")
                            .arg(actual.x()).arg(actual.y()).arg(actual.width()).arg(actual.height())
                            .arg(expected.x()).arg(expected.y()).arg(expected.width()).arg(expected.height())));
}

// Rebuilds the font the export draws with, for measuring expected positions. It must follow
// MapExport in hinting, weight and size, or the expected positions drift from the drawn ones.
QFont exportFont(bool title)
{
    // The export measures at the default picture resolution.
    QImage reference(1, 1, QImage::Format_RGB32);
    // A painter on an image hands out a font for that image's resolution and not the screen's,
    // which is why a picture of one pixel is enough.
    QPainter g(&reference);
    QFont font = g.font();
    // Hinting changes glyph widths, so a different preference here would shift every centred
    // caption.
    font.setHintingPreference(MapExport::hinting);
    font.setBold(title);
    if (title)
        font.setPointSize(12);
    return font;
}

} // namespace

// Some tests call MapExport::compose() directly and check pixels; others run the whole command
// through a window and scripted dialogs and check the file, the notices and the map. The class has
// no members, so what tests share is the window and the dialogs of testsupport.
class TestExport : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this after every test function and every data row, not just after the class, so
    // queued answers and recorded notices do not reach the next row.
    void cleanup() { testsupport::resetBetweenClasses(); }

    void composesObjectCaptionAndTitle()
    {
        const QImage background = plainBackground();
        // QImage shares its pixels between copies. copy() forces a buffer of its own, so a write
        // into the background's pixels would show in the comparison below.
        const QImage untouched = background.copy();
        const QString caption = QStringLiteral("Gate");
        const MapExport::Object object = solidObject(Qt::red, 50, 30, caption);

        const QImage composed = MapExport::compose(background, {object}, QStringLiteral("1.1.0"));

        QCOMPARE(composed.size(), background.size());
        QCOMPARE(background, untouched);
        // The box at 50, 30 covers columns 50 to 89 and rows 30 to 69. The points are its centre,
        // its first and last pixel, and the nearest columns outside on either side.
        QCOMPARE(composed.pixel(70, 50), qRgb(255, 0, 0));
        QCOMPARE(composed.pixel(50, 30), qRgb(255, 0, 0));
        QCOMPARE(composed.pixel(89, 69), qRgb(255, 0, 0));
        QCOMPARE(composed.pixel(49, 50), paper);
        QCOMPARE(composed.pixel(90, 50), paper);

        // The caption centred under the box, its baseline at the box's
        // bottom + the line height - 2, its left end at a fractional x.
        const QFont font = exportFont(false);
        const QFontMetricsF metrics(font);
        // Half the advance is set against half the box width of 40. An advance of 30 gives 50 -
        // (15 - 20) = 55, so the text runs from 55 to 85 around the box's centre at 70; an advance
        // of 60 gives 40 and sticks out evenly on both sides.
        const double x = 50 - (metrics.horizontalAdvance(caption) / 2 - 20);
        const double baseline = 30 + 40 + metrics.height() - 2;
        // Rows 70 to 109 lie between the box and the title's band, which starts at 115, so neither
        // text is measured with the other.
        verifyNear(inkIn(composed, QRect(0, 70, 400, 40)), expectedInk(font, caption, x, baseline));

        // The title: bold, 12 points, 14 pixels in, baseline 18 above the
        // bottom edge.
        const QString title = QStringLiteral("Corvatel Map Tool v 1.1.0");
        QCOMPARE(MapExport::title(QStringLiteral("1.1.0")), title);
        // The background is 160 high, which puts the baseline at 142.
        verifyNear(inkIn(composed, QRect(0, 115, 400, 45)), expectedInk(exportFont(true), title, 14, 160 - 18));
    }

    void titleStandsAboveTheBottomOfAnyBackground()
    {
        // Another height shows that the title is placed from the bottom edge: the baseline moves
        // to 482. Without objects the title is the only ink, so the whole picture can be searched.
        const QImage composed = MapExport::compose(plainBackground(300, 500), {}, QStringLiteral("2.0"));
        const QString title = QStringLiteral("Corvatel Map Tool v 2.0");
        verifyNear(inkIn(composed, QRect(0, 0, 300, 500)), expectedInk(exportFont(true), title, 14, 500 - 18));
    }

    void cutsATurnedPictureToItsBox()
    {
        MapExport::Object object = solidObject(Qt::blue, 100, 40);
        object.shape.rotation = M_PI / 4; // its corners reach 8 pixels past the box's sides
        const QImage composed = MapExport::compose(plainBackground(), {object}, QString());
        QCOMPARE(composed.pixel(120, 60), qRgb(0, 0, 255));
        // The box covers columns 100 to 139 and rows 40 to 79. Turned by 45 degrees, the corners
        // would reach about 28 pixels from the centre at 120, 60. This point and the next two lie
        // about 23 away, inside the turned square but outside the box, so they are paper only if
        // the picture is cut.
        QCOMPARE(composed.pixel(97, 60), paper);
        QCOMPARE(composed.pixel(143, 60), paper);
        QCOMPARE(composed.pixel(120, 37), paper);
    }

    void drawsEachObjectThenItsCaptionInListOrder()
    {
        // This box ends at row 49, so its caption falls into rows 50 to 89, which the second
        // object covers completely.
        const MapExport::Object below = solidObject(Qt::red, 50, 10, QStringLiteral("Covered"));
        // Placed over the first one's caption.
        const MapExport::Object above = solidObject(Qt::green, 50, 50);
        const QImage composed = MapExport::compose(plainBackground(), {below, above}, QString());
        // Pure green is not ink to inkIn(), so any ink here would be the first caption lying over
        // the second object, as it would if the captions were all drawn in a last pass.
        QVERIFY(inkIn(composed, QRect(50, 50, 40, 40)).isNull());
        QCOMPARE(composed.pixel(60, 60), qRgb(0, 255, 0));
    }

    // A caption looks as drawText draws it wherever the picture shows it,
    // also one far wider than the picture, of which only the stretch on the
    // picture is shaped.
    void captionLooksAsDrawTextDrawsIt_data()
    {
        QTest::addColumn<QString>("caption");
        // In such pairs the distance between letters depends on both of them, so text put together
        // from separately placed letters would come out differently.
        QTest::newRow("kerned pairs") << QStringLiteral("AVAV To Wa");
        QTest::newRow("wider than the picture") << QStringLiteral("slalom ").repeated(150);
        // 20000 characters, against 1050 in the row above.
        QTest::newRow("longer than is shaped whole") << QStringLiteral("0123456789").repeated(2000);
    }
    void captionLooksAsDrawTextDrawsIt()
    {
        QFETCH(QString, caption);
        const QImage background = plainBackground();
        // The box's centre is at column 201 of 400, so a caption wider than the picture runs off
        // both sides and only a middle stretch of it can show.
        MapExport::Object object = solidObject(Qt::red, 181, 20, caption);
        const QImage composed = MapExport::compose(background, {object}, QStringLiteral("1.1.0"));
        // Composing again without the caption gives the same object and title, so the caption
        // drawn by hand below is the only thing added.
        object.Caption.clear();
        QImage expected = MapExport::compose(background, {object}, QStringLiteral("1.1.0"));
        {
            // The inner block ends the painter before the two pictures are compared.
            QPainter g(&expected);
            QFont font = g.font();
            // Must be the export's preference, since the comparison below is pixel for pixel and
            // has no tolerance.
            font.setHintingPreference(MapExport::hinting);
            g.setFont(font);
            const QFontMetricsF metrics(g.font());
            g.setPen(QColor(0, 0, 0));
            // Here the whole caption goes to drawText() at once, centred on the box and with its
            // baseline at 60 + the line height - 2.
            g.drawText(QPointF(181 - (metrics.horizontalAdvance(caption) / 2 - 20), 20 + 40 + metrics.height() - 2),
                       caption);
        }
        QCOMPARE(composed, expected);
    }

    // The canvas, a full repaint of it and the export each draw a caption
    // in the direction of its own text, as its Caption field shows it: a
    // digit or a mark on the same side everywhere.
    void captionRunsInItsOwnDirectionOnCanvasAndExport_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("rightToLeft");
        // Digits do not decide the direction; the first strongly directed letter does. This
        // caption therefore runs right to left although it begins with 3.
        QTest::newRow("a digit before arabic") << QStringLiteral("3 \u0628\u0648\u0627\u0628\u0629") << true;
        QTest::newRow("arabic, then a mark") << QStringLiteral("\u0628\u0648\u0627\u0628\u0629!") << true;
        // The first letter is Latin, so the whole runs left to right in spite of the Arabic word
        // inside it.
        QTest::newRow("latin, then arabic") << QStringLiteral("gate \u0628\u0648\u0627\u0628\u0629 3") << false;
    }
    void captionRunsInItsOwnDirectionOnCanvasAndExport()
    {
        QFETCH(QString, caption);
        QFETCH(bool, rightToLeft);
        // Checks the row itself: the expected direction must be the one Qt finds in the text.
        QCOMPARE(caption.isRightToLeft(), rightToLeft);
        MainWindow *window = testsupport::freshMainWindow();
        ObjectContainerCanvas *canvas = window->DrawingCanvas();
        // The background is as large as the canvas, so the caption lands on plain paper.
        canvas->setBackdrop(plainBackground(canvas->width(), canvas->height()));
        window->toolOrangeCone()->click();
        // The click has placed a new object, and the newest one is at the back of the list.
        const CanvasObjectRef object = canvas->mCanvasObjects.back();
        object->Left = 200;
        object->Top = 100;
        // Nothing but the caption may differ between the two canvas pictures taken below, so no
        // object is left selected.
        canvas->DeselectAll();
        // QImage treats pictures of different formats as unequal, so the grab is brought to one
        // fixed format before it is compared.
        auto canvasPicture = [&] { return canvas->grab().toImage().convertToFormat(QImage::Format_RGB32); };
        // Has to be taken before the caption is set, as it is the ground on which the expected
        // caption is drawn.
        const QImage bare = canvasPicture();
        object->Caption = caption;
        const QImage shown = canvasPicture();
        // Draws the caption on a copy of the given ground. Writing detaches the copy, so bare and
        // uncaptioned can be used again.
        auto drawnOn = [&](const QImage &ground, const QFont &font, const QPointF &origin, Qt::LayoutDirection direction) {
            QImage picture = ground;
            QPainter g(&picture);
            g.setFont(font);
            g.setLayoutDirection(direction);
            g.setPen(QColor(0, 0, 0));
            g.drawText(origin, caption);
            return picture;
        };

        const QFontMetricsF onCanvas(canvas->font());
        // The canvas has its baseline at the box's bottom + the line height + 2, the export at +
        // the line height - 2. With a bottom at 140 and a line height of 15 that is 157 against
        // 153, so the two origins cannot be shared.
        const QPointF canvasOrigin(
            CanvasObject::captionLeft(object->Left, object->Width(), onCanvas.horizontalAdvance(caption)),
            double(object->Top + object->Height()) + onCanvas.height() + 2);
        // The automatic direction is taken from the text itself, which is the behaviour asked of
        // the canvas here and of the export below.
        QCOMPARE(shown, drawnOn(bare, canvas->font(), canvasOrigin, Qt::LayoutDirectionAuto));
        // Proves that the comparison above can tell: a caption forced to run left to right has to
        // look different. For a left-to-right caption both would be the same.
        if (rightToLeft)
            QVERIFY(shown != drawnOn(bare, canvas->font(), canvasOrigin, Qt::LeftToRight));

        // Filled by position, in the order picture, left, top, width, height, caption; the export
        // works on these values and not on the canvas object.
        MapExport::Object exported {*object->pix, object->Left, object->Top, object->Width(), object->Height(), caption};
        const QImage composed = MapExport::compose(canvas->Backdrop(), {exported}, QString());
        exported.Caption.clear();
        // The ground for the expected export: same object, same title, no caption.
        const QImage uncaptioned = MapExport::compose(canvas->Backdrop(), {exported}, QString());
        const QFont font = exportFont(false);
        const QFontMetricsF inExport(font);
        // The formula of the other caption tests with the object's own width. Dividing by 2.0
        // keeps the half pixel of an odd width.
        const QPointF exportOrigin(double(object->Left) - (inExport.horizontalAdvance(caption) / 2 - object->Width() / 2.0),
                                   double(object->Top + object->Height()) + inExport.height() - 2);
        QCOMPARE(composed, drawnOn(uncaptioned, font, exportOrigin, Qt::LayoutDirectionAuto));
    }

    void leavesOutWhatLiesOffThePicture()
    {
        const QImage background = plainBackground();
        // The second top is 10 short of the largest int64_t, so adding the height of 40 to it
        // would not fit the type; the first left is far beyond what an int can hold.
        const std::vector<MapExport::Object> objects = {
            solidObject(Qt::red, -1000000000000000000, 5, QStringLiteral("far left")),
            solidObject(Qt::red, 5, std::numeric_limits<int64_t>::max() - 10, QStringLiteral("far down")),
            solidObject(Qt::red, -30, -30), // its lower right corner shows
        };
        const QImage composed = MapExport::compose(background, objects, QString());
        // The last object covers columns and rows -30 to 9, so 5, 5 is inside it and 10, 10 just
        // outside.
        QCOMPARE(composed.pixel(5, 5), qRgb(255, 0, 0));
        QCOMPARE(composed.pixel(10, 10), paper);
        // The search stops at row 109 so as not to meet the title near the bottom edge. Ink above
        // it could only come from a caption.
        QVERIFY(inkIn(composed, QRect(0, 0, 400, 110)).isNull());
    }

    // An object below the picture whose caption's marks stack up onto it:
    // the marks show, as the caption's glyphs land there.
    void marksFromBelowThePictureShowOnIt()
    {
        // The box starts 5 pixels below the picture's 160 rows, and the baseline is lower still,
        // beyond row 200. Only the 60 combining marks piled on the letter can reach up to row 159.
        const MapExport::Object below = solidObject(Qt::red, 300, 165, QStringLiteral("a")
                                                                        + QStringLiteral("\u0300\u0301\u0302\u0303").repeated(15));
        const QImage composed = MapExport::compose(plainBackground(), {below}, QString());
        QVERIFY(!inkIn(composed, QRect(300, 110, 40, 50)).isNull());
    }

    void exportCommandWritesAJpeg()
    {
        MainWindow *window = testsupport::freshMainWindow();
        ObjectContainerCanvas *canvas = window->DrawingCanvas();
        ScriptedDialogs &dialogs = testsupport::dialogs();
        QTemporaryDir folder;
        const QImage background = plainBackground(320, 200);
        canvas->setBackdrop(background);
        window->toolOrangeCone()->click();
        canvas->mCanvasObjects.back()->Caption = QStringLiteral("Start");
        // The map is bound so the checks below can show two things: the export does not take over
        // the map's file, and it proposes Untitled.jpg whatever the map is called.
        window->MapFile = folder.filePath(QStringLiteral("bound.cv_map"));
        // Placing the cone and changing the map come before this, so a changed mark found
        // afterwards would be the export's doing.
        window->setDirty(false);
        const QString chosen = folder.filePath(QStringLiteral("course.jpg"));
        // Queued before the trigger, because the command runs to its end, dialog included, within
        // that call.
        dialogs.saveResults << chosen;

        MainMenuBar::instance()->item(QStringLiteral("FileExporttoPNG"))->trigger();

        QCOMPARE(dialogs.saveRequests.size(), 1);
        QCOMPARE(dialogs.saveRequests[0].filter, FileTypeGroup1::Jpeg()->filter());
        QCOMPARE(dialogs.saveRequests[0].suggestedName, QStringLiteral("Untitled.jpg"));
        QVERIFY(dialogs.notices.isEmpty());
        // The menu item's key speaks of PNG, but the file is a JPEG; the format is asked of the
        // written file itself.
        QImageReader reader(chosen);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        const QImage written = reader.read();
        QCOMPARE(written.size(), background.size());
        // The title's ink is there, near black.
        QVERIFY(!inkIn(written, QRect(0, 160, 320, 40)).isNull());
        // Nothing of the map changed.
        QCOMPARE(canvas->Backdrop(), background);
        // From here on the map is compared with its state before the export: unchanged mark, file
        // and number of objects.
        QVERIFY(!window->dirty());
        QCOMPARE(window->MapFile, folder.filePath(QStringLiteral("bound.cv_map")));
        QCOMPARE(canvas->mCanvasObjects.size(), size_t(1));
        QCOMPARE(App::instance()->versionText(), QStringLiteral("1.1.0"));
    }

    // The export carries the photo's resolution in both directions: as the
    // photo's file gave it, and after the map was saved and opened again.
    void keepsThePhotosResolution_data()
    {
        QTest::addColumn<QString>("photoName");
        QTest::addColumn<int>("dpiX");
        QTest::addColumn<int>("dpiY");
        QTest::addColumn<bool>("throughTheMapFile");
        QTest::newRow("a 300 dpi JPEG photo") << "site.jpg" << 300 << 300 << false;
        QTest::newRow("a 300 by 72 dpi JPEG photo") << "site.jpg" << 300 << 72 << false;
        QTest::newRow("a 72 by 300 dpi PNG photo") << "site.png" << 72 << 300 << false;
        // The two directions differ, so a resolution that is swapped, or kept for one direction
        // only, does not pass.
        QTest::newRow("a 300 by 72 dpi photo, saved in a map and opened again") << "site.jpg" << 300 << 72 << true;
    }
    void keepsThePhotosResolution()
    {
        QFETCH(QString, photoName);
        QFETCH(int, dpiX);
        QFETCH(int, dpiY);
        QFETCH(bool, throughTheMapFile);
        testsupport::freshMainWindow();
        ScriptedDialogs &dialogs = testsupport::dialogs();
        QTemporaryDir folder;
        // QImage counts dots per metre. 300 dpi becomes 11811 and comes back as 299.9994, rounded
        // to 300; 72 dpi becomes 2835 and comes back as 72.009, rounded to 72. Cutting off instead
        // of rounding would turn the first into 299.
        const auto perMeter = [](int dpi) { return int(std::lround(dpi / 0.0254)); };
        const auto perInch = [](int dotsPerMeter) { return int(std::lround(dotsPerMeter * 0.0254)); };
        QImage photo = plainBackground(64, 48);
        photo.setDotsPerMeterX(perMeter(dpiX));
        photo.setDotsPerMeterY(perMeter(dpiY));
        const QString photoFile = folder.filePath(photoName);
        QVERIFY(photo.save(photoFile));
        // The photo goes in through the menu command and not through setBackdrop(), so that
        // reading the resolution from the file is part of the test.
        dialogs.openResults << photoFile;
        testsupport::choose("FileLoadImage");
        if (throughTheMapFile) {
            const QString map = folder.filePath(QStringLiteral("course.cv_map"));
            dialogs.saveResults << map;
            testsupport::choose("FileSave");
            // The new map drops the photo held in memory, so the resolution exported afterwards
            // can only come from the map file.
            testsupport::choose("FileNewMap");
            dialogs.openResults << map;
            testsupport::choose("FileOpen");
        }
        const QString exported = folder.filePath(QStringLiteral("course.jpg"));
        dialogs.saveResults << exported;
        testsupport::choose("FileExporttoPNG");

        // A step that failed would have told the user, so an empty list means that each command in
        // the chain went through.
        QVERIFY(dialogs.notices.isEmpty());
        const QImage written(exported);
        QCOMPARE(written.size(), QSize(64, 48));
        QCOMPARE(perInch(written.dotsPerMeterX()), dpiX);
        QCOMPARE(perInch(written.dotsPerMeterY()), dpiY);
    }

    // A drone's 100 megapixels: exported whole, at the photo's own size.
    void exportCommandWritesAHundredMegapixelJpeg()
    {
        MainWindow *window = testsupport::freshMainWindow();
        ObjectContainerCanvas *canvas = window->DrawingCanvas();
        ScriptedDialogs &dialogs = testsupport::dialogs();
        QTemporaryDir folder;
        // 12240 by 8160 is 99878400 pixels, at four bytes each about 400 MB.
        QImage photo(12240, 8160, QImage::Format_RGB32);
        photo.fill(qRgb(40, 90, 160));
        canvas->setBackdrop(photo);
        // Gives up the test's own reference to the pixels, so it does not keep that memory in use
        // during the export.
        photo = QImage();
        window->toolOrangeCone()->click();
        const QString chosen = folder.filePath(QStringLiteral("site.jpg"));
        dialogs.saveResults << chosen;

        MainMenuBar::instance()->item(QStringLiteral("FileExporttoPNG"))->trigger();

        QVERIFY(dialogs.notices.isEmpty());
        QImageReader reader(chosen);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        QCOMPARE(reader.size(), QSize(12240, 8160));
        // Read back at a twentieth, which the JPEG decoder does without
        // building the whole picture.
        reader.setScaledSize(QSize(612, 408));
        const QImage written = reader.read();
        QCOMPARE(written.size(), QSize(612, 408));
        const QRgb middle = written.pixel(306, 204);
        // JPEG does not keep colours exactly, so each channel may be off by up to 7.
        QVERIFY(qAbs(qRed(middle) - 40) < 8 && qAbs(qGreen(middle) - 90) < 8 && qAbs(qBlue(middle) - 160) < 8);
        // The cone at the top left corner is in it too.
        QVERIFY(written.pixel(1, 1) != middle);
    }

    void exportCommandWithoutBackgroundOrFile_data()
    {
        QTest::addColumn<bool>("background");
        QTest::addColumn<QString>("chosen"); // "": cancelled
        QTest::addColumn<QString>("notice");
        // A file is queued although it should never be asked for: the command is refused before
        // its save dialog, which the zero requests below confirm.
        QTest::newRow("no background") << false << "never.jpg" << "There is no background image in this Map File.";
        QTest::newRow("cancelled") << true << QString() << QString();
        // The chosen name belongs to a folder made by the test, so the write is refused by the
        // system and its reason ends the notice.
        QTest::newRow("cannot be written") << true << "folder.jpg"
                                           << "Unable to export the map. The picture could not be written. Is a directory.";
    }
    void exportCommandWithoutBackgroundOrFile()
    {
        QFETCH(bool, background);
        QFETCH(QString, chosen);
        QFETCH(QString, notice);
        MainWindow *window = testsupport::freshMainWindow();
        ScriptedDialogs &dialogs = testsupport::dialogs();
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder.jpg")));
        if (background)
            window->DrawingCanvas()->setBackdrop(plainBackground());
        // Set beforehand to show that none of these ways out clears the mark of unsaved changes.
        window->setDirty(true);
        if (!chosen.isEmpty())
            dialogs.saveResults << folder.filePath(chosen);

        window->SaveAsPNG();

        // Only a missing background stops the command early; a cancelled or failing export has
        // shown its dialog once.
        QCOMPARE(dialogs.saveRequests.size(), background ? 1 : 0);
        QCOMPARE(dialogs.notices, notice.isEmpty() ? QStringList() : QStringList{notice});
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("never.jpg"))));
        QVERIFY(QFileInfo(folder.filePath(QStringLiteral("folder.jpg"))).isDir());
        QVERIFY(window->dirty());
    }

    // A disk that takes part of the picture, or none of it, or that is
    // really full: the old picture stays as it was, and the user is told.
    void aFailedWriteKeepsTheOldPicture_data()
    {
        // The number of bytes let through before writing fails. Zero and positive values are used
        // as they are; a negative one can be turned into a count only when the new picture's size
        // is known.
        QTest::addColumn<qint64>("accepted"); // negative: counted back from the end; none: a full tmpfs
        QTest::addColumn<bool>("fullDisk");
        QTest::newRow("nothing written") << qint64(0) << false;
        QTest::newRow("stops inside the first block") << qint64(100) << false;
        QTest::newRow("stops inside the last block") << qint64(-100) << false;
        QTest::newRow("a full disk") << qint64(0) << true;
    }
    // Exports once without a fault and keeps the bytes, changes the map, then exports to the same
    // name under the fault. The file must still hold the first export, and nothing may be left
    // beside it.
    void aFailedWriteKeepsTheOldPicture()
    {
        QFETCH(qint64, accepted);
        QFETCH(bool, fullDisk);
        MainWindow *window = testsupport::freshMainWindow();
        ScriptedDialogs &dialogs = testsupport::dialogs();
        QTemporaryDir folder;
        const QString disk = folder.filePath(QStringLiteral("disk"));
        // Declared after the temporary folder and so destroyed before it, which takes the file
        // system away before the folder around it is removed.
        FullFileSystem full(disk, 512 << 10);
        if (fullDisk && !full.available())
            QSKIP("a full file system needs a tmpfs, which only root may mount");
        // Makes the folder where no file system was set up; mkpath() also succeeds when it is
        // already there.
        QVERIFY(QDir().mkpath(disk));
        const QString chosen = disk + QStringLiteral("/map.jpg");
        // Noise, so that the picture takes many blocks of any buffer; a
        // plain one on the full disk, small enough to sit in one.
        QImage background = plainBackground();
        if (!fullDisk) {
            // Such a pattern compresses badly, which the check for more than 50000 bytes below
            // relies on.
            background = QImage(400, 300, QImage::Format_RGB32);
            for (int y = 0; y < background.height(); ++y)
                for (int x = 0; x < background.width(); ++x)
                    background.setPixel(x, y, qRgb((x * 7919 + y * 104729) % 256, (x * y) % 256, (x ^ y) % 256));
        }
        window->DrawingCanvas()->setBackdrop(background);
        dialogs.saveResults << chosen;
        window->SaveAsPNG();
        QFile first(chosen);
        QVERIFY(first.open(QIODevice::ReadOnly));
        const QByteArray old = first.readAll();
        first.close();
        // A first picture that is too small would make the byte counts of the rows meaningless.
        QVERIFY(old.size() > (fullDisk ? 1000 : 50000));
        QVERIFY(dialogs.notices.isEmpty());
        // Makes the second export differ from the first. With the same map both would have the
        // same bytes, and a replaced file could not be told from a kept one.
        window->toolOrangeCone()->click();
        // An extra export measures the new picture, so it must come after the cone and before the
        // fault. With a size of 60000, -100 becomes 59900. The probe is written outside the disk
        // folder, whose files are listed at the end.
        if (accepted < 0) {
            // Counted back from the end of the new picture.
            const QString probe = folder.filePath(QStringLiteral("probe.jpg"));
            dialogs.saveResults << probe;
            window->SaveAsPNG();
            accepted += QFileInfo(probe).size();
        }

        dialogs.saveResults << chosen;
        if (fullDisk) {
            // Leaves no room at all, so even the small plain picture cannot be written.
            QVERIFY(full.fillLeaving(0));
            window->SaveAsPNG();
        } else {
            // Lives for this one export only, so reading the old file back below is not disturbed.
            FailingWrites failing(accepted);
            window->SaveAsPNG();
        }

        // Exactly one notice in every row: the first export and the probe gave none, and a cut-off
        // write is told in the same words as a full disk.
        QCOMPARE(dialogs.notices, QStringList{"Unable to export the map. The picture could not be written. There is "
                                              "no space left on the device."});
        QFile again(chosen);
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), old);
        // The listing is sorted by name, so the file that fills the disk comes before map.jpg. A
        // partly written file lying next to them would make the lists differ.
        QStringList expected{QStringLiteral("map.jpg")};
        if (fullDisk)
            expected.prepend(QStringLiteral("filler"));
        QCOMPARE(QDir(disk).entryList(QDir::Files), expected);
    }

    // An export that fails says why after its notice: the system's reason,
    // or the encoder's refusal of a picture too wide, which it tells only
    // its log.  No file is left behind.
    void aFailedExportSaysWhy_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("cause"); // %1: the folder
        QTest::newRow("no permission to write in the folder") << "no permission" << 400
                                                              << "There is no permission to write in the folder %1.";
        QTest::newRow("the sync to the disk fails") << "sync" << 400 << "Input/output error.";
        QTest::newRow("the close fails") << "close" << 400 << "Disk quota exceeded.";
        // One pixel over the limit, and the row below exactly on it, so the two fix the border
        // from both sides.
        QTest::newRow("wider than a JPEG may be")
            << "" << 65501 << "The picture is too large for a JPEG file, which may be at most 65500 pixels wide and high.";
        QTest::newRow("as wide as a JPEG may be") << "" << 65500 << "";
    }
    void aFailedExportSaysWhy()
    {
        QFETCH(QString, fault);
        QFETCH(int, width);
        QFETCH(QString, cause);
        MainWindow *window = testsupport::freshMainWindow();
        ScriptedDialogs &dialogs = testsupport::dialogs();
        QTemporaryDir folder;
        // Only the width matters here. Four rows keep even the widest background at about 1 MB.
        window->DrawingCanvas()->setBackdrop(plainBackground(width, 4));
        dialogs.saveResults << folder.filePath(QStringLiteral("map.jpg"));
        FailingCalls calls;
        // Put in place last, when the window and the folder already exist, so the export is what
        // meets the fault.
        calls.put(fault);

        window->SaveAsPNG();

        // The folder's path is known only now. arg() is called only for a cause with a place for
        // it, as Qt warns when there is none.
        const QString notice = QStringLiteral("Unable to export the map. The picture could not be written. ")
            + (cause.contains("%1") ? cause.arg(folder.path()) : cause);
        QCOMPARE(dialogs.notices, cause.isEmpty() ? QStringList() : QStringList{notice});
        // An empty cause means success, and then map.jpg has to be there; after a failure the
        // folder must be empty.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files),
                 cause.isEmpty() ? QStringList{QStringLiteral("map.jpg")} : QStringList());
    }

    // The export is the map at the photo's own size, whatever the screen:
    // the editor exporting on a dense screen, after showing the map there,
    // writes the very picture it writes at 100 per cent.
    void exportIsTheSameOnEveryScreen_data()
    {
        QTest::addColumn<double>("pixelRatio");
        QTest::newRow("at 200%") << 2.0;
        QTest::newRow("at 150%") << 1.5;
    }
    // Runs in two processes. The first exports at its own pixel ratio, then starts this row again
    // at the ratio asked for; the second exports the same map to a path given in the environment
    // and stops. The first then compares both files.
    void exportIsTheSameOnEveryScreen()
    {
        QFETCH(double, pixelRatio);
        MainWindow *window = testsupport::freshMainWindow();
        ObjectContainerCanvas *canvas = window->DrawingCanvas();
        QImage photo(1600, 900, QImage::Format_RGB32);
        // Neighbouring pixels differ in every direction, so a background moved or rescaled by even
        // one pixel would show.
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, ((x + y) * 3) % 256));
        canvas->setBackdrop(photo);
        QToolButton *tools[] = {window->toolOrangeCone(),  window->toolGreenCone(), window->toolOrangePointer(),
                                window->toolGreenPointer(), window->toolArrowLeft(), window->toolArrowRight(),
                                window->toolArrow()};
        const QString captions[] = {QStringLiteral("Start"), QStringLiteral("gate 12"), QStringLiteral("AVAV To Wa"),
                                    QStringLiteral("\u05e9\u05e2\u05e8 3"), QString(), QStringLiteral("e\u0301 n\u0303")};
        // Seven tools and six captions have no common factor, so 42 objects bring each tool
        // together with each caption exactly once.
        for (int i = 0; i < 42; ++i) {
            tools[i % 7]->click();
            const CanvasObjectRef object = canvas->mCanvasObjects.back();
            // Spreads the objects without chance, so both processes build the same map. Lefts fall
            // between 37 and 1536 and tops between 25 and 844, on a photo of 1600 by 900. For i =
            // 9, 1557 % 1500 = 57 gives a left of 94.
            object->Left = 37 + (i * 173) % 1500;
            object->Top = 25 + (i * 97) % 820;
            // Five angles in radians, from 0 to 2.8, so both upright and turned pictures are
            // compared.
            object->rotation = (i % 5) * 0.7;
            object->Caption = captions[i % 6];
        }
        // Shown first, so that whatever painting on this screen keeps is
        // there when the export is composed.
        canvas->repaint();
        // The second time, the canvas can paint from whatever the first repaint kept.
        canvas->repaint();

        const QString written = qEnvironmentVariable("CVMAP_EXPORT_TO");
        QTemporaryDir folder;
        const QString here = folder.filePath(QStringLiteral("here.jpg"));
        // The second process writes where the first one told it to, since its own temporary folder
        // is gone when it ends.
        testsupport::dialogs().saveResults << (testsupport::isRerun() ? written : here);
        window->SaveAsPNG();
        QVERIFY(testsupport::dialogs().notices.isEmpty());
        if (testsupport::isRerun()) {
            // Without this, a second process that ignored the ratio would write an equal picture
            // and the test would prove nothing.
            QVERIFY(testsupport::hasPixelRatio(pixelRatio));
            // Ends the second process's part here, or it would start yet another run of itself.
            return;
        }

        const QString dense = folder.filePath(QStringLiteral("dense.jpg"));
        QProcessEnvironment changes = testsupport::atPixelRatio(pixelRatio);
        // The path lies in this process's folder, which outlives the run, so the file can still be
        // read afterwards.
        changes.insert(QStringLiteral("CVMAP_EXPORT_TO"), dense);
        VERIFY_RERUN(changes);
        const QImage atOne(here);
        const QImage atRatio(dense);
        QCOMPARE(atRatio.size(), photo.size());
        // Counts all differing pixels before checking, so a failure says how much of the picture
        // is off.
        int differing = 0;
        for (int y = 0; y < atOne.height(); ++y)
            for (int x = 0; x < atOne.width(); ++x)
                differing += atOne.pixel(x, y) != atRatio.pixel(x, y);
        QCOMPARE(differing, 0);
        QFile one(here), other(dense);
        QVERIFY(one.open(QIODevice::ReadOnly) && other.open(QIODevice::ReadOnly));
        // Equal pixels are not enough: the files must agree byte for byte, which includes what a
        // JPEG stores beside its pixels, such as the resolution.
        QVERIFY(one.readAll() == other.readAll());
    }

    // The picture is composed once the file is chosen, not before: a
    // cancelled export costs nothing, and what is written is the map as it
    // stands when the dialog returns.
    void composesOnlyOnceTheFileIsChosen()
    {
        MainWindow *window = testsupport::freshMainWindow();
        QTemporaryDir folder;
        const QString chosen = folder.filePath(QStringLiteral("map.jpg"));
        window->DrawingCanvas()->setBackdrop(plainBackground());
        // Dialogs that change the background while the save dialog is open.
        struct ChangingDialogs : ScriptedDialogs {
            ObjectContainerCanvas *canvas = nullptr;
            // Changes the map first and then lets the base class record the request and hand back
            // the queued file, so the export goes on as after an ordinary dialog.
            QString saveFile(const QString &filter, const QString &suggestedName, const QString &startFolder) override
            {
                // As large as the plain background, so the colour alone tells which of the two was
                // exported.
                QImage red(400, 160, QImage::Format_RGB32);
                red.fill(qRgb(200, 0, 0));
                canvas->setBackdrop(red);
                return ScriptedDialogs::saveFile(filter, suggestedName, startFolder);
            }
        } changing;
        changing.canvas = window->DrawingCanvas();
        // Queued on this object and not on the shared dialogs, because it is the one that will be
        // asked.
        changing.saveResults << chosen;
        Dialogs::install(&changing);
        window->SaveAsPNG();
        // Put back before the first check: a failing check returns at once, and the installed
        // pointer would then outlive the local object.
        Dialogs::install(&testsupport::dialogs());

        QCOMPARE(changing.saveRequests.size(), 1);
        const QImage written(chosen);
        QCOMPARE(written.size(), QSize(400, 160));
        // Well above the title line. Both backgrounds are strong in red, so the low green is what
        // rules out the paper colour; the wide limits leave room for JPEG's losses.
        const QRgb middle = written.pixel(200, 60);
        QVERIFY2(qRed(middle) > 150 && qGreen(middle) < 60, "the export shows the map as it was before the dialog");
    }
};

CVMAP_TEST(TestExport)
#include "test_export.moc"
