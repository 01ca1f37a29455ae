#pragma once
// The names of the reminders notifications posted through the NotificationCenter.

#include <QString>

namespace korvel {

// Turns the reminders module on; no object.
inline const QString kShowRemindersNotification = QStringLiteral("KorvelShowReminders");

} // namespace korvel
