// What a repaint draws from what it keeps between paints (turned pictures,
// laid-out captions) and what a drag repaints (only the places that
// changed) is, pixel for pixel, what drawing everything afresh gives.

#include "rerun.h"
#include "testpictures.h"
#include "testregistry.h"
#include "testsupport.h"

#include "canvas/canvasobject.h"
#include "canvas/objectcontainercanvas.h"
#include "mainwindow/mainwindow.h"
#include "platform/keyboard.h"
#include "shell/globals.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <functional>

namespace {

// Detail everywhere, so that any pixel blended differently shows.
QImage noise(int width, int height, QImage::Format format, uint32_t seed)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The unsigned arithmetic wraps at 32 bits by definition. The colours come from the
            // upper three bytes, as the low bits of such a generator repeat after few steps.
            seed = seed * 1664525u + 1013904223u;
            picture.setPixel(x, y, qRgba(int(seed >> 24), int(seed >> 16) & 255, int(seed >> 8) & 255, 255));
        }
    return picture.convertToFormat(format);
}

// A picture with opaque, half-covered and clear parts, unpremultiplied as
// pictures load from files.
QImage objectPicture(int width, int height)
{
    QImage picture = noise(width, height, QImage::Format_ARGB32, 7);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // In a 40 by 40 picture the columns 0 to 7 are clear, the rows 0 to 12 of the rest are
            // half covered, and what remains is opaque.
            const int alpha = x < width / 5 ? 0 : y < height / 3 ? 128 : 255;
            // Only the alpha byte is replaced, so clear pixels keep their noise colours and would
            // show if blending ignored the alpha.
            picture.setPixel(x, y, (picture.pixel(x, y) & 0xffffff) | uint32_t(alpha) << 24);
        }
    return picture;
}

// How the picture was drawn before anything was kept: turned in place.
void turnInPlace(QPainter &g, const QImage &picture, double x, double y, double angle)
{
    // Moves the origin to the picture's centre, turns there, and draws the picture half its size
    // back. The angle is in radians and QPainter wants degrees: 0.1 becomes about 5.73. For a
    // width of 33 the centre lies at x + 16.5.
    g.save();
    g.translate(x + picture.width() / 2.0, y + picture.height() / 2.0);
    g.rotate(angle * 180.0 / 3.14159265358979323846);
    g.drawImage(QPointF(-picture.width() / 2.0, -picture.height() / 2.0), picture);
    g.restore();
}

// How the caption was drawn before anything was kept: measured and shaped
// at every paint, in the direction of its own text whatever the painter's.
void captionAsDrawText(QPainter &g, const CanvasObject &object)
{
    const QFontMetricsF metrics(g.font());
    const double cx = CanvasObject::captionLeft(object.Left, object.Width(), metrics.horizontalAdvance(object.Caption));
    g.save();
    g.setLayoutDirection(Qt::LayoutDirectionAuto);
    g.setPen(QColor(0, 0, 0));
    g.drawText(QPointF(cx, double(object.Top + object.Height()) + metrics.height() + 2), object.Caption);
    g.restore();
}

// Where two pictures differ, for the failure message.
QString difference(const QImage &actual, const QImage &expected)
{
    if (actual.size() != expected.size())
        return QStringLiteral("sizes differ: %1 x %2 and %3 x %4")
            .arg(actual.width()).arg(actual.height()).arg(expected.width()).arg(expected.height());
    int count = 0;
    QPoint first;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y) && count++ == 0)
                first = QPoint(x, y);
    return QStringLiteral("%1 pixels differ, the first at %2, %3").arg(count).arg(first.x()).arg(first.y());
}

#define COMPARE_PICTURES(actual, expected)                                                                  \
    QVERIFY2((actual) == (expected), qPrintable(difference(actual, expected)))

// The canvas on screen is what repainting it whole gives.
#define COMPARE_SCREEN_TO_WHOLE()                                                                            \
    do {                                                                                                     \
        const QImage shown = onScreen();                                                                     \
        COMPARE_PICTURES(shown, repaintedWhole());                                                           \
    } while (false)

