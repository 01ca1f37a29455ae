/*
 * Runs VdirCalendarSource over a small calendar tree in a temporary home and checks the events it
 * returns. Before each test the fixture is written and the source is pointed at it; the tests then
 * ask for windows of time and pick events out by title. Some add, rewrite or remove files between
 * two queries on the same source, which has to follow the change without being told. The last ones
 * cover a FIFO where a calendar's name or colour should be, and a root folder that is unset or
 * missing.
 */
#include "Platform/Calendar/VdirCalendarSource.h"
#include "tests/Platform/Calendar/CalendarFixture.h"
#include "tests/support/Fifo.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>

using namespace korvel;
using namespace korvel::test;

namespace {

// Gives each test its own tree and its own source, so files changed by one test do not reach
// another.
class VdirSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = home.path() + QStringLiteral("/calendars");
        writeCalendarFixture(root);
        source.setRootPath(root);
        source.setOwnAddresses({QStringLiteral("me@example.org")});
    }

    // Returns the matching events whole, in the source's order. An event belongs to a window it
    // overlaps, not just to the one it starts in, as the three-day conference shows.
    std::vector<CalendarEvent> titled(const QString& title, ReferenceDate start, ReferenceDate end)
    {
        std::vector<CalendarEvent> found;
        for (const CalendarEvent& event : source.events(start, end, berlin())) {
            if (event.title == title)
                found.push_back(event);
        }
        return found;
    }

    // The window runs from one Berlin midnight to the next rather than over a fixed 86400 seconds.
    std::vector<CalendarEvent> day(int month, int dayOfMonth, const QString& title)
    {
        return titled(title, berlinTime(2026, month, dayOfMonth), berlinTime(2026, month, dayOfMonth + 1));
    }

    // Declared before the source, so it is destroyed after it and the folder outlives its reader.
    TemporaryHome home;
    QString root;
    VdirCalendarSource source;
};

} // namespace

TEST_F(VdirSourceTest, ExpandsTheWeeklySeriesWithItsExclusionOverrideAndSummerTime)
{
    // The moved occurrence has another title and so is not in this list. The window closes at
    // midnight before Monday 6 April, which leaves 30 March as the last Monday in it.
    const auto weekly = titled(QStringLiteral("Team sync"), berlinTime(2026, 3, 1), berlinTime(2026, 4, 6));
    std::vector<ReferenceDate> starts;
    for (const CalendarEvent& event : weekly)
        starts.push_back(event.start);
    // 9 March moved away, 16 March excluded; 30 March is in summer time.
    EXPECT_EQ(starts, (std::vector<ReferenceDate>{utcTime(2026, 3, 2, 8), utcTime(2026, 3, 23, 8), utcTime(2026, 3, 30, 7)}));
    for (const CalendarEvent& event : weekly) {
        // The half hour holds for each occurrence, including the one after the clock change. The
        // item identifier is the path below the root, and all occurrences of the series share it.
        EXPECT_EQ(event.end.secondsSince(event.start), 1800);
        EXPECT_EQ(event.itemIdentifier, QStringLiteral("work/weekly.ics"));
        EXPECT_EQ(event.externalIdentifier, QStringLiteral("weekly-1"));
        EXPECT_EQ(event.calendar, (CalendarInfo{"work", "Work", "#3366FF"}));
        EXPECT_EQ(event.location, QStringLiteral("https://example.zoom.us/j/123"));
    }
    // The moved occurrence shows on its new day, also when only that day is asked for.
    const auto moved = day(3, 10, QStringLiteral("Team sync (moved)"));
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].start, berlinTime(2026, 3, 10, 14));
    EXPECT_EQ(moved[0].itemIdentifier, QStringLiteral("work/weekly.ics"));
    // The override starts on 10 March at 14:00 but still names the slot it replaces, 9 March at
    // 09:00. An ordinary occurrence has no such date.
    EXPECT_EQ(moved[0].recurrenceDate, berlinTime(2026, 3, 9, 9)); // the start the series gave it
    EXPECT_EQ(weekly[0].recurrenceDate, std::nullopt);
    // The override takes the place of the original start; without that, the meeting would show on
    // both days.
    EXPECT_TRUE(day(3, 9, QStringLiteral("Team sync")).empty());
}

