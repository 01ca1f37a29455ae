#pragma once
// An event the agenda is asked to show: its identifiers and the start of the occurrence.

#include "Core/ReferenceDate.h"

#include <QString>

#include <optional>

namespace korvel {

struct CalendarEventFocus {
    std::optional<QString> calendarItemIdentifier;
    std::optional<QString> externalIdentifier;
    ReferenceDate start;

    bool operator==(const CalendarEventFocus&) const = default;
};

} // namespace korvel
