#pragma once
// The snapshot a meeting keeps of the calendar occurrence it belongs to, taken from a
// calendar event.

#include "Meetings/Model/MeetingEventContext.h"
#include "Meetings/Model/MeetingTexts.h"
#include "Platform/Calendar/CalendarEvent.h"

namespace korvel {

// The context of one occurrence: trimmed title (or the fallback), the people among the
// attendees (rooms and resources left out) without duplicates, the three identities, the
// occurrence's own start, the current user and who declined (absent when no one did).
MeetingEventContext meetingEventContext(const CalendarEvent& event);

} // namespace korvel
