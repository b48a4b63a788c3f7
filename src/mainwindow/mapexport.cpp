#include "mainwindow/mapexport.h"

#include "canvas/captionlayout.h"

#include <QPainter>

namespace {

// Whether anything drawn in bounds could land on the picture.  Objects and
// captions far outside it are left out, which also keeps coordinates
// beyond QPainter's reach away from it.
bool reaches(const QImage &picture, const QRectF &bounds)
{
    return bounds.intersects(QRectF(0, 0, picture.width(), picture.height()));
}

} // namespace

QString MapExport::title(const QString &version)
{
    return QStringLiteral("Corvatel Map Tool v ") + version;
}

QImage MapExport::compose(const QImage &background, const std::vector<Object> &objects, const QString &version)
{
    QImage composed = background.convertToFormat(background.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                              : QImage::Format_RGB32);
    // Text is measured at the screen's resolution, as on the canvas, not at
    // whatever resolution the background's file declared.
    const QImage reference(1, 1, QImage::Format_RGB32);
    composed.setDotsPerMeterX(reference.dotsPerMeterX());
    composed.setDotsPerMeterY(reference.dotsPerMeterY());

    {
        QPainter g(&composed);
        QFont font = g.font();
        font.setHintingPreference(hinting);
        font.setBold(false);
        g.setFont(font);

        for (const Object &object : objects) {
            const double W = double(object.Width);
            const double H = double(object.Height);
            if (object.Width > 0 && object.Height > 0
                && reaches(composed, QRectF(double(object.Left), double(object.Top), W, H))) {
                // Through a transparent picture of the box's size, so the
                // turned picture is cut to the box.
                QImage scratch(int(object.Width), int(object.Height), QImage::Format_ARGB32_Premultiplied);
                scratch.fill(Qt::transparent);
                {
                    QPainter s(&scratch);
                    object.shape.draw(s, 0, 0);
                }
                g.drawImage(QPointF(double(object.Left), double(object.Top)), scratch);
            }

            if (!object.Caption.isEmpty()) {
                // Measured once; of a caption wider than the picture only
                // what lands on it is shaped and drawn.
                const CaptionLayout caption(object.Caption, g.font(), g.device());
                const QPointF origin(double(object.Left) - (caption.width() / 2.0 - W / 2.0),
                                     double(object.Top) + H + caption.lineHeight() - 2.0);
                const QRectF picture(0, 0, composed.width(), composed.height());
                if (caption.mayShowIn(origin, picture)) {
                    g.setPen(QColor(0, 0, 0));
                    caption.draw(g, origin, picture);
                }
            }
        }

        font.setBold(true);
        font.setPointSize(12);
        g.setFont(font);
        // One line, starting 14 pixels from the left edge, its baseline 18
        // pixels above the bottom edge.
        g.drawText(QPointF(14, double(composed.height()) - 18), title(version));
    }

    composed.setDotsPerMeterX(background.dotsPerMeterX());
    composed.setDotsPerMeterY(background.dotsPerMeterY());
    return composed;
}