// The object drawn on background by a painter that prepare sets up, next to
// its caption drawn by drawText on the same background and set-up: "" when
// they are the same, else where they differ.
QString unlikeDrawText(const CanvasObject &object, const QImage &background,
                       const std::function<void(QPainter &)> &prepare)
{
    // The object should have no picture, because the expected side draws only the caption. Each
    // painter lives in its own block and so has ended before the pictures are compared.
    QImage expected = background, actual = background;
    {
        QPainter g(&expected);
        prepare(g);
        captionAsDrawText(g, object);
    }
    {
        QPainter g(&actual);
        prepare(g);
        object.Draw(g, 0, false, 0);
    }
    return actual == expected ? QString() : difference(actual, expected);
}

// The do-while makes it one statement, so it can follow a for without braces. A prepare lambda
// must have no comma outside parentheses, or the preprocessor would split it into two arguments.
#define VERIFY_AS_DRAWTEXT(object, background, prepare)                                                     \
    do {                                                                                                     \
        const QString unlike = unlikeDrawText(object, background, prepare);                                  \
        QVERIFY2(unlike.isEmpty(), qPrintable(unlike));                                                      \
    } while (false)

} // namespace

class TestCachedPainting : public QObject
{
    Q_OBJECT

    MainWindow *mWindow = nullptr;
    ObjectContainerCanvas *mCanvas = nullptr;

