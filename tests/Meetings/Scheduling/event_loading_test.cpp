#include "Meetings/Scheduling/MeetingCalendarContext.h"
#include "Meetings/Scheduling/MeetingScheduledEventLoader.h"
#include "Platform/Calendar/VdirCalendarSource.h"
#include "Platform/Calendar/VdirWatchThread.h"
#include "tests/Platform/Calendar/CalendarFixture.h"
#include "tests/support/HeldFolder.h"
#include "tests/support/ThreadStates.h"

#include <gtest/gtest.h>

#include <QThread>


using namespace korvel;
using namespace korvel::test;

namespace {

ReferenceDate utc(int hour, int minute = 0, int second = 0)
{
    return ReferenceDate::fromDateTime(QDateTime(QDate(2026, 3, 10), QTime(hour, minute, second), QTimeZone::utc()));
}

// Now is 10:00 UTC on 10 March 2026; the user is me@example.org.
const ReferenceDate kNow = utc(10);

// Files are read in name order, so the prefixes fix the source's order.
void writeScheduleFixture(const QString& root)
{
    const QString work = QStringLiteral("work");
    writeItem(root, work, QStringLiteral("a-people.ics"),
              event("people-1", "   ",
                    "DTSTART:20260310T100000Z\nDTEND:20260310T110000Z\n"
                    "ATTENDEE;CN=Room 4;CUTYPE=ROOM:mailto:me@example.org\n"
                    "ATTENDEE:mailto:ann%40x.org\n"
                    "ATTENDEE:tel:+49301234\n"
                    "ATTENDEE;CN=Bob;PARTSTAT=DECLINED:mailto:bob@example.org\n"
                    "ATTENDEE;CN= Bob ;PARTSTAT=DECLINED:mailto:bob2@example.org\n"
                    "ATTENDEE:mailto:x%zz@y.org\n"
                    "ATTENDEE;CUTYPE=RESOURCE;PARTSTAT=DECLINED:mailto:beamer@example.org\n"));
    writeItem(root, work, QStringLiteral("b-ended-now.ics"),
              event("ended-1", "Ended now", "DTSTART:20260310T093000Z\nDTEND:20260310T100000Z\n"));
    writeItem(root, work, QStringLiteral("c-one-second.ics"),
              event("second-1", "One second left",
                    "DTSTART:20260310T093000Z\nDTEND:20260310T100001Z\nURL:https://zoom.us/j/1\n"));
    writeItem(root, work, QStringLiteral("d-begun.ics"),
              event("begun-1", "Begun ten minutes ago",
                    "DTSTART:20260310T095000Z\nDTEND:20260310T103000Z\n"
                    "LOCATION:Room 2 / https://meet.google.com/abc-defg-hij\n"));
    writeItem(root, work, QStringLiteral("e-allday.ics"),
              event("allday-1", "All day", "DTSTART;VALUE=DATE:20260310\nDTEND;VALUE=DATE:20260311\n"));
    writeItem(root, work, QStringLiteral("f-cancelled.ics"),
              event("cancelled-1", "Cancelled", "DTSTART:20260310T110000Z\nDTEND:20260310T120000Z\nSTATUS:CANCELLED\n"));
    writeItem(root, work, QStringLiteral("g-declined.ics"),
              event("declined-1", "Declined",
                    "DTSTART:20260310T110000Z\nDTEND:20260310T120000Z\n"
                    "ATTENDEE;CN=Me;PARTSTAT=DECLINED:mailto:ME@example.org\n"));
    writeItem(root, work, QStringLiteral("h-notes.ics"),
              event("notes-1", "Notes link",
                    "DTSTART:20260310T120000Z\nDTEND:20260310T130000Z\n"
                    "DESCRIPTION:Agenda at https://example.org/doc\\nJoin: https://teams.microsoft.com/l/meetup\n"
                    "ATTENDEE;CN=Ann;PARTSTAT=ACCEPTED;X-NOTE=me:mailto:ann@x.org\n"));
    writeItem(root, work, QStringLiteral("i-room-only.ics"),
              event("room-1", "Room only",
                    "DTSTART:20260310T130000Z\nDTEND:20260310T140000Z\nLOCATION:https://example.org/zoom.us\n"
                    "ATTENDEE;CN=Room 4;CUTYPE=ROOM:mailto:room4@example.org\n"));
    writeItem(root, work, QStringLiteral("j-weekly.ics"),
              event("weekly-1", "Weekly",
                    "DTSTART:20260303T140000Z\nDTEND:20260303T143000Z\nRRULE:FREQ=WEEKLY;COUNT=4\n")
                  + event("weekly-1", "Weekly (moved)",
                          "RECURRENCE-ID:20260310T140000Z\nDTSTART:20260310T160000Z\nDTEND:20260310T163000Z\n"));
    writeItem(root, work, QStringLiteral("k-tomorrow-late.ics"),
              event("late-1", "Beyond the window", "DTSTART:20260311T100001Z\nDTEND:20260311T110000Z\n"));
}

class EventLoadingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = home.path() + QStringLiteral("/calendars");
        writeScheduleFixture(root);
        source.setRootPath(root);
        source.setOwnAddresses({QStringLiteral("me@example.org")});
    }

    std::vector<MeetingScheduledEvent> load(const CancellationToken& cancel = {})
    {
        return loadScheduledEvents(source, kNow, QTimeZone::utc(), cancel);
    }

    const MeetingScheduledEvent& titled(const std::vector<MeetingScheduledEvent>& events, const QString& title)
    {
        for (const MeetingScheduledEvent& e : events) {
            if (e.context.title == title)
                return e;
        }
        static const MeetingScheduledEvent none;
        ADD_FAILURE() << "no event " << title.toStdString();
        return none;
    }

    TemporaryHome home;
    QString root;
    VdirCalendarSource source;
};

} // namespace

