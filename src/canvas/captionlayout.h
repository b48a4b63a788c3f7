#pragma once
// A caption laid out once for drawing on one line in one font: its width
// and line metrics when it is made, the glyphs that show it and their real
// bounds the first time it is drawn or may reach what is drawn, so a repaint
// only puts the glyphs down.  It runs in the direction of its own text,
// whatever the painter's, as a text field shows it.  Drawn, it gives the
// pixels QPainter::drawText gives with that direction.
//
// A short caption drawn whole the same way again (same pen, same place
// within a pixel) is put down from its own pixels, kept from the first
// time: one picture instead of a glyph at a time.  They are kept only when
// putting them down was found to give exactly the glyphs' pixels (no two
// glyphs touch one pixel), and only up to a budget shared by all captions.
//
// A caption longer than longestShapedWhole is many times wider than any
// canvas or photo.  Shaping it whole would take seconds and gigabytes, so
// its width is the sum of its characters' own widths (each character
// measured once), and each drawing shapes only the stretch that can be seen,
// placed where that sum puts it.  Kerning and ligatures across the whole are
// not counted, so such a caption may sit a little off the centre the shaped
// whole would give.

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

class QPainter;
class QPaintDevice;

class CaptionLayout
{
public:
    // Lays out text in font, as a painter on device would draw it.
    CaptionLayout(const QString &text, const QFont &font, QPaintDevice *device);
    ~CaptionLayout();
    CaptionLayout(const CaptionLayout &) = delete;
    CaptionLayout &operator=(const CaptionLayout &) = delete;

    // Whether this is the layout of text (this very string, not an equal
    // copy: a changed caption is a new string) in font for a painter on
    // device.
    bool isFor(const QString &text, const QFont &font, const QPaintDevice *device) const;
    // Whether this is a shaped layout of text (this very string), for
    // whatever painter.
    bool isShapedFor(const QString &text) const
    {
        return mShaped && text.constData() == mText.constData() && text.size() == mText.size();
    }

    // The caption's width, as QFontMetricsF(font).horizontalAdvance gives it
    // for a caption shaped whole.
    double width() const { return mWidth; }
    // The font's line metrics, as QFontMetricsF(font) gives them.
    double ascent() const { return mAscent; }
    double lineHeight() const { return mLineHeight; }

    // Draws the caption on one line with its left end at origin.x() and its
    // baseline at origin.y(), in the painter's pen.  Only what can land
    // within visible (the painter's logical coordinates) is drawn.
    void draw(QPainter &g, const QPointF &origin, const QRectF &visible) const;

    // Where the glyphs of a caption width wide, drawn from origin in a font
    // of that line height, can land without measuring them: bearings and
    // taller fallback glyphs included, and a line further off for each of
    // the caption's combining marks, which may stack.
    static QRectF lineReach(const QPointF &origin, double width, double lineHeight, qsizetype marks);
    // How many combining marks text holds.
    static qsizetype marksIn(QStringView text);
    // Where the caption drawn from origin can land, measured but not shaped.
    QRectF roughReach(const QPointF &origin) const { return lineReach(origin, mWidth, mLineHeight, mMarks); }
    // Where it lands: its glyphs' real bounds (each glyph's own outline at
    // its shaped place, so a column of stacked marks or a mark past the
    // end is in it), with the pixels their edges touch.  A caption is
    // shaped for this if it is not yet; one longer than longestShapedWhole,
    // or broken by a separator, reaches as far as roughReach.
    QRectF reach(const QPointF &origin) const;
    // Whether the caption drawn from origin can show within area: shaped
    // only when its rough reach meets the area.
    bool mayShowIn(const QPointF &origin, const QRectF &area) const
    {
        return (mShaped || roughReach(origin).intersects(area)) && reach(origin).intersects(area);
    }

    static constexpr qsizetype longestShapedWhole = 8192;
    // How many bytes the kept pixels of all captions may take at most.
    static constexpr qsizetype inkBudget = qsizetype(32) << 20;

private:
    // The painter state the kept pixels serve: the origin's place within a
    // device pixel, the pen's colour and the render hints.
    struct InkState {
        QPointF fraction;
        QRgb pen = 0;
        int hints = 0;
        bool operator==(const InkState &other) const = default;
    };
    // The caption's pixels, drawn once onto transparency.
    struct Ink {
        InkState state;
        QImage picture;
        QPoint offset; // of its top-left corner from the origin's whole pixel
    };
    // Puts the kept pixels down for drawing whole from origin; false when
    // none serve, and the glyphs are to be drawn.
    bool putInkDown(QPainter &g, const QPointF &origin) const;
    std::optional<Ink> makeInk(const InkState &state) const;
    bool inkPutsDownAsGlyphs(const InkState &state) const;
    void drawRuns(QPainter &g, const QPointF &origin) const;

    // The long caption's width up to position (a UTF-16 index).
    double advanceTo(qsizetype position) const;
    // The position of the last character that starts at or before offset
    // (from the caption's left end).
    qsizetype positionAt(double offset) const;
    double advanceOf(qsizetype position, qsizetype *units) const;

    QString mText;
    QFont mFont;
    // The font as a painter on the device draws it.
    QFont mDeviceFont;
    int mDpiX;
    int mDpiY;
    double mWidth = 0;
    double mAscent = 0;
    double mLineHeight = 0;
    qsizetype mMarks = 0;
    // Shapes the caption whole in mDeviceFont and finds its glyphs' bounds.
    void shapeGlyphs() const;
    // A caption shaped whole: its glyphs, placed from its left end on the
    // baseline.  None when the caption breaks the line (a line or paragraph
    // separator), which drawText alone keeps on one line.
    mutable QList<QGlyphRun> mRuns;
    mutable bool mHasRuns = false;
    mutable bool mShaped = false;
    // The shaped glyphs' bounds, from the left end on the baseline, and how
    // far any glyph reaches left and right of its own place.
    mutable QRectF mBounds;
    mutable double mGlyphLeft = 0;
    mutable double mGlyphRight = 0;
    // A long caption: its width at the start of every block of blockLength
    // characters, and each character's own width.
    static constexpr qsizetype blockLength = 4096;
    std::vector<double> mBlockStarts;
    QHash<char32_t, double> mAdvances;
    // The kept pixels; made the second time the caption is drawn whole in
    // one state (a caption drawn once, as the export does, makes none).
    mutable std::optional<Ink> mInk;
    mutable std::optional<InkState> mLastState;
    mutable bool mInkRefused = false;
};
