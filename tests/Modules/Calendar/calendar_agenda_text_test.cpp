/*
 * Pins down the strings, row flags and colours the calendar agenda shows, with fixed Berlin dates
 * in March 2026. Small builders make events without reading calendar files, and most tests run
 * tables of inputs and expected results through the functions under test. The current time, time
 * zone and locale are passed in as arguments, so results do not hang on the machine's clock or
 * settings. Expected text that contains a narrow no-break space is written with an underscore and
 * converted before the comparison.
 */
#include "Modules/Calendar/CalendarAgendaText.h"
#include "Modules/Calendar/CalendarEventPresentation.h"
#include "Rendering/Design/Tokens/DockColors.h"
#include "tests/Platform/Calendar/CalendarFixture.h"

#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;

namespace {

// Language and territory are both fixed because the expected strings depend on them: the same 9:30
// is "9:30 AM" here and "09:30" in German.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);

// The identifier is built from the title, so "running" becomes "home/running.ics". The calendar
// fields keep their defaults, which the fallback checks further down rely on.
CalendarEvent timed(const char* title, ReferenceDate start, ReferenceDate end)
{
    CalendarEvent event;
    event.itemIdentifier = QStringLiteral("home/%1.ics").arg(QLatin1String(title));
    event.title = QString::fromLatin1(title);
    event.start = start;
    event.end = end;
    return event;
}

// Both ends fall on 10 March 2026 in Berlin wall time, so an event from here cannot cross
// midnight.
CalendarEvent timedOn10(const char* title, int fromHour, int fromMinute, int toHour, int toMinute)
{
    return timed(title, berlinTime(2026, 3, 10, fromHour, fromMinute), berlinTime(2026, 3, 10, toHour, toMinute));
}

// The end is passed on unchanged. Callers usually give the midnight after the last day, so an
// event for the 10th alone ends on the 11th at 00:00.
CalendarEvent allDay(const char* title, ReferenceDate start, ReferenceDate end)
{
    CalendarEvent event = timed(title, start, end);
    event.isAllDay = true;
    return event;
}

// U+202F looks like an ordinary space in source, so expected strings use '_' in its place. Each
// underscore is replaced, which means such a string cannot also hold a real one.
QString nnbsp(QString text) { return text.replace(u'_', QChar(0x202F)); }

} // namespace

