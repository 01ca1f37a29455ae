#pragma once
// What the agenda shows of a day: the featured event, the timeline order and where "now" sits.

#include "Core/ReferenceDate.h"
#include "Platform/Calendar/CalendarEvent.h"

#include <QTimeZone>

#include <optional>
#include <vector>

namespace korvel {

struct CalendarAgenda {
    // `events` ascending by start; `selectedDate` and `now` are compared by day in `zone`.
    CalendarAgenda(const std::vector<CalendarEvent>& events, ReferenceDate selectedDate, const QTimeZone& zone,
                   ReferenceDate now);

    std::optional<CalendarEvent> featuredEvent;
    // All-day events first, then the timed ones, each in list order.
    std::vector<CalendarEvent> scheduleEvents;
    int allDayCount = 0;
    // The index the "now" row goes before (the count: after the last); none when not drawn.
    std::optional<int> nowPosition;
    // Today, with events, all of them timed and ended.
    bool isFinishedToday = false;
};

} // namespace korvel
