#pragma once
// Stamps a source's buffers from its sample counter instead of from when the callbacks
// arrive, so that scheduling jitter never opens gaps or overlaps between buffers. The
// counter is anchored at the first buffer's time and re-anchored only when the arrival
// time drifts from it by more than half a second (the stream really lost or skipped audio).
// Between those, a device clock that runs slightly fast or slow is followed gradually: once
// the smoothed drift passes a few milliseconds, each stamp moves by at most one frame, so a
// long recording never jumps. Real-time safe: no lock, no allocation.

#include "Platform/HostClock/HostClock.h"

#include <cstdint>

namespace korvel {

class MeetingAudioSampleClock {
public:
    static constexpr double kResyncSeconds = 0.5;
    // Drift below this is left alone, so jitter never moves the stamps.
    static constexpr double kDriftToleranceSeconds = 0.002;
    // Weight of one arrival in the smoothed drift.
    static constexpr double kDriftSmoothing = 1.0 / 64.0;

    explicit MeetingAudioSampleClock(double sampleRate) : m_sampleRate(sampleRate) {}

    // The host time of a buffer of `frames` frames whose first frame the source places at
    // `arrival` (its callback time less the buffer's duration and latency).
    HostTime stamp(HostTime arrival, std::uint32_t frames) noexcept;
    // The last stamp re-anchored a running counter: the stream lost or skipped audio.
    bool reanchored() const { return m_reanchored; }
    // Forgets the anchor, as after a stream restart.
    void reset() noexcept { m_anchor = 0; }

private:
    double m_sampleRate;
    HostTime m_anchor = 0;
    std::uint64_t m_frames = 0;
    std::int64_t m_correction = 0; // ticks added to follow the device's drift
    double m_drift = 0;            // smoothed arrival minus stamp, in ticks
    bool m_reanchored = false;
};

} // namespace korvel
