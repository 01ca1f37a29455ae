/*
 * Runs delayed and repeating actions as jobs posted to a serial worker. Posted jobs hold their
 * timer weakly, so a job that outlives its timer ends without acting.
 */
#include "Core/SerialWorkerScheduler.h"

namespace korvel {

namespace {

struct Timer {
    SerialWorker& worker;
    Duration interval; // zero for one-shot
    std::function<void()> action;
};

void arm(const std::shared_ptr<Timer>& timer, std::chrono::steady_clock::time_point when)
{
    std::weak_ptr<Timer> weak = timer;
    timer->worker.postAt(when, [weak, when] {
        // Keeps the timer and its action alive through the call, even if the action drops its own
        // handle.
        const std::shared_ptr<Timer> live = weak.lock();
        if (!live)
            return;
        // Re-armed from the deadline, not from the time of running, so lateness does not add up: a
        // 100 ms timer due at 100 and run at 130 is next due at 200.
        if (live->interval > Duration(0))
            arm(live, when + live->interval);
        live->action();
    });
}

TimerHandle start(SerialWorker& worker, Duration delay, Duration interval, std::function<void()> action)
{
    auto timer = std::make_shared<Timer>(Timer{worker, interval, std::move(action)});
    arm(timer, std::chrono::steady_clock::now() + std::max(delay, Duration(0)));
    return TimerHandle(timer);
}

} // namespace

TimerHandle SerialWorkerScheduler::after(Duration delay, std::function<void()> action)
{
    return start(m_worker, delay, Duration(0), std::move(action));
}

TimerHandle SerialWorkerScheduler::every(Duration interval, std::function<void()> action)
{
    return start(m_worker, interval, interval, std::move(action));
}

} // namespace korvel
