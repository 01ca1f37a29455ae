/*
 * Drives a LocalCalendarStore over calendar files in a temporary home, with a manual clock and
 * scheduler, a scripted folder chooser and a scripted sleep signal. The usual path is to write
 * files, call make(), act on the store, then deliver posted calls and wait until it has stopped
 * loading before looking at its lists. Queries are answered asynchronously, so a check made too
 * early sees the previous state. The tests cover connecting, choosing the next event, following
 * today, focus, watched folders, and queries that are held up or overtaken.
 */
#include "Modules/Calendar/LocalCalendarStore.h"
#include "Platform/Calendar/VdirCalendarSource.h"
#include "Platform/Calendar/VdirWatchThread.h"
#include "tests/Modules/Calendar/CalendarTestParts.h"
#include "tests/Platform/Calendar/CalendarFixture.h"
#include "tests/support/HeldFolder.h"

#include <gtest/gtest.h>

#include <QDir>

#include <condition_variable>
#include <mutex>

using namespace korvel;
using namespace korvel::test;

namespace {

using Case = CalendarConnectionState::Case;

// A vdir source whose queries wait until the test opens its gate.
class GatedSource final : public CalendarSource {
public:
    QString rootPath() const override { return m_source.rootPath(); }
    void setRootPath(const QString& path) override { m_source.setRootPath(path); }
    void setOwnAddresses(const QStringList& addresses) override { m_source.setOwnAddresses(addresses); }
    // Access is answered without waiting at the gate, so a store can be connected while its first
    // query is still held.
    CalendarAccess access() const override { return m_source.access(); }
    QStringList watchedFolders() const override { return m_source.watchedFolders(); }
    std::vector<CalendarEvent> events(ReferenceDate start, ReferenceDate end, const QTimeZone& zone) override
    {
        {
            // The lock covers just the wait for m_open and is released before the real query runs.
            // The predicate makes a gate opened before this point count as well, so that
            // notification cannot be missed.
            std::unique_lock lock(m_mutex);
            m_opened.wait(lock, [this] { return m_open; });
        }
        return m_source.events(start, end, zone);
    }
    // Opening is final, since nothing sets m_open back to false. A second call is harmless, and
    // the last test makes one through its scope guard.
    void open()
    {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_opened.notify_all();
    }

private:
    // Guards m_open, which the test sets on its own thread while a query may be waiting for it on
    // a worker.
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open = false;
    VdirCalendarSource m_source;
};

// Holds the store and the parts it is built from. Files written before make() are found by the
// first queries. The store and the raw part pointers are null until make() has run.
class CalendarStoreTest : public ::testing::Test {
protected:
    CalendarStoreTest() { root = home.path() + QStringLiteral("/calendars"); }

    // A store on a vdir source, its first queries answered; or on `source`, answered or not.
    LocalCalendarStore& make(ReferenceDate now, bool withFolder = true, std::unique_ptr<CalendarSource> source = {})
    {
        clock.setNow(now);
        // Without the folder key the store starts disconnected, which the folder chooser test
        // needs.
        if (withFolder)
            defaults.setString(QString::fromLatin1(kCalendarFolderKey), root);
        auto chooserPart = std::make_unique<ScriptedFolderChooser>();
        auto sleepPart = std::make_unique<AnnouncedSleep>();
        // The raw pointers are taken before ownership moves into the store. They let a test answer
        // the chooser or signal sleep, and are valid for as long as the store keeps those parts.
        chooser = chooserPart.get();
        sleep = sleepPart.get();
        // Read before the source is moved from below. Afterwards the pointer would be null and a
        // given source would look like none, so make() would wait on a query the test is holding
        // back.
        const bool settles = !source;
        store = std::make_unique<LocalCalendarStore>(
            CalendarStoreParts{source ? std::move(source) : std::make_unique<VdirCalendarSource>(),
                               std::make_unique<VdirWatchThread>(QStringLiteral("Calendar watch")),
                               std::move(chooserPart), std::move(sleepPart), defaults, clock, scheduler, berlin(),
                               Qt::Monday},
            now);
        if (settles)
            settle();
        return *store;
    }

