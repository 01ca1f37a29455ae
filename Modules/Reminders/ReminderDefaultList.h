#pragma once
// The list a new reminder goes to: one rule for the reminders panel and the meeting reminder
// window, both of which read it through RemindersStore::defaultListID.

#include "Modules/Reminders/Reminder.h"

#include <QString>

#include <map>
#include <vector>

namespace korvel {

// `lists` in the order they are shown; `todoCounts` the to-dos each list holds, by identifier.
// The selected list when writable, else the preferred list when writable, else the writable
// list holding the most to-dos, the first in `lists` among equals; empty when none is writable.
QString defaultReminderListID(const std::vector<ReminderList>& lists, const QString& selected, const QString& preferred,
                              const std::map<QString, int>& todoCounts);

} // namespace korvel
