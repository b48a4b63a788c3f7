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

// Runs the three starts in turn, state's iterations times, and reports
// their medians and the editor's ratios to both references.  A start
// answers its seconds, or not a number when its window never painted.
void alternate(benchmark::State &state, const std::function<double()> &bare, const std::function<double()> &menu,
               const std::function<double()> &editor)
{
    std::vector<double> bareTimes, menuTimes, editorTimes;
    for (auto _ : state) {
        const double reference = bare();
        const double withMenu = menu();
        const double ours = editor();
        if (std::isnan(reference) || std::isnan(withMenu) || std::isnan(ours)) {
            state.SkipWithError("a start did not paint its window");
            break;
        }
        bareTimes.push_back(reference);
        menuTimes.push_back(withMenu);
        editorTimes.push_back(ours);
        state.SetIterationTime(ours);
    }
    state.counters["bare_ms"] = bench::median(bareTimes) * 1e3;
    state.counters["bare_menu_ms"] = bench::median(menuTimes) * 1e3;
    state.counters["editor_ms"] = bench::median(editorTimes) * 1e3;
    state.counters["ratio_bare"] = bench::median(editorTimes) / bench::median(bareTimes);
    state.counters["ratio_bare_menu"] = bench::median(editorTimes) / bench::median(menuTimes);
}

// The first value a forked start sends back.
double forked(const std::function<std::vector<double>()> &start)
{
    const bench::ChildRun run = bench::inChild(start, 60);
    return run.values.empty() ? std::nan("") : run.values[0];
}

void StartUp(benchmark::State &state)
{
    alternate(
        state, [] { return forked([] { return startBareWindow(false); }); },
        [] { return forked([] { return startBareWindow(true); }); }, [] { return forked(startTheEditor); });
}
BENCHMARK(StartUp)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

void StartUpProcess(benchmark::State &state)
{
    const std::string bareProgram = besideThisProgram("bench_barewindow");
    alternate(
        state, [&] { return secondsToFirstPaint({bareProgram}); },
        [&] { return secondsToFirstPaint({bareProgram, "--menu"}); },
        [] { return secondsToFirstPaint({"/proc/self/exe", oneStart}); });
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