    // Waits until the store's queries have answered.
    void settle() const { EXPECT_TRUE(pumpUntil([&] { return !store->isLoading(); })); }

    QStringList titles() const
    {
        QStringList result;
        for (const CalendarEvent& event : store->events())
            result << event.title;
        return result;
    }

    // No next event and one with an empty title both give an empty string; tests that care about
    // absence ask nextEvent() instead.
    QString nextTitle() const { return store->nextCalendarEvent() ? store->nextCalendarEvent()->title : QString(); }

    // Writes one event to the "home" calendar. The name serves as file name and as event
    // identifier, so a second call with the same name rewrites that file. Extra lines must bring
    // their own line end.
    void timed(const QByteArray& name, const QByteArray& summary, ReferenceDate start, double minutes,
               const QByteArray& extra = {})
    {
        // The quoted Z marks the stamp as UTC. On 10 March Berlin is one hour ahead, so 14:00
        // there is written as 20260310T130000Z.
        const auto stamp = [](ReferenceDate date) {
            return date.toDateTime().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
        };
        writeItem(root, QStringLiteral("home"), QString::fromLatin1(name + ".ics"),
                  event(name, summary,
                        "DTSTART:" + stamp(start) + "\nDTEND:" + stamp(start.addingSeconds(minutes * 60)) + "\n"
                            + extra));
    }

    // Members are destroyed in reverse order: the store, declared last, goes first, while the
    // clock, scheduler, defaults and files it was set up with still exist. The scheduler is built
    // from the clock and must stay below it.
    TemporaryHome home;
    QString root;
    MemoryUserDefaults defaults;
    ManualClock clock;
    ManualScheduler scheduler{clock};
    ScriptedFolderChooser* chooser = nullptr;
    AnnouncedSleep* sleep = nullptr;
    std::unique_ptr<LocalCalendarStore> store;
};

} // namespace

TEST(CalendarConnectionState, MapsAccessStatusesInEverySituation)
{
    const auto failed = CalendarConnectionState::failed(CalendarConnectionState::notGrantedMessage());
    const auto of = [](Case value) { return CalendarConnectionState::of(value); };
    struct Row {
        int status;
        Case atCreation;
        Case refreshFromConnected;
        Case refreshFromDenied;
        CalendarConnectionState notGranted;
    };
    // Status 0 is undecided: a connected store stays connected, while a denied one returns to
    // disconnected. Statuses 1, 2 and 4 deny and 3 connects, whatever the state was before. The 9
    // stands for a value outside the known ones and falls back to disconnected.
    const std::vector<Row> rows = {
        {0, Case::disconnected, Case::connected, Case::disconnected, failed},
        {1, Case::denied, Case::denied, Case::denied, of(Case::denied)},
        {2, Case::denied, Case::denied, Case::denied, of(Case::denied)},
        {3, Case::connected, Case::connected, Case::connected, of(Case::connected)},
        {4, Case::denied, Case::denied, Case::denied, of(Case::denied)},
        {9, Case::disconnected, Case::disconnected, Case::disconnected, failed},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CalendarConnectionState::atCreation(row.status), of(row.atCreation)) << row.status;
        EXPECT_EQ(CalendarConnectionState::onRefresh(of(Case::connected), row.status), of(row.refreshFromConnected))
            << row.status;
        EXPECT_EQ(CalendarConnectionState::onRefresh(of(Case::denied), row.status), of(row.refreshFromDenied))
            << row.status;
        // A request that was not granted still ends by the status: with 3 it is connected, with 1
        // denied, and just 0 and 9 give the failure message. A granted request connects whatever
        // the status says.
        EXPECT_EQ(CalendarConnectionState::afterRequest(false, row.status), row.notGranted) << row.status;
        EXPECT_EQ(CalendarConnectionState::afterRequest(true, row.status), of(Case::connected)) << row.status;
    }
    // An undecided status keeps a pending request and a failure.
    EXPECT_EQ(CalendarConnectionState::onRefresh(of(Case::connecting), 0), of(Case::connecting));
    EXPECT_EQ(CalendarConnectionState::onRefresh(failed, 0), failed);
    EXPECT_EQ(failed.message, QStringLiteral("The system did not grant Calendar access. Try again."));
}

