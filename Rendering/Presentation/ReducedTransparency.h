#pragma once
// The "reduce transparency" accessibility setting. Linux desktops expose none, so like
// ReducedMotion the process-wide answer is settable: "not reduced" until the application
// sets it from its preferences. It is queried at every use and never cached.

namespace korvel {

// The process-wide answer; false unless set.
bool systemReducesTransparency();
void setSystemReducesTransparency(bool reduced);

} // namespace korvel