    // What the canvas shows on screen now, in device pixels: the window's
    // backing store, with whatever earlier paints left there.
    QImage onScreen() const
    {
        const QPoint at = mCanvas->mapTo(mCanvas->window(), QPoint(0, 0));
        const QRect shown = mCanvas->visibleRegion().boundingRect();
        return mCanvas->screen()
            ->grabWindow(mCanvas->window()->winId(), at.x(), at.y(), shown.right() + 1, shown.bottom() + 1)
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // The canvas on screen once it is repainted whole, as the window
    // system asks for after the window was covered.
    QImage repaintedWhole() const
    {
        mCanvas->repaint();
        return onScreen();
    }

    // Clicking the tool adds the object at the end of the list. The fields are then set directly,
    // before events run again, so the first paint already shows the final place and caption.
    CanvasObjectRef addObject(QToolButton *tool, int64_t left, int64_t top, double rotation, const QString &caption)
    {
        tool->click();
        CanvasObjectRef object = mCanvas->mCanvasObjects.back();
        object->Left = left;
        object->Top = top;
        object->rotation = rotation;
        object->Caption = caption;
        return object;
    }

private slots:
    void init()
    {
        mWindow = testsupport::freshMainWindow();
        mCanvas = mWindow->DrawingCanvas();
    }

    // Angles are in radians. The format travels as an int and is cast back by the test.
    void turnedPictureIsTheTurnedInPlacePicture_data()
    {
        QTest::addColumn<double>("angle");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("smooth");
        QTest::addColumn<int>("format");
        const int rgb = QImage::Format_RGB32;
        const int argb = QImage::Format_ARGB32_Premultiplied;
        QTest::newRow("a tenth of a radian") << 0.1 << QSize(40, 40) << QPoint(50, 60) << false << rgb;
        // 6.3 is a little more than a full turn of about 6.283, so the picture ends up turned by
        // nearly one degree.
        QTest::newRow("slider's largest") << 6.3 << QSize(48, 32) << QPoint(101, 7) << false << rgb;
        QTest::newRow("a quarter turn") << M_PI / 2 << QSize(48, 32) << QPoint(80, 80) << false << rgb;
        QTest::newRow("half a turn") << M_PI << QSize(40, 40) << QPoint(30, 90) << false << rgb;
        QTest::newRow("a whole turn") << 2 * M_PI << QSize(48, 48) << QPoint(60, 60) << false << rgb;
        QTest::newRow("negative, from a map file") << -0.73 << QSize(48, 48) << QPoint(90, 33) << false << rgb;
        // A 33 by 17 picture at 70, 70 has its centre at 86.5, 78.5.
        QTest::newRow("odd sides, half-pixel centre") << 1.3 << QSize(33, 17) << QPoint(70, 70) << false << rgb;
        QTest::newRow("unturned, odd sides") << 0.0 << QSize(33, 17) << QPoint(70, 70) << false << rgb;
        // Columns -20 to 27 and rows 170 to 217 are covered before turning, so the picture crosses
        // the left and the bottom edge of the 200 by 200 background.
        QTest::newRow("partly off the picture") << 2.2 << QSize(48, 48) << QPoint(-20, 170) << false << rgb;
        QTest::newRow("onto transparency") << 0.4 << QSize(40, 40) << QPoint(50, 50) << false << argb;
        QTest::newRow("smooth painter") << 0.9 << QSize(48, 32) << QPoint(40, 40) << true << rgb;
    }
    void turnedPictureIsTheTurnedInPlacePicture()
    {
        QFETCH(double, angle);
        QFETCH(QSize, size);
        QFETCH(QPoint, at);
        QFETCH(bool, smooth);
        QFETCH(int, format);
        const QImage picture = objectPicture(size.width(), size.height());
        const QImage background = noise(200, 200, QImage::Format(format), 3);

        QImage expected = background;
        {
            QPainter g(&expected);
            // The hint changes how pixels are sampled, so both painters need the same one.
            g.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
            turnInPlace(g, picture, at.x(), at.y(), angle);
        }
        CanvasObject object(nullptr, size.width(), size.height());
        object.pix->setPicture(picture);
        object.Left = at.x();
        object.Top = at.y();
        // Once while the turned copy is made, once from the copy kept.
        for (int paint = 0; paint < 2; ++paint) {
            QImage actual = background;
            QPainter g(&actual);
            g.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
            object.Draw(g, angle, false, 0);
            g.end();
            COMPARE_PICTURES(actual, expected);
        }
    }

    void pictureOnAShiftedOrScaledPainter_data()
    {
        QTest::addColumn<QTransform>("transform");
        QTest::addColumn<double>("pixelRatio");
        QTest::newRow("shifted by whole pixels") << QTransform::fromTranslate(13, -4) << 1.0;
        QTest::newRow("shifted by half a pixel") << QTransform::fromTranslate(0.5, 0.5) << 1.0;
        // Doubled, the 48 by 32 picture at 40, 30 covers columns 80 to 175 and rows 60 to 123
        // before turning, well inside the 200 by 200 background.
        QTest::newRow("scaled") << QTransform::fromScale(2, 2) << 1.0;
        QTest::newRow("twice the pixel density") << QTransform() << 2.0;
    }
    void pictureOnAShiftedOrScaledPainter()
    {
        QFETCH(QTransform, transform);
        QFETCH(double, pixelRatio);
        const QImage picture = objectPicture(48, 32);
        QImage background = noise(200, 200, QImage::Format_RGB32, 5);
        // Copies of an image keep its pixel ratio, so expected and actual both get it from here.
        background.setDevicePixelRatio(pixelRatio);
        QImage expected = background;
        {
            QPainter g(&expected);
            g.setTransform(transform);
            turnInPlace(g, picture, 40, 30, 0.8);
        }
        CanvasObject object(nullptr, 48, 32);
        object.pix->setPicture(picture);
        object.Left = 40;
        object.Top = 30;
        for (int paint = 0; paint < 2; ++paint) {
            QImage actual = background;
            QPainter g(&actual);
            g.setTransform(transform);
            object.Draw(g, 0.8, false, 0);
            g.end();
            COMPARE_PICTURES(actual, expected);
        }
    }

    void newPictureOrRotationIsDrawnAnew()
    {
        CanvasObject object(nullptr, 40, 40);
        object.Left = object.Top = 50;
        object.pix->setPicture(objectPicture(40, 40));
        // Never compared; painting on it only makes the object keep a turned copy at 0.5 for the
        // loop to outdate.
        QImage first = noise(150, 150, QImage::Format_RGB32, 9);
        {
            QPainter g(&first);
            object.Draw(g, 0.5, false, 0);
        }
        // The first pass changes the picture but not the angle, the second also the angle. A stale
        // copy would show the noise picture instead of green, or the green one at the old angle.
        for (double angle : {0.5, 1.1}) {
            object.pix->setPicture(testpictures::solid(40, 40, Qt::green));
            QImage expected = noise(150, 150, QImage::Format_RGB32, 9), actual = expected;
            {
                QPainter g(&expected);
                turnInPlace(g, object.pix->picture(), 50, 50, angle);
            }
            QPainter g(&actual);
            object.Draw(g, angle, false, 0);
            g.end();
            COMPARE_PICTURES(actual, expected);
        }
    }

    void captionIsDrawnAsDrawTextDrawsIt_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("left");
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("gate") << QStringLiteral("gate 12") << 80 << false;
        QTest::newRow("kerned pairs") << QStringLiteral("AVAV To Wa") << 80 << false;
        QTest::newRow("glyphs touching one pixel") << QStringLiteral("Keep left of the red cones") << 20 << false;
        QTest::newRow("spaces at both ends") << QStringLiteral("  gate  ") << 80 << false;
        QTest::newRow("nothing but spaces") << QStringLiteral("   ") << 80 << false;
        QTest::newRow("nothing but a tab") << QStringLiteral("\t") << 80 << false;
        QTest::newRow("tab") << QStringLiteral("left\tright") << 80 << false;
        QTest::newRow("combining marks") << QStringLiteral("e\u0301 a\u0308 n\u0303") << 80 << false;
        QTest::newRow("hebrew") << QStringLiteral("\u05e9\u05e2\u05e8 12") << 80 << false;
        QTest::newRow("arabic") << QStringLiteral("\u0628\u0648\u0627\u0628\u0629") << 80 << false;
        QTest::newRow("mixed directions") << QStringLiteral("gate \u05e9\u05e2\u05e8 3 end") << 80 << false;
        QTest::newRow("a digit before arabic") << QStringLiteral("3 \u0628\u0648\u0627\u0628\u0629") << 80 << false;
        QTest::newRow("arabic, then a mark") << QStringLiteral("\u0628\u0648\u0627\u0628\u0629!") << 80 << false;
        QTest::newRow("hebrew then digits, right to left painter")
            << QStringLiteral("\u05e9\u05e2\u05e8 12") << 80 << true;
        QTest::newRow("right to left painter") << QStringLiteral("123 gate \u05e9\u05e2\u05e8") << 80 << true;
        QTest::newRow("a last mark past its end") << QStringLiteral("slalom gate W\u0361") << 80 << false;
        QTest::newRow("marks stacked far above and below")
            << QStringLiteral("a") + QStringLiteral("\u0300\u0301\u0302\u0303\u0304\u0306\u0307\u0308\u030a\u030b").repeated(3)
                   + QStringLiteral("\u0316\u0317\u0318\u0319\u031c\u031d").repeated(4)
            << 80 << false;
        QTest::newRow("other scripts and emoji") << QStringLiteral("\u4e2d\u6587 \U0001F600 x") << 80 << false;
        QTest::newRow("line separator") << QStringLiteral("one\u2028two") << 80 << false;
        QTest::newRow("wider than the picture") << QStringLiteral("slalom ").repeated(120) << 150 << false;
        QTest::newRow("far left") << QStringLiteral("gate ").repeated(40) << -400 << false;
        // Longer than is shaped whole: digits have no kerning, so the sum of
        // their widths is the shaped width and the seen stretch lands where
        // the whole would.
        QTest::newRow("long digits")
            << QStringLiteral("0123456789").repeated(CaptionLayout::longestShapedWhole / 5) << 130 << false;
        QTest::newRow("long digits, far right")
            << QStringLiteral("9876543210").repeated(CaptionLayout::longestShapedWhole / 4) << 20000 << false;
        QTest::newRow("long pairs of surrogates")
            << QStringLiteral("\U0001F600").repeated(CaptionLayout::longestShapedWhole) << 130 << false;
        QTest::newRow("long, with halves of pairs alone")
            << (QStringLiteral("12") + QChar(0xd83d) + QStringLiteral("34") + QChar(0xde00))
                   .repeated(CaptionLayout::longestShapedWhole / 2)
            << 130 << false;
    }
    void captionIsDrawnAsDrawTextDrawsIt()
    {
        QFETCH(QString, caption);
        QFETCH(int, left);
        QFETCH(bool, rightToLeft);
        CanvasObject object(nullptr, 40, 40);
        object.Left = left;
        object.Top = 40;
        object.Caption = caption;
        const QImage background = noise(300, 120, QImage::Format_RGB32, 11);
        // Drawn the first time, kept the second, put down from what was kept
        // the third.
        for (int paint = 0; paint < 3; ++paint)
            VERIFY_AS_DRAWTEXT(object, background, [&](QPainter &g) {
                g.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
            });
    }

