#pragma once
// The next event the agenda counts down to: its identifiers and the start of the occurrence.

#include "Core/ReferenceDate.h"

#include <QString>

#include <optional>

namespace korvel {

struct CalendarUpcomingEvent {
    // The event's own identifier; absent for an event the calendar gave none.
    std::optional<QString> eventIdentifier;
    QString calendarItemIdentifier;
    ReferenceDate start;

    bool operator==(const CalendarUpcomingEvent&) const = default;
};

} // namespace korvel
