/*
 * Checks the starts VdirCalendarSource gives for a repeating event against starts worked out in
 * another way. Each table row is written as one item of a calendar folder, the source is asked for
 * a window, and the answer must equal what libical gives when it steps through the rule from its
 * first start. Where that walk would take too many steps, the expected starts come from plain
 * arithmetic instead. A row's index ties the two sides together, since it becomes the title "Rule
 * <index>" by which the answer is picked out again. Windows are half-open: a start at the end is
 * left out.
 */
#include "Platform/Calendar/VdirCalendarSource.h"
#include "tests/Platform/Calendar/CalendarFixture.h"

#include <libical/ical.h>

#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;

namespace {

// The starts of `rule` in [from, to), walked by libical from the first start with no shortcut;
// an empty zone name makes the first start floating, read in Berlin.
std::vector<ReferenceDate> walkedStarts(const char* zoneName, const char* firstStart, const char* rule,
                                        ReferenceDate from, ReferenceDate to)
{
    // A trailing Z in the text makes this a UTC time. Without one it has no zone until the next
    // step gives it one.
    icaltimetype start = icaltime_from_string(firstStart);
    // Null and empty both skip this, for different reasons: a null name comes with a UTC text that
    // already has its zone, while an empty name must stay without one.
    if (zoneName && *zoneName)
        start.zone = icaltimezone_get_builtin_timezone(zoneName);
    // Set for the floating case alone. Berlin matches the zone startsOf passes to the source, so
    // both sides read a floating 09:00 as the same instant.
    icaltimezone* readIn = zoneName && !*zoneName ? icaltimezone_get_builtin_timezone("Europe/Berlin") : nullptr;
    icalrecur_iterator* iterator = icalrecur_iterator_new(icalrecurrencetype_from_string(rule), start);
    std::vector<ReferenceDate> starts;
    // A rule with a COUNT ends here with a null time. One without an end leaves the loop through
    // the break below.
    for (icaltimetype next = icalrecur_iterator_next(iterator); !icaltime_is_null_time(next);
         next = icalrecur_iterator_next(iterator)) {
        // When readIn is null the conversion below takes its zone from this field, so it has to be
        // the zone of the first start.
        next.zone = start.zone;
        const auto at = ReferenceDate::fromUnixSeconds(
            double(icaltime_as_timet_with_zone(next, readIn ? readIn : next.zone)));
        // Without this break a rule with no end would keep the loop going. It relies on the starts
        // coming in ascending order, so nothing after the first one at or past `to` can belong to
        // the window.
        if (at >= to)
            break;
        // Earlier starts are stepped over one by one rather than skipped by calculation. That
        // makes the walk slow for old, fine-grained rules but independent of the arithmetic under
        // test.
        if (at >= from)
            starts.push_back(at);
    }
    // The iterator is owned here. Both ways out of the loop, the null time and the break, pass
    // through this call.
    icalrecur_iterator_free(iterator);
    return starts;
}

// Writes the series "Rule <index>" of `rule` from `firstStart` (in `zone` as walkedStarts reads it).
void writeRule(const QString& root, std::size_t index, const char* zone, const char* firstStart, const char* rule)
{
    const QByteArray number = QByteArray::number(qulonglong(index));
    // UTC and floating starts share the plain form, so only the Z at the end of firstStart tells
    // them apart. For example, 20190107T090000 with Europe/Berlin becomes
    // DTSTART;TZID=Europe/Berlin:20190107T090000.
    const QByteArray start = zone && *zone ? QByteArray("DTSTART;TZID=") + zone + ":" + firstStart
                                           : QByteArray("DTSTART:") + firstStart;
    writeItem(root, QStringLiteral("rules"), QString::fromLatin1("rule" + number + ".ics"),
              event("rule-" + number, "Rule " + number, start + "\nRRULE:" + rule + "\n"));
}

// Writes the rows' rules into a calendar folder under `home` and returns the folder.
template <typename Rows>
QString writeRules(const TemporaryHome& home, const Rows& rows)
{
    // The row type is a template parameter because each test declares its own Row. It needs the
    // fields zone, firstStart and rule. The rows must keep their order afterwards, since the index
    // is what the tests look the series up by.
    const QString root = home.path() + QStringLiteral("/calendars");
    for (std::size_t index = 0; index < rows.size(); ++index)
        writeRule(root, index, rows[index].zone, rows[index].firstStart, rows[index].rule);
    return root;
}

// Keeps the order in which the source returned the events. The callers compare whole vectors, so a
// wrong order, a duplicate or a missing start fails just as a wrong time does.
std::vector<ReferenceDate> startsOf(VdirCalendarSource& source, const QString& title, ReferenceDate from,
                                    ReferenceDate to)
{
    std::vector<ReferenceDate> starts;
    for (const CalendarEvent& event : source.events(from, to, berlin())) {
        if (event.title == title)
            starts.push_back(event.start);
    }
    return starts;
}

} // namespace

