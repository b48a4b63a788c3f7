// Each built-in picture shows what its name says, told apart from the other
// nine by its size, its colour and the side its arrow head (or its weight)
// lies on, so a swapped name or file shows.

#include "testregistry.h"

#include "shell/pictures.h"

#include <QTest>

namespace {

using Accessor = const QImage &(*)();

// Other is the result when no pixel is opaque enough to count, or when the averages of red and
// green lie within 40 of each other. No entry in the table below expects it.
enum class Colour { Orange, Green, Other };
// Which upper quarter holds more of the picture: an arrow turning left has
// its head up left, a pointer cone its base plate.
enum class Side { Left, Right, Even };

// The traits work together: the table gives each picture its own combination, though many share a
// size or a colour.
struct Look {
    QSize size;
    Colour colour;
    Side side;
    bool operator==(const Look &other) const
    {
        return size == other.size && colour == other.colour && side == other.side;
    }
};

// Sums red and green over the pixels that are at least half opaque, counts those in the two upper
// quarters, and sorts the totals into classes. A picture with no such pixels ends as Other and
// Even.
Look lookOf(const QImage &source)
{
    // ARGB32 holds colours not multiplied by alpha, so a half-transparent pixel still gives its
    // full red and green.
    const QImage picture = source.convertToFormat(QImage::Format_ARGB32);
    qint64 red = 0, green = 0, count = 0, upperLeft = 0, upperRight = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            if (qAlpha(pixel) < 128)
                continue;
            red += qRed(pixel);
            green += qGreen(pixel);
            ++count;
            // Doubling the coordinate avoids rounding: with height 26, rows 0 to 12 are the upper
            // half, and with width 48, columns 0 to 23 the left.
            if (2 * y < picture.height())
                (2 * x < picture.width() ? upperLeft : upperRight) += 1;
        }
    Colour colour = Colour::Other;
    // Comparing sums saves the division by count: 100 pixels averaging red 230 and green 120 give
    // 23000 > 12000 + 4000, so Orange. Blue plays no part.
    if (count && red > green + 40 * count)
        colour = Colour::Orange;
    else if (count && green > red + 40 * count)
        colour = Colour::Green;
    Side side = Side::Even;
    // One side must hold more than 1.1 times the other: 120 against 100 gives 1200 > 1100 and
    // Left, while 110 against 100 gives 1100 > 1100, which fails, and stays Even.
    if (10 * upperLeft > 11 * upperRight)
        side = Side::Left;
    else if (10 * upperRight > 11 * upperLeft)
        side = Side::Right;
    return {picture.size(), colour, side};
}

// The table holds the accessors, not the pictures, so building it loads nothing.
const struct {
    const char *name;
    Accessor picture;
    Look look;
} builtIns[] = {
    {"Cone_Top", &Pictures::Cone_Top, {{40, 40}, Colour::Orange, Side::Even}},
    {"Cone_Top_Green", &Pictures::Cone_Top_Green, {{40, 40}, Colour::Green, Side::Even}},
    {"Cone_Pointer_Orange", &Pictures::Cone_Pointer_Orange, {{48, 32}, Colour::Orange, Side::Left}},
    {"Cone_Pointer_Green", &Pictures::Cone_Pointer_Green, {{48, 32}, Colour::Green, Side::Left}},
    {"direction_arrow", &Pictures::direction_arrow, {{48, 48}, Colour::Orange, Side::Even}},
    {"direction_left_arrow", &Pictures::direction_left_arrow, {{48, 48}, Colour::Orange, Side::Left}},
    {"direction_right_arrow", &Pictures::direction_right_arrow, {{48, 48}, Colour::Orange, Side::Right}},
    {"direction_icon", &Pictures::direction_icon, {{40, 26}, Colour::Orange, Side::Even}},
    {"direction_left_icon", &Pictures::direction_left_icon, {{40, 26}, Colour::Orange, Side::Left}},
    {"direction_right_icon", &Pictures::direction_right_icon, {{40, 26}, Colour::Orange, Side::Right}},
};

} // namespace

class TestPictureContent : public QObject
{
    Q_OBJECT

private slots:
    void eachPictureLooksAsItsNameSays_data()
    {
        QTest::addColumn<int>("which");
        for (int i = 0; i < int(std::size(builtIns)); ++i)
            QTest::newRow(builtIns[i].name) << i;
    }
    void eachPictureLooksAsItsNameSays()
    {
        QFETCH(int, which);
        const Look look = lookOf(builtIns[which].picture());
        const Look &expected = builtIns[which].look;
        QCOMPARE(look.size, expected.size);
        QCOMPARE(int(look.colour), int(expected.colour));
        QCOMPARE(int(look.side), int(expected.side));
    }

    void noTwoPicturesAreAlike()
    {
        for (size_t a = 0; a < std::size(builtIns); ++a)
            for (size_t b = a + 1; b < std::size(builtIns); ++b) {
                const QString pair = QStringLiteral("%1 and %2").arg(QLatin1String(builtIns[a].name),
                                                                     QLatin1String(builtIns[b].name));
                // Ten pictures make 45 pairs. This check guards the table, since two equal looks
                // would let a swap pass; the next one compares the pixels themselves.
                QVERIFY2(!(builtIns[a].look == builtIns[b].look), qPrintable(pair));
                QVERIFY2(builtIns[a].picture() != builtIns[b].picture(), qPrintable(pair));
            }
    }
};

CVMAP_TEST(TestPictureContent)
#include "test_picturecontent.moc"
