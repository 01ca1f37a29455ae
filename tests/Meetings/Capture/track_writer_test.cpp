/*
 * Runs a track writer on real files in a temporary folder. A test pushes sample buffers with
 * host-time stamps into the writer's ring, drain() moves them into the file, and the closed file
 * is read back and compared sample by sample or by pitch and loudness. The stamps decide where
 * audio lands, so the tests produce gaps, overlaps and pauses just by choosing times. A fed buffer
 * affects the file, the level and the live queue only once the test drains it, and a track is read
 * only after its writer was closed.
 */
#include "Meetings/Capture/MeetingAudioCaptureError.h"
#include "Meetings/Capture/MeetingAudioTrackWriter.h"
#include "tests/Meetings/Capture/CaptureFixtures.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <numbers>

using namespace korvel;
using namespace korvel::test;

namespace {

// Default rate of the file and of its first input: 48 frames last a millisecond and 480 make a 10
// ms buffer.
constexpr double kTrackRate = 48000;

class TrackWriterTest : public testing::Test {
protected:
    QString path(const char* name = "microphone.caf") const { return dir.filePath(QString::fromLatin1(name)); }

    // Creates the file at path() and makes kOrigin its time zero. Timelines attached by the tests
    // are built on the same origin, so pause times and buffer stamps share one time base. File and
    // input start at the same rate; replaceInput() later changes the input's alone.
    std::unique_ptr<MeetingAudioTrackWriter> makeWriter(double rate = kTrackRate)
    {
        auto writer = std::make_unique<MeetingAudioTrackWriter>(path(), MeetingAudioStreamFormat::float32(rate, 1));
        writer->setOrigin(kOrigin);
        return writer;
    }

    // Feeds `samples` stamped at the host time of frame `frame` of the recording.
    static void feedAtFrame(MeetingAudioTrackWriter& writer, const std::vector<float>& samples, std::int64_t frame)
    {
        // The ring is fetched on each call and its own rate turns the frame into seconds, so this
        // still fits after replaceInput(). At 48 kHz, frame 480 becomes at(0.01).
        feedMono(*writer.ring(), samples, at(double(frame) / writer.ring()->sampleRate()));
    }

    // Turns a failed drain into its error code. A drain that returns normally yields coreAudio, so
    // callers have to expect some other code; then a missing failure shows up as a mismatch.
    static MeetingAudioCaptureError drainError(MeetingAudioTrackWriter& writer)
    {
        try {
            writer.drain();
        } catch (const MeetingAudioCaptureFailure& failure) {
            return failure.code();
        }
        return MeetingAudioCaptureError::coreAudio;
    }

    // Deleted with its files when the fixture goes. The writers are locals of the test bodies, so
    // they are destroyed before it.
    QTemporaryDir dir;
};

} // namespace

