// The voice recorder's clip player on the sound server with a two-minute clip, driven through
// the store as the views drive it: open and play, pause, resume, seeks while playing and
// stop, five rounds. Reports the longest
// stretch the main thread spent away from its event loop during each kind of action and
// until its effect is seen. Two settings: the server's loop free, and held by another
// thread for 20 ms of every 30, as a slow read in a stream's write callback holds it.
// Needs a PulseAudio server: run it inside scripts/with-test-services.sh.

#include "Modules/Recorder/VoiceRecorderStore.h"
#include "Platform/AacAudio/AacFileWriter.h"
#include "Platform/AacAudio/PulseVoiceAudio.h"
#include "Platform/PulseAudio/PulseAudioCaptureSystem.h"
#include "Platform/PulseAudio/PulseAudioPlaybackOutput.h"
#include "Platform/PulseAudio/PulseConnection.h"
#include "Storage/HistoryDatabase.h"
#include "bench/BenchMain.h"
#include "bench/BenchPlayerStalls.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cmath>
#include <numbers>
#include <optional>

using namespace korvel;

namespace {

using bench::LoopHolder;
using bench::StallMeter;

constexpr int kClipSeconds = 120;

void writeClip(const QString& path)
{
    AacFileWriter writer(path);
    std::vector<float> second(AacFileWriter::kSampleRate);
    for (std::size_t i = 0; i < second.size(); ++i)
        second[i] = float(0.1 * std::sin(2 * std::numbers::pi * 440 * double(i) / AacFileWriter::kSampleRate));
    for (int s = 0; s < kClipSeconds; ++s)
        writer.write(second.data(), second.size());
    writer.finish();
}

void voicePlaybackStalls(benchmark::State& state)
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    const QString folder = home.filePath(QStringLiteral("Recordings"));
    QDir().mkpath(folder);
    try {
        writeClip(folder + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()
                  + QStringLiteral(".m4a"));
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }

    auto connection = std::make_shared<PulseConnection>();
    const std::shared_ptr<PulseContext> context = bench::readyContext(state, *connection);
    if (!context)
        return;
    PulseAudioCaptureSystem capture;
    PulseAudioPlaybackOutput output(connection);
    VoiceRecorderStore store(std::make_shared<PulseVoiceAudio>(capture, output), folder,
                             [] { return std::make_unique<HistoryDatabase>(); });
    StallMeter loading;
    loading.measure([] {}, [&] { return !store.isLoading(); });
    if (store.recordingCount() != 1) {
        state.SkipWithError("the clip was not listed");
        return;
    }
    const RecorderRecording clip = store.recordings().front();
    std::optional<LoopHolder> holder;
    if (state.range(0) == 1)
        holder.emplace(context, 20, 30);

    StallMeter open, play, pause, seek, stop;
    for (auto _ : state) {
        for (int round = 0; round < 5; ++round) {
            open.measure([&] { store.play(clip); }, [&] { return store.playbackTime() > 0.3; });
            pause.measure([&] { store.play(clip); }, [&] { return !store.isPlaying(); }, 200);
            const double pausedAt = store.playbackTime();
            play.measure([&] { store.play(clip); }, [&] { return store.playbackTime() > pausedAt + 0.3; });
            for (int i = 1; i <= 4; ++i) {
                const double to = 20.0 * i + 3.0 * round;
                seek.measure([&] { store.seek(clip, to, false); }, [&] { return store.playbackTime() > to + 0.3; });
            }
            stop.measure([&] { store.stopPlayback(); }, [&] { return !store.playingRecordingID(); }, 200);
        }
    }
    state.counters["open_play_stall_ms"] = open.longestMs();
    bench::reportControlStalls(state, play, pause, seek, stop);
}

} // namespace

// 0: the server's loop free; 1: held 20 ms of every 30 by another thread.
BENCHMARK(voicePlaybackStalls)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv)
{
    return korvel::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