TEST_F(CalendarStoreTest, ConnectsThroughTheFolderChooser)
{
    writeCalendarFixture(root);
    make(berlinTime(2026, 3, 10, 8), false);
    EXPECT_EQ(store->connectionState(), CalendarConnectionState::of(Case::disconnected));
    EXPECT_TRUE(store->events().empty());

    store->connectCalendar();
    store->connectCalendar(); // a second call while asking does nothing
    EXPECT_EQ(store->connectionState(), CalendarConnectionState::of(Case::connecting));
    // One recorded start shows that the second call did not ask again. It is an ASSERT because the
    // next line indexes the list.
    ASSERT_EQ(chooser->starts.size(), 1u);
    EXPECT_EQ(chooser->starts[0], home.dataHome() + QStringLiteral("/calendars"));

    chooser->answer(std::nullopt); // cancelled
    // The chooser's answer reaches the store as a posted call, so the state changes once that has
    // been delivered.
    deliverPostedCalls();
    EXPECT_EQ(store->connectionState(),
              CalendarConnectionState::failed(QStringLiteral("The system did not grant Calendar access. Try again.")));
    store->refreshAuthorizationAndEvents(clock.now()); // the failure stays while undecided
    EXPECT_EQ(store->connectionState().value, Case::failed);

    // A failure does not block a new attempt: the chooser is asked again, and the folder picked
    // this time is stored in the defaults.
    store->connectCalendar();
    chooser->answer(root);
    deliverPostedCalls();
    settle();
    EXPECT_TRUE(store->isConnected());
    EXPECT_EQ(defaults.stringValue(QString::fromLatin1(kCalendarFolderKey)), root);
    EXPECT_TRUE(titles().contains(QStringLiteral("Lunch")));
}

TEST_F(CalendarStoreTest, AMissingOrRemovedFolderIsDenied)
{
    writeCalendarFixture(root);
    make(berlinTime(2026, 3, 10, 8));
    EXPECT_TRUE(store->isConnected());
    EXPECT_FALSE(store->events().empty());
    // Makes sure there was a next event beforehand; otherwise its absence after the folder is
    // removed would prove nothing.
    ASSERT_TRUE(store->nextCalendarEvent());

    QDir(root).removeRecursively();
    // Becoming active makes the store check access again, which is how it notices that the folder
    // is gone.
    store->applicationStateChanged(Qt::ApplicationActive);
    deliverPostedCalls();
    EXPECT_EQ(store->connectionState(), CalendarConnectionState::of(Case::denied));
    EXPECT_TRUE(store->events().empty());
    EXPECT_FALSE(store->nextEvent());

    store->connectCalendar(); // decided: no chooser, lists stay empty
    EXPECT_TRUE(chooser->starts.empty());
    EXPECT_EQ(store->connectionState().value, Case::denied);
}

TEST_F(CalendarStoreTest, ListsEveryKindOfEventOfTheDayInStartOrder)
{
    writeCalendarFixture(root);
    // Set before make(), so that the first queries already know which attendee is the user.
    defaults.setValue(QString::fromLatin1(kCalendarOwnAddressesKey), Json::array({"me@example.org"}));
    make(berlinTime(2026, 3, 10, 8));
    QStringList day = titles();
    // These series repeat by the minute and would fill the list. With them taken out, the
    // remaining titles can be compared exactly, order included.
    day.removeAll(QStringLiteral("Every minute"));
    day.removeAll(QStringLiteral("Counted minutes"));
    EXPECT_EQ(day, (QStringList{"Lunch", "Team sync (moved)", "Cancelled review", "Declined planning"}));
    // A series by the minute is the next event: cancelled and declined ones never are.
    EXPECT_EQ(nextTitle(), QStringLiteral("Counted minutes"));
}

