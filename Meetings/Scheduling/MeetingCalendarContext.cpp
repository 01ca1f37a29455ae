/*
 * Condenses a calendar event into the context a meeting keeps. One pass over the attendees skips
 * rooms and resources, resolves a name for each person and fills the attendee list, the current
 * user and the declined list from it. A person for whom participantName finds no name is left out
 * of both lists.
 */
#include "Meetings/Scheduling/MeetingCalendarContext.h"

#include <cctype>

namespace korvel {

namespace {

bool isPerson(const CalendarParticipant& participant)
{
    return participant.type != ParticipantType::room && participant.type != ParticipantType::resource;
}

// The trimmed display name, else the address of a mailto URL with its escapes decoded
// (the text as written when an escape is broken); nullopt when neither gives a name.
std::optional<QString> participantName(const CalendarParticipant& participant)
{
    if (participant.name) {
        const QString trimmed = participant.name->trimmed();
        if (!trimmed.isEmpty())
            return trimmed;
    }
    static const QString scheme = QStringLiteral("mailto:");
    if (!participant.url.startsWith(scheme, Qt::CaseSensitive))
        return std::nullopt;
    const QString encoded = participant.url.mid(scheme.size());
    QString address = encoded;
    const QByteArray bytes = encoded.toUtf8();
    bool valid = true;
    // Each percent sign needs two hex digits after it: "a%2Bb" passes and becomes "a+b", while
    // "a%2" fails and is kept as written. The cast to uchar is needed because isxdigit is
    // undefined for negative values.
    for (qsizetype i = 0; i < bytes.size() && valid; ++i) {
        if (bytes[i] == '%')
            valid = i + 2 < bytes.size() && std::isxdigit(uchar(bytes[i + 1])) && std::isxdigit(uchar(bytes[i + 2]));
    }
    if (valid) {
        const QByteArray decoded = QByteArray::fromPercentEncoding(bytes);
        const QString text = QString::fromUtf8(decoded);
        if (text.toUtf8() == decoded) // not valid UTF-8 counts as a broken escape
            address = text;
    }
    if (address.isEmpty())
        return std::nullopt;
    return address;
}

} // namespace

MeetingEventContext meetingEventContext(const CalendarEvent& event)
{
    MeetingEventContext context;
    const QString title = event.title.trimmed();
    context.title = title.isEmpty() ? untitledMeetingTitle() : title;
    context.calendarItemIdentifier = event.itemIdentifier;
    context.externalIdentifier = event.externalIdentifier;
    if (!event.calendar.identifier.isEmpty())
        context.calendarIdentifier = event.calendar.identifier;
    // The recurrence date takes precedence over the event's start as the time that identifies the
    // occurrence.
    context.occurrenceStart = event.recurrenceDate.value_or(event.start);

    bool currentUserSeen = false;
    QStringList declined;
    for (const CalendarParticipant& participant : event.attendees) {
        if (!isPerson(participant))
            continue;
        const std::optional<QString> name = participantName(participant);
        if (name && !context.attendees.contains(*name))
            context.attendees.append(*name);
        // The first person flagged as the current user settles the field, even without a name;
        // later flagged entries do not replace it.
        if (participant.isCurrentUser && !currentUserSeen) {
            currentUserSeen = true;
            context.currentUser = name;
        }
        if (name && participant.status == ParticipantStatus::declined)
            declined.append(*name);
    }
    if (!declined.isEmpty())
        context.declinedAttendees = declined;
    return context;
}

} // namespace korvel
