#include "Meetings/Capture/MeetingAudioDrainTicker.h"

#include <gtest/gtest.h>

#include <future>

using namespace korvel;

// The first drain does not wait for the first period: with an hour between ticks, one still
// runs on the queue as soon as the ticker starts.
TEST(MeetingAudioDrainTicker, TheFirstTickRunsAtOnceOnTheQueue)
{
    SerialWorker queue(kMeetingAudioQueueName);
    std::promise<std::thread::id> ran;
    std::future<std::thread::id> tick = ran.get_future();
    std::atomic<int> ticks{0};
    {
        MeetingAudioDrainTicker ticker(
            queue,
            [&] {
                if (ticks++ == 0)
                    ran.set_value(std::this_thread::get_id());
            },
            std::chrono::hours(1));
        ASSERT_EQ(tick.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    }
    const std::thread::id queueThread = queue.async([] { return std::this_thread::get_id(); }).get();
    EXPECT_EQ(tick.get(), queueThread);
    EXPECT_EQ(ticks.load(), 1);
}
