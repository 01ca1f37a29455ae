/*
 * Works out a day's agenda once, in the constructor. All-day events are placed first, then
 * frequent series are folded to one occurrence each, and the remaining timed events follow. The
 * featured event and the "now" position are then derived, the latter as an index into the finished
 * schedule.
 */
#include "Modules/Calendar/CalendarAgenda.h"

#include <QHash>

namespace korvel {

QString calendarSeriesKey(const CalendarEvent& event)
{
    if (event.isAllDay || event.recurrenceDate)
        return {};
    // The line break keeps "a" with "bc" apart from "ab" with "c", and makes the key non-empty
    // even without identifiers, so an empty key can only mean "do not fold".
    return event.itemIdentifier + u'\n' + event.externalIdentifier.value_or(QString());
}

CalendarAgenda::CalendarAgenda(const std::vector<CalendarEvent>& events, ReferenceDate selectedDate,
                               const QTimeZone& zone, ReferenceDate now)
{
    const bool today = selectedDate.toDateTime().toTimeZone(zone).date() == now.toDateTime().toTimeZone(zone).date();
    bool hasTimed = false;
    for (const CalendarEvent& event : events) {
        if (event.isAllDay) {
            scheduleEvents.push_back(event);
            ++allDayCount;
        }
    }
    // Default entries for the all-day events keep this list index for index with scheduleEvents.
    repetitions.assign(scheduleEvents.size(), {});
    // Series repeating more often than the schedule shows rows for, by their occurrences' indices.
    QHash<QString, std::vector<std::size_t>> series;
    for (std::size_t index = 0; index < events.size(); ++index) {
        const QString key = calendarSeriesKey(events[index]);
        if (!key.isEmpty())
            series[key].push_back(index);
    }
    std::vector<bool> folded(events.size(), false);
    std::vector<CalendarRepetition> repetitionOf(events.size());
    for (const std::vector<std::size_t>& occurrences : std::as_const(series)) {
        // A series of 24 keeps its rows; one of 25 folds.
        if (int(occurrences.size()) <= kMaxRowsPerSeries)
            continue;
        std::size_t kept = occurrences.front();
        if (today) {
            for (const std::size_t index : occurrences) {
                if (now < events[index].end) {
                    kept = index;
                    break;
                }
            }
        }
        // The series has over 24 entries here, so the second exists. Starts at 9:00, 9:30 and
        // 10:00 give a step of 1800; a single differing gap sets it to 0.
        CalendarRepetition repetition{int(occurrences.size()),
                                      events[occurrences[1]].start.secondsSince(events[occurrences[0]].start)};
        for (std::size_t at = 1; at < occurrences.size() && repetition.step > 0; ++at) {
            if (events[occurrences[at]].start.secondsSince(events[occurrences[at - 1]].start) != repetition.step)
                repetition.step = 0;
        }
        for (const std::size_t index : occurrences)
            folded[index] = index != kept;
        repetitionOf[kept] = repetition;
    }
    // Walks the events, not the hash, whose order is arbitrary, so the rows stay in start order.
    for (std::size_t index = 0; index < events.size(); ++index) {
        const CalendarEvent& event = events[index];
        if (event.isAllDay || folded[index])
            continue;
        scheduleEvents.push_back(event);
        repetitions.push_back(repetitionOf[index]);
        hasTimed = true;
    }
    if (!today) {
        if (!events.empty())
            featuredEvent = events.front();
        return;
    }
    // Folding cannot hide the event found here: a folded series keeps its first unfinished
    // occurrence today.
    for (const CalendarEvent& event : events) {
        if (!event.isAllDay && now < event.end) {
            featuredEvent = event;
            break;
        }
    }
    if (!featuredEvent) {
        for (const CalendarEvent& event : events) {
            if (event.isAllDay) {
                featuredEvent = event;
                break;
            }
        }
    }
    if (hasTimed) {
        // Starts out as "after the last row". With one all-day event, timed ones at 9:00 and 11:00
        // and now at 10:00, the search stops at index 2. An event starting exactly now stays above
        // the row.
        nowPosition = int(scheduleEvents.size());
        for (int index = allDayCount; index < int(scheduleEvents.size()); ++index) {
            if (now < scheduleEvents[index].start) {
                nowPosition = index;
                break;
            }
        }
    }
    isFinishedToday = !events.empty() && !featuredEvent;
}

} // namespace korvel
