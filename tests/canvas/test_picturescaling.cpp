// Adding objects from the tool buttons and scaling their pictures by the
// three size settings.

#include "testpictures.h"
#include "testregistry.h"
#include "testsupport.h"

#include "canvas/objectcontainercanvas.h"
#include "mainwindow/mainwindow.h"
#include "shell/globals.h"

#include <QTest>
#include <cmath>
#include <QToolButton>
#include <limits>
#include <memory>

namespace {

// A picture whose columns left of `split` are red and the rest blue.
QImage twoColumns(int size, int split)
{
    QImage picture = testpictures::solid(size, size, Qt::blue);
    QPainter painter(&picture);
    // The fill stops before column `split`: twoColumns(64, 16) is red in columns 0 to 15 and blue
    // in 16 to 63.
    painter.fillRect(0, 0, split, size, Qt::red);
    return picture;
}

QImage pictureOf(const CanvasObjectRef &object)
{
    // Copying a QImage shares its data and keeps its cacheKey(), so the tests can compare the keys
    // of two results to see whether two objects use one picture.
    return object->pix->picture();
}

using ToolAccessor = QToolButton *(MainWindow::*)() const;

} // namespace

// QTest::addColumn and QFETCH need the type registered before they can carry a member function
// pointer. The macro must stand in the global namespace, hence after the unnamed one closes.
Q_DECLARE_METATYPE(ToolAccessor)

class TestPictureScaling : public QObject
{
    Q_OBJECT

    std::unique_ptr<testpictures::Folder> mPictures;
    MainWindow *mWindow = nullptr;
    ObjectContainerCanvas *mCanvas = nullptr;

    // Clicks the tool and takes the last object of the canvas as the new one. The tool must
    // therefore be one that adds an object; otherwise an older one would be returned.
    CanvasObjectRef addWith(QToolButton *tool)
    {
        QTest::mouseClick(tool, Qt::LeftButton);
        return mCanvas->mCanvasObjects.back();
    }

private slots:
    void init()
    {
        testsupport::resetBetweenClasses();
        // mPictures must be empty here, as cleanup() leaves it. Assigning over a living Folder
        // would build the new one first and then destroy the old one, whose destructor points the
        // accessors back at the built-in resources.
        mPictures = std::make_unique<testpictures::Folder>();
        mPictures->set("Cone_Top", testpictures::solid(100, 100, QColor(255, 128, 0)));
        // The other pictures stay 40 x 40 grey. These two differ from them in size, and the
        // off-centre colour edge at column 16 shows which part of the source ends up in the box.
        mPictures->set("Cone_Top_Green", twoColumns(64, 16));
        mWindow = MainWindow::instance();
        mCanvas = mWindow->DrawingCanvas();
    }

    void cleanup()
    {
        // The editor is reset while the test's pictures are still in place; only then does the
        // folder go and the accessors return to the built-in ones.
        testsupport::resetBetweenClasses();
        mPictures.reset();
    }

    // The factor is worked out first and the scaled side truncated after:
    // 29 / 100 lies just below 0.29.
    void sideIsTruncatedAfterTheFactor_data()
    {
        QTest::addColumn<int64_t>("percent");
        QTest::addColumn<double>("side");
        // In doubles 0.29 * 100 is 28.999999999999996, which truncates to 28. Rounding, or
        // multiplying before dividing (100 * 29 / 100), would give 29 and fail here.
        QTest::newRow("29 per cent") << int64_t(29) << 28.0;
        QTest::newRow("57 per cent") << int64_t(57) << 56.0;
        // 57 pixels in a box of 100 leave an odd difference of 43, so the picture starts at x =
        // 21.5. Its 56 full columns and two half ones add up to 57.
        QTest::newRow("58 per cent") << int64_t(58) << 57.0;
        // In this row and the next the product comes out whole, so truncation takes nothing off.
        QTest::newRow("10 per cent") << int64_t(10) << 10.0;
        QTest::newRow("100 per cent") << int64_t(100) << 100.0;
    }
    void sideIsTruncatedAfterTheFactor()
    {
        QFETCH(int64_t, percent);
        QFETCH(double, side);
        // Set before the click, because the picture is scaled when the object is added.
        Globals::ConeSize = percent;
        const CanvasObjectRef cone = addWith(mWindow->toolOrangeCone());
        // The box keeps the size of the built-in picture at every percentage; only what is drawn
        // inside it shrinks.
        QCOMPARE(cone->Width(), int64_t(100));
        QCOMPARE(cone->Height(), int64_t(100));
        // Antialiased edges count half where the placement falls on a half pixel.
        QVERIFY(qAbs(testpictures::coverage(pictureOf(cone), 50) - side) < 0.05);
    }

