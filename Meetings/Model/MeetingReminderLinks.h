#pragma once
// Values that tie an action item of the notes to a reminder. Never stored.

#include "Core/ReferenceDate.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace korvel {

// Names the meeting and action item behind a reminder, to open them from the reminder.
struct MeetingActionReminderLink {
    QUuid meetingID;
    QString actionID;
    QString meetingTitle;
    QString actionText;

    bool operator==(const MeetingActionReminderLink&) const = default;
};

// A reminder being prepared from an action item, before it is saved.
struct MeetingReminderDraft {
    QUuid id = QUuid::createUuid();
    QUuid meetingID;
    QString actionID;
    QString title;
    QString listID;
    std::optional<ReferenceDate> dueDate;
    std::optional<ReferenceDate> alarmDate;
};

} // namespace korvel
