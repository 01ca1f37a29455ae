// The capture on a PulseAudio server (run it inside scripts/with-test-services.sh): two
// 48 kHz null sinks stand in for the microphone and the output. Reports
// - captureCost: Korvel's CPU share while recording both tracks, beside two parecord
//   processes recording the same two sources to files with the same 20 ms fragments in the
//   same run (the reference), and whether the recording was ever interrupted.
//   KORVEL_CAPTURE_BENCH_SECONDS sets the length (600).
// - arrivalToFile: how long a buffer takes from the record stream's callback to the file.

#include "Meetings/Capture/MeetingAudioCapture.h"
#include "Platform/PulseAudio/PulseAudioCaptureSystem.h"
#include "TestDoubles/NoSystemSleep.h"
#include "bench/BenchCpu.h"
#include "bench/BenchMain.h"
#include "bench/BenchSeconds.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <QFile>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <sstream>
#include <optional>
#include <thread>
#include <vector>

using namespace korvel;
using bench::cpuSeconds;

namespace {

// Measures a real recording on a PulseAudio server: the CPU time of the capture's threads against
// two parecord processes, and the delay from a delivered buffer to the grown file. Devices sets up
// the sinks through pactl and puts the defaults back when it is destroyed. await and awaitVoid
// turn the capture's callbacks into blocking calls by running the event loop. captureCost takes
// differences of CPU readings around the recording. arrivalToFile puts TimedSystem between the
// capture and the server, which notes when frames are delivered, and matches those notes with file
// lengths it polled.
QString pactl(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("pactl"), arguments);
    process.waitForFinished();
    // Trimmed because callers hand the text back to pactl as a module number or device name. It is
    // empty if pactl doesn't start.
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Two 48 kHz null sinks as the default output and, through its monitor, the default input.
class Devices {
public:
    // Remembers the defaults before changing them, so the destructor can put them back. The
    // default input is the first sink's monitor, which PulseAudio names after the sink with
    // .monitor added.
    Devices()
    {
        for (const char* name : {"bench_microphone", "bench_output"})
            m_modules << pactl({"load-module", "module-null-sink", QStringLiteral("sink_name=") + name, "rate=48000"});
        m_previousSink = pactl({"get-default-sink"});
        m_previousSource = pactl({"get-default-source"});
        pactl({"set-default-sink", "bench_output"});
        pactl({"set-default-source", "bench_microphone.monitor"});
    }
    // Restores the defaults before unloading, so they no longer point at the two sinks when these
    // go.
    ~Devices()
    {
        pactl({"set-default-sink", m_previousSink});
        pactl({"set-default-source", m_previousSource});
        for (const QString& module : std::as_const(m_modules))
            pactl({"unload-module", module});
    }

private:
    QStringList m_modules;
    QString m_previousSink;
    QString m_previousSource;
};

// operation gets a context object and a callback, and must call the callback at some point,
// because the loop has no time limit. A failed outcome comes back as an empty optional, without
// its error.
template <typename T, typename Operation>
std::optional<T> await(Operation operation)
{
    std::optional<Outcome<T>> result;
    // Declared after result and so destroyed before it, which matters if work tied to the context
    // could still write to result.
    QObject context;
    operation(&context, [&](Outcome<T> outcome) { result = std::move(outcome); });
    while (!result)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (!result->ok())
        return std::nullopt;
    return std::move(result->get());
}

template <typename Operation>
bool awaitVoid(Operation operation)
{
    std::optional<Outcome<void>> result;
    QObject context;
    operation(&context, [&](Outcome<void> outcome) { result = std::move(outcome); });
    while (!result)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return result->ok();
}

double childSeconds(qint64 pid)
{
    return cpuSeconds(std::to_string(pid));
}

// CPU seconds of the capture's own threads: the PulseAudio loop and the capture queue, which
// also runs the drain timer (the benchmark's main thread stands in for the store and is
// left out).
double captureSeconds(const QByteArray& only = {})
{
    // Sums live threads: a thread's entry in the task folder goes away with it, so readings have
    // to be taken before the capture stops. An empty only covers both names below; otherwise just
    // the given one counts.
    double seconds = 0;
    const QString self = QStringLiteral("/proc/%1/task").arg(getpid());
    for (const QString& task : QDir(self).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(self + "/" + task + "/comm");
        comm.open(QIODevice::ReadOnly);
        // The kernel ends the name with a newline and keeps at most 15 characters, so the names
        // compared below must have that form. A thread gone since the listing gives an empty name
        // and is skipped.
        const QByteArray name = comm.readAll().trimmed();
        if (!only.isEmpty() && name != only)
            continue;
        if (name == "threaded-ml" || name == "l.meeting-audio")
            seconds += cpuSeconds(QStringLiteral("%1/task/%2").arg(getpid()).arg(task).toStdString());
    }
    return seconds;
}

void captureCost(benchmark::State& state)
{
    const double seconds = bench::secondsFromEnvironment("KORVEL_CAPTURE_BENCH_SECONDS", 600.0);
    // Declared first so that it is destroyed last, after the capture system that records from its
    // sinks.
    Devices devices;
    QTemporaryDir dir;
    PulseAudioCaptureSystem audio;
    NoSystemSleep sleep;
    for (auto _ : state) {
        MeetingAudioCapture capture(audio, sleep);
        QProcess microphoneReference, systemReference;
        for (auto [process, device, file] : {std::tuple{&microphoneReference, "bench_microphone.monitor", "mic.wav"},
                                             std::tuple{&systemReference, "bench_output.monitor", "system.wav"}})
            process->start(QStringLiteral("parecord"),
                           {QStringLiteral("--device=") + device, "--rate=48000", "--channels=2",
                            "--format=float32le", "--file-format=wav", "--latency-msec=20", dir.filePath(file)});
        const QString folder = dir.filePath(QStringLiteral("Recording"));
        if (!awaitVoid([&](QObject* c, auto done) { capture.start(folder, c, std::move(done)); })) {
            state.SkipWithError("the capture did not start");
            return;
        }
        // Read once the capture has started, so its setup isn't counted. The parecord pair is read
        // right after, so both cover nearly the same interval.
        const double cpuBefore = captureSeconds();
        const double streamsBefore = captureSeconds("threaded-ml");
        const double queueBefore = captureSeconds("l.meeting-audio");
        const double referenceBefore = childSeconds(microphoneReference.processId()) + childSeconds(systemReference.processId());
        QElapsedTimer clock;
        clock.start();
        bool overran = false;
        while (clock.elapsed() < qint64(seconds * 1000)) {
            QThread::msleep(1000); // the store polls once a second
            const auto status = await<MeetingAudioCaptureStatus>([&](QObject* c, auto done) { capture.status(c, std::move(done)); });
            if (!status || !status->isRecording) {
                overran = true;
                break;
            }
        }
        // The measured time is the divisor, as the one-second polls can run past the set length: 3
        // CPU seconds in 600 are 0.5 percent of a core. The CPU readings that follow must come
        // before the stop and the terminate calls, as the /proc entries vanish with their threads
        // and processes.
        const double wall = double(clock.elapsed()) / 1000.0;
        const double korvel = captureSeconds() - cpuBefore;
        state.counters["streams_percent"] = 100.0 * (captureSeconds("threaded-ml") - streamsBefore) / (double(clock.elapsed()) / 1000.0);
        state.counters["queue_percent"] = 100.0 * (captureSeconds("l.meeting-audio") - queueBefore) / (double(clock.elapsed()) / 1000.0);
        const double reference =
            childSeconds(microphoneReference.processId()) + childSeconds(systemReference.processId()) - referenceBefore;
        const auto result = await<MeetingCapturedAudio>([&](QObject* c, auto done) { capture.stop(c, std::move(done)); });
        microphoneReference.terminate();
        systemReference.terminate();
        microphoneReference.waitForFinished();
        systemReference.waitForFinished();
        state.counters["korvel_percent_of_core"] = 100.0 * korvel / wall;
        state.counters["parecord_pair_percent_of_core"] = 100.0 * reference / wall;
        state.counters["seconds"] = wall;
        // The result is tested before it is used, so a failed stop counts as an interruption, as
        // does a warning from the recording.
        state.counters["interrupted"] = overran || !result || !result->warnings.isEmpty() ? 1 : 0;
        QDir(folder).removeRecursively();
    }
}
BENCHMARK(captureCost)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Times the microphone stream's buffers from the callback to the moment the file holds them.
class TimedSystem final : public AudioCaptureSystem {
public:
    explicit TimedSystem(AudioCaptureSystem& inner) : m_inner(inner) {}

