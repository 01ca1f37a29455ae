/*
 * Runs a repeating check that opens the window through the surroundings and then marks the version
 * seen in the gate. schedule() owns the timer's start, update() decides at each tick, and show()
 * opens the window and reschedules.
 */
#include "App/Shell/KorvelWhatsNewChecks.h"

namespace korvel {

KorvelWhatsNewChecks::KorvelWhatsNewChecks(std::unique_ptr<KorvelWhatsNewGate> gate, Surroundings& surroundings,
                                           Scheduler& scheduler)
    : m_gate(std::move(gate)), m_surroundings(surroundings), m_scheduler(scheduler)
{
}

bool KorvelWhatsNewChecks::mayEverOpen() const
{
    return m_gate && m_gate->isEligible() && m_gate->hadPriorLaunch() && !m_gate->isSeen();
}

void KorvelWhatsNewChecks::schedule()
{
    // Cancelled before the test, so an early return leaves no timer running.
    m_timer.cancel();
    if (!mayEverOpen() || m_surroundings.presenceSuspended() || m_surroundings.screenLocked())
        return;
    // The handle is owned here, so the timer never outlives this object.
    m_timer = m_scheduler.every(kCheckInterval, [this] { update(); });
}

void KorvelWhatsNewChecks::update()
{
    if (!mayEverOpen()) {
        m_timer.cancel();
        return;
    }
    const Surroundings& around = m_surroundings;
    // A busy moment only skips this tick; the timer keeps running for the next one.
    const bool quiet = !around.presenceSuspended() && !around.screenLocked() && around.canPresentReminderPeek()
                       && !around.isPeeking() && !around.storesAreBusy() && !around.meetingSearchIsVisible()
                       && !around.whatsNewIsVisible() && !around.otherWindowIsVisible();
    if (quiet)
        show();
}

void KorvelWhatsNewChecks::show()
{
    if (!m_surroundings.showWhatsNew())
        return;
    // Marked before schedule(), which asks isSeen() again to decide whether checks restart.
    if (m_gate && m_gate->isEligible() && !m_gate->isSeen())
        m_gate->markSeen();
    schedule();
}

} // namespace korvel
