#pragma once
// The reminders view's meeting hooks, built from a lookup of the meeting action item that
// links to a reminder. Only the model sees both stores, so it supplies them.

#include "Meetings/Model/MeetingReminderLinks.h"
#include "Modules/Reminders/RemindersViewModel.h"

#include <functional>
#include <optional>

Q_DECLARE_METATYPE(korvel::MeetingActionReminderLink)

namespace korvel {

// The action item linked to a reminder identifier, or none.
using LinkedActionLookup = std::function<std::optional<MeetingActionReminderLink>(const QString& reminderID)>;

// Meeting title = the link's meeting title; open notes = posts "KorvelOpenMeetingAction"
// with the link, nothing without one. Both hooks stay unset without a lookup.
RemindersMeetingHooks makeRemindersMeetingHooks(LinkedActionLookup linkedAction);

} // namespace korvel