TEST(CalendarAgendaText, FeaturedLabelByDayAndTime)
{
    // Now is 10:00, the very minute "exactlyNow" starts, so the table also covers the boundary: an
    // event starting now already counts as happening.
    const ReferenceDate now = berlinTime(2026, 3, 10, 10);
    const ReferenceDate today = berlinTime(2026, 3, 10);
    const CalendarEvent running = timedOn10("running", 9, 30, 11, 0);
    const CalendarEvent exactlyNow = timedOn10("now", 10, 0, 11, 0);
    const CalendarEvent later = timedOn10("later", 14, 0, 15, 0);
    const CalendarEvent holiday = allDay("holiday", today, berlinTime(2026, 3, 11));
    struct Row {
        // A reference, so the events declared above must outlive the table.
        const CalendarEvent& event;
        ReferenceDate selected;
        const char* label;
    };
    // For a timed event the selected day decides first: the 9th lies before today and gives "ON
    // THIS DAY", the 11th lies after it and gives "FIRST UP". The clock matters just when today is
    // selected. An all-day event keeps "ALL DAY" whichever day is selected, even the 12th, which
    // it does not cover.
    const Row rows[] = {
        {later, berlinTime(2026, 3, 9), "ON THIS DAY"},  {later, berlinTime(2026, 3, 11), "FIRST UP"},
        {running, today, "HAPPENING NOW"},               {exactlyNow, today, "HAPPENING NOW"},
        {later, today, "NEXT UP"},                       {holiday, today, "ALL DAY"},
        {holiday, berlinTime(2026, 3, 9), "ALL DAY"},    {holiday, berlinTime(2026, 3, 12), "ALL DAY"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(featuredLabel(row.event, row.selected, now, berlin()), QString::fromLatin1(row.label))
            << row.event.title.toStdString() << " " << row.label;
}

TEST(CalendarAgendaText, RowFlagsAndColoursForTheDaysOfTheTimeline)
{
    const QColor accent = Color::dockMint();
    const QColor faint = QColor::fromRgbF(1, 1, 1, 0.12f);
    const QColor tinted = [&] { QColor c = accent; c.setAlphaF(0.42f); return c; }();
    const ReferenceDate today = berlinTime(2026, 3, 10);
    const CalendarEvent nine = timedOn10("nine", 9, 0, 10, 0);
    const CalendarEvent eleven = timedOn10("eleven", 11, 0, 12, 0);
    const CalendarEvent overlap = timedOn10("overlap", 11, 30, 13, 0);
    const CalendarEvent holiday = allDay("holiday", today, berlinTime(2026, 3, 11));
    using F = TimelineRowFlags;
    struct Row {
        const char* name;
        std::vector<CalendarEvent> events;
        ReferenceDate selected;
        ReferenceDate now;
        // One entry per event, in the order the agenda lists them.
        std::vector<F> flags; // first, last, started, ended
    };
    // Started and ended are set just when the selected day is today: on the 12th, the finished
    // events of the 10th still have both false. An end equal to now counts as ended, so "nine" is
    // over at 10:00. An all-day row is not marked first, and neither is the timed row after it,
    // but it can be last.
    const std::vector<Row> rows = {
        {"other day", {nine, eleven}, berlinTime(2026, 3, 10), berlinTime(2026, 3, 12, 8),
         {{true, false, false, false}, {false, true, false, false}}},
        {"before the first", {holiday, nine, eleven}, today, berlinTime(2026, 3, 10, 8),
         {{false, false, false, false}, {false, false, false, false}, {false, true, false, false}}},
        {"after the last", {nine, eleven}, today, berlinTime(2026, 3, 10, 20),
         {{true, false, true, true}, {false, false, true, true}}},
        {"one running, end at now ended", {nine, eleven}, today, berlinTime(2026, 3, 10, 10),
         {{true, false, true, true}, {false, true, false, false}}},
        {"two overlapping", {eleven, overlap}, today, berlinTime(2026, 3, 10, 11, 45),
         {{true, false, true, false}, {false, false, true, false}}},
        {"only all-day", {holiday}, today, berlinTime(2026, 3, 10, 10), {{false, true, false, false}}},
        {"single timed, other day", {nine}, berlinTime(2026, 3, 9), berlinTime(2026, 3, 10, 10),
         {{true, true, false, false}}},
    };
    for (const Row& row : rows) {
        // The agenda and the flags get the same moment; two different ones could disagree about
        // which day is today.
        const CalendarAgenda agenda(row.events, row.selected, berlin(), row.now);
        EXPECT_EQ(timelineRowFlags(agenda, row.now), row.flags) << row.name;
    }

    // A copy, so that "nine" stays without a calendar colour for the upcoming row below.
    CalendarEvent blue = nine;
    blue.calendar.color = QStringLiteral("#3366ff");
    const QColor secondary = Color::dockSecondary();
    const QColor secondary85 = [&] { QColor c = secondary; c.setAlphaF(0.85f); return c; }();
    // The same blue as "#3366ff" at 40 % opacity: 0x33 / 255 = 0.2, 0x66 / 255 = 0.4 and 0xff /
    // 255 = 1.
    const QColor blue40 = QColor::fromRgbF(0.2f, 0.4f, 1.0f, 0.4f);
    struct Colours {
        const char* name;
        F flags;
        const CalendarEvent& event;
        TimelineRowColors expected;
    };
    // Once a row has started, the faint white gives way to the tinted accent. Once it has also
    // ended, the calendar blue drops to 40 % opacity and the secondary colour to 85 %.
    const Colours colours[] = {
        {"upcoming", {}, nine, {secondary, faint, secondary, Color::dockText(), secondary}},
        {"running", {false, false, true, false}, blue, {secondary, tinted, QColor(0x33, 0x66, 0xff), Color::dockText(), accent}},
        {"past", {false, false, true, true}, blue, {secondary85, tinted, blue40, secondary, secondary85}},
    };
    // Colours are compared through rgba(), with 8 bits per channel and alpha included. Comparing
    // QColor directly would also see the finer rounding differences between colours built from
    // floats and from hex values.
    for (const Colours& row : colours) {
        const TimelineRowColors got = timelineRowColors(row.flags, row.event, accent);
        EXPECT_EQ(got.time.rgba(), row.expected.time.rgba()) << row.name;
        EXPECT_EQ(got.line.rgba(), row.expected.line.rgba()) << row.name;
        EXPECT_EQ(got.dot.rgba(), row.expected.dot.rgba()) << row.name;
        EXPECT_EQ(got.title.rgba(), row.expected.title.rgba()) << row.name;
        EXPECT_EQ(got.detail.rgba(), row.expected.detail.rgba()) << row.name;
    }
}

TEST(CalendarAgendaText, DetailDateForAllDayAndTimedEvents)
{
    struct Row {
        const char* name;
        CalendarEvent event;
        const char* text; // '_' stands for the narrow no-break space before AM and PM
    };
    // Three ways to end a one-day event (next midnight, 23:59:59, or the start itself) must give
    // the same text. The end is exclusive, so 11 to 14 March reads as Mar 11 to Mar 13. A timed
    // event over midnight names both dates and breaks the line after the dash.
    const Row rows[] = {
        {"one day ending at midnight", allDay("a", berlinTime(2026, 3, 10), berlinTime(2026, 3, 11)),
         "Tuesday, March 10, 2026\nAll day"},
        {"one day ending at 23:59:59",
         allDay("b", berlinTime(2026, 3, 10), berlinTime(2026, 3, 10, 23, 59).addingSeconds(59)),
         "Tuesday, March 10, 2026\nAll day"},
        {"three days", allDay("c", berlinTime(2026, 3, 11), berlinTime(2026, 3, 14)),
         "Mar 11, 2026 – Mar 13, 2026\nAll day"},
        {"end equal to start", allDay("d", berlinTime(2026, 3, 10), berlinTime(2026, 3, 10)),
         "Tuesday, March 10, 2026\nAll day"},
        {"23:00 to 01:00", timed("e", berlinTime(2026, 3, 10, 23), berlinTime(2026, 3, 11, 1)),
         "Mar 10, 2026, 11:00_PM –\nMar 11, 2026, 1:00_AM"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(detailDate(row.event, kEnglish, berlin()), nnbsp(QString::fromUtf8(row.text))) << row.name;

    // The expected text is put together with eventTime(), so this checks the date line and how the
    // two are joined, not the wording of the time.
    const CalendarEvent sameDay = timedOn10("f", 9, 0, 10, 30);
    EXPECT_EQ(detailDate(sameDay, kEnglish, berlin()),
              QStringLiteral("Tuesday, March 10, 2026\n") + eventTime(sameDay, kEnglish, berlin()));
}

TEST(CalendarAgendaText, TemplatesInEnglishAndGerman)
{
    const ReferenceDate date = berlinTime(2026, 3, 4, 9, 30);
    struct Row {
        const char* pattern;
        const char* english;
        const char* german;
    };
    // A pattern names the wanted fields, while the locale decides order and punctuation: "MMMMd"
    // gives "March 4" in English and "4. März" in German.
    const Row rows[] = {
        {"EEEE", "Wednesday", "Mittwoch"},
        {"MMMMd", "March 4", "4. März"},
        {"EEEEE", "W", "M"},
        {"d", "4", "4"},
        {"EEEEMMMMdyyyy", "Wednesday, March 4, 2026", "Mittwoch, 4. März 2026"},
    };
    for (const Row& row : rows) {
        const QString pattern = QString::fromLatin1(row.pattern);
        EXPECT_EQ(formatted(date, pattern, kEnglish, berlin()), QString::fromUtf8(row.english)) << row.pattern;
        EXPECT_EQ(formatted(date, pattern, kGerman, berlin()), QString::fromUtf8(row.german)) << row.pattern;
    }
    EXPECT_EQ(shortTime(date, kEnglish, berlin()), nnbsp(QStringLiteral("9:30_AM")));
    EXPECT_EQ(shortTime(date, kGerman, berlin()), QStringLiteral("09:30"));
}

TEST(CalendarAgendaText, CountsDurationsAndFallbacks)
{
    EXPECT_EQ(eventsCountText(1), QStringLiteral("1 event"));
    EXPECT_EQ(eventsCountText(12), QStringLiteral("12 events"));

    // The empty title and the default calendar lead to the fallback names below. 9:00 to 10:30 is
    // 90 minutes, shown as "1h 30m".
    CalendarEvent event = timedOn10("", 9, 0, 10, 30);
    EXPECT_EQ(timelineDetail(event, false), QStringLiteral("1h 30m"));
    EXPECT_EQ(timelineDetail(event, true), QStringLiteral("1h 30m · In progress"));
    EXPECT_EQ(eventTitle(event), QStringLiteral("Untitled event"));
    EXPECT_EQ(calendarTitle(event), QStringLiteral("Calendar"));
    EXPECT_EQ(calendarColor(event, Qt::red), QColor(Qt::red));
    // An all-day event shows its calendar's name in place of a duration, and the in-progress
    // argument adds nothing to it.
    event.isAllDay = true;
    EXPECT_EQ(timelineDetail(event, true), QStringLiteral("Calendar"));
    event.calendar = {QStringLiteral("work"), QStringLiteral("Work"), QStringLiteral("#3366ff")};
    EXPECT_EQ(timelineDetail(event, false), QStringLiteral("Work"));
    EXPECT_EQ(calendarColor(event, Qt::red), QColor(0x33, 0x66, 0xff));
    // A colour string that cannot be parsed is treated like a missing one: the caller's fallback
    // is used.
    event.calendar.color = QStringLiteral("not a colour");
    EXPECT_EQ(calendarColor(event, Qt::red), QColor(Qt::red));

    // Qt compares a null and an empty QString as equal, so these checks accept either for blank or
    // absent text.
    EXPECT_EQ(trimmedText(QStringLiteral(" \n\t ")), QString());
    EXPECT_EQ(trimmedText(QStringLiteral("  Room 4 \n")), QStringLiteral("Room 4"));
    EXPECT_EQ(trimmedText(std::nullopt), QString());
}

TEST(CalendarAgendaText, ConnectionPromptPerStateAndEmptyDay)
{
    using Case = CalendarConnectionState::Case;
    const QString about = QStringLiteral("See your calendar events here without changing them.");
    struct Row {
        CalendarConnectionState state;
        QString explanation;
        QString button;
    };
    // Disconnected and connecting share one explanation and differ in the button. A failure shows
    // its own message word for word.
    const Row rows[] = {
        {CalendarConnectionState::of(Case::disconnected), about, QStringLiteral("Connect Calendar")},
        {CalendarConnectionState::of(Case::connecting), about, QStringLiteral("Connecting…")},
        {CalendarConnectionState::of(Case::denied),
         QStringLiteral("Allow Calendar access in system settings to see your events here."),
         QStringLiteral("Open Settings")},
        {CalendarConnectionState::failed(QStringLiteral("The folder is gone.")), QStringLiteral("The folder is gone."),
         QStringLiteral("Try Again")},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(connectionExplanation(row.state), row.explanation) << int(row.state.value);
        EXPECT_EQ(connectionButtonTitle(row.state), row.button) << int(row.state.value);
    }

    // The same date goes into both calls: the first argument alone selects the wording for today,
    // which leaves the date out.
    const ReferenceDate day = berlinTime(2026, 3, 4);
    EXPECT_EQ(emptyDaySentence(true, day, kEnglish, berlin()), QStringLiteral("No more events today."));
    EXPECT_EQ(emptyDaySentence(false, day, kEnglish, berlin()), QStringLiteral("No events on March 4."));
}