TEST_F(EventLoadingTest, SelectsTheOccurrencesAroundNowInTheSourcesOrder)
{
    const auto events = load();
    QStringList titles;
    for (const MeetingScheduledEvent& e : events)
        titles << e.context.title;
    // Ended-now, all-day, cancelled, user-declined and beyond-the-window events are skipped.
    EXPECT_EQ(titles, (QStringList{"Meeting", "One second left", "Begun ten minutes ago", "Notes link", "Room only",
                                   "Weekly (moved)"}));

    const MeetingScheduledEvent& begun = titled(events, QStringLiteral("Begun ten minutes ago"));
    EXPECT_EQ(begun.startsAt, utc(9, 50));
    EXPECT_EQ(begun.endsAt, utc(10, 30));
    EXPECT_EQ(begun.context.occurrenceStart, utc(9, 50));
    EXPECT_EQ(begun.context.calendarItemIdentifier, QStringLiteral("work/d-begun.ics"));
    EXPECT_EQ(begun.context.externalIdentifier, QStringLiteral("begun-1"));
    EXPECT_EQ(begun.context.calendarIdentifier, QStringLiteral("work"));

    // A moved occurrence keeps the start the series gave it as its identity.
    const MeetingScheduledEvent& moved = titled(events, QStringLiteral("Weekly (moved)"));
    EXPECT_EQ(moved.startsAt, utc(16));
    EXPECT_EQ(moved.context.occurrenceStart, utc(14));
}

TEST_F(EventLoadingTest, FindsConferenceLinksInUrlLocationAndNotesAndCountsRoomsAsAttendees)
{
    const auto events = load();
    const struct {
        const char* title;
        bool link;
        bool attendees;
    } cases[] = {
        {"Meeting", false, true},
        {"One second left", true, false},        // URL
        {"Begun ten minutes ago", true, false},  // LOCATION
        {"Notes link", true, true},              // DESCRIPTION, after another link
        {"Room only", false, true},              // a path that names a host is no link to it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const MeetingScheduledEvent& e = titled(events, QString::fromLatin1(c.title));
        EXPECT_EQ(e.hasConferenceLink, c.link);
        EXPECT_EQ(e.hasAttendees, c.attendees);
    }
    EXPECT_TRUE(titled(events, QStringLiteral("Room only")).context.attendees.isEmpty());
}

