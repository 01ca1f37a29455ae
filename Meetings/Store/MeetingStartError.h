#pragma once
// The one way a meeting start fails on its own account.

#include "Core/KorvelError.h"

namespace korvel {

enum class MeetingStartError { noLongerScheduled };

// "This meeting is no longer scheduled to start recording."
QString errorMessage(MeetingStartError error);

using MeetingStartFailure = Failure<MeetingStartError>;

} // namespace korvel
