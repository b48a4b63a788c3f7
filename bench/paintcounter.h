#pragma once
// Waiting for the paints a widget or the application's windows receive.
// Needs only Qt, so that a program of bare windows can use it too.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPaintEvent>
#include <QWidget>

namespace bench {

// Counts the paint events a widget receives and the pixels they cover;
// watching the application instead counts the paints of every window.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QObject *watched) : mWatched(watched) { watched->installEventFilter(this); }
    ~PaintCounter() override { mWatched->removeEventFilter(this); }

    int paints = 0;
    double pixels = 0;

    // Runs the event loop until a paint arrives; false after ten seconds
    // without one.
    bool waitForPaint()
    {
        const int before = paints;
        QElapsedTimer timer;
        timer.start();
        while (paints == before) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (timer.elapsed() > 10000)
                return false;
        }
        return true;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        const bool counted = mWatched == QCoreApplication::instance()
                                 ? watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()
                                 : watched == mWatched;
        if (counted) {
            ++paints;
            for (const QRect &rect : static_cast<QPaintEvent *>(event)->region())
                pixels += double(rect.width()) * double(rect.height());
        }
        return false;
    }

private:
    QObject *mWatched;
};

} // namespace bench