TEST_F(VdirSourceTest, ReadsZonesFloatingTimesDatesAndDurations)
{
    const auto newYork = day(3, 9, QStringLiteral("New York call"));
    ASSERT_EQ(newYork.size(), 1u);
    // New York is four hours behind UTC by then, so 14:00Z is 10:00 there. With the winter offset
    // it would have come out as 15:00Z.
    EXPECT_EQ(newYork[0].start, utcTime(2026, 3, 9, 14)); // New York already on summer time
    EXPECT_EQ(newYork[0].end, utcTime(2026, 3, 9, 14, 45));

    const auto lunch = day(3, 10, QStringLiteral("Lunch"));
    ASSERT_EQ(lunch.size(), 1u);
    EXPECT_EQ(lunch[0].start, berlinTime(2026, 3, 10, 12)); // floating: read in the asked zone
    // The same item gives another instant when another zone is asked for: noon in Tokyo, nine
    // hours ahead of UTC, is 03:00Z.
    const auto lunchInTokyo = source.events(utcTime(2026, 3, 10, 0), utcTime(2026, 3, 11, 0), QTimeZone("Asia/Tokyo"));
    EXPECT_TRUE(std::any_of(lunchInTokyo.begin(), lunchInTokyo.end(), [](const CalendarEvent& event) {
        return event.title == QStringLiteral("Lunch") && event.start == utcTime(2026, 3, 10, 3);
    }));

    // Each of the three days shows the event once, with its full start and end rather than a part
    // cut to the window.
    for (int dayOfMonth : {11, 12, 13}) {
        const auto conference = day(3, dayOfMonth, QStringLiteral("Conference"));
        ASSERT_EQ(conference.size(), 1u) << dayOfMonth;
        EXPECT_TRUE(conference[0].isAllDay);
        EXPECT_EQ(conference[0].start, berlinTime(2026, 3, 11));
        EXPECT_EQ(conference[0].end, berlinTime(2026, 3, 14)); // exclusive
    }
    // The days on either side stay empty. The end, midnight opening 14 March, is also the start of
    // that day's window, and touching it does not count as overlap.
    EXPECT_TRUE(day(3, 10, QStringLiteral("Conference")).empty());
    EXPECT_TRUE(day(3, 14, QStringLiteral("Conference")).empty());
}

TEST_F(VdirSourceTest, ReadsStatusAndParticipants)
{
    const auto cancelled = day(3, 10, QStringLiteral("Cancelled review"));
    ASSERT_EQ(cancelled.size(), 1u);
    EXPECT_TRUE(cancelled[0].isCancelled);

    const auto declined = day(3, 10, QStringLiteral("Declined planning"));
    ASSERT_EQ(declined.size(), 1u);
    // Declining is the user's own answer and shows in the attendee's status; it does not make the
    // event a cancelled one.
    EXPECT_FALSE(declined[0].isCancelled);
    ASSERT_TRUE(declined[0].organizer);
    EXPECT_EQ(declined[0].organizer->name, QStringLiteral("Boss"));
    EXPECT_FALSE(declined[0].organizer->isCurrentUser);
    ASSERT_EQ(declined[0].attendees.size(), 2u);
    const CalendarParticipant& me = declined[0].attendees[0];
    // The address keeps the spelling of the file, although SetUp gives it in lower case. Only the
    // comparison behind isCurrentUser ignores case.
    EXPECT_EQ(me.url, QStringLiteral("mailto:Me@Example.org"));
    EXPECT_EQ(me.status, ParticipantStatus::declined);
    EXPECT_EQ(me.type, ParticipantType::person);
    EXPECT_TRUE(me.isCurrentUser); // addresses compare without case
    const CalendarParticipant& room = declined[0].attendees[1];
    EXPECT_EQ(room.type, ParticipantType::room);
    EXPECT_EQ(room.status, ParticipantStatus::accepted);
    EXPECT_FALSE(room.isCurrentUser);
}

TEST_F(VdirSourceTest, ReadsOnlyIcsItemsAndSkipsBrokenOnes)
{
    const auto events = source.events(berlinTime(2026, 3, 10), berlinTime(2026, 3, 11), berlin());
    for (const CalendarEvent& event : events) {
        EXPECT_NE(event.title, QStringLiteral("Temporary"));
        EXPECT_NE(event.title, QStringLiteral("Hidden"));
    }
    // The loop above would also pass on an empty list, so this makes sure the good items still
    // come through beside the broken ones.
    EXPECT_FALSE(events.empty());
}

TEST_F(VdirSourceTest, BoundsUnlimitedRulesToTheWindow)
{
    // Begun six years before the window: only the window's minutes are produced.
    const auto minutes = day(3, 10, QStringLiteral("Every minute"));
    // 10 March has 24 hours in Berlin, which makes 24 * 60 = 1440 starts.
    EXPECT_EQ(minutes.size(), 1440u);
    // A counted one begun as long ago, far from its count's end, too.
    EXPECT_EQ(day(3, 10, QStringLiteral("Counted minutes")).size(), 1440u);
}

