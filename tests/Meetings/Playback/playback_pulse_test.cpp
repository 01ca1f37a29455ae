// Plays generated tracks through the test services' PulseAudio server and records the
// default sink's monitor; the controls while another thread holds the server loop.

#include "Meetings/Playback/MeetingPlayback.h"
#include "Platform/PulseAudio/PulseAudioPlaybackOutput.h"
#include "Platform/PulseAudio/PulseConnection.h"
#include "tests/Meetings/Capture/CaptureAwait.h"
#include "tests/Meetings/Capture/CaptureFixtures.h"
#include "tests/support/PulseTestParts.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace korvel;
using namespace korvel::test;

namespace {

// Makes rate * seconds samples of a sine with peak 0.3, so 8 s at 48000 is 384000 samples. Two
// such tones added together peak at 0.6 at most, which stays inside the -1 to 1 range.
std::vector<float> tone(double frequency, double rate, double seconds)
{
    std::vector<float> samples(static_cast<size_t>(rate * seconds));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(0.3 * std::sin(2 * std::numbers::pi * frequency * double(i) / rate));
    return samples;
}

class PlaybackOnPulseTest : public ::testing::Test {
protected:
    PlaybackOnPulseTest()
    {
        writeTrack(m_dir.filePath("microphone.caf"), 48000, tone(440, 48000, 8));
        writeTrack(m_dir.filePath("system.caf"), 16000, tone(1000, 16000, 8)); // resampled to the sink's rate
    }
    // Turns the callback form of prepare into an outcome a test can check in line. The duration of
    // 0 leaves the length to the tracks.
    Outcome<void> prepare(const std::vector<MeetingPlayback::Track>& tracks)
    {
        return await<void>([&](QObject* c, auto done) { playback.prepare(tracks, 0, c, std::move(done)); });
    }

    QTemporaryDir m_dir;
    // Declaration order matters: output is built from connection and playback from output, and
    // destruction runs the other way, so playback goes first.
    std::shared_ptr<PulseConnection> connection = std::make_shared<PulseConnection>();
    PulseAudioPlaybackOutput output{connection};
    MeetingPlayback playback{output};
};

TEST_F(PlaybackOnPulseTest, BothTracksAreHeardTogether)
{
    MonitorRecording recording;
    ASSERT_TRUE(prepare({{m_dir.filePath("microphone.caf"), 0}, {m_dir.filePath("system.caf"), 0.5}}).ok());
    EXPECT_EQ(playback.warningMessage(), std::nullopt);
    // The second track starts at 0.5 s and lasts 8 s, so it ends at 8.5, after the first one's 8.
    EXPECT_EQ(playback.duration(), 8.5);
    playback.play(0);
    EXPECT_TRUE(pumpUntil([&] { return recording.hears(440) && recording.hears(1000); }, 30000));
    playback.pause();
}

TEST_F(PlaybackOnPulseTest, AMissingTrackIsWarnedAboutAndTheOtherPlays)
{
    MonitorRecording recording;
    ASSERT_TRUE(prepare({{m_dir.filePath("missing.caf"), 0}, {m_dir.filePath("system.caf"), 0}}).ok());
    EXPECT_EQ(playback.warningMessage(), meetingPlaybackUnavailableTracksWarning());
    playback.play(0);
    EXPECT_TRUE(pumpUntil([&] { return recording.hears(1000); }, 30000));
    // Checked only after the 1000 tone was heard, so the missing 440 tone can't be put down to
    // playback not having started.
    EXPECT_FALSE(recording.hears(440));
    playback.stop();
}

TEST_F(PlaybackOnPulseTest, TheControlsReturnWhileTheServerLoopIsHeld)
{
    MonitorRecording recording;
    ASSERT_TRUE(prepare({{m_dir.filePath("microphone.caf"), 0}, {m_dir.filePath("system.caf"), 0}}).ok());
    const std::shared_ptr<PulseContext> pulse = connection->context();
    {
        // Every control up to the release has to return while the loop is held, and the time and
        // playing state they report must already be up to date. Releasing comes last so that it
        // covers all of them.
        LoopHold hold(pulse);
        playback.play(0);
        playback.pause();
        playback.seek(3);
        EXPECT_EQ(playback.time(), 3);
        playback.play(playback.time());
        EXPECT_TRUE(playback.isPlaying());
        EXPECT_TRUE(hold.release()) << "a control waited for the server loop";
    }
    EXPECT_TRUE(pumpUntil([&] { return recording.hears(440) && recording.hears(1000); }, 30000))
        << "what the controls asked for while the loop was held happens once it is free";
    {
        // The second hold covers stopping. The prepared state is gone at once, but the sound may
        // end later, so silence is awaited only after the release.
        LoopHold hold(pulse);
        playback.pause();
        playback.stop();
        EXPECT_FALSE(playback.isPrepared());
        EXPECT_TRUE(hold.release()) << "stopping waited for the server loop";
    }
    EXPECT_TRUE(pumpUntil([&] { return !recording.hears(440) && !recording.hears(1000); }, 30000));
}

// One missing track only brings a warning; with no usable track left, prepare reports a failure,
// which is kept distinct from a cancelled outcome.
TEST_F(PlaybackOnPulseTest, WithBothTracksMissingPreparingFails)
{
    const auto outcome = prepare({{m_dir.filePath("missing.caf"), 0}, {m_dir.filePath("gone.caf"), 0}});
    EXPECT_FALSE(outcome.ok());
    EXPECT_FALSE(outcome.cancelled());
}

} // namespace
