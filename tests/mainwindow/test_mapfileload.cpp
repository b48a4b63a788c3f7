// Reading a map file onto the canvas, as File > Open reads it: the settings
// with their fall-back, the objects up to the first bad element, and the
// failures that reach the caller, each case a small file beside its
// expected result.

#include "pixels.h"
#include "testregistry.h"
#include "testsupport.h"
#include "watchdog.h"

#include "canvas/coursekind.h"
#include "canvas/objectcontainercanvas.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/maptransfer.h"
#include "mapfile/mapfileerror.h"
#include "mapfile/mapfilereader.h"
#include "mapfile/mapfiletext.h"
#include "shell/globals.h"
#include "shell/pictures.h"

#include <QBuffer>
#include <QFile>
#include <QTest>

#include <optional>

namespace {

using Settings = QList<qint64>;

// In reading order: GridHorzontal, GridHorizMax, ShowGrid, GridSize,
// GateDivWidth, GateWidth, ConeSize, DirectionalSize, PointerSize,
// SlalomWidth.
const Settings settingsBefore = {1, 2, 0, 3, 4, 5, 6, 7, 8, 9};
// Differs from settingsBefore and from the fall-back values at each position, so a comparison
// tells whether a value was read, kept or reset.
const Settings settingsInFiles = {7, 33, 1, 40, 90, 12, 80, 70, 60, 30};

// The list is taken by position: ten values in the order given above settingsBefore.
// currentSettings and fellBackAfter rely on the same order, so a new setting has to be added to
// all of them at the same index.
void setSettings(const Settings &s)
{
    Globals::setGridHorzontal(s[0]);
    Globals::setGridHorizMax(s[1]);
    Globals::setShowGrid(s[2] != 0);
    Globals::setGridSize(s[3]);
    Globals::setGateDivWidth(s[4]);
    Globals::setGateWidth(s[5]);
    Globals::ConeSize = s[6];
    Globals::DirectionalSize = s[7];
    Globals::PointerSize = s[8];
    Globals::setSlalomWidth(s[9]);
}

// The inverse of setSettings; ShowGrid comes back as 0 or 1 so that whole lists can be compared.
Settings currentSettings()
{
    return {Globals::GridHorzontal(), Globals::GridHorizMax(), Globals::ShowGrid() ? 1 : 0,
            Globals::GridSize(), Globals::GateDivWidth(), Globals::GateWidth(), Globals::ConeSize,
            Globals::DirectionalSize, Globals::PointerSize, Globals::SlalomWidth()};
}

// The first n read from the file, then what the fall-back leaves.
Settings fellBackAfter(int n)
{
    // For n = 3 the result is 7, 33, 1 from the file, then 3 and 4 as they were, then 15, 100,
    // 100, 100 and 25.
    Settings s;
    for (int i = 0; i < 10; ++i)
        s << (i < n ? settingsInFiles[i] : settingsBefore[i]);
    // These five are reset even when they had been read. For n = 8 the file's gate width 12 and
    // sizes 80 and 70 were already taken, yet 15, 100 and 100 are expected.
    s[5] = 15;
    s[6] = s[7] = s[8] = 100;
    s[9] = 25;
    return s;
}

QString fixture(const QString &name)
{
    // CVMAP_FIXTURES is a string literal that the compiler joins with the rest of the path.
    QFile file(QStringLiteral(CVMAP_FIXTURES "/maps/%1.cv_map").arg(name));
    // QVERIFY returns without a value and so cannot be used in a function that returns a string;
    // qFatal ends the run instead.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return QString::fromUtf8(file.readAll());
}

// A map file's text read onto the canvas as File > Open reads its file.
void load(ObjectContainerCanvas *canvas, const QString &text)
{
    // QBuffer works on this array without taking a copy, so the array has to outlive the buffer
    // and is declared before it.
    QByteArray bytes = text.toUtf8();
    QBuffer file(&bytes);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the map text");
    // Nothing is caught here: a MapFileError from either step reaches the test. The canvas is
    // handed only to the second step, after the whole read has succeeded.
    MapTransfer::apply(MapFileReader::read(file), *canvas);
}

// The box and picture are the orange cone's whatever the type, so tests that use these objects
// compare the type and the other fields, not the picture.
CanvasObjectRef makeObject(const QString &type, int64_t left, int64_t top)
{
    const QImage &picture = Pictures::Cone_Top();
    auto object = std::make_shared<CanvasObject>(nullptr, picture.width(), picture.height());
    object->pix->setPicture(picture);
    object->type = type;
    object->Left = left;
    object->Top = top;
    return object;
}

// The types come in the canvas's own order, so comparing the list checks number and order
// together.
QStringList typesOn(const ObjectContainerCanvas *canvas)
{
    QStringList types;
    for (const auto &object : canvas->mCanvasObjects)
        types << object->type;
    return types;
}

// Its 30 x 20 pixels cannot be mistaken for the 2 x 2 picture of the fixtures, which shows whether
// a load replaced the background.
QImage oldBackground()
{
    return pixels::solid(30, 20, qRgb(9, 9, 9));
}

// The 2 x 2 picture every fixture carries.
void verifyFixtureBackground(const ObjectContainerCanvas *canvas)
{
    // Each pixel has a colour of its own, so a flipped picture or swapped colour channels would
    // show. A failing check returns only from this helper; the test is marked failed but its
    // caller carries on.
    const QImage &picture = canvas->Backdrop();
    QCOMPARE(picture.size(), QSize(2, 2));
    QCOMPARE(picture.pixel(0, 0), qRgb(255, 0, 0));
    QCOMPARE(picture.pixel(1, 0), qRgb(0, 255, 0));
    QCOMPARE(picture.pixel(0, 1), qRgb(0, 0, 255));
    QCOMPARE(picture.pixel(1, 1), qRgb(255, 255, 255));
}

} // namespace

