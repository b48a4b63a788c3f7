#pragma once
// Counts the paints a widget receives, and the pixels they cover; watching
// the application instead counts the paints of every window.  Qt paints what
// was asked to be repainted once events are processed, so a test settles
// the widget first, acts, and then sees whether its action asked for a
// repaint; a benchmark waits for the paint its action causes.  Needs only
// Qt, so that a program of bare windows can use it too.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QWidget>

class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QObject *watched) : mWatched(watched) { watched->installEventFilter(this); }
    ~PaintCounter() override
    {
        if (mWatched)
            mWatched->removeEventFilter(this);
    }

    int paints = 0;
    double pixels = 0;

    // Draws whatever is pending, then starts counting from zero.
    void settle()
    {
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
        paints = 0;
        pixels = 0;
    }

    // Processes events (so a repaint asked for is drawn) and returns how
    // many paints arrived since settle().
    int paintsAfterEvents()
    {
        QCoreApplication::processEvents();
        return paints;
    }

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
    QPointer<QObject> mWatched;
};
