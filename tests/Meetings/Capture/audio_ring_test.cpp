#include "Meetings/Capture/MeetingAudioCaptureError.h"
#include "Meetings/Capture/MeetingAudioRing.h"
#include "tests/Meetings/Capture/CaptureFixtures.h"

#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;

namespace {

std::vector<MeetingAudioRing::Slot*> readySlots(MeetingAudioRing& ring)
{
    std::vector<MeetingAudioRing::Slot*> filled;
    for (int i = 0; i < MeetingAudioRing::kSlotCount && ring.slot(i).ready; ++i)
        filled.push_back(&ring.slot(i));
    return filled;
}

} // namespace

TEST(MeetingAudioRing, AcceptsOnlyFloatPcmWithOneTo32Channels)
{
    using Encoding = MeetingAudioStreamFormat::Encoding;
    const std::pair<MeetingAudioStreamFormat, bool> cases[] = {
        {MeetingAudioStreamFormat::float32(48000, 1), true},
        {MeetingAudioStreamFormat::float32(44100, 32, false), true},
        {MeetingAudioStreamFormat::float32(48000, 0), false},
        {MeetingAudioStreamFormat::float32(48000, 33), false},
        {MeetingAudioStreamFormat::float32(0, 2), false},
        {{Encoding::integer16, 48000, 2, true}, false},
    };
    for (const auto& [format, accepted] : cases) {
        SCOPED_TRACE(testing::Message() << format.sampleRate << " Hz, " << format.channels << " channels");
        if (accepted) {
            EXPECT_NO_THROW(MeetingAudioRing{format});
        } else {
            try {
                MeetingAudioRing ring(format);
                ADD_FAILURE() << "accepted";
            } catch (const MeetingAudioCaptureFailure& failure) {
                EXPECT_EQ(failure.code(), MeetingAudioCaptureError::unsupportedFormat);
            }
        }
    }
}

TEST(MeetingAudioRing, MixesInterleavedAndPlanarBuffersDownToTheMeanOfTheirChannels)
{
    const int frames = 300;
    std::vector<float> interleaved;
    for (int i = 0; i < frames; ++i)
        interleaved.insert(interleaved.end(), {0.2f, 0.4f});
    const auto left = constant(frames, 0.2f);
    const auto right = constant(frames, 0.4f);
    const std::uint32_t planeBytes = frames * sizeof(float);

    MeetingAudioRing interleavedRing(MeetingAudioStreamFormat::float32(48000, 2, true));
    const MeetingAudioBuffer one{2, 2 * planeBytes, interleaved.data()};
    interleavedRing.consume(MeetingAudioBufferList(&one, 1), at(0));

    MeetingAudioRing planarRing(MeetingAudioStreamFormat::float32(48000, 2, false));
    const MeetingAudioBuffer planes[] = {{1, planeBytes, left.data()}, {1, planeBytes, right.data()}};
    planarRing.consume(planes, at(0));

    for (MeetingAudioRing* ring : {&interleavedRing, &planarRing}) {
        const auto filled = readySlots(*ring);
        ASSERT_EQ(filled.size(), 1u);
        EXPECT_EQ(filled[0]->count, frames);
        EXPECT_EQ(filled[0]->hostTime, at(0));
        for (int i = 0; i < frames; ++i)
            ASSERT_FLOAT_EQ(filled[0]->samples[i], 0.3f) << i;
        EXPECT_EQ(ring->failure(), MeetingAudioRing::none);
    }
}

TEST(MeetingAudioRing, SplitsAnOversizedBufferIntoSlotsStampedFromTheSampleCounter)
{
    MeetingAudioRing ring(MeetingAudioStreamFormat::float32(48000, 1));
    feedMono(ring, ramp(5000), at(2));
    const auto filled = readySlots(ring);
    ASSERT_EQ(filled.size(), 2u);
    EXPECT_EQ(filled[0]->count, 4096);
    EXPECT_EQ(filled[1]->count, 904);
    // 4096 / 48000 s = 85 333 333.3 ns.
    EXPECT_EQ(filled[1]->hostTime, at(2) + 85'333'333u);
    EXPECT_EQ(filled[1]->samples[0], ramp(1, 4096)[0]);
    EXPECT_EQ(filled[1]->samples[903], ramp(1, 4999)[0]);
}

TEST(MeetingAudioRing, AFullRingReportsAnOverrunAndKeepsWhatItHolds)
{
    MeetingAudioRing ring(MeetingAudioStreamFormat::float32(48000, 1));
    for (int i = 0; i < 64; ++i)
        feedMono(ring, constant(480, float(i)), at(0.01 * i));
    EXPECT_EQ(ring.failure(), MeetingAudioRing::none);
    feedMono(ring, constant(480, 99.0f), at(0.64));
    EXPECT_EQ(ring.failure(), MeetingAudioRing::overrun);
    EXPECT_EQ(ring.slot(0).samples[0], 0.0f); // the first slot was not overwritten
}

TEST(MeetingAudioRing, DropsBuffersFromThePauseOnAndReportsMissingTimeStampsOrLayouts)
{
    MeetingAudioRing ring(MeetingAudioStreamFormat::float32(48000, 1));
    ring.setPausedAt(at(1));
    feedMono(ring, ramp(10), at(1));     // at the pause: dropped
    feedMono(ring, ramp(10), at(2));     // after it: dropped
    feedMono(ring, ramp(10), 0);         // no time stamp while paused: dropped silently
    feedMono(ring, ramp(10), at(1) - 1); // one tick before: kept
    EXPECT_EQ(readySlots(ring).size(), 1u);
    EXPECT_EQ(ring.failure(), MeetingAudioRing::none);

    ring.setPausedAt(0);
    feedMono(ring, ramp(10), 0);
    EXPECT_EQ(ring.failure(), MeetingAudioRing::formatMismatch);
    EXPECT_EQ(readySlots(ring).size(), 1u);

    const auto samples = ramp(10);
    const MeetingAudioBuffer stereo{2, 40, samples.data()};
    for (bool interleaved : {true, false}) {
        MeetingAudioRing mono(MeetingAudioStreamFormat::float32(48000, 1, interleaved));
        mono.consume(MeetingAudioBufferList(&stereo, 1), at(0));
        EXPECT_EQ(mono.failure(), MeetingAudioRing::formatMismatch);
        EXPECT_TRUE(readySlots(mono).empty());
    }
}
