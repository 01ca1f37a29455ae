/*
 * Supplies real time from the system clocks and timers from Qt, plus a scheduler driven by hand.
 * Both schedulers give the caller the only lasting strong reference to a timer and keep weak ones
 * themselves, so dropping the handle cancels it. The manual one fires solely inside advance(),
 * which moves its clock from deadline to deadline.
 */
#include "Core/Clock.h"

#include <QDateTime>
#include <QTimer>

#include <algorithm>

namespace korvel {

ReferenceDate SystemClock::now() const
{
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return ReferenceDate::fromUnixSeconds(std::chrono::duration<double>(since).count());
}

Duration SystemClock::uptime() const
{
    return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now().time_since_epoch());
}

SystemClock& SystemClock::shared()
{
    static SystemClock clock;
    return clock;
}

namespace {

std::shared_ptr<void> qtTimer(Duration delay, bool repeating, std::function<void()> action)
{
    auto timer = std::make_shared<QTimer>();
    timer->setSingleShot(!repeating);
    timer->setTimerType(Qt::PreciseTimer);
    // The cast drops fractions of a millisecond: 1.9 ms becomes 1 ms.
    timer->setInterval(std::chrono::duration_cast<std::chrono::milliseconds>(delay));
    // The timer lives as long as the handle; the lambda holds it only weakly.
    std::weak_ptr<QTimer> weak = timer;
    QObject::connect(timer.get(), &QTimer::timeout, timer.get(), [weak, action = std::move(action)] {
        // The lock also keeps the timer alive while its action runs, even if the action drops the
        // handle.
        if (auto alive = weak.lock())
            action();
    });
    timer->start();
    return timer;
}

} // namespace

TimerHandle QtScheduler::after(Duration delay, std::function<void()> action)
{
    return TimerHandle(qtTimer(delay, false, std::move(action)));
}

TimerHandle QtScheduler::every(Duration interval, std::function<void()> action)
{
    return TimerHandle(qtTimer(interval, true, std::move(action)));
}

QtScheduler& QtScheduler::shared()
{
    static QtScheduler scheduler;
    return scheduler;
}

struct ManualScheduler::Entry {
    Duration deadline;
    Duration interval; // zero for one-shot
    std::uint64_t sequence;
    std::function<void()> action;
    bool fired = false;
};

TimerHandle ManualScheduler::add(Duration delay, Duration interval, std::function<void()> action)
{
    // A negative delay counts as zero: due at once, but fired by the next advance().
    auto entry = std::make_shared<Entry>(Entry{m_clock.uptime() + std::max(delay, Duration(0)), interval,
                                               ++m_sequence, std::move(action)});
    m_entries.push_back(entry);
    return TimerHandle(entry);
}

TimerHandle ManualScheduler::after(Duration delay, std::function<void()> action)
{
    return add(delay, Duration(0), std::move(action));
}

TimerHandle ManualScheduler::every(Duration interval, std::function<void()> action)
{
    // At least 1 ns, since a zero interval would mark the entry as one-shot.
    return add(interval, std::max(interval, Duration(1)), std::move(action));
}

int ManualScheduler::pendingCount() const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(), [](const auto& weak) {
        // Cancelled entries stay listed as expired pointers until advance() prunes them.
        auto e = weak.lock();
        return e && !e->fired;
    }));
}

void ManualScheduler::advance(Duration d)
{
    const Duration target = m_clock.uptime() + d;
    for (;;) {
        // Searched afresh for each firing, because an action may add or cancel timers; a new one
        // due by the target still fires in this call.
        std::shared_ptr<Entry> next;
        for (auto& weak : m_entries) {
            auto e = weak.lock();
            if (!e || e->fired || e->deadline > target)
                continue;
            if (!next || e->deadline < next->deadline
                || (e->deadline == next->deadline && e->sequence < next->sequence))
                next = e;
        }
        if (!next)
            break;
        if (next->deadline > m_clock.uptime())
            m_clock.advance(next->deadline - m_clock.uptime());
        // Rearmed from its deadline before the action runs. With a 5 s timer started at 0,
        // advance(12 s) fires at 5 and 10 and leaves the next deadline at 15.
        if (next->interval > Duration(0)) {
            next->deadline += next->interval;
            next->sequence = ++m_sequence;
        } else {
            next->fired = true;
        }
        auto action = next->action; // the action may drop its own handle
        action();
    }
    std::erase_if(m_entries, [](const auto& weak) {
        auto e = weak.lock();
        return !e || e->fired;
    });
    // Skipped when an action has already moved the clock to the target or beyond.
    if (target > m_clock.uptime())
        m_clock.advance(target - m_clock.uptime());
}

} // namespace korvel
