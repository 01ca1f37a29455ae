// Start-up of the recorder store with 1,000 transcribed clips: listing, every clip's length
// (kept from the start before, or read at the first) and its transcript sidecars, and
// writing the index rows, on the store's worker; the constructor on the main thread, the
// time until the list is published and the longest stretch the main thread spent without
// returning to its event loop meanwhile.

#include "Modules/Recorder/RecorderClipLengths.h"
#include "Modules/Recorder/VoiceRecorderStore.h"
#include "Platform/AacAudio/AacFileReader.h"
#include "Platform/AacAudio/PulseVoiceAudio.h"
#include "Platform/PulseAudio/PulseAudioCaptureSystem.h"
#include "Platform/PulseAudio/PulseAudioPlaybackOutput.h"
#include "Storage/HistoryDatabase.h"
#include "bench/BenchMain.h"
#include "bench/recorder/RecorderBenchParts.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using namespace korvel;

namespace {

// The folder of 1,000 twenty-second clips with their sidecars, made once.
const QString& libraryFolder()
{
    static QTemporaryDir home;
    static const QString folder = bench::makeRecorderBenchLibrary(home, 1000, 20);
    return folder;
}

// A start that keeps the clips' lengths for the next; false when they were not written.
bool keepLengths(const std::shared_ptr<VoiceAudio>& audio, const QString& folder)
{
    QFile::remove(recorderClipLengthsPath(folder));
    VoiceRecorderStore store(audio, folder, [] { return std::make_unique<HistoryDatabase>(); });
    QElapsedTimer waited;
    waited.start();
    while (store.isLoading() || !QFileInfo::exists(recorderClipLengthsPath(folder))) {
        if (waited.elapsed() > 30'000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// `keptLengths`: the lengths a start before kept are there, as at every start but the
// first; without, they are removed before each start, which then reads every clip.
void startUpWithThousandClips(benchmark::State& state, bool keptLengths)
{
    const QString& folder = libraryFolder();
    PulseAudioCaptureSystem capture;
    PulseAudioPlaybackOutput output;
    auto audio = std::make_shared<PulseVoiceAudio>(capture, output);
    if (keptLengths && !keepLengths(audio, folder)) {
        state.SkipWithError("the lengths were not kept");
        return;
    }
    double longestStall = 0;
    std::vector<double> untilLoaded;
    for (auto _ : state) {
        if (!keptLengths)
            QFile::remove(recorderClipLengthsPath(folder));
        QElapsedTimer sinceStart;
        sinceStart.start();
        QElapsedTimer sinceLastTurn;
        sinceLastTurn.start();
        VoiceRecorderStore store(audio, folder, [] { return std::make_unique<HistoryDatabase>(); });
        state.SetIterationTime(double(sinceStart.nsecsElapsed()) / 1e9); // the constructor alone
        // The main thread sleeps between events, as in the application's event loop, and the
        // timer wakes it every millisecond: a turn longer than that was spent in an event.
        QTimer turns;
        turns.setTimerType(Qt::PreciseTimer);
        turns.start(1);
        while (store.isLoading()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            longestStall = std::max(longestStall, double(sinceLastTurn.nsecsElapsed()) / 1e6);
            sinceLastTurn.restart();
        }
        untilLoaded.push_back(double(sinceStart.nsecsElapsed()) / 1e6);
        if (store.recordingCount() != 1000 || !store.libraryError().isEmpty())
            state.SkipWithError("the library did not load");
    }
    std::sort(untilLoaded.begin(), untilLoaded.end());
    state.counters["until_loaded_ms"] = untilLoaded.empty() ? 0 : untilLoaded[untilLoaded.size() / 2]; // the median
    state.counters["longest_stall_ms"] = longestStall;
}
BENCHMARK_CAPTURE(startUpWithThousandClips, kept_lengths, true)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(startUpWithThousandClips, first_start, false)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// Every clip's length, read by `length`.
void lengthsOfEveryClip(benchmark::State& state, double (*length)(const QString&))
{
    const QString& folder = libraryFolder();
    const auto files = QDir(folder).entryList({QStringLiteral("*.m4a")});
    for (auto _ : state)
        for (const QString& name : files)
            benchmark::DoNotOptimize(length(folder + QLatin1Char('/') + name));
}

// Of which: the lengths from the files' packets alone.
void lengthsOfThousandClips(benchmark::State& state) { lengthsOfEveryClip(state, audioPacketDuration); }
BENCHMARK(lengthsOfThousandClips)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The lengths the store reads: the container's own, as every clip here was completed.
void containerLengthsOfThousandClips(benchmark::State& state) { lengthsOfEveryClip(state, audioFileDuration); }
BENCHMARK(containerLengthsOfThousandClips)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return korvel::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
