// A caption draws on the canvas in exactly the colour it is meant to:
// black, smoothed only toward the background with greys.

#include "testregistry.h"
#include "testsupport.h"

#include "canvas/objectcontainercanvas.h"
#include "mainwindow/mainwindow.h"

#include <QTest>
#include <QToolButton>

// Draws one captioned cone on a white backdrop and sorts the pixels just below its box into white,
// black, grey and tinted. The test passes if some are pure black and none is tinted. The backdrop,
// position and caption must be in place, and the selection cleared, before the canvas is grabbed.
class TestCaptionColour : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase() { testsupport::resetBetweenClasses(); }

    void aCaptionIsBlack()
    {
        MainWindow *window = testsupport::freshMainWindow();
        ObjectContainerCanvas *canvas = window->DrawingCanvas();
        QImage white(canvas->size(), QImage::Format_RGB32);
        white.fill(Qt::white);
        canvas->setBackdrop(white);
        window->toolOrangeCone()->click();
        const CanvasObjectRef cone = canvas->mCanvasObjects.back();
        cone->Left = 100;
        cone->Top = 100;
        cone->Caption = QStringLiteral("HHHH MMMM");
        // Unselected, so no black frame stands near the caption.
        canvas->DeselectAll();

        // In this format each pixel is opaque, so it can be compared directly with qRgb values,
        // which are opaque too.
        const QImage shown = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // A band 40 rows high across the full width, starting just below the box so that the
        // cone's picture stays out of it.
        const QRect below(0, int(cone->Bottom()) + 1, shown.width(), 40);
        int black = 0, tinted = 0, inked = 0;
        for (int y = below.top(); y <= below.bottom(); ++y)
            for (int x = below.left(); x <= below.right(); ++x) {
                const QRgb pixel = shown.pixel(x, y);
                if (pixel == qRgb(255, 255, 255))
                    continue;
                ++inked;
                // Greys have three equal channels and count as ink only. Unequal channels mean a
                // coloured fringe, such as subpixel text smoothing leaves.
                if (pixel == qRgb(0, 0, 0))
                    ++black;
                else if (qRed(pixel) != qGreen(pixel) || qGreen(pixel) != qBlue(pixel))
                    ++tinted;
            }
        QVERIFY2(inked > 0, "no caption drawn");
        QVERIFY2(black > 0, "no pixel of the caption is black");
        QCOMPARE(tinted, 0);
    }
};

CVMAP_TEST(TestCaptionColour)
#include "test_captioncolour.moc"
