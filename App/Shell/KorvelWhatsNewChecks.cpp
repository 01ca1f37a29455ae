#include "App/Shell/KorvelWhatsNewChecks.h"

namespace korvel {

KorvelWhatsNewChecks::KorvelWhatsNewChecks(std::unique_ptr<KorvelWhatsNewGate> gate, Hooks hooks,
                                           Scheduler& scheduler)
    : m_gate(std::move(gate)), m_hooks(std::move(hooks)), m_scheduler(scheduler)
{
}

bool KorvelWhatsNewChecks::mayEverOpen() const
{
    return m_gate && m_gate->isEligible() && m_gate->hadPriorLaunch() && !m_gate->isSeen();
}

void KorvelWhatsNewChecks::schedule()
{
    m_timer.cancel();
    if (!mayEverOpen() || m_hooks.presenceSuspended() || m_hooks.screenLocked())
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
    const bool quiet = !m_hooks.presenceSuspended() && !m_hooks.screenLocked() && m_hooks.canPresentReminderPeek()
                       && !m_hooks.isPeeking() && !m_hooks.storesAreBusy() && !m_hooks.meetingSearchIsVisible()
                       && !m_hooks.whatsNewIsVisible() && !m_hooks.otherWindowIsVisible();
    if (quiet)
        show();
}

void KorvelWhatsNewChecks::show()
{
    if (!m_hooks.show())
        return;
    if (m_gate && m_gate->isEligible() && !m_gate->isSeen())
        m_gate->markSeen();
    schedule();
}

} // namespace korvel
