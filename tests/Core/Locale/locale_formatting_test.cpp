/*
 * Checks dates, relative dates and percentages as text in several locales. Everything is counted
 * from one fixed moment and with explicit time zones, so the results depend neither on the clock
 * nor on the zone of the machine.
 */
#include "Core/Locale/DateFormatting.h"
#include "Core/Locale/PercentFormatting.h"
#include "Core/Locale/RelativeDateFormatting.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace korvel;

namespace {

const QTimeZone utc(QByteArrayLiteral("UTC"));
const QTimeZone berlin(QByteArrayLiteral("Europe/Berlin"));
// 2026-03-04 15:05:09 UTC.
const ReferenceDate kDate = ReferenceDate::fromDateTime(QDateTime(QDate(2026, 3, 4), QTime(15, 5, 9), Qt::UTC));

using korvel::test::u;

} // namespace

TEST(DateFormatting, SkeletonsAndStylesFollowTheLocale)
{
    struct Case {
        const char* skeleton;
        const char* locale;
        const char* expected;
    };
    // "Hmm" keeps the 24-hour clock even in en_US, while "jmm" takes the clock the locale prefers.
    // The American time has a narrow no-break space before PM, not a plain one.
    const Case cases[] = {
        {"yMMMd", "en_US", "Mar 4, 2026"},
        {"yMMMd", "de_DE", "4. März 2026"},
        {"EEEE", "fr_FR", "mercredi"},
        {"Hmm", "en_US", "15:05"},
        {"jmm", "de_DE", "15:05"},
        {"jmm", "en_US", "3:05\u202fPM"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatDate(kDate, u(c.skeleton), QLocale(u(c.locale)), utc), u(c.expected))
            << c.skeleton << " " << c.locale;
    // Berlin is one hour ahead of UTC on this day in early March, so 15:05 becomes 16:05. Asking
    // for UTC again right after it shows that the zone of one call does not leak into the next.
    EXPECT_EQ(formatDate(kDate, u("Hmm"), QLocale(u("en_US")), berlin), u("16:05")) << "counted in the zone";
    EXPECT_EQ(formatDate(kDate, u("Hmm"), QLocale(u("en_US")), utc), u("15:05")) << "a kept formatter keeps its zone";
    // An empty skeleton asks for nothing and gives an empty string, as do two styles of none
    // further down.
    EXPECT_EQ(formatDate(kDate, QString(), QLocale(u("en_US")), utc), QString());

    EXPECT_EQ(formatDate(kDate, DateStyle::shortStyle, DateStyle::none, QLocale(u("en_US")), utc), u("3/4/26"));
    EXPECT_EQ(formatDate(kDate, DateStyle::longStyle, DateStyle::none, QLocale(u("de_DE")), utc), u("4. März 2026"));
    EXPECT_EQ(formatDate(kDate, DateStyle::none, DateStyle::shortStyle, QLocale(u("de_DE")), utc), u("15:05"));
    EXPECT_EQ(formatDate(kDate, DateStyle::none, DateStyle::none, QLocale(u("de_DE")), utc), QString());
}

TEST(RelativeDateFormatting, TheLargestUnitThatDiffersInTheUsersWords)
{
    struct Case {
        double offset; // seconds from now
        RelativeDateWording wording;
        const char* locale;
        const char* expected;
    };
    const double hour = 3600, day = 86400;
    // The count is cut off, not rounded: 20 days are 2.86 weeks and read "2 weeks ago", and 3
    // hours and 20 seconds read "3 hours ago". The named wording replaces a count of one by a word
    // such as "yesterday", the numeric one keeps "1 day ago".
    const Case cases[] = {
        {-3 * hour - 20, RelativeDateWording::named, "en_US", "3 hours ago"},
        {2 * day + 5, RelativeDateWording::named, "en_US", "in 2 days"},
        {-day, RelativeDateWording::named, "en_US", "yesterday"},
        {-day, RelativeDateWording::numeric, "en_US", "1 day ago"},
        {-45, RelativeDateWording::numeric, "en_US", "45 seconds ago"},
        {-10 * day, RelativeDateWording::named, "en_US", "last week"},
        {-20 * day, RelativeDateWording::numeric, "en_US", "2 weeks ago"},
        {40 * day, RelativeDateWording::numeric, "en_US", "in 1 month"},
        {-400 * day, RelativeDateWording::numeric, "en_US", "1 year ago"},
        {-3 * hour, RelativeDateWording::named, "de_DE", "vor 3 Stunden"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatRelativeDate(kDate.addingSeconds(c.offset), kDate, QLocale(u(c.locale)), c.wording,
                                     RelativeDateWidth::wide, utc),
                  u(c.expected))
            << c.offset << " " << c.locale;
}

// The moment a relative date is next looked at: until then it reads the same, and while its age
// is counted in seconds, minutes or hours (or just reaches a day) it reads differently from then.
TEST(RelativeDateFormatting, TellsWhenTheTextNextChanges)
{
    // The wait runs to the next full unit of the age. At 61.5 seconds that is 120 - 61.5 = 58.5,
    // at 2 hours and 10 seconds it is 3590. From a day on, the wait goes to the next full day,
    // where the text may well stay the same: 10 and 11 days are both "last week".
    const double minute = 60, hour = 3600, day = 86400;
    const struct {
        double age; // seconds before now
        double expected;
        bool changes;
    } cases[] = {
        {0, 1, true},           {0.25, 0.75, true},           {59, 1, true},
        {60, minute, true},     {61.5, 58.5, true},           {2 * hour + 10, hour - 10, true},
        {day - 1, 1, true},     {day, day, true},             {10 * day + 5, day - 5, false},
        {400 * day, day, false},
    };
    const QLocale english(u("en_US"));
    for (const auto& c : cases) {
        const ReferenceDate date = kDate.addingSeconds(-c.age);
        // The text for the same date as read the given number of seconds after kDate.
        const auto text = [&](double later) {
            return formatRelativeDate(date, kDate.addingSeconds(later), english, RelativeDateWording::named,
                                      RelativeDateWidth::wide, utc);
        };
        const double next = toSeconds(untilRelativeDateChanges(date, kDate, utc));
        EXPECT_NEAR(next, c.expected, 1e-6) << c.age;
        // One millisecond before the announced moment the text must still be the old one, so the
        // wait is not too long.
        EXPECT_EQ(text(next - 0.001), text(0)) << c.age;
        if (c.changes) {
            EXPECT_NE(text(next), text(0)) << c.age;
        }
    }
    // A date ahead (the clock was set back) is looked at again within a second.
    EXPECT_LE(toSeconds(untilRelativeDateChanges(kDate.addingSeconds(30), kDate, utc)), 1);
}

TEST(PercentFormatting, RoundsAndPlacesTheSignAsTheLocaleDoes)
{
    // The number is a fraction of one, and the optional last argument sets the decimal places:
    // 0.455 with one place gives 45.5%. German and French put a no-break space before the sign,
    // Turkish puts the sign first, and a value that is not a number gives an empty string.
    EXPECT_EQ(formatPercent(0.45, QLocale(u("en_US"))), u("45%"));
    EXPECT_EQ(formatPercent(0.455, QLocale(u("en_US")), 1), u("45.5%"));
    EXPECT_EQ(formatPercent(0.125, QLocale(u("en_US"))), u("12%")) << "half-even";
    EXPECT_EQ(formatPercent(0.45, QLocale(u("de_DE"))), u("45\u00a0%"));
    EXPECT_EQ(formatPercent(0.45, QLocale(u("fr_FR"))), u("45\u00a0%"));
    EXPECT_EQ(formatPercent(0.45, QLocale(u("tr_TR"))), u("%45"));
    EXPECT_EQ(formatPercent(std::nan(""), QLocale(u("en_US"))), QString());
}
