#include "Meetings/Capture/MeetingAudioTimeline.h"
#include "tests/Meetings/Capture/CaptureFixtures.h"

#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;
using Slice = MeetingAudioTimeline::Slice;

TEST(MeetingAudioTimeline, RecordingTimeLeavesOutPausedStretches)
{
    MeetingAudioTimeline timeline(kOrigin);
    timeline.pause(at(2));
    timeline.pause(at(2.5)); // already paused: ignored
    timeline.resume(at(3));
    timeline.pause(at(5));
    EXPECT_TRUE(timeline.isPaused());
    EXPECT_EQ(timeline.lastResumeAt(), at(3));

    const std::pair<double, double> cases[] = {
        {0, 0}, {1, 1}, {2.5, 2}, {4, 3}, {5, 4}, {6, 4},
    };
    for (const auto& [hostSeconds, recordingSeconds] : cases)
        EXPECT_NEAR(timeline.activeSeconds(at(hostSeconds)), recordingSeconds, 1e-9) << hostSeconds;
    EXPECT_EQ(timeline.activeSeconds(kOrigin - 5), 0);
}

TEST(MeetingAudioTimeline, TheMicrophoneStallsAfterFiveSecondsOfRecordingTime)
{
    MeetingAudioTimeline timeline(kOrigin);
    EXPECT_FALSE(timeline.microphoneStalled(at(1), at(5.9)));
    EXPECT_TRUE(timeline.microphoneStalled(at(1), at(6.5)));
    EXPECT_TRUE(timeline.microphoneStalled(0, at(5.5))); // no slot yet: counts from the start

    timeline.pause(at(2));
    EXPECT_FALSE(timeline.microphoneStalled(at(1), at(9)));
    timeline.resume(at(4));
    EXPECT_FALSE(timeline.microphoneStalled(at(1), at(6.5))); // 2.5 s since the resume
    EXPECT_FALSE(timeline.microphoneStalled(0, at(8.5)));     // counts from the resume
    EXPECT_TRUE(timeline.microphoneStalled(0, at(9.5)));
}

TEST(MeetingAudioTimeline, PausesCutSlotsIntoSlicesThatContinueTheRecordingTime)
{
    MeetingAudioTimeline timeline(kOrigin);
    timeline.pause(at(0.5));
    timeline.resume(at(0.52));

    // A slot of 0.1 s from 0.45 s straddles the 20 ms pause.
    auto slices = timeline.slices(at(0.45), 4800, 48000);
    ASSERT_EQ(slices.size(), 2u);
    EXPECT_EQ(slices[0].start, 0);
    EXPECT_EQ(slices[0].count, 2400);
    EXPECT_NEAR(slices[0].mediaTime, 0.45, 1e-9);
    EXPECT_EQ(slices[1].start, 3360);
    EXPECT_EQ(slices[1].count, 1440);
    EXPECT_NEAR(slices[1].mediaTime, 0.50, 1e-9);

    // Before the pause, after it, and wholly inside an open one.
    slices = timeline.slices(at(0.1), 480, 48000);
    ASSERT_EQ(slices.size(), 1u);
    EXPECT_EQ(slices[0], (Slice{0, 480, slices[0].mediaTime}));
    EXPECT_NEAR(slices[0].mediaTime, 0.1, 1e-9);
    slices = timeline.slices(at(1), 480, 48000);
    ASSERT_EQ(slices.size(), 1u);
    EXPECT_NEAR(slices[0].mediaTime, 0.98, 1e-9);

    timeline.pause(at(2));
    EXPECT_TRUE(timeline.slices(at(2.5), 480, 48000).empty());
    // A slot that began before the open pause keeps the samples up to its start.
    slices = timeline.slices(at(2) - hostTimeForSeconds(0.005), 480, 48000);
    ASSERT_EQ(slices.size(), 1u);
    EXPECT_EQ(slices[0].count, 240);
}
