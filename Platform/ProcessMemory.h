#pragma once
// The allocator's hold on the process's memory, and the memory the system has to give.

#include <QByteArrayView>

#include <cstdint>
#include <optional>

namespace korvel {

// Makes glibc's allocator give freed memory back: blocks of 1 MiB or more get mappings of
// their own, a heap's free top past 128 KiB returns to the system, and small blocks merge with
// their free neighbours as they are freed instead of waiting in fast bins. By default both
// limits rise with the largest mapped block freed (a speech decoder's 27 MB language model), and
// a fast-bin block between a thread's free memory and its arena's top later joins them into a
// top that releaseFreeMemory() cannot return; so every decoder thread's arena kept tens of
// megabytes after its decoder ended. Call once, before the threads start.
void setAllocatorToReturnMemory();

// Hands the free pages of every arena back to the system (but the free top of an arena other
// than the main thread's, which goes back as blocks are freed into it).
void releaseFreeMemory();

// What the system can give without swapping ("MemAvailable"); absent when unknown.
std::optional<std::int64_t> availableMemoryBytes();

// The "MemAvailable" of a /proc/meminfo text in bytes; absent when it has none.
std::optional<std::int64_t> memAvailableBytes(QByteArrayView meminfo);

} // namespace korvel
