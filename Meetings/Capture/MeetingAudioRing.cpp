/*
 * Carries audio from a real-time callback to a draining thread. consume() checks a buffer list,
 * cuts it into slots, mixes each to mono in the shared store and publishes it; release() gives the
 * space back. Both the slots and the store can run out, and the producer tracks its place in each
 * with plain members, learning of the consumer's progress only through `ready` and the
 * released-frame count. Because free space is one running difference, slots must come back in the
 * order they were filled.
 */
#include "Meetings/Capture/MeetingAudioRing.h"

#include "Meetings/Capture/MeetingAudioCaptureError.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace korvel {

namespace {

bool isSupported(const MeetingAudioStreamFormat& format)
{
    // Infinity passes the `> 0` test, so it needs the separate finiteness check; NaN already fails
    // the comparison.
    return format.encoding == MeetingAudioStreamFormat::Encoding::float32 && format.sampleRate > 0
        && std::isfinite(format.sampleRate) && format.channels >= 1 && format.channels <= 32;
}

} // namespace

MeetingAudioRing::MeetingAudioRing(const MeetingAudioStreamFormat& format)
    : m_sampleRate(format.sampleRate), m_capacity(0), m_channels(format.channels), m_interleaved(format.interleaved),
      m_ticksPerSecond(double(hostTimeForSeconds(1.0)))
{
    // Must come before the capacity is computed, since converting an infinite product to an
    // integer is undefined.
    if (!isSupported(format))
        throw MeetingAudioCaptureFailure(MeetingAudioCaptureError::unsupportedFormat);
    // At 48 kHz this is 576000 frames. The lower bound matters below about 341 Hz, where 12
    // seconds would be shorter than one full slot.
    m_capacity = std::max<std::int64_t>(kSlotCapacity, std::int64_t(std::ceil(kHeldSeconds * m_sampleRate)));
    m_storage = std::make_unique<float[]>(size_t(m_capacity));
}

void MeetingAudioRing::consume(MeetingAudioBufferList buffers, HostTime hostTime) noexcept
{
    const HostTime pausedAt = m_pausedAt.load(std::memory_order_acquire);
    if (pausedAt != 0) {
        // Buffers stamped before the pause still pass, even if they arrive late or run past its
        // start; the timeline cuts the excess when draining. Without a stamp, a buffer cannot be
        // placed and is dropped.
        if (hostTime == 0 || hostTime >= pausedAt)
            return;
    } else if (hostTime == 0) {
        m_failure.store(formatMismatch);
        return;
    }
    if (buffers.empty())
        return;
    const bool layoutMatches = m_interleaved
        ? buffers.size() == 1 && buffers[0].channels == m_channels
        : int(buffers.size()) == m_channels
            && std::all_of(buffers.begin(), buffers.end(), [](const MeetingAudioBuffer& b) { return b.channels == 1; });
    if (!layoutMatches) {
        m_failure.store(formatMismatch);
        return;
    }
    const std::uint32_t bytesPerFrame = m_interleaved ? 4u * std::uint32_t(m_channels) : 4u;
    std::uint32_t frames = UINT32_MAX;
    for (const MeetingAudioBuffer& buffer : buffers) {
        if (!buffer.data)
            return;
        // The shortest buffer sets the length, so planar channels of unequal size are not read
        // past their end.
        frames = std::min(frames, buffer.byteSize / bytesPerFrame);
    }
    if (frames == 0)
        return;

    m_newestHostTime.store(hostTime, std::memory_order_release);

    const float divisor = float(m_channels);
    const auto capacity = std::uint64_t(m_capacity);
    for (std::uint32_t first = 0; first < frames;) {
        Slot& slot = m_slots[size_t(m_writeIndex)];
        const std::uint64_t position = m_writtenFrames % capacity;
        // Example: with capacity 576000, 600000 frames written and 590000 released, 10000 are in
        // use, 566000 are free and writing continues at position 24000.
        const std::uint64_t free = capacity - (m_writtenFrames - m_releasedFrames.load(std::memory_order_acquire));
        // A slot's samples lie in one piece, so a slot that reaches the end of the store stops there.
        const int count = int(std::min<std::uint64_t>({kSlotCapacity, frames - first, capacity - position}));
        if (slot.ready.load(std::memory_order_acquire) || std::uint64_t(count) > free) {
            m_dropping = true;
            m_droppedFrames.fetch_add(std::int64_t(frames - first), std::memory_order_relaxed);
            return;
        }
        slot.count = count;
        // Later pieces of a long buffer get their own time: at 48 kHz the second slot starts 4096
        // frames, about 85.3 ms, after the buffer's stamp.
        slot.hostTime = hostTime + HostTime(std::llround(double(first) / m_sampleRate * m_ticksPerSecond));
        slot.samples = m_storage.get() + position;
        slot.followsGap = std::exchange(m_dropping, false);
        float* out = slot.samples;
        if (m_channels == 1) {
            std::memcpy(out, buffers[0].data + first, size_t(count) * sizeof(float));
        } else if (m_interleaved && m_channels == 2) {
            const float* in = buffers[0].data + size_t(first) * 2;
            for (int f = 0; f < count; ++f)
                out[f] = (in[2 * f] + in[2 * f + 1]) / divisor;
        } else if (m_interleaved) {
            const float* in = buffers[0].data + size_t(first) * size_t(m_channels);
            for (int f = 0; f < count; ++f) {
                float sum = 0;
                for (int c = 0; c < m_channels; ++c)
                    sum += in[c];
                out[f] = sum / divisor;
                in += m_channels;
            }
        } else {
            std::memset(out, 0, size_t(count) * sizeof(float));
            for (const MeetingAudioBuffer& buffer : buffers) {
                const float* in = buffer.data + first;
                for (int f = 0; f < count; ++f)
                    out[f] += in[f] / divisor;
            }
        }
        m_writtenFrames += std::uint64_t(count);
        first += std::uint32_t(count);
        // Set last, with release order, so a consumer that sees the flag also sees the samples and
        // the slot's fields.
        slot.ready.store(true, std::memory_order_release);
        m_writeIndex = (m_writeIndex + 1) % kSlotCount;
    }
}

void MeetingAudioRing::release(Slot& slot)
{
    // The count is read before the flag is cleared, because from then on the producer may refill
    // the slot.
    m_releasedFrames.fetch_add(std::uint64_t(slot.count), std::memory_order_release);
    slot.ready.store(false, std::memory_order_release);
}

} // namespace korvel
