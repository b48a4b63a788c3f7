#pragma once
// What the benchmarks share: the editor started as main() starts it (on the
// offscreen platform, with a preference folder of its own and dialogs that
// answer from a script), a site photo, a course laid out on the canvas,
// real mouse events, waiting for the paint they cause, and running a
// measurement in a child process of its own so that its peak memory and
// start-up are its own.

#include "app/startup.h"
#include "canvas/coursekind.h"
#include "canvas/objectcontainercanvas.h"
#include "mainwindow/mainwindow.h"
#include "shell/app.h"
#include "shell/globals.h"

#include "paintcounter.h"
#include "scripteddialogs.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QRandomGenerator>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// The offscreen platform and an empty preference folder, before any Qt
// object exists.
inline void prepareEnvironment()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static std::string folder = [] {
        char pattern[] = "/tmp/cvmap-bench-XXXXXX";
        const char *made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
}

inline ScriptedDialogs &dialogs()
{
    static ScriptedDialogs scripted;
    return scripted;
}

// Start-up as main() runs it, up to the main window shown and painted.
inline MainWindow *startEditor(int &argc, char **argv)
{
    Startup::EarlyStartup(argc, argv);
    Dialogs::install(&dialogs());
    PaintCounter windowPaints(QCoreApplication::instance());
    App::instance()->Open();
    Startup::LateStartup();
    MainWindow *window = MainWindow::existing();
    if (!window || (!windowPaints.paints && !windowPaints.waitForPaint()))
        return nullptr;
    return window;
}

// A site photo: opaque, with enough detail that nothing compresses it.
inline QImage sitePhoto(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    uint32_t noise = 2463534242u;
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const int grey = 80 + ((x / 37 + y / 23) % 3) * 30;
            row[x] = qRgb(grey + int(noise & 15), grey + int((noise >> 4) & 15), grey + int((noise >> 8) & 15));
        }
    }
    return picture;
}

// A course of count objects added as the tool buttons add them, then placed
// within area, turned by slider values (tenths of a radian) and captioned
// like gates.  The last one is the selected one.
inline void layCourse(ObjectContainerCanvas &canvas, int count, QSize area, bool captions)
{
    canvas.DeselectAll();
    canvas.RemoveAllObjects();
    QRandomGenerator random(20240611);
    for (int i = 0; i < count; ++i) {
        const CourseKind &kind = CourseKind::all()[size_t(i) % CourseKind::all().size()];
        canvas.AddObject(kind.picture(), QString(), kind.typeName());
        CanvasObject &object = *canvas.mCanvasObjects.back();
        object.Left = random.bounded(std::max(1, area.width() - 40));
        object.Top = random.bounded(std::max(1, area.height() - 60));
        object.rotation = double(random.bounded(64)) / 10.0;
        if (captions)
            object.Caption = QStringLiteral("gate %1").arg(i + 1);
    }
}

// A real mouse event, as the window system delivers it.
inline void sendMouse(QWidget *widget, QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    const QPointF local(at);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, QPointF(widget->mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The resident memory of this process now, in KiB.
inline long residentKiB()
{
    long pages = 0, resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// What a child process measured: the numbers it sent back, its peak
// resident memory, and whether it finished.
struct ChildRun {
    std::vector<double> values;
    long peakKiB = 0;
    bool finished = false;
};

// Runs work in a fresh child process, which sends back the numbers work
// returns.  Nothing of Qt may have been started in this process.
// A child that runs longer than timeoutSeconds is stopped and counts as
// not finished.
inline ChildRun inChild(const std::function<std::vector<double>()> &work, unsigned timeoutSeconds = 600)
{
    ChildRun run;
    int channel[2];
    if (pipe(channel) != 0)
        return run;
    const pid_t child = fork();
    if (child < 0)
        return run;
    if (child == 0) {
        close(channel[0]);
        alarm(timeoutSeconds);
        const std::vector<double> values = work();
        const size_t bytes = values.size() * sizeof(double);
        const ssize_t sent = write(channel[1], values.data(), bytes);
        _exit(sent == ssize_t(bytes) ? 0 : 1);
    }
    close(channel[1]);
    double value;
    while (read(channel[0], &value, sizeof value) == ssize_t(sizeof value))
        run.values.push_back(value);
    close(channel[0]);
    int status = 0;
    rusage usage {};
    wait4(child, &status, 0, &usage);
    run.peakKiB = usage.ru_maxrss;
    run.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

inline double secondsSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return std::nan("");
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// main() of a benchmark program whose measurements start the editor or
// bare windows in child processes.
inline int runInChildren(int argc, char **argv)
{
    prepareEnvironment();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

} // namespace bench
