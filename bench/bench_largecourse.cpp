// Large courses through the editor's own paths, each in a process of its
// own: open a map file with the File menu's Open, paint it, save it back
// with Save, and check the saved file byte for byte against the opened one.
// Reported: the time from Open to the saved file (open, first paint, save),
// five repaints after the first (the slowest, and the last), the process's
// peak memory and its growth above the idle editor.
//   - 100,000 objects (goal: 3 s and 400 MB), next to the same photo with
//     no objects as the reference;
//   - one object with a very long caption (250 MB, 250,000,000 characters), whose repaints must fit
//     in a frame (16.7 ms).
// The maps are written by the editor itself in a process of their own.
//   build-bench/bench/bench_largecourse

#include "benchsupport.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

int theArgc = 1;
char theProgram[] = "bench_largecourse";
char *theArgv[] = {theProgram, nullptr};

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// Writes a map with the editor: a photo of photoWidth x photoHeight, count
// objects spread over it, and one more object at the canvas's centre whose
// caption is captionBytes long (none when 0).
bool writeMap(const QString &path, int count, QSize photo, qsizetype captionBytes)
{
    const bench::ChildRun made = bench::inChild([&]() -> std::vector<double> {
        MainWindow *window = bench::startEditor(theArgc, theArgv);
        if (!window)
            return {};
        ObjectContainerCanvas &canvas = *window->DrawingCanvas();
        canvas.setBackdrop(bench::sitePhoto(photo.width(), photo.height()));
        // One object of each type, copied by Paste: quick for any count.
        bench::layCourse(canvas, 7, photo, false);
        const std::vector<CanvasObjectRef> kinds = canvas.mCanvasObjects;
        QRandomGenerator random(77);
        for (int i = 7; i < count; ++i) {
            canvas.PasteObject(kinds[size_t(i % 7)], false);
            CanvasObject &object = *canvas.mCanvasObjects.back();
            object.Left = random.bounded(std::max(1, photo.width() - 40));
            object.Top = random.bounded(std::max(1, photo.height() - 60));
            object.rotation = double(random.bounded(64)) / 10.0;
            object.Caption = QStringLiteral("gate %1").arg(i + 1);
        }
        if (count < 7)
            canvas.mCanvasObjects.resize(size_t(count));
        if (captionBytes > 0) {
            canvas.PasteObject(kinds[0], false);
            CanvasObject &object = *canvas.mCanvasObjects.back();
            object.Left = canvas.width() / 2;
            object.Top = canvas.height() / 2;
            const QString pattern = QStringLiteral("Slalom gate, keep left of the red cones. ");
            QString caption;
            caption.reserve(captionBytes);
            while (caption.size() + pattern.size() <= captionBytes)
                caption += pattern;
            caption += QString(captionBytes - caption.size(), QLatin1Char('x'));
            object.Caption = caption;
        }
        window->MapFile = path;
        return {window->SaveMapFile() ? 1.0 : 0.0};
    });
    return !made.values.empty() && made.values[0] == 1.0;
}

struct OpenPaintSave {
    double seconds = 0;
    double open = 0;
    double paint = 0;
    double save = 0;
    double slowestRepaint = 0;
    double lastRepaint = 0;
    double objects = 0;
    double idleKiB = 0;
    long peakKiB = 0;
};

