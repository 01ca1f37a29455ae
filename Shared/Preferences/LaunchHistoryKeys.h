#pragma once
// The settings file's record of earlier launches, which the updater writes and the
// welcome guide and the delegate read.

namespace korvel::launch_history {

// Set at every launch; true exactly when Korvel ran before on this account.
inline constexpr const char* kHasLaunchedBeforeKey = "korvel.updates.hasLaunchedBefore";

} // namespace korvel::launch_history