    // Kept pixels serve only the painter state they were made in: the same
    // place within a device pixel, at the same pixel density.
    void keptCaptionServesOnlyItsOwnState()
    {
        CanvasObject object(nullptr, 40, 40);
        object.Left = 100;
        object.Top = 20;
        object.Caption = QStringLiteral("gate 12");
        // Large enough that the caption shows also at twice the density.
        const QImage background = noise(300, 240, QImage::Format_RGB32, 17);
        // The order matters: the first three equal states let pixels be made, kept and put down,
        // and each later one differs from the state before it. The shift of 3, 0.5 differs in its
        // fraction from 0.25, 0, and the last state returns to the first after another density.
        const struct {
            QPointF shift;
            double pixelRatio;
        } states[] = {
            {QPointF(0, 0), 1}, {QPointF(0, 0), 1}, {QPointF(0, 0), 1}, {QPointF(0.25, 0), 1},
            {QPointF(3, 0.5), 1}, {QPointF(0, 0), 2}, {QPointF(0, 0), 1},
        };
        for (const auto &state : states) {
            QImage ground = background;
            ground.setDevicePixelRatio(state.pixelRatio);
            VERIFY_AS_DRAWTEXT(object, ground, [&](QPainter &g) { g.translate(state.shift); });
        }
    }

