// Playback of a library meeting: guards, the playhead, play and pause, the end, the focus and
// the reuse of a preparation, on real tracks and an output the test pulls by hand.

#include "tests/Meetings/Capture/CaptureFixtures.h"
#include "tests/Meetings/Playback/FakePlaybackOutput.h"
#include "tests/Meetings/Store/ProcessingFixture.h"

#include <atomic>
#include <limits>

using namespace korvel;
using namespace korvel::test;

namespace {

// Tracks and output share this rate, so a frame lasts one millisecond and a track of 9 seconds
// holds 9000 samples.
constexpr double kStorePlaybackRate = 1000;

// The fake output, counting the streams it opens: one per preparation, counted on the
// playback's worker before the preparation reaches the player.
class CountingOutput final : public AudioPlaybackOutput {
public:
    FakePlaybackOutput output{kStorePlaybackRate};
    // Atomic because the worker raises it while the test thread reads it.
    std::atomic<int> opened = 0;
    double outputRate() override { return output.outputRate(); }
    std::unique_ptr<AudioPlaybackStream> open(double rate, int channels, AudioPlaybackSource& source) override
    {
        ++opened;
        return output.open(rate, channels, source);
    }
};

// Gives each test a store with one ready meeting of 9 seconds, two transcript segments and both
// track files. The test keeps its own pointer to the output, so it can watch the stream while the
// store plays.
class PlaybackTest : public ProcessingTest {
protected:
    std::shared_ptr<CountingOutput> sound = std::make_shared<CountingOutput>();
    MeetingRecord meeting;

    void SetUp() override
    {
        // Must come before makeStore(), which builds the store around the output set here.
        playbackOutput = sound;
        meeting = ready(QStringLiteral("Review"), notes(QStringLiteral("Done.")));
        meeting.duration = 9;
        // The segments touch at 5, which shows whether a boundary belongs to the earlier or the
        // later one. The second ends exactly at the duration, so at 9 no segment is left.
        meeting.transcript = {{QStringLiteral("system-1"), std::nullopt, QStringLiteral("One"), 0, 5, MeetingAudioTrack::system},
                              {QStringLiteral("system-2"), std::nullopt, QStringLiteral("Two"), 5, 9, MeetingAudioTrack::system}};
        seed({meeting});
        // The files are as long as the record says, so the end of the sound and the end of the
        // meeting agree.
        writeTracks(meeting, 9);
        makeStore();
    }

    void writeTracks(const MeetingRecord& r, double seconds)
    {
        const std::vector<float> samples(size_t(seconds * kStorePlaybackRate), 0.25f);
        writeTrack(meetingFolderPath(root(), r.id) + QStringLiteral("/microphone.caf"), kStorePlaybackRate, samples);
        writeTrack(meetingFolderPath(root(), r.id) + QStringLiteral("/system.caf"), kStorePlaybackRate, samples);
    }

