#pragma once
// Host time: unsigned 64-bit ticks of the monotonic clock, shared by every audio source.
// One tick is one nanosecond. Tick 0 stands for "no time stamp", so the clock never reads 0.

#include <atomic>
#include <cstdint>

namespace korvel {

using HostTime = std::uint64_t;

inline constexpr double kHostTicksPerSecond = 1'000'000'000.0;

// The monotonic clock now.
HostTime hostTimeNow();

// Seconds in a number of ticks (correctly rounded to a double).
double secondsForHostTime(HostTime ticks);

// Ticks in a number of seconds, rounded to the nearest tick (halves away from zero).
// Negative or non-finite seconds give 0; values beyond the range give the largest tick count.
// The two are inverses: hostTimeForSeconds(secondsForHostTime(t)) == t for every t below
// 2^50 ticks (13 days, far beyond a recording), and seconds survive the round trip to
// within half a tick.
HostTime hostTimeForSeconds(double seconds);

// Host time as a service, so that rules built on it can run on a hand-moved clock in tests.
class HostClock {
public:
    virtual ~HostClock() = default;
    // The current host time; never 0, never goes back.
    virtual HostTime now() const = 0;
};

// The monotonic clock.
class SystemHostClock final : public HostClock {
public:
    HostTime now() const override { return hostTimeNow(); }
    static SystemHostClock& shared();
};

// A clock that moves only when told to; safe to read from any thread.
class ManualHostClock final : public HostClock {
public:
    explicit ManualHostClock(HostTime start = 1'000'000'000) : m_now(start) {}
    HostTime now() const override { return m_now.load(); }
    void advance(double seconds) { m_now += hostTimeForSeconds(seconds); }
    void set(HostTime time) { m_now = time; }

private:
    std::atomic<HostTime> m_now;
};

} // namespace korvel
