#pragma once
// Writes vdir calendar folders of .ics items for the calendar tests.

#include "Core/ReferenceDate.h"
#include "tests/support/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QTimeZone>

namespace korvel::test {

inline const QTimeZone& berlin()
{
    static const QTimeZone zone("Europe/Berlin");
    return zone;
}

// A local time in Berlin as a reference date.
inline ReferenceDate berlinTime(int year, int month, int day, int hour = 0, int minute = 0)
{
    return ReferenceDate::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute), berlin()));
}

// A UTC time as a reference date.
inline ReferenceDate utcTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return ReferenceDate::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc()));
}

inline void writeCalendar(const QString& root, const QString& calendar, const QString& title = {},
                          const QString& color = {})
{
    QDir().mkpath(root + u'/' + calendar);
    if (!title.isEmpty())
        writeFile(root + u'/' + calendar + QStringLiteral("/displayname"), title.toUtf8());
    if (!color.isEmpty())
        writeFile(root + u'/' + calendar + QStringLiteral("/color"), color.toUtf8() + "\n");
}

// A VTODO block with `lines` (each ending in a newline) after its UID and stamp.
inline QByteArray todo(const QByteArray& uid, const QByteArray& lines)
{
    return "BEGIN:VTODO\nUID:" + uid + "\nDTSTAMP:20260101T000000Z\n" + lines + "END:VTODO\n";
}

// Writes `components` (one or more VEVENT blocks, VTIMEZONEs) as one item.
inline void writeItem(const QString& root, const QString& calendar, const QString& name, const QByteArray& components)
{
    QDir().mkpath(root + u'/' + calendar);
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Korvel tests//EN\r\n" + components
                      + "END:VCALENDAR\r\n";
    text.replace("\r\n", "\n").replace("\n", "\r\n");
    writeFile(root + u'/' + calendar + u'/' + name, text);
}

inline QByteArray event(const QByteArray& uid, const QByteArray& summary, const QByteArray& lines)
{
    return "BEGIN:VEVENT\nUID:" + uid + "\nDTSTAMP:20260101T000000Z\nSUMMARY:" + summary + "\n" + lines
           + "END:VEVENT\n";
}

// The shared fixture: the calendar "work" ("Work", #3366FF) with a weekly series (an EXDATE
// and a moved override) across the change to summer time, an event in New York's zone, a
// floating event, a three-day all-day event, cancelled and declined events with a room, and
// the calendar "noise" with a broken item, temporary and hidden files and unbounded rules.
inline void writeCalendarFixture(const QString& root)
{
    writeCalendar(root, QStringLiteral("work"), QStringLiteral("Work\n"), QStringLiteral("#3366ff"));
    writeItem(root, QStringLiteral("work"), QStringLiteral("weekly.ics"),
              event("weekly-1", "Team sync",
                    "DTSTART;TZID=Europe/Berlin:20260302T090000\nDTEND;TZID=Europe/Berlin:20260302T093000\n"
                    "RRULE:FREQ=WEEKLY;BYDAY=MO\nEXDATE;TZID=Europe/Berlin:20260316T090000\n"
                    "LOCATION:https://example.zoom.us/j/123\n")
                  + event("weekly-1", "Team sync (moved)",
                          "RECURRENCE-ID;TZID=Europe/Berlin:20260309T090000\n"
                          "DTSTART;TZID=Europe/Berlin:20260310T140000\nDTEND;TZID=Europe/Berlin:20260310T150000\n"));
    writeItem(root, QStringLiteral("work"), QStringLiteral("newyork.ics"),
              event("ny-1", "New York call",
                    "DTSTART;TZID=America/New_York:20260309T100000\nDURATION:PT45M\n"));
    writeItem(root, QStringLiteral("work"), QStringLiteral("floating.ics"),
              event("float-1", "Lunch", "DTSTART:20260310T120000\nDTEND:20260310T130000\n"));
    writeItem(root, QStringLiteral("work"), QStringLiteral("allday.ics"),
              event("allday-1", "Conference",
                    "DTSTART;VALUE=DATE:20260311\nDTEND;VALUE=DATE:20260314\n"));
    writeItem(root, QStringLiteral("work"), QStringLiteral("cancelled.ics"),
              event("cancelled-1", "Cancelled review",
                    "DTSTART:20260310T150000Z\nDTEND:20260310T160000Z\nSTATUS:CANCELLED\n"));
    writeItem(root, QStringLiteral("work"), QStringLiteral("declined.ics"),
              event("declined-1", "Declined planning",
                    "DTSTART:20260310T160000Z\nDTEND:20260310T170000Z\n"
                    "ORGANIZER;CN=Boss:mailto:boss@example.org\n"
                    "ATTENDEE;CN=Me;PARTSTAT=DECLINED:mailto:Me@Example.org\n"
                    "ATTENDEE;CN=Room 4;CUTYPE=ROOM;PARTSTAT=ACCEPTED:mailto:room4@example.org\n"));

    writeCalendar(root, QStringLiteral("noise"));
    writeItem(root, QStringLiteral("noise"), QStringLiteral("minutely.ics"),
              event("minutely-1", "Every minute", "DTSTART:20200101T000000Z\nRRULE:FREQ=MINUTELY\n"));
    writeItem(root, QStringLiteral("noise"), QStringLiteral("counted.ics"),
              event("counted-1", "Counted minutes",
                    "DTSTART:20200101T000000Z\nRRULE:FREQ=MINUTELY;COUNT=100000000\n"));
    writeFile(root + QStringLiteral("/noise/broken.ics"), "BEGIN:VCALENDAR\r\nthis is not a calendar\r\n");
    writeItem(root, QStringLiteral("noise"), QStringLiteral("draft.ics.tmp"),
              event("tmp-1", "Temporary", "DTSTART:20260310T100000Z\n"));
    writeItem(root, QStringLiteral("noise"), QStringLiteral(".hidden.ics"),
              event("hidden-1", "Hidden", "DTSTART:20260310T100000Z\n"));
}

} // namespace korvel::test
