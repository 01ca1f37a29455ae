// Records through the test services' PulseAudio server: a second null sink stands in for
// the microphone (its monitor is the default source) and the default sink's monitor is the
// system track. A tone of its own plays into each sink. The standstill test records in a
// process of its own, which it stops.

#include "Meetings/Capture/MeetingAudioCapture.h"
#include "Platform/PulseAudio/PulseAudioCaptureSystem.h"
#include "TestDoubles/NoSystemSleep.h"
#include "tests/Meetings/Capture/CaptureAwait.h"
#include "tests/Meetings/Capture/CaptureFixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>
#include <numbers>

using namespace korvel;
using namespace korvel::test;

namespace {

const QString kMicrophoneSink = QStringLiteral("korvel_test_microphone");
const QString kOtherSink = QStringLiteral("korvel_test_other");
const QString kDefaultSink = QStringLiteral("korvel_test_sink");

QString pactl(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("pactl"), arguments);
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Whether each of the sinks is running: a stream plays into it and the server no longer holds it suspended.
bool running(const QStringList& sinks)
{
    const QStringList lines = pactl({"list", "short", "sinks"}).split(QLatin1Char('\n'));
    return std::ranges::all_of(sinks, [&lines](const QString& sink) {
        return std::ranges::any_of(lines, [&sink](const QString& line) {
            const QStringList fields = line.split(QLatin1Char('\t'));
            return fields.size() >= 5 && fields[1] == sink && fields[4] == QLatin1String("RUNNING");
        });
    });
}

// Power of one frequency in a stretch of samples (Goertzel).
double power(const std::vector<float>& samples, size_t from, size_t count, double frequency, double rate)
{
    const double coefficient = 2 * std::cos(2 * std::numbers::pi * frequency / rate);
    double previous = 0, beforePrevious = 0;
    for (size_t i = from; i < from + count && i < samples.size(); ++i) {
        const double current = samples[i] + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    return previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
}

std::vector<float> sine(double frequency)
{
    std::vector<float> samples(48000 * 20);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(0.3 * std::sin(2 * std::numbers::pi * frequency * double(i) / 48000));
    return samples;
}

// Noise that repeats nowhere, so that two recordings of it line up at one lag only.
std::vector<float> noise(double seconds)
{
    std::vector<float> samples(size_t(48000 * seconds));
    std::uint32_t state = 2463534242u;
    for (float& sample : samples) {
        state = state * 1664525u + 1013904223u;
        sample = 0.6f * (float(state >> 8) / float(1u << 24) - 0.5f);
    }
    return samples;
}

// 48 kHz mono samples played into a sink by pacat for as long as the object lives; a longer
// latency rides out a loaded machine without gaps.
class Tone {
public:
    Tone(const QString& sink, double frequency, const QString& folder) : Tone(sink, sine(frequency), folder) {}
    Tone(const QString& sink, const std::vector<float>& samples, const QString& folder, int latencyMs = 50)
    {
        const QString path = QDir(folder).filePath(sink + QStringLiteral(".raw"));
        writeFile(path, QByteArray(reinterpret_cast<const char*>(samples.data()), qsizetype(samples.size() * 4)));
        m_player.setStandardInputFile(path);
        m_player.start(QStringLiteral("pacat"), {QStringLiteral("--playback"), QStringLiteral("--device=") + sink,
                                                 QStringLiteral("--format=float32le"), QStringLiteral("--rate=48000"),
                                                 QStringLiteral("--channels=1"),
                                                 QStringLiteral("--latency-msec=%1").arg(latencyMs)});
        m_player.waitForStarted();
    }
    ~Tone()
    {
        m_player.terminate();
        m_player.waitForFinished();
    }

private:
    QProcess m_player;
};

class CaptureOnPulseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_modules << pactl({"load-module", "module-null-sink", "sink_name=" + kMicrophoneSink, "rate=48000"});
        m_modules << pactl({"load-module", "module-null-sink", "sink_name=" + kOtherSink, "rate=44100"});
        pactl({"set-default-source", kMicrophoneSink + ".monitor"});
        pactl({"set-default-sink", kDefaultSink});
    }
    void TearDown() override
    {
        pactl({"set-default-sink", kDefaultSink});
        pactl({"set-default-source", kDefaultSink + ".monitor"});
        for (const QString& module : std::as_const(m_modules))
            pactl({"unload-module", module});
    }

