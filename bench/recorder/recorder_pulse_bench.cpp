// CPU of a running voice recording: the record stream, the encoder and the file, for
// KORVEL_RECORDER_BENCH_SECONDS (60 by default) while a tone plays into the default sink.

#include "Platform/AacAudio/PulseVoiceAudio.h"
#include "Platform/PulseAudio/PulseAudioCaptureSystem.h"
#include "Platform/PulseAudio/PulseAudioPlaybackOutput.h"
#include "Platform/Sound/PulseSoundOutput.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>

using namespace korvel;

namespace {

double processSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void recordingCost(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "recorder_pulse_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    const double seconds = qEnvironmentVariableIsSet("KORVEL_RECORDER_BENCH_SECONDS")
        ? qEnvironmentVariable("KORVEL_RECORDER_BENCH_SECONDS").toDouble()
        : 60.0;
    QTemporaryDir folder;
    PulseAudioCaptureSystem capture;
    PulseAudioPlaybackOutput output;
    PulseVoiceAudio audio(capture, output);
    PulseSoundOutput sound;
    PcmSound tone;
    tone.samples.resize(std::size_t((seconds + 2) * tone.sampleRate));
    for (std::size_t i = 0; i < tone.samples.size(); ++i)
        tone.samples[i] = qint16(8000 * std::sin(double(i) * 0.0627));
    for (auto _ : state) {
        sound.play(tone, 1.0);
        QThread::msleep(200);
        const double soundBefore = processSeconds();
        QThread::msleep(1000);
        const double soundOnly = processSeconds() - soundBefore; // the tone's own cost per second
        auto recorder = audio.makeRecorder(folder.filePath(QStringLiteral("bench.m4a")), [](AudioRecorderEvent) {});
        const double before = processSeconds();
        recorder->record();
        QThread::msleep(qint64(seconds * 1000));
        recorder->stop();
        const double used = processSeconds() - before - soundOnly * seconds;
        state.counters["recording_percent_of_core"] = 100.0 * used / seconds;
        state.counters["tone_percent_of_core"] = 100.0 * soundOnly;
        state.counters["seconds_recorded"] = recorder->currentTime();
    }
}
BENCHMARK(recordingCost)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
