// Each tool button shows its own picture, and adds an object showing the
// picture of its type.

#include "rerun.h"
#include "testregistry.h"
#include "testsupport.h"

#include "canvas/objectcontainercanvas.h"
#include "mainwindow/mainwindow.h"
#include "canvas/pictureshape.h"
#include "shell/pictures.h"

#include <QTest>
#include <QToolButton>

namespace {

using Tool = QToolButton *(MainWindow::*)() const;
using Picture = const QImage &(*)();

// Images of different formats do not compare equal even when they look the same, so both sides are
// brought to one format. In the premultiplied one, fully transparent pixels are also equal
// whatever colour they carried before.
QImage comparable(const QImage &picture)
{
    return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The device pixels where the button shows its picture: where it differs
// from the same button without one.
QRect pictureOnButton(QToolButton *button)
{
    // The grabbed image is in device pixels, so at 200% it is twice as wide and high as the
    // button's own size. RGB32 drops the alpha channel and leaves just the colours to compare.
    const QImage with = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QIcon icon = button->icon();
    // The icon is taken away only after the first image and a copy of the icon have been taken,
    // and is put back below, so the button leaves this function as it came.
    button->setIcon(QIcon());
    const QImage without = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    button->setIcon(icon);
    // Starts as a null rectangle, which a union ignores, and grows to enclose each differing
    // pixel. Differences at (4, 5) and (9, 7) give a rectangle at (4, 5) of 6 x 3. Without any
    // difference it stays null, with size 0 x 0.
    QRect drawn;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                drawn |= QRect(x, y, 1, 1);
    return drawn;
}

} // namespace

Q_DECLARE_METATYPE(Tool)
Q_DECLARE_METATYPE(Picture)

class TestToolPictures : public QObject
{
    Q_OBJECT

private slots:
    // A new window for each row; the tests then reach it through MainWindow::instance(). The reset
    // waits until the last test is over.
    void init() { testsupport::freshMainWindow(); }
    void cleanupTestCase() { testsupport::resetBetweenClasses(); }

    // The columns hold pointers to functions, so a picture is fetched only when its row runs.
    // Cones and pointers use one picture for button and object.
    void eachToolShowsItsOwnPicture_data()
    {
        QTest::addColumn<Tool>("tool");
        QTest::addColumn<Picture>("icon");
        QTest::addColumn<Picture>("added");
        QTest::newRow("orange cone") << &MainWindow::toolOrangeCone << &Pictures::Cone_Top << &Pictures::Cone_Top;
        QTest::newRow("green cone") << &MainWindow::toolGreenCone << &Pictures::Cone_Top_Green
                                    << &Pictures::Cone_Top_Green;
        QTest::newRow("orange pointer") << &MainWindow::toolOrangePointer << &Pictures::Cone_Pointer_Orange
                                        << &Pictures::Cone_Pointer_Orange;
        QTest::newRow("green pointer") << &MainWindow::toolGreenPointer << &Pictures::Cone_Pointer_Green
                                       << &Pictures::Cone_Pointer_Green;
        // From here on the two pictures differ: the arrows have an icon for the button and another
        // picture for the object on the canvas.
        QTest::newRow("left arrow") << &MainWindow::toolArrowLeft << &Pictures::direction_left_icon
                                    << &Pictures::direction_left_arrow;
        QTest::newRow("right arrow") << &MainWindow::toolArrowRight << &Pictures::direction_right_icon
                                     << &Pictures::direction_right_arrow;
        QTest::newRow("straight arrow") << &MainWindow::toolArrow << &Pictures::direction_icon
                                        << &Pictures::direction_arrow;
    }
    void eachToolShowsItsOwnPicture()
    {
        QFETCH(Tool, tool);
        QFETCH(Picture, icon);
        QFETCH(Picture, added);
        MainWindow *window = MainWindow::instance();
        // The column names a member function, which needs a window to be called on.
        QToolButton *button = (window->*tool)();
        const QImage expected = comparable(icon());
        // The icon is asked for at the picture's own size. An icon does not enlarge its pixmap, so
        // one made from a smaller picture would come out smaller and fail the comparison.
        QCOMPARE(comparable(button->icon().pixmap(expected.size()).toImage()), expected);

        // At the full size every object is added at, it shows its type's picture.
        QTest::mouseClick(button, Qt::LeftButton);
        // A new object goes to the end of the list, so the last one is the one the click has
        // added.
        const CanvasObjectRef object = window->DrawingCanvas()->mCanvasObjects.back();
        QCOMPARE(comparable(object->pix->picture()), comparable(added()));
    }

