#pragma once
// The text that names one occurrence of a calendar event: its identifier (the calendar item
// identifier when it has none), ":", and the start in seconds since 1970 in the shortest
// exact decimal form, with ".0" when whole ("E1:1700000000.0").

#include "Modules/Calendar/CalendarUpcomingEvent.h"

#include <QString>

namespace korvel {

QString calendarOccurrenceKey(const CalendarUpcomingEvent& event);

} // namespace korvel
