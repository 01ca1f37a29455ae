#pragma once

namespace korvel::updates {

// Set at every launch; true exactly when Korvel ran before on this account.
inline constexpr const char* kHasLaunchedBeforeKey = "korvel.updates.hasLaunchedBefore";

} // namespace korvel::updates
