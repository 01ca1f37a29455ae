/*
 * Joins identifier and start time, so repeats of one event at different times get different keys.
 */
#include "App/Rail/Activity/CalendarOccurrenceKey.h"

#include "Core/Json.h"

namespace korvel {

QString calendarOccurrenceKey(const CalendarUpcomingEvent& event)
{
    // Only an absent event identifier falls back; an empty one is kept.
    const QString identifier = event.eventIdentifier.value_or(event.calendarItemIdentifier);
    return identifier + u':' + QString::fromStdString(Json(event.start.unixSeconds()).dump());
}

} // namespace korvel
