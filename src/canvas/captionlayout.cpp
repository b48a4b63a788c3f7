#include "canvas/captionlayout.h"

#include "canvas/pictureshape.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// Unmeasured glyphs reach this far beyond their own place at most
// (bearings, overhangs); what lies further outside the visible area cannot
// show.
double glyphReach(double lineHeight)
{
    return 4 * lineHeight;
}

// The pixels beyond a glyph's outline that drawing it may touch: its
// blended edges, and an outline that hinting moved.
constexpr double edgeMargin = 2;

// Draws text as drawText does, running in the direction of its own text.
void drawInOwnDirection(QPainter &g, const QPointF &origin, const QString &text)
{
    const Qt::LayoutDirection painters = g.layoutDirection();
    g.setLayoutDirection(Qt::LayoutDirectionAuto);
    g.drawText(origin, text);
    g.setLayoutDirection(painters);
}

qsizetype &inkInUse()
{
    static qsizetype bytes = 0;
    return bytes;
}

QImage transparentPicture(QSize size)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    return picture;
}

} // namespace

QRectF CaptionLayout::lineReach(const QPointF &origin, double width, double lineHeight, qsizetype marks)
{
    const double stacked = double(marks) * lineHeight;
    const double reach = glyphReach(lineHeight) + stacked;
    const double above = 2 * lineHeight + stacked;
    return QRectF(origin.x() - reach, origin.y() - above, width + 2 * reach, 2 * above);
}

qsizetype CaptionLayout::marksIn(QStringView text)
{
    qsizetype marks = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t code = text[i].unicode();
        if (QChar::isHighSurrogate(code) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        const QChar::Category category = QChar::category(code);
        marks += category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
                 || category == QChar::Mark_Enclosing;
    }
    return marks;
}

QRectF CaptionLayout::reach(const QPointF &origin) const
{
    if (mText.size() > longestShapedWhole)
        return roughReach(origin);
    if (!mShaped)
        shapeGlyphs();
    if (!mHasRuns)
        return roughReach(origin);
    if (mBounds.isNull())
        return QRectF(); // no glyph draws anything
    return mBounds.translated(origin).adjusted(-edgeMargin, -edgeMargin, edgeMargin, edgeMargin);
}

CaptionLayout::CaptionLayout(const QString &text, const QFont &font, QPaintDevice *device)
    : mText(text),
      mFont(font),
      mDeviceFont(device ? QFont(font, device) : font),
      mDpiX(device ? device->logicalDpiX() : 0),
      mDpiY(device ? device->logicalDpiY() : 0)
{
    // Measured as drawText's callers measure: in the font alone.
    const QFontMetricsF metrics(font);
    mAscent = metrics.ascent();
    mLineHeight = metrics.height();

    if (text.size() > longestShapedWhole) {
        // Each character measured once; the width at every block start kept
        // so that any place along the caption is found quickly.
        std::vector<double> ownWidth(0x10000, -1.0);
        const ushort *units = text.utf16();
        const qsizetype length = text.size();
        mBlockStarts.reserve(size_t(length / blockLength + 1));
        double sum = 0;
        qsizetype i = 0;
        for (qsizetype blockEnd = blockLength; i < length; blockEnd += blockLength) {
            mBlockStarts.push_back(sum);
            const qsizetype end = std::min(blockEnd, length);
            // Summed in four parts at once; widths are whole 64ths of a
            // pixel, so the order of the sum changes nothing.
            double partial[4] = {0, 0, 0, 0};
            while (i < end) {
                const ushort unit = units[i];
                if (QChar::isHighSurrogate(unit) && i + 1 < length && QChar::isLowSurrogate(units[i + 1])) {
                    const char32_t code = QChar::surrogateToUcs4(unit, units[i + 1]);
                    auto found = mAdvances.constFind(code);
                    if (found == mAdvances.constEnd())
                        found = mAdvances.insert(code, metrics.horizontalAdvance(QString(text.constData() + i, 2)));
                    partial[i & 3] += *found;
                    i += 2;
                    continue;
                }
                double &own = ownWidth[unit];
                if (own < 0) // as a string: a character alone is shaped as one
                    own = metrics.horizontalAdvance(QString(QChar(unit)));
                partial[i & 3] += own;
                ++i;
            }
            sum += (partial[0] + partial[1]) + (partial[2] + partial[3]);
        }
        for (char32_t unit = 0; unit < 0x10000; ++unit)
            if (ownWidth[unit] >= 0)
                mAdvances.insert(unit, ownWidth[unit]);
        mWidth = sum;
        return;
    }

    mWidth = metrics.horizontalAdvance(text);
    mMarks = marksIn(text);
}

