/*
 * Drives the playback controls against a hand-pulled output and a manually advanced clock, so
 * times and samples can be checked without real audio. The fixture writes numbered and silent
 * tracks; a test prepares some of them, plays from a given time and pulls frames, whose values
 * tell which file position is sounding. Changes to the stream are awaited by pumping, because they
 * need not have happened when a control returns.
 */
#include "Meetings/Playback/MeetingPlayback.h"
#include "tests/Meetings/Capture/CaptureAwait.h"
#include "tests/Meetings/Capture/CaptureFixtures.h"
#include "tests/Meetings/Playback/FakePlaybackOutput.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace korvel;
using namespace korvel::test;

namespace {

constexpr double kPlaybackRate = 1000; // files and output, so frames count milliseconds
// At 1000 frames a second this is a lead-in of 0.05 s; listen skips it, and the reported time
// stands still for as long.
constexpr size_t kLeadFrames = 50;

// Frame i of a numbered track holds i + 1; a silent track holds 0.
std::vector<float> numbered(int count)
{
    // Counting from 1 keeps frame 0 apart from silence. A float holds whole numbers this small
    // exactly, so the samples can be compared with ==.
    std::vector<float> samples(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        samples[size_t(i)] = float(i + 1);
    return samples;
}

class MeetingPlaybackTest : public ::testing::Test {
protected:
    MeetingPlaybackTest()
    {
        writeTrack(path("microphone"), kPlaybackRate, numbered(60000));
        writeTrack(path("microphone-silent"), kPlaybackRate, std::vector<float>(60000, 0.0f));
        writeTrack(path("system"), kPlaybackRate, numbered(50000));
        writeTrack(path("system-silent"), kPlaybackRate, std::vector<float>(50000, 0.0f));
    }
    QString path(const QString& name) const { return m_dir.filePath(name + ".caf"); }

    // With a duration of 0 the length is the latest track end, offset plus length: the two meeting
    // tracks give max(0 + 60, 2.5 + 50) = 60.
    Outcome<void> prepare(std::vector<MeetingPlayback::Track> tracks, double duration = 0)
    {
        return await<void>([&](QObject* c, auto done) { playback.prepare(tracks, duration, c, std::move(done)); });
    }
    // The microphone (offset 0, 60 s) and system (offset 2.5, 50 s) tracks, one of them
    // numbered and the other silent, so the mix shows where the numbered one plays from.
    void prepareMeeting(bool numberedMicrophone)
    {
        // A fatal assertion needs a function returning void, and it leaves only this helper, not
        // the test that called it.
        ASSERT_TRUE(prepare({{path(numberedMicrophone ? "microphone" : "microphone-silent"), 0},
                             {path(numberedMicrophone ? "system-silent" : "system"), 2.5}})
                        .ok());
    }

    QTemporaryDir m_dir;
    // The output and clock come before playback because it is built on both; they are also
    // destroyed after it.
    FakePlaybackOutput output{kPlaybackRate};
    ManualHostClock clock;
    MeetingPlayback playback{output, clock};
};

// What sounds once the lead-in has passed: the first frame's value (frame index + 1 of the
// numbered track, 0 for silence) and how many frames of silence come before the track.
struct Heard {
    float first = 0;
    size_t silentFrames = 0;
    friend bool operator==(const Heard&, const Heard&) = default;
};

// Pulls the lead-in and the wanted frames in one go, then scans from index 50 for the first
// non-zero sample. If there is none, first is 0 and silentFrames equals frames. Call it only with
// a stream open: without one, pull returns its -1 filling, which would read as a first value of
// -1.
Heard listen(FakePlaybackOutput& output, size_t frames)
{
    const std::vector<float> samples = output.pull(kLeadFrames + frames);
    Heard heard;
    size_t i = kLeadFrames;
    while (i < samples.size() && samples[i] == 0)
        ++i;
    heard.silentFrames = i - kLeadFrames;
    heard.first = i < samples.size() ? samples[i] : 0;
    return heard;
}

TEST_F(MeetingPlaybackTest, EachTrackPlaysFromItsOffset)
{
    struct Case {
        const char* name;
        double from;
        bool numberedMicrophone;
        Heard heard;
    };
    const double infinity = std::numeric_limits<double>::infinity();
    // The expected value is (from - offset) * 1000 + 1, so from 10 with offset 2.5 gives 7501.
    // From 1 the system track is still 1.5 s away: 1500 silent frames, then its frame 0, which
    // holds 1. At 55 it has been over since 52.5.
    const Case cases[] = {
        {"10 s: microphone at 10", 10, true, {10001, 0}},
        {"10 s: system at 7.5", 10, false, {7501, 0}},
        {"1 s: microphone at 1", 1, true, {1001, 0}},
        {"1 s: system starts 1.5 s later", 1, false, {1, 1500}},
        {"55 s: microphone only", 55, true, {55001, 0}},
        {"55 s: the system track has ended", 55, false, {0, 2000}},
        {"-3 s plays from 0", -3, true, {1, 0}},
        {"infinity plays from 0", infinity, true, {1, 0}},
        {"past the end: nothing audible", 100, true, {0, 2000}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        prepareMeeting(test.numberedMicrophone);
        EXPECT_EQ(playback.duration(), 60);
        playback.play(test.from);
        EXPECT_TRUE(pumpUntil([&] { return output.active(); }));
        EXPECT_EQ(listen(output, 2000), test.heard);
    }
}

TEST_F(MeetingPlaybackTest, TimeFollowsTheHostClockAndStopsAtTheDuration)
{
    prepareMeeting(true);
    playback.play(10);
    clock.advance(0.03);
    EXPECT_EQ(playback.time(), 10) << "within the lead-in";
    clock.advance(2.02);
    // The clock has moved 0.03 + 2.02 = 2.05 s; less the 0.05 s lead-in that is 2 s of sound after
    // 10. The tolerance absorbs floating-point rounding.
    EXPECT_NEAR(playback.time(), 12, 1e-9);
    playback.pause();
    const double paused = playback.time();
    clock.advance(1);
    EXPECT_EQ(playback.time(), paused);
    EXPECT_TRUE(pumpUntil([&] { return !output.active(); }));
    // The pulled buffer starts out filled with -1, so zeros show that the stream is still open and
    // its source wrote silence.
    EXPECT_EQ(output.pull(10), std::vector<float>(10, 0.0f)) << "silent while paused";

    playback.seek(30);
    EXPECT_EQ(playback.time(), 30);
    EXPECT_FALSE(playback.isPlaying());
    playback.play(playback.time());
    clock.advance(100);
    EXPECT_EQ(playback.time(), 60) << "never past the duration";

    playback.stop();
    EXPECT_EQ(playback.time(), 0);
    // Unlike pausing, which keeps the stream, stopping closes it.
    EXPECT_TRUE(pumpUntil([&] { return !output.hasStream(); }));
    playback.play(5); // nothing prepared: nothing happens
    EXPECT_FALSE(playback.isPlaying());
}

TEST_F(MeetingPlaybackTest, UnusableTracksAreSkippedWithAWarningAndNoneLeftIsAFailure)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    writeTrack(path("empty"), kPlaybackRate, {});
    ASSERT_TRUE(prepare({{path("missing"), 0}, {path("system"), 2.5}}).ok());
    EXPECT_EQ(playback.warningMessage(), meetingPlaybackUnavailableTracksWarning());
    // Only the system track counts: 2.5 + 50.
    EXPECT_EQ(playback.duration(), 52.5);
    // A negative offset, a NaN offset and a file without frames stand beside one good track, so
    // preparing still succeeds.
    ASSERT_TRUE(prepare({{path("microphone"), 0}, {path("system"), -1}, {path("system"), nan}, {path("empty"), 0}}).ok());
    EXPECT_EQ(playback.warningMessage(), meetingPlaybackUnavailableTracksWarning());
    ASSERT_TRUE(prepare({{path("microphone"), 0}}).ok());
    EXPECT_EQ(playback.warningMessage(), std::nullopt);

    const QString unreadable = "The meeting audio couldn't be opened because it isn't in the correct format.";
    EXPECT_EQ(messageOf(prepare({{path("missing"), 0}, {path("gone"), 1}})), unreadable);
    EXPECT_FALSE(output.hasStream()) << "idle after a failure";
    // An empty list and a negative or NaN duration fail with the same message, even when the
    // microphone file itself is usable.
    EXPECT_EQ(messageOf(prepare({})), unreadable);
    EXPECT_EQ(messageOf(prepare({{path("microphone"), 0}}, -1)), unreadable);
    EXPECT_EQ(messageOf(prepare({{path("microphone"), 0}}, nan)), unreadable);

    // Brings the warning back so that stop has one to clear.
    ASSERT_TRUE(prepare({{path("missing"), 0}, {path("system"), 2.5}}).ok());
    playback.stop();
    EXPECT_EQ(playback.warningMessage(), std::nullopt);
}

TEST_F(MeetingPlaybackTest, ANewerPrepareOrAStopOvertakesAnOlderOne)
{
    std::optional<Outcome<void>> first, second;
    QObject context;
    playback.prepare({{path("microphone"), 0}}, 0, &context, [&](Outcome<void> o) { first = std::move(o); });
    // Starts before the test pumps any events. The overtaken prepare still gets its callback, with
    // a cancelled outcome, so a caller waiting for it isn't left hanging.
    playback.prepare({{path("system"), 2.5}}, 0, &context, [&](Outcome<void> o) { second = std::move(o); });
    ASSERT_TRUE(pumpUntil([&] { return first && second; }));
    EXPECT_TRUE(first->cancelled());
    EXPECT_TRUE(second->ok());
    EXPECT_EQ(playback.duration(), 52.5) << "the second prepare's tracks";

    std::optional<Outcome<void>> stopped;
    playback.prepare({{path("microphone"), 0}}, 0, &context, [&](Outcome<void> o) { stopped = std::move(o); });
    // Cancels the pending prepare and also drops what the second one had loaded, so the duration
    // falls from 52.5 to 0.
    playback.stop();
    ASSERT_TRUE(pumpUntil([&] { return stopped.has_value(); }));
    EXPECT_TRUE(stopped->cancelled());
    EXPECT_TRUE(pumpUntil([&] { return !output.hasStream(); }));
    EXPECT_EQ(playback.duration(), 0);
}

} // namespace