TEST_F(TrackWriterTest, GapsOfTwoFramesOrMoreBecomeSilenceAndOneFrameIsLeftAlone)
{
    struct Case {
        const char* name;
        std::int64_t gap;       // frames between the end of the first buffer and the second
        std::int64_t silence;   // zero frames written before the second buffer
    };
    const Case cases[] = {{"no gap", 0, 0}, {"one frame", 1, 0}, {"two frames", 2, 2}, {"a second", 48000, 48000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A writer refuses to create a file that already exists, so the previous case's track has
        // to go first.
        QFile::remove(path());
        auto writer = makeWriter();
        feedAtFrame(*writer, ramp(480, 1), 0);
        // Only the stamp creates the gap. With a gap of 2 the buffer is due at frame 482, two
        // zeros go in and the count reaches 962. With a gap of 1 it is due at 481 but is written
        // straight after the first, so the count stays 960.
        feedAtFrame(*writer, ramp(480, 1001), 480 + c.gap);
        writer->drain();
        EXPECT_EQ(writer->frameCount(), 960 + c.silence);
        writer->close();

        std::vector<float> expected = ramp(480, 1);
        expected.insert(expected.end(), size_t(c.silence), 0.0f);
        const auto second = ramp(480, 1001);
        expected.insert(expected.end(), second.begin(), second.end());
        const TrackContents track = readTrack(path());
        EXPECT_EQ(track.sampleRate, kTrackRate);
        EXPECT_EQ(track.channels, 1);
        EXPECT_EQ(track.samples, expected);
    }
}

// Six seconds are too long for an ordinary gap, so the drain throws and the file stays at 480
// frames. replaceInput() permits one long gap: the same stamp is then accepted, 288000 zero frames
// fill the hole, and the permission is used up.
TEST_F(TrackWriterTest, ALongGapInterruptsUnlessTheSourceWasJustReplaced)
{
    auto writer = makeWriter();
    feedAtFrame(*writer, ramp(480), 0);
    writer->drain();
    feedAtFrame(*writer, ramp(480), 480 + 6 * 48000);
    EXPECT_EQ(drainError(*writer), MeetingAudioCaptureError::clockInterrupted);
    EXPECT_EQ(writer->frameCount(), 480); // nothing written for the gap

    writer->replaceInput(MeetingAudioStreamFormat::float32(kTrackRate, 1));
    EXPECT_TRUE(writer->allowsLongGap());
    // The refused buffer does not come back after the replacement: the final count has room only
    // for the one fed here.
    feedAtFrame(*writer, ramp(480), 480 + 6 * 48000);
    writer->drain();
    EXPECT_EQ(writer->frameCount(), 480 + 6 * 48000 + 480);
    EXPECT_FALSE(writer->allowsLongGap());
    writer->close();
    const TrackContents track = readTrack(path());
    ASSERT_EQ(track.samples.size(), size_t(480 + 6 * 48000 + 480));
    EXPECT_EQ(track.samples[480], 0.0f);
    EXPECT_EQ(track.samples[480 + 6 * 48000 - 1], 0.0f);
}

TEST_F(TrackWriterTest, OverlapsAreWrittenFromTheFirstNewFrameAndStillReachTheLiveFeedAndLevel)
{
    // Each ramp starts at its own frame number, so a correctly joined file reads as one ramp of
    // 860. The second buffer covers frames 380 to 859 and adds only 480 to 859; the third covers
    // 200 to 299 and adds none.
    auto writer = makeWriter();
    auto live = std::make_shared<MeetingLiveAudioQueue>(8);
    writer->setLive(live);
    feedAtFrame(*writer, ramp(480, 0), 0);
    feedAtFrame(*writer, ramp(480, 380), 380);             // overlaps 100 frames
    feedAtFrame(*writer, constant(100, 2.0f), 200);        // wholly inside what was written
    writer->drain();
    EXPECT_EQ(writer->frameCount(), 860);
    EXPECT_EQ(writer->level(), 1.0f); // capped
    // This is the time of the buffer drained last, not the latest time seen, so it goes back from
    // frame 380 to frame 200.
    EXPECT_EQ(writer->lastHostTime(), at(200 / kTrackRate));
    writer->close();
    EXPECT_EQ(readTrack(path()).samples, ramp(860, 0));

    // The live queue got every slice whole: the 2 ms overlap counts as continuous, the jump
    // back by 14 ms starts a new chunk.
    live->publish();
    // take() hands out published chunks only, hence the publish() before it. The 960 samples of
    // the first chunk include the 100 the file left out.
    const auto chunks = live->take();
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0].samples.size(), 960u);
    EXPECT_EQ(chunks[1].samples, constant(100, 2.0f));
}

