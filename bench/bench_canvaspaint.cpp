// Painting the canvas as the editor does: a full repaint of a course over a
// site photo at 100, 1000 and 3000 objects, next to the photo and grid
// alone, and one step of dragging an object with real mouse events at 1000
// objects.  Goals are for one core:
//   taskset -c 2 build-bench/bench/bench_canvaspaint

#include "benchsupport.h"

#include <benchmark/benchmark.h>

#include <QPainter>

namespace {

MainWindow *theEditor = nullptr;

// On a shared machine the least of several runs is the figure that others'
// work disturbs least; the median is reported beside it.
double least(const std::vector<double> &values)
{
    return *std::min_element(values.begin(), values.end());
}

ObjectContainerCanvas &editorCanvas()
{
    ObjectContainerCanvas &canvas = *theEditor->DrawingCanvas();
    canvas.gridSteps = 50;
    Globals::setShowGrid(true);
    static const QImage photo = bench::sitePhoto(5120, 2880);
    if (canvas.Backdrop().cacheKey() != photo.cacheKey())
        canvas.setBackdrop(photo);
    return canvas;
}

// A full repaint of a course that is on show, through the window's backing
// store.  The first paints, which lay out the captions and turn the
// pictures, are measured by FirstPaints.
void repaintWhole(benchmark::State &state, ObjectContainerCanvas &canvas)
{
    canvas.repaint();
    canvas.repaint();
    PaintCounter counter(&canvas);
    for (auto _ : state)
        canvas.repaint();
    if (counter.paints < int(state.iterations()))
        state.SkipWithError("the canvas did not paint");
}

// The reference: the photo, the separator and the grid, no objects.
void RepaintBackground(benchmark::State &state)
{
    ObjectContainerCanvas &canvas = editorCanvas();
    bench::layCourse(canvas, 0, canvas.size(), false);
    repaintWhole(state, canvas);
}
BENCHMARK(RepaintBackground)
    ->Repetitions(5)
    ->ComputeStatistics("min", least)
    ->ReportAggregatesOnly()
    ->Unit(benchmark::kMillisecond);

void RepaintCourse(benchmark::State &state)
{
    ObjectContainerCanvas &canvas = editorCanvas();
    bench::layCourse(canvas, int(state.range(0)), canvas.size(), state.range(1) != 0);
    repaintWhole(state, canvas);
}
BENCHMARK(RepaintCourse)
    ->ArgNames({"objects", "captions"})
    ->Args({100, 1})
    ->Args({1000, 1})
    ->Args({3000, 1})
    ->Args({1000, 0})
    ->Repetitions(5)
    ->ComputeStatistics("min", least)
    ->ReportAggregatesOnly()
    ->Unit(benchmark::kMillisecond);

// The first two paints of a course just laid out: the first lays out every
// caption, the second keeps the captions' pixels.  (Turned pictures stay
// kept from the iterations before: there are only as many as kinds times
// rotations.)
void FirstPaints(benchmark::State &state)
{
    ObjectContainerCanvas &canvas = editorCanvas();
    for (auto _ : state) {
        state.PauseTiming();
        bench::layCourse(canvas, int(state.range(0)), canvas.size(), true);
        state.ResumeTiming();
        canvas.repaint();
        canvas.repaint();
    }
}
BENCHMARK(FirstPaints)->ArgName("objects")->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

// One pointer move while an object is held: the move is sent as the window
// system sends it, and the step ends when the canvas has painted what the
// move asked for.
void DragStep(benchmark::State &state)
{
    ObjectContainerCanvas &canvas = editorCanvas();
    bench::layCourse(canvas, int(state.range(0)), canvas.size(), true);
    CanvasObject &held = *canvas.mCanvasObjects.back();
    held.Left = canvas.width() / 2;
    held.Top = canvas.height() / 2;
    canvas.repaint();
    QCoreApplication::processEvents();

    const QPoint grab(int(held.Left) + 10, int(held.Top) + 10);
    bench::sendMouse(&canvas, QEvent::MouseButtonPress, grab, Qt::LeftButton);
    bench::sendMouse(&canvas, QEvent::MouseMove, grab, Qt::LeftButton); // measures the grab
    PaintCounter counter(&canvas);
    counter.waitForPaint();
    counter.paints = 0;
    counter.pixels = 0;

    int step = 0;
    for (auto _ : state) {
        // Round a circle 15 pixels wide, a few pixels per move.
        const double angle = double(++step % 24) * (2 * M_PI / 24);
        const QPoint to = grab + QPoint(int(std::lround(15 * std::cos(angle))), int(std::lround(15 * std::sin(angle))));
        bench::sendMouse(&canvas, QEvent::MouseMove, to, Qt::LeftButton);
        if (!counter.waitForPaint()) {
            state.SkipWithError("the move painted nothing");
            break;
        }
    }
    bench::sendMouse(&canvas, QEvent::MouseButtonRelease, grab, Qt::NoButton);
    state.counters["painted_px"] = benchmark::Counter(counter.pixels / double(std::max(1, counter.paints)));
}
BENCHMARK(DragStep)
    ->ArgName("objects")
    ->Arg(1000)
    ->Repetitions(5)
    ->ComputeStatistics("min", least)
    ->ReportAggregatesOnly()
    ->Unit(benchmark::kMillisecond);

QImage photo(QImage::Format format)
{
    QImage picture(4000, 3000, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.fillRect(picture.rect(), QColor(90, 90, 95));
    for (int i = 0; i < 200; ++i)
        painter.fillRect(i * 20, i * 15, 300, 40, QColor(200, 200, 190));
    painter.end();
    return picture.convertToFormat(format);
}

// One repaint of a canvas of its own while an object moves, for the
// picture formats a photo arrives in.
void Repaint(benchmark::State &state)
{
    ObjectContainerCanvas canvas;
    canvas.resize(830, 555);
    canvas.Open();
    canvas.gridSteps = 50;
    Globals::setShowGrid(true);
    canvas.setBackdrop(photo(QImage::Format(state.range(0))));
    const CourseKind &cone = CourseKind::all().front();
    for (int i = 0; i < 300; ++i) {
        canvas.AddObject(cone.picture(), QStringLiteral("gate %1").arg(i), cone.typeName());
        canvas.SelectedObject()->Left = (i * 37) % 800;
        canvas.SelectedObject()->Top = (i * 53) % 520;
    }
    QImage target(830, 555, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        canvas.SelectedObject()->Left += 1;
        canvas.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(Repaint)
    ->Arg(QImage::Format_RGB32)
    ->Arg(QImage::Format_ARGB32)
    ->Arg(QImage::Format_RGB888)
    ->Arg(QImage::Format_Indexed8)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    bench::prepareEnvironment();
    theEditor = bench::startEditor(argc, argv);
    if (!theEditor)
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
