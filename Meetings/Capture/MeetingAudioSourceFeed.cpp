/*
 * Stamps incoming buffers and passes them to the ring until a stamp jumps unannounced.
 */
#include "Meetings/Capture/MeetingAudioSourceFeed.h"

#include <utility>

namespace korvel {

void MeetingAudioSourceFeed::receive(const float* samples, std::uint32_t frames, HostTime captured) noexcept
{
    if (frames == 0 || broken())
        return;
    // The clock is reset before stamping, so a reported loss does not look like a jump and break
    // the feed.
    if (std::exchange(m_gap, false)) {
        m_clock.reset();
        m_ring->markGap();
    }
    const HostTime stamp = m_clock.stamp(captured, frames);
    if (m_clock.reanchored()) {
        m_broken.store(true, std::memory_order_release);
        return;
    }
    const int channels = m_ring->channels();
    const MeetingAudioBuffer buffer{channels, std::uint32_t(frames * std::uint32_t(channels) * sizeof(float)), samples};
    m_ring->consume(MeetingAudioBufferList(&buffer, 1), stamp);
}

} // namespace korvel
