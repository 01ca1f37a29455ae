// A running system-audio spectrum on a PulseAudio server (run it inside
// scripts/with-test-services.sh) while paplay plays a tone into the default sink. Reports
// the CPU share of the spectrum's threads (the PulseAudio loop, analysis, control) and the C++
// allocations made on the loop's thread, then, as the peer, the share of a parecord recording
// the same monitor for as long. KORVEL_SPECTRUM_BENCH_SECONDS sets each length (60).

#include "Modules/Media/SystemAudioSpectrumCapture.h"
#include "Platform/PulseAudio/PulseSystemAudioTap.h"
#include "bench/BenchAllocations.h"
#include "bench/BenchCpu.h"
#include "bench/BenchSeconds.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <thread>

namespace {

using namespace korvel;
using bench::cpuSeconds;

// The thread the tap delivers on, the PulseAudio loop's: the last 15 bytes of
// "app.korvel.pulseaudio".
constexpr char kCaptureThread[] = "rvel.pulseaudio";
std::atomic<bool> counting{false};

bool onCaptureThread()
{
    if (!counting.load(std::memory_order_relaxed))
        return false;
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return std::strcmp(name, kCaptureThread) == 0;
}

// CPU seconds of every thread but the main one, which only waits here.
double spectrumSeconds()
{
    double seconds = 0;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(getpid());
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (task.toInt() != getpid())
            seconds += cpuSeconds(QStringLiteral("%1/task/%2").arg(getpid()).arg(task).toStdString());
    return seconds;
}

void runningCapture(benchmark::State& state)
{
    const double seconds = bench::secondsFromEnvironment("KORVEL_SPECTRUM_BENCH_SECONDS", 60.0);
    QTemporaryDir dir;
    const QString tone = dir.filePath(QStringLiteral("tone.wav"));
    QProcess::execute(QStringLiteral("sox"), {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("48000"),
                                              QStringLiteral("-c"), QStringLiteral("2"), tone, QStringLiteral("synth"),
                                              QString::number(seconds + 30), QStringLiteral("sine"),
                                              QStringLiteral("1000"), QStringLiteral("vol"), QStringLiteral("0.5")});
    PulseSystemAudioTapProvider taps;
    bench::countsAllocation = onCaptureThread;
    for (auto _ : state) {
        QProcess player;
        player.start(QStringLiteral("paplay"), {tone});
        player.waitForStarted();
        std::atomic<long> frames{0};
        SystemAudioSpectrumCapture capture(taps);
        capture.setOnFrame([&](const MediaSpectrumFrame&) { frames.fetch_add(1); });
        std::promise<std::exception_ptr> started;
        capture.start([&](std::exception_ptr error) { started.set_value(error); });
        if (started.get_future().get()) {
            state.SkipWithError("the spectrum did not start");
            return;
        }
        std::this_thread::sleep_for(std::chrono::seconds(1)); // past the start-up
        const double before = spectrumSeconds();
        const long framesBefore = frames.load();
        const long allocationsBefore = bench::allocations.load();
        counting = true;
        const auto from = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
        const double used = spectrumSeconds() - before;
        counting = false;
        state.counters["percent_of_core"] = 100.0 * used / wall;
        state.counters["frames_per_second"] = double(frames.load() - framesBefore) / wall;
        state.counters["capture_allocations"] = double(bench::allocations.load() - allocationsBefore);
        std::promise<void> stopped;
        capture.stop([&] { stopped.set_value(); });
        stopped.get_future().wait();

        // The peer: parecord recording the same monitor in the same format and fragment size.
        QProcess reference;
        reference.start(QStringLiteral("parecord"),
                        {QStringLiteral("--device=@DEFAULT_MONITOR@"), QStringLiteral("--rate=48000"),
                         QStringLiteral("--channels=2"), QStringLiteral("--format=float32le"),
                         QStringLiteral("--file-format=wav"),
                         QStringLiteral("--latency=%1").arg(PulseSystemAudioTapProvider::kFragmentFrames * 2 * 4),
                         dir.filePath(QStringLiteral("reference.wav"))});
        if (reference.waitForStarted()) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            const std::string pid = std::to_string(reference.processId());
            const double referenceBefore = cpuSeconds(pid);
            const auto referenceFrom = std::chrono::steady_clock::now();
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
            const double referenceWall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - referenceFrom).count();
            state.counters["parecord_percent_of_core"] = 100.0 * (cpuSeconds(pid) - referenceBefore) / referenceWall;
            reference.terminate();
            reference.waitForFinished();
        }
        player.kill();
        player.waitForFinished();
    }
}
BENCHMARK(runningCapture)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
