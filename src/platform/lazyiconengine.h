#pragma once
// An icon drawn at a few sizes, one picture file each, that reads a file
// only when its size is first asked for.  A window's icon is drawn by the
// window system if at all, so start-up need not decode it.

#include <QIconEngine>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QString>

class LazyIconEngine : public QIconEngine
{
public:
    // files: the picture file of each size (square pictures, side in pixels).
    static QIcon icon(const QMap<int, QString> &files);

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    bool isNull() override;
    QIconEngine *clone() const override;

private:
    explicit LazyIconEngine(const QMap<int, QString> &files) : mFiles(files) {}
    // The side of the picture that best serves a request: the smallest at
    // least as large, else the largest.
    int sideFor(const QSize &size) const;

    QMap<int, QString> mFiles;
    QMap<int, QPixmap> mRead;
};
