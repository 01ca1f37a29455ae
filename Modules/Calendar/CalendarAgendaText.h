#pragma once
// The texts, date texts, row flags and colours the agenda views show. Pure functions.

#include "Core/ReferenceDate.h"
#include "Modules/Calendar/CalendarAgenda.h"
#include "Modules/Calendar/CalendarConnectionState.h"
#include "Platform/Calendar/CalendarEvent.h"

#include <QColor>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <vector>

namespace korvel {

// `date` by a date-format template ("EEEE", "MMMMd", "EEEEE", "d", "EEEEMMMMdyyyy"), with the
// order, separators and padding of `locale`.
QString formatted(ReferenceDate date, const QString& dateTemplate, const QLocale& locale = QLocale(),
                  const QTimeZone& zone = QTimeZone::systemTimeZone());
// The time of `date` in the locale's short time style ("9:30 AM").
QString shortTime(ReferenceDate date, const QLocale& locale = QLocale(),
                  const QTimeZone& zone = QTimeZone::systemTimeZone());
bool isSameDay(ReferenceDate a, ReferenceDate b, const QTimeZone& zone);

// The featured card's small capital label: "ALL DAY", "FIRST UP", "ON THIS DAY",
// "HAPPENING NOW" or "NEXT UP".
QString featuredLabel(const CalendarEvent& event, ReferenceDate selectedDate, ReferenceDate now,
                      const QTimeZone& zone);
// The calendar's title, or "Calendar". The texts of an event are cut as views draw them
// (`drawnText`).
QString calendarTitle(const CalendarEvent& event);
// The event's title, or "Untitled event".
QString eventTitle(const CalendarEvent& event);
// The event's location; empty when it has none or only white space.
QString eventLocation(const CalendarEvent& event);
// The text trimmed of whitespace and line breaks; empty when absent.
QString trimmedText(const std::optional<QString>& text);
// The calendar's colour, or `fallback` when it names none (or an invalid one).
QColor calendarColor(const CalendarEvent& event, const QColor& fallback);

// The When row of the detail pane: one or two dates, with times or "All day".
QString detailDate(const CalendarEvent& event, const QLocale& locale = QLocale(),
                   const QTimeZone& zone = QTimeZone::systemTimeZone());

// The timeline header's count: "%n events".
QString eventsCountText(int count);

struct TimelineRowFlags {
    bool first = false;
    bool last = false;
    bool started = false;
    bool ended = false;

    bool showsProgress() const { return started && !ended; }
    bool isPast() const { return ended; }
    bool operator==(const TimelineRowFlags&) const = default;
};

// The flags of every row of `agenda.scheduleEvents`, in order.
std::vector<TimelineRowFlags> timelineRowFlags(const CalendarAgenda& agenda, ReferenceDate now);

// The colours of a timeline row, from its flags, the module accent and the event's calendar.
struct TimelineRowColors {
    QColor time;
    QColor line;
    QColor dot;
    QColor title;
    QColor detail;

    bool operator==(const TimelineRowColors&) const = default;
};
TimelineRowColors timelineRowColors(const TimelineRowFlags& flags, const CalendarEvent& event, const QColor& accent);

// How often a row's series repeats: "Every 15 minutes" when its starts are evenly apart, else
// "40 times" ("At least 5000 times" where the calendar gave no more).
QString repetitionText(const CalendarRepetition& repetition);
// The second line of a timeline row: the calendar of an all-day event, else the duration (how
// often it repeats, for a row of many occurrences), followed by " · In progress" while it runs.
QString timelineDetail(const CalendarEvent& event, bool showsProgress, const CalendarRepetition& repetition = {});

// The connection prompt by state.
QString connectionExplanation(const CalendarConnectionState& state);
QString connectionButtonTitle(const CalendarConnectionState& state);

// The empty day's sentence: "No more events today." or "No events on <MMMMd>.".
QString emptyDaySentence(bool isFinishedToday, ReferenceDate selectedDate, const QLocale& locale = QLocale(),
                         const QTimeZone& zone = QTimeZone::systemTimeZone());

} // namespace korvel
