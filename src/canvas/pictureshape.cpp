#include "canvas/pictureshape.h"

#include <QPainter>

void PictureShape::draw(QPainter &painter, double x, double y) const
{
    if (mPicture.isNull())
        return;
    painter.save();
    painter.translate(x + X, y + Y);
    painter.rotate(rotation * 180.0 / 3.14159265358979323846);
    painter.drawImage(QPointF(-width() / 2.0, -height() / 2.0), mPicture);
    painter.restore();
}
