#include "Modules/Calendar/CalendarAgenda.h"

namespace korvel {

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
    for (const CalendarEvent& event : events) {
        if (!event.isAllDay) {
            scheduleEvents.push_back(event);
            hasTimed = true;
        }
    }
    if (!today) {
        if (!events.empty())
            featuredEvent = events.front();
        return;
    }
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
