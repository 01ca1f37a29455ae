/*
 * Infers where a scroll gesture begins and ends from the times of its events: one 200 ms after the
 * last begins a gesture, one 50 ms after continues it.
 */
#include "Rendering/Design/Gestures/ScrollPhaseSynthesiser.h"

namespace korvel {

ScrollPhaseSynthesiser::ScrollPhaseSynthesiser(const Clock& clock, Scheduler& scheduler, std::function<void()> ended)
    : m_clock(clock), m_scheduler(scheduler), m_ended(std::move(ended))
{
}

bool ScrollPhaseSynthesiser::event()
{
    const Duration now = m_clock.uptime();
    const bool begins = !m_lastEvent || now - *m_lastEvent >= quietBeforeBegin;
    m_lastEvent = now;
    m_endTimer = m_scheduler.after(quietBeforeEnd, [this] {
        m_endTimer.cancel();
        m_ended();
    });
    return begins;
}

} // namespace korvel