    void oddDifferenceGivesAHalfPixelPlacement()
    {
        // 64 x 0.55 = 35.2: 35 pixels wide, from x = 32 - 17.5 = 14.5.
        Globals::ConeSize = 55;
        const QImage picture = pictureOf(addWith(mWindow->toolGreenCone()));
        QCOMPARE(picture.size(), QSize(64, 64));
        // The picture spans x = 14.5 to 49.5: columns 15 to 48 are fully covered, 14 and 49 by
        // half (alpha about 128, give or take rounding), and the rest stay transparent.
        QCOMPARE(qAlpha(picture.pixel(13, 32)), 0);
        QVERIFY(qAbs(qAlpha(picture.pixel(14, 32)) - 128) <= 2);
        QCOMPARE(qAlpha(picture.pixel(15, 32)), 255);
        QCOMPARE(qAlpha(picture.pixel(48, 32)), 255);
        QVERIFY(qAbs(qAlpha(picture.pixel(49, 32)) - 128) <= 2);
        QCOMPARE(qAlpha(picture.pixel(50, 32)), 0);
    }

    void enlargedPictureIsCutToItsBox()
    {
        // 150 per cent: 96 pixels from x = -16, so the red quarter (16 of 64
        // columns, 24 of 96 when enlarged) shows only in columns 0 to 7.
        Globals::ConeSize = 150;
        const CanvasObjectRef marker = addWith(mWindow->toolGreenCone());
        const QImage picture = pictureOf(marker);
        QCOMPARE(marker->Width(), int64_t(64));
        QCOMPARE(picture.size(), QSize(64, 64));
        QCOMPARE(QColor(picture.pixel(0, 0)), QColor(Qt::red));
        // Column 6 samples the source at (6.5 + 16) / 1.5 = 15, between two red columns, and
        // column 9 at 25.5 / 1.5 = 17, between two blue ones. Columns 7 and 8 are left out because
        // smoothing may blend the two colours there.
        QCOMPARE(QColor(picture.pixel(6, 63)), QColor(Qt::red));
        QCOMPARE(QColor(picture.pixel(9, 32)), QColor(Qt::blue));
        QCOMPARE(QColor(picture.pixel(63, 63)), QColor(Qt::blue));
    }

    void fullSizeGivesTheBuiltInPicture()
    {
        Globals::ConeSize = 100;
        const CanvasObjectRef marker = addWith(mWindow->toolGreenCone());
        // QImage compares pixel by pixel, so at 100 per cent even a slight smoothing of the colour
        // edge would fail.
        QCOMPARE(pictureOf(marker), Pictures::Cone_Top_Green());
    }