class TestMapFileLoad : public QObject
{
    Q_OBJECT

    MainWindow *window = nullptr;
    // Fetched once from the window and kept for the whole class, so a test that made a new window
    // would have to fetch it again.
    ObjectContainerCanvas *canvas = nullptr;
    // Holding the object here keeps it alive after a load has dropped it from the canvas, so a new
    // object cannot turn up at its address and pass for it.
    CanvasObjectRef previous;
    // Every test reads a map file through the reader's read loops.
    std::optional<Watchdog> mWatchdog;

private slots:
    // One window serves all tests of the class; init sets the canvas, settings and dirty mark anew
    // for each row instead of making another window.
    void initTestCase()
    {
        window = testsupport::freshMainWindow();
        canvas = window->DrawingCanvas();
    }

    // A map is on the canvas before each load: one selected object over its
    // background, unsaved changes, settings of its own.
    void init()
    {
        // A new watchdog for each row, so one row's time is not counted against the next.
        mWatchdog.emplace();
        canvas->DeselectAll();
        canvas->RemoveAllObjects();
        previous = makeObject(QStringLiteral("cone"), 5, 5);
        canvas->mCanvasObjects.push_back(previous);
        canvas->setSelectedObject(previous);
        canvas->setBackdrop(oldBackground());
        // Marker values for the canvas's own grid, which a load has to leave alone.
        canvas->gridSteps = 21;
        canvas->gridHorizStartPos = 4;
        setSettings(settingsBefore);
        // Set last, after the changes above. A load that goes through has to clear the mark, and
        // one that fails has to leave it.
        window->setDirty(true);
    }
    // QtTest runs this after a failed test too, so no watchdog is left running between rows.
    void cleanup() { mWatchdog.reset(); }

