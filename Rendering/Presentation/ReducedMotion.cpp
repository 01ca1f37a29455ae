/*
 * Keeps the process-wide answer in one atomic flag and hands out queries that read it afresh.
 */
#include "Rendering/Presentation/ReducedMotion.h"

#include "Rendering/Presentation/AccessibilitySettingsNotifier.h"

#include <atomic>

namespace korvel {

namespace {
std::atomic<bool> reducedMotion{false};
}

bool systemReducesMotion() { return reducedMotion.load(std::memory_order_relaxed); }

void setSystemReducesMotion(bool reduced)
{
    // The exchange returns the previous value, so setting the same answer again announces nothing.
    if (reducedMotion.exchange(reduced, std::memory_order_relaxed) != reduced)
        AccessibilitySettingsNotifier::shared().announce();
}

ReducedMotionQuery systemReducedMotionQuery() { return [] { return systemReducesMotion(); }; }

} // namespace korvel
