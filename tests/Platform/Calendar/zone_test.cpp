#include "Platform/Calendar/VdirCalendarSource.h"
#include "tests/Platform/Calendar/CalendarFixture.h"

#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;

namespace {

// As `khal new --repeat monthly` writes it in Europe/Berlin: its VTIMEZONE holds only the two
// changes around the first occurrence, and no rule for the years after.
const QByteArray kKhalMonthly = R"(BEGIN:VTIMEZONE
TZID:Europe/Berlin
BEGIN:STANDARD
DTSTART;VALUE=DATE-TIME:20181028T020000
TZNAME:CET
TZOFFSETFROM:+0200
TZOFFSETTO:+0100
END:STANDARD
BEGIN:DAYLIGHT
DTSTART;VALUE=DATE-TIME:20190331T030000
TZNAME:CEST
TZOFFSETFROM:+0100
TZOFFSETTO:+0200
END:DAYLIGHT
END:VTIMEZONE
BEGIN:VEVENT
SUMMARY:Monthly review
DTSTART;TZID=Europe/Berlin;VALUE=DATE-TIME:20190113T180000
DTEND;TZID=Europe/Berlin;VALUE=DATE-TIME:20190113T190000
DTSTAMP;VALUE=DATE-TIME:20261215T070849Z
UID:3F8SOZMG8D27SVVV4LA7JDOFALTHWSWIMKTH
RRULE:FREQ=MONTHLY
END:VEVENT
)";

// A complete VTIMEZONE with the rules of the changes, as most calendar programs write it.
const QByteArray kCompleteMonthly = R"(BEGIN:VTIMEZONE
TZID:Europe/Berlin
BEGIN:DAYLIGHT
TZOFFSETFROM:+0100
TZOFFSETTO:+0200
TZNAME:CEST
DTSTART:19700329T020000
RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU
END:DAYLIGHT
BEGIN:STANDARD
TZOFFSETFROM:+0200
TZOFFSETTO:+0100
TZNAME:CET
DTSTART:19701025T030000
RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU
END:STANDARD
END:VTIMEZONE
BEGIN:VEVENT
UID:complete-1
DTSTAMP:20190101T000000Z
SUMMARY:Monthly review
DTSTART;TZID=Europe/Berlin:20190113T180000
DTEND;TZID=Europe/Berlin:20190113T190000
RRULE:FREQ=MONTHLY
END:VEVENT
)";

// A zone the system does not know by name: only the item's own VTIMEZONE says what it is.
const QByteArray kOwnZoneMonthly = R"(BEGIN:VTIMEZONE
TZID:Korvel Test Standard Time
BEGIN:STANDARD
DTSTART:16010101T000000
TZOFFSETFROM:+0300
TZOFFSETTO:+0300
END:STANDARD
END:VTIMEZONE
BEGIN:VEVENT
UID:own-zone-1
DTSTAMP:20190101T000000Z
SUMMARY:Monthly review
DTSTART;TZID=Korvel Test Standard Time:20190113T180000
DTEND;TZID=Korvel Test Standard Time:20190113T190000
RRULE:FREQ=MONTHLY
END:VEVENT
)";

} // namespace

TEST(VdirSourceZones, AZoneNamedByTheSystemFollowsItsRulesInEveryYearAndAnUnknownOneItsOwnDefinition)
{
    struct Row {
        const char* name;
        const QByteArray& item;
        QTimeZone zone; // where the 13th of each month at 18:00 is meant
    };
    const std::vector<Row> rows = {
        {"khal's partial VTIMEZONE", kKhalMonthly, berlin()},
        {"complete VTIMEZONE", kCompleteMonthly, berlin()},
        {"zone unknown by name", kOwnZoneMonthly, QTimeZone(3 * 3600)},
    };
    for (const Row& row : rows) {
        TemporaryHome home;
        const QString root = home.path() + QStringLiteral("/calendars");
        writeItem(root, QStringLiteral("home"), QStringLiteral("monthly.ics"), row.item);
        VdirCalendarSource source(root);
        // Every month from the first to 2030: both changes of every year lie between them.
        std::vector<ReferenceDate> expected;
        for (QDate month(2019, 1, 13); month.year() <= 2030; month = month.addMonths(1))
            expected.push_back(ReferenceDate::fromDateTime(QDateTime(month, QTime(18, 0), row.zone)));
        std::vector<ReferenceDate> starts;
        for (const CalendarEvent& event : source.events(berlinTime(2019, 1, 1), berlinTime(2031, 1, 1), berlin())) {
            starts.push_back(event.start);
            EXPECT_EQ(event.end.secondsSince(event.start), 3600) << row.name;
        }
        EXPECT_EQ(starts, expected) << row.name;
        // The day the report came from, as the agenda asks for it.
        const auto day = source.events(berlinTime(2027, 3, 13), berlinTime(2027, 3, 14), berlin());
        ASSERT_EQ(day.size(), 1u) << row.name;
        EXPECT_EQ(day[0].start, ReferenceDate::fromDateTime(QDateTime(QDate(2027, 3, 13), QTime(18, 0), row.zone)))
            << row.name;
    }
}