    // At any scale of the interface each button shows its picture whole,
    // in its own proportions, at the size it has at 100 per cent: as large
    // as the button's picture area allows, never larger than its own.
    void eachToolShowsItsPictureWholeAtAnyScale_data()
    {
        QTest::addColumn<double>("pixelRatio");
        QTest::newRow("at 100%") << 1.0;
        QTest::newRow("at 125%") << 1.25;
        QTest::newRow("at 150%") << 1.5;
        QTest::newRow("at 200%") << 2.0;
    }
    // Compares the size of what is really drawn on each button with a size worked out from the
    // picture, the icon area and the pixel ratio.
    void eachToolShowsItsPictureWholeAtAnyScale()
    {
        QFETCH(double, pixelRatio);
        // The measuring below holds only where the screen has the ratio of the row, as the
        // expected size is multiplied by it. For another ratio the verdict comes from the rerun,
        // and this run stops here.
        if (!testsupport::hasPixelRatio(pixelRatio)) {
            VERIFY_RERUN(testsupport::atPixelRatio(pixelRatio));
            return;
        }
        MainWindow *window = MainWindow::instance();
        // Holds references to the pictures, not copies, next to the button each belongs on.
        const struct {
            QToolButton *button;
            const QImage &picture;
        } tools[] = {
            {window->toolOrangeCone(), Pictures::Cone_Top()},
            {window->toolGreenCone(), Pictures::Cone_Top_Green()},
            {window->toolOrangePointer(), Pictures::Cone_Pointer_Orange()},
            {window->toolGreenPointer(), Pictures::Cone_Pointer_Green()},
            {window->toolArrowLeft(), Pictures::direction_left_icon()},
            {window->toolArrowRight(), Pictures::direction_right_icon()},
            {window->toolArrow(), Pictures::direction_icon()},
        };
        for (const auto &tool : tools) {
            // Kept as floating point, so that the divisions in the next statement do not drop
            // their fractions.
            const QSizeF area = tool.button->iconSize();
            // The smaller of the two ratios keeps the proportions, and 1.0 stops a small picture
            // from being enlarged. A picture of 64 x 32 in an area of 24 x 24 gives the least of
            // 1, 0.375 and 0.75, so 0.375.
            const double fit = std::min({1.0, area.width() / tool.picture.width(), area.height() / tool.picture.height()});
            // A clear margin changes no pixel of the button and cannot be found by
            // pictureOnButton(), so the covered part is what gets compared, while the scale above
            // comes from the whole picture.
            const QRect covered = PictureShape::coveredArea(comparable(tool.picture));
            // In device pixels, as the grabbed image is. With a covered part of 60 x 30, a fit of
            // 0.375 and a ratio of 2 this is 45 x 22.5; the check below then takes widths from 43
            // to 47 and heights from 21 to 24.
            const QSizeF expected = QSizeF(covered.size()) * fit * pixelRatio;
            const QRect drawn = pictureOnButton(tool.button);
            const QString where = QStringLiteral("%1: drawn %2 x %3 at %4, %5; expected %6 x %7")
                                      .arg(tool.button->objectName()).arg(drawn.width()).arg(drawn.height())
                                      .arg(drawn.x()).arg(drawn.y()).arg(expected.width()).arg(expected.height());
            // Scaled edges may blend into the button's own colours.
            QVERIFY2(std::abs(drawn.width() - expected.width()) <= 2 && std::abs(drawn.height() - expected.height()) <= 2,
                     qPrintable(where));
        }
    }
};

CVMAP_TEST(TestToolPictures)
#include "test_toolpictures.moc"