TEST(VdirSourceRecurrence, ARuleShowsTheSameOccurrencesInAWindowHoweverLongAgoItBegan)
{
    struct Row {
        const char* zone; // null: the first start is in UTC; empty: floating
        const char* firstStart;
        const char* rule;
        ReferenceDate from;
        ReferenceDate to;
    };
    // Windows around the change to summer time in Berlin on 29 March 2026.
    const ReferenceDate changeDay = berlinTime(2026, 3, 29);
    // Old first starts make a lost rhythm visible. In the second row the window opens at 23:00Z on
    // 28 March, 305097 seconds after the first start; 43585 steps of 7 seconds reach 305095, so
    // the first start shown is 5 seconds into the window. The yearly rule every 3 years from 2001
    // must give 2025, 2028 and 2031. The row for the last Sunday of March asks for 02:30 on 29
    // March 2026, an hour Berlin skips, and takes libical's placement as the answer.
    const std::vector<Row> rows = {
        {nullptr, "20260327T014233Z", "FREQ=SECONDLY", changeDay, changeDay.addingSeconds(600)},
        {nullptr, "20260325T101503Z", "FREQ=SECONDLY;INTERVAL=7", changeDay, changeDay.addingSeconds(900)},
        {nullptr, "20190107T090011Z", "FREQ=MINUTELY;INTERVAL=13", changeDay, changeDay.addingSeconds(86400)},
        {"Europe/Berlin", "20251020T090000", "FREQ=MINUTELY", changeDay, changeDay.addingSeconds(4 * 3600)},
        {"Europe/Berlin", "20190107T090000", "FREQ=HOURLY", changeDay, changeDay.addingSeconds(86400)},
        {"Europe/Berlin", "20260327T090000", "FREQ=MINUTELY;INTERVAL=13", changeDay, changeDay.addingSeconds(86400)},
        {"Europe/Berlin", "20260320T090000", "FREQ=HOURLY;INTERVAL=5", changeDay.addingSeconds(-86400),
         changeDay.addingSeconds(2 * 86400)},
        {"", "20250107T090011", "FREQ=MINUTELY;INTERVAL=13", berlinTime(2026, 3, 20), berlinTime(2026, 3, 21)},
        {nullptr, "20260327T090011Z", "FREQ=MINUTELY;INTERVAL=13;BYHOUR=9,10,23", changeDay,
         changeDay.addingSeconds(86400)},
        {"Europe/Berlin", "20190107T090000", "FREQ=WEEKLY;BYDAY=MO,WE,FR", berlinTime(2026, 3, 20),
         berlinTime(2026, 4, 4)},
        {"Europe/Berlin", "20190107T090000", "FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH", berlinTime(2026, 3, 20),
         berlinTime(2026, 4, 4)},
        {"Europe/Berlin", "20180131T170000", "FREQ=MONTHLY;BYMONTHDAY=-1", berlinTime(2026, 1, 15),
         berlinTime(2026, 5, 15)},
        {"Europe/Berlin", "20180101T073000", "FREQ=DAILY;INTERVAL=3", berlinTime(2026, 3, 20),
         berlinTime(2026, 4, 10)},
        {"Europe/Berlin", "20180115T100000", "FREQ=MONTHLY;INTERVAL=5", berlinTime(2025, 6, 1),
         berlinTime(2027, 6, 1)},
        {nullptr, "20010704T160000Z", "FREQ=YEARLY;INTERVAL=3", utcTime(2025, 1, 1), utcTime(2032, 1, 1)},
        {"Europe/Berlin", "20000326T023000", "FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU", berlinTime(2026, 3, 1),
         berlinTime(2026, 4, 1)},
        {nullptr, "20100101T120000Z", "FREQ=YEARLY", utcTime(2025, 12, 31), utcTime(2026, 1, 2)},
    };
    TemporaryHome home;
    // All rows share one source and one folder, so each query is answered with the other rules
    // present too.
    VdirCalendarSource source(writeRules(home, rows));
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const Row& row = rows[index];
        const auto expected = walkedStarts(row.zone, row.firstStart, row.rule, row.from, row.to);
        // Two empty lists would compare equal, so a row whose window holds no start would check
        // nothing.
        ASSERT_FALSE(expected.empty()) << row.rule;
        EXPECT_EQ(startsOf(source, QStringLiteral("Rule %1").arg(index), row.from, row.to), expected)
            << row.firstStart << " " << row.rule;
    }
}

