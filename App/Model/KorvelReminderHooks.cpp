/*
 * Turns one lookup from reminder to meeting action into two hooks: one returns the title directly,
 * the other hands the link on through the shared notification center.
 */
#include "App/Model/KorvelReminderHooks.h"

#include "Core/NotificationCenter.h"
#include "Meetings/Model/MeetingNotifications.h"

namespace korvel {

RemindersMeetingHooks makeRemindersMeetingHooks(LinkedActionLookup linkedAction)
{
    if (!linkedAction)
        return {};
    RemindersMeetingHooks hooks;
    // Looks the link up on each call, so one added or removed later is noticed.
    hooks.meetingTitleForReminder = [linkedAction](const QString& reminderID) -> std::optional<QString> {
        if (const auto link = linkedAction(reminderID))
            return link->meetingTitle;
        return std::nullopt;
    };
    hooks.openMeetingNotes = [linkedAction](const QString& reminderID) {
        if (const auto link = linkedAction(reminderID))
            NotificationCenter::shared().post(kOpenMeetingActionNotification, QVariant::fromValue(*link));
    };
    return hooks;
}

} // namespace korvel
