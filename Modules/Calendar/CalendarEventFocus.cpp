/*
 * Matches an event to a focus request, testing the exact start first because occurrences of a
 * series can share identifiers.
 */
#include "Modules/Calendar/CalendarEventFocus.h"

namespace korvel {

bool CalendarEventFocus::matches(const CalendarEvent& event) const
{
    if (event.start != start)
        return false;
    if (calendarItemIdentifier && *calendarItemIdentifier == event.itemIdentifier)
        return true;
    return externalIdentifier && event.externalIdentifier && *externalIdentifier == *event.externalIdentifier;
}

} // namespace korvel
