#pragma once
// Chunks of about 0.1 s of mono samples with their recording time, handed from one producer
// (the track writer's drain) to one consumer (the live transcriber) without locks. The
// producer never blocks: when every slot waits for the consumer, new samples are dropped
// and counted.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace korvel {

class MeetingLiveAudioQueue {
public:
    static constexpr int kSlotCapacity = 8192;

    struct Chunk {
        double mediaTime = 0;
        double sampleRate = 0;
        std::vector<float> samples;
    };

    // At least 2 slots are made.
    explicit MeetingLiveAudioQueue(int slotCount);
    MeetingLiveAudioQueue(const MeetingLiveAudioQueue&) = delete;
    MeetingLiveAudioQueue& operator=(const MeetingLiveAudioQueue&) = delete;

    int slotCount() const { return int(m_slots.size()); }
    // Samples per chunk at a rate: ceil(0.1 x rate), clamped to 1...8192.
    static int chunkCapacity(double sampleRate);

    // Producer side.
    void append(const float* samples, std::int64_t count, double mediaTime, double sampleRate);
    void publish();
    bool isOpen() const { return m_isOpen; }

    // Consumer side: every complete chunk, oldest first.
    std::vector<Chunk> take();

    std::int64_t dropped() const { return m_dropped.load(); }

private:
    struct Slot {
        std::atomic<bool> ready{false};
        std::unique_ptr<float[]> samples;
        int count = 0;
        double mediaTime = 0;
        double sampleRate = 0;
    };

    void closeOpenSlot();

    std::vector<std::unique_ptr<Slot>> m_slots;
    int m_writeIndex = 0;
    bool m_isOpen = false;
    int m_readIndex = 0;
    std::atomic<std::int64_t> m_dropped{0};
};

// One queue per track, fixed for the feed's life.
struct MeetingLiveAudioFeed {
    explicit MeetingLiveAudioFeed(int slotCount)
        : microphone(std::make_shared<MeetingLiveAudioQueue>(slotCount)),
          system(std::make_shared<MeetingLiveAudioQueue>(slotCount))
    {
    }
    const std::shared_ptr<MeetingLiveAudioQueue> microphone;
    const std::shared_ptr<MeetingLiveAudioQueue> system;
};

} // namespace korvel
