#pragma once
// One incomplete reminder as the reminders store publishes it, with its alarms.

#include "Core/ReferenceDate.h"

#include <QString>

#include <optional>
#include <vector>

namespace korvel {

// An alarm rings at an absolute date, or at an offset from the reminder's due date.
struct ReminderAlarm {
    std::optional<ReferenceDate> absoluteDate;
    // Seconds from the due date, negative before it; used when there is no absolute date.
    double relativeOffset = 0;

    bool operator==(const ReminderAlarm&) const = default;
};

struct Reminder {
    QString calendarItemIdentifier;
    // Empty when the reminder has no title.
    QString title;
    bool isCompleted = false;
    // The due date resolved from the reminder's date components; read through RemindersStore::dueDate.
    std::optional<ReferenceDate> dueDate;
    std::vector<ReminderAlarm> alarms;
    // The list's identifier.
    QString calendarIdentifier;
    // False when the item has no title at all, as opposed to an empty one.
    bool hasTitle = true;
    // The due date carries an hour and minute (false: a whole day).
    bool dueHasTime = false;

    bool operator==(const Reminder&) const = default;
};

// One reminder list.
struct ReminderList {
    QString calendarIdentifier;
    QString title;
    bool allowsContentModifications = false;

    bool operator==(const ReminderList&) const = default;
};

} // namespace korvel
