/*
 * Claims a drag once it runs more left than up or down, fixes the pin state to aim for, passes on
 * the stretch, and ends through one shared path on release or cancel.
 */
#include "App/Rail/RailPullGesture.h"

#include "App/Rail/KorvelViewRules.h"

#include <cmath>

namespace korvel {

void RailPullGesture::change(double dx, double dy, double startY)
{
    if (!m_targetPinned) {
        if (!(-dx > std::abs(dy)) || !m_hooks.beginPinPull())
            return;
        m_targetPinned = !m_hooks.isPinned();
    }
    m_hooks.updatePull(-dx, startY);
    const bool reached = dx <= railview::pullCommit;
    if (reached && !m_thresholdReached && m_hooks.thresholdHaptic)
        m_hooks.thresholdHaptic();
    m_thresholdReached = reached;
}

void RailPullGesture::end(double dx)
{
    finish(dx <= railview::pullCommit);
}

void RailPullGesture::cancel()
{
    finish(false);
}

void RailPullGesture::finish(bool committed)
{
    if (!m_targetPinned)
        return;
    const bool target = *m_targetPinned;
    // Cleared before releasePull, so the completion relies only on its captured copies and a new
    // pull can start before it runs.
    m_targetPinned.reset();
    m_thresholdReached = false;
    auto finishPinPull = m_hooks.finishPinPull;
    m_hooks.releasePull([finishPinPull, target, committed] {
        finishPinPull(committed ? std::optional<bool>(target) : std::nullopt);
    });
}

} // namespace korvel
