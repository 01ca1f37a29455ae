// Korvel itself on a real X server (run inside scripts/with-test-services.sh, which starts Xvfb):
// - start on one core until the first rail window is mapped (target under 1 s);
// - resident memory after 60 s idle (target under 80 MB).
// Each run gets a home of its own, so no earlier instance or settings are met.

#include "bench/BenchResident.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <vector>

namespace korvel {
namespace {

struct KorvelRun {
    QTemporaryDir home;
    QProcess process;

    // Starts Korvel pinned to the first core; false when it did not start.
    bool start()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* folder : {"config", "data", "cache", "runtime"})
            QDir(home.path()).mkpath(QString::fromLatin1(folder));
        QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral("taskset"), {QStringLiteral("-c"), QStringLiteral("0"), QStringLiteral(KORVEL_BINARY)});
        return process.waitForStarted();
    }
    // A visible window of the process, as the window manager hints name it.
    bool hasVisibleWindow() const
    {
        QProcess search;
        search.start(QStringLiteral("xdotool"),
                     {"search", "--onlyvisible", "--pid", QString::number(process.processId())});
        search.waitForFinished(2000);
        return !search.readAllStandardOutput().trimmed().isEmpty();
    }
    ~KorvelRun()
    {
        process.terminate();
        process.waitForFinished(15000);
    }
};

bool canRun(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "korvel_startup_bench";
    static char* argv[] = {name};
    static QCoreApplication application(argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY") || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("taskset")).isEmpty()) {
        state.SkipWithError("needs an X server, xdotool and taskset");
        return false;
    }
    return true;
}

void startUntilFirstRail(benchmark::State& state)
{
    if (!canRun(state))
        return;
    std::vector<double> times;
    for (auto _ : state) {
        KorvelRun korvel;
        QElapsedTimer timer;
        timer.start();
        if (!korvel.start()) {
            state.SkipWithError("Korvel did not start");
            return;
        }
        while (!korvel.hasVisibleWindow() && timer.elapsed() < 20000)
            QThread::msleep(10);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["max_ms"] = times.back();
}
BENCHMARK(startUntilFirstRail)->Iterations(5)->Unit(benchmark::kMillisecond);

void residentAfterOneMinuteIdle(benchmark::State& state)
{
    if (!canRun(state))
        return;
    for (auto _ : state) {
        KorvelRun korvel;
        if (!korvel.start()) {
            state.SkipWithError("Korvel did not start");
            return;
        }
        QThread::sleep(60);
        state.counters["rss_mb"] = bench::residentMegabytes(korvel.process.processId());
    }
}
BENCHMARK(residentAfterOneMinuteIdle)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace korvel
