#pragma once
// Hands one record stream's buffers to a ring, stamped by a sample clock. Audio the stream
// reports lost becomes a gap the writer fills with silence: the clock re-anchors at the next
// buffer's stamp and the ring marks it. A clock that has to re-anchor unannounced (stamps
// that jumped) stops the feed, which says so: the capture worker then rebuilds the source,
// so that the writer bridges the gap as after any restart instead of treating it as a
// broken clock. Runs on the stream's audio thread: no lock, no allocation.

#include "Meetings/Capture/MeetingAudioRing.h"
#include "Meetings/Capture/MeetingAudioSampleClock.h"
#include "Platform/AudioCapture/AudioCaptureSystem.h"

#include <atomic>
#include <memory>

namespace korvel {

class MeetingAudioSourceFeed final : public AudioCaptureReceiver {
public:
    explicit MeetingAudioSourceFeed(std::shared_ptr<MeetingAudioRing> ring)
        : m_ring(std::move(ring)), m_clock(m_ring->sampleRate())
    {
    }

    void receive(const float* samples, std::uint32_t frames, HostTime captured) noexcept override;
    void discontinuity() noexcept override { m_gap = true; }

    // The stream's stamps jumped unannounced; nothing reaches the ring any more.
    bool broken() const { return m_broken.load(std::memory_order_acquire); }
    const std::shared_ptr<MeetingAudioRing>& ring() const { return m_ring; }

private:
    std::shared_ptr<MeetingAudioRing> m_ring;
    MeetingAudioSampleClock m_clock;
    std::atomic<bool> m_broken{false};
    bool m_gap = false; // audio before the next buffer was lost
};

} // namespace korvel
