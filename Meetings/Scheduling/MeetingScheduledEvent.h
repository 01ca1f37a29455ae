#pragma once
// One calendar occurrence as scheduled recording plans it.

#include "Meetings/Model/MeetingEventContext.h"

namespace korvel {

struct MeetingScheduledEvent {
    MeetingEventContext context;
    ReferenceDate startsAt;
    ReferenceDate endsAt;
    bool hasConferenceLink = false;
    bool hasAttendees = false;

    // It can be tied to recordings and overrides: an occurrence start and an identifier.
    bool hasIdentity() const
    {
        return context.occurrenceStart && (context.calendarItemIdentifier || context.externalIdentifier);
    }

    bool operator==(const MeetingScheduledEvent&) const = default;
};

} // namespace korvel
