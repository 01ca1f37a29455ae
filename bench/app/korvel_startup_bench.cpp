// Korvel itself on a real X server (run inside scripts/with-test-services.sh, which starts Xvfb):
// - start on one core until the first rail window is mapped (target under 0.5 s): the first
//   start in a new home, and a start in a home an earlier start used, past the welcome guide,
//   with the shader caches it left, as every start after the first is;
// - resident memory after 60 s idle (target under 80 MB): after a first start, with the welcome
//   guide open, and after a start past it, the rail alone (pastGuide/1).
// Each run gets a home of its own, so no earlier instance or settings are met.

#include "bench/BenchCounters.h"
#include "bench/BenchKorvel.h"
#include "bench/BenchMain.h"
#include "bench/BenchResident.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <vector>

namespace korvel {
namespace {

bool canRun(benchmark::State& state)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("taskset")).isEmpty()) {
        state.SkipWithError("needs an X server, xdotool and taskset");
        return false;
    }
    return true;
}

// Milliseconds from the start until a window of Korvel is visible; negative when it did not start.
double startUntilVisible(const bench::KorvelProcess::Options& options)
{
    bench::KorvelProcess korvel;
    QElapsedTimer timer;
    timer.start();
    if (!korvel.start(options))
        return -1;
    while (!korvel.hasVisibleWindow() && timer.elapsed() < 20000)
        QThread::msleep(10);
    return double(timer.nsecsElapsed()) / 1e6;
}

void startUntilFirstRail(benchmark::State& state)
{
    if (!canRun(state))
        return;
    std::vector<double> times;
    for (auto _ : state) {
        times.push_back(startUntilVisible({.ownRuntime = true, .core = 0}));
        if (times.back() < 0) {
            state.SkipWithError("Korvel did not start");
            return;
        }
    }
    bench::reportMedianAndMax(state, std::move(times));
}
BENCHMARK(startUntilFirstRail)->Iterations(5)->Unit(benchmark::kMillisecond);

void startAgainUntilFirstRail(benchmark::State& state)
{
    if (!canRun(state))
        return;
    QTemporaryDir home;
    const bench::KorvelProcess::Options options{.pastGuide = true, .ownRuntime = true, .core = 0, .home = home.path()};
    {
        // The first start fills the caches; it is left running a while so they are written.
        bench::KorvelProcess first;
        if (!first.start(options)) {
            state.SkipWithError("Korvel did not start");
            return;
        }
        QThread::sleep(8);
    }
    std::vector<double> times;
    for (auto _ : state) {
        times.push_back(startUntilVisible(options));
        if (times.back() < 0) {
            state.SkipWithError("Korvel did not start");
            return;
        }
    }
    bench::reportMedianAndMax(state, std::move(times));
}
BENCHMARK(startAgainUntilFirstRail)->Iterations(5)->Unit(benchmark::kMillisecond);

void residentAfterOneMinuteIdle(benchmark::State& state)
{
    if (!canRun(state))
        return;
    for (auto _ : state) {
        bench::KorvelProcess korvel;
        if (!korvel.start({.pastGuide = state.range(0) == 1, .ownRuntime = true, .core = 0})) {
            state.SkipWithError("Korvel did not start");
            return;
        }
        QThread::sleep(60);
        state.counters["rss_mb"] = bench::residentMegabytes(korvel.process.processId());
    }
}
BENCHMARK(residentAfterOneMinuteIdle)->ArgName("pastGuide")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace korvel

int main(int argc, char** argv)
{
    return korvel::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
