// Plays generated tracks through the test services' PulseAudio server and records the
// default sink's monitor; the controls while another thread holds the server loop.

#include "Meetings/Playback/MeetingPlayback.h"
#include "Platform/PulseAudio/PulseAudioPlaybackOutput.h"
#include "Platform/PulseAudio/PulseConnection.h"
#include "tests/Meetings/Capture/CaptureAwait.h"
#include "tests/Meetings/Capture/CaptureFixtures.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <future>
#include <mutex>
#include <numbers>
#include <thread>

using namespace korvel;
using namespace korvel::test;

namespace {

std::vector<float> tone(double frequency, double rate, double seconds)
{
    std::vector<float> samples(static_cast<size_t>(rate * seconds));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(0.3 * std::sin(2 * std::numbers::pi * frequency * double(i) / rate));
    return samples;
}

// Power of one frequency in 16-bit samples (Goertzel).
double power(const std::vector<float>& samples, double frequency, double rate)
{
    const double coefficient = 2 * std::cos(2 * std::numbers::pi * frequency / rate);
    double previous = 0, beforePrevious = 0;
    for (float sample : samples) {
        const double current = sample + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    return previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
}

// Records the default sink's monitor as 32-bit float mono at 48 kHz into a file.
class MonitorRecording {
public:
    MonitorRecording()
    {
        m_recorder.setStandardOutputFile(m_dir.filePath("monitor.raw"));
        m_recorder.start("parec", {"--device=@DEFAULT_MONITOR@", "--format=float32le", "--channels=1", "--rate=48000",
                                   "--latency-msec=20"});
        m_recorder.waitForStarted();
    }
    ~MonitorRecording()
    {
        m_recorder.terminate();
        m_recorder.waitForFinished();
    }
    std::vector<float> samples() const
    {
        const QByteArray raw = readFile(m_dir.filePath("monitor.raw"));
        std::vector<float> samples(size_t(raw.size()) / 4);
        std::memcpy(samples.data(), raw.constData(), samples.size() * 4);
        return samples;
    }
    // Whether the last half second recorded holds the tone.
    bool hears(double frequency) const
    {
        std::vector<float> all = samples();
        if (all.size() < 24000)
            return false;
        const std::vector<float> last(all.end() - 24000, all.end());
        return power(last, frequency, 48000) > 1e6;
    }

private:
    QTemporaryDir m_dir;
    QProcess m_recorder;
};

// Holds the server loop's lock on a thread of its own, as a slow read in a stream's write
// callback does, until release(); after ten seconds it lets go by itself, so a call that
// waits for the lock comes back late instead of never.
class LoopHold {
public:
    explicit LoopHold(std::shared_ptr<PulseContext> pulse) : m_pulse(std::move(pulse))
    {
        std::promise<void> held;
        std::future<void> taken = held.get_future();
        m_thread = std::thread([this, held = std::move(held)]() mutable {
            PulseContext::Lock lock(*m_pulse);
            held.set_value();
            std::unique_lock guard(m_mutex);
            m_released.wait_for(guard, std::chrono::seconds(10), [this] { return m_releasing; });
            m_lapsed = !m_releasing;
        });
        taken.wait();
    }
    ~LoopHold() { release(); }
    // Lets go; false when the hold had already lapsed.
    bool release()
    {
        if (m_thread.joinable()) {
            {
                std::lock_guard guard(m_mutex);
                m_releasing = true;
            }
            m_released.notify_one();
            m_thread.join();
        }
        return !m_lapsed;
    }

private:
    std::shared_ptr<PulseContext> m_pulse;
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_releasing = false; // guarded by m_mutex
    bool m_lapsed = false;
    std::thread m_thread;
};

class PlaybackOnPulseTest : public ::testing::Test {
protected:
    PlaybackOnPulseTest()
    {
        writeTrack(m_dir.filePath("microphone.caf"), 48000, tone(440, 48000, 8));
        writeTrack(m_dir.filePath("system.caf"), 16000, tone(1000, 16000, 8)); // resampled to the sink's rate
    }
    Outcome<void> prepare(const std::vector<MeetingPlayback::Track>& tracks)
    {
        return await<void>([&](QObject* c, auto done) { playback.prepare(tracks, 0, c, std::move(done)); });
    }

    QTemporaryDir m_dir;
    std::shared_ptr<PulseConnection> connection = std::make_shared<PulseConnection>();
    PulseAudioPlaybackOutput output{connection};
    MeetingPlayback playback{output};
};

TEST_F(PlaybackOnPulseTest, BothTracksAreHeardTogether)
{
    MonitorRecording recording;
    ASSERT_TRUE(prepare({{m_dir.filePath("microphone.caf"), 0}, {m_dir.filePath("system.caf"), 0.5}}).ok());
    EXPECT_EQ(playback.warningMessage(), std::nullopt);
    EXPECT_EQ(playback.duration(), 8.5);
    playback.play(0);
    EXPECT_TRUE(pumpUntil([&] { return recording.hears(440) && recording.hears(1000); }, 6000));
    playback.pause();
}

TEST_F(PlaybackOnPulseTest, AMissingTrackIsWarnedAboutAndTheOtherPlays)
{
    MonitorRecording recording;
    ASSERT_TRUE(prepare({{m_dir.filePath("missing.caf"), 0}, {m_dir.filePath("system.caf"), 0}}).ok());
    EXPECT_EQ(playback.warningMessage(), meetingPlaybackUnavailableTracksWarning());
    playback.play(0);
    EXPECT_TRUE(pumpUntil([&] { return recording.hears(1000); }, 6000));
    EXPECT_FALSE(recording.hears(440));
    playback.stop();
}

TEST_F(PlaybackOnPulseTest, TheControlsReturnWhileTheServerLoopIsHeld)
{
    MonitorRecording recording;
    ASSERT_TRUE(prepare({{m_dir.filePath("microphone.caf"), 0}, {m_dir.filePath("system.caf"), 0}}).ok());
    const std::shared_ptr<PulseContext> pulse = connection->context();
    {
        LoopHold hold(pulse);
        playback.play(0);
        playback.pause();
        playback.seek(3);
        EXPECT_EQ(playback.time(), 3);
        playback.play(playback.time());
        EXPECT_TRUE(playback.isPlaying());
        EXPECT_TRUE(hold.release()) << "a control waited for the server loop";
    }
    EXPECT_TRUE(pumpUntil([&] { return recording.hears(440) && recording.hears(1000); }, 6000))
        << "what the controls asked for while the loop was held happens once it is free";
    {
        LoopHold hold(pulse);
        playback.pause();
        playback.stop();
        EXPECT_FALSE(playback.isPrepared());
        EXPECT_TRUE(hold.release()) << "stopping waited for the server loop";
    }
    EXPECT_TRUE(pumpUntil([&] { return !recording.hears(440) && !recording.hears(1000); }, 6000));
}

TEST_F(PlaybackOnPulseTest, WithBothTracksMissingPreparingFails)
{
    const auto outcome = prepare({{m_dir.filePath("missing.caf"), 0}, {m_dir.filePath("gone.caf"), 0}});
    EXPECT_FALSE(outcome.ok());
    EXPECT_FALSE(outcome.cancelled());
}

} // namespace
