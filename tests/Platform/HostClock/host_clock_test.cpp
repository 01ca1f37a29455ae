/*
 * Checks that host ticks, which are nanoseconds, turn into seconds and back without loss, and that
 * the clock doesn't run backwards.
 */
#include "Platform/HostClock/HostClock.h"

#include <gtest/gtest.h>

#include <limits>

using namespace korvel;

TEST(HostClock, ConvertsBetweenTicksAndSecondsBothWaysExactly)
{
    const std::pair<HostTime, double> cases[] = {
        {0, 0.0}, {1, 1e-9}, {1'000'000'000, 1.0}, {85'333'333, 0.085333333}, {3'600'000'000'001, 3600.000000001},
    };
    for (const auto& [ticks, seconds] : cases) {
        EXPECT_DOUBLE_EQ(secondsForHostTime(ticks), seconds) << ticks;
        EXPECT_EQ(hostTimeForSeconds(seconds), ticks) << seconds;
    }
    // Every tick count of a long span survives the round trip.
    for (HostTime ticks = (HostTime(1) << 50) - 5000; ticks < (HostTime(1) << 50); ++ticks)
        ASSERT_EQ(hostTimeForSeconds(secondsForHostTime(ticks)), ticks);
    // Seconds round to the nearest tick: 0.4 ns gives 0 and 0.5 ns gives 1. Negative and infinite
    // input gives 0.
    EXPECT_EQ(hostTimeForSeconds(0.4e-9), 0u);
    EXPECT_EQ(hostTimeForSeconds(0.5e-9), 1u);
    EXPECT_EQ(hostTimeForSeconds(-1), 0u);
    EXPECT_EQ(hostTimeForSeconds(std::numeric_limits<double>::infinity()), 0u);
}

TEST(HostClock, RunsForwardAndNeverReadsZero)
{
    const HostTime first = hostTimeNow();
    const HostTime second = hostTimeNow();
    EXPECT_NE(first, 0u);
    // Equal readings pass, since both calls may fall within one tick.
    EXPECT_GE(second, first);
}
