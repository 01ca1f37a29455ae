/*
 * Packs sample blocks of varying length into a fixed ring of reusable slots. append fills the slot
 * at the write index and closes it once it is full or the next samples don't continue it; take
 * copies closed slots out and frees them. Ownership follows each slot's ready flag: the producer
 * may write while it is false, the consumer may read while it is true.
 */
#include "Meetings/Capture/MeetingLiveAudioQueue.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace korvel {

namespace {
constexpr double kContinuityTolerance = 0.01; // seconds
}

MeetingLiveAudioQueue::MeetingLiveAudioQueue(int slotCount)
{
    const int count = std::max(slotCount, 2);
    m_slots.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        auto slot = std::make_unique<Slot>();
        slot->samples = std::make_unique<float[]>(kSlotCapacity);
        m_slots.push_back(std::move(slot));
    }
}

int MeetingLiveAudioQueue::chunkCapacity(double sampleRate)
{
    // 48000 Hz gives 4800 samples; 96000 Hz gives 9600, cut to 8192, which is about 0.085 s.
    const double capacity = std::ceil(0.1 * sampleRate);
    return int(std::clamp(capacity, 1.0, double(kSlotCapacity)));
}

void MeetingLiveAudioQueue::closeOpenSlot()
{
    // Set last, so a consumer that reads true also sees the samples, count and time written before
    // it.
    m_slots[size_t(m_writeIndex)]->ready.store(true);
    m_writeIndex = (m_writeIndex + 1) % slotCount();
    m_isOpen = false;
}

void MeetingLiveAudioQueue::append(const float* samples, std::int64_t count, double mediaTime, double sampleRate)
{
    if (count <= 0 || !(sampleRate > 0) || !std::isfinite(mediaTime))
        return;
    const int capacity = chunkCapacity(sampleRate);
    std::int64_t cursor = 0;
    while (cursor < count) {
        const double start = mediaTime + double(cursor) / sampleRate;
        if (m_isOpen) {
            const Slot& open = *m_slots[size_t(m_writeIndex)];
            // A chunk from 2.0 s with 800 samples at 16000 Hz ends at 2.05: a block at 2.055 joins
            // it, one at 2.2 starts a new chunk.
            const double openEnd = open.mediaTime + double(open.count) / open.sampleRate;
            if (open.sampleRate != sampleRate || std::abs(start - openEnd) > kContinuityTolerance)
                closeOpenSlot();
        }
        Slot& slot = *m_slots[size_t(m_writeIndex)];
        if (!m_isOpen) {
            // The consumer has not freed this slot yet. The rest of the block is dropped; parts
            // already copied into earlier slots stay queued.
            if (slot.ready.load(std::memory_order_acquire)) {
                m_dropped.fetch_add(count - cursor);
                return;
            }
            slot.count = 0;
            slot.mediaTime = start;
            slot.sampleRate = sampleRate;
            m_isOpen = true;
        }
        const std::int64_t copied = std::min<std::int64_t>(capacity - slot.count, count - cursor);
        std::memcpy(slot.samples.get() + slot.count, samples + cursor, size_t(copied) * sizeof(float));
        slot.count += int(copied);
        cursor += copied;
        if (slot.count >= capacity)
            closeOpenSlot();
    }
}

void MeetingLiveAudioQueue::publish()
{
    closeOpenSlot();
}

std::vector<MeetingLiveAudioQueue::Chunk> MeetingLiveAudioQueue::take()
{
    std::vector<Chunk> chunks;
    while (true) {
        Slot& slot = *m_slots[size_t(m_readIndex)];
        if (!slot.ready.load(std::memory_order_acquire))
            break;
        chunks.push_back(Chunk{slot.mediaTime, slot.sampleRate,
                               std::vector<float>(slot.samples.get(), slot.samples.get() + slot.count)});
        // Freed only after the copy, since the producer may overwrite the slot at once.
        slot.ready.store(false);
        m_readIndex = (m_readIndex + 1) % slotCount();
    }
    return chunks;
}

} // namespace korvel