    // The caption is laid out again when it, the font or the resolution
    // changes; the text is compared as a string, not by its content.
    void changedCaptionOrFontIsLaidOutAgain()
    {
        CanvasObject object(nullptr, 40, 40);
        object.Left = 100;
        object.Top = 20;
        object.Caption = QStringLiteral("gate");
        // Only takes the first paint, which lays out "gate"; its pixels are left unset and are
        // never compared.
        QImage scratch(300, 120, QImage::Format_RGB32);
        {
            QPainter g(&scratch);
            object.Draw(g, 0, false, 0);
        }
        QFont large;
        large.setPointSize(20);
        // The steps build on each other: the caption goes from "slalom" to "Slalom" to "Slalom 2",
        // and the last two change only the font and then only the resolution. 3780 dots per metre
        // are about 96 per inch, and 7560 about 192, so the same 20-point font doubles in pixels.
        const struct {
            const char *name;
            std::function<void()> change;
            QFont font;
            int dotsPerMeter;
        } steps[] = {
            {"another caption", [&] { object.Caption = QStringLiteral("slalom"); }, QFont(), 3780},
            {"the same caption edited", [&] { object.Caption[0] = QLatin1Char('S'); }, QFont(), 3780},
            {"appended to", [&] { object.Caption += QStringLiteral(" 2"); }, QFont(), 3780},
            {"a larger font", [] {}, large, 3780},
            {"a finer resolution", [] {}, large, 7560},
        };
        for (const auto &step : steps) {
            step.change();
            QImage ground(300, 120, QImage::Format_RGB32);
            ground.fill(Qt::white);
            ground.setDotsPerMeterX(step.dotsPerMeter);
            ground.setDotsPerMeterY(step.dotsPerMeter);
            const QString unlike = unlikeDrawText(object, ground, [&](QPainter &g) { g.setFont(step.font); });
            QVERIFY2(unlike.isEmpty(), step.name);
        }
    }