void CaptionLayout::shapeGlyphs() const
{
    mShaped = true;
    QTextLayout layout(mText, mDeviceFont);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LayoutDirectionAuto);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(mWidth + 1);
    layout.endLayout();
    if (line.textLength() < mText.size())
        return; // broken by a separator: drawn by drawText, which keeps one line
    // The glyphs' places from the left end on the baseline, and where their
    // outlines lie.
    const double baseline = line.ascent();
    mRuns = layout.glyphRuns();
    for (QGlyphRun &run : mRuns) {
        QList<QPointF> positions = run.positions();
        const QList<quint32> indexes = run.glyphIndexes();
        const QRawFont font = run.rawFont();
        for (qsizetype i = 0; i < positions.size(); ++i) {
            QPointF &position = positions[i];
            position.ry() -= baseline;
            if (i >= indexes.size())
                continue;
            const QRectF outline = font.boundingRect(indexes[i]);
            if (outline.isNull())
                continue;
            mBounds |= outline.translated(position);
            mGlyphLeft = std::min(mGlyphLeft, outline.left());
            mGlyphRight = std::max(mGlyphRight, outline.right());
        }
        run.setPositions(positions);
    }
    mHasRuns = true;
}

CaptionLayout::~CaptionLayout()
{
    if (mInk)
        inkInUse() -= mInk->picture.sizeInBytes();
}

bool CaptionLayout::isFor(const QString &text, const QFont &font, const QPaintDevice *device) const
{
    return text.constData() == mText.constData() && text.size() == mText.size()
           && (device ? device->logicalDpiX() : 0) == mDpiX && (device ? device->logicalDpiY() : 0) == mDpiY
           && font == mFont;
}

double CaptionLayout::advanceOf(qsizetype position, qsizetype *units) const
{
    const ushort *text = mText.utf16();
    if (QChar::isHighSurrogate(text[position]) && position + 1 < mText.size()
        && QChar::isLowSurrogate(text[position + 1])) {
        *units = 2;
        return mAdvances.value(QChar::surrogateToUcs4(text[position], text[position + 1]));
    }
    *units = 1;
    return mAdvances.value(text[position]);
}

double CaptionLayout::advanceTo(qsizetype position) const
{
    const qsizetype block = position / blockLength;
    double sum = mBlockStarts[size_t(block)];
    qsizetype i = block * blockLength;
    // The second half of a pair that began in the block before.
    if (i > 0 && QChar::isLowSurrogate(mText.utf16()[i]) && QChar::isHighSurrogate(mText.utf16()[i - 1]))
        ++i;
    while (i < position) {
        qsizetype units = 1;
        sum += advanceOf(i, &units);
        i += units;
    }
    return sum;
}

qsizetype CaptionLayout::positionAt(double offset) const
{
    const auto after = std::upper_bound(mBlockStarts.begin(), mBlockStarts.end(), offset);
    const qsizetype block = after == mBlockStarts.begin() ? 0 : qsizetype(after - mBlockStarts.begin()) - 1;
    double sum = mBlockStarts[size_t(block)];
    qsizetype i = block * blockLength;
    if (i > 0 && QChar::isLowSurrogate(mText.utf16()[i]) && QChar::isHighSurrogate(mText.utf16()[i - 1]))
        ++i;
    while (i < mText.size()) {
        qsizetype units = 1;
        const double own = advanceOf(i, &units);
        if (sum + own > offset)
            break;
        sum += own;
        i += units;
    }
    return i;
}

