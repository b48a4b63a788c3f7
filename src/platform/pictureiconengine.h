#pragma once
// An icon of one picture, for a control that shows it in a place of a fixed
// size: the picture at its own size, or as large as fits in its own
// proportions when the place is smaller, and at that same size on a dense
// screen (drawn with more pixels, never stretched nor cut).

#include <QIconEngine>
#include <QImage>

class PictureIconEngine : public QIconEngine
{
public:
    static QIcon icon(const QImage &picture);

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    bool isNull() override;
    QIconEngine *clone() const override;

private:
    explicit PictureIconEngine(const QImage &picture) : mPicture(picture) {}
    // The picture's size in a place of that size: its own, or scaled down
    // to fit in its own proportions.
    QSize fitted(const QSize &place) const;

    QImage mPicture;
};
