/*
 * Turns calendar events, the selected day and the current time into the strings, row flags and
 * colours the agenda draws. Locale, zone and `now` come in as arguments, and nothing is kept
 * between calls. Day comparisons go through `isSameDay`, so their outcome depends on the zone
 * passed. For a timeline row the flags come first: `timelineRowColors` picks colours from them,
 * and their `showsProgress` corresponds to the argument of `timelineDetail`.
 */
#include "Modules/Calendar/CalendarAgendaText.h"

#include "Core/Locale/DateFormatting.h"
#include "Core/Text/DrawnText.h"
#include "Modules/Calendar/CalendarEventPresentation.h"
#include "Platform/Calendar/CalendarSource.h"
#include "Rendering/Design/Tokens/DockColors.h"

#include <QCoreApplication>

namespace korvel {

namespace {

// The count of -1 means no plural handling; a text with "%n" needs a real count to have the number
// filled in.
QString tr(const char* text, const char* comment = nullptr, int count = -1)
{
    return QCoreApplication::translate("CalendarModuleView", text, comment, count);
}

// The zone decides the day: 23:30 UTC already falls on the next date in a zone one hour ahead.
QDate dayOf(ReferenceDate date, const QTimeZone& zone) { return date.toDateTime().toTimeZone(zone).date(); }

// Scales the alpha the colour already has instead of replacing it, so 0.5 faded by 0.4 gives 0.2.
QColor faded(QColor color, double opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

} // namespace

QString formatted(ReferenceDate date, const QString& dateTemplate, const QLocale& locale, const QTimeZone& zone)
{
    return formatDate(date, dateTemplate, locale, zone);
}

QString shortTime(ReferenceDate date, const QLocale& locale, const QTimeZone& zone)
{
    return formatDate(date, DateStyle::none, DateStyle::shortStyle, locale, zone);
}

bool isSameDay(ReferenceDate a, ReferenceDate b, const QTimeZone& zone) { return dayOf(a, zone) == dayOf(b, zone); }

QString featuredLabel(const CalendarEvent& event, ReferenceDate selectedDate, ReferenceDate now,
                      const QTimeZone& zone)
{
    // Tested before any date, so an all-day event gets this label on past, present and future days
    // alike.
    if (event.isAllDay)
        return tr("ALL DAY");
    if (!isSameDay(selectedDate, now, zone)) {
        // With the same day ruled out above, comparing the two instants is enough to tell a future
        // day from a past one.
        if (selectedDate > now)
            return tr("FIRST UP", "Label for the first event of a future day");
        return tr("ON THIS DAY", "Label for the first event of a past day");
    }
    // Only the start is compared, so the label relies on being given an event that has not ended
    // yet.
    return event.start <= now ? tr("HAPPENING NOW") : tr("NEXT UP");
}

QString calendarTitle(const CalendarEvent& event)
{
    // The generic name needs both fields empty; a calendar with only an identifier is shown by
    // that identifier.
    if (event.calendar.identifier.isEmpty() && event.calendar.title.isEmpty())
        return tr("Calendar", "Fallback name for an event's calendar");
    return drawnText(event.calendar.title.isEmpty() ? event.calendar.identifier : event.calendar.title);
}

QString eventTitle(const CalendarEvent& event)
{
    return event.title.isEmpty() ? tr("Untitled event") : drawnText(event.title);
}

QString eventLocation(const CalendarEvent& event)
{
    // An absent location trims to an empty string, so the dereference is reached only when there
    // is a value.
    return trimmedText(event.location).isEmpty() ? QString() : drawnText(*event.location);
}

QString trimmedText(const std::optional<QString>& text) { return text ? text->trimmed() : QString(); }

QColor calendarColor(const CalendarEvent& event, const QColor& fallback)
{
    const QColor color(event.calendar.color);
    return event.calendar.color.isEmpty() || !color.isValid() ? fallback : color;
}

QString detailDate(const CalendarEvent& event, const QLocale& locale, const QTimeZone& zone)
{
    const auto date = [&](ReferenceDate when, DateStyle style, DateStyle time = DateStyle::none) {
        return formatDate(when, style, time, locale, zone);
    };
    if (event.isAllDay) {
        // An all-day end is treated as exclusive, so one second is taken off to reach the last day
        // covered: 3 May 00:00 to 5 May 00:00 shows 3 to 4 May. The maximum keeps an event of zero
        // length from ending before its start.
        const ReferenceDate last = std::max(event.start, event.end.addingSeconds(-1));
        const QString days = isSameDay(event.start, last, zone)
                                 ? date(event.start, DateStyle::fullStyle)
                                 : date(event.start, DateStyle::mediumStyle) + QStringLiteral(" – ")
                                       + date(last, DateStyle::mediumStyle);
        return days + u'\n' + tr("All day");
    }
    // The end of a timed event is not shifted, so one that stops exactly at midnight takes the
    // form with two dates below.
    if (isSameDay(event.start, event.end, zone))
        return date(event.start, DateStyle::fullStyle) + u'\n' + eventTime(event, locale, zone);
    return date(event.start, DateStyle::mediumStyle, DateStyle::shortStyle) + QStringLiteral(" –\n")
           + date(event.end, DateStyle::mediumStyle, DateStyle::shortStyle);
}

QString eventsCountText(int count)
{
    // Without a loaded translation "%n" takes no plural form, so the singular is its own text.
    return count == 1 ? tr("1 event") : tr("%n events", nullptr, count);
}

std::vector<TimelineRowFlags> timelineRowFlags(const CalendarAgenda& agenda, ReferenceDate now)
{
    const int count = int(agenda.scheduleEvents.size());
    std::vector<TimelineRowFlags> rows;
    rows.reserve(agenda.scheduleEvents.size());
    for (int index = 0; index < count; ++index) {
        const CalendarEvent& event = agenda.scheduleEvents[index];
        TimelineRowFlags flags;
        // All-day rows are counted out at the front, so `first` marks the first timed row. A now
        // position directly before that row or after the last one takes the flag away. With two
        // all-day and three timed events, row 2 is first unless the position is 2, and row 4 is
        // last unless it is 5.
        flags.first = index == agenda.allDayCount && agenda.nowPosition != index;
        flags.last = index == count - 1 && agenda.nowPosition != count;
        // Without a now position both flags stay false, so no row is dimmed or marked as in
        // progress, whatever its times.
        if (agenda.nowPosition && !event.isAllDay) {
            flags.started = event.start <= now;
            // An end equal to `now` counts as over: at 11:00 an event from 10:00 to 11:00 is past.
            // Requiring `started` keeps `ended` from being set alone.
            flags.ended = flags.started && event.end <= now;
        }
        rows.push_back(flags);
    }
    return rows;
}

TimelineRowColors timelineRowColors(const TimelineRowFlags& flags, const CalendarEvent& event, const QColor& accent)
{
    TimelineRowColors colors;
    colors.time = flags.isPast() ? faded(Color::dockSecondary(), 0.85) : Color::dockSecondary();
    // `started` stays true after the end, so past rows keep the accent line while their text and
    // dot fade.
    colors.line = flags.started ? faded(accent, 0.42) : faded(Qt::white, 0.12);
    colors.dot = faded(calendarColor(event, Color::dockSecondary()), flags.isPast() ? 0.4 : 1.0);
    colors.title = flags.isPast() ? Color::dockSecondary() : Color::dockText();
    // Falls back to the time colour, which must therefore be assigned first.
    colors.detail = flags.showsProgress() ? accent : colors.time;
    return colors;
}

QString repetitionText(const CalendarRepetition& repetition)
{
    const auto step = qint64(repetition.step);
    // The cast drops fractions, so comparing back lets only whole seconds through; a step of 900.5
    // or 0 is described by its count instead.
    if (step > 0 && double(step) == repetition.step) {
        // The largest unit that divides the step exactly is used: 7200 gives 2 hours, 5400 gives
        // 90 minutes and 90 stays 90 seconds.
        if (step % 3600 == 0)
            return step == 3600 ? tr("Every hour") : tr("Every %n hours", nullptr, int(step / 3600));
        if (step % 60 == 0)
            return step == 60 ? tr("Every minute") : tr("Every %n minutes", nullptr, int(step / 60));
        return step == 1 ? tr("Every second") : tr("Every %n seconds", nullptr, int(step));
    }
    // A count at the cap may have been cut off there, so it is worded as a lower bound.
    if (repetition.count >= CalendarSource::kMaxOccurrencesPerSeries)
        return tr("At least %n times", nullptr, repetition.count);
    return tr("%n times", nullptr, repetition.count);
}

QString timelineDetail(const CalendarEvent& event, bool showsProgress, const CalendarRepetition& repetition)
{
    // Returns before the progress check, so an all-day row never gets the status suffix.
    if (event.isAllDay)
        return calendarTitle(event);
    const QString duration =
        repetition.count > 1 ? repetitionText(repetition) : eventDuration(event.end.secondsSince(event.start));
    if (!showsProgress)
        return duration;
    return tr("%1 · In progress", "Event duration followed by a status").arg(duration);
}

QString connectionExplanation(const CalendarConnectionState& state)
{
    using Case = CalendarConnectionState::Case;
    // Listing each case without a default lets the compiler warn when a new state is added.
    switch (state.value) {
    case Case::denied:
        return tr("Allow Calendar access in system settings to see your events here.");
    case Case::failed:
        return state.message;
    case Case::disconnected:
    case Case::connecting:
    case Case::connected:
        break;
    }
    return tr("See your calendar events here without changing them.");
}

QString connectionButtonTitle(const CalendarConnectionState& state)
{
    using Case = CalendarConnectionState::Case;
    switch (state.value) {
    case Case::connecting:
        return tr("Connecting…");
    case Case::denied:
        return tr("Open Settings");
    case Case::failed:
        return tr("Try Again");
    case Case::disconnected:
    case Case::connected:
        break;
    }
    return tr("Connect Calendar");
}

QString emptyDaySentence(bool isFinishedToday, ReferenceDate selectedDate, const QLocale& locale,
                         const QTimeZone& zone)
{
    if (isFinishedToday)
        return tr("No more events today.");
    return tr("No events on %1.").arg(formatted(selectedDate, QStringLiteral("MMMMd"), locale, zone));
}

} // namespace korvel