void CaptionLayout::draw(QPainter &g, const QPointF &origin, const QRectF &visible) const
{
    if (mText.size() > longestShapedWhole) {
        // The stretch of the caption, from its left end, that can show.
        const double reach = glyphReach(mLineHeight);
        const double from = visible.left() - origin.x() - reach;
        const double to = visible.right() - origin.x() + reach;
        if (!(to >= 0 && from <= mWidth))
            return;
        qsizetype first = positionAt(std::max(from, 0.0));
        qsizetype last = positionAt(to);
        // Past the character that holds the far end; a glyph for every
        // pixel of the visible width at the most.
        const qsizetype most = longestShapedWhole + 4 * qsizetype(std::min(visible.width(), 1e6));
        last = std::min({last + 1, mText.size(), first + most});
        const ushort *units = mText.utf16();
        if (first > 0 && QChar::isLowSurrogate(units[first]) && QChar::isHighSurrogate(units[first - 1]))
            --first;
        if (last < mText.size() && QChar::isLowSurrogate(units[last]) && QChar::isHighSurrogate(units[last - 1]))
            ++last;
        drawInOwnDirection(g, QPointF(origin.x() + advanceTo(first), origin.y()), mText.mid(first, last - first));
        return;
    }

    const QRectF area = reach(origin);
    if (!area.intersects(visible))
        return;
    if (!mHasRuns) {
        drawInOwnDirection(g, origin, mText);
        return;
    }
    const bool whole = visible.left() <= area.left() && visible.right() >= area.right();
    if (whole && putInkDown(g, origin))
        return;
    // The places, from the left end, of glyphs that can show.
    const double from = visible.left() - origin.x() - mGlyphRight - edgeMargin;
    const double to = visible.right() - origin.x() - mGlyphLeft + edgeMargin;
    for (const QGlyphRun &run : mRuns) {
        if (whole) {
            g.drawGlyphRun(origin, run);
            continue;
        }
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        QList<quint32> shownIndexes;
        QList<QPointF> shownPositions;
        for (qsizetype i = 0; i < std::min(indexes.size(), positions.size()); ++i) {
            if (positions[i].x() >= from && positions[i].x() <= to) {
                shownIndexes.append(indexes[i]);
                shownPositions.append(positions[i]);
            }
        }
        if (shownIndexes.isEmpty())
            continue;
        QGlyphRun shown(run);
        shown.setGlyphIndexes(shownIndexes);
        shown.setPositions(shownPositions);
        g.drawGlyphRun(origin, shown);
    }
}

bool CaptionLayout::putInkDown(QPainter &g, const QPointF &origin) const
{
    if (mInkRefused || !mHasRuns)
        return false;
    // Only where the painter shifts by device pixels, without scaling.
    const QTransform &world = g.deviceTransform();
    const QPen &pen = g.pen();
    if (world.type() > QTransform::TxTranslate || g.opacity() != 1.0
        || g.compositionMode() != QPainter::CompositionMode_SourceOver || pen.brush().style() != Qt::SolidPattern)
        return false;
    const QPointF device = origin + QPointF(world.dx(), world.dy());
    if (!(std::abs(device.x()) < 1e9 && std::abs(device.y()) < 1e9))
        return false;
    const QPointF whole(std::floor(device.x()), std::floor(device.y()));
    const InkState state {device - whole, pen.color().rgba(), int(g.renderHints())};
    if (!mInk) {
        // The first time in this state the glyphs are drawn; the second
        // time they are kept.
        if (mLastState != state) {
            mLastState = state;
            return false;
        }
        mInk = makeInk(state);
        if (!mInk) {
            mInkRefused = true;
            return false;
        }
        inkInUse() += mInk->picture.sizeInBytes();
    }
    if (mInk->state != state)
        return false;
    g.drawImage(whole - QPointF(world.dx(), world.dy()) + QPointF(mInk->offset), mInk->picture);
    return true;
}

