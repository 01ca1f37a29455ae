/*
 * Loads one track writer from two sides at once: a producer thread puts stamped stereo buffers
 * into the writer's ring while a ticker drains it on a serial queue. The producer is joined before
 * the ticker is destroyed, and a last drain and the close then run on the same queue. The file is
 * read back and compared with the formula that made the input.
 */
#include "Meetings/Capture/MeetingAudioDrainTicker.h"
#include "Meetings/Capture/MeetingAudioTrackWriter.h"
#include "tests/Meetings/Capture/CaptureFixtures.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <thread>

using namespace korvel;
using namespace korvel::test;

// A real-time style producer thread feeds stereo buffers while the drain runs every 20 ms on
// the capture queue. Buffers arrive with jittered spacing but are stamped from the sample
// counter, so the file must hold every sample exactly once, in order, with no silence.
TEST(MeetingAudioCaptureStress, AProducerThreadAndThePeriodicDrainLoseNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("system.caf"));
    MeetingAudioTrackWriter writer(path, MeetingAudioStreamFormat::float32(48000, 2, true));
    writer.setOrigin(kOrigin);
    writer.setTimeline(std::make_shared<MeetingAudioTimeline>(kOrigin));
    const std::shared_ptr<MeetingAudioRing> ring = writer.ring();

    constexpr int kBuffers = 1500;
    constexpr int kFrames = 480;
    SerialWorker queue(kMeetingAudioQueueName);
    std::atomic<int> drainFailures{0};
    {
        MeetingAudioDrainTicker ticker(queue, [&] {
            try {
                writer.drain();
            } catch (...) {
                ++drainFailures;
            }
        });
        std::thread producer([&] {
            std::vector<float> interleaved(kFrames * 2);
            for (int b = 0; b < kBuffers; ++b) {
                for (int f = 0; f < kFrames; ++f) {
                    // The pattern repeats every 9973 samples, which is no multiple of 480, so a
                    // lost or swapped buffer shifts the values. Both channels carry the same
                    // value, so the one sample kept per frame can be compared exactly.
                    const float value = float((b * kFrames + f) % 9973) / 9973.0f;
                    interleaved[size_t(2 * f)] = value;
                    interleaved[size_t(2 * f + 1)] = value;
                }
                const MeetingAudioBuffer buffer{2, std::uint32_t(interleaved.size() * sizeof(float)), interleaved.data()};
                ring->consume(MeetingAudioBufferList(&buffer, 1), at(double(b * kFrames) / 48000));
                // Three buffers sleep 4.5 ms in total but carry 30 ms of audio, so the ring fills
                // faster than real time.
                std::this_thread::sleep_for(std::chrono::microseconds(b % 3 == 0 ? 3500 : 500));
            }
        });
        producer.join();
    }
    // Picks up what the producer added after the last tick, which the file could otherwise lack.
    queue.async([&] {
        writer.drain();
        writer.close();
    }).get();

    EXPECT_EQ(drainFailures.load(), 0);
    EXPECT_EQ(ring->failure(), MeetingAudioRing::none);
    const TrackContents track = readTrack(path);
    ASSERT_EQ(track.samples.size(), size_t(kBuffers * kFrames));
    for (int i = 0; i < kBuffers * kFrames; ++i)
        ASSERT_EQ(track.samples[size_t(i)], float(i % 9973) / 9973.0f) << i;
}