// Opens the map at path, paints it (and repaints it a few times more), and
// saves it back, in a fresh editor.
std::optional<OpenPaintSave> openPaintSave(const QString &path)
{
    const bench::ChildRun run = bench::inChild([&]() -> std::vector<double> {
        MainWindow *window = bench::startEditor(theArgc, theArgv);
        if (!window)
            return {};
        ObjectContainerCanvas &canvas = *window->DrawingCanvas();
        const double idle = double(bench::residentKiB());
        bench::dialogs().openResults << path;
        QElapsedTimer timer;
        timer.start();
        window->FileOpen_Action();
        const double opened = bench::secondsSince(timer);
        canvas.repaint();
        const double painted = bench::secondsSince(timer);
        // The second paint also keeps the captions' pixels; the last is a
        // repaint of the map on show.
        double slowest = 0, last = 0;
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer repaint;
            repaint.start();
            canvas.repaint();
            last = bench::secondsSince(repaint);
            slowest = std::max(slowest, last);
        }
        timer.restart();
        const bool saved = window->FileSave_Action() && !window->dirty() && bench::dialogs().notices.isEmpty();
        const double save = bench::secondsSince(timer);
        if (!saved)
            return {};
        return {opened + (painted - opened) + save, opened, painted - opened, save, slowest, last,
                double(canvas.mCanvasObjects.size()), idle};
    });
    if (run.values.size() != 8)
        return std::nullopt;
    OpenPaintSave result;
    result.seconds = run.values[0];
    result.open = run.values[1];
    result.paint = run.values[2];
    result.save = run.values[3];
    result.slowestRepaint = run.values[4];
    result.lastRepaint = run.values[5];
    result.objects = run.values[6];
    result.idleKiB = run.values[7];
    result.peakKiB = run.peakKiB;
    return result;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the open, paint and save of one map as the benchmark's iterations.
void measure(benchmark::State &state, const QString &name, int count, QSize photo, qsizetype captionBytes)
{
    const QString original = folder().filePath(name + QStringLiteral(".cv_map"));
    const QString working = folder().filePath(name + QStringLiteral("-saved.cv_map"));
    if (!QFile::exists(original) && !writeMap(original, count, photo, captionBytes)) {
        state.SkipWithError("the map could not be written");
        return;
    }
    const QByteArray written = contents(original);
    std::vector<double> open, paint, save, slowest, last, peaks, growth;
    double objects = 0;
    for (auto _ : state) {
        QFile::remove(working);
        if (!QFile::copy(original, working)) {
            state.SkipWithError("the map could not be copied");
            break;
        }
        const std::optional<OpenPaintSave> result = openPaintSave(working);
        if (!result) {
            state.SkipWithError("open, paint and save did not finish");
            break;
        }
        if (contents(working) != written) {
            state.SkipWithError("the saved map differs from the opened one");
            break;
        }
        state.SetIterationTime(result->seconds);
        open.push_back(result->open);
        paint.push_back(result->paint);
        save.push_back(result->save);
        slowest.push_back(result->slowestRepaint);
        last.push_back(result->lastRepaint);
        peaks.push_back(double(result->peakKiB) / 1024);
        growth.push_back((double(result->peakKiB) - result->idleKiB) / 1024);
        objects = result->objects;
    }
    QFile::remove(working);
    if (objects != count + (captionBytes > 0 ? 1 : 0))
        state.SkipWithError("the editor did not load every object");
    state.counters["file_MB"] = double(written.size()) / (1 << 20);
    state.counters["objects"] = objects;
    state.counters["open_s"] = bench::median(open);
    state.counters["paint_s"] = bench::median(paint);
    state.counters["save_s"] = bench::median(save);
    state.counters["slowest_repaint_ms"] = bench::median(slowest) * 1e3;
    state.counters["repaint_ms"] = bench::median(last) * 1e3;
    state.counters["peak_MB"] = bench::median(peaks);
    state.counters["above_idle_MB"] = bench::median(growth);
}

// Over a photo of the given width (4:3): 4000 is a 12-megapixel site photo.
void ManyObjects(benchmark::State &state)
{
    const int count = int(state.range(0));
    const int width = int(state.range(1));
    measure(state, QStringLiteral("objects-%1-%2").arg(count).arg(width), count, QSize(width, width / 4 * 3), 0);
}
BENCHMARK(ManyObjects)
    ->ArgNames({"objects", "photo_width"})
    ->Args({0, 4000})
    ->Args({100000, 4000})
    ->Args({0, 1600})
    ->Args({100000, 1600})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void LongCaption(benchmark::State &state)
{
    const qsizetype bytes = qsizetype(state.range(0)) * 1000000;
    measure(state, QStringLiteral("caption-%1").arg(state.range(0)), 7, QSize(830, 555), bytes);
}
BENCHMARK(LongCaption)->ArgName("MB")->Arg(10)->Arg(250)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::runInChildren(argc, argv);
}
