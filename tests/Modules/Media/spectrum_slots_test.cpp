/*
 * Exercises the hand-over of audio from a producer that feeds raw buffers to a consumer that takes
 * out full mono blocks. feed() pushes interleaved stereo through consume(), then takeFull() yields
 * the index of a full block, samples() reads it and release() makes it free for refilling. The
 * ramps give each frame its own value, so one sample tells where in the input a block begins or
 * ends. Everything runs on one thread, so a wait that failed to return would hang the test.
 */
#include "Modules/Media/SpectrumSlots.h"

#include <gtest/gtest.h>

#include <vector>

using namespace korvel;

namespace {

constexpr int kBlock = SpectrumSlots::kBlockSize;

// Interleaved stereo whose frame n has left = start + n and right = start + n + 0.5, so
// its mono sample is start + n + 0.25.
std::vector<float> ramp(float start, std::size_t frames)
{
    // With start 1000, frame 0 holds 1000 and 1000.5, whose mean is 1000.25. Quarter steps are
    // exact in a float at the magnitudes used here, which lets the tests compare with EXPECT_EQ.
    std::vector<float> samples(frames * 2);
    for (std::size_t n = 0; n < frames; ++n) {
        samples[2 * n] = start + float(n);
        samples[2 * n + 1] = start + float(n) + 0.5f;
    }
    return samples;
}

void feed(SpectrumSlots& blocks, const std::vector<float>& interleaved)
{
    // The size is in bytes, four for each float, and the buffer only points into the caller's
    // vector.
    const SystemAudioBuffer buffer{interleaved.data(), interleaved.size() * 4, 2};
    blocks.consume(std::span(&buffer, 1), true);
}

} // namespace

TEST(SpectrumSlots, ABlockSpansBuffersAndTheRestWaitsForTheNext)
{
    SpectrumSlots blocks;
    // 3000 frames go in and a block takes 2048, so it ends 48 frames into the third buffer and
    // leaves 952 for the next.
    for (int buffer = 0; buffer < 3; ++buffer)
        feed(blocks, ramp(float(buffer * 1000), 1000));
    const std::optional<int> slot = blocks.takeFull();
    ASSERT_EQ(slot, 0);
    EXPECT_EQ(blocks.samples(0)[0], 0.25f);
    EXPECT_EQ(blocks.samples(0)[999], 999.25f);
    EXPECT_EQ(blocks.samples(0)[1000], 1000.25f);
    EXPECT_EQ(blocks.samples(0)[kBlock - 1], float(kBlock - 1) + 0.25f);
    EXPECT_EQ(blocks.takeFull(), std::nullopt) << "952 samples wait in the next block";

    // 1096 more frames complete the second block: 952 + 1096 = 2048. It starts at 2048.25,
    // straight after the first block, and ends at 4095.25.
    feed(blocks, ramp(3000, kBlock - 952));
    ASSERT_EQ(blocks.takeFull(), 1);
    EXPECT_EQ(blocks.samples(1)[0], 2048.25f);
    EXPECT_EQ(blocks.samples(1)[kBlock - 1], 3000.0f + float(kBlock - 952 - 1) + 0.25f);
}

// While all three blocks wait, samples are dropped; the next block starts at the first
// sample that finds a free one. Blocks come out in the order they were filled.
TEST(SpectrumSlots, WithEveryBlockBusyTheRestIsDroppedAndOrderIsKept)
{
    SpectrumSlots blocks;
    // Three blocks hold 6144 of these 8292 frames, and the other 2148 find no room.
    feed(blocks, ramp(0, 4 * kBlock + 100));
    ASSERT_EQ(blocks.takeFull(), 0);
    // Taking block 0 does not free it. It stays with the reader until release(), so these samples
    // must not overwrite it.
    feed(blocks, ramp(100000, 500)); // still no free block: dropped
    blocks.release(0);
    feed(blocks, ramp(200000, kBlock));
    EXPECT_EQ(blocks.takeFull(), 1);
    EXPECT_EQ(blocks.takeFull(), 2);
    EXPECT_EQ(blocks.samples(2)[0], float(2 * kBlock) + 0.25f);
    ASSERT_EQ(blocks.takeFull(), 0) << "refilled last, so taken last";
    EXPECT_EQ(blocks.samples(0)[0], 200000.25f);
    EXPECT_EQ(blocks.takeFull(), std::nullopt);
}

TEST(SpectrumSlots, MixesTheFirstTwoChannelsOfInterleavedAndPlanarBuffers)
{
    struct Case {
        const char* name;
        std::vector<std::vector<float>> buffers;
        int channels;
        bool isInterleaved;
        std::optional<float> firstSample; // none: the delivery adds nothing
    };
    // The right channel that is 10 samples too long still gives a block, while the one that is a
    // sample short leaves 2047 pairs and so no full block.
    const std::vector<float> left(kBlock, 0.25f), right(kBlock + 10, 0.75f), shortRight(kBlock - 1, 0.75f);
    std::vector<float> fourChannels(4 * kBlock);
    // The expected mix is (1 + 0.5) / 2 = 0.75. The large values in channels three and four would
    // show at once if they leaked in.
    for (std::size_t i = 0; i < fourChannels.size(); i += 4) {
        fourChannels[i] = 1;
        fourChannels[i + 1] = 0.5f;
        fourChannels[i + 2] = 100; // ignored
        fourChannels[i + 3] = 100;
    }
    const std::vector<Case> cases{
        {"planar", {left, right}, 1, false, 0.5f},
        {"planar, shorter right channel", {left, shortRight}, 1, false, std::nullopt},
        {"planar, one buffer", {left}, 1, false, std::nullopt},
        {"interleaved, four channels", {fourChannels}, 4, true, 0.75f},
        {"interleaved mono", {left}, 1, true, std::nullopt},
        {"interleaved, less than one frame", {{0.5f}}, 2, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SpectrumSlots blocks;
        std::vector<SystemAudioBuffer> buffers;
        for (const auto& samples : c.buffers)
            buffers.push_back({samples.data(), samples.size() * 4, c.channels});
        blocks.consume(buffers, c.isInterleaved);
        const std::optional<int> slot = blocks.takeFull();
        EXPECT_EQ(slot.has_value(), c.firstSample.has_value()) << c.name;
        if (slot && c.firstSample) {
            EXPECT_EQ(blocks.samples(*slot)[kBlock - 1], *c.firstSample) << c.name;
        }
    }

    SpectrumSlots blocks;
    // A buffer without data and a delivery without buffers must both be passed over without a
    // read.
    const SystemAudioBuffer missing{nullptr, 4096, 2};
    blocks.consume(std::span(&missing, 1), true);
    blocks.consume({}, true);
    EXPECT_EQ(blocks.takeFull(), std::nullopt);
}

TEST(SpectrumSlots, CloseWakesTheWaiterOnceNothingIsLeft)
{
    SpectrumSlots blocks;
    feed(blocks, ramp(0, kBlock));
    blocks.close();
    EXPECT_TRUE(blocks.waitForFull()) << "a full block is still handed out";
    EXPECT_EQ(blocks.takeFull(), 0);
    // With the last block taken and the slots closed, the wait returns false instead of blocking,
    // which gives a reader loop its end.
    EXPECT_FALSE(blocks.waitForFull());
}
