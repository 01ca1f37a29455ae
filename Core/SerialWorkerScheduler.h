#pragma once
// Timers as timed jobs of a serial worker: actions run on the worker, in deadline order
// with its other jobs. For owners that live on a worker rather than an event loop.

#include "Core/Clock.h"
#include "Core/SerialWorker.h"

namespace korvel {

class SerialWorkerScheduler final : public Scheduler {
public:
    // The worker must outlive the timers, or drop their jobs as it goes.
    explicit SerialWorkerScheduler(SerialWorker& worker) : m_worker(worker) {}
    TimerHandle after(Duration delay, std::function<void()> action) override;
    TimerHandle every(Duration interval, std::function<void()> action) override;

private:
    SerialWorker& m_worker;
};

} // namespace korvel
