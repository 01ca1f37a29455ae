#pragma once
// A fixed ring of 64 slots between one real-time audio callback (the producer) and the
// track writer's drain (the consumer). The producer mixes each buffer down to mono and
// copies it into free slots stamped with host time; it takes no lock and allocates nothing.
// A slot is handed over by its `ready` flag and never written while it is set, so a
// consumer that falls behind is a detected overrun rather than corruption.

#include "Meetings/Capture/MeetingAudioStreamFormat.h"
#include "Platform/HostClock/HostClock.h"

#include <array>
#include <atomic>
#include <memory>

namespace korvel {

class MeetingAudioRing {
public:
    static constexpr int kSlotCount = 64;
    static constexpr int kSlotCapacity = 4096;

    enum Failure : int { none = 0, overrun = 1, formatMismatch = 2 };

    struct Slot {
        std::atomic<bool> ready{false};
        float* samples = nullptr; // kSlotCapacity floats owned by the ring
        int count = 0;
        HostTime hostTime = 0;    // host time of the first sample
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

    // Producer (real-time thread). `hostTime` 0 means the buffer carried no time stamp.
    void consume(MeetingAudioBufferList buffers, HostTime hostTime) noexcept;

    // Consumer: the slot at an index (modulo the slot count).
    Slot& slot(int index) { return m_slots[size_t(index % kSlotCount)]; }

    // Sticky: once set, never goes back to none.
    int failure() const { return m_failure.load(std::memory_order_acquire); }

    // Set by the capture worker: buffers stamped at or after this time are dropped; 0 resumes.
    void setPausedAt(HostTime hostTime) { m_pausedAt.store(hostTime); }
    HostTime pausedAt() const { return m_pausedAt.load(std::memory_order_acquire); }

private:
    double m_sampleRate;
    std::unique_ptr<float[]> m_storage;
    std::array<Slot, kSlotCount> m_slots;
    int m_writeIndex = 0;
    std::atomic<int> m_failure{none};
    std::atomic<HostTime> m_pausedAt{0};
    int m_channels;
    bool m_interleaved;
    double m_ticksPerSecond;
};

} // namespace korvel
