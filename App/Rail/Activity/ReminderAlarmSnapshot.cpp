/*
 * Reduces a reminder to the one alarm that comes first, in a single pass over its alarms.
 */
#include "App/Rail/Activity/ReminderAlarmSnapshot.h"

#include "Modules/Reminders/RemindersStore.h"

#include <QCoreApplication>

namespace korvel {

std::optional<ReminderDueSnapshot> reminderAlarmSnapshot(const Reminder& reminder)
{
    if (reminder.isCompleted)
        return std::nullopt;
    const std::optional<ReferenceDate> dueDate = RemindersStore::dueDate(reminder);
    std::optional<ReferenceDate> earliest;
    for (const ReminderAlarm& alarm : reminder.alarms) {
        std::optional<ReferenceDate> date = alarm.absoluteDate;
        // An offset needs a due date to count from; without one the alarm is skipped. Due at
        // 09:00, offsets of -900 and -3600 give 08:45 and 08:00, and 08:00 is kept.
        if (!date && dueDate)
            date = dueDate->addingSeconds(alarm.relativeOffset);
        if (date && (!earliest || *date < *earliest))
            earliest = date;
    }
    if (!earliest)
        return std::nullopt;
    const QString title = reminder.title.isEmpty()
        ? QCoreApplication::translate("korvel::DockActivity", "Reminder", "Fallback title for an untitled reminder")
        : reminder.title;
    return ReminderDueSnapshot{reminder.calendarItemIdentifier, title, *earliest};
}

} // namespace korvel
