/*
 * Predicts each buffer's time from the frames counted since the anchor, then either re-anchors on
 * the arrival or nudges its correction towards it.
 */
#include "Meetings/Capture/MeetingAudioSampleClock.h"

#include <algorithm>
#include <cmath>

namespace korvel {

HostTime MeetingAudioSampleClock::stamp(HostTime arrival, std::uint32_t frames) noexcept
{
    HostTime expected = m_anchor + HostTime(std::llround(double(m_frames) / m_sampleRate * kHostTicksPerSecond))
        + HostTime(m_correction);
    const double error = double(arrival) - double(expected);
    m_reanchored = false;
    // After reset() the anchor is 0, so counting restarts without being reported as a
    // re-anchoring.
    if (m_anchor == 0 || std::abs(error) / kHostTicksPerSecond > kResyncSeconds) {
        m_reanchored = m_anchor != 0;
        m_anchor = arrival;
        m_frames = 0;
        m_correction = 0;
        m_drift = 0;
        expected = arrival;
    } else {
        m_drift += (error - m_drift) * kDriftSmoothing;
        if (std::abs(m_drift) > kDriftToleranceSeconds * kHostTicksPerSecond) {
            const double frame = kHostTicksPerSecond / m_sampleRate;
            // Whole ticks, at most one frame (about 20.8 µs at 48 kHz).
            const auto step = std::int64_t(std::copysign(std::floor(std::min(frame, std::abs(m_drift))), m_drift));
            m_correction += step;
            m_drift -= double(step);
            expected += HostTime(step);
        }
    }
    m_frames += frames;
    return expected;
}

} // namespace korvel
