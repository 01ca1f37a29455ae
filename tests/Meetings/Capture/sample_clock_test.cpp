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

// A device clock 100 ppm fast, with callbacks arriving up to 3 ms early or late, over two
// hours of 10 ms buffers: the stamps follow the device without ever re-anchoring, and no
// buffer is placed more than one frame away from where the previous one ended.
TEST(MeetingAudioSampleClock, FollowsADriftingDeviceInStepsOfAtMostOneFrame)
{
    for (const double ppm : {100.0, -100.0}) {
        SCOPED_TRACE(ppm);
        constexpr double rate = 48000;
        constexpr std::uint32_t frames = 480;
        const double frameTicks = kHostTicksPerSecond / rate;
        const double period = double(frames) / (rate * (1 + ppm * 1e-6)); // seconds per buffer in host time
        MeetingAudioSampleClock clock(rate);
        std::uint32_t noise = 12345;
        HostTime previous = 0;
        double largestStep = 0;
        double largestError = 0;
        for (long long i = 0; i < 2 * 3600 * 100; ++i) {
            noise = noise * 1664525u + 1013904223u;
            const double jitter = (double(noise >> 8) / double(1u << 24) - 0.5) * 0.006;
            const double trueTime = double(i) * period;
            const HostTime stamp = clock.stamp(at(trueTime + jitter), frames);
            ASSERT_FALSE(clock.reanchored()) << i;
            if (i > 0) {
                const double step = double(stamp) - (double(previous) + double(frames) * frameTicks);
                largestStep = std::max(largestStep, std::abs(step));
            }
            largestError = std::max(largestError, std::abs(double(stamp) - double(at(trueTime))) / kHostTicksPerSecond);
            previous = stamp;
        }
        EXPECT_LE(largestStep, frameTicks + 1);
        EXPECT_LT(largestError, 0.01) << "the stamps stay within 10 ms of the device's own time";
    }
}