std::optional<CaptionLayout::Ink> CaptionLayout::makeInk(const InkState &state) const
{
    // Captions wider than a canvas, or of many glyphs or none, are drawn as
    // glyphs.
    qsizetype glyphs = 0;
    for (const QGlyphRun &run : mRuns)
        glyphs += run.glyphIndexes().size();
    if (glyphs == 0)
        return std::nullopt;
    // The glyphs' reach with a margin more: what would land outside the
    // picture would be lost from it unseen.
    const QRect area = reach(state.fraction).adjusted(-edgeMargin, -edgeMargin, edgeMargin, edgeMargin).toAlignedRect();
    if (glyphs > 256 || area.width() > 2600 || area.height() > 128 || inkInUse() > inkBudget
        || !inkPutsDownAsGlyphs(state))
        return std::nullopt;
    // Where the origin lands on pictures of the area.
    const QPointF at = state.fraction - QPointF(area.topLeft());

    // Glyph by glyph: a pixel that two glyphs touch would be blended twice
    // on the canvas but only once from kept pixels, so such a caption keeps
    // none.  Each glyph is drawn alone and taken from around its outline;
    // anything it leaves outside shows up before the next glyph or at the
    // end, and then nothing is kept either.
    QImage ink = transparentPicture(area.size());
    QImage one = transparentPicture(area.size());
    // Both pictures' pixels, reached directly while a painter draws on one.
    auto *inkPixels = reinterpret_cast<QRgb *>(ink.bits());
    auto *onePixels = reinterpret_cast<QRgb *>(one.bits());
    const qsizetype stride = ink.bytesPerLine() / qsizetype(sizeof(QRgb));
    QPainter g(&one);
    g.setRenderHints(QPainter::RenderHints(state.hints));
    g.setPen(QColor::fromRgba(state.pen));
    for (const QGlyphRun &run : mRuns) {
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        const QRawFont font = run.rawFont();
        for (qsizetype i = 0; i < std::min(indexes.size(), positions.size()); ++i) {
            const QRect box = font.boundingRect(indexes[i]).translated(at + positions[i]).toAlignedRect()
                                  .adjusted(-2, -2, 2, 2) & ink.rect();
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x)
                    if (onePixels[y * stride + x])
                        return std::nullopt;
            QGlyphRun glyph(run);
            glyph.setGlyphIndexes({indexes[i]});
            glyph.setPositions({positions[i]});
            g.drawGlyphRun(at, glyph);
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x) {
                    QRgb &drawn = onePixels[y * stride + x];
                    if (!drawn)
                        continue;
                    QRgb &kept = inkPixels[y * stride + x];
                    if (kept)
                        return std::nullopt;
                    kept = drawn;
                    drawn = 0;
                }
        }
    }
    g.end();
    if (!PictureShape::coveredArea(one).isNull())
        return std::nullopt;

    const QRect covered = PictureShape::coveredArea(ink);
    return Ink {state, covered.isNull() ? QImage() : ink.copy(covered), area.topLeft() + covered.topLeft()};
}

bool CaptionLayout::inkPutsDownAsGlyphs(const InkState &state) const
{
    // Whether glyphs drawn onto transparency and then put down give the
    // glyphs' own pixels depends on how the font engine blends them (grey
    // coverage, not per-colour coverage nor gamma): found once per font and
    // painter state by trying one glyph on opaque ground.
    static QHash<QString, bool> verdicts;
    const QString key = mFont.key() + QLatin1Char('/') + QString::number(mDpiX) + QLatin1Char('/')
                        + QString::number(state.pen, 16) + QLatin1Char('/') + QString::number(state.hints);
    if (const auto found = verdicts.constFind(key); found != verdicts.constEnd())
        return *found;
    QGlyphRun probe;
    probe.setRawFont(mRuns.first().rawFont());
    probe.setGlyphIndexes(probe.rawFont().glyphIndexesForString(QStringLiteral("@")));
    probe.setPositions({QPointF(0, 0)});
    const QPointF at = state.fraction + QPointF(mLineHeight, mLineHeight);
    const QSize size(int(std::ceil(3 * mLineHeight)), int(std::ceil(2 * mLineHeight)));
    QImage ink = transparentPicture(size);
    // The ground twice side by side: the glyph on the left, its pixels from
    // transparency put down on the right.
    QImage ground(size.width() * 2, size.height(), QImage::Format_RGB32);
    uint32_t noise = 2463534242u;
    for (int y = 0; y < ground.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(ground.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            noise = noise * 1664525u + 1013904223u;
            row[x] = row[x + size.width()] = 0xff000000u | (noise >> 8);
        }
    }
    for (QImage *picture : {&ink, &ground}) {
        QPainter g(picture);
        g.setRenderHints(QPainter::RenderHints(state.hints));
        g.setPen(QColor::fromRgba(state.pen));
        g.drawGlyphRun(at, probe);
        if (picture == &ground)
            g.drawImage(size.width(), 0, ink);
    }
    const bool same = !PictureShape::coveredArea(ink).isNull()
                      && ground.copy(0, 0, size.width(), size.height())
                             == ground.copy(size.width(), 0, size.width(), size.height());
    verdicts.insert(key, same);
    return same;
}
