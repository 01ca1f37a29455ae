// The voice recorder's clip player on the sound server with a two-minute clip: open and
// play, pause, resume, seeks while playing and stop, five rounds. Reports the longest
// stretch the main thread spent away from its event loop during each kind of action and
// until its effect is seen. Two settings: the server's loop free, and held by another
// thread for 20 ms of every 30, as a slow read in a stream's write callback holds it.
// Needs a PulseAudio server: run it inside scripts/with-test-services.sh.

#include "Modules/Recorder/VoiceRecorderPlayback.h"
#include "Platform/AacAudio/AacFileWriter.h"
#include "Platform/AacAudio/PulseVoiceAudio.h"
#include "Platform/PulseAudio/PulseAudioCaptureSystem.h"
#include "Platform/PulseAudio/PulseAudioPlaybackOutput.h"
#include "Platform/PulseAudio/PulseConnection.h"
#include "bench/BenchMain.h"
#include "bench/BenchPlayerStalls.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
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
    QTemporaryDir folder;
    RecorderRecording clip;
    clip.id = QUuid::createUuid();
    clip.path = folder.filePath(QStringLiteral("clip.m4a"));
    try {
        writeClip(clip.path);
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
    VoiceRecorderPlayback playback(std::make_shared<PulseVoiceAudio>(capture, output));
    std::optional<LoopHolder> holder;
    if (state.range(0) == 1)
        holder.emplace(context, 20, 30);

    StallMeter open, play, pause, seek, stop;
    for (auto _ : state) {
        for (int round = 0; round < 5; ++round) {
            open.measure([&] {
                playback.load(clip);
                playback.resume();
            }, [&] { return playback.time() > 0.3; });
            pause.measure([&] { playback.pause(); }, [&] { return !playback.isPlaying(); }, 200);
            const double pausedAt = playback.time();
            play.measure([&] { playback.resume(); }, [&] { return playback.time() > pausedAt + 0.3; });
            for (int i = 1; i <= 4; ++i) {
                const double to = 20.0 * i + 3.0 * round;
                seek.measure([&] { playback.moveTo(to); }, [&] { return playback.time() > to + 0.3; });
            }
            stop.measure([&] { playback.stop(); }, [&] { return !playback.recordingID(); }, 200);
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