    // Each step of a drag repaints the old and the new place of the object;
    // what is then on screen is what a whole repaint shows.
    void dragRepaintsOnlyWhatMoved_data()
    {
        QTest::addColumn<QList<bool>>("shiftAtSteps");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<double>("heldRotation");
        QTest::addColumn<double>("pixelRatio");
        // The division width, the gate and slalom widths and the grid
        // pitch that size the guide circles.
        QTest::addColumn<QList<int>>("guides");
        QTest::addColumn<QPoint>("step");
        const QPoint rightDown(17, 9);
        const QList<bool> plain{false, false, false, false};
        const QList<bool> gates{false, true, true, false, true, false};
        // Guide circles well beyond the turned picture: 80.72 and 100.5
        // pixels across.
        const QList<int> beyondPicture{10, 4, 5, 100};
        QTest::newRow("frame") << plain << QStringLiteral("gate 4") << 1.2 << 1.0 << beyondPicture << rightDown;
        QTest::newRow("gate mode on and off") << gates << QStringLiteral("gate 4") << 1.2 << 1.0 << beyondPicture << rightDown;
        QTest::newRow("caption wider than the canvas")
            << QList<bool>{false, true, false} << QStringLiteral("keep left ").repeated(400) << 1.2 << 1.0
            << beyondPicture << rightDown;
        QTest::newRow("caption right to left") << gates << QStringLiteral("3 \u0628\u0648\u0627\u0628\u0629") << 1.2
                                               << 1.0 << beyondPicture << rightDown;
        QTest::newRow("long caption") << QList<bool>{false, false, true}
                                      << QStringLiteral("keep left ").repeated(CaptionLayout::longestShapedWhole)
                                      << 1.2 << 1.0 << beyondPicture << rightDown;
        // Whatever a caption's glyphs touch is repainted: a column of
        // marks far above and below its line, and a last mark that reaches
        // past the caption's end.
        QTest::newRow("marks stacked far above and below")
            << gates
            << QStringLiteral("a") + QStringLiteral("\u0300\u0301\u0302\u0303\u0304\u0306\u0307\u0308\u030a\u030b").repeated(3)
                   + QStringLiteral("\u0316\u0317\u0318\u0319\u031c\u031d").repeated(4)
            << 1.2 << 1.0 << beyondPicture << rightDown;
        // It moves left, away from what its end touched; at 200 per cent no
        // pixels are kept, so each repaint draws the glyphs themselves.
        for (double ratio : {1.0, 2.0})
            QTest::newRow(QByteArray("a last mark past the caption's end at ") + QByteArray::number(int(ratio * 100))
                          + "%")
                << plain << QStringLiteral("slalom gate W\u0361") << 0.0 << ratio << QList<int>{10, 4, 5, 0}
                << QPoint(-17, 9);
        // Circles on whole pixels, far beyond the picture and the caption,
        // whose pens' outer edges cross the canvas at every step: 240 and
        // 482 pixels across.
        QTest::newRow("guide circles larger than the rest")
            << QList<bool>{true, true, true, true} << QStringLiteral("gate 4") << 1.2 << 1.0
            << QList<int>{10, 10, 20, 120} << rightDown;
        // On dense screens a turned picture lands on the device's pixels
        // whatever part of the canvas a step repaints: the one held, and
        // those it passes over.
        for (double ratio : {2.0, 1.5, 1.25}) {
            const QByteArray at = " at " + QByteArray::number(int(ratio * 100)) + "%";
            QTest::newRow("turned" + at) << plain << QStringLiteral("gate 4") << 1.2 << ratio << beyondPicture << rightDown;
            QTest::newRow("turned, gate mode" + at) << gates << QStringLiteral("gate 4") << 2.5 << ratio << beyondPicture << rightDown;
            QTest::newRow("unturned, past turned ones" + at) << plain << QString() << 0.0 << ratio << beyondPicture << rightDown;
        }
    }
    void dragRepaintsOnlyWhatMoved()
    {
        QFETCH(QList<bool>, shiftAtSteps);
        QFETCH(QString, caption);
        QFETCH(double, heldRotation);
        QFETCH(double, pixelRatio);
        QFETCH(QList<int>, guides);
        QFETCH(QPoint, step);
        if (!testsupport::hasPixelRatio(pixelRatio)) {
            VERIFY_RERUN(testsupport::atPixelRatio(pixelRatio));
            return;
        }
        mCanvas->setBackdrop(noise(mCanvas->width(), mCanvas->height(), QImage::Format_RGB32, 13));
        Globals::setShowGrid(true);
        Globals::setGateDivWidth(guides[0]);
        Globals::setGateWidth(guides[1]);
        Globals::setSlalomWidth(guides[2]);
        mCanvas->gridSteps = guides[3];
        addObject(mWindow->toolOrangeCone(), 300, 200, 0, QStringLiteral("under"));
        addObject(mWindow->toolArrow(), 330, 215, 0.7, QStringLiteral("beside"));
        addObject(mWindow->toolGreenPointer(), 700, 480, 2.0, QStringLiteral("far away"));
        const CanvasObjectRef held = addObject(mWindow->toolArrowLeft(), 250, 180, heldRotation, caption);
        QCoreApplication::processEvents();

        int lastPaints = 0;
        QRegion painted;
        struct Watch : QObject {
            int *paints;
            QRegion *region;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Paint) {
                    ++*paints;
                    *region += static_cast<QPaintEvent *>(event)->region();
                }
                return false;
            }
        } watch;
        watch.paints = &lastPaints;
        watch.region = &painted;
        mCanvas->installEventFilter(&watch);

        QPoint pointer(260, 190);
        QTest::mousePress(mCanvas, Qt::LeftButton, {}, pointer);
        QTest::mouseMove(mCanvas, pointer);
        QCoreApplication::processEvents();
        for (bool shift : shiftAtSteps) {
            Keyboard::setShiftOverride(shift);
            pointer += step;
            painted = QRegion();
            lastPaints = 0;
            QTest::mouseMove(mCanvas, pointer);
            QCoreApplication::processEvents();
            QVERIFY(lastPaints > 0);
            QCOMPARE(mCanvas->ShowGate(), shift);
            // The far-away object's place was not repainted.
            QVERIFY(!painted.contains(QPoint(710, 490)));
            COMPARE_SCREEN_TO_WHOLE();
        }
        QTest::mouseRelease(mCanvas, Qt::LeftButton, {}, pointer);
        QCoreApplication::processEvents();
        COMPARE_SCREEN_TO_WHOLE();
        QCOMPARE(held->Left, int64_t(250 + step.x() * shiftAtSteps.size()));
        mCanvas->removeEventFilter(&watch);
    }

    // A caption is drawn wherever its glyphs land: the column of marks of an
    // object below the canvas's edge shows on it, though the caption's line
    // lies off the canvas.
    void marksFromBelowTheCanvasShowOnIt()
    {
        QImage white(mCanvas->width(), mCanvas->height(), QImage::Format_RGB32);
        white.fill(Qt::white);
        mCanvas->setBackdrop(white);
        const CanvasObjectRef below = addObject(mWindow->toolOrangeCone(), 300, mCanvas->height() + 5, 0,
                                                QStringLiteral("a") + QStringLiteral("\u0300\u0301\u0302\u0303").repeated(15));
        mCanvas->DeselectAll();
        const QImage shown = mCanvas->grab().toImage();
        const QFontMetricsF metrics(mCanvas->font());
        const int middle = int(below->Left + below->Width() / 2);
        const QRect column(middle - 20, mCanvas->height() - 40, 40, 40);
        int inked = 0;
        for (int y = column.top(); y <= column.bottom(); ++y)
            for (int x = column.left(); x <= column.right(); ++x)
                inked += qGray(shown.pixel(x, y)) < 128;
        QVERIFY2(inked > 10, qPrintable(QStringLiteral("%1 dark pixels").arg(inked)));
    }

    // Objects a repaint leaves out still turn their shapes as a whole
    // repaint would: a shape shared by a pasted copy keeps the rotation of
    // the one listed last, which the export draws.
    void leftOutObjectsStillTurnTheirShapes()
    {
        // The pasted copy shares its shape with the source, and both stand before the dragged cone
        // in the list, so a paint in list order leaves the shape with the copy's rotation.
        const CanvasObjectRef source = addObject(mWindow->toolGreenPointer(), 600, 400, 1.0, QString());
        mCanvas->PasteObject(source, false);
        const CanvasObjectRef copy = mCanvas->mCanvasObjects.back();
        copy->rotation = 2.0;
        const CanvasObjectRef dragged = addObject(mWindow->toolOrangeCone(), 40, 40, 0, QString());
        QCoreApplication::processEvents();
        QCOMPARE(copy->pix->rotation, 2.0);

        // The cone at 40, 40 is dragged far from the two pointers, so they lie outside what is
        // repainted.
        QTest::mousePress(mCanvas, Qt::LeftButton, {}, QPoint(50, 50));
        QTest::mouseMove(mCanvas, QPoint(50, 50));
        QCoreApplication::processEvents();
        // Set directly, without asking for a repaint; the next drag step has to hand it to the
        // shape although the copy itself is left out.
        copy->rotation = 3.0;
        QTest::mouseMove(mCanvas, QPoint(55, 52));
        QCoreApplication::processEvents();
        QCOMPARE(dragged->Left, int64_t(45));
        QCOMPARE(copy->pix->rotation, 3.0);
        QTest::mouseRelease(mCanvas, Qt::LeftButton, {}, QPoint(55, 52));
    }
};

CVMAP_TEST(TestCachedPainting)
#include "test_cachedpainting.moc"
