#include "Meetings/Capture/MeetingAudioSampleClock.h"

#include <cmath>

namespace korvel {

HostTime MeetingAudioSampleClock::stamp(HostTime arrival, std::uint32_t frames) noexcept
{
    HostTime expected = m_anchor + HostTime(std::llround(double(m_frames) / m_sampleRate * kHostTicksPerSecond));
    const double drift = std::abs(double(arrival) - double(expected)) / kHostTicksPerSecond;
    if (m_anchor == 0 || drift > kResyncSeconds) {
        m_anchor = arrival;
        m_frames = 0;
        expected = arrival;
    }
    m_frames += frames;
    return expected;
}

} // namespace korvel