    struct Delivery {
        std::int64_t frames; // frames delivered up to and including this buffer
        std::int64_t at;     // steady clock, ns
    };
    // Reads the count once and copies that many entries, which receive had finished before it
    // raised the count.
    std::vector<Delivery> deliveries() const
    {
        return {m_deliveries.begin(), m_deliveries.begin() + std::min<long>(m_count.load(), kCapacity)};
    }

    QString defaultInput() override { return m_inner.defaultInput(); }
    QString outputMonitor() override { return m_inner.outputMonitor(); }
    AudioCaptureFormat deviceFormat(const QString& device) override { return m_inner.deviceFormat(device); }
    std::unique_ptr<AudioCaptureStream> record(const QString& device, const AudioCaptureFormat& format,
                                               AudioCaptureReceiver& receiver,
                                               std::function<void(AudioStreamEvent)> events,
                                               std::chrono::milliseconds fragment = kDefaultFragment) override
    {
        // Just the default input is timed; other devices go straight through. emplace replaces an
        // earlier Receiver, so one timed stream may be open at a time, and this object must
        // outlive it.
        if (device != m_inner.defaultInput())
            return m_inner.record(device, format, receiver, std::move(events), fragment);
        m_timed.emplace(*this, receiver);
        return m_inner.record(device, format, *m_timed, std::move(events), fragment);
    }
    std::unique_ptr<AudioDeviceWatch> watchDevices(std::function<void(AudioDeviceEvent)> events) override
    {
        return m_inner.watchDevices(std::move(events));
    }

private:
    // The array is allocated up front, so noting a delivery needs no allocation in the callback.
    // One buffer every 20 ms would fill 500 of the 65,536 places in 10 s.
    static constexpr long kCapacity = 1 << 16;
    struct Receiver final : AudioCaptureReceiver {
        Receiver(TimedSystem& owner, AudioCaptureReceiver& inner) : owner(owner), inner(inner) {}
        void receive(const float* samples, std::uint32_t frames, HostTime arrival) noexcept override
        {
            // Passed on before the clock is read, so the time spent in the inner receiver isn't
            // part of the delay. Once the array is full, buffers still pass and only the noting
            // stops.
            inner.receive(samples, frames, arrival);
            total += frames;
            const long index = owner.m_count.load();
            if (index < kCapacity) {
                owner.m_deliveries[size_t(index)] = {total, std::chrono::steady_clock::now().time_since_epoch().count()};
                // Raised after the entry is written, so a reader that sees the new count sees a
                // whole entry. A separate load and store are enough as long as one thread
                // delivers.
                owner.m_count.store(index + 1);
            }
        }
        void discontinuity() noexcept override { inner.discontinuity(); }
        TimedSystem& owner;
        AudioCaptureReceiver& inner;
        std::int64_t total = 0;
    };
    AudioCaptureSystem& m_inner;
    std::optional<Receiver> m_timed;
    std::vector<Delivery> m_deliveries = std::vector<Delivery>(kCapacity);
    std::atomic<long> m_count{0};
};

void arrivalToFile(benchmark::State& state)
{
    Devices devices;
    QTemporaryDir dir;
    PulseAudioCaptureSystem pulse;
    TimedSystem audio(pulse);
    NoSystemSleep sleep;
    for (auto _ : state) {
        MeetingAudioCapture capture(audio, sleep);
        const QString folder = dir.filePath(QStringLiteral("Recording"));
        if (!awaitVoid([&](QObject* c, auto done) { capture.start(folder, c, std::move(done)); })) {
            state.SkipWithError("the capture did not start");
            return;
        }
        // Poll the file's length every 0.2 ms for 10 s.
        const QString path = QDir(folder).filePath(QStringLiteral("microphone.caf"));
        // The length right after the start stands for the header. Audio already in it would
        // shorten the polled and the final frame counts by the same amount, which the skew evens
        // out.
        const qint64 header = QFileInfo(path).size();
        std::vector<std::pair<std::int64_t, std::int64_t>> lengths; // (frames in the file, time)
        lengths.reserve(60000);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            const qint64 size = QFileInfo(path).size();
            // Four bytes count as one frame: 3,840 more bytes are 960 frames, or 20 ms at 48 kHz.
            // QFileInfo keeps the size it has read, so each poll makes a new one.
            const std::int64_t frames = std::max<qint64>(0, size - header) / 4;
            if (lengths.empty() || lengths.back().first != frames)
                lengths.emplace_back(frames, std::chrono::steady_clock::now().time_since_epoch().count());
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        await<MeetingCapturedAudio>([&](QObject* c, auto done) { capture.stop(c, std::move(done)); });
        // The stop writes out every delivered frame, so the final file tells how the counts
        // line up (the first buffer may be trimmed against the recording's start).
        std::vector<double> delays;
        const auto deliveries = audio.deliveries();
        const std::int64_t finalFrames = std::max<qint64>(0, QFileInfo(path).size() - header) / 4;
        // Maps delivered counts to file counts: 480,000 delivered and 479,520 in the file give a
        // skew of 480, so the buffer that ends at 960 is looked for at 480 frames.
        const std::int64_t skew = deliveries.empty() ? 0 : deliveries.back().frames - finalFrames;
        size_t cursor = 0;
        for (const auto& delivery : deliveries) {
            // Delivered counts and file lengths both grow, so the cursor never moves back. Buffers
            // written only by the stop lie beyond the last polled length and end the matching.
            while (cursor < lengths.size() && lengths[cursor].first < delivery.frames - skew)
                ++cursor;
            if (cursor == lengths.size())
                break;
            delays.push_back(double(lengths[cursor].second - delivery.at) / 1e6);
        }
        std::sort(delays.begin(), delays.end());
        if (delays.empty()) {
            state.SkipWithError("no buffer reached the file");
            return;
        }
        state.counters["median_ms"] = delays[delays.size() / 2];
        // With 500 sorted delays this takes index 495, and the median index 250. Both stay below
        // the size for any count above zero, which the check above ensures.
        state.counters["p99_ms"] = delays[delays.size() * 99 / 100];
        state.counters["max_ms"] = delays.back();
        state.counters["skew_frames"] = double(skew);
        QDir(folder).removeRecursively();
    }
}
BENCHMARK(arrivalToFile)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

// The benchmarks need a QCoreApplication, as await and awaitVoid process its events while they
// wait.
int main(int argc, char** argv)
{
    return korvel::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
