// Draws the editor's ten built-in pictures and writes them as PNG files.
//
//   drawpictures <folder> [--sheet <file.png>]
//
// <folder> receives the ten PNG files under the names the editor loads them
// by, and <folder>/icons the application's icon at the sizes the desktop
// wants (appicon_48.png to appicon_256.png).  --sheet also writes a contact sheet for checking the drawings by eye:
// every picture at four times its size on a tarmac-like ground, then at
// actual size, and the seven tool-button icons fitted into 49 x 32 boxes.
//
// Each picture's pixel size is the size of its object's box on the canvas, so
// keep the sizes even: the box centre is then the picture centre.

#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QTextStream>
#include <QTransform>

#include <algorithm>
#include <vector>

namespace {

struct ConeColours {
    QColor light;
    QColor mid;
    QColor dark;
    QColor edge;
};

const ConeColours orange{QColor(0xff, 0xa5, 0x4a), QColor(0xf2, 0x6a, 0x10), QColor(0xc0, 0x45, 0x08),
                         QColor(0x62, 0x20, 0x00)};
const ConeColours green{QColor(0x8e, 0xe6, 0x6c), QColor(0x3c, 0xb8, 0x36), QColor(0x1f, 0x7c, 0x22),
                        QColor(0x0c, 0x38, 0x10)};

const QColor arrowFill(0xf5, 0x7a, 0x14);
const QColor arrowFillLight(0xff, 0xa4, 0x48);
const QColor outlineDark(0x1c, 0x1c, 0x1c, 0xe0);
const QColor tipHole(0x1a, 0x12, 0x0c);

QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void begin(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
}

QPen hairline(const QColor &colour, qreal width = 1.0)
{
    QPen pen(colour, width);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// The cone's base plate, shaded from `light` (lit side) to `shaded`.
void drawPlate(QPainter &p, const ConeColours &c, const QRectF &plate, qreal corner, QPointF light, QPointF shaded)
{
    QLinearGradient shading(light, shaded);
    shading.setColorAt(0.0, c.mid);
    shading.setColorAt(1.0, c.dark);
    p.setPen(hairline(c.edge));
    p.setBrush(shading);
    p.drawRoundedRect(plate, corner, corner);
}

// A traffic cone seen from straight above, in a 40 x 40 box: the square
// base plate, the body rising from it with the reflective collar, and the
// open tip.
void drawConeTop(QPainter &p, const ConeColours &c)
{
    const qreal size = 40;
    const QPointF centre(size / 2.0, size / 2.0);

    // Base plate, lit from the top left.
    drawPlate(p, c, QRectF(1.5, 1.5, 37, 37), 7, QPointF(1, 1), QPointF(39, 39));

    // Shadow ring where the body meets the plate.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawEllipse(centre + QPointF(0.6, 0.6), 16.2, 16.2);

    // Body: brighter toward the light, so the slope reads.
    QRadialGradient body(centre, 15.5, centre + QPointF(-5, -5));
    body.setColorAt(0.0, c.light);
    body.setColorAt(0.55, c.mid);
    body.setColorAt(1.0, c.dark);
    p.setPen(hairline(c.edge));
    p.setBrush(body);
    p.drawEllipse(centre, 15.0, 15.0);

    // Reflective collar.
    QLinearGradient collar(centre + QPointF(-11, -11), centre + QPointF(11, 11));
    collar.setColorAt(0.0, QColor(0xff, 0xff, 0xff));
    collar.setColorAt(1.0, QColor(0xc4, 0xc6, 0xc8));
    p.setPen(hairline(QColor(0x50, 0x50, 0x50, 0xa0), 0.8));
    p.setBrush(collar);
    p.drawEllipse(centre, 11.0, 11.0);

    // Upper body above the collar.
    QRadialGradient top(centre, 7.5, centre + QPointF(-3, -3));
    top.setColorAt(0.0, c.light);
    top.setColorAt(1.0, c.mid);
    p.setPen(hairline(c.edge, 0.8));
    p.setBrush(top);
    p.drawEllipse(centre, 7.2, 7.2);

    // Open tip.
    p.setPen(hairline(c.edge, 0.8));
    p.setBrush(tipHole);
    p.drawEllipse(centre, 3.2, 3.2);
}

QImage coneTop(const ConeColours &c)
{
    QImage image = blank(40, 40);
    QPainter p(&image);
    begin(p);
    drawConeTop(p, c);
    return image;
}

// The application's icon: the orange cone from above, a little turned, on
// a soft shadow, filling a square of `size` pixels.  Drawn afresh for each
// size rather than scaled, so the edges stay sharp at every size.
QImage appIcon(int size)
{
    QImage image = blank(size, size);
    QPainter p(&image);
    begin(p);
    // The turned 40 x 40 cone needs about 48 units; the shadow falls to the
    // lower right within them.
    const qreal units = 48;
    p.scale(size / units, size / units);
    p.translate(units / 2, units / 2);
    p.rotate(-12);
    p.translate(-20, -20);
    p.setPen(Qt::NoPen);
    for (int ring = 0; ring < 4; ++ring) {
        const qreal grow = 2.2 - 0.55 * ring;
        p.setBrush(QColor(0, 0, 0, 22));
        p.drawRoundedRect(QRectF(1.5 - grow, 1.5 - grow, 37 + 2 * grow, 37 + 2 * grow).translated(1.6, 2.2),
                          7 + grow, 7 + grow);
    }
    drawConeTop(p, orange);
    return image;
}

// The sizes of the icon that the desktop's icon theme gets.
const int iconSizes[] = {48, 64, 128, 256};

// A cone knocked over on its side, seen from above: base plate edge-on at the
// left, body tapering to the tip at the right, which is the way it points.
QImage conePointer(const ConeColours &c)
{
    const int width = 48;
    const int height = 32;
    QImage image = blank(width, height);
    QPainter p(&image);
    begin(p);
    const qreal mid = height / 2.0;

    const qreal baseX = 7.5;   // where the body leaves the plate
    const qreal tipX = 44.0;   // the blunt end of the tip
    const qreal baseHalf = 11.5;
    const qreal tipHalf = 2.6;
    auto halfAt = [&](qreal x) { return baseHalf + (tipHalf - baseHalf) * (x - baseX) / (tipX - baseX); };

    QPainterPath body;
    body.moveTo(baseX, mid - baseHalf);
    body.lineTo(tipX, mid - tipHalf);
    body.cubicTo(tipX + 2.2, mid - tipHalf, tipX + 2.2, mid + tipHalf, tipX, mid + tipHalf);
    body.lineTo(baseX, mid + baseHalf);
    body.closeSubpath();

    // Round like a cylinder: light along the upper middle, dark at both flanks.
    auto across = [&](const QColor &edge, const QColor &bright, const QColor &middle) {
        QLinearGradient g(QPointF(0, mid - baseHalf), QPointF(0, mid + baseHalf));
        g.setColorAt(0.0, edge);
        g.setColorAt(0.32, bright);
        g.setColorAt(0.62, middle);
        g.setColorAt(1.0, edge);
        return g;
    };

    // Soft shadow on the ground below the body.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawPath(body.translated(0.8, 1.2));

    p.setBrush(across(c.dark, c.light, c.mid));
    p.drawPath(body);

    // Reflective collar, following the taper.
    p.save();
    p.setClipPath(body);
    const qreal collarFrom = 20.0;
    const qreal collarTo = 28.0;
    p.fillRect(QRectF(collarFrom, 0, collarTo - collarFrom, height),
               across(QColor(0xa8, 0xaa, 0xac), QColor(0xff, 0xff, 0xff), QColor(0xe2, 0xe4, 0xe6)));
    p.setPen(hairline(QColor(0x50, 0x50, 0x50, 0x90), 0.8));
    p.drawLine(QPointF(collarFrom, mid - halfAt(collarFrom)), QPointF(collarFrom, mid + halfAt(collarFrom)));
    p.drawLine(QPointF(collarTo, mid - halfAt(collarTo)), QPointF(collarTo, mid + halfAt(collarTo)));
    p.restore();

    p.setPen(hairline(c.edge));
    p.setBrush(Qt::NoBrush);
    p.drawPath(body);

    // Open tip, seen at a glancing angle.
    p.setPen(Qt::NoPen);
    p.setBrush(tipHole);
    p.drawEllipse(QPointF(tipX + 0.6, mid), 1.1, tipHalf - 0.6);

    // Base plate standing on edge.
    drawPlate(p, c, QRectF(2.5, 1.5, 5.5, 29), 1.5, QPointF(2, 0), QPointF(8, 0));
    return image;
}

// How big an arrow is drawn: the shaft's width and the head's half width
// (across the shaft) and length.
struct ArrowShape {
    qreal shaftWidth;
    qreal headHalf;
    qreal headLength;
};

// The shaft along the centre line `line`, joined to a head whose base is
// centred on `base` and whose point is at `tip`.
QPainterPath withHead(const ArrowShape &a, const QPainterPath &line, QPointF base, QPointF tip)
{
    QPainterPathStroker stroker;
    stroker.setWidth(a.shaftWidth);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    const QPointF along = (tip - base) / a.headLength;
    const QPointF across(-along.y(), along.x());
    QPainterPath head;
    head.moveTo(base + across * a.headHalf);
    head.lineTo(tip);
    head.lineTo(base - across * a.headHalf);
    head.closeSubpath();
    return stroker.createStroke(line).united(head).simplified();
}

// Straight on: shaft up from the bottom, head at the top.  The shaft runs a
// pixel into the head so that the two join without a seam.
QPainterPath straightArrow(const ArrowShape &a, qreal centreX, qreal bottom, qreal tipY)
{
    const qreal headBase = tipY + a.headLength;
    QPainterPath line;
    line.moveTo(centreX, bottom);
    line.lineTo(centreX, headBase + 1);
    return withHead(a, line, QPointF(centreX, headBase), QPointF(centreX, tipY));
}

// Turning left: shaft up from the bottom, a quarter turn of the given radius,
// then the head pointing left.  The right turn is its mirror image.
QPainterPath leftArrow(const ArrowShape &a, qreal tipX, qreal headY, qreal radius, qreal bottom)
{
    const qreal headBase = tipX + a.headLength;
    const qreal shaftX = headBase + radius;
    QPainterPath line;
    line.moveTo(shaftX, bottom);
    line.lineTo(shaftX, headY + radius);
    line.arcTo(QRectF(shaftX - 2 * radius, headY, 2 * radius, 2 * radius), 0, 90);
    line.lineTo(headBase - 1, headY);
    return withHead(a, line, QPointF(headBase, headY), QPointF(tipX, headY));
}

// One set of three arrows, in orange with a white rim and a thin dark edge
// outside it, so that they stand out on dark tarmac and on pale concrete.
struct ArrowSet {
    int width;
    int height;
    ArrowShape shape;
    qreal white; // visible width of the white rim
    qreal dark;  // visible width of the dark edge around it
    qreal bottom;      // where every shaft starts
    qreal straightTip; // top of the straight arrow
    qreal turnTip;     // left end of the left turn
    qreal turnHeadY;   // height of the turning arrows' heads
    qreal turnRadius;
};

// Course arrows, and the same arrows drawn small as the tools' icons.
const ArrowSet courseArrows{48, 48, {11.0, 14.0, 16.0}, 2.0, 1.0, 44.5, 4.0, 8.0, 18.0, 11.0};
const ArrowSet toolIcons{40, 26, {8.0, 10.0, 11.0}, 1.0, 1.0, 23.5, 2.5, 8.5, 12.0, 8.0};

QImage paintArrow(const ArrowSet &s, const QPainterPath &shape)
{
    QImage image = blank(s.width, s.height);
    QPainter p(&image);
    begin(p);
    QPen pen(outlineDark, 2 * (s.white + s.dark));
    pen.setJoinStyle(Qt::RoundJoin);
    p.strokePath(shape, pen);
    pen.setColor(Qt::white);
    pen.setWidthF(2 * s.white);
    p.strokePath(shape, pen);
    const QRectF box = shape.boundingRect();
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    fill.setColorAt(0.0, arrowFillLight);
    fill.setColorAt(0.6, arrowFill);
    p.fillPath(shape, fill);
    return image;
}

QImage straight(const ArrowSet &s)
{
    return paintArrow(s, straightArrow(s.shape, s.width / 2.0, s.bottom, s.straightTip));
}

enum class Turn { Left, Right };

QImage turning(const ArrowSet &s, Turn turn)
{
    const QPainterPath left = leftArrow(s.shape, s.turnTip, s.turnHeadY, s.turnRadius, s.bottom);
    if (turn == Turn::Left)
        return paintArrow(s, left);
    return paintArrow(s, QTransform(-1, 0, 0, 1, s.width, 0).map(left));
}

struct Picture {
    const char *name;
    QImage image;
};

std::vector<Picture> drawAll()
{
    return {
        {"Cone_Top", coneTop(orange)},
        {"Cone_Top_Green", coneTop(green)},
        {"Cone_Pointer_Orange", conePointer(orange)},
        {"Cone_Pointer_Green", conePointer(green)},
        {"direction_arrow", straight(courseArrows)},
        {"direction_left_arrow", turning(courseArrows, Turn::Left)},
        {"direction_right_arrow", turning(courseArrows, Turn::Right)},
        {"direction_icon", straight(toolIcons)},
        {"direction_left_icon", turning(toolIcons, Turn::Left)},
        {"direction_right_icon", turning(toolIcons, Turn::Right)},
    };
}

// The ground a picture is judged on: grey asphalt with grit, or pale
// concrete, both speckled so that the pictures' edges are put to the test.
enum class Ground { Tarmac, Concrete };

void paintGround(QPainter &p, const QRect &area, Ground ground)
{
    const bool tarmac = ground == Ground::Tarmac;
    p.fillRect(area, tarmac ? QColor(0x4c, 0x4d, 0x50) : QColor(0xb4, 0xb0, 0xa8));
    const int darkest = tarmac ? 0x30 : 0x98;
    const int spread = tarmac ? 0x40 : 0x30;
    const int blueish = tarmac ? 2 : -6;
    QRandomGenerator random(7);
    for (int i = 0; i < area.width() * area.height() / 7; ++i) {
        const int shade = darkest + random.bounded(spread);
        p.fillRect(QRect(area.left() + random.bounded(area.width()), area.top() + random.bounded(area.height()), 1, 1),
                   QColor(shade, shade, shade + blueish));
    }
}

QImage onGround(const QImage &picture, Ground ground)
{
    QImage tile(picture.size() + QSize(8, 8), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&tile);
    paintGround(p, tile.rect(), ground);
    p.drawImage(4, 4, picture);
    return tile;
}

QImage contactSheet(const std::vector<Picture> &pictures)
{
    const int zoom = 4;
    const int gap = 12;
    QImage sheet(1460, 1600, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0x30, 0x30, 0x30));
    QPainter p(&sheet);

    // Zoomed, a row each for cones, arrows and icons.
    int y = gap;
    const std::vector<std::vector<int>> rows = {{0, 1}, {2, 3}, {4, 5, 6}, {7, 8, 9}};
    for (const auto &row : rows) {
        int x = gap;
        int rowHeight = 0;
        for (int i : row) {
            for (Ground ground : {Ground::Tarmac, Ground::Concrete}) {
                const QImage tile = onGround(pictures[i].image, ground);
                const QImage big = tile.scaled(tile.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
                p.drawImage(x, y, big);
                x += big.width() + gap / 2;
                rowHeight = std::max(rowHeight, big.height());
            }
            x += gap;
        }
        y += rowHeight + gap;
    }

    // Actual size, as on a car park photo, with a painted bay line.
    int x = gap;
    for (Ground ground : {Ground::Tarmac, Ground::Concrete}) {
        const QRect lot(x, y, 600, 90);
        paintGround(p, lot, ground);
        p.fillRect(QRect(lot.left(), lot.bottom() - 6, lot.width(), 3), QColor(0xe8, 0xe8, 0xe0));
        int left = lot.left() + 8;
        for (std::size_t i = 0; i < 7; ++i) {
            p.drawImage(left, lot.top() + 20, pictures[i].image);
            left += pictures[i].image.width() + 24;
        }
        x = lot.right() + gap;
    }
    y += 90 + gap;

    // The tool buttons: icons fitted into 45 x 28 inside 49 x 32 boxes, at
    // actual size and at four times.
    const int tools[7] = {0, 1, 2, 3, 8, 9, 7};
    for (int scale : {1, zoom}) {
        x = gap;
        for (int t : tools) {
            QImage button(49, 32, QImage::Format_ARGB32_Premultiplied);
            button.fill(QColor(0xef, 0xef, 0xef));
            QPainter b(&button);
            b.setRenderHint(QPainter::SmoothPixmapTransform);
            b.setPen(QColor(0x9a, 0x9a, 0x9a));
            b.drawRect(0, 0, 48, 31);
            const QImage icon = pictures[t].image;
            const QSize fitted = icon.size().scaled(QSize(45, 28), Qt::KeepAspectRatio).boundedTo(icon.size());
            b.drawImage(QRect(QPoint((49 - fitted.width()) / 2, (32 - fitted.height()) / 2), fitted), icon);
            b.end();
            p.drawImage(x, y, button.scaled(button.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation));
            x += 49 * scale + gap / (scale == 1 ? 3 : 1);
        }
        y += 32 * scale + gap;
    }
    p.end();
    return sheet.copy(0, 0, sheet.width(), y);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);

    const QStringList args = app.arguments();
    QString folder;
    QString sheetFile;
    bool usable = true;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--sheet") && i + 1 < args.size())
            sheetFile = args[++i];
        else if (folder.isEmpty())
            folder = args[i];
        else
            usable = false;
    }
    if (!usable || folder.isEmpty()) {
        err << "usage: drawpictures <folder> [--sheet <file.png>]\n";
        return 2;
    }
    if (!QDir().mkpath(folder)) {
        err << "cannot create " << folder << "\n";
        return 1;
    }

