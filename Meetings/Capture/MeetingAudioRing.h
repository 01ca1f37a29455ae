#pragma once
// A ring between one real-time audio callback (the producer) and the track writer's drain
// (the consumer). The producer mixes each buffer down to mono, copies it into the ring's
// sample store and describes it in a slot stamped with host time; it takes no lock and
// allocates nothing. The store holds kHeldSeconds of audio at the source's rate, so a drain
// that stalls that long loses nothing. When the store or the slots are full, the producer
// drops what does not fit and marks the next slot it fills as following a gap, which the
// writer turns into silence; so it does after audio the source lost. A slot is handed over
// by its `ready` flag and never written while it is set.

#include "Meetings/Capture/MeetingAudioStreamFormat.h"
#include "Platform/HostClock/HostClock.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

namespace korvel {

class MeetingAudioRing {
public:
    // Enough slots for the held seconds in buffers down to about 3 ms.
    static constexpr int kSlotCount = 4096;
    // Frames in one slot at most; a longer buffer fills several.
    static constexpr int kSlotCapacity = 4096;
    static constexpr double kHeldSeconds = 12.0;

    enum Failure : int { none = 0, formatMismatch = 2 };

    struct Slot {
        std::atomic<bool> ready{false};
        float* samples = nullptr; // `count` floats inside the ring's store
        int count = 0;
        HostTime hostTime = 0;    // host time of the first sample
        bool followsGap = false;  // audio before this slot was dropped or lost
    };

    // Accepts 32-bit float linear PCM with a rate above 0 and 1 to 32 channels; throws
    // MeetingAudioCaptureFailure(unsupportedFormat) otherwise.
    explicit MeetingAudioRing(const MeetingAudioStreamFormat& format);
    MeetingAudioRing(const MeetingAudioRing&) = delete;
    MeetingAudioRing& operator=(const MeetingAudioRing&) = delete;

    double sampleRate() const { return m_sampleRate; }
    int channels() const { return m_channels; }
    bool interleaved() const { return m_interleaved; }
    double ticksPerSecond() const { return m_ticksPerSecond; }
    // Frames the sample store holds.
    std::int64_t capacity() const { return m_capacity; }

    // Producer (real-time thread). `hostTime` 0 means the buffer carried no time stamp.
    void consume(MeetingAudioBufferList buffers, HostTime hostTime) noexcept;
    // Producer: the source lost audio before the next buffer.
    void markGap() noexcept { m_dropping = true; }

    // Consumer: the slot at an index (modulo the slot count), and giving a taken slot back.
    // Slots are given back in the order they were filled.
    Slot& slot(int index) { return m_slots[size_t(index % kSlotCount)]; }
    void release(Slot& slot);

    // Sticky: once set, never goes back to none.
    int failure() const { return m_failure.load(std::memory_order_acquire); }
    // Frames dropped because the ring was full, in the source's frames.
    std::int64_t droppedFrames() const { return m_droppedFrames.load(std::memory_order_relaxed); }
    // Host time of the newest buffer handed to the ring, kept or dropped; 0 before the first.
    HostTime newestHostTime() const { return m_newestHostTime.load(std::memory_order_acquire); }

    // Set by the capture worker: buffers stamped at or after this time are dropped; 0 resumes.
    void setPausedAt(HostTime hostTime) { m_pausedAt.store(hostTime); }
    HostTime pausedAt() const { return m_pausedAt.load(std::memory_order_acquire); }

private:
    double m_sampleRate;
    std::int64_t m_capacity;
    std::unique_ptr<float[]> m_storage;
    std::array<Slot, kSlotCount> m_slots;
    int m_writeIndex = 0;                     // producer only
    std::uint64_t m_writtenFrames = 0;        // producer only: frames stored so far
    bool m_dropping = false;                  // producer only: audio before the next buffer is missing
    std::atomic<std::uint64_t> m_releasedFrames{0};
    std::atomic<std::int64_t> m_droppedFrames{0};
    std::atomic<HostTime> m_newestHostTime{0};
    std::atomic<int> m_failure{none};
    std::atomic<HostTime> m_pausedAt{0};
    int m_channels;
    bool m_interleaved;
    double m_ticksPerSecond;
};

} // namespace korvel
