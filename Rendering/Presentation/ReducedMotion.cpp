#include "Rendering/Presentation/ReducedMotion.h"

#include <atomic>

namespace korvel {

namespace {
std::atomic<bool> reducedMotion{false};
}

bool systemReducesMotion() { return reducedMotion.load(std::memory_order_relaxed); }

void setSystemReducesMotion(bool reduced) { reducedMotion.store(reduced, std::memory_order_relaxed); }

ReducedMotionQuery systemReducedMotionQuery() { return [] { return systemReducesMotion(); }; }

} // namespace korvel
