/*
 * Compares calendar events, filters their attendees and converts them to and from JSON. The two
 * JSON functions mirror each other key by key: title and attendees are written every time and
 * required on reading, while the other fields are written only when set and read as optional. A
 * new field has to be added to both, or it is lost in a round trip.
 */
#include "Meetings/Model/MeetingEventContext.h"

#include "Core/Json.h"

namespace korvel {

bool MeetingEventContext::matches(const MeetingEventContext& other) const
{
    // Both starts must be known, so a context without one does not even match itself.
    if (!occurrenceStart || !other.occurrenceStart || *occurrenceStart != *other.occurrenceStart)
        return false;
    // Two absent calendar identifiers count as equal; one present and one absent do not.
    const bool sameCalendar = calendarIdentifier == other.calendarIdentifier;
    if (calendarItemIdentifier && other.calendarItemIdentifier && *calendarItemIdentifier == *other.calendarItemIdentifier
        && sameCalendar)
        return true;
    // Differing item ids do not settle the matter, since equal external ids in the same calendar
    // still make a match.
    if (externalIdentifier && other.externalIdentifier && *externalIdentifier == *other.externalIdentifier)
        return sameCalendar;
    return false;
}

QStringList MeetingEventContext::expectedAttendees() const
{
    // Without a declined list everyone is expected. Otherwise names are compared exactly,
    // including case.
    if (!declinedAttendees)
        return attendees;
    QStringList out;
    for (const QString& attendee : attendees)
        if (!declinedAttendees->contains(attendee))
            out.append(attendee);
    return out;
}

Json toJson(const MeetingEventContext& context)
{
    Json object = Json::object();
    object["title"] = toStdString(context.title);
    object["attendees"] = json::toJson(context.attendees);
    json::putIfPresent(object, "calendarItemIdentifier", context.calendarItemIdentifier);
    json::putIfPresent(object, "externalIdentifier", context.externalIdentifier);
    json::putIfPresent(object, "calendarIdentifier", context.calendarIdentifier);
    if (context.occurrenceStart)
        object["occurrenceStart"] = toJson(*context.occurrenceStart);
    json::putIfPresent(object, "currentUser", context.currentUser);
    // An empty list still writes the key; only an unset one leaves it out.
    if (context.declinedAttendees)
        object["declinedAttendees"] = json::toJson(*context.declinedAttendees);
    return object;
}

MeetingEventContext meetingEventContextFromJson(const Json& object)
{
    MeetingEventContext context;
    context.title = json::requiredString(object, "title");
    context.attendees = json::requiredStrings(object, "attendees");
    context.calendarItemIdentifier = json::optionalString(object, "calendarItemIdentifier");
    context.externalIdentifier = json::optionalString(object, "externalIdentifier");
    context.calendarIdentifier = json::optionalString(object, "calendarIdentifier");
    if (auto start = json::optionalNumber(object, "occurrenceStart"))
        context.occurrenceStart = ReferenceDate{*start};
    context.currentUser = json::optionalString(object, "currentUser");
    context.declinedAttendees = json::optionalStrings(object, "declinedAttendees");
    return context;
}

} // namespace korvel
