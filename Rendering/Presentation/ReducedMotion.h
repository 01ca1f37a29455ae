#pragma once
// The "reduce motion" accessibility setting. It is queried at every use and never cached.
//
// Linux desktops expose no common setting for it, so the process-wide provider is
// settable: it answers "not reduced" until the application sets it (for example from
// its own preferences or a desktop setting it reads). Objects take a ReducedMotionQuery
// so tests can answer for themselves.

#include <functional>

namespace korvel {

using ReducedMotionQuery = std::function<bool()>;

// The process-wide answer; false unless set.
bool systemReducesMotion();
void setSystemReducesMotion(bool reduced);

// A query reading the process-wide answer at each call.
ReducedMotionQuery systemReducedMotionQuery();

} // namespace korvel