    const std::vector<Picture> pictures = drawAll();
    for (const Picture &picture : pictures) {
        const QString file = QDir(folder).filePath(QString::fromLatin1(picture.name) + QStringLiteral(".png"));
        // Straight alpha in the file; premultiplied is only for drawing.
        if (!picture.image.convertToFormat(QImage::Format_ARGB32).save(file, "PNG")) {
            err << "cannot write " << file << "\n";
            return 1;
        }
        QTextStream(stdout) << picture.name << " " << picture.image.width() << " x " << picture.image.height() << "\n";
    }
    const QDir icons(QDir(folder).filePath(QStringLiteral("icons")));
    if (!icons.mkpath(QStringLiteral("."))) {
        err << "cannot create " << icons.path() << "\n";
        return 1;
    }
    for (int size : iconSizes) {
        const QString file = icons.filePath(QStringLiteral("appicon_%1.png").arg(size));
        if (!appIcon(size).convertToFormat(QImage::Format_ARGB32).save(file, "PNG")) {
            err << "cannot write " << file << "\n";
            return 1;
        }
        QTextStream(stdout) << "icons/appicon_" << size << " " << size << " x " << size << "\n";
    }
    if (!sheetFile.isEmpty() && !contactSheet(pictures).save(sheetFile, "PNG")) {
        err << "cannot write " << sheetFile << "\n";
        return 1;
    }
    return 0;
}
