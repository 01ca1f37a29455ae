#pragma once
// Time as rules see it. Everything whose behaviour depends on time takes a Clock and
// a Scheduler, so tests can move time by hand instead of waiting.

#include "Core/ReferenceDate.h"

#include <chrono>
#include <functional>
#include <memory>

namespace korvel {

using Duration = std::chrono::nanoseconds;

inline constexpr Duration seconds(double s)
{
    return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(s));
}
inline constexpr double toSeconds(Duration d) { return std::chrono::duration<double>(d).count(); }

class Clock {
public:
    virtual ~Clock() = default;
    // Wall-clock time.
    virtual ReferenceDate now() const = 0;
    // Monotonic time since an arbitrary origin; never goes back.
    virtual Duration uptime() const = 0;
};

class SystemClock final : public Clock {
public:
    ReferenceDate now() const override;
    Duration uptime() const override;
    static SystemClock& shared();
};

class ManualClock final : public Clock {
public:
    explicit ManualClock(ReferenceDate start = {}) : m_now(start) {}
    ReferenceDate now() const override { return m_now; }
    Duration uptime() const override { return m_uptime; }
    void advance(Duration d)
    {
        m_uptime += d;
        m_now = m_now.addingSeconds(toSeconds(d));
    }
    void setNow(ReferenceDate date) { m_now = date; }

private:
    ReferenceDate m_now;
    Duration m_uptime{0};
};

// A pending timer; destroying or resetting the handle cancels it.
class TimerHandle {
public:
    TimerHandle() = default;
    explicit TimerHandle(std::shared_ptr<void> token) : m_token(std::move(token)) {}
    bool isActive() const { return m_token != nullptr; }
    void cancel() { m_token.reset(); }

private:
    std::shared_ptr<void> m_token;
};

class Scheduler {
public:
    virtual ~Scheduler() = default;
    // Calls `action` once after `delay` on the scheduler's thread.
    [[nodiscard]] virtual TimerHandle after(Duration delay, std::function<void()> action) = 0;
    // Calls `action` every `interval` until the handle goes.
    [[nodiscard]] virtual TimerHandle every(Duration interval, std::function<void()> action) = 0;
};

// Timers on the Qt event loop of the calling thread.
class QtScheduler final : public Scheduler {
public:
    TimerHandle after(Duration delay, std::function<void()> action) override;
    TimerHandle every(Duration interval, std::function<void()> action) override;
    static QtScheduler& shared();
};

// Timers that fire only when a test advances time; it moves the clock it was given.
class ManualScheduler final : public Scheduler {
public:
    explicit ManualScheduler(ManualClock& clock) : m_clock(clock) {}
    TimerHandle after(Duration delay, std::function<void()> action) override;
    TimerHandle every(Duration interval, std::function<void()> action) override;
    // Moves time forward, firing due timers in deadline order at their own times.
    void advance(Duration d);
    int pendingCount() const;

private:
    struct Entry;
    TimerHandle add(Duration delay, Duration interval, std::function<void()> action);
    ManualClock& m_clock;
    std::vector<std::weak_ptr<Entry>> m_entries;
    std::uint64_t m_sequence = 0;
};

} // namespace korvel
