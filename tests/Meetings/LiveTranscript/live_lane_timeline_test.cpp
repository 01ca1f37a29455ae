/*
 * Checks how timed audio chunks are placed on one continuous line of 16 kHz frames. Each test
 * feeds sine chunks in turn and compares the start frame of the result with the position that
 * nextFrame gave before. The count of resamplers shows whether the timeline went on or started
 * afresh.
 */
#include "Meetings/LiveTranscript/MeetingLiveLaneTimeline.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace korvel;

namespace {

constexpr double kOutputRate = 16000;

MeetingLiveAudioQueue::Chunk chunk(double mediaTime, double seconds, double rate = 48000)
{
    // Rounded, because a product such as 0.1 * 48000 may fall just beside the whole number 4800,
    // and cutting could lose a sample. The sine's phase follows the media time, so neighbouring
    // chunks form one unbroken wave.
    MeetingLiveAudioQueue::Chunk result{mediaTime, rate, std::vector<float>(size_t(std::llround(seconds * rate)))};
    for (size_t index = 0; index < result.samples.size(); ++index)
        result.samples[index] = float(0.5 * std::sin(2 * M_PI * 440 * (mediaTime + double(index) / rate)));
    return result;
}

} // namespace

TEST(MeetingLiveLaneTimeline, ContinuesWithinTheToleranceAndRestartsAfterAGap)
{
    struct Case {
        const char* name;
        double secondStart; // the first chunk covers 1.0 to 1.1 s
        bool continues;
    };
    const Case cases[]{
        {"contiguous", 1.1, true},
        {"30 ms late", 1.13, true},
        {"30 ms early", 1.07, true},
        {"60 ms late", 1.16, false},
    };
    for (const Case& c : cases) {
        MeetingLiveLaneTimeline timeline(kOutputRate);
        const auto first = timeline.convert(chunk(1.0, 0.1));
        ASSERT_TRUE(first) << c.name;
        EXPECT_EQ(first->startFrame, 16000) << c.name;
        const std::int64_t expected = *timeline.nextFrame();
        EXPECT_NEAR(double(expected), 17600, 64) << c.name << ": the filter may hold a few samples back";

        const auto second = timeline.convert(chunk(c.secondStart, 0.1));
        ASSERT_TRUE(second) << c.name;
        // Within the tolerance the chunk's own time is ignored: one at 1.13 s still starts at the
        // expected frame near 17600, not at 18080. After the 60 ms gap its time counts again, and
        // 1.16 s gives frame 18560.
        EXPECT_EQ(second->startFrame, c.continues ? expected : std::llround(c.secondStart * kOutputRate)) << c.name;
        EXPECT_EQ(timeline.resamplersMade(), c.continues ? 1 : 2) << c.name;
    }
}

TEST(MeetingLiveLaneTimeline, SkipsAudioAlreadySentAndDropsChunksWhollyBehind)
{
    MeetingLiveLaneTimeline timeline(kOutputRate);
    const auto first = timeline.convert(chunk(0.0, 2.0));
    ASSERT_TRUE(first);
    const std::int64_t position = *timeline.nextFrame();

    // Starts 0.5 s before the position: its first 0.5 s are skipped.
    const double overlapStart = double(position) / kOutputRate - 0.5;
    const auto overlapping = timeline.convert(chunk(overlapStart, 1.0));
    ASSERT_TRUE(overlapping);
    EXPECT_EQ(overlapping->startFrame, position);
    // The position is near frame 32000, or 2 s, so the chunk runs from about 1.5 to 2.5 s and only
    // its second half, some 8000 frames, is new.
    EXPECT_NEAR(double(overlapping->samples.size()), 0.5 * kOutputRate, 64);

    const std::int64_t after = *timeline.nextFrame();
    // This chunk ends at 0.7 s, long before the position near 2.5 s. It yields nothing and must
    // leave the position alone.
    EXPECT_FALSE(timeline.convert(chunk(0.2, 0.5))) << "wholly behind";
    EXPECT_EQ(*timeline.nextFrame(), after);
    EXPECT_EQ(timeline.resamplersMade(), 1);
}

TEST(MeetingLiveLaneTimeline, ARateChangeMakesANewResamplerWithoutMovingTheTimeline)
{
    MeetingLiveLaneTimeline timeline(kOutputRate);
    ASSERT_TRUE(timeline.convert(chunk(0.0, 0.1, 48000)));
    const std::int64_t position = *timeline.nextFrame();
    const auto next = timeline.convert(chunk(0.1, 0.1, 44100));
    ASSERT_TRUE(next);
    // The new resampler takes over at the very frame where the old one stopped, so listeners of
    // the output get neither gap nor overlap.
    EXPECT_EQ(next->startFrame, position);
    EXPECT_EQ(timeline.resamplersMade(), 2);
    // Built by hand because the helper would make no samples at rate 0, and the refusal could then
    // come from the chunk being empty.
    EXPECT_FALSE(timeline.convert(MeetingLiveAudioQueue::Chunk{0.3, 0, {0.1f}})) << "no rate";
}