// A series with more occurrences in the day than one query gives: today it is held from the one
// under way on, and read again once the clock passes the last held; on another day, or when it
// ended before now, from the day's start.
TEST_F(CalendarStoreTest, ASeriesTooDenseForOneQueryIsHeldFromTheOneUnderWayToday)
{
    const std::size_t cap = CalendarSource::kMaxOccurrencesPerSeries;
    // 100,000,000 seconds are about 1157 days, so a series begun on 1 January 2024 runs into March
    // 2027 and covers the days used here. The second series starts at 23:00 UTC, midnight in
    // Berlin, and its 18,000 seconds last exactly five hours.
    writeItem(root, QStringLiteral("home"), QStringLiteral("heartbeat.ics"),
              event("heartbeat", "Heartbeat", "DTSTART:20240101T000000Z\nRRULE:FREQ=SECONDLY;COUNT=100000000\n"));
    // Every second from the day's start to 05:00.
    writeItem(root, QStringLiteral("home"), QStringLiteral("night.ics"),
              event("night", "Night pulse", "DTSTART:20260309T230000Z\nRRULE:FREQ=SECONDLY;COUNT=18000\n"));
    // An ordinary event at 14:00, to show that the dense series do not crowd other events out of
    // the list.
    timed("sync", "Sync", berlinTime(2026, 3, 10, 14), 30);
    const ReferenceDate day = berlinTime(2026, 3, 10);
    const ReferenceDate now = berlinTime(2026, 3, 10, 10).addingSeconds(30);
    make(now);
    const auto startsOf = [&](const QString& title) {
        std::vector<ReferenceDate> starts;
        for (const CalendarEvent& event : store->events()) {
            if (event.title == title)
                starts.push_back(event.start);
        }
        return starts;
    };
    EXPECT_TRUE(titles().contains(QStringLiteral("Sync")));
    auto heartbeat = startsOf(QStringLiteral("Heartbeat"));
    ASSERT_EQ(heartbeat.size(), cap);
    // An occurrence starts at each full second, so the one under way starts exactly now. With the
    // cap at N, the last one held starts N - 1 seconds later.
    EXPECT_EQ(heartbeat.front(), now);
    EXPECT_EQ(heartbeat.back(), now.addingSeconds(double(cap - 1)));
    // This series ended at 05:00, long before 10:00:30. Nothing of it is under way, so it is held
    // from the day's start.
    const auto night = startsOf(QStringLiteral("Night pulse"));
    ASSERT_EQ(night.size(), cap);
    EXPECT_EQ(night.front(), day);

    // One second before the last held start there is still something to show, so the tick must not
    // begin a new query.
    store->updateCurrentDate(heartbeat.back().addingSeconds(-1));
    EXPECT_FALSE(store->isLoading());
    // Copied out because the list is replaced below. Once the clock reaches this last start the
    // series is read again, and that same occurrence becomes the first one held.
    const ReferenceDate later = heartbeat.back();
    store->updateCurrentDate(later);
    settle();
    heartbeat = startsOf(QStringLiteral("Heartbeat"));
    ASSERT_EQ(heartbeat.size(), cap);
    EXPECT_EQ(heartbeat.front(), later);

    store->selectDay(berlinTime(2026, 3, 11, 9));
    settle();
    heartbeat = startsOf(QStringLiteral("Heartbeat"));
    ASSERT_EQ(heartbeat.size(), cap);
    EXPECT_EQ(heartbeat.front(), berlinTime(2026, 3, 11));
}

