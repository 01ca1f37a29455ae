/*
 * Keeps the process-wide answer in one atomic flag, readable from any thread.
 */
#include "Rendering/Presentation/ReducedTransparency.h"

#include "Rendering/Presentation/AccessibilitySettingsNotifier.h"

#include <atomic>

namespace korvel {

namespace {
std::atomic<bool> reducedTransparency{false};
}

bool systemReducesTransparency() { return reducedTransparency.load(std::memory_order_relaxed); }

void setSystemReducesTransparency(bool reduced)
{
    // The new value is stored before the announcement, and an unchanged one announces nothing.
    if (reducedTransparency.exchange(reduced, std::memory_order_relaxed) != reduced)
        AccessibilitySettingsNotifier::shared().announce();
}

} // namespace korvel