TEST_F(TrackWriterTest, PausesAreCutOutWithoutASeamAndPublishThePendingLiveChunk)
{
    auto writer = makeWriter();
    auto timeline = std::make_shared<MeetingAudioTimeline>(kOrigin);
    writer->setTimeline(timeline);
    auto live = std::make_shared<MeetingLiveAudioQueue>(8);
    writer->setLive(live);

    timeline->pause(at(0.05));
    timeline->resume(at(0.07));
    feedAtFrame(*writer, ramp(4800), 0); // 0...0.1 s with 20 ms paused inside
    writer->drain();
    // The pause covers frames 2400 to 3359, so 960 of the 4800 fed frames are cut and 3840 remain.
    EXPECT_EQ(writer->frameCount(), 3840);
    EXPECT_TRUE(live->take().empty());                  // still open: not paused now

    timeline->pause(at(0.2));
    // The pause is set in two places: the timeline makes the writer cut, and the ring turns away
    // buffers stamped from that time on. The stamp counts, not the moment of feeding, so the
    // buffer at 0.1 s is kept although it is fed after both calls.
    writer->ring()->setPausedAt(at(0.2));
    feedAtFrame(*writer, constant(480, 0.5f), 4800);    // at 0.1 s: kept
    feedAtFrame(*writer, constant(480, 0.5f), 9600);    // at 0.2 s: dropped by the ring
    writer->drain();
    EXPECT_FLOAT_EQ(writer->level(), 0.5f);
    EXPECT_EQ(writer->frameCount(), 3840 + 480);
    // No publish() is needed here, because draining while the recording is paused closes the
    // pending chunk. Its 4320 samples in one piece show that neither the cut 20 ms nor the earlier
    // drain split it.
    const auto chunks = live->take();
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(chunks[0].samples.size(), 3840u + 480u);
    writer->close();

    // The ramp breaks off after 2400 samples and goes on at 3360, the frame of 0.07 s, for the
    // 1440 samples left of that buffer.
    std::vector<float> expected = ramp(2400);
    const auto after = ramp(1440, 3360);
    expected.insert(expected.end(), after.begin(), after.end());
    expected.insert(expected.end(), 480, 0.5f);
    EXPECT_EQ(readTrack(path()).samples, expected);
}

TEST_F(TrackWriterTest, ASlotWhollyInsideAPauseIsFreedWithLevelZero)
{
    auto writer = makeWriter();
    auto timeline = std::make_shared<MeetingAudioTimeline>(kOrigin);
    writer->setTimeline(timeline);
    feedAtFrame(*writer, constant(480, 0.5f), 0);
    writer->drain();
    // The pause starts where the first buffer ends and is not resumed, so the buffer at frame 960,
    // or 0.02 s, lies wholly inside it.
    timeline->pause(at(0.01));
    feedAtFrame(*writer, constant(480, 0.5f), 960);
    writer->drain();
    EXPECT_EQ(writer->level(), 0.0f);
    EXPECT_EQ(writer->frameCount(), 480);
    // The second buffer went into slot 1. Skipped audio must give its slot back just as written
    // audio does, or a long pause would fill the ring.
    EXPECT_FALSE(writer->ring()->slot(1).ready);
}

// A drain that comes back after the ring filled writes all the ring kept, then the time of
// what it dropped as silence, however long, and goes on: the file keeps recording time.
TEST_F(TrackWriterTest, AudioAFullRingDroppedBecomesSilenceAndTheTrackGoesOn)
{
    auto writer = makeWriter();
    const std::int64_t held = writer->ring()->capacity();
    const std::int64_t dropped = 6 * 48000; // beyond the 5 s any other gap may last
    // Nothing drains inside this loop, so the ring keeps the first `held` frames and drops the
    // other 288000, which are 300 buffers.
    for (std::int64_t frame = 0; frame < held + dropped; frame += 960)
        feedAtFrame(*writer, constant(960, 0.25f), frame);
    EXPECT_EQ(writer->ring()->droppedFrames(), dropped);
    writer->drain();
    // Fed once the ring has room again. It must land exactly at held + dropped, which shows that
    // the lost time was kept.
    feedAtFrame(*writer, constant(960, 0.5f), held + dropped);
    writer->drain();
    writer->close();

    const TrackContents track = readTrack(path());
    ASSERT_EQ(track.samples.size(), size_t(held + dropped + 960));
    EXPECT_EQ(framesAt(track.samples, 0.25f), held);
    EXPECT_EQ(framesAt(track.samples, 0.0f), dropped);
    EXPECT_EQ(track.samples[size_t(held + dropped)], 0.5f);
}

