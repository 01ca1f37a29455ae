#pragma once
// Snapshot of the calendar event a meeting belongs to, taken when the recording started.

#include "Core/Json.h"
#include "Core/ReferenceDate.h"

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvel {

struct MeetingEventContext {
    QString title;
    QStringList attendees;
    std::optional<QString> calendarItemIdentifier;
    std::optional<QString> externalIdentifier;
    std::optional<QString> calendarIdentifier;
    std::optional<ReferenceDate> occurrenceStart;
    std::optional<QString> currentUser;
    std::optional<QStringList> declinedAttendees;

    // Whether both contexts denote the same occurrence of the same calendar event:
    // equal occurrence starts, and equal item ids (or else equal external ids) within the
    // same calendar. Titles, attendees and the user are never compared.
    bool matches(const MeetingEventContext& other) const;
    // The attendees who have not declined, in order, duplicates kept.
    QStringList expectedAttendees() const;

    bool operator==(const MeetingEventContext&) const = default;
};

Json toJson(const MeetingEventContext& context);
MeetingEventContext meetingEventContextFromJson(const Json& object);

} // namespace korvel

Q_DECLARE_METATYPE(korvel::MeetingEventContext)