TEST_F(EventLoadingTest, TakesPeopleNamesTheUserAndDeclinesIntoTheContext)
{
    const auto events = load();
    const MeetingEventContext& people = titled(events, QStringLiteral("Meeting")).context;
    // The room marked as the user is left out, the escape is decoded, the telephone attendee
    // has no name, a broken escape stays as written, "Bob" appears once.
    EXPECT_EQ(people.attendees, (QStringList{"ann@x.org", "Bob", "x%zz@y.org"}));
    EXPECT_EQ(people.currentUser, std::nullopt);
    EXPECT_EQ(people.declinedAttendees, (QStringList{"Bob", "Bob"}));
    EXPECT_EQ(titled(events, QStringLiteral("Notes link")).context.declinedAttendees, std::nullopt);
}

TEST(MeetingCalendarContext, NamesTheCurrentUserFromTheFirstPersonMarked)
{
    CalendarEvent e;
    e.itemIdentifier = QStringLiteral("work/a.ics");
    e.title = QStringLiteral("\n Plan \t");
    e.start = ReferenceDate{100};
    e.attendees = {
        {std::nullopt, QStringLiteral("MAILTO:me@example.org"), ParticipantStatus::accepted, ParticipantType::person, true},
        {QStringLiteral("Me again"), QStringLiteral("mailto:me2@example.org"), ParticipantStatus::accepted,
         ParticipantType::person, true},
    };
    const MeetingEventContext context = meetingEventContext(e);
    EXPECT_EQ(context.title, QStringLiteral("Plan"));
    EXPECT_EQ(context.currentUser, std::nullopt); // the scheme is compared exactly: no name
    EXPECT_EQ(context.attendees, QStringList{"Me again"});
    EXPECT_EQ(context.calendarIdentifier, std::nullopt);
    EXPECT_EQ(context.externalIdentifier, std::nullopt);
    EXPECT_EQ(context.occurrenceStart, ReferenceDate{100});
    EXPECT_EQ(untitledMeetingTitle(), QStringLiteral("Meeting"));
}

TEST_F(EventLoadingTest, ACancelledLoadIsShortenedAndNoAccessGivesNothing)
{
    CancellationSource before;
    before.cancel();
    EXPECT_TRUE(load(before.token()).empty());

    // Cancelled once the fetch returned: every event after it is skipped.
    struct CancellingSource final : CalendarSource {
        CalendarSource& inner;
        CancellationSource& cancel;
        CancellingSource(CalendarSource& source, CancellationSource& c) : inner(source), cancel(c) {}
        QString rootPath() const override { return inner.rootPath(); }
        void setRootPath(const QString& path) override { inner.setRootPath(path); }
        void setOwnAddresses(const QStringList& addresses) override { inner.setOwnAddresses(addresses); }
        CalendarAccess access() const override { return inner.access(); }
        std::vector<CalendarEvent> events(ReferenceDate start, ReferenceDate end, const QTimeZone& zone) override
        {
            auto found = inner.events(start, end, zone);
            cancel.cancel();
            return found;
        }
        QStringList watchedFolders() const override { return {}; }
    };
    CancellationSource during;
    CancellingSource cancelling(source, during);
    EXPECT_LT(loadScheduledEvents(cancelling, kNow, QTimeZone::utc(), during.token()).size(), load().size());

    VdirCalendarSource none;
    EXPECT_TRUE(loadScheduledEvents(none, kNow, QTimeZone::utc(), {}).empty());
    VdirCalendarSource missing(home.path() + QStringLiteral("/nowhere"));
    EXPECT_TRUE(loadScheduledEvents(missing, kNow, QTimeZone::utc(), {}).empty());
}