    double playhead() { return store->playback().playbackClock().time(); }
    std::optional<QString> focus() { return store->playback().playbackFocus().segmentID(); }
    // Waits until the output runs: the tracks are prepared and play.
    bool sounding() { return pumpUntil([&] { return sound->output.active(); }); }
    // Both conditions are needed: a paused meeting is not playing either, but it still has its id
    // in playingMeetingID().
    bool stopped() const { return !store->playback().playingMeetingID() && !store->playback().isPlaying(); }
};

TEST_F(PlaybackTest, NothingMovesWhileTheMeetingMayNotPlay)
{
    // The copy keeps the id, and its files still exist on disk. The missing file names in the
    // record passed in are what must stop it.
    MeetingRecord withoutTracks = meeting;
    withoutTracks.microphoneFile.reset();
    withoutTracks.systemFile.reset();
    store->playback().seek(withoutTracks, 3, true);
    store->playback().play(withoutTracks);
    settle();
    EXPECT_TRUE(stopped());

    store->recording().setCanStartRecording([] { return false; }); // the voice recorder is busy
    store->playback().seek(meeting, 3, true);
    EXPECT_TRUE(stopped());
    // Allowed again, so that the next refusals come from the recording itself and not from this
    // callback.
    store->recording().setCanStartRecording([] { return true; });

    // Holding the start keeps the store in the short state between asking for a recording and
    // having one, which must block playback as well.
    capture->holdStart = true;
    store->recording().start(event());
    ASSERT_TRUE(pumpUntil([&] { return bool(capture->releaseStart); }));
    ASSERT_TRUE(store->recording().isStarting());
    store->playback().seek(meeting, 3, true);
    EXPECT_TRUE(stopped());
    capture->releaseStart();
    ASSERT_TRUE(pumpUntil([&] { return store->recording().isRecording(); }));
    store->playback().play(meeting);
    EXPECT_TRUE(stopped());
    // The recording has to end first, or it would hide whether the deletion alone blocks the seek.
    stopAndWait();

    // The test's copy still names its tracks, so the refusal must come from the meeting being gone
    // from the library.
    store->list().deleteMeeting(meeting);
    store->playback().seek(meeting, 3, true);
    EXPECT_TRUE(stopped());
    EXPECT_EQ(playhead(), 0);
    // Covers every attempt above: none of them got as far as opening a stream.
    EXPECT_EQ(sound->opened, 0);
}

TEST_F(PlaybackTest, ASeekPublishesTheClampedPlayheadAndTheSegmentUnderIt)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Times are held within 0 and the duration of 9: -5 becomes 0 and 100 becomes 9. NaN becomes
    // 0. Segment ends are exclusive, so 5 is already in the second segment and 9 is in none.
    const struct {
        double time;
        double playhead;
        std::optional<QString> focus;
    } cases[] = {
        {-5, 0, QStringLiteral("system-1")},   {100, 9, std::nullopt},
        {nan, 0, QStringLiteral("system-1")},  {4.99, 4.99, QStringLiteral("system-1")},
        {5, 5, QStringLiteral("system-2")},    {9, 9, std::nullopt},
    };
    for (const auto& c : cases) {
        store->playback().seek(meeting, c.time, false);
        EXPECT_EQ(playhead(), c.playhead) << c.time;
        EXPECT_EQ(focus(), c.focus) << c.time;
        // A seek makes this the current meeting even when it does not start the sound.
        EXPECT_EQ(store->playback().playingMeetingID(), meeting.id);
        EXPECT_FALSE(store->playback().isPlaying());
    }
    // Silence is checked after settling, since work begun by the seeks could otherwise still start
    // the output.
    settle();
    EXPECT_FALSE(sound->output.active());

    // The rule itself: the first segment holding the time, the end exclusive.
    const QList<MeetingTranscriptSegment> overlapping = {
        {QStringLiteral("a"), std::nullopt, {}, 1, 4, MeetingAudioTrack::system},
        {QStringLiteral("b"), std::nullopt, {}, 2, 6, MeetingAudioTrack::system},
        {QStringLiteral("c"), std::nullopt, {}, 7, 8, MeetingAudioTrack::system}};
    // At 3 both a and b match and the earlier in the list wins. At 4 a has just ended, which
    // leaves b. 6.5 falls in the gap between b and c, and NaN fails every comparison.
    EXPECT_EQ(MeetingPlaybackFocus::segmentAt(overlapping, 3), QStringLiteral("a"));
    EXPECT_EQ(MeetingPlaybackFocus::segmentAt(overlapping, 4), QStringLiteral("b"));
    EXPECT_EQ(MeetingPlaybackFocus::segmentAt(overlapping, 6.5), std::nullopt);
    EXPECT_EQ(MeetingPlaybackFocus::segmentAt(overlapping, 0.5), std::nullopt);
    EXPECT_EQ(MeetingPlaybackFocus::segmentAt(overlapping, nan), std::nullopt);
}