    // A size from a map file can be any integer: the picture keeps its box,
    // nothing giant is made, and a side of 0 or less shows nothing.
    void hostileSizeKeepsTheBox_data()
    {
        QTest::addColumn<int64_t>("percent");
        QTest::addColumn<bool>("empty");
        QTest::newRow("zero") << int64_t(0) << true;
        QTest::newRow("negative") << int64_t(-40) << true;
        QTest::newRow("below one pixel") << int64_t(1) << false;
        QTest::newRow("a million per cent") << int64_t(1000000) << false;
        // The side would be about 5.9e18 pixels, far beyond the range of int, so it cannot simply
        // be converted to an image size.
        QTest::newRow("largest") << std::numeric_limits<int64_t>::max() << false;
        QTest::newRow("smallest") << std::numeric_limits<int64_t>::min() << true;
    }
    void hostileSizeKeepsTheBox()
    {
        QFETCH(int64_t, percent);
        QFETCH(bool, empty);
        Globals::ConeSize = percent;
        const CanvasObjectRef marker = addWith(mWindow->toolGreenCone());
        const QImage picture = pictureOf(marker);
        QCOMPARE(picture.size(), QSize(64, 64));
        QCOMPARE(marker->Width(), int64_t(64));
        if (empty) {
            // A centred picture one pixel high or more would touch row 32 of the 64, so an empty
            // middle row means that nothing was drawn.
            QCOMPARE(testpictures::coverage(picture, 32), 0.0);
        } else if (percent > 100) {
            // Only the middle of the source shows: its blue part.
            QCOMPARE(QColor(picture.pixel(0, 0)), QColor(Qt::blue));
            // At a million per cent the factor is 10000, so the box shows only 64 / 10000 of a
            // source pixel around x = 32, well right of the red columns, and even the corners are
            // blue.
            QCOMPARE(QColor(picture.pixel(63, 63)), QColor(Qt::blue));
        }
        mCanvas->grab(); // and it paints
    }