TEST_F(CalendarStoreTest, NextEventBoundaries)
{
    const ReferenceDate now = berlinTime(2026, 3, 10, 10);
    defaults.setValue(QString::fromLatin1(kCalendarOwnAddressesKey), Json::array({"me@example.org"}));
    // Began at 9:55 and runs for 65 minutes until 11:00. It is under way at 10:00 and listed for
    // the day, but an event that has already started is not the next one.
    timed("running", "Running", now.addingSeconds(-300), 65);
    // Exactly 24 hours ahead, which is just outside the range searched for the next event.
    timed("tomorrow", "Exactly a day later", now.addingSeconds(86400), 30);
    timed("cancelled", "Cancelled", now.addingSeconds(600), 30, "STATUS:CANCELLED\n");
    // Declined counts for the user through the attendee's address, which matches the own address
    // set above.
    timed("declined", "Declined", now.addingSeconds(900), 30,
          "ATTENDEE;PARTSTAT=DECLINED:mailto:me@example.org\n");
    writeItem(root, QStringLiteral("home"), QStringLiteral("allday.ics"),
              event("allday", "All day", "DTSTART;VALUE=DATE:20260310\n"));
    make(now);
    EXPECT_FALSE(store->nextEvent()); // nothing qualifies
    // Five files were written, and the one 86,400 seconds ahead falls on the 11th, which leaves
    // four for the 10th.
    EXPECT_EQ(store->events().size(), 5u - 1u); // the next day's event is not on this day
    EXPECT_TRUE(titles().contains(QStringLiteral("Running")));

    timed("later", "Later", now.addingSeconds(7200), 30);
    timed("now", "Starts now", now, 30);
    // The time passed in decides, not the clock, which stays at 10:00. A start equal to that time
    // qualifies; one second later it no longer does, and the event at 12:00 takes over.
    store->reloadUpcomingEvent(now);
    settle();
    EXPECT_EQ(nextTitle(), QStringLiteral("Starts now"));
    const auto next = store->nextEvent();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->calendarItemIdentifier, QStringLiteral("home/now.ics"));
    EXPECT_EQ(next->start, now);
    store->reloadUpcomingEvent(now.addingSeconds(1));
    settle();
    EXPECT_EQ(nextTitle(), QStringLiteral("Later"));
}

TEST_F(CalendarStoreTest, MovesByWeeksAndListsTheWeek)
{
    make(berlinTime(2026, 3, 11, 10)); // a Wednesday
    // Moves by seven days and keeps the weekday: Wednesday the 11th becomes Wednesday the 4th. The
    // selected date is the day's midnight, although the store was made at 10:00.
    store->showWeek(-1);
    EXPECT_EQ(store->selectedDate(), berlinTime(2026, 3, 4));
    const auto days = store->daysInSelectedWeek();
    ASSERT_EQ(days.size(), 7u);
    // The week runs from Monday the 2nd to Sunday the 8th because make() passes Monday as the
    // first weekday.
    EXPECT_EQ(days.front(), berlinTime(2026, 3, 2));
    EXPECT_EQ(days.back(), berlinTime(2026, 3, 8));
    store->showWeek(1);
    EXPECT_EQ(store->selectedDate(), berlinTime(2026, 3, 11));
    // Back on today, it follows today again.
    clock.setNow(berlinTime(2026, 3, 12, 9));
    EXPECT_TRUE(store->updateCurrentDate(clock.now()));
    EXPECT_EQ(store->selectedDate(), berlinTime(2026, 3, 12));
}

