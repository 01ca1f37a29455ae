#pragma once
// Stamps a source's buffers from its sample counter instead of from when the callbacks
// arrive, so that scheduling jitter never opens gaps or overlaps between buffers. The
// counter is anchored at the first buffer's time and re-anchored only when the arrival
// time drifts from it by more than half a second (the stream really lost or skipped audio).
// Real-time safe: no lock, no allocation.

#include "Platform/HostClock/HostClock.h"

#include <cstdint>

namespace korvel {

class MeetingAudioSampleClock {
public:
    static constexpr double kResyncSeconds = 0.5;

    explicit MeetingAudioSampleClock(double sampleRate) : m_sampleRate(sampleRate) {}

    // The host time of a buffer of `frames` frames whose first frame the source places at
    // `arrival` (its callback time less the buffer's duration and latency).
    HostTime stamp(HostTime arrival, std::uint32_t frames) noexcept;
    // Forgets the anchor, as after a stream restart.
    void reset() noexcept { m_anchor = 0; }

private:
    double m_sampleRate;
    HostTime m_anchor = 0;
    std::uint64_t m_frames = 0;
};

} // namespace korvel
