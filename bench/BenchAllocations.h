#pragma once
// Counts the allocations made through operator new, which it replaces: include it in one
// source of a benchmark program only.

#include <atomic>
#include <cstdlib>
#include <new>

namespace korvel::bench {

inline std::atomic<long> allocations{0};
// When set, only the allocations for which it answers true are counted (it runs inside
// operator new, so it must not allocate).
inline bool (*countsAllocation)() = nullptr;

} // namespace korvel::bench

void* operator new(std::size_t size)
{
    if (!korvel::bench::countsAllocation || korvel::bench::countsAllocation())
        korvel::bench::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