// A window of a day holds 86400 starts of this rule, more than the source gives for one series.
// The cap must therefore count from the window's start; counted from the series' first start, it
// would be used up before the window begins.
TEST(VdirSourceRecurrence, APerSecondRuleFillsTheAgendasQueriesFromTheirStart)
{
    TemporaryHome home;
    const QString root = home.path() + QStringLiteral("/calendars");
    writeItem(root, QStringLiteral("rules"), QStringLiteral("seconds.ics"),
              event("seconds-1", "Every second", "DTSTART:20260308T091500Z\nRRULE:FREQ=SECONDLY\n"));
    VdirCalendarSource source(root);
    // The ASSERTs leave only this lambda, so the later runs still take place when one fails. Since
    // the rule starts on whole seconds, the start at position n must lie exactly n seconds after
    // `from`.
    const auto checkRun = [&](ReferenceDate from, ReferenceDate to) {
        const auto starts = startsOf(source, QStringLiteral("Every second"), from, to);
        // More than the cap inside the window: it shows the first ones, from the window's start.
        ASSERT_EQ(starts.size(), std::size_t(VdirCalendarSource::kMaxOccurrencesPerSeries));
        for (std::size_t index = 0; index < starts.size(); ++index)
            ASSERT_EQ(starts[index], from.addingSeconds(double(index))) << index;
    };
    // The selected day and the next 24 hours, two days after the first start; then days before.
    checkRun(berlinTime(2026, 3, 10), berlinTime(2026, 3, 11));
    // A window that opens in the middle of a day, at 13:07, so the run cannot depend on midnight.
    const ReferenceDate now = berlinTime(2026, 3, 10, 13, 7);
    checkRun(now, now.addingSeconds(86400));
    checkRun(berlinTime(2026, 3, 9), berlinTime(2026, 3, 10));
    // The window opens two seconds before the first start and closes two seconds after it. Nothing
    // may come before 09:15:00, and 09:15:02 is left out as the exclusive end.
    EXPECT_EQ(startsOf(source, QStringLiteral("Every second"), utcTime(2026, 3, 8, 9, 14, 58), utcTime(2026, 3, 8, 9, 15, 2)),
              (std::vector<ReferenceDate>{utcTime(2026, 3, 8, 9, 15, 0), utcTime(2026, 3, 8, 9, 15, 1)}));

    // Starts it excludes are not among those it gives: it gives as many, reaching further.
    writeItem(root, QStringLiteral("rules"), QStringLiteral("skipping.ics"),
              event("seconds-2", "Every second but two",
                    "DTSTART:20260308T091500Z\nRRULE:FREQ=SECONDLY\nEXDATE:20260309T230001Z\nEXDATE:20260309T230002Z\n"));
    // Midnight in Berlin is 23:00:00Z on 9 March, so the two excluded starts are this day's
    // seconds 1 and 2. The item was added after the source was made and has to be picked up by the
    // next query.
    const ReferenceDate day = berlinTime(2026, 3, 10);
    const auto skipping = startsOf(source, QStringLiteral("Every second but two"), day, day.addingSeconds(86400));
    ASSERT_EQ(skipping.size(), std::size_t(VdirCalendarSource::kMaxOccurrencesPerSeries));
    // The run is 0, 3, 4 and so on: from position 1 on, each start lies two seconds further than
    // its position. The last position is the cap less one, which gives the cap plus one below.
    EXPECT_EQ(skipping[1], day.addingSeconds(3));
    EXPECT_EQ(skipping.back(), day.addingSeconds(VdirCalendarSource::kMaxOccurrencesPerSeries + 1));
}

