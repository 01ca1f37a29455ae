/*
 * Checks the order, timing and cancelling of timers on two schedulers. The manual one runs due
 * timers inside advance(), moving its clock to each deadline on the way, so the tests need no real
 * waiting. The Qt one works in real time and fires while the test pumps the event loop.
 */
#include "Core/Clock.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace korvel;

TEST(ManualScheduler, FiresTimersInDeadlineOrderAtTheirOwnTimes)
{
    ManualClock clock(ReferenceDate{1000});
    ManualScheduler scheduler(clock);
    std::vector<std::pair<char, double>> fired;
    auto record = [&](char name) { return [&, name] { fired.emplace_back(name, clock.now().seconds); }; };

    auto late = scheduler.after(seconds(3), record('c'));
    auto early = scheduler.after(seconds(1), record('a'));
    auto tick = scheduler.every(seconds(2), record('t'));
    auto dropped = scheduler.after(seconds(1.5), record('x'));
    dropped.cancel();

    scheduler.advance(seconds(5));
    // The clock starts at 1000 and stops at 1005, so the two-second tick runs at 1002 and 1004;
    // its next run, at 1006, stays pending.
    const std::vector<std::pair<char, double>> expected{{'a', 1001}, {'t', 1002}, {'c', 1003}, {'t', 1004}};
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(clock.now().seconds, 1005);
    EXPECT_EQ(scheduler.pendingCount(), 1); // the repeating tick
    tick = {};
    EXPECT_EQ(scheduler.pendingCount(), 0);
}

TEST(ManualScheduler, ATimerSetFromATimerRunsInTheSameAdvance)
{
    ManualClock clock;
    ManualScheduler scheduler(clock);
    TimerHandle second;
    int count = 0;
    auto first = scheduler.after(seconds(1), [&] {
        ++count;
        second = scheduler.after(seconds(1), [&] { ++count; });
    });
    // The first timer runs at 1 s and sets the second for 2 s, still inside the 2.5 s being
    // advanced.
    scheduler.advance(seconds(2.5));
    EXPECT_EQ(count, 2);
}

TEST(QtScheduler, FiresOnTheEventLoopAndNotAfterCancel)
{
    int fired = 0;
    bool cancelledFired = false;
    bool laterFired = false;
    auto handle = QtScheduler::shared().after(std::chrono::milliseconds(5), [&] { ++fired; });
    auto cancelled = QtScheduler::shared().after(std::chrono::milliseconds(5), [&] { cancelledFired = true; });
    // Due after the others, so once it fires they would have fired too.
    auto later = QtScheduler::shared().after(std::chrono::milliseconds(30), [&] { laterFired = true; });
    cancelled.cancel();
    EXPECT_TRUE(test::pumpUntil([&] { return laterFired; }));
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(cancelledFired);
}
