/*
 * Keeps the deadline and the left-behind flag in two atomics, so threads can use them without a
 * lock. begin() fixes the deadline, waitBound() turns it into the time remaining, and
 * leaveToExit() raises the flag that leftWorkBehind() reports.
 */
#include "Core/ProcessEnd.h"

#include "Core/Log.h"

#include <algorithm>
#include <atomic>

namespace korvel::processEnd {

namespace {
using Clock = std::chrono::steady_clock;
constexpr Clock::rep kNotBegun = 0;
std::atomic<Clock::rep> g_deadline{kNotBegun}; // when the budget is spent, in the clock's ticks
std::atomic<bool> g_leftWorkBehind{false};
} // namespace

void begin()
{
    // The exchange succeeds only while the deadline is still kNotBegun, so a later call cannot
    // extend it.
    Clock::rep notBegun = kNotBegun;
    g_deadline.compare_exchange_strong(notBegun, (Clock::now() + kWaitBudget).time_since_epoch().count());
}

std::optional<std::chrono::milliseconds> waitBound()
{
    const Clock::rep deadline = g_deadline.load();
    if (deadline == kNotBegun)
        return std::nullopt;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        Clock::time_point(Clock::duration(deadline)) - Clock::now());
    // A wait that begins 2950 ms into the 3000 ms budget gets 100 ms, not 50.
    return std::max(left, kLeastWait);
}

void leaveToExit(const QString& worker)
{
    g_leftWorkBehind.store(true);
    qCWarning(lcApp, "%s did not end in time; it is left to the process's exit.", qUtf8Printable(worker));
}

bool leftWorkBehind() { return g_leftWorkBehind.load(); }

} // namespace korvel::processEnd