    // Settings are read in a fixed order up to the first that is missing or of the wrong kind;
    // later ones are not read, even when they are good. The argument of fellBackAfter is the index
    // of that first bad setting.
    void readsSettingsWithTheirFallBack_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Settings>("settings");
        QTest::newRow("all ten") << "complete" << settingsInFiles;
        // Both ends of the 64-bit range have to come through exactly; the largest value would be
        // rounded on a way through double.
        QTest::newRow("extreme integers") << "extreme_integers"
                                          << Settings{std::numeric_limits<qint64>::min(),
                                                      std::numeric_limits<qint64>::max(), 1, 40, 90, 12, 80,
                                                      70, 60, 30};
        QTest::newRow("first missing") << "missing_slGridHorzontal" << fellBackAfter(0);
        QTest::newRow("showGrid missing") << "missing_showGrid" << fellBackAfter(2);
        // A number is not taken for a boolean, so this ends the same way as a missing value.
        QTest::newRow("showGrid a number") << "showGrid_as_number" << fellBackAfter(2);
        // A fraction is refused, not cut to a whole number.
        QTest::newRow("grid size with fraction") << "slGridSize_fraction" << fellBackAfter(3);
        QTest::newRow("division width as text") << "GateDivWidth_as_text" << fellBackAfter(4);
        // A value that does not fit is neither clamped nor wrapped; it counts as bad.
        QTest::newRow("gate width beyond 64 bits") << "GateWidth_beyond_int64" << fellBackAfter(5);
        QTest::newRow("cone size missing") << "missing_ConeSize" << fellBackAfter(6);
        QTest::newRow("pointer size huge") << "PointerSize_huge" << fellBackAfter(8);
        QTest::newRow("last missing") << "missing_SlalomWidth" << fellBackAfter(9);
    }
    void readsSettingsWithTheirFallBack()
    {
        QFETCH(QString, file);
        QFETCH(Settings, settings);

        load(canvas, fixture(file));

        QCOMPARE(currentSettings(), settings);
        // A bad setting ends only the settings: the objects and the background of the same file
        // still load.
        QCOMPARE(typesOn(canvas), (QStringList{"marker", "directional_left", "pointer"}));
        verifyFixtureBackground(canvas);
        // Falling back is not an unsaved change either.
        QVERIFY(!window->dirty());
    }

    // Elements before the first bad one stay, and it and all after it are dropped. With an unknown
    // type third of five, two objects remain and the fourth and fifth are not looked for.
    void readsObjectsUpToTheFirstBadElement_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("types");
        const QStringList all = {"marker", "directional_left", "pointer"};
        QTest::newRow("all three") << "complete" << all;
        QTest::newRow("no objects") << "no_objects" << QStringList();
        QTest::newRow("third of five has an unknown type") << "unknown_type_third_of_five"
                                                           << QStringList{"cone", "marker"};
        // A missing type is no fault: the element becomes a cone.
        QTest::newRow("element without type") << "element_without_type" << QStringList{"cone"};
        QTest::newRow("first carries pylon1") << "pylon_key_mismatch_first" << QStringList();
        QTest::newRow("second lacks its caption") << "missing_caption_second" << QStringList{"marker"};
        QTest::newRow("third's left has a fraction") << "left_fraction_third"
                                                     << QStringList{"marker", "directional_left"};
        QTest::newRow("first's rotation is text") << "rotation_as_text_first" << QStringList();
        QTest::newRow("second's type is no text") << "type_not_text_second" << QStringList{"marker"};
        QTest::newRow("second is no object") << "element_not_object_second" << QStringList{"marker"};
        // A list that is missing or unreadable gives a map without objects, not a failed load.
        QTest::newRow("objects missing") << "objects_missing" << QStringList();
        QTest::newRow("objects not text") << "objects_not_text" << QStringList();
        QTest::newRow("objects text not JSON") << "objects_text_not_json" << QStringList();
    }
    void readsObjectsUpToTheFirstBadElement()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, types);

        load(canvas, fixture(file));

        QCOMPARE(typesOn(canvas), types);
        for (const auto &object : canvas->mCanvasObjects) {
            QVERIFY(!object->Selected);
            // Compares references, so the cone from init has to be gone, not merely changed.
            QVERIFY(object != previous);
        }
        QCOMPARE(canvas->SelectedObject(), CanvasObjectRef());
        // The settings stay as read even when the objects were cut short.
        QCOMPARE(currentSettings(), settingsInFiles);
        verifyFixtureBackground(canvas);
        QVERIFY(!window->dirty());
        // Only the Grid window moves the canvas's own grid.
        QCOMPARE(canvas->gridSteps, 21);
        QCOMPARE(canvas->gridHorizStartPos, 4);
    }

    void comparesTypeNamesExactly_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("loaded");
        for (const char *name : {"cone", "marker", "pointer", "marker_pointer", "directional",
                                 "directional_left", "directional_right"})
            QTest::newRow(name) << QString::fromLatin1(name) << true;
        QTest::newRow("capitalised") << "Cone" << false;
        QTest::newRow("padded") << "cone " << false;
        // An empty type is refused, unlike a missing one, which makes a cone.
        QTest::newRow("empty") << "" << false;
    }
    void comparesTypeNamesExactly()
    {
        QFETCH(QString, type);
        QFETCH(bool, loaded);
        // The complete fixture with its first element's type replaced.
        QString text = fixture(QStringLiteral("complete"));
        // The objects are JSON text held in a JSON string, so the file has a backslash before each
        // inner quote, and the literal escapes both again. The closing quote in the pattern keeps
        // marker_pointer from matching.
        text.replace(QStringLiteral("\\\"type\\\":\\\"marker\\\""),
                     QStringLiteral("\\\"type\\\":\\\"%1\\\"").arg(type));
        load(canvas, text);
        // The changed element is the first, so a refused name leaves none of the three.
        QCOMPARE(canvas->mCanvasObjects.size(), size_t(loaded ? 3 : 0));
        if (loaded)
            QCOMPARE(canvas->mCanvasObjects[0]->type, type);
    }

    void takesEveryFieldOfAnElement()
    {
        load(canvas, fixture(QStringLiteral("complete")));
        QCOMPARE(canvas->mCanvasObjects.size(), size_t(3));
        const CanvasObject &first = *canvas->mCanvasObjects[0];
        // The index is the file's own number, not the position in the list, which is 0 here.
        QCOMPARE(first.Index, 7);
        QCOMPARE(first.Caption, QStringLiteral("Start"));
        QCOMPARE(first.diffAngle, 0.25);
        QCOMPARE(first.Left, 100);
        QCOMPARE(first.Top, 50);
        QCOMPARE(first.rotation, 1.5);
        const CanvasObject &second = *canvas->mCanvasObjects[1];
        // Places outside the canvas, left of it or far below, are kept as they are and not moved
        // into view.
        QCOMPARE(second.Left, -20);
        QCOMPARE(second.Top, 9000);
        QCOMPARE(second.rotation, -0.5);
        QCOMPARE(canvas->mCanvasObjects[2]->Caption, QString::fromUtf8("Gate \xc3\xa4"));

        // The box is the built-in picture's full size at every size setting;
        // the picture in it is scaled by the file's size for its kind.
        const QImage &arrow = Pictures::direction_left_arrow();
        QCOMPARE(second.Width(), arrow.width());
        QCOMPARE(second.Height(), arrow.height());
        // Multiplies before dividing, as percent / 100 alone would be 0 in whole numbers. The
        // result is rounded down: a width of 33 at 80 percent gives 2640 / 100 = 26.
        auto scaled = [](const QImage &builtIn, int percent) {
            return ObjectContainerCanvas::ResizePicture(builtIn, builtIn.width() * percent / 100,
                                                        builtIn.height() * percent / 100);
        };
        // The marker takes the cone size 80, the left arrow the directional size 70 and the
        // pointer the pointer size 60.
        QCOMPARE(first.pix->picture(), scaled(Pictures::Cone_Top_Green(), 80));
        QCOMPARE(second.pix->picture(), scaled(arrow, 70));
        QCOMPARE(canvas->mCanvasObjects[2]->pix->picture(), scaled(Pictures::Cone_Pointer_Orange(), 60));
        // The expected pictures come from ResizePicture too, so this makes sure that scaling
        // changed the picture at all.
        QVERIFY(first.pix->picture() != Pictures::Cone_Top_Green());
    }

    void makesAnElementWithoutTypeACone()
    {
        load(canvas, fixture(QStringLiteral("element_without_type")));
        QCOMPARE(canvas->mCanvasObjects.size(), size_t(1));
        const CanvasObject &cone = *canvas->mCanvasObjects[0];
        // The type is filled in, not left empty, and the remaining fields are still taken from the
        // element.
        QCOMPARE(cone.type, QStringLiteral("cone"));
        QCOMPARE(cone.Index, 4);
        QCOMPARE(cone.Caption, QStringLiteral("no type"));
        QCOMPARE(cone.diffAngle, 0.5);
        QCOMPARE(cone.Left, 11);
        QCOMPARE(cone.Top, 12);
        QCOMPARE(cone.rotation, 0.75);
        QCOMPARE(cone.Width(), Pictures::Cone_Top().width());
    }

    // The rows follow the stages of a load. Text that is no map fails before anything changes; a
    // missing background fails when the old map is already cleared but the settings are not yet
    // set; an undecodable one fails after the settings too.
    void handsFailuresToTheCaller_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<MapFileError::Reason>("reason");
        QTest::addColumn<bool>("mapUntouched");
        QTest::addColumn<Settings>("settings");
        using Reason = MapFileError::Reason;
        QTest::newRow("not JSON") << "not_json" << Reason::NotAMap << true << settingsBefore;
        QTest::newRow("JSON but no object") << "json_array" << Reason::NotAMap << true << settingsBefore;
        QTest::newRow("no background") << "no_background" << Reason::NoBackground << false << settingsBefore;
        QTest::newRow("background not text") << "background_not_text" << Reason::NoBackground << false
                                             << settingsBefore;
        QTest::newRow("background not Base64") << "background_not_base64" << Reason::NoBackground << false
                                               << settingsBefore;
        // The settings come before the picture is decoded.
        QTest::newRow("background no picture") << "background_not_picture" << Reason::BadBackground << false
                                               << settingsInFiles;
    }
    void handsFailuresToTheCaller()
    {
        QFETCH(QString, file);
        QFETCH(MapFileError::Reason, reason);
        QFETCH(bool, mapUntouched);
        QFETCH(Settings, settings);

        try {
            load(canvas, fixture(file));
            // Reached only if load throws nothing; without it a load that wrongly succeeds would
            // go on to the checks below with no reason compared.
            QFAIL("the load went through");
        } catch (const MapFileError &error) {
            QCOMPARE(error.reason(), reason);
        }

        QCOMPARE(currentSettings(), settings);
        // Still set from init: a failed load does not mark the map as saved.
        QVERIFY(window->dirty());
        if (mapUntouched) {
            QCOMPARE(canvas->mCanvasObjects.size(), size_t(1));
            // The very same object has to be there, not an equal copy.
            QCOMPARE(canvas->mCanvasObjects[0], previous);
            QCOMPARE(canvas->SelectedObject(), previous);
            QCOMPARE(canvas->Backdrop(), oldBackground());
        } else {
            QVERIFY(canvas->mCanvasObjects.empty());
            QCOMPARE(canvas->SelectedObject(), CanvasObjectRef());
            QVERIFY(!canvas->hasBackdrop());
        }
    }

    void readsBackWhatItWrote_data()
    {
        QTest::addColumn<QImage>("background");
        // Red and green stay in range, at most 36 * 7 = 252 and 22 * 11 = 242. Blue can pass 255,
        // and qRgb keeps its low byte: at x 36, y 19 it is 55 * 5 = 275, stored as 19.
        QImage opaque(37, 23, QImage::Format_RGB32);
        for (int y = 0; y < opaque.height(); ++y)
            for (int x = 0; x < opaque.width(); ++x)
                opaque.setPixel(x, y, qRgb(x * 7, y * 11, (x ^ y) * 5));
        QTest::newRow("opaque background") << opaque;
        QImage clear = opaque.convertToFormat(QImage::Format_ARGB32);
        for (int x = 0; x < clear.width(); ++x) {
            // Wholly transparent pixels that still carry a colour; the comparison on ARGB32
            // requires that colour to come back too.
            clear.setPixel(x, 0, qRgba(x, 1, 2, 0));
            clear.setPixel(x, 5, qRgba(x, 200, 2, 128));
        }
        QTest::newRow("background with transparency") << clear;
    }
    void readsBackWhatItWrote()
    {
        QFETCH(QImage, background);

        // Removes the cone from init, so that the file holds only the objects made below.
        canvas->DeselectAll();
        canvas->RemoveAllObjects();
        int i = 0;
        for (const CourseKind &kind : CourseKind::all()) {
            // Left runs from -30 upwards through 0, while Index falls from 100, so neither can be
            // mistaken for the position in the list.
            auto object = makeObject(kind.typeName(), 10 * i - 30, 900 - i);
            object->Index = 100 - i;
            // Odd ones have no caption. Even ones hold quotes, a backslash, a slash and a letter
            // beyond ASCII, which have to survive being escaped twice, once in the object list and
            // once in the file around it.
            object->Caption = i % 2 ? QString() : QStringLiteral("caption \"%1\" \\ / \u00fc").arg(i);
            object->rotation = 0.1 * i - 0.25;
            object->diffAngle = i * 1.5;
            canvas->mCanvasObjects.push_back(object);
            ++i;
        }
        // In writing order this time.
        MapSettings settings;
        settings.GridSize = 35;
        settings.GridHorzontal = -5;
        settings.GridHorizMax = 700;
        settings.ShowGrid = true;
        settings.GateDivWidth = 120;
        settings.GateWidth = 17;
        settings.ConeSize = 55;
        settings.DirectionalSize = 150;
        settings.PointerSize = 10;
        settings.SlalomWidth = 31;
        // The same values in the order of currentSettings, with true as 1; a change to one list
        // has to be made in the other.
        const Settings written = {-5, 700, 1, 35, 120, 17, 55, 150, 10, 31};
        // Copies the references, so the written objects stay alive for comparison when the load
        // empties the canvas.
        const std::vector<CanvasObjectRef> before = canvas->mCanvasObjects;
        const std::string text = MapFileText::mapFileText(canvas->getAllCanvasObjects(), background, settings);

        // Puts settings other than the written ones in force, so a match below can come only from
        // the text.
        setSettings(settingsBefore);
        load(canvas, QString::fromStdString(text));

        QCOMPARE(currentSettings(), written);
        // The decoded picture may have another pixel format, so both sides are brought to one
        // before they are compared.
        QCOMPARE(canvas->Backdrop().convertToFormat(QImage::Format_ARGB32),
                 background.convertToFormat(QImage::Format_ARGB32));
        // Has to come before the loop, which indexes the canvas by the number of objects written.
        QCOMPARE(canvas->mCanvasObjects.size(), before.size());
        for (size_t k = 0; k < before.size(); ++k) {
            const CanvasObject &was = *before[k];
            const CanvasObject &is = *canvas->mCanvasObjects[k];
            QCOMPARE(is.type, was.type);
            QCOMPARE(is.Index, was.Index);
            QCOMPARE(is.Caption, was.Caption);
            QCOMPARE(is.Left, was.Left);
            QCOMPARE(is.Top, was.Top);
            // QCOMPARE allows doubles a tiny relative difference, so this is not a check bit for
            // bit.
            QCOMPARE(is.rotation, was.rotation);
            QCOMPARE(is.diffAngle, was.diffAngle);
            QVERIFY(!is.Selected);
        }
        QVERIFY(!window->dirty());
    }
};

CVMAP_TEST(TestMapFileLoad)
#include "test_mapfileload.moc"
