#pragma once
// The alarm snapshot of one reminder: its earliest alarm, each alarm at its absolute date or
// else at its offset from the due date. A completed reminder, or one whose alarms give no
// date (also one with a due date but no alarm), has none.

#include "Modules/Reminders/Reminder.h"
#include "App/Rail/Activity/ReminderDueSnapshot.h"

#include <optional>

namespace korvel {

std::optional<ReminderDueSnapshot> reminderAlarmSnapshot(const Reminder& reminder);

} // namespace korvel
