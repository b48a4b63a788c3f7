// Start-up: the editor from its first step to its main window shown and
// painted, next to a bare Qt main window of the same size shown and painted,
// and to the same bare window with a menu bar of one menu, which like any
// window that shows text pays for loading the fonts.  They alternate in one
// run and the ratios compare their medians.  Two measurements:
//   StartUp         each start in a fresh process forked before anything of
//                   Qt exists, so all pay for making the application object
//                   and the style, and nothing else;
//   StartUpProcess  each start a program started anew, as a user starts it,
//                   paying for loading the program and its libraries too:
//                   the editor's code in this program, the bare windows in
//                   bench_barewindow beside it.
//   taskset -c 2 build-bench/bench/bench_startup

#include "benchsupport.h"
#include "processstart.h"

#include <benchmark/benchmark.h>

#include <spawn.h>

#include <cstring>
#include <string>

extern char **environ;

namespace {

int theArgc = 1;
char theProgram[] = "bench_startup";
char *theArgv[] = {theProgram, nullptr};
const char oneStart[] = "--one-start";

std::vector<double> startBareWindow(bool withMenu)
{
    QElapsedTimer timer;
    timer.start();
    double seconds = 0;
    if (!bench::showBareWindow(theArgc, theArgv, withMenu, [&] { seconds = bench::secondsSince(timer); }))
        return {};
    return {seconds};
}

std::vector<double> startTheEditor()
{
    QElapsedTimer timer;
    timer.start();
    if (!bench::startEditor(theArgc, theArgv))
        return {};
    return {bench::secondsSince(timer)};
}

// Seconds from starting the program to its first paint, as it reports it;
// not a number when it reported none.
double secondsToFirstPaint(std::vector<std::string> command)
{
    std::vector<char *> arguments;
    for (std::string &argument : command)
        arguments.push_back(argument.data());
    arguments.push_back(nullptr);
    int channel[2];
    if (pipe(channel) != 0)
        return std::nan("");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, channel[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, channel[0]);
    const double started = bench::monotonicSeconds();
    pid_t child = 0;
    const int failed = posix_spawn(&child, arguments[0], &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(channel[1]);
    std::string said;
    char buffer[64];
    ssize_t got = 0;
    while (!failed && (got = read(channel[0], buffer, sizeof buffer)) > 0)
        said.append(buffer, size_t(got));
    close(channel[0]);
    int status = 0;
    if (failed || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nan("");
    return std::strtod(said.c_str(), nullptr) - started;
}

std::string besideThisProgram(const char *name)
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return name;
    std::string path(self, size_t(length));
    return path.substr(0, path.rfind('/') + 1) + name;
}

void reportRatios(benchmark::State &state, const std::vector<double> &bare, const std::vector<double> &menu,
                  const std::vector<double> &editor)
{
    state.counters["bare_ms"] = bench::median(bare) * 1e3;
    state.counters["bare_menu_ms"] = bench::median(menu) * 1e3;
    state.counters["editor_ms"] = bench::median(editor) * 1e3;
    state.counters["ratio_bare"] = bench::median(editor) / bench::median(bare);
    state.counters["ratio_bare_menu"] = bench::median(editor) / bench::median(menu);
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
    reportRatios(state, bare, menu, editor);
}
BENCHMARK(StartUp)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

void StartUpProcess(benchmark::State &state)
{
    const std::string bareProgram = besideThisProgram("bench_barewindow");
    const std::string self = besideThisProgram("bench_startup");
    std::vector<double> bare, menu, editor;
    for (auto _ : state) {
        const double reference = secondsToFirstPaint({bareProgram});
        const double withMenu = secondsToFirstPaint({bareProgram, "--menu"});
        const double ours = secondsToFirstPaint({self, oneStart});
        if (std::isnan(reference) || std::isnan(withMenu) || std::isnan(ours)) {
            state.SkipWithError("a program did not report its first paint");
            break;
        }
        bare.push_back(reference);
        menu.push_back(withMenu);
        editor.push_back(ours);
        state.SetIterationTime(ours);
    }
    reportRatios(state, bare, menu, editor);
}
BENCHMARK(StartUpProcess)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Started by StartUpProcess: the editor alone, from the first step.
    if (argc > 1 && std::strcmp(argv[1], oneStart) == 0) {
        if (!bench::startEditor(theArgc, theArgv))
            return 1;
        bench::reportFirstPaint();
    }
    return bench::runInChildren(argc, argv);
}
