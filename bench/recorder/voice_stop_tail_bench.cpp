// How much of the time a voice clip was recording its file falls short of, with a pause and
// a stop landing at several points of a 50 ms fragment: each clip records for half of
// 610, 633, 657 or 681 ms, pauses, records again for the other half and stops, while a tone
// plays into the default sink. The shortfall is the time from each record() call's return to
// its pause or stop less what the file holds; a negative one is audio beyond that time.
// Reports the median and the largest shortfall, and the largest overshoot, in milliseconds.
// Needs a PulseAudio server: run it inside scripts/with-test-services.sh.

#include "Platform/AacAudio/PulseVoiceAudio.h"
#include "Platform/PulseAudio/PulseAudioCaptureSystem.h"
#include "Platform/PulseAudio/PulseAudioPlaybackOutput.h"
#include "Platform/Sound/PulseSoundOutput.h"
#include "bench/BenchMain.h"
#include "tests/support/PulseTestParts.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

using namespace korvel;

namespace {

constexpr int kRounds = 10;

void BM_VoiceClipStopShortfall(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    QTemporaryDir folder;
    PulseAudioCaptureSystem capture;
    PulseAudioPlaybackOutput output;
    PulseVoiceAudio audio(capture, output);
    PulseSoundOutput sound;
    std::vector<double> shortfalls;
    for (auto _ : state) {
        sound.play(test::tone(4 * kRounds + 8), 1.0);
        {
            // The null sink's monitor delivers once the tone plays.
            auto warmUp = audio.makeRecorder(folder.filePath(QStringLiteral("warm-up.m4a")), [](AudioRecorderEvent) {});
            warmUp->record();
            const auto until = Clock::now() + std::chrono::seconds(60);
            while (warmUp->currentTime() <= 0.3 && Clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        for (int round = 0; round < kRounds; ++round) {
            for (const int stopAfterMs : {610, 633, 657, 681}) {
                auto recorder = audio.makeRecorder(
                    folder.filePath(QStringLiteral("%1-%2.m4a").arg(round).arg(stopAfterMs)), [](AudioRecorderEvent) {});
                recorder->record();
                const auto started = Clock::now();
                std::this_thread::sleep_until(started + std::chrono::milliseconds(stopAfterMs / 2));
                const auto paused = Clock::now();
                recorder->pause();
                recorder->record();
                const auto resumed = Clock::now();
                std::this_thread::sleep_until(resumed + std::chrono::milliseconds(stopAfterMs / 2));
                const auto stopped = Clock::now();
                recorder->stop();
                shortfalls.push_back(seconds(paused - started) + seconds(stopped - resumed) - recorder->currentTime());
            }
        }
    }
    std::sort(shortfalls.begin(), shortfalls.end());
    state.counters["shortfall_median_ms"] = shortfalls[shortfalls.size() / 2] * 1000;
    state.counters["shortfall_largest_ms"] = shortfalls.back() * 1000;
    state.counters["overshoot_largest_ms"] = std::max(0.0, -shortfalls.front()) * 1000;
    state.counters["clips"] = double(shortfalls.size());
}

} // namespace

BENCHMARK(BM_VoiceClipStopShortfall)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char** argv) { return korvel::bench::runBenchmarks<QCoreApplication>(argc, argv); }
