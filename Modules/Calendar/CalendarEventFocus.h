#pragma once
// An event the agenda is asked to show: its identifiers and the start of the occurrence.

#include "Core/ReferenceDate.h"
#include "Platform/Calendar/CalendarEvent.h"

#include <QString>

#include <optional>

namespace korvel {

struct CalendarEventFocus {
    std::optional<QString> calendarItemIdentifier;
    std::optional<QString> externalIdentifier;
    ReferenceDate start;

    // The event is the wanted occurrence: its start is exactly `start`, and the item
    // identifier matches, else the external identifier does.
    bool matches(const CalendarEvent& event) const;

    bool operator==(const CalendarEventFocus&) const = default;
};

} // namespace korvel