// Walks one meeting through its whole life on a single preparation: the count of opened streams at
// the end is still 1 after a scrub, a pause, the end and a new start.
TEST_F(PlaybackTest, PlayPauseScrubResumeAndStartAgainAfterTheEnd)
{
    store->playback().play(meeting);
    EXPECT_TRUE(store->playback().isPlaying());
    ASSERT_TRUE(sounding());
    advance(1);
    EXPECT_NEAR(playhead(), 0.95, 0.06); // after the lead-in
    EXPECT_EQ(focus(), QStringLiteral("system-1"));

    // Scrubbing while playing keeps it playing from the new time.
    store->playback().seek(meeting, 6, false);
    EXPECT_TRUE(store->playback().isPlaying());
    // Compared exactly, because the seek publishes its time before the output is pulled again.
    EXPECT_EQ(playhead(), 6);
    ASSERT_TRUE(sounding());
    advance(0.5);
    // The bound is looser than 6.5 because a lead-in may again take part of the half second.
    EXPECT_GT(playhead(), 6.3);
    EXPECT_EQ(focus(), QStringLiteral("system-2"));

    // play() on the meeting that is playing pauses it; the same call resumes it further down.
    store->playback().play(meeting);
    EXPECT_FALSE(store->playback().isPlaying());
    EXPECT_TRUE(pumpUntil([&] { return !sound->output.active(); }));
    // Read after the output has gone quiet, so no late pull can still move it.
    const double pausedAt = playhead();
    advance(1);
    EXPECT_EQ(playhead(), pausedAt);
    EXPECT_EQ(store->playback().playingMeetingID(), meeting.id);

    store->playback().play(meeting);
    ASSERT_TRUE(sounding());
    EXPECT_EQ(playhead(), pausedAt);
    advance(0.5);
    EXPECT_GT(playhead(), pausedAt);

    // The playhead is already past 6.3, so four more seconds run over the end. It must halt at 9
    // exactly, with the meeting still current.
    advance(4);
    EXPECT_FALSE(store->playback().isPlaying());
    EXPECT_EQ(store->playback().playingMeetingID(), meeting.id);
    EXPECT_EQ(playhead(), 9);
    EXPECT_EQ(focus(), std::nullopt);

    // At the end there is nothing to resume, so play() goes back to 0.
    store->playback().play(meeting);
    EXPECT_EQ(playhead(), 0);
    EXPECT_TRUE(store->playback().isPlaying());
    ASSERT_TRUE(sounding());
    EXPECT_EQ(sound->opened, 1);
}

TEST_F(PlaybackTest, AMeetingOfNoLengthStopsOnTheFirstTick)
{
    MeetingRecord empty = ready(QStringLiteral("Blank"), notes(QStringLiteral("None.")));
    empty.duration = 0;
    seed({empty});
    // The tracks hold a second of sound, so preparing them works and the zero duration is what
    // ends the playback.
    writeTracks(empty, 1);
    makeStore();
    store->playback().play(empty);
    ASSERT_TRUE(pumpUntil([&] { return !store->playback().isPlaying(); }));
    EXPECT_EQ(store->playback().playingMeetingID(), empty.id);
    // One opened stream shows that the meeting stopped by reaching its end and not because it
    // could not be prepared.
    EXPECT_EQ(sound->opened, 1);
}

TEST_F(PlaybackTest, APreparedMeetingIsPreparedAgainOnlyAfterAStop)
{
    // The output sounds only once the preparation has reached the player; a seek made before
    // that replaces the preparation under way.
    store->playback().seek(meeting, 1, true);
    ASSERT_TRUE(sounding());
    // This pauses. The seek that follows must reuse the paused preparation, which the count of 1
    // confirms.
    store->playback().play(meeting);
    ASSERT_TRUE(pumpUntil([&] { return !sound->output.active(); }));
    store->playback().seek(meeting, 2, true);
    ASSERT_TRUE(sounding());
    EXPECT_EQ(sound->opened, 1);

    store->playback().stopPlayback();
    EXPECT_TRUE(stopped());
    EXPECT_EQ(playhead(), 0);
    EXPECT_EQ(focus(), std::nullopt);
    // The playhead and focus reset at once, but the stream is let go later, so this has to wait.
    EXPECT_TRUE(pumpUntil([&] { return !sound->output.hasStream(); }));

    // A seek that does not play prepares as well.
    store->playback().seek(meeting, 2, false);
    // The stop gave up the first preparation, so the same meeting now needs a second one.
    ASSERT_TRUE(pumpUntil([&] { return sound->opened == 2; }));
}

TEST_F(PlaybackTest, WithoutASoundOutputNothingPlaysAndTheUserIsTold)
{
    // Replaces the store from SetUp() with one that has no output at all.
    playbackOutput.reset();
    makeStore();
    store->playback().play(meeting);
    // play() may look started at first, because the failure arrives later.
    ASSERT_TRUE(pumpUntil([&] { return stopped(); }));
    // Just the fixed opening is compared; the text after it gives the cause.
    EXPECT_TRUE(store->recording().errorMessage().value_or(QString()).startsWith(QStringLiteral("This recording could not be played. ")));
}

} // namespace
