/*
 * Passes mono sample blocks from one writing thread to one reading thread with atomics alone. A
 * slot is claimed through isBusy, filled by write(), queued by its bit in m_full, taken by
 * takeFull() and freed by release(). The busy flag stays set from the claim to the release, so the
 * two sides don't touch the same samples at once. A block that is only partly full at close() is
 * not queued.
 */
#include "Modules/Media/SpectrumSlots.h"

#include <algorithm>

namespace korvel {

SpectrumSlots::SpectrumSlots()
{
    for (Slot& slot : m_slots)
        slot.samples = std::make_unique<float[]>(kBlockSize);
}

template <typename Mono>
void SpectrumSlots::write(std::size_t frames, Mono mono) noexcept
{
    std::size_t p = 0;
    while (p < frames) {
        if (!m_currentSlot) {
            for (int i = 0; i < kSlotCount && !m_currentSlot; ++i) {
                const int candidate = (m_nextSlot + i) % kSlotCount;
                // The acquire pairs with the release store in release(): once the flag reads
                // false, the reader is done with the samples and they may be overwritten.
                if (!m_slots[std::size_t(candidate)].isBusy.load(std::memory_order_acquire))
                    m_currentSlot = candidate;
            }
            if (!m_currentSlot)
                return; // every block waits for analysis: the rest of this buffer is lost
            m_slots[std::size_t(*m_currentSlot)].isBusy.store(true, std::memory_order_relaxed);
            m_currentSlotCount = 0;
            m_nextSlot = (*m_currentSlot + 1) % kSlotCount;
        }
        Slot& slot = m_slots[std::size_t(*m_currentSlot)];
        // With buffers of 480 frames, four put 1920 samples in the slot; the fifth adds 128 to
        // complete it, and its other 352 go round the loop into the next slot.
        const std::size_t n = std::min(std::size_t(kBlockSize - m_currentSlotCount), frames - p);
        float* target = slot.samples.get() + m_currentSlotCount;
        for (std::size_t i = 0; i < n; ++i)
            target[i] = mono(p + i);
        m_currentSlotCount += int(n);
        if (m_currentSlotCount == kBlockSize) {
            slot.sequence = m_nextSequence++;
            // The release order makes the samples and the sequence number visible to the reader
            // that sees this bit, so both must be written before it.
            m_full.fetch_or(1u << *m_currentSlot, std::memory_order_release);
            m_full.notify_one();
            m_currentSlot.reset();
            m_currentSlotCount = 0;
        }
        p += n;
    }
}

void SpectrumSlots::consume(std::span<const SystemAudioBuffer> buffers, bool isInterleaved) noexcept
{
    if (buffers.empty())
        return;
    if (isInterleaved) {
        const SystemAudioBuffer& buffer = buffers.front();
        const auto channels = std::size_t(std::max(buffer.channels, 0));
        if (channels <= 1 || !buffer.data || buffer.byteSize < 4 * channels)
            return;
        const auto* x = static_cast<const float*>(buffer.data);
        write(buffer.byteSize / (4 * channels), [x, channels](std::size_t n) { return (x[n * channels] + x[n * channels + 1]) * 0.5f; });
        return;
    }
    if (buffers.size() < 2 || !buffers[0].data || !buffers[1].data)
        return;
    const auto* left = static_cast<const float*>(buffers[0].data);
    const auto* right = static_cast<const float*>(buffers[1].data);
    write(std::min(buffers[0].byteSize, buffers[1].byteSize) / 4,
          [left, right](std::size_t n) { return (left[n] + right[n]) * 0.5f; });
}

std::optional<int> SpectrumSlots::takeFull() noexcept
{
    const std::uint32_t full = m_full.load(std::memory_order_acquire) & ~kClosed;
    std::optional<int> oldest;
    // Slot numbers don't give the age once the slots wrap round: if slot 0 holds sequence 3 and
    // slot 1 holds sequence 1, slot 1 goes first.
    for (int i = 0; i < kSlotCount; ++i)
        if ((full & (1u << i)) && (!oldest || m_slots[std::size_t(i)].sequence < m_slots[std::size_t(*oldest)].sequence))
            oldest = i;
    if (oldest)
        m_full.fetch_and(~(1u << *oldest), std::memory_order_relaxed);
    return oldest;
}

bool SpectrumSlots::waitForFull() noexcept
{
    while (true) {
        const std::uint32_t full = m_full.load(std::memory_order_acquire);
        // Full slots are tested before the closed bit, so blocks queued before close() are still
        // handed out.
        if (full & ~kClosed)
            return true;
        if (full & kClosed)
            return false;
        // Sleeps only while the value still equals the one just read, so a bit set in between is
        // not missed.
        m_full.wait(full, std::memory_order_acquire);
    }
}

void SpectrumSlots::release(int slot) noexcept
{
    m_slots[std::size_t(slot)].isBusy.store(false, std::memory_order_release);
}

void SpectrumSlots::close() noexcept
{
    m_full.fetch_or(kClosed, std::memory_order_release);
    m_full.notify_all();
}

} // namespace korvel
