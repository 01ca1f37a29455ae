#include "Meetings/Capture/MeetingAudioSourceFeed.h"

namespace korvel {

void MeetingAudioSourceFeed::receive(const float* samples, std::uint32_t frames, HostTime arrival) noexcept
{
    if (frames == 0 || broken())
        return;
    const HostTime stamp = m_clock.stamp(arrival, frames);
    if (m_clock.reanchored()) {
        discontinuity();
        return;
    }
    const int channels = m_ring->channels();
    const MeetingAudioBuffer buffer{channels, std::uint32_t(frames * std::uint32_t(channels) * sizeof(float)), samples};
    m_ring->consume(MeetingAudioBufferList(&buffer, 1), stamp);
}

} // namespace korvel