TEST(VdirSourceRecurrence, ARuleOfEveryKindBegunYearsAgoShowsItsStartsInTodaysWindow)
{
    struct Row {
        const char* kind;
        const char* zone; // null: the first start is in UTC; empty: floating
        const char* firstStart;
        const char* rule;
        ReferenceDate from;
        ReferenceDate to;
        // Seconds between starts of a rule checked by arithmetic rather than by walking it from
        // its first start (too many starts to walk in a test); 0 walks it.
        int step = 0;
    };
    const ReferenceDate day = berlinTime(2026, 3, 10);
    const ReferenceDate morning = utcTime(2026, 3, 10, 10);
    // 2024-01-01T00:00:00Z to the window's fifth minute, counted in seconds: the last start.
    const qint64 toFifthMinute = qint64(morning.addingSeconds(300).secondsSince(utcTime(2024, 1, 1)));
    // COUNT includes the first start, hence the plus one. 799 days and 10:05 hours make 69069900
    // seconds, so COUNT=69069901 puts the last start exactly at 10:05:00Z. The array must outlive
    // the rows, which keep a bare pointer into it.
    const QByteArray endsInside = "FREQ=SECONDLY;COUNT=" + QByteArray::number(toFifthMinute + 1);
    // The counted rules still have starts left in their windows, some only just. The one every 20
    // minutes at 9 and 10 on Tuesdays and Thursdays gives 12 a week; 374 weeks use up 4488 of its
    // 4500, and the 6 of 10 March follow. The monthly rule on the 31st gives starts only in months
    // that have that day, so its window expects January, March and May.
    const std::vector<Row> rows = {
        {"counted, every second", nullptr, "20240101T000000Z", "FREQ=SECONDLY;COUNT=100000000", morning,
         morning.addingSeconds(600), 1},
        {"counted, every second, ending inside", nullptr, "20240101T000000Z", endsInside.constData(), morning,
         morning.addingSeconds(600), 1},
        {"counted, daily", "Europe/Berlin", "20150101T090000", "FREQ=DAILY;COUNT=5000", day, day.addingSeconds(86400)},
        {"counted, daily over the skipped hour", "Europe/Berlin", "20180327T023000", "FREQ=DAILY;COUNT=4000",
         berlinTime(2026, 3, 27), berlinTime(2026, 4, 2)},
        {"counted, every other week", "Europe/Berlin", "20100105T090000", "FREQ=WEEKLY;INTERVAL=2;COUNT=1000",
         berlinTime(2026, 3, 1), berlinTime(2026, 4, 1)},
        {"counted, monthly on the 31st", "Europe/Berlin", "20010131T090000", "FREQ=MONTHLY;COUNT=500",
         berlinTime(2026, 1, 1), berlinTime(2026, 6, 1)},
        {"counted, weekdays", "Europe/Berlin", "20190107T090000", "FREQ=WEEKLY;BYDAY=MO,WE,FR;COUNT=2000", day,
         day.addingSeconds(7 * 86400)},
        {"counted, finer than a day with BY parts", nullptr, "20190107T091500Z",
         "FREQ=HOURLY;INTERVAL=3;BYMINUTE=0,30;COUNT=100000", day, day.addingSeconds(86400)},
        {"counted, finer than a day on weekdays", "", "20190108T090000",
         "FREQ=MINUTELY;INTERVAL=20;BYHOUR=9,10;BYDAY=TU,TH;COUNT=4500", day, day.addingSeconds(86400)},
        {"finer than a day with BY parts, in a zone", "Europe/Berlin", "20190301T001000",
         "FREQ=HOURLY;INTERVAL=2;BYMINUTE=0,30", day, day.addingSeconds(86400)},
        {"finer than a day by the hour", "", "20190107T091500", "FREQ=HOURLY;BYHOUR=9,17", day,
         day.addingSeconds(86400)},
        {"every five hours in a zone", "Europe/Berlin", "20180101T013000", "FREQ=HOURLY;INTERVAL=5",
         berlinTime(2026, 3, 28), berlinTime(2026, 3, 31)},
        {"every 13 minutes in a zone", "America/New_York", "20240101T013000", "FREQ=MINUTELY;INTERVAL=13", day,
         day.addingSeconds(86400)},
        {"every quarter hour of a working day, in a zone", "Europe/Berlin", "20240102T090000",
         "FREQ=MINUTELY;INTERVAL=15;BYHOUR=9,10,11,12,13,14,15,16;BYDAY=MO,TU,WE,TH,FR", day, day.addingSeconds(86400)},
        {"every minute of an hour that begins inside the window", nullptr, "20240906T133200Z", "FREQ=MINUTELY;BYHOUR=14",
         morning, morning.addingSeconds(8 * 3600)},
        {"counted, by the minute in an hour the first start is not in", "", "20240927T014200",
         "FREQ=MINUTELY;BYHOUR=18;COUNT=40000", day, day.addingSeconds(86400)},
        {"every four hours in a zone that changes by half an hour", "Australia/Lord_Howe", "20221115T102700",
         "FREQ=HOURLY;INTERVAL=4", day, day.addingSeconds(86400)},
        {"every five hours in a zone libical places its changes elsewhere for", "Asia/Tehran", "20181115T102700",
         "FREQ=HOURLY;INTERVAL=5", berlinTime(2019, 9, 20), berlinTime(2019, 9, 24)},
    };
    TemporaryHome home;
    VdirCalendarSource source(writeRules(home, rows));
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const Row& row = rows[index];
        std::vector<ReferenceDate> expected;
        if (row.step > 0) {
            const ReferenceDate first = utcTime(2024, 1, 1);
            // This compares the text of the rule, not the pointer. The rule that ends inside the
            // window stops at the fifth minute, with that start included: 301 starts, against 600
            // for the other row checked by arithmetic.
            const ReferenceDate last = row.rule == endsInside ? morning.addingSeconds(300) : row.to;
            for (ReferenceDate at = row.from; at < row.to && at <= last; at = at.addingSeconds(row.step)) {
                if (at >= first)
                    expected.push_back(at);
            }
        } else {
            // The rows with BY parts or a named zone come here, where wall-clock hours and clock
            // changes make the starts uneven and simple addition would not do.
            expected = walkedStarts(row.zone, row.firstStart, row.rule, row.from, row.to);
        }
        ASSERT_FALSE(expected.empty()) << row.kind;
        EXPECT_EQ(startsOf(source, QStringLiteral("Rule %1").arg(index), row.from, row.to), expected) << row.kind;
    }
}
