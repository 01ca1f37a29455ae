#include "Modules/Media/MediaSpectrumCaptureError.h"
#include "Modules/Media/SpectrumPipeline.h"
#include "tests/Modules/Media/SpectrumSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>

using namespace korvel;

namespace {

constexpr SystemAudioFormat kStereo48k{48000, 2, 32, true, true};

struct Frames {
    std::mutex mutex;
    std::vector<MediaSpectrumFrame> received;
    SpectrumPipeline::FrameCallback callback()
    {
        return [this](const MediaSpectrumFrame& frame) {
            std::lock_guard guard(mutex);
            received.push_back(frame);
        };
    }
};

void feedInterleaved(SpectrumPipeline& pipeline, const std::vector<float>& samples)
{
    const SystemAudioBuffer buffer{samples.data(), samples.size() * 4, 2};
    pipeline.consume(std::span(&buffer, 1));
}

} // namespace

TEST(SpectrumPipeline, TakesOnlyFloatAudioWithTwoChannelsOrMore)
{
    struct Case {
        SystemAudioFormat format;
        bool accepted;
    };
    for (const Case c : {Case{kStereo48k, true}, Case{{44100, 2, 32, true, false}, true}, Case{{96000, 6, 32, true, true}, true},
                         Case{{48000, 1, 32, true, true}, false},    // mono
                         Case{{48000, 2, 16, false, true}, false},   // 16-bit integers
                         Case{{48000, 2, 32, false, true}, false},   // 32-bit integers
                         Case{{48000, 2, 64, true, true}, false},    // doubles
                         Case{{0, 2, 32, true, true}, false},
                         Case{{std::nan(""), 2, 32, true, true}, false}}) {
        const auto make = [&] { SpectrumPipeline(c.format, {}); };
        if (c.accepted) {
            EXPECT_NO_THROW(make()) << c.format.channels << " " << c.format.bitsPerChannel;
        } else {
            try {
                make();
                ADD_FAILURE() << "accepted " << c.format.sampleRate << " Hz, " << c.format.channels << " channels, "
                              << c.format.bitsPerChannel << " bits";
            } catch (const MediaSpectrumCaptureFailure& failure) {
                EXPECT_EQ(failure.code(), MediaSpectrumCaptureError::unsupportedFormat);
                EXPECT_EQ(failure.message(), QStringLiteral("The system audio mix uses an unsupported format."));
            }
        }
    }
}

// Reads the host times of a list, one per call, then stays at the last.
class ScriptedClock final : public HostClock {
public:
    explicit ScriptedClock(std::vector<HostTime> times) : m_times(std::move(times)) {}
    HostTime now() const override { return m_times[std::min(m_next++, m_times.size() - 1)]; }

private:
    std::vector<HostTime> m_times;
    mutable std::atomic<std::size_t> m_next{0};
};

void waitForFrames(Frames& frames, std::size_t count)
{
    while (true) {
        std::lock_guard guard(frames.mutex);
        if (frames.received.size() >= count)
            return;
    }
}

// The first frame always goes out, even right after boot; after it at most one per 33 ms,
// while every block still moves the dynamics. finish() analyses what was handed over.
TEST(SpectrumPipeline, PublishesTheFirstFrameThenAtMostThirtyASecond)
{
    const auto block = [](std::size_t index) { return test::sineFrames(1000, 0.5, 48000, 2048, 2, index * 2048); };

    // Every block 40 ms after the one before: all four go out.
    ScriptedClock steady({1, 40'000'001, 80'000'001, 120'000'001});
    Frames every;
    SpectrumPipeline reference(kStereo48k, every.callback(), steady);
    for (std::size_t index = 0; index < 3; ++index)
        feedInterleaved(reference, block(index));
    waitForFrames(every, 1); // three blocks wait at most: the fourth goes in once one is free
    feedInterleaved(reference, block(3));
    reference.finish();
    ASSERT_EQ(every.received.size(), 4u);

    // Three blocks within 33 ms of the first, then one 40 ms later: the first and the last.
    ScriptedClock burst({1, 2, 33'333'334, 40'000'001});
    Frames some;
    SpectrumPipeline pipeline(kStereo48k, some.callback(), burst);
    for (std::size_t index = 0; index < 3; ++index)
        feedInterleaved(pipeline, block(index));
    waitForFrames(some, 1); // the first block's slot is free again
    feedInterleaved(pipeline, block(3));
    pipeline.finish();
    ASSERT_EQ(some.received.size(), 2u);
    EXPECT_EQ(some.received[0], every.received[0]);
    EXPECT_EQ(some.received[1], every.received[3]) << "the unpublished blocks moved the dynamics";
    const MediaSpectrumFrame& last = some.received[1];
    EXPECT_EQ(std::max_element(last.bands.begin(), last.bands.end()) - last.bands.begin(), 4);
}

TEST(SpectrumPipeline, ReadsPlanarInputLikeInterleaved)
{
    Frames interleaved, planar;
    SpectrumPipeline one(kStereo48k, interleaved.callback());
    SpectrumPipeline other({48000, 2, 32, true, false}, planar.callback());
    feedInterleaved(one, test::sineFrames(200, 0.3, 48000, 2048));
    const auto channel = test::sineFrames(200, 0.3, 48000, 2048, 1);
    const SystemAudioBuffer buffers[] = {{channel.data(), channel.size() * 4, 1}, {channel.data(), channel.size() * 4, 1}};
    other.consume(buffers);
    one.finish();
    other.finish();
    ASSERT_EQ(interleaved.received.size(), 1u);
    ASSERT_EQ(planar.received.size(), 1u);
    EXPECT_EQ(interleaved.received[0], planar.received[0]);
    EXPECT_GT(planar.received[0].bands[2], 0.5f);
}
