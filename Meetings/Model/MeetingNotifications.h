#pragma once
// The names of the meeting notifications posted through the NotificationCenter.

#include <QString>

namespace korvel {

// Opens the meeting search window; no object.
inline const QString kSearchMeetingsNotification = QStringLiteral("KorvelSearchMeetings");
// Opens a meeting; the object is the meeting's id (QUuid).
inline const QString kOpenMeetingNotification = QStringLiteral("KorvelOpenMeeting");
// Opens the meeting of an action item; the object is its MeetingActionReminderLink.
inline const QString kOpenMeetingActionNotification = QStringLiteral("KorvelOpenMeetingAction");

} // namespace korvel
