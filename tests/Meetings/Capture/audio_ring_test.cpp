/*
 * Feeds hand-made buffers to the capture ring and checks what its slots, counters and failure
 * state hold afterwards. The tests play both sides on one thread: consume(), or feedMono() from
 * the fixtures, puts audio in, while slot() and release() read it back and make room. Samples are
 * ramps or constants chosen per buffer, so the content of a slot tells which input frames it came
 * from. Host times come from at(), so the expected stamps are computed, not measured.
 */
#include "Meetings/Capture/MeetingAudioCaptureError.h"
#include "Meetings/Capture/MeetingAudioRing.h"
#include "tests/Meetings/Capture/CaptureFixtures.h"

#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;

namespace {

// Stops at the first slot that is not ready, so it sees only an unbroken run from index 0. With
// slot 0 not ready it returns nothing, even if later slots are filled, which is why the tests that
// release slots look them up by index instead.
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
    // The channel counts sit on both edges of the range: 1 and 32 inside, 0 and 33 just outside.
    // The last two rows keep 2 channels, so that only the zero rate or the integer encoding can
    // cause the refusal.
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
            // Caught by hand because the failure's code matters as well as the throw.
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
    // One plane is 300 x 4 = 1200 bytes; the interleaved buffer carries both channels and is 2400
    // bytes long.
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
    // The first slot takes 4096 frames and the second the remaining 5000 - 4096 = 904.
    ASSERT_EQ(filled.size(), 2u);
    EXPECT_EQ(filled[0]->count, 4096);
    EXPECT_EQ(filled[1]->count, 904);
    // 4096 / 48000 s = 85 333 333.3 ns.
    EXPECT_EQ(filled[1]->hostTime, at(2) + 85'333'333u);
    // The second argument of ramp() is the index it starts from, so this is the value of input
    // frame 4096. The slot's last sample, 903, is input frame 4096 + 903 = 4999.
    EXPECT_EQ(filled[1]->samples[0], ramp(1, 4096)[0]);
    EXPECT_EQ(filled[1]->samples[903], ramp(1, 4999)[0]);
}

// The ring holds twelve seconds, in its sample store or in its slots, whichever fills first.
// What does not fit is dropped and counted, never written over what the ring holds, and the
// first slot filled after the consumer made room is marked as following a gap.
TEST(MeetingAudioRing, AFullRingDropsWhatDoesNotFitAndMarksTheGap)
{
    struct Case {
        const char* name;
        int frames; // per buffer
        int kept;   // buffers that fit
    };
    // The store holds 576000 frames. 600 buffers of 960 fill it exactly, while 4096 buffers of 10
    // use only 40960 frames and run out of slots instead.
    const Case cases[] = {
        {"the store fills first", 960, 600},                         // 12 s of 20 ms buffers
        {"the slots fill first", 10, MeetingAudioRing::kSlotCount}, // 4096 buffers of 10 frames
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeetingAudioRing ring(MeetingAudioStreamFormat::float32(48000, 1));
        EXPECT_EQ(ring.capacity(), 12 * 48000);
        // Each buffer is stamped where the one before it ended, so the gap mark can come only from
        // the dropped buffers, not from a hole in the stamps.
        const auto stamp = [&](int buffer) { return at(double(buffer) * c.frames / 48000); };
        for (int i = 0; i < c.kept; ++i)
            feedMono(ring, constant(c.frames, float(i)), stamp(i));
        EXPECT_EQ(ring.droppedFrames(), 0);
        feedMono(ring, constant(c.frames, -1.0f), stamp(c.kept));
        feedMono(ring, constant(c.frames, -1.0f), stamp(c.kept + 1));
        EXPECT_EQ(ring.droppedFrames(), 2 * c.frames);
        EXPECT_EQ(ring.newestHostTime(), stamp(c.kept + 1)) << "the source is heard even when dropped";
        EXPECT_EQ(ring.failure(), MeetingAudioRing::none) << "a full ring is no failure";
        EXPECT_EQ(ring.slot(0).samples[0], 0.0f);
        EXPECT_EQ(ring.slot(c.kept - 1).samples[c.frames - 1], float(c.kept - 1));

        // Two slots are released because two buffers follow: the first must carry the gap mark,
        // the second must not repeat it.
        ring.release(ring.slot(0));
        ring.release(ring.slot(1));
        feedMono(ring, constant(c.frames, 7.0f), stamp(c.kept + 2));
        feedMono(ring, constant(c.frames, 8.0f), stamp(c.kept + 3));
        // In the second case this index equals kSlotCount, one past the last slot, so the lookup
        // has to come round to slot 0, which was released above.
        MeetingAudioRing::Slot& afterGap = ring.slot(c.kept);
        ASSERT_TRUE(afterGap.ready);
        EXPECT_TRUE(afterGap.followsGap);
        EXPECT_EQ(afterGap.hostTime, stamp(c.kept + 2));
        EXPECT_EQ(afterGap.samples[0], 7.0f);
        EXPECT_FALSE(ring.slot(c.kept + 1).followsGap);
        EXPECT_EQ(ring.slot(2).samples[0], 2.0f) << "what the ring holds is not written over";
    }
}

// A buffer that reaches the end of the sample store goes on at its start in a slot of its
// own, stamped from the sample counter.
TEST(MeetingAudioRing, ABufferAcrossTheEndOfTheStoreSplitsIntoTwoSlots)
{
    MeetingAudioRing ring(MeetingAudioStreamFormat::float32(48000, 1));
    const int full = int(ring.capacity() / 1024); // 562 buffers leave 512 frames at the end
    for (int i = 0; i < full; ++i)
        feedMono(ring, constant(1024, 0.5f), at(i * 1024 / 48000.0));
    // Without this release only the 512 frames at the end would be free, and the second half of
    // the next buffer would have nowhere to go.
    ring.release(ring.slot(0));
    feedMono(ring, ramp(1024), at(1.0));
    EXPECT_EQ(ring.droppedFrames(), 0);
    const MeetingAudioRing::Slot& end = ring.slot(full);
    const MeetingAudioRing::Slot& start = ring.slot(full + 1);
    ASSERT_TRUE(end.ready && start.ready);
    EXPECT_EQ(end.count, 512);
    EXPECT_EQ(start.count, 512);
    EXPECT_EQ(end.hostTime, at(1.0));
    EXPECT_EQ(start.hostTime, at(1.0) + hostTimeForSeconds(512 / 48000.0));
    // The two halves took slots 562 and 563, so slot 0 was not refilled and its pointer still
    // marks where the store begins.
    EXPECT_EQ(start.samples, ring.slot(0).samples) << "at the start of the store";
    EXPECT_EQ(end.samples[511], ramp(1, 511)[0]);
    EXPECT_EQ(start.samples[0], ramp(1, 512)[0]);
    EXPECT_FALSE(start.followsGap);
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

    // Zero lifts the pause. The same unstamped buffer that was dropped silently before is now
    // reported, and still not stored.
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