TEST_F(VdirSourceTest, EveryOtherWeekBegunYearsAgoKeepsItsRhythm)
{
    writeItem(root, QStringLiteral("work"), QStringLiteral("biweekly.ics"),
              event("bi-1", "Fortnightly", "DTSTART:20190107T080000Z\nDTEND:20190107T090000Z\n"
                                           "RRULE:FREQ=WEEKLY;INTERVAL=2\n"));
    const auto occurrences = titled(QStringLiteral("Fortnightly"), berlinTime(2026, 3, 1), berlinTime(2026, 4, 1));
    ASSERT_FALSE(occurrences.empty());
    const ReferenceDate first = utcTime(2019, 1, 7, 8);
    for (const CalendarEvent& event : occurrences) {
        // Counted in UTC, so the clock change cannot add a fraction. A start in an off week leaves
        // 1, and one at another hour or weekday leaves a fraction; both fail.
        const double weeks = event.start.secondsSince(first) / (7 * 86400.0);
        EXPECT_EQ(std::fmod(weeks, 2.0), 0.0) << event.start.seconds;
    }
    // 9 and 23 March lie 374 and 376 weeks after the first start. The wrong rhythm would give
    // three, on 2, 16 and 30 March.
    EXPECT_EQ(occurrences.size(), 2u);
}

TEST_F(VdirSourceTest, ReparsesOnlyChangedFilesAndFollowsTheCalendarFiles)
{
    // This first query makes the source read the item before it changes. The steps below then
    // rewrite it under the same file name, rename its calendar and delete it.
    EXPECT_EQ(day(3, 10, QStringLiteral("Lunch")).size(), 1u);
    writeItem(root, QStringLiteral("work"), QStringLiteral("floating.ics"),
              event("float-1", "Long lunch", "DTSTART:20260310T120000\nDTEND:20260310T140000\n"));
    EXPECT_TRUE(day(3, 10, QStringLiteral("Lunch")).empty());
    EXPECT_EQ(day(3, 10, QStringLiteral("Long lunch")).size(), 1u);
    writeFile(root + QStringLiteral("/work/displayname"), "Office");
    // The item itself has not changed since the last query; the new name must reach its events all
    // the same.
    const auto renamed = day(3, 10, QStringLiteral("Long lunch"));
    ASSERT_EQ(renamed.size(), 1u);
    EXPECT_EQ(renamed[0].calendar.title, QStringLiteral("Office"));
    QFile::remove(root + QStringLiteral("/work/floating.ics"));
    EXPECT_TRUE(day(3, 10, QStringLiteral("Long lunch")).empty());
}

// A FIFO in place of a calendar's name or colour holds no read of its events: the calendar
// keeps its events, under its folder's name or without a colour.
TEST_F(VdirSourceTest, AFifoInPlaceOfACalendarsNameOrColourHoldsNoRead)
{
    // Opening a FIFO for reading normally waits for a writer, and here there is none. Each case
    // names the file to replace and the calendar expected without it: the title falls back to the
    // folder's name, the colour to an empty string.
    const struct {
        const char* file;
        CalendarInfo calendar;
    } cases[] = {
        {"displayname", {QStringLiteral("work"), QStringLiteral("work"), QStringLiteral("#3366FF")}},
        {"color", {QStringLiteral("work"), QStringLiteral("Work"), QString()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Puts back the file the previous round took away, so just one of the two is missing at a
        // time.
        writeCalendarFixture(root);
        const QString path = root + QStringLiteral("/work/") + QLatin1String(c.file);
        // The regular file has to go first, because a FIFO cannot be made at a path that exists.
        ASSERT_TRUE(QFile::remove(path));
        makeFifo(path);
        std::vector<CalendarEvent> lunch;
        EXPECT_TRUE(readsWithoutWaiting(path, [&] { lunch = day(3, 10, QStringLiteral("Lunch")); }));
        ASSERT_EQ(lunch.size(), 1u);
        EXPECT_EQ(lunch[0].calendar, c.calendar);
        // Removed so that the next round's fixture does not meet a FIFO where it writes a plain
        // file.
        ASSERT_TRUE(QFile::remove(path));
    }
}

TEST_F(VdirSourceTest, AccessFollowsTheRootFolder)
{
    EXPECT_EQ(source.access(), CalendarAccess::fullAccess);
    // No root and a root that does not exist are told apart by the access value, yet both answer a
    // query with an empty list.
    VdirCalendarSource none;
    EXPECT_EQ(none.access(), CalendarAccess::notDetermined);
    EXPECT_TRUE(none.events(berlinTime(2026, 3, 10), berlinTime(2026, 3, 11), berlin()).empty());
    VdirCalendarSource missing(home.path() + QStringLiteral("/nowhere"));
    EXPECT_EQ(missing.access(), CalendarAccess::denied);
    EXPECT_TRUE(missing.events(berlinTime(2026, 3, 10), berlinTime(2026, 3, 11), berlin()).empty());
    // The root is watched as well as the calendar folders in it. The comparison fixes the order
    // too.
    EXPECT_EQ(source.watchedFolders(), (QStringList{root, root + "/noise", root + "/work"}));
}
