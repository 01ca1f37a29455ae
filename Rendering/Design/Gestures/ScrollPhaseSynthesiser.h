#pragma once
// Scroll phases for touchpads that send none (X11): a gesture begins with the first event
// after a quiet spell and ends once events stop for a moment.

#include "Core/Clock.h"

#include <functional>

namespace korvel {

class ScrollPhaseSynthesiser {
public:
    // Quiet time before an event begins a new gesture.
    static constexpr Duration quietBeforeBegin = std::chrono::milliseconds(150);
    // Time without events after which the gesture has ended.
    static constexpr Duration quietBeforeEnd = std::chrono::milliseconds(120);

    // `ended` runs on the scheduler once a gesture's events stop.
    ScrollPhaseSynthesiser(const Clock& clock, Scheduler& scheduler, std::function<void()> ended);
    // Records one scroll event; true when it begins a gesture.
    bool event();
    bool inGesture() const { return m_endTimer.isActive(); }

private:
    const Clock& m_clock;
    Scheduler& m_scheduler;
    std::function<void()> m_ended;
    std::optional<Duration> m_lastEvent;
    TimerHandle m_endTimer;
};

} // namespace korvel
