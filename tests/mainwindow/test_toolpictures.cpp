// Each tool button shows its own picture, and adds an object showing the
// picture of its type.

#include "testregistry.h"
#include "testsupport.h"

#include "canvas/objectcontainercanvas.h"
#include "mainwindow/mainwindow.h"
#include "shell/pictures.h"

#include <QTest>
#include <QToolButton>

namespace {

using Tool = QToolButton *(MainWindow::*)() const;
using Picture = const QImage &(*)();

// Compares the tool buttons and the objects they add with the program's stored pictures. Each data
// row holds a pointer to a button getter and two picture getters, which the test calls only once a
// fresh window stands. Both sides of a comparison pass through comparable(), because QImage treats
// images of different formats as unequal, and the premultiplied format also turns every fully
// transparent pixel into the same zero value.
QImage comparable(const QImage &picture)
{
    return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

// Q_DECLARE_METATYPE needs a single type name without commas, which the alias gives to the member
// function pointer; the test table can then carry it as a column.
Q_DECLARE_METATYPE(Tool)
Q_DECLARE_METATYPE(Picture)

class TestToolPictures : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every data row, so the object a row adds is put on a new window's canvas.
    void init() { testsupport::freshMainWindow(); }
    void cleanupTestCase() { testsupport::resetBetweenClasses(); }

    void eachToolShowsItsOwnPicture_data()
    {
        QTest::addColumn<Tool>("tool");
        // Two picture columns, because the arrows show a separate icon on the button; for the
        // cones and pointers both columns name the same picture.
        QTest::addColumn<Picture>("icon");
        QTest::addColumn<Picture>("added");
        QTest::newRow("orange cone") << &MainWindow::toolOrangeCone << &Pictures::Cone_Top << &Pictures::Cone_Top;
        QTest::newRow("green cone") << &MainWindow::toolGreenCone << &Pictures::Cone_Top_Green
                                    << &Pictures::Cone_Top_Green;
        QTest::newRow("orange pointer") << &MainWindow::toolOrangePointer << &Pictures::Cone_Pointer_Orange
                                        << &Pictures::Cone_Pointer_Orange;
        QTest::newRow("green pointer") << &MainWindow::toolGreenPointer << &Pictures::Cone_Pointer_Green
                                       << &Pictures::Cone_Pointer_Green;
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
        // Calls the getter stored in the row on the current window, so the table need not hold a
        // button pointer that init() would leave stale.
        QToolButton *button = (window->*tool)();
        const QImage expected = comparable(icon());
        // The pixmap is asked for at the picture's own size, so no scaling changes its pixels
        // before the comparison.
        QCOMPARE(comparable(button->icon().pixmap(expected.size()).toImage()), expected);

        // At the full size every object is added at, it shows its type's picture.
        QTest::mouseClick(button, Qt::LeftButton);
        // New objects go to the end of the list, so the last one is the object this click added.
        const CanvasObjectRef object = window->DrawingCanvas()->mCanvasObjects.back();
        QCOMPARE(comparable(object->pix->picture()), comparable(added()));
    }
};

CVMAP_TEST(TestToolPictures)
#include "test_toolpictures.moc"