    void scalingDrawsOnlyWhatLandsInTheBox_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("smaller, odd difference") << 35 << 35;
        QTest::newRow("larger") << 96 << 96;
        // Cut at the left and right but not filling the height: it covers only y = 19.5 to 28.5 of
        // the 48 rows, so cutting and empty space are tested together.
        QTest::newRow("wide and flat") << 200 << 9;
        QTest::newRow("much larger") << 1000 << 700;
    }
    void scalingDrawsOnlyWhatLandsInTheBox()
    {
        // The same result as scaling the whole picture and cutting it.
        QFETCH(int, width);
        QFETCH(int, height);
        QImage source(64, 48, QImage::Format_ARGB32_Premultiplied);
        // Neighbouring pixels all differ, so a shifted or wrongly cut result shows up as a colour
        // difference. The largest values are 252, 235 and 220, so no channel wraps past 255.
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x)
                source.setPixel(x, y, qRgba(x * 4, y * 5, (x + y) * 2, 255));
        QImage whole(source.size(), QImage::Format_ARGB32_Premultiplied);
        whole.fill(Qt::transparent);
        {
            // The block ends the painter before the image is read for comparison.
            QPainter painter(&whole);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.drawImage(QRectF(32 - width / 2.0, 24 - height / 2.0, width, height), source);
        }
        // The width and height are those of the scaled picture, not of the result, which keeps the
        // size of the source.
        const QImage result = ObjectContainerCanvas::ResizePicture(source, width, height);
        QCOMPARE(result.size(), source.size());
        int worst = 0;
        for (int y = 0; y < result.height(); ++y)
            for (int x = 0; x < result.width(); ++x) {
                const QRgb a = result.pixel(x, y);
                const QRgb b = whole.pixel(x, y);
                // Keeps the largest difference over all pixels and all four channels. Up to 3 of
                // 255 is allowed, as drawing only a part of the source may round differently.
                worst = std::max({worst, qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)),
                                  qAbs(qBlue(a) - qBlue(b)), qAbs(qAlpha(a) - qAlpha(b))});
            }
        QVERIFY2(worst <= 3, qPrintable(QStringLiteral("largest difference %1").arg(worst)));
    }

    void eachTypeScalesItsOwnBuiltInPicture()
    {
        // The tool passes its picture, but the type's built-in one is scaled:
        // an object of another type keeps the given picture as it is.
        Globals::ConeSize = 50;
        const QImage given = testpictures::solid(30, 20, Qt::green);
        // The second argument becomes the caption and the third the type; only the type decides
        // which built-in picture is used.
        mCanvas->AddObject(given, QStringLiteral("gate"), QStringLiteral("cone"));
        const CanvasObjectRef cone = mCanvas->mCanvasObjects.back();
        QCOMPARE(cone->Caption, QStringLiteral("gate"));
        // 100 x 100 is the box of Cone_Top; the given picture would have left 30 x 20.
        QCOMPARE(pictureOf(cone).size(), QSize(100, 100));
        QCOMPARE(QColor(pictureOf(cone).pixel(50, 50)), QColor(255, 128, 0));

        // Adding the cone may already have set the flag, so it is cleared to make the later check
        // speak for the second object alone.
        mWindow->setDirty(false);
        mCanvas->AddObject(given, QString(), QStringLiteral("tree"));
        const CanvasObjectRef tree = mCanvas->mCanvasObjects.back();
        QCOMPARE(pictureOf(tree), given);
        QCOMPARE(tree->type, QStringLiteral("tree"));
        QVERIFY(mWindow->dirty());
        QCOMPARE(mCanvas->SelectedObject(), tree);
    }

    // One scaled picture serves every object of a type at one size: those
    // the tool buttons add and those a resize operation rescales.
    void objectsOfATypeAndSizeShareOnePicture()
    {
        Globals::ConeSize = 50;
        const CanvasObjectRef first = addWith(mWindow->toolOrangeCone());
        const CanvasObjectRef second = addWith(mWindow->toolOrangeCone());
        const CanvasObjectRef marker = addWith(mWindow->toolGreenCone());
        // Equal keys mean the very same image data, not merely equal pixels.
        QCOMPARE(pictureOf(second).cacheKey(), pictureOf(first).cacheKey());
        QVERIFY(pictureOf(marker).cacheKey() != pictureOf(first).cacheKey());
        QCOMPARE(testpictures::coverage(pictureOf(first), 50), 50.0);

        mCanvas->ResizeAllCones(70);
        // The resize must give both cones one new picture rather than scale a separate copy for
        // each.
        QCOMPARE(pictureOf(second).cacheKey(), pictureOf(first).cacheKey());
        QCOMPARE(testpictures::coverage(pictureOf(first), 50), 70.0);
        // 64 x 0.7 = 44.8: 44 pixels.
        QCOMPARE(testpictures::coverage(pictureOf(marker), 32), 44.0);

        // The setting still says 50: a new cone is scaled by it.
        const CanvasObjectRef third = addWith(mWindow->toolOrangeCone());
        QCOMPARE(testpictures::coverage(pictureOf(third), 50), 50.0);
        // Adding a cone at 50 must leave the cones resized to 70 alone, so pictures of both sizes
        // are in use side by side.
        QCOMPARE(testpictures::coverage(pictureOf(first), 50), 70.0);

        // A pasted copy shares its source's very shape, as before.
        mCanvas->PasteObject(first, false);
        QCOMPARE(mCanvas->mCanvasObjects.back()->pix, first->pix);
    }

    void changedBuiltInPictureIsScaledAnew()
    {
        Globals::ConeSize = 50;
        const CanvasObjectRef before = addWith(mWindow->toolOrangeCone());
        // Type and size stay the same and only the source changes, so a scaled picture remembered
        // by type and size alone would come back orange. The cone added earlier keeps the picture
        // it has.
        mPictures->set("Cone_Top", testpictures::solid(100, 100, Qt::blue));
        const CanvasObjectRef after = addWith(mWindow->toolOrangeCone());
        QCOMPARE(QColor(pictureOf(before).pixel(50, 50)), QColor(255, 128, 0));
        QCOMPARE(QColor(pictureOf(after).pixel(50, 50)), QColor(Qt::blue));
    }

    // The sizing constructor gives the shape its size only: no picture is
    // made that nobody draws.  A size no picture can have is none.
    void sizingConstructorMakesNoPicture_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<int64_t>("boxWidth");
        QTest::addColumn<int64_t>("boxHeight");
        QTest::newRow("whole") << 40.0 << 30.0 << int64_t(40) << int64_t(30);
        QTest::newRow("fractions are cut") << 40.5 << 30.9 << int64_t(40) << int64_t(30);
        // One side below a pixel empties the whole box: the height becomes 0 too, although 10
        // would be valid by itself.
        QTest::newRow("below a pixel") << 0.5 << 10.0 << int64_t(0) << int64_t(0);
        QTest::newRow("negative") << -3.0 << 10.0 << int64_t(0) << int64_t(0);
        QTest::newRow("enormous") << 1e300 << 1e300 << int64_t(0) << int64_t(0);
        // Every ordered comparison with NaN is false, so a check such as width < 1 would let it
        // through.
        QTest::newRow("not a number") << std::nan("") << 10.0 << int64_t(0) << int64_t(0);
    }
    void sizingConstructorMakesNoPicture()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(int64_t, boxWidth);
        QFETCH(int64_t, boxHeight);
        CanvasObject object(nullptr, width, height);
        QVERIFY(object.pix->picture().isNull());
        QCOMPARE(object.Width(), boxWidth);
        QCOMPARE(object.Height(), boxHeight);
        if (boxWidth > 0) {
            // X and Y are half of the size as given, not of the cut box: for 40.5 x 30.9 they are
            // 20.25 and 15.45, while the box is 40 x 30.
            QCOMPARE(object.pix->X, width / 2);
            QCOMPARE(object.pix->Y, height / 2);
        }
        // It draws nothing, as a blank picture would.
        object.Left = object.Top = 5;
        QImage image = testpictures::solid(60, 60, Qt::white);
        QPainter painter(&image);
        object.Draw(painter, 0.5, false, 0);
        painter.end();
        QCOMPARE(image, testpictures::solid(60, 60, Qt::white));
    }

    void addedObjectsStartAtTenTenAndTheLastIsSelected()
    {
        const CanvasObjectRef first = addWith(mWindow->toolOrangeCone());
        const CanvasObjectRef second = addWith(mWindow->toolOrangeCone());
        // Exactly two also shows that init() left the canvas empty.
        QCOMPARE(mCanvas->mCanvasObjects.size(), size_t(2));
        for (const auto &object : {first, second}) {
            QCOMPARE(object->Left, int64_t(10));
            QCOMPARE(object->Top, int64_t(10));
        }
        QCOMPARE(mCanvas->mCanvasObjects.back(), second);
        QCOMPARE(mCanvas->SelectedObject(), second);
        QVERIFY(second->Selected);
        // Selecting the new object must also clear the mark on the one before, not only change
        // what SelectedObject() returns.
        QVERIFY(!first->Selected);
    }

    // Each kind is added at its own size setting: cones at ConeSize,
    // pointer cones at PointerSize, arrows at DirectionalSize.
    void eachKindIsAddedAtItsSizeSetting_data()
    {
        QTest::addColumn<ToolAccessor>("tool");
        QTest::addColumn<double>("side");
        // Cone_Top is 100 pixels wide, Cone_Top_Green 64, the others 40.
        QTest::newRow("orange cone") << &MainWindow::toolOrangeCone << 60.0;
        // 64 x 0.6 = 38.4, truncated to 38. The three settings differ so that a mix-up shows: a 40
        // pixel pointer gives 28 at its own 70, but 24 at the cone setting and 32 at the arrow
        // setting.
        QTest::newRow("green cone") << &MainWindow::toolGreenCone << 38.0;
        QTest::newRow("orange pointer") << &MainWindow::toolOrangePointer << 28.0;
        QTest::newRow("green pointer") << &MainWindow::toolGreenPointer << 28.0;
        QTest::newRow("left arrow") << &MainWindow::toolArrowLeft << 32.0;
        QTest::newRow("right arrow") << &MainWindow::toolArrowRight << 32.0;
        QTest::newRow("straight arrow") << &MainWindow::toolArrow << 32.0;
    }
    void eachKindIsAddedAtItsSizeSetting()
    {
        QFETCH(ToolAccessor, tool);
        QFETCH(double, side);
        Globals::ConeSize = 60;
        Globals::PointerSize = 70;
        Globals::DirectionalSize = 80;
        const QImage picture = pictureOf(addWith((mWindow->*tool)()));
        // The middle row is taken from the picture's own height, since the boxes differ. In every
        // row of the table box and side differ by an even number, so there are no half-covered
        // edges and the sum is the side itself.
        QCOMPARE(testpictures::coverage(picture, picture.height() / 2), side);
    }

    void resizingTouchesOnlyItsKind()
    {
        // All start at full size, so a resize to 50 must give each object of its kind a different
        // picture.
        Globals::ConeSize = Globals::PointerSize = Globals::DirectionalSize = 100;
        const CanvasObjectRef cone = addWith(mWindow->toolOrangeCone());
        const CanvasObjectRef marker = addWith(mWindow->toolGreenCone());
        const CanvasObjectRef pointer = addWith(mWindow->toolOrangePointer());
        const CanvasObjectRef greenPointer = addWith(mWindow->toolGreenPointer());
        const CanvasObjectRef arrow = addWith(mWindow->toolArrow());
        const CanvasObjectRef left = addWith(mWindow->toolArrowLeft());
        const CanvasObjectRef right = addWith(mWindow->toolArrowRight());
        // Moved away from the starting 10, so that a resize which put objects back or shifted them
        // would be noticed.
        cone->Left = 300;
        const int64_t right0 = cone->RIght();
        const int64_t bottom0 = cone->Bottom();
        // Adding objects marks the map as changed; cleared here so that the check at the end tells
        // whether resizing does.
        mWindow->setDirty(false);
        const CanvasObjectRef selected = mCanvas->SelectedObject();

        // Pairs a resize operation with the objects it may change; every other object must keep
        // its picture.
        struct Kind {
            void (ObjectContainerCanvas::*resize)(int64_t);
            QList<CanvasObjectRef> mine;
        };
        const Kind kinds[] = {
            {&ObjectContainerCanvas::ResizeAllCones, {cone, marker}},
            {&ObjectContainerCanvas::ResizeAllPointers, {pointer, greenPointer}},
            {&ObjectContainerCanvas::ResizeAllDirectionals, {arrow, left, right}},
        };
        const QList<CanvasObjectRef> all = {cone, marker, pointer, greenPointer, arrow, left, right};
        for (const Kind &kind : kinds) {
            // Taken anew for each operation, because the earlier ones have already replaced the
            // pictures of their own kinds.
            QList<qint64> before;
            for (const auto &object : all)
                before << pictureOf(object).cacheKey();
            (mCanvas->*kind.resize)(50);
            for (int i = 0; i < all.size(); ++i) {
                const bool changed = pictureOf(all[i]).cacheKey() != before[i];
                // Checks both ways: an object of the kind must get a new picture, and one of
                // another kind must not.
                QCOMPARE(changed, kind.mine.contains(all[i]));
            }
        }
        QCOMPARE(testpictures::coverage(pictureOf(cone), 50), 50.0);
        // The edges follow the box, not the visible picture, so they stay put although the cone
        // now looks half as wide.
        QCOMPARE(cone->RIght(), right0);
        QCOMPARE(cone->Bottom(), bottom0);
        // Nothing else is touched.
        QVERIFY(!mWindow->dirty());
        QCOMPARE(mCanvas->SelectedObject(), selected);
        QCOMPARE(cone->Left, int64_t(300));
        // The operation scales the pictures by its argument and leaves the setting for new objects
        // alone.
        QCOMPARE(Globals::ConeSize, int64_t(100));

        // Always scaled from the built-in picture, so back at 100 nothing is lost.
        mCanvas->ResizeAllCones(100);
        // Exact equality rules out enlarging the 50 per cent picture, which could not bring back
        // the original edges.
        QCOMPARE(pictureOf(cone), Pictures::Cone_Top());
    }
};

CVMAP_TEST(TestPictureScaling)
#include "test_picturescaling.moc"