TEST_F(CalendarStoreTest, FollowsTodayAcrossMidnightUntilAnotherDayIsSelected)
{
    timed("first", "On the 10th", berlinTime(2026, 3, 10, 20), 30);
    timed("second", "On the 11th", berlinTime(2026, 3, 11, 9), 30);
    make(berlinTime(2026, 3, 10, 23, 59));
    EXPECT_EQ(titles(), QStringList{"On the 10th"});
    // From 23:59 this reaches 00:01 on the 11th, past the pending day change. The posted calls
    // then move the selected day, and settle() waits for that day's events.
    scheduler.advance(seconds(120));
    deliverPostedCalls();
    settle();
    EXPECT_EQ(store->selectedDate(), berlinTime(2026, 3, 11));
    EXPECT_EQ(titles(), QStringList{"On the 11th"});

    store->selectDay(berlinTime(2026, 3, 12, 15)); // not today: stays there
    EXPECT_EQ(store->selectedDate(), berlinTime(2026, 3, 12));
    // Two days after 00:01 on the 11th is 00:01 on the 13th. The selection stays on the 12th until
    // showToday() moves it to the 13th and makes it follow again, as the last step to the 14th
    // shows.
    scheduler.advance(seconds(86400 * 2));
    deliverPostedCalls();
    EXPECT_EQ(store->selectedDate(), berlinTime(2026, 3, 12));
    store->showToday();
    EXPECT_EQ(store->selectedDate(), berlinTime(2026, 3, 13));
    scheduler.advance(seconds(86400));
    deliverPostedCalls();
    EXPECT_EQ(store->selectedDate(), berlinTime(2026, 3, 14));
}

TEST_F(CalendarStoreTest, RearmsTheDayChangeAfterWakeAndAfterAZoneChange)
{
    make(berlinTime(2026, 3, 10, 22));
    // Asleep over midnight: the wall clock moved, the timer did not run.
    clock.setNow(berlinTime(2026, 3, 11, 8));
    ASSERT_TRUE(sleep->handler);
    // The call with true leaves the selected day alone even though the clock already reads the
    // 11th. The one with false makes the store look at the clock again.
    sleep->handler(true);
    deliverPostedCalls();
    EXPECT_EQ(store->selectedDate(), berlinTime(2026, 3, 10));
    sleep->handler(false);
    deliverPostedCalls();
    EXPECT_EQ(store->selectedDate(), berlinTime(2026, 3, 11));
    // Still a single timer: the one left from before sleep was replaced, not joined by a second.
    EXPECT_EQ(scheduler.pendingCount(), 1);
    // From 08:00 this is 16 hours and one second, so the clock stands at 00:00:01 on the 12th,
    // just past the timer.
    scheduler.advance(seconds(16 * 3600 + 1));
    deliverPostedCalls();
    EXPECT_EQ(store->selectedDate(), berlinTime(2026, 3, 12));

    // 00:00:01 in Berlin is 08:00:01 in Tokyo: the day there is the 12th until 15:00 UTC.
    const QTimeZone tokyo("Asia/Tokyo");
    store->setTimeZone(tokyo);
    deliverPostedCalls();
    // Midnight in Tokyo is a different instant from midnight in Berlin, so the expected days must
    // be built in the new zone.
    const auto tokyoDay = [&](int day) {
        return ReferenceDate::fromDateTime(QDateTime(QDate(2026, 3, day), QTime(0, 0), tokyo));
    };
    EXPECT_EQ(store->selectedDate(), tokyoDay(12));
    EXPECT_EQ(scheduler.pendingCount(), 1);
    // 08:00:01 plus 16 hours is 00:00:01 on the 13th in Tokyo. A timer still set for Berlin's
    // midnight would not have fired by then.
    scheduler.advance(seconds(16 * 3600));
    deliverPostedCalls();
    EXPECT_EQ(store->selectedDate(), tokyoDay(13));
}

