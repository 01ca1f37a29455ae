#pragma once
// What the agenda shows of a day: the featured event, the timeline order and where "now" sits.

#include "Core/ReferenceDate.h"
#include "Platform/Calendar/CalendarEvent.h"

#include <QTimeZone>

#include <optional>
#include <vector>

namespace korvel {

// The occurrences of one series that a schedule row stands for.
struct CalendarRepetition {
    int count = 1;
    // Seconds between their starts when every one is as far from the next; else 0.
    double step = 0;

    bool operator==(const CalendarRepetition&) const = default;
};

// The series a timed occurrence repeats, as the agenda folds it; empty for an all-day event and
// a moved occurrence.
QString calendarSeriesKey(const CalendarEvent& event);

struct CalendarAgenda {
    // A series with more timed occurrences in the day shows as one row: today the occurrence
    // under way or next, else (and on other days) the first.
    static constexpr int kMaxRowsPerSeries = 24;

    // `events` ascending by start; `selectedDate` and `now` are compared by day in `zone`.
    CalendarAgenda(const std::vector<CalendarEvent>& events, ReferenceDate selectedDate, const QTimeZone& zone,
                   ReferenceDate now);

    std::optional<CalendarEvent> featuredEvent;
    // All-day events first, then the timed ones, each in list order.
    std::vector<CalendarEvent> scheduleEvents;
    // For each of `scheduleEvents`, the occurrences it stands for.
    std::vector<CalendarRepetition> repetitions;
    int allDayCount = 0;
    // The index the "now" row goes before (the count: after the last); none when not drawn.
    std::optional<int> nowPosition;
    // Today, with events, all of them timed and ended.
    bool isFinishedToday = false;
};

} // namespace korvel