    double elapsed()
    {
        auto status = await<MeetingAudioCaptureStatus>([&](QObject* c, auto done) { capture.status(c, std::move(done)); });
        return status.ok() ? status.get().elapsed : -1;
    }

    QTemporaryDir m_dir;
    QStringList m_modules;
    PulseAudioCaptureSystem audio;
    NoSystemSleep sleep;
    MeetingAudioCapture capture{audio, sleep};
};

TEST_F(CaptureOnPulseTest, RecordsEachToneIntoItsOwnTrackAndFollowsANewDefaultSink)
{
    Tone microphoneTone(kMicrophoneSink, 440, m_dir.path());
    Tone systemTone(kDefaultSink, 1000, m_dir.path());
    Tone otherTone(kOtherSink, 1500, m_dir.path());
    ASSERT_TRUE(pumpUntil([&] { return running({kMicrophoneSink, kDefaultSink, kOtherSink}); }, 5000));

    const QString folder = m_dir.filePath(QStringLiteral("Recording"));
    auto started = await<void>([&](QObject* c, auto done) { capture.start(folder, c, std::move(done)); });
    ASSERT_TRUE(started.ok()) << messageOf(started).toStdString();
    ASSERT_TRUE(pumpUntil([&] { return elapsed() >= 1.5; }, 10000));
    const double switchedAt = elapsed();
    pactl({"set-default-sink", kOtherSink}); // a 44.1 kHz sink: the system source follows it
    // A loaded server can take a second to settle the moved streams; the last second is read
    // well after that.
    ASSERT_TRUE(pumpUntil([&] { return elapsed() >= switchedAt + 3.0; }, 15000));
    auto stopped = await<MeetingCapturedAudio>([&](QObject* c, auto done) { capture.stop(c, std::move(done)); });
    ASSERT_TRUE(stopped.ok()) << messageOf(stopped).toStdString();
    const MeetingCapturedAudio result = stopped.get();
    EXPECT_EQ(result.warnings, QStringList());

    const TrackContents microphone = readTrack(result.microphoneURL);
    const TrackContents system = readTrack(result.systemURL);
    ASSERT_EQ(microphone.sampleRate, 48000);
    ASSERT_EQ(system.sampleRate, 48000) << "the file keeps its first rate";
    for (const auto& [name, track, offset] : {std::tuple{"microphone", &microphone, result.microphoneOffset},
                                              std::tuple{"system", &system, result.systemOffset}}) {
        SCOPED_TRACE(name);
        const double end = offset + double(track->samples.size()) / track->sampleRate;
        EXPECT_NEAR(end, result.duration, 0.02) << "the track covers the recording time";
    }
    // The last second of each track holds its own tone, the system track the new sink's.
    const size_t second = 48000;
    const auto last = [&](const TrackContents& track) { return track.samples.size() - second; };
    EXPECT_GT(power(microphone.samples, last(microphone), second, 440, 48000),
              100 * power(microphone.samples, last(microphone), second, 1000, 48000));
    EXPECT_GT(power(system.samples, last(system), second, 1500, 48000),
              100 * power(system.samples, last(system), second, 440, 48000));
    // (The server moves the default sink's own tone along to the new default sink.)
    EXPECT_GT(power(system.samples, last(system), second, 1500, 48000),
              0.1 * power(system.samples, last(system), second, 1000, 48000));
}

