// File > Open and File > Save of a map through the main window's own
// commands: from the file on disk to the canvas holding the picture and the
// objects, and from the canvas to the synced file.  The backgrounds are site
// photos of 1, 4, 16 and 64 megapixels under a course of 300 objects.
//
// The inputs live in the folder named by CVMAP_BENCH_FILES (a temporary one
// when unset).  `bench_mapopensave --make-inputs` writes them there and
// stops: for each size N, mapNmp.cv_map, the background's BMP bytes
// (mapNmp.bmp) and their Base64 in 76-character lines (mapNmp.b64), so that
// bench/run-file-bench.sh can run the reference tools on the same bytes.
//
// Besides the time, each benchmark reports the peak memory above the idle
// editor (peak_MB, the resident set's high-water mark, reset before the
// command) and the reference it is held against (decoded picture plus map
// file, reference_MB).

#include "app/startup.h"
#include "canvas/objectcontainercanvas.h"
#include "mainwindow/mainwindow.h"
#include "mapfile/bmpwriter.h"
#include "shell/app.h"
#include "shell/globals.h"
#include "shell/mainmenubar.h"

#include "scripteddialogs.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>

namespace {

ScriptedDialogs scripted;
QString inputFolder;

QString inputPath(int64_t megapixels, const char *extension)
{
    return QDir(inputFolder).filePath(QStringLiteral("map%1mp.%2").arg(megapixels).arg(QString::fromLatin1(extension)));
}

// A photo-sized picture of noise, 4:3, of about megapixels million pixels.
QImage photo(int64_t megapixels)
{
    const int height = int(std::sqrt(double(megapixels) * 1e6 * 3 / 4));
    const int width = int(double(megapixels) * 1e6 / height);
    QImage picture(width, height, QImage::Format_RGB32);
    uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            noise = noise * 1664525u + 1013904223u;
            row[x] = qRgb(int(noise >> 24), (x + y) & 255, int(noise >> 16) & 255);
        }
    }
    return picture;
}

// The map of each size as the editor saves it, with its BMP and Base64.
bool makeInputs()
{
    MainWindow *window = MainWindow::instance();
    ObjectContainerCanvas *canvas = window->DrawingCanvas();
    for (const int64_t megapixels : {1, 4, 16, 64}) {
        window->FileNewMap_Action();
        canvas->setBackdrop(photo(megapixels));
        for (int i = 0; i < 300; ++i) {
            window->toolOrangeCone_Action();
            canvas->SelectedObject()->Caption = QStringLiteral("gate %1").arg(i);
            canvas->MoveObject(canvas->SelectedObject(), (i * 37) % 800, (i * 53) % 520);
        }
        window->MapFile = inputPath(megapixels, "cv_map");
        if (!window->SaveMapFile())
            return false;
        const QByteArray bmp = BmpWriter::encode(canvas->Backdrop());
        QFile bmpFile(inputPath(megapixels, "bmp"));
        if (!bmpFile.open(QIODevice::WriteOnly) || bmpFile.write(bmp) != bmp.size())
            return false;
        bmpFile.close();
        // Plain line feeds between the lines, as `base64 -w 76` writes them.
        QByteArray base64 = bmp.toBase64();
        QByteArray lines;
        lines.reserve(base64.size() + base64.size() / 76 + 1);
        for (qsizetype at = 0; at < base64.size(); at += 76)
            lines.append(base64.mid(at, 76)).append('\n');
        QFile b64File(inputPath(megapixels, "b64"));
        if (!b64File.open(QIODevice::WriteOnly) || b64File.write(lines) != lines.size())
            return false;
        std::printf("%s\n", qPrintable(inputPath(megapixels, "cv_map")));
    }
    window->FileNewMap_Action();
    return true;
}

// The resident set and its high-water mark, in bytes.
int64_t statusField(const char *name)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(name);
    while (std::getline(status, line))
        if (line.compare(0, length, name) == 0)
            return std::stoll(line.substr(length + 1)) * 1024;
    return 0;
}

