/*
 * Checks how appended samples are cut into timed chunks. Samples gather in an open slot, which
 * closes when it is full, when time or rate jumps, or on publish; take hands over the closed
 * chunks and frees their slots. With no free slot, new samples are dropped and counted.
 */
#include "Meetings/Capture/MeetingLiveAudioQueue.h"
#include "tests/Meetings/Capture/CaptureFixtures.h"

#include <gtest/gtest.h>

#include <limits>

using namespace korvel;
using korvel::test::ramp;

TEST(MeetingLiveAudioQueue, ChunksHoldATenthOfASecond)
{
    MeetingLiveAudioQueue queue(48);
    const auto samples = ramp(2048 * 3);
    // The third append spans two chunks: 704 of its samples fill the first to 4800 and 1344 start
    // the next.
    for (int i = 0; i < 3; ++i)
        queue.append(samples.data() + 2048 * i, 2048, 1.0 + 2048.0 * i / 48000, 48000);

    auto chunks = queue.take();
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_DOUBLE_EQ(chunks[0].mediaTime, 1.0);
    EXPECT_EQ(chunks[0].sampleRate, 48000);
    EXPECT_EQ(chunks[0].samples, std::vector<float>(samples.begin(), samples.begin() + 4800));

    // The remaining 1344 samples wait in the open slot until it is published.
    EXPECT_TRUE(queue.isOpen());
    EXPECT_TRUE(queue.take().empty());
    queue.publish();
    chunks = queue.take();
    ASSERT_EQ(chunks.size(), 1u);
    // The second chunk is stamped from its own first sample: 1.0 + 4800 / 48000.
    EXPECT_DOUBLE_EQ(chunks[0].mediaTime, 1.1);
    EXPECT_EQ(chunks[0].samples, std::vector<float>(samples.begin() + 4800, samples.end()));

    // A tenth of the rate, kept between 1 and 8192: 0.5 Hz would give 0 and 192000 Hz would give
    // 19200.
    EXPECT_EQ(MeetingLiveAudioQueue::chunkCapacity(44100), 4410);
    EXPECT_EQ(MeetingLiveAudioQueue::chunkCapacity(0.5), 1);
    EXPECT_EQ(MeetingLiveAudioQueue::chunkCapacity(192000), 8192);
}

TEST(MeetingLiveAudioQueue, AJumpInTimeOrRateClosesTheOpenChunk)
{
    struct Case {
        const char* name;
        double secondStart; // media time of the second append; the first covers 0...0.01 s
        double secondRate;
        size_t chunksAfterPublish;
    };
    // The first append ends at 480 / 48000 = 0.01 s, so the starts leave gaps of 20 ms, 5 ms and
    // none; in the last case the rate alone splits the chunk.
    const Case cases[] = {
        {"jump of 20 ms", 0.03, 48000, 2},
        {"jump of 5 ms is continuous", 0.015, 48000, 1},
        {"new rate", 0.01, 44100, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeetingLiveAudioQueue queue(4);
        const auto samples = ramp(480);
        queue.append(samples.data(), 480, 0.0, 48000);
        queue.append(samples.data(), 480, c.secondStart, c.secondRate);
        queue.publish();
        const auto chunks = queue.take();
        ASSERT_EQ(chunks.size(), c.chunksAfterPublish);
        EXPECT_DOUBLE_EQ(chunks[0].mediaTime, 0.0);
        if (chunks.size() == 2) {
            EXPECT_EQ(chunks[0].samples.size(), 480u);
            EXPECT_DOUBLE_EQ(chunks[1].mediaTime, c.secondStart);
            EXPECT_EQ(chunks[1].sampleRate, c.secondRate);
        } else {
            EXPECT_EQ(chunks[0].samples.size(), 960u);
        }
    }
}

TEST(MeetingLiveAudioQueue, AFullQueueDropsNewSamplesAndKeepsWaitingChunks)
{
    MeetingLiveAudioQueue queue(0);
    // Requests for 0 or 1 slots are raised to 2.
    EXPECT_EQ(queue.slotCount(), 2);
    EXPECT_EQ(MeetingLiveAudioQueue(1).slotCount(), 2);

    const auto samples = ramp(4800 * 2 + 100);
    // One append of 9700 samples fills both slots with 4800 each, and the last 100 find no slot.
    queue.append(samples.data(), std::int64_t(samples.size()), 0.0, 48000);
    EXPECT_EQ(queue.dropped(), 100);
    const auto chunks = queue.take();
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[1].samples.back(), samples[4800 * 2 - 1]);

    // Calls with nothing to add change nothing.
    queue.append(samples.data(), 0, 0.0, 48000);
    queue.append(samples.data(), 10, 0.0, 0);
    queue.append(samples.data(), 10, std::numeric_limits<double>::quiet_NaN(), 48000);
    // The take above freed both slots, so a closed queue here means that the bad input was
    // refused, not that room was lacking.
    EXPECT_FALSE(queue.isOpen());
    EXPECT_TRUE(queue.take().empty());
}