TEST_F(TrackWriterTest, AFormatTheRingCannotTakeIsReportedAfterEverythingBeforeIt)
{
    auto writer = makeWriter();
    feedAtFrame(*writer, ramp(480), 0);
    // Stamped with host time 0 instead of an at() time. The drain first writes the 480 frames
    // queued ahead of it and only then throws.
    feedMono(*writer->ring(), ramp(10), 0);
    EXPECT_EQ(drainError(*writer), MeetingAudioCaptureError::systemFormatChanged);
    EXPECT_EQ(writer->frameCount(), 480);
    EXPECT_EQ(drainError(*writer), MeetingAudioCaptureError::systemFormatChanged); // sticky

    // While the input is not trusted nothing is read or reported.
    writer->setInputTrusted(false);
    EXPECT_NO_THROW(writer->drain());
}

TEST_F(TrackWriterTest, AnExistingFileIsNeverOverwritten)
{
    writeTrack(path("system.caf"), kTrackRate, ramp(10));
    try {
        MeetingAudioTrackWriter writer(path("system.caf"), MeetingAudioStreamFormat::float32(kTrackRate, 1));
        ADD_FAILURE() << "created over an existing file";
    } catch (const MeetingAudioCaptureFailure& failure) {
        EXPECT_EQ(failure.code(), MeetingAudioCaptureError::coreAudio);
        EXPECT_EQ(failure.step(), QStringLiteral("Create meeting audio file"));
        EXPECT_EQ(failure.message(), QStringLiteral("Create meeting audio file failed (-17).")); // EEXIST
    }
    EXPECT_EQ(readTrack(path("system.caf")).samples, ramp(10));

    // Uses the fixture's default file name, so the existing system.caf is not in its way.
    auto writer = makeWriter();
    writer->close();
    try {
        writer->write(ramp(1).data(), 1);
        ADD_FAILURE() << "wrote after close";
    } catch (const MeetingAudioCaptureFailure& failure) {
        EXPECT_EQ(failure.code(), MeetingAudioCaptureError::notRecording);
    }
}

TEST_F(TrackWriterTest, ANewSourceAtAnotherRateIsResampledToTheFileRate)
{
    auto writer = makeWriter(48000);
    writer->replaceInput(MeetingAudioStreamFormat::float32(44100, 1));

    // One second of a 1 kHz tone at 44.1 kHz in buffers of 441 frames.
    const double frequency = 1000;
    // The phase runs on across buffers through block * 441 + i, so the tone has no jump at their
    // borders. The 44100 input frames should become about 48000 in the file.
    for (int block = 0; block < 100; ++block) {
        std::vector<float> samples(441);
        for (int i = 0; i < 441; ++i)
            samples[size_t(i)] = float(0.5 * std::sin(2 * std::numbers::pi * frequency * (block * 441 + i) / 44100));
        feedMono(*writer->ring(), samples, at(block * 0.01));
        // Buffers are drained ten at a time, the last time after block 99, so the ring is empty
        // before close().
        if (block % 10 == 9)
            writer->drain();
    }
    writer->close();

    const TrackContents track = readTrack(path());
    EXPECT_EQ(track.sampleRate, 48000);
    // The file keeps recording time: one second, less at most the filter's delay.
    EXPECT_NEAR(double(track.samples.size()), 48000, 64);
    // Over the middle half second the tone keeps its pitch and loudness.
    int crossings = 0;
    // Frames 12000 to 35999 are 0.25 s to 0.75 s, away from both ends of the resampled tone. A
    // sine changes sign twice a cycle, so 1000 Hz over half a second gives 1000 crossings; its
    // root mean square is 0.5 / sqrt(2), about 0.354.
    double power = 0;
    for (size_t i = 12000; i < 36000; ++i) {
        crossings += (track.samples[i - 1] < 0) != (track.samples[i] < 0);
        power += double(track.samples[i]) * track.samples[i];
    }
    EXPECT_NEAR(crossings, 1000, 2);
    EXPECT_NEAR(std::sqrt(power / 24000), 0.5 / std::sqrt(2.0), 0.01);
}