TEST_F(EventLoadingTest, TheLoaderReadsOffTheMainThreadAndAnswersOnIt)
{
    int configured = 0;
    CalendarScheduledEventLoader loader(std::make_unique<VdirCalendarSource>(),
                                        std::make_unique<VdirWatchThread>(QStringLiteral("Schedule watch")),
                                        [&](CalendarSource& own) {
                                            ++configured;
                                            own.setRootPath(root);
                                        },
                                        QTimeZone::utc());
    EXPECT_TRUE(loader.hasFullAccess());
    QObject context;
    std::optional<std::vector<MeetingScheduledEvent>> result;
    QThread* answeredOn = nullptr;
    loader.loadEvents(kNow, {}, &context, [&](std::vector<MeetingScheduledEvent> events) {
        answeredOn = QThread::currentThread();
        result = std::move(events);
    });
    ASSERT_TRUE(pumpUntil([&] { return result.has_value(); }));
    EXPECT_EQ(answeredOn, QThread::currentThread());
    EXPECT_EQ(result->size(), load().size() + 1); // its own reader knows no own address: the declined one counts
    EXPECT_EQ(configured, 2);
}

// A load asked for once the watch of the folders began reads after its walk, so that a change
// between the read and the watch cannot go unreported. The watched folder's walk is held, as a
// slow disk would hold it; the load reads another folder, so only that order holds it.
TEST_F(EventLoadingTest, ALoadAskedForAfterTheWatchBeganReadsOnceTheFoldersAreWatched)
{
    const QString watched = home.path() + QStringLiteral("/watched");
    writeItem(watched, QStringLiteral("work"), QStringLiteral("a.ics"),
              event("a-1", "A", "DTSTART:20260310T090000Z\nDTEND:20260310T100000Z\n"));
    const QString held = watched + QStringLiteral("/held");
    writeFile(held + QStringLiteral("/displayname"), "Held\n");
    HeldFolder folder(held);
    if (!folder.unavailable().isEmpty())
        GTEST_SKIP() << folder.unavailable().toStdString();
    CalendarScheduledEventLoader loader(
        std::make_unique<VdirCalendarSource>(), std::make_unique<VdirWatchThread>(QStringLiteral("Schedule watch")),
        [&](CalendarSource& own) { own.setRootPath(root); }, QTimeZone::utc());
    int changes = 0;
    QObject::connect(&loader.folderWatch(), &CalendarFolderWatch::changed, [&] { ++changes; });

    folder.hold();
    loader.watchFolder(watched);
    QObject context;
    std::optional<std::vector<MeetingScheduledEvent>> result;
    ASSERT_TRUE(pumpUntil([&] { return folder.waiting() > 0; }, 60000)) << "the walk reads the collection's name";
    loader.loadEvents(kNow, {}, &context, [&](std::vector<MeetingScheduledEvent> events) { result = std::move(events); });
    // The load woke its worker; once every other thread sleeps again, a load that did not wait
    // for the held walk has posted its answer.
    ASSERT_TRUE(pumpUntil(otherThreadsAsleep, 60000));
    deliverPostedCalls();
    EXPECT_FALSE(result.has_value()) << "the load answered while the walk was held";

    folder.release();
    ASSERT_TRUE(pumpUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result->size(), load().size() + 1); // its own reader knows no own address

    // The folders are watched from then on.
    writeItem(watched, QStringLiteral("work"), QStringLiteral("a.ics"),
              event("a-1", "A, edited", "DTSTART:20260310T090000Z\nDTEND:20260310T100000Z\n"));
    EXPECT_TRUE(pumpUntil([&] { return changes > 0; }));
    EXPECT_EQ(folder.ownThreadOpens(), 0) << "the owner read nothing of the folders";
    EXPECT_FALSE(folder.timedOut());
}

TEST(ConferenceLink, AcceptsOnlyPlainWebLinksToMeetingHosts)
{
    const struct {
        const char* url;
        bool expected;
    } cases[] = {
        {"https://zoom.us/j/1", true},
        {"HTTPS://Example.Zoom.US/j/1", true},
        {"http://meet.google.com/abc", true},
        {"https://us02web.zoom.us/j/1", true},
        {"https://notzoom.us/j/1", false},
        {"https://user@zoom.us/j/1", false},
        {"https://user:secret@zoom.us/j/1", false},
        {"https://:secret@zoom.us/j/1", false},
        {"mailto:someone@zoom.us", false},
        {"ftp://zoom.us/j/1", false},
        {"zoom.us/j/1", false},
        {"https://zoom.us.example.org/j/1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isConferenceLink(QUrl(QString::fromLatin1(c.url))), c.expected) << c.url;
}
