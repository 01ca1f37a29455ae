#pragma once
// The hand-off between the tap's audio thread and the analysis thread: three preallocated
// blocks of 2048 mono samples. The audio side mixes each buffer down to mono and fills one
// block after the other without a lock or an allocation; a full block goes to the analysis
// side, and comes back once analysed. Samples that arrive while all three blocks wait are
// dropped, which leaves a gap in the stream, not a delay.

#include "Platform/AudioCapture/SystemAudioTap.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace korvel {

class SpectrumSlots {
public:
    static constexpr int kSlotCount = 3;
    static constexpr int kBlockSize = 2048;

    SpectrumSlots();

    // Audio side (one thread at a time). Mixes the first two channels of `buffers` to mono:
    // one interleaved buffer, or the first two planar buffers.
    void consume(std::span<const SystemAudioBuffer> buffers, bool isInterleaved) noexcept;

    // Analysis side (one thread). The oldest full block, if any, taken off the queue.
    std::optional<int> takeFull() noexcept;
    // Waits until a block is full or close() was called; false once closed and nothing waits.
    bool waitForFull() noexcept;
    const float* samples(int slot) const noexcept { return m_slots[std::size_t(slot)].samples.get(); }
    // Gives an analysed block back to the audio side.
    void release(int slot) noexcept;

    // Wakes waitForFull() for good; full blocks can still be taken.
    void close() noexcept;

private:
    struct Slot {
        std::unique_ptr<float[]> samples;
        std::atomic<bool> isBusy{false};
        std::uint64_t sequence = 0; // order of filling; written before the slot is queued
    };

    template <typename Mono>
    void write(std::size_t frames, Mono mono) noexcept;

    std::array<Slot, kSlotCount> m_slots;
    // Audio side only.
    std::optional<int> m_currentSlot;
    int m_currentSlotCount = 0;
    int m_nextSlot = 0;
    std::uint64_t m_nextSequence = 0;
    // One bit per full slot, plus kClosed; set by the audio side, cleared by the analysis side.
    std::atomic<std::uint32_t> m_full{0};
    static constexpr std::uint32_t kClosed = 1u << 31;
};

} // namespace korvel
