// The helper of make-screenshot.sh.
//
//   screentool site <file> <width> <height>
//       draws a car park seen from above, as a drone photo shows it: worn
//       tarmac with painted bays and a few parked cars, a kerb and a strip
//       of grass; the format follows the file's extension.
//   screentool grab <file> <x> <y> <width> <height>
//       saves that rectangle of the X screen as a PNG file.

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QScreen>
#include <QTextStream>

namespace {

int usage()
{
    QTextStream(stderr) << "usage: screentool site <file> <width> <height>\n"
                           "       screentool grab <file> <x> <y> <width> <height>\n";
    return 2;
}

// Tarmac: a grey that wanders a little over the lot, blotches of newer and
// older patches, grit in every pixel.
void paintTarmac(QPainter &p, const QRect &area, QRandomGenerator &random)
{
    QLinearGradient light(area.topLeft(), area.bottomRight());
    light.setColorAt(0.0, QColor(0x5c, 0x5e, 0x61));
    light.setColorAt(1.0, QColor(0x4a, 0x4c, 0x50));
    p.fillRect(area, light);

    p.setPen(Qt::NoPen);
    for (int i = 0; i < area.width() * area.height() / 900; ++i) {
        const QPointF centre(area.left() + random.bounded(area.width()), area.top() + random.bounded(area.height()));
        const qreal radius = 8 + random.bounded(40);
        const int shade = random.bounded(2) ? 255 : 0;
        QRadialGradient patch(centre, radius);
        patch.setColorAt(0.0, QColor(shade, shade, shade, 14));
        patch.setColorAt(1.0, QColor(shade, shade, shade, 0));
        p.setBrush(patch);
        p.drawEllipse(centre, radius, radius);
    }
    // Oil stains where cars stand and pass.
    for (int i = 0; i < 14; ++i) {
        const QPointF centre(area.left() + random.bounded(area.width()), area.top() + random.bounded(area.height()));
        const qreal radius = 4 + random.bounded(9);
        QRadialGradient stain(centre, radius);
        stain.setColorAt(0.0, QColor(0x1c, 0x1a, 0x18, 110));
        stain.setColorAt(1.0, QColor(0x1c, 0x1a, 0x18, 0));
        p.setBrush(stain);
        p.drawEllipse(centre, radius * 1.4, radius);
    }
}

void addGrit(QImage &image, const QRect &area, QRandomGenerator &random, int spread)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const int d = random.bounded(2 * spread + 1) - spread;
            const QRgb c = line[x];
            line[x] = qRgb(qBound(0, qRed(c) + d, 255), qBound(0, qGreen(c) + d, 255), qBound(0, qBlue(c) + d + 1, 255));
        }
    }
}

// A painted line, a little worn.
void paintLine(QPainter &p, QPointF from, QPointF to, qreal width)
{
    QPen pen(QColor(0xec, 0xea, 0xe0, 215), width);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.drawLine(from, to);
}

// A parked car from above, nose toward `noseUp` (the lot's aisle).
void paintCar(QPainter &p, QPointF centre, const QColor &paint, bool noseUp)
{
    p.save();
    p.translate(centre);
    if (!noseUp)
        p.rotate(180);
    const QRectF body(-19, -42, 38, 84);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawRoundedRect(body.translated(3, 4), 9, 9);
    QLinearGradient shine(body.topLeft(), body.topRight());
    shine.setColorAt(0.0, paint.darker(130));
    shine.setColorAt(0.45, paint.lighter(125));
    shine.setColorAt(1.0, paint.darker(140));
    p.setBrush(shine);
    p.drawRoundedRect(body, 9, 9);
    p.setBrush(QColor(0x22, 0x2a, 0x33, 230));
    p.drawRoundedRect(QRectF(-15, -22, 30, 13), 4, 4); // windscreen
    p.drawRoundedRect(QRectF(-14, 20, 28, 9), 3, 3);   // rear window
    p.setBrush(paint.darker(115));
    p.drawRoundedRect(QRectF(-15, -8, 30, 27), 3, 3); // roof
    p.restore();
}

QImage drawSite(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(2024);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    const int grassTop = height - height / 9;
    const QRect lot(0, 0, width, grassTop - 10);
    paintTarmac(p, lot, random);

    // A row of bays along the top edge, some taken.
    const qreal bayWidth = 62;
    const qreal bayDepth = 110;
    const QColor paints[] = {QColor(0xb8, 0x1d, 0x24), QColor(0xd8, 0xd8, 0xd4), QColor(0x24, 0x3c, 0x6a),
                             QColor(0x2e, 0x2e, 0x30), QColor(0x9a, 0x9c, 0x9e)};
    int bay = 0;
    for (qreal x = 40; x + bayWidth < width - 30; x += bayWidth, ++bay) {
        paintLine(p, QPointF(x, 0), QPointF(x, bayDepth), 3);
        if (bay % 3 != 1 && bay % 5 != 4)
            paintCar(p, QPointF(x + bayWidth / 2, bayDepth / 2 + 4), paints[bay % 5], false);
    }
    paintLine(p, QPointF(40, bayDepth), QPointF(width - 30, bayDepth), 2.5);

    // Kerb and grass.
    p.fillRect(QRect(0, grassTop - 10, width, 10), QColor(0xb9, 0xb6, 0xae));
    p.fillRect(QRect(0, grassTop - 10, width, 2), QColor(0x8a, 0x88, 0x82));
    QLinearGradient grass(QPointF(0, grassTop), QPointF(0, height));
    grass.setColorAt(0.0, QColor(0x4e, 0x7a, 0x2e));
    grass.setColorAt(1.0, QColor(0x3e, 0x68, 0x26));
    p.fillRect(QRect(0, grassTop, width, height - grassTop), grass);
    p.end();

    addGrit(image, lot, random, 9);
    addGrit(image, QRect(0, grassTop, width, height - grassTop), random, 14);
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    // Drawing the site needs no screen; grabbing needs the X one.
    const bool grabbing = argc > 1 && QByteArray(argv[1]) == "grab";
    if (!grabbing && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();

    if (args.size() == 5 && args[1] == QLatin1String("site")) {
        const int width = args[3].toInt();
        const int height = args[4].toInt();
        if (width < 200 || height < 200)
            return usage();
        if (!drawSite(width, height).save(args[2], nullptr, 92)) {
            QTextStream(stderr) << "cannot write " << args[2] << "\n";
            return 1;
        }
        return 0;
    }
    if (args.size() == 7 && grabbing) {
        QScreen *screen = QGuiApplication::primaryScreen();
        const QPixmap shot =
            screen->grabWindow(0, args[3].toInt(), args[4].toInt(), args[5].toInt(), args[6].toInt());
        if (shot.isNull() || !shot.save(args[2], "PNG")) {
            QTextStream(stderr) << "cannot grab the screen into " << args[2] << "\n";
            return 1;
        }
        return 0;
    }
    return usage();
}