// The recording process of KORVEL_CAPTURE_CHILD, with its lines.
class CaptureChild {
public:
    explicit CaptureChild(const QString& folder)
    {
        m_process.start(QStringLiteral(KORVEL_CAPTURE_CHILD), {folder});
        m_process.waitForStarted();
    }
    ~CaptureChild()
    {
        signal(SIGCONT);
        m_process.kill();
        m_process.waitForFinished();
    }
    void signal(int number) { ::kill(pid_t(m_process.processId()), number); }
    void say(const QByteArray& line) { m_process.write(line + '\n'); }
    // The lines up to and including the first that starts with `prefix`; empty when none
    // comes in time.
    QStringList linesUntil(const QString& prefix, int timeoutMs)
    {
        QStringList lines;
        const bool found = test::pumpUntil(
            [&] {
                while (m_process.canReadLine()) {
                    lines << QString::fromUtf8(m_process.readLine()).trimmed();
                    if (lines.last().startsWith(prefix))
                        return true;
                }
                return m_process.state() == QProcess::NotRunning;
            },
            timeoutMs);
        m_said << lines;
        return found && !lines.isEmpty() && lines.last().startsWith(prefix) ? lines : QStringList();
    }
    // Everything the child said and how it ended, for a failure's message.
    std::string account()
    {
        m_said << QString::fromUtf8(m_process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QString ending = m_process.state() == QProcess::NotRunning
                                   ? QStringLiteral("ended with %1").arg(m_process.exitCode())
                                   : QStringLiteral("still running");
        return (m_said.join(QLatin1Char('\n')) + QLatin1Char('\n') + ending + QLatin1Char('\n')
                + QString::fromUtf8(m_process.readAllStandardError()))
            .toStdString();
    }

private:
    QProcess m_process;
    QStringList m_said;
};

// The longest run of samples that are exactly 0, in seconds: silence the capture wrote.
double longestSilence(const TrackContents& track)
{
    std::size_t longest = 0, run = 0;
    for (float sample : track.samples) {
        run = sample == 0.0f ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return double(longest) / track.sampleRate;
}

// How far `other` lies behind `track` at recording time `at`, in seconds: the lag within
// 50 ms at which a tenth of a second of the two matches best.
double lagBetween(const TrackContents& track, double trackOffset, const TrackContents& other, double otherOffset,
                  double at)
{
    const double rate = track.sampleRate;
    const auto window = std::ptrdiff_t(rate / 10), reach = std::ptrdiff_t(rate / 20);
    const auto first = std::ptrdiff_t(std::llround((at - trackOffset) * rate));
    const auto otherFirst = std::ptrdiff_t(std::llround((at - otherOffset) * rate));
    if (first < 0 || otherFirst < reach || first + window > std::ptrdiff_t(track.samples.size())
        || otherFirst + reach + window > std::ptrdiff_t(other.samples.size()))
        return 1.0;
    double best = -1;
    std::ptrdiff_t bestLag = 0;
    for (std::ptrdiff_t lag = -reach; lag <= reach; ++lag) {
        double sum = 0;
        for (std::ptrdiff_t i = 0; i < window; ++i)
            sum += double(track.samples[size_t(first + i)]) * double(other.samples[size_t(otherFirst + lag + i)]);
        if (sum > best) {
            best = sum;
            bestLag = lag;
        }
    }
    return double(bestLag) / rate;
}

// What a sink's monitor plays, recorded by parec for as long as the object lives: a record
// stream that never stands still, against which the capture's tracks are placed.
class MonitorRecording {
public:
    MonitorRecording(const QString& sink, int sampleRate, const QString& folder)
        : m_path(QDir(folder).filePath(sink + QStringLiteral(".monitor.raw"))), m_sampleRate(sampleRate)
    {
        m_recorder.setStandardOutputFile(m_path);
        m_recorder.start(QStringLiteral("parec"),
                         {QStringLiteral("--device=") + sink + QStringLiteral(".monitor"),
                          QStringLiteral("--format=float32le"), QStringLiteral("--rate=%1").arg(sampleRate),
                          QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=20")});
        m_recorder.waitForStarted();
    }
    ~MonitorRecording() { finish(); }

    // Ends the recording and reads what it holds.
    TrackContents finish()
    {
        if (m_recorder.state() != QProcess::NotRunning) {
            m_recorder.terminate();
            m_recorder.waitForFinished();
        }
        QFile file(m_path);
        TrackContents contents{double(m_sampleRate), 1, {}};
        if (!file.open(QIODevice::ReadOnly))
            return contents;
        const QByteArray bytes = file.readAll();
        contents.samples.resize(size_t(bytes.size()) / sizeof(float));
        std::memcpy(contents.samples.data(), bytes.constData(), contents.samples.size() * sizeof(float));
        return contents;
    }

private:
    QString m_path;
    int m_sampleRate;
    QProcess m_recorder;
};

// The recording time of `reference`'s first sample: where the 1024 samples of `track` from
// recording time `at` on match `reference` best.
double placeOn(const TrackContents& reference, const TrackContents& track, double trackOffset, double at)
{
    constexpr std::ptrdiff_t kWindow = 1024;
    const auto first = std::ptrdiff_t(std::llround((at - trackOffset) * track.sampleRate));
    const auto positions = std::ptrdiff_t(reference.samples.size()) - kWindow;
    if (first < 0 || first + kWindow > std::ptrdiff_t(track.samples.size()) || positions < 0)
        return 0;
    double best = -1;
    std::ptrdiff_t bestPosition = 0;
    for (std::ptrdiff_t position = 0; position <= positions; ++position) {
        double sum = 0;
        for (std::ptrdiff_t i = 0; i < kWindow; ++i)
            sum += double(track.samples[size_t(first + i)]) * double(reference.samples[size_t(position + i)]);
        if (sum > best) {
            best = sum;
            bestPosition = position;
        }
    }
    return at - double(bestPosition) / reference.sampleRate;
}

// SIGTERM to a recording process whose main thread is stuck ends it with both tracks readable.
// (The track files' own closing on that path is the exit case of the capture's stalled-disk
// test: each write here already updates the header.)
TEST_F(CaptureOnPulseTest, SigtermToAStuckProcessEndsItWithReadableTracks)
{
    Tone microphoneTone(kMicrophoneSink, 440, m_dir.path());
    Tone systemTone(kDefaultSink, 1000, m_dir.path());
    const QString folder = m_dir.filePath(QStringLiteral("Stuck"));
    QProcess recorder;
    recorder.start(QStringLiteral(KORVEL_STUCK_RECORDER), {folder});
    ASSERT_TRUE(recorder.waitForReadyRead(20000));
    ASSERT_EQ(recorder.readLine().trimmed(), "ready");
    recorder.terminate();
    const bool ended = recorder.waitForFinished(10000);
    if (!ended) {
        recorder.kill();
        recorder.waitForFinished();
    }
    ASSERT_TRUE(ended) << "SIGTERM left the stuck process running";
    EXPECT_EQ(recorder.exitCode(), 128 + SIGTERM);
    for (const QString& name : {QStringLiteral("microphone.caf"), QStringLiteral("system.caf")}) {
        SCOPED_TRACE(name.toStdString());
        const TrackContents track = readTrack(QDir(folder).filePath(name));
        EXPECT_EQ(track.sampleRate, 48000);
        EXPECT_GE(track.samples.size(), size_t(48000)) << "the header counts what was recorded";
    }
}

} // namespace

// The recording process stands still (SIGSTOP, as on a machine that swaps) while noise plays
// into the default sink, whose monitor both sources record (the services' default source).
// The server holds what both streams record meanwhile (4 MiB each at the least, twelve
// seconds of this monitor) and hands it over once the process runs again: both tracks keep all of it, cover
// the time that passed and stay in step with each other. Beyond what the server holds, the
// audio it dropped is silence in both, and what follows lies where it sounded, as a
// recording of the monitor that never stood still shows: the tracks are still in step after it.
TEST(CaptureStandstillOnPulse, AStoppedProcessKeepsWhatTheServerHeldInBothTracks)
{
    constexpr double kServerQueueBytes = 4 * 1024 * 1024;
    for (const double standstill : {3.0, 8.0, 20.0}) {
        SCOPED_TRACE(standstill);
        QTemporaryDir dir;
        Tone player(kDefaultSink, noise(standstill + 12), dir.path(), 1000);
        ASSERT_TRUE(pumpUntil([&] { return running({kDefaultSink}); }, 5000));

        const AudioCaptureFormat monitor = PulseAudioCaptureSystem().deviceFormat(kDefaultSink + ".monitor");
        MonitorRecording reference(kDefaultSink, monitor.sampleRate, dir.path());
        const QString folder = QDir(dir.path()).filePath(QStringLiteral("Recording"));
        QElapsedTimer wall;
        wall.start();
        CaptureChild child(folder);
        ASSERT_FALSE(child.linesUntil(QStringLiteral("recording"), 10000).isEmpty()) << child.account();
        constexpr int kBeforeMs = 1500, kAfterMs = 2500;
        test::pumpFor(kBeforeMs); // real time recorded before the standstill
        child.signal(SIGSTOP);
        test::pumpFor(int(standstill * 1000)); // the standstill itself
        child.signal(SIGCONT);
        test::pumpFor(kAfterMs); // real time recorded after it, while the server hands over what it held
        child.say("stop");
        const QStringList lines = child.linesUntil(QStringLiteral("stopped"), 20000);
        const double wallSeconds = double(wall.elapsed()) / 1000;
        ASSERT_EQ(lines.size(), 1) << child.account();
        const QStringList figures = lines.last().split(QLatin1Char(' '));
        ASSERT_EQ(figures.size(), 4);
        const double duration = figures[1].toDouble(), microphoneOffset = figures[2].toDouble(),
                     systemOffset = figures[3].toDouble();
        // The recording ran from before "recording" until after "stop" (less the last fragment,
        // which the stop leaves to the server), within the child's life.
        EXPECT_GE(duration, standstill + (kBeforeMs + kAfterMs) / 1000.0 - 0.1) << "the recording lasts the time that passed";
        EXPECT_LE(duration, wallSeconds) << "the recording lasts the time that passed";

        const TrackContents microphone = readTrack(QDir(folder).filePath(QStringLiteral("microphone.caf")));
        const TrackContents system = readTrack(QDir(folder).filePath(QStringLiteral("system.caf")));
        const TrackContents monitored = reference.finish();
        ASSERT_EQ(microphone.sampleRate, monitor.sampleRate);
        ASSERT_EQ(system.sampleRate, monitor.sampleRate);
        const double held = kServerQueueBytes / (4.0 * monitor.channels * monitor.sampleRate);
        // A player starved on a busy machine leaves silence in the monitor itself, which the
        // recording that never stood still holds too.
        const double sourceSilence = longestSilence(monitored);
        for (const auto& [name, track, offset] : {std::tuple{"microphone", &microphone, microphoneOffset},
                                                  std::tuple{"system", &system, systemOffset}}) {
            SCOPED_TRACE(name);
            const double end = offset + double(track->samples.size()) / track->sampleRate;
            EXPECT_NEAR(end, duration, 0.05) << "the track covers the recording";
            EXPECT_LT(longestSilence(*track), std::max(0.05, standstill - held) + sourceSilence)
                << "silent only where the server dropped audio; the monitor's own longest silence: " << sourceSilence;
        }
        // In step before the standstill, in what the server held, and at the end. Each track's
        // frame 0 is tied to the host clock by the latest time its stream's first fragment or
        // the server's first report allows; the server hands out a fragment (20 ms) at a time,
        // and on a starved machine the two anchors have been 5.4 ms apart. Half a fragment is
        // the bound: a gap judged against the wrong standing puts the tracks 14-20 ms apart.
        constexpr double kInStep = 0.010;
        const double first = std::max(microphoneOffset, systemOffset);
        for (const double at : {first + 0.2, 1.5 + std::min(standstill, held) / 2, duration - 1.0}) {
            SCOPED_TRACE(at);
            EXPECT_LE(std::abs(lagBetween(microphone, microphoneOffset, system, systemOffset, at)), kInStep);
        }
        // Each track, placed on the monitor's own recording where they meet before the
        // standstill, still meets it at the end, after whatever the server dropped.
        for (const auto& [name, track, offset] : {std::tuple{"microphone", &microphone, microphoneOffset},
                                                  std::tuple{"system", &system, systemOffset}}) {
            SCOPED_TRACE(name);
            const double placed = placeOn(monitored, *track, offset, first + 0.2);
            EXPECT_LE(std::abs(lagBetween(*track, offset, monitored, placed, duration - 1.0)), kInStep);
        }
    }
}
