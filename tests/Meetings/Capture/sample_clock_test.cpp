#include "Meetings/Capture/MeetingAudioSampleClock.h"
#include "tests/Meetings/Capture/CaptureFixtures.h"

#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;

TEST(MeetingAudioSampleClock, StampsFollowTheSampleCounterThroughJitterAndReanchorAfterALoss)
{
    MeetingAudioSampleClock clock(48000);
    // 10 ms buffers arriving up to 4 ms early or late.
    const double jitter[] = {0, 0.004, -0.003, 0.001, -0.004, 0.002};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(clock.stamp(at(0.01 * i + jitter[i]), 480), at(0.01 * i)) << i;

    // The stream lost two seconds: the next buffer is placed where it really arrived.
    EXPECT_EQ(clock.stamp(at(2.06), 480), at(2.06));
    EXPECT_EQ(clock.stamp(at(2.0705), 480), at(2.07));

    clock.reset();
    EXPECT_EQ(clock.stamp(at(3.0001), 480), at(3.0001));
}
