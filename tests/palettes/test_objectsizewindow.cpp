// The Object Size window: each slider rescales one kind of object, stores
// its size and marks the map changed; opening shows 100 whatever the sizes
// are; DocumentOpen and NewDocument only set the sliders.

#include "testregistry.h"
#include "testsupport.h"

#include "palettetesting.h"
#include "palettes/wobjectsize.h"
#include "shell/globals.h"

#include <QLabel>
#include <QSignalSpy>
#include <QSlider>

using namespace palettetesting;

// Opens a real window through wObjectSize::instance(), moves its sliders or calls DocumentOpen and
// NewDocument, then reads the result in four places: the slider values, the sizes in Globals, the
// pictures of objects on the canvas and the dirty mark of the main window. Values pass from a
// slider to Globals when the slider changes, and from Globals to the sliders through DocumentOpen.
// Cases that check the dirty mark clear it just before the step under test, so a mark found later
// comes from that step.
class TestObjectSizeWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function and each data row. Cases lean on the state it
    // leaves, such as a DirectionalSize of 100 that aSliderStoresItsKindsSizeOnly expects without
    // setting it.
    void init()
    {
        testsupport::freshMainWindow();
    }

    void openingShowsAHundredAndChangesNothing()
    {
        // Two sizes that differ from 100 and from each other: a window that wrote its opening 100
        // back to Globals would be caught below.
        Globals::ConeSize = 50;
        Globals::PointerSize = 70;
        // Cleared before the window opens, so the check at the end covers the opening itself.
        MainWindow::instance()->setDirty(false);
        wObjectSize *window = wObjectSize::instance();
        QCOMPARE(window->slConeSize()->value(), 100);
        QCOMPARE(window->slPointerSize()->value(), 100);
        QCOMPARE(window->slDirectionalSize()->value(), 100);
        QCOMPARE(Globals::ConeSize, int64_t(50));
        QCOMPARE(Globals::PointerSize, int64_t(70));
        QVERIFY(!MainWindow::instance()->dirty());
        QVERIFY(Globals::objectSizeWindow);
    }

    void aSliderStoresItsKindsSizeOnly()
    {
        Globals::ConeSize = 50;
        wObjectSize *window = wObjectSize::instance();
        MainWindow::instance()->setDirty(false);
        // The slider stands at 100 after opening, so 90 is a real change; QSlider emits
        // valueChanged for nothing less.
        window->slPointerSize()->setValue(90);
        QCOMPARE(Globals::PointerSize, int64_t(90));
        QCOMPARE(Globals::ConeSize, int64_t(50));
        QCOMPARE(Globals::DirectionalSize, int64_t(100));
        QVERIFY(MainWindow::instance()->dirty());
    }

    void aSliderRescalesItsKindOnly()
    {
        MainWindow *main = MainWindow::instance();
        CanvasObjectRef cone = addWith(main->toolOrangeCone(), 100, 100);
        CanvasObjectRef marker = addWith(main->toolGreenCone(), 200, 100);
        CanvasObjectRef pointer = addWith(main->toolOrangePointer(), 300, 100);
        CanvasObjectRef arrow = addWith(main->toolArrow(), 400, 100);
        // At full size the cone must fill more than 80 per cent of its box, or the 60 per cent
        // limit below could hold without any rescaling.
        QVERIFY(opaqueWidth(cone) > cone->Width() * 80 / 100);
        // Pictures taken before the slide are compared with the later ones pixel by pixel, which
        // shows that the other two kinds were not redrawn at another size.
        const QImage pointerPicture = pointer->pix->picture();
        const QImage arrowPicture = arrow->pix->picture();
        const int64_t box = cone->Width();
        wObjectSize *window = wObjectSize::instance();
        main->setDirty(false);

        window->slConeSize()->setValue(60);

        // A 60 per cent picture in the unchanged box.
        QVERIFY(opaqueWidth(cone) <= box * 60 / 100);
        // The lower bound catches a picture scaled twice: 60 per cent of 60 per cent is 36, well
        // below 50.
        QVERIFY(opaqueWidth(cone) > box * 50 / 100);
        QVERIFY(opaqueWidth(marker) <= box * 60 / 100);
        QCOMPARE(cone->Width(), box);
        QCOMPARE(pointer->pix->picture(), pointerPicture);
        QCOMPARE(arrow->pix->picture(), arrowPicture);
        QCOMPARE(Globals::ConeSize, int64_t(60));
        QVERIFY(main->dirty());
    }

    void aKindStaysAtItsSizeUntilItsSliderMoves()
    {
        // Cones at 50 from a map; the window opens at 100 everywhere, and
        // moving the pointer slider leaves the cones alone.
        Globals::ConeSize = 50;
        CanvasObjectRef cone = addWith(MainWindow::instance()->toolOrangeCone(), 100, 100);
        // Taken before the window opens, so the comparison covers both the opening and the move of
        // the pointer slider.
        const QImage conePicture = cone->pix->picture();
        wObjectSize *window = wObjectSize::instance();
        window->slPointerSize()->setValue(90);
        QCOMPARE(cone->pix->picture(), conePicture);
        QCOMPARE(Globals::ConeSize, int64_t(50));
    }

    void documentOpenHoldsSizesToTheSliderRange()
    {
        // One size below the slider's minimum of 10, one above its maximum of 100 and one inside
        // the range.
        Globals::ConeSize = 5;
        Globals::DirectionalSize = 4000;
        Globals::PointerSize = 60;
        wObjectSize *window = wObjectSize::instance();
        MainWindow::instance()->setDirty(false);

        window->DocumentOpen();

        QCOMPARE(window->slConeSize()->value(), 10);
        // The slider went from 100 to 10, and that change stored the held value over the 5.
        QCOMPARE(Globals::ConeSize, int64_t(10));
        // 4000 is held at 100, where the slider already stands: nothing runs.
        QCOMPARE(window->slDirectionalSize()->value(), 100);
        QCOMPARE(Globals::DirectionalSize, int64_t(4000));
        QCOMPARE(Globals::PointerSize, int64_t(60));
        // Loading the sizes into the sliders is no change of the map.
        QVERIFY(!MainWindow::instance()->dirty());
    }

    void documentOpenSetsConeThenDirectionalThenPointer()
    {
        // Each size lies in the range and differs from the opening 100, so each slider emits once.
        // A size of 100 would leave its slider out of the list.
        Globals::ConeSize = 20;
        Globals::DirectionalSize = 30;
        Globals::PointerSize = 40;
        wObjectSize *window = wObjectSize::instance();
        QStringList order;
        connect(window->slConeSize(), &QSlider::valueChanged, this, [&] { order << "cone"; });
        connect(window->slDirectionalSize(), &QSlider::valueChanged, this, [&] { order << "directional"; });
        connect(window->slPointerSize(), &QSlider::valueChanged, this, [&] { order << "pointer"; });
        window->DocumentOpen();
        QCOMPARE(order, QStringList({"cone", "directional", "pointer"}));
    }

    void newDocumentAtAHundredRaisesNothing()
    {
        wObjectSize *window = wObjectSize::instance();
        MainWindow::instance()->setDirty(false);
        // The spy is attached after opening, with the slider already at 100; setting the same
        // value again emits no signal.
        QSignalSpy cones(window->slConeSize(), &QSlider::valueChanged);
        window->NewDocument();
        QCOMPARE(cones.count(), 0);
        QVERIFY(!MainWindow::instance()->dirty());
    }

    void newDocumentPutsEverySliderBackToAHundred()
    {
        wObjectSize *window = wObjectSize::instance();
        window->slConeSize()->setValue(30);
        window->slDirectionalSize()->setValue(40);
        window->NewDocument();
        // NewDocument moves the slider from 30 to 100, and the stored size follows through the
        // slider's change.
        QCOMPARE(Globals::ConeSize, int64_t(100));
        QCOMPARE(Globals::DirectionalSize, int64_t(100));
    }

    // At the window's narrowest width, each label shows its whole text
    // inside the window.
    void everyLabelShowsItsWholeText_data()
    {
        // The number picks the accessor in the test body: 1 is Label1, 2 is Label2 and anything
        // else Label3.
        QTest::addColumn<int>("label");
        QTest::addColumn<QString>("text");
        QTest::newRow("Cones") << 1 << "Cones";
        QTest::newRow("Pointers") << 2 << "Pointers";
        QTest::newRow("Directional Arrows") << 3 << "Directional Arrows";
    }
    void everyLabelShowsItsWholeText()
    {
        QFETCH(int, label);
        QFETCH(QString, text);
        wObjectSize *window = wObjectSize::instance();
        window->resize(window->minimumWidth(), window->height());
        // Keeps handling events until the width is 200, so the labels are measured after the
        // resize has taken effect.
        QTRY_COMPARE(window->width(), 200);
        QLabel *shown = label == 1 ? window->Label1() : label == 2 ? window->Label2() : window->Label3();
        QCOMPARE(shown->text(), text);
        // The width of the drawn text is held against the label's contents rectangle, which leaves
        // out its margins. A failure prints the label's width.
        QVERIFY2(shown->fontMetrics().horizontalAdvance(text) <= shown->contentsRect().width(),
                 qPrintable(QString::number(shown->width())));
        // QRect::right() is the last column inside the rectangle, so it has to be less than the
        // window's width.
        QVERIFY(shown->geometry().right() < window->width());
    }

    void aFreshWindowStandsAtAHundredAgain()
    {
        wObjectSize *window = wObjectSize::instance();
        window->slConeSize()->setValue(60);
        window->close();
        QCOMPARE(wObjectSize::instance()->slConeSize()->value(), 100);
        // Closing and opening again resets the slider only; the stored 60 stays.
        QCOMPARE(Globals::ConeSize, int64_t(60));
    }
};

CVMAP_TEST(TestObjectSizeWindow)
#include "test_objectsizewindow.moc"
