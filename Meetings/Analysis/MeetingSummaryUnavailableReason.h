#pragma once
// Why notes cannot be written, for each state of the local language model.

#include "Meetings/Analysis/MeetingIntelligence.h"

#include <QString>

#include <optional>

namespace korvel {

// Absent exactly when the state is `available`.
std::optional<QString> summaryUnavailableReason(MeetingIntelligence state);

} // namespace korvel
