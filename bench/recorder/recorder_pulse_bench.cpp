// CPU of a running voice recording: the record stream, the encoder and the file, for
// KORVEL_RECORDER_BENCH_SECONDS (60 by default) while a tone plays into the default sink.
// The recording's cost is the process's run time less that of the threads the tone plays
// on (they exist before the recorder is made), so the tone's own cost is not counted; the
// encoder's thread is also given alone.

#include "Platform/AacAudio/PulseVoiceAudio.h"
#include "Platform/PulseAudio/PulseAudioCaptureSystem.h"
#include "Platform/PulseAudio/PulseAudioPlaybackOutput.h"
#include "Platform/Sound/PulseSoundOutput.h"
#include "bench/BenchMain.h"
#include "bench/BenchSeconds.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <map>

#include <unistd.h>

using namespace korvel;

namespace {

double processSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

struct ThreadTime {
    QByteArray name;
    double seconds = 0;
};

// The scheduler's run time of each of the process's threads, by thread id.
std::map<QString, ThreadTime> threadTimes()
{
    std::map<QString, ThreadTime> times;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task + QStringLiteral("/schedstat")));
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (!stat.open(QIODevice::ReadOnly) || !comm.open(QIODevice::ReadOnly))
            continue;
        times[task] = ThreadTime{comm.readAll().trimmed(), stat.readAll().split(' ').value(0).toDouble() / 1e9};
    }
    return times;
}

// Run time over a window of the threads in `after`, by whether they ran the tone.
struct Split {
    double tone = 0;
    double encoder = 0;
    double rest = 0;
};

Split split(const std::map<QString, ThreadTime>& before, const std::map<QString, ThreadTime>& after,
            const std::map<QString, ThreadTime>& toneThreads)
{
    Split result;
    for (const auto& [tid, time] : after) {
        const auto earlier = before.find(tid);
        const double used = time.seconds - (earlier == before.end() ? 0 : earlier->second.seconds);
        if (toneThreads.contains(tid))
            result.tone += used;
        else if (time.name.contains("encoding"))
            result.encoder += used;
        else
            result.rest += used;
    }
    return result;
}

void recordingCost(benchmark::State& state)
{
    const double seconds = bench::secondsFromEnvironment("KORVEL_RECORDER_BENCH_SECONDS", 60.0);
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
        // Every thread but the main one is the tone's until the recorder is made.
        std::map<QString, ThreadTime> toneThreads = threadTimes();
        toneThreads.erase(QString::number(getpid()));
        auto recorder = audio.makeRecorder(folder.filePath(QStringLiteral("bench.m4a")), [](AudioRecorderEvent) {});
        const auto threadsBefore = threadTimes();
        const double before = processSeconds();
        recorder->record();
        QThread::msleep(qint64(seconds * 1000));
        recorder->stop();
        const double used = processSeconds() - before;
        const Split parts = split(threadsBefore, threadTimes(), toneThreads);
        state.counters["recording_percent_of_core"] = 100.0 * (used - parts.tone) / seconds;
        state.counters["encoder_thread_percent"] = 100.0 * parts.encoder / seconds;
        state.counters["tone_percent_of_core"] = 100.0 * parts.tone / seconds;
        state.counters["seconds_recorded"] = recorder->currentTime();
    }
}
BENCHMARK(recordingCost)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return korvel::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
