// Records through the test services' PulseAudio server: a second null sink stands in for
// the microphone (its monitor is the default source) and the default sink's monitor is the
// system track. A tone of its own plays into each sink.

#include "Meetings/Capture/MeetingAudioCapture.h"
#include "Platform/PulseAudio/PulseAudioCaptureSystem.h"
#include "TestDoubles/NoSystemSleep.h"
#include "tests/Meetings/Capture/CaptureAwait.h"
#include "tests/Meetings/Capture/CaptureFixtures.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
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

// A sine tone played into a sink by pacat for as long as the object lives.
class Tone {
public:
    Tone(const QString& sink, double frequency, const QString& folder)
    {
        const QString path = QDir(folder).filePath(sink + QStringLiteral(".raw"));
        std::vector<float> samples(48000 * 20);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = float(0.3 * std::sin(2 * std::numbers::pi * frequency * double(i) / 48000));
        writeFile(path, QByteArray(reinterpret_cast<const char*>(samples.data()), qsizetype(samples.size() * 4)));
        m_player.setStandardInputFile(path);
        m_player.start(QStringLiteral("pacat"), {QStringLiteral("--playback"), QStringLiteral("--device=") + sink,
                                                 QStringLiteral("--format=float32le"), QStringLiteral("--rate=48000"),
                                                 QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=50")});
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
    ASSERT_TRUE(pumpUntil([&] { return pactl({"list", "short", "sink-inputs"}).count('\n') >= 2; }, 5000));
    test::pumpFor(500); // a null sink starts a new stream after a short pause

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

} // namespace