// The idle editor's resident set, with the memory that earlier runs freed
// given back first, and the high-water mark reset to it.
int64_t idleAndResetPeak()
{
    malloc_trim(0);
    const int64_t idle = statusField("VmRSS:");
    std::ofstream("/proc/self/clear_refs") << "5";
    return idle;
}

void reportMemory(benchmark::State &state, int64_t idle, int64_t peak, const QImage &picture, const QString &file)
{
    const double reference = double(picture.sizeInBytes()) + double(QFileInfo(file).size());
    state.counters["peak_MB"] = double(peak - idle) / (1 << 20);
    state.counters["reference_MB"] = reference / (1 << 20);
    state.counters["memory_ratio"] = double(peak - idle) / reference;
}

void OpenMap(benchmark::State &state)
{
    MainWindow *window = MainWindow::instance();
    ObjectContainerCanvas *canvas = window->DrawingCanvas();
    const QString file = inputPath(state.range(0), "cv_map");
    if (!QFileInfo::exists(file)) {
        state.SkipWithError("no input: run with --make-inputs first");
        return;
    }
    int64_t idle = 0, peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window->FileNewMap_Action();
        scripted.openResults << file;
        idle = idleAndResetPeak();
        state.ResumeTiming();

        window->FileOpen_Action();

        state.PauseTiming();
        peak = statusField("VmHWM:");
        if (!canvas->hasBackdrop() || canvas->mCanvasObjects.size() != 300 || !scripted.notices.isEmpty()) {
            state.SkipWithError("the map did not open");
            break;
        }
        state.ResumeTiming();
    }
    reportMemory(state, idle, peak, canvas->Backdrop(), file);
    state.counters["megapixels"] = double(canvas->Backdrop().width()) * canvas->Backdrop().height() / 1e6;
}

void SaveMap(benchmark::State &state)
{
    MainWindow *window = MainWindow::instance();
    ObjectContainerCanvas *canvas = window->DrawingCanvas();
    const QString source = inputPath(state.range(0), "cv_map");
    const QString file = inputPath(state.range(0), "saved.cv_map");
    window->FileNewMap_Action();
    scripted.openResults << source;
    window->FileOpen_Action();
    if (!canvas->hasBackdrop()) {
        state.SkipWithError("no input: run with --make-inputs first");
        return;
    }
    window->MapFile = file;
    int64_t idle = 0, peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(file);
        window->setDirty(true);
        idle = idleAndResetPeak();
        state.ResumeTiming();

        window->SaveMapFile();

        state.PauseTiming();
        peak = statusField("VmHWM:");
        if (window->dirty() || !scripted.notices.isEmpty()) {
            state.SkipWithError("the map was not saved");
            break;
        }
        state.ResumeTiming();
    }
    reportMemory(state, idle, peak, canvas->Backdrop(), file);
    QFile::remove(file);
}

} // namespace

BENCHMARK(OpenMap)->Arg(1)->Arg(4)->Arg(16)->Arg(64)->ArgName("mp")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SaveMap)->Arg(1)->Arg(4)->Arg(16)->Arg(64)->ArgName("mp")->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The preference file is neither read nor written here.
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    std::unique_ptr<QTemporaryDir> temporaryInputs;
    inputFolder = qEnvironmentVariable("CVMAP_BENCH_FILES");
    if (inputFolder.isEmpty()) {
        temporaryInputs = std::make_unique<QTemporaryDir>();
        inputFolder = temporaryInputs->path();
    }
    QDir().mkpath(inputFolder);

    App app(argc, argv);
    Startup::InitFileTypes();
    Startup::giveVersion(&app);
    app.setMenuBar(MainMenuBar::instance());
    Dialogs::install(&scripted);

    bool make = temporaryInputs != nullptr;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--make-inputs") == 0) {
            if (!makeInputs())
                return 1;
            return 0;
        }
    if (make && !makeInputs())
        return 1;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Dialogs::install(nullptr);
    delete MainWindow::existing();
    return 0;
}