TEST_F(CalendarStoreTest, FocusShowsTheEventsDayAndMatchesOneOccurrence)
{
    writeCalendarFixture(root);
    make(berlinTime(2026, 3, 10, 8));
    int reloads = 0;
    QObject::connect(store.get(), &LocalCalendarStore::eventsChanged, [&] { ++reloads; });

    // Names an event on the day already shown, so the request is recorded without reading the
    // events again.
    const CalendarEventFocus sameDay{QStringLiteral("work/floating.ics"), std::nullopt, berlinTime(2026, 3, 10, 12)};
    store->focus(sameDay, clock.now());
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(store->focusRequest(), sameDay);

    // Identified by its external identifier alone, and on another day, so the store must first
    // select and load the 23rd.
    const CalendarEventFocus otherDay{std::nullopt, QStringLiteral("weekly-1"), berlinTime(2026, 3, 23, 9)};
    store->focus(otherDay, clock.now());
    settle();
    EXPECT_EQ(store->selectedDate(), berlinTime(2026, 3, 23));
    EXPECT_EQ(store->focusRequest(), otherDay);
    const auto match = std::find_if(store->events().begin(), store->events().end(),
                                    [&](const CalendarEvent& event) { return otherDay.matches(event); });
    // The iterator is dereferenced next, so a missing match has to end the test here.
    ASSERT_NE(match, store->events().end());
    EXPECT_EQ(match->title, QStringLiteral("Team sync"));
    // Not following today: the tick leaves the focused day alone.
    EXPECT_FALSE(store->updateCurrentDate(clock.now()));

    CalendarEvent occurrence = *match;
    struct Row {
        CalendarEventFocus focus;
        bool matches;
    };
    const ReferenceDate start = occurrence.start;
    // Either identifier is enough, even if the other differs, but the start must be equal as well:
    // one second off is no match. That is what tells apart the occurrences of a series, which
    // share their identifiers. A focus with neither identifier matches nothing.
    const std::vector<Row> rows = {
        {{QStringLiteral("work/weekly.ics"), std::nullopt, start}, true},
        {{QStringLiteral("other.ics"), QStringLiteral("weekly-1"), start}, true},
        {{QStringLiteral("work/weekly.ics"), QStringLiteral("weekly-1"), start.addingSeconds(1)}, false},
        {{std::nullopt, std::nullopt, start}, false},
        {{QStringLiteral("other.ics"), QStringLiteral("other"), start}, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.focus.matches(occurrence), row.matches);
    occurrence.externalIdentifier.reset();
    EXPECT_FALSE((CalendarEventFocus{std::nullopt, QStringLiteral("weekly-1"), start}.matches(occurrence)));
}

TEST_F(CalendarStoreTest, AFileWrittenElsewhereArrivesThroughTheWatcher)
{
    clock.setNow(berlinTime(2026, 3, 10, 8));
    timed("first", "First", berlinTime(2026, 3, 10, 9), 30);
    make(clock.now());
    EXPECT_EQ(titles(), QStringList{"First"});
    // Nothing is called on the store after this write, so the event can arrive just through the
    // watcher. Each change is awaited before the next is made, to keep them from being picked up
    // together.
    timed("second", "Second", berlinTime(2026, 3, 10, 11), 30);
    EXPECT_TRUE(pumpUntil([&] { return titles().size() == 2; }, 30000));
    EXPECT_EQ(titles(), (QStringList{"First", "Second"}));
    // A new calendar folder is watched too.
    writeItem(root, QStringLiteral("late"), QStringLiteral("third.ics"),
              event("third", "Third", "DTSTART:20260310T140000Z\nDTEND:20260310T150000Z\n"));
    EXPECT_TRUE(pumpUntil([&] { return titles().size() == 3; }, 30000));
    // The third file came along with its new folder. This one is added later and shows that
    // changes inside that folder are noticed too.
    writeItem(root, QStringLiteral("late"), QStringLiteral("fourth.ics"),
              event("fourth", "Fourth", "DTSTART:20260310T160000Z\nDTEND:20260310T170000Z\n"));
    EXPECT_TRUE(pumpUntil([&] { return titles().size() == 4; }, 30000));
    // A file edited in place, not replaced: its folder does not change.
    timed("first", "First, moved on", berlinTime(2026, 3, 10, 9), 30);
    // Waits for the title because the number of events stays at four.
    EXPECT_TRUE(pumpUntil([&] { return titles().contains(QStringLiteral("First, moved on")); }, 30000))
        << titles().join(u'|').toStdString();
}

// A calendar whose "displayname" is a FIFO holds every walk of the folders in it.
TEST_F(CalendarStoreTest, AWalkOfTheFoldersHeldOnOneOfThemHoldsNoCallOnTheMainThread)
{
    timed("first", "First", berlinTime(2026, 3, 10, 9), 30);
    timed("twelfth", "On the 12th", berlinTime(2026, 3, 12, 9), 30);
    const QString held = root + QStringLiteral("/held");
    writeFile(held + QStringLiteral("/displayname"), "Held\n");
    HeldFolder folder(held);
    // The test is skipped with the given reason where a folder cannot be held this way.
    if (!folder.unavailable().isEmpty())
        GTEST_SKIP() << folder.unavailable().toStdString();
    // Held before the store is made, so that its first walk already gets stuck.
    folder.hold();
    // Passing a source, even of the default kind, keeps make() from waiting for the first queries,
    // which cannot finish while the folder is held.
    make(berlinTime(2026, 3, 10, 8), true, std::make_unique<VdirCalendarSource>());
    store->applicationStateChanged(Qt::ApplicationActive);
    deliverPostedCalls();
    defaults.setValue(QString::fromLatin1(kCalendarOwnAddressesKey), Json::array({"me@example.org"}));
    store->selectDay(berlinTime(2026, 3, 12, 15));
    // Activation, the change of own addresses and the new day have all been handled by now, and
    // none of them opened the held file on this thread. The store still reports itself connected
    // and loading.
    EXPECT_EQ(folder.ownThreadOpens(), 0) << "the folders are walked off the main thread";
    EXPECT_TRUE(store->isConnected());
    EXPECT_TRUE(store->isLoading());

    folder.release();
    settle();
    EXPECT_EQ(titles(), QStringList{"On the 12th"});
    // Read once the folders were watched: a file written now arrives.
    timed("second", "Second", berlinTime(2026, 3, 12, 11), 30);
    EXPECT_TRUE(pumpUntil([&] { return titles().size() == 2; }, 30000)) << titles().join(u'|').toStdString();
    EXPECT_FALSE(folder.timedOut());
}

TEST_F(CalendarStoreTest, AQueryOvertakenByAnotherDayIsNeverShownAndTheDayIsFinalWithTheLastAnswer)
{
    timed("tenth", "On the 10th", berlinTime(2026, 3, 10, 9), 30);
    timed("twelfth", "On the 12th", berlinTime(2026, 3, 12, 9), 30);
    auto source = std::make_unique<GatedSource>();
    // The reference is taken before the source moves into the store, which owns it from then on.
    GatedSource& gate = *source;
    // A local of the test body, so it is destroyed before the fixture's store, also when an ASSERT
    // leaves the test early. A query still waiting at the gate would otherwise never return.
    struct OpenAtTheEnd {
        GatedSource& gate;
        ~OpenAtTheEnd() { gate.open(); } // the worker finishes its query before the store goes
    } openAtTheEnd{gate};
    make(berlinTime(2026, 3, 10, 8), true, std::move(source));
    EXPECT_TRUE(store->isConnected());
    EXPECT_TRUE(store->isLoading());
    EXPECT_TRUE(store->events().empty());

    // Records the titles at each change signal, so a stale or intermediate list would show up as
    // an additional entry.
    std::vector<QStringList> shown;
    QObject::connect(store.get(), &LocalCalendarStore::eventsChanged, [&] { shown.push_back(titles()); });
    store->selectDay(berlinTime(2026, 3, 12, 15)); // while the 10th is still being read
    deliverPostedCalls();
    EXPECT_TRUE(store->isLoading());
    EXPECT_TRUE(shown.empty());

    gate.open();
    settle();
    // A single entry: the answer for the 10th was dropped without a signal, and the 12th appeared
    // in one step.
    EXPECT_EQ(shown, std::vector<QStringList>{QStringList{"On the 12th"}});
    EXPECT_EQ(titles(), QStringList{"On the 12th"});
    EXPECT_EQ(nextTitle(), QStringLiteral("On the 10th")); // the next event is counted from now
}
