// Start-up: the editor from its first step to its main window shown and
// painted, next to a bare Qt main window of the same size shown and painted,
// and to the same bare window with a menu bar of one menu, which like any
// window that shows text pays for loading the fonts.  Each start runs in a
// fresh process, forked before anything of Qt exists, so all pay for making
// the application object and the style; they alternate in one run and the
// ratios compare their medians.
//   taskset -c 2 build-bench/bench/bench_startup

#include "benchsupport.h"

#include <benchmark/benchmark.h>

#include <QMainWindow>
#include <QMenuBar>

namespace {

int theArgc = 1;
char theProgram[] = "bench_startup";
char *theArgv[] = {theProgram, nullptr};

std::vector<double> startBareWindow(bool withMenu)
{
    QElapsedTimer timer;
    timer.start();
    QApplication app(theArgc, theArgv);
    bench::PaintCounter windowPaints(&app);
    QMainWindow window;
    window.resize(942, 554);
    if (withMenu)
        window.menuBar()->addMenu(QStringLiteral("&File"));
    window.show();
    if (!windowPaints.paints && !windowPaints.waitForPaint())
        return {};
    return {bench::secondsSince(timer)};
}

std::vector<double> startTheEditor()
{
    QElapsedTimer timer;
    timer.start();
    if (!bench::startEditor(theArgc, theArgv))
        return {};
    return {bench::secondsSince(timer)};
}

void StartUp(benchmark::State &state)
{
    std::vector<double> bare, menu, editor;
    for (auto _ : state) {
        const bench::ChildRun reference = bench::inChild([] { return startBareWindow(false); }, 60);
        const bench::ChildRun withMenu = bench::inChild([] { return startBareWindow(true); }, 60);
        const bench::ChildRun ours = bench::inChild(startTheEditor, 60);
        if (reference.values.empty() || withMenu.values.empty() || ours.values.empty()) {
            state.SkipWithError("a start did not show its window");
            break;
        }
        bare.push_back(reference.values[0]);
        menu.push_back(withMenu.values[0]);
        editor.push_back(ours.values[0]);
        state.SetIterationTime(ours.values[0]);
    }
    state.counters["bare_ms"] = bench::median(bare) * 1e3;
    state.counters["bare_menu_ms"] = bench::median(menu) * 1e3;
    state.counters["editor_ms"] = bench::median(editor) * 1e3;
    state.counters["ratio_bare"] = bench::median(editor) / bench::median(bare);
    state.counters["ratio_bare_menu"] = bench::median(editor) / bench::median(menu);
}
BENCHMARK(StartUp)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench::runInChildren(argc, argv);
}