TEST_F(TrackWriterTest, ResamplesDownAndAcrossARateChangeMidStream)
{
    struct Segment {
        double rate;
        double seconds;
    };
    struct Case {
        const char* name;
        double fileRate;
        std::vector<Segment> segments;
    };
    const Case cases[] = {
        {"48 kHz down to 16 kHz", 16000, {{48000, 1.0}}},
        {"44.1 kHz, then 32 kHz", 48000, {{44100, 0.5}, {32000, 0.5}}},
        {"44.1 kHz, then the file's own rate", 48000, {{44100, 0.5}, {48000, 0.5}}},
        {"the file's own rate, then 96 kHz", 48000, {{48000, 0.5}, {96000, 0.5}}},
    };
    const double frequency = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path());
        auto writer = makeWriter(c.fileRate);
        double start = 0;
        for (const Segment& segment : c.segments) {
            // A first segment at the file's rate uses the input the writer was created with. A
            // later segment replaces the input even when it returns to the file's rate, as in the
            // third case.
            if (start > 0 || segment.rate != c.fileRate)
                writer->replaceInput(MeetingAudioStreamFormat::float32(segment.rate, 1));
            // The tone in buffers of 10 ms, stamped with their recording time.
            const int frames = int(segment.rate / 100);
            // The phase restarts in each segment, yet the tone stays continuous, because a segment
            // holds whole cycles: 0.5 s at 1000 Hz is 500 of them.
            for (int block = 0; block < int(segment.seconds * 100); ++block) {
                std::vector<float> samples(size_t(frames), 0.0f);
                for (int i = 0; i < frames; ++i)
                    samples[size_t(i)] =
                        float(0.5 * std::sin(2 * std::numbers::pi * frequency * (block * frames + i) / segment.rate));
                feedMono(*writer->ring(), samples, at(start + block * 0.01));
                if (block % 10 == 9)
                    writer->drain();
            }
            // Empties the ring before the next replaceInput(). With 50 or 100 blocks the loop's
            // last drain has already done so; a segment that is not a multiple of 0.1 s long would
            // depend on this call.
            writer->drain();
            start += segment.seconds;
        }
        writer->close();

        const TrackContents track = readTrack(path());
        EXPECT_EQ(track.sampleRate, c.fileRate);
        // The file keeps recording time, less at most the filters' delay.
        EXPECT_NEAR(double(track.samples.size()), start * c.fileRate, 0.002 * c.fileRate);
        // Over the middle half of every segment the tone keeps its pitch and loudness.
        double segmentStart = 0;
        for (const Segment& segment : c.segments) {
            // For the second half-second segment in a 48 kHz file, `from` is 0.625 s or frame
            // 30000 and `to` is 0.875 s or frame 42000.
            const auto from = size_t((segmentStart + segment.seconds / 4) * c.fileRate);
            const auto to = size_t((segmentStart + segment.seconds * 3 / 4) * c.fileRate);
            // Ends the test here if the track came out short, before the loop would index past its
            // end.
            ASSERT_LE(to, track.samples.size());
            int crossings = 0;
            double power = 0;
            for (size_t i = from; i < to; ++i) {
                crossings += (track.samples[i - 1] < 0) != (track.samples[i] < 0);
                power += double(track.samples[i]) * track.samples[i];
            }
            // Half the segment at two crossings a cycle gives frequency times seconds: 500 for a
            // segment of 0.5 s.
            EXPECT_NEAR(crossings, frequency * segment.seconds, 2) << "segment at " << segmentStart << " s";
            EXPECT_NEAR(std::sqrt(power / double(to - from)), 0.5 / std::sqrt(2.0), 0.01)
                << "segment at " << segmentStart << " s";
            segmentStart += segment.seconds;
        }
    }
}
