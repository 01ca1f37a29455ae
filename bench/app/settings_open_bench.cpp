// Opening the settings window of a real Korvel on an X server (inside scripts/with-test-services.sh,
// which starts Xvfb), Korvel and the command pinned to the two cores of KORVEL_BENCH_CORES
// ("2,3" unless set); target under 300 ms for the first open:
// - first: `korvel --settings` handed to a Korvel started a few seconds before, past the guide,
//   until the window shows: the first open builds the window;
// - later: the same again once Ctrl+W closed it: the window is only shown again;
// - cold: `korvel --settings` with no Korvel running, from the process's start.
// Each is the time from starting the command until a visible window is titled "Korvel Settings".

#include "bench/BenchCounters.h"
#include "bench/BenchKorvel.h"
#include "bench/BenchMain.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <vector>

namespace korvel {
namespace {

const QString kTitle = QStringLiteral("Korvel Settings");

QString cores()
{
    return qEnvironmentVariable("KORVEL_BENCH_CORES", QStringLiteral("2,3"));
}

bool canRun(benchmark::State& state)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("taskset")).isEmpty()) {
        state.SkipWithError("needs an X server, xdotool and taskset");
        return false;
    }
    return true;
}

void xdotool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    tool.waitForFinished(5000);
}

// Milliseconds until the settings window shows; negative after 20 s.
double untilSettingsShow(const QElapsedTimer& timer)
{
    while (bench::KorvelProcess::visibleWindowTitled(kTitle).isEmpty()) {
        if (timer.elapsed() > 20000)
            return -1;
        QThread::msleep(5);
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

// `korvel --settings` run against the Korvel of `home`, until the window shows.
double openFrom(const QString& home)
{
    bench::KorvelProcess command;
    QElapsedTimer timer;
    timer.start();
    if (!command.start({.ownRuntime = true, .cores = cores(), .arguments = {QStringLiteral("--settings")}, .home = home}))
        return -1;
    const double shown = untilSettingsShow(timer);
    command.process.waitForFinished(10000);
    return shown;
}

// Ctrl+W typed into the focused window. Not `key --window`: aimed at the focused window it types
// through XTEST too, and when the window goes on the press xdotool ends on the X error before it
// lets go of the keys, so the server repeats Ctrl+W into the next window focused.
bool closeSettings()
{
    const QString window = bench::KorvelProcess::visibleWindowTitled(kTitle);
    xdotool({"windowfocus", "--sync", window});
    xdotool({"key", "ctrl+w"});
    QElapsedTimer timer;
    timer.start();
    while (!bench::KorvelProcess::visibleWindowTitled(kTitle).isEmpty()) {
        if (timer.elapsed() > 10000)
            return false;
        QThread::msleep(5);
    }
    return true;
}

void openSettingsFirstThenLater(benchmark::State& state)
{
    if (!canRun(state))
        return;
    std::vector<double> first;
    std::vector<double> later;
    for (auto _ : state) {
        bench::KorvelProcess korvel;
        if (!korvel.start({.pastGuide = true, .ownRuntime = true, .cores = cores()})) {
            state.SkipWithError("Korvel did not start");
            return;
        }
        while (!korvel.hasVisibleWindow())
            QThread::msleep(10);
        QThread::sleep(3); // the stores load after the rail shows
        first.push_back(openFrom(korvel.home.path()));
        if (first.back() < 0 || !closeSettings()) {
            state.SkipWithError("the settings window did not open and close");
            return;
        }
        later.push_back(openFrom(korvel.home.path()));
        if (later.back() < 0) {
            state.SkipWithError("the settings window did not open again");
            return;
        }
    }
    bench::reportMedianAndMax(state, first);
    std::sort(later.begin(), later.end());
    state.counters["later_median_ms"] = later[later.size() / 2];
    state.counters["later_max_ms"] = later.back();
}
BENCHMARK(openSettingsFirstThenLater)->Iterations(5)->Unit(benchmark::kMillisecond);

void openSettingsCold(benchmark::State& state)
{
    if (!canRun(state))
        return;
    std::vector<double> times;
    for (auto _ : state) {
        bench::KorvelProcess korvel;
        QElapsedTimer timer;
        timer.start();
        if (!korvel.start({.pastGuide = true, .ownRuntime = true, .cores = cores(),
                           .arguments = {QStringLiteral("--settings")}})) {
            state.SkipWithError("Korvel did not start");
            return;
        }
        times.push_back(untilSettingsShow(timer));
        if (times.back() < 0) {
            state.SkipWithError("the settings window did not open");
            return;
        }
    }
    bench::reportMedianAndMax(state, std::move(times));
}
BENCHMARK(openSettingsCold)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace korvel

int main(int argc, char** argv)
{
    return korvel::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
