/*
 * Runs the scheduled recording controller on a manual clock and fake collaborators to check when
 * it loads events, when it hands one to the store and what status it shows. A trigger, a timer or
 * a change of consent leads to a refresh: events are loaded, the planner decides, and the
 * controller requests a start or sets a message and arms a timer for the next check. Work is
 * posted, so tests act and then call settle() before they look. A requested start stays pending in
 * the store until runStart(), which checks again whether the event may be recorded.
 */
#include "Meetings/Scheduling/ScheduledRecordingController.h"
#include "tests/support/FakeMeetingStore.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;

namespace {

const ReferenceDate kControllerNow{800000000};

// The start is in seconds from kControllerNow and may be negative. The conference link makes the
// event qualify whenever automatic recording is on, which leaves timing and identity for the tests
// to vary.
MeetingScheduledEvent calendarEvent(const char* name, double start, double length = 1800)
{
    MeetingScheduledEvent e;
    e.context.title = QString::fromLatin1(name);
    e.context.calendarItemIdentifier = QStringLiteral("work/%1.ics").arg(QLatin1String(name));
    e.context.externalIdentifier = QString::fromLatin1(name);
    e.context.calendarIdentifier = QStringLiteral("work");
    e.context.occurrenceStart = kControllerNow.addingSeconds(start);
    e.startsAt = kControllerNow.addingSeconds(start);
    e.endsAt = kControllerNow.addingSeconds(start + length);
    e.hasConferenceLink = true;
    return e;
}

// Answers loads with scripted events: at once, or held back until the test completes them.
class FakeLoader final : public MeetingScheduledEventLoader {
public:
    // A load held back, with its token, so that a test can see whether the controller cancelled
    // it.
    struct Call {
        ReferenceDate now;
        CancellationToken cancel;
        Completion completion;
    };
    // The token is stored but not acted on. A cancelled load still completes when a test asks for
    // it, so ignoring the answer is left to the controller.
    void loadEvents(ReferenceDate now, CancellationToken cancel, QObject*, Completion completion) override
    {
        ++loads;
        if (holds)
            held.push_back({now, cancel, std::move(completion)});
        else
            completion(events);
    }
    bool hasFullAccess() const override { return access; }
    // Completes the held load `index` with the scripted events.
    void complete(std::size_t index = 0)
    {
        // Copied out and removed before it is completed: the completion may start another load,
        // which would append to the same vector while its element was in use.
        Call call = held.at(index);
        held.erase(held.begin() + std::ptrdiff_t(index));
        call.completion(events);
    }

    // Read when a load completes, not when it begins, so a change made while a load is held still
    // reaches its answer.
    std::vector<MeetingScheduledEvent> events;
    std::vector<Call> held;
    bool holds = false;
    bool access = true;
    int loads = 0;
};

class ControllerTest : public ::testing::Test {
protected:
    // The preference change is delivered before a controller exists, so it cannot add a refresh to
    // the load counts in the tests.
    ControllerTest()
    {
        preferences.setAutomaticallyRecordMeetings(true);
        deliverPostedCalls();
    }

    ScheduledRecordingController& make()
    {
        controller = std::make_unique<ScheduledRecordingController>(ScheduledRecordingController::Parts{
            store, preferences, loader, clock, scheduler,
            {[this](QObject* receiver, std::function<void()> reload) {
                // The object name signal stands in for an outside change notice. The connection is
                // returned so that the controller can end it, and the receiver as context also
                // ends it when that object is destroyed.
                return QObject::connect(&triggerSource, &QObject::objectNameChanged, receiver,
                                        [reload](const QString&) { reload(); });
            }},
            [this] { return microphone; }});
        // Counts notifications, including those that leave the message as it was.
        QObject::connect(controller.get(), &MeetingScheduledRecordingController::statusMessageChanged,
                         [this] { ++statusAssignments; });
        return *controller;
    }

    // Started and settled with event "a" `offset` seconds from now while the store cannot
    // start a recording.
    ScheduledRecordingController& startBlocked(double offset = 0)
    {
        loader->events = {calendarEvent("a", offset)};
        store.setCanStartRecording([] { return false; });
        ScheduledRecordingController& c = make();
        c.start();
        settle();
        return c;
    }

    // Qt announces an object name only when it differs from the old one, so each trigger sets a
    // new number.
    void trigger() { triggerSource.setObjectName(QString::number(++triggers)); }
    void settle() { deliverPostedCalls(); }
    // Moves time and lets the timer's refresh and its load run.
    void advance(double s)
    {
        scheduler.advance(seconds(s));
        settle();
    }
    QString status() const { return controller->statusMessage().value_or(QString()); }

    ManualClock clock{kControllerNow};
    ManualScheduler scheduler{clock};
    MemoryUserDefaults defaults;
    MeetingRecordingPreferences preferences{defaults};
    QStringList log;
    FakeMeetingStore store{log};
    std::shared_ptr<FakeLoader> loader = std::make_shared<FakeLoader>();
    QObject triggerSource;
    int triggers = 0;
    bool microphone = true;
    int statusAssignments = 0;
    // Declared last and therefore destroyed first, while the store, preferences, clock and
    // scheduler it was given still exist.
    std::unique_ptr<ScheduledRecordingController> controller;
};

} // namespace

TEST_F(ControllerTest, StartsOnceStopsCleanlyAndStartsAgain)
{
    ScheduledRecordingController& c = make();
    c.start();
    c.start();
    settle();
    EXPECT_EQ(loader->loads, 1);
    trigger();
    settle();
    EXPECT_EQ(loader->loads, 2); // one connection, one reload

    c.stop();
    c.stop();
    // Once stopped, neither a trigger, a new override nor a store error may cause a load, and no
    // timer may be left behind.
    trigger();
    preferences.setOverride(true, calendarEvent("x", 0).context);
    store.setError(QStringLiteral("boom"));
    settle();
    EXPECT_EQ(loader->loads, 2);
    EXPECT_EQ(scheduler.pendingCount(), 0);

    // Starting again connects again, and only once: load 3 belongs to the start and load 4 to the
    // single trigger.
    c.start();
    settle();
    EXPECT_EQ(loader->loads, 3);
    trigger();
    settle();
    EXPECT_EQ(loader->loads, 4);
}

TEST_F(ControllerTest, ConsentOffClearsTheWorkingStateAndOnLoadsAgain)
{
    ScheduledRecordingController& c = startBlocked();
    EXPECT_EQ(status(), "Scheduled recording for a is waiting for the current recording to finish.");
    EXPECT_EQ(c.events().size(), 1u);
    EXPECT_EQ(scheduler.pendingCount(), 1);

    // No override exists, so switching the setting off removes consent altogether. Events, message
    // and timer must then all go.
    preferences.setAutomaticallyRecordMeetings(false);
    settle();
    EXPECT_TRUE(c.events().empty());
    EXPECT_EQ(c.statusMessage(), std::nullopt);
    EXPECT_EQ(scheduler.pendingCount(), 0);
    const int loads = loader->loads;

    preferences.setAutomaticallyRecordMeetings(true);
    settle();
    EXPECT_EQ(loader->loads, loads + 1);
    EXPECT_EQ(c.events().size(), 1u);
}

TEST_F(ControllerTest, ArmsOneTimerNeverShorterThanATenthOfASecond)
{
    // A start 600 s ahead comes before the idle check at 3600 s, so the timer is set for the start
    // itself: nothing happens at 599.9 s and the load comes at 600 s.
    loader->events = {calendarEvent("a", 600)};
    make().start();
    settle();
    EXPECT_EQ(scheduler.pendingCount(), 1);
    const int loads = loader->loads;
    advance(599.9);
    EXPECT_EQ(loader->loads, loads);
    advance(0.1);
    EXPECT_EQ(loader->loads, loads + 1);
    ASSERT_EQ(store.startRequests.size(), 1u); // due at its start
}

TEST_F(ControllerTest, ANextCheckCloserThanATenthOfASecondWaitsATenth)
{
    // Blocked, with its start window closing 0.05 s from now.
    startBlocked(-299.95);
    EXPECT_EQ(scheduler.pendingCount(), 1);
    // The remaining 0.05 s are raised to 0.1 s, so nothing has been loaded at 0.09 s and the load
    // comes at 0.10 s.
    const int loads = loader->loads;
    advance(0.09);
    EXPECT_EQ(loader->loads, loads);
    advance(0.01);
    EXPECT_EQ(loader->loads, loads + 1);
}

TEST_F(ControllerTest, HandsADueEventOverOnceAndClearsTheMessage)
{
    loader->events = {calendarEvent("a", 0)};
    // The fake reports missing access but still delivers events, so one run shows both the
    // hand-over and the calendar message.
    loader->access = false;
    ScheduledRecordingController& c = make();
    c.start();
    settle();
    ASSERT_EQ(store.startRequests.size(), 1u);
    EXPECT_TRUE(store.starting);
    // The nested pass has nothing to say but the calendar message.
    EXPECT_EQ(status(), "Allow Calendar access to start scheduled meeting recordings.");
    loader->access = true;
    // The event is still listed and inside its window. The attempt noted at the hand-over keeps it
    // from being requested a second time.
    trigger();
    settle();
    EXPECT_EQ(store.startRequests.size(), 1u);
    EXPECT_EQ(c.statusMessage(), std::nullopt);

    store.runStart();
    settle();
    EXPECT_EQ(store.library.size(), 1u);
    trigger();
    settle();
    EXPECT_EQ(store.startRequests.size(), 1u);
    EXPECT_EQ(c.statusMessage(), std::nullopt);
}

TEST_F(ControllerTest, ARefusedStartIsNotMarkedAttempted)
{
    loader->events = {calendarEvent("a", 0)};
    // The store turns requests down while this is set. More than one pass may ask, hence "at least
    // one" below, but the event must stay unattempted so that it can still start once the store
    // accepts.
    store.quitting = true;
    ScheduledRecordingController& c = make();
    c.start();
    settle();
    EXPECT_GE(store.startRequests.size(), 1u);
    EXPECT_TRUE(c.planner().attempted().empty());
    store.quitting = false;
    trigger();
    settle();
    EXPECT_TRUE(store.starting);
    EXPECT_EQ(c.planner().attempted().size(), 1u);
}

TEST_F(ControllerTest, ABlockedEventIsDroppedWhenDeletedAndReportedWhenItsWindowCloses)
{
    ScheduledRecordingController& c = startBlocked();
    EXPECT_EQ(status(), "Scheduled recording for a is waiting for the current recording to finish.");

    // Deleted before its window end: forgotten, no failure.
    loader->events = {};
    // 15 s is the wait while an event is blocked, so this runs the next check, which finds the
    // event gone.
    advance(15);
    EXPECT_EQ(c.lastFailure(), std::nullopt);
    EXPECT_EQ(c.statusMessage(), std::nullopt);

    // Staying blocked until its window closes.
    loader->events = {calendarEvent("b", 0, 290)};
    trigger();
    settle();
    EXPECT_EQ(status(), "Scheduled recording for b is waiting for the current recording to finish.");
    // Time goes from 15 s to 315 s. The event ended at 290 s, before the 300 s limit, and the
    // planner does not call an ended event missed, so the report has to come from the blocked
    // event the controller remembered.
    advance(300);
    EXPECT_EQ(status(), "Scheduled recording for b could not start in time.");
    EXPECT_EQ(c.lastFailure(), status());
}

TEST_F(ControllerTest, WithoutTheMicrophoneTheBlockedEventSaysSoUntilItMayStart)
{
    loader->events = {calendarEvent("a", 0)};
    // Missing microphone access blocks the event just as a busy store does, but with its own
    // message. At the check 15 s later access is granted and the window is still open, so the
    // start is requested.
    microphone = false;
    make().start();
    settle();
    EXPECT_EQ(status(), "Allow microphone access before the scheduled start to record a.");
    EXPECT_TRUE(store.startRequests.isEmpty());
    microphone = true;
    advance(15);
    EXPECT_EQ(store.startRequests.size(), 1u);
}

TEST_F(ControllerTest, ARecordingBeingStartedMakesABlockedEventWaitForAvailability)
{
    // "a" starts earlier and is handed over first. While that start is pending, "b" gets the
    // message about availability instead of the one about a current recording.
    loader->events = {calendarEvent("a", -20), calendarEvent("b", -10)};
    make().start();
    settle();
    EXPECT_EQ(status(), "Scheduled recording for b is waiting for recording to become available.");
}

TEST_F(ControllerTest, APendingStartFromTwoMinutesAheadUntilHandedOver)
{
    // 120 s ahead still counts as pending and 121 s does not, so taking "a" off the list below
    // changes the answer to false.
    loader->events = {calendarEvent("a", 120), calendarEvent("later", 121)};
    ScheduledRecordingController& c = make();
    EXPECT_FALSE(c.hasPendingStart(kControllerNow)); // stopped
    c.start();
    settle();
    EXPECT_TRUE(c.hasPendingStart(kControllerNow));
    loader->events = {calendarEvent("later", 121)};
    trigger();
    settle();
    EXPECT_FALSE(c.hasPendingStart(kControllerNow));

    MeetingScheduledEvent unplaced = calendarEvent("u", 0);
    // The start time is right now, but without an occurrence start the event cannot be identified
    // and must not count as pending.
    unplaced.context.occurrenceStart.reset();
    loader->events = {unplaced};
    trigger();
    settle();
    EXPECT_FALSE(c.hasPendingStart(kControllerNow));

    loader->events = {calendarEvent("a", 0)};
    trigger();
    settle();
    EXPECT_TRUE(store.starting);
    EXPECT_FALSE(c.hasPendingStart(kControllerNow)); // handed over
}

TEST_F(ControllerTest, StaleAndCancelledLoadsChangeNothing)
{
    loader->holds = true;
    loader->events = {calendarEvent("a", 0)};
    ScheduledRecordingController& c = make();
    c.start();
    settle();
    // A second refresh while the first load is still out cancels that load and begins its own.
    trigger();
    settle();
    ASSERT_EQ(loader->held.size(), 2u);
    EXPECT_TRUE(loader->held[0].cancel.isCancelled());
    loader->complete(0); // stale and cancelled
    EXPECT_TRUE(c.events().empty());
    EXPECT_TRUE(store.startRequests.isEmpty());

    c.stop();
    // The first load was removed when it completed, so index 0 now means the second one.
    loader->complete(0); // lands after stop()
    EXPECT_TRUE(c.events().empty());
    EXPECT_TRUE(store.startRequests.isEmpty());
}

TEST_F(ControllerTest, AStoreErrorAfterAHandOffStaysUntilTheNextHandOffOrAMissedReport)
{
    loader->events = {calendarEvent("a", 0)};
    ScheduledRecordingController& c = make();
    c.start();
    settle();
    // The store fails after accepting the request, so the attempt stays noted and the event is not
    // simply requested again.
    store.runStart(QStringLiteral("The microphone could not be opened."));
    settle();
    const QString failed = "Scheduled recording for a failed: The microphone could not be opened.";
    EXPECT_EQ(status(), failed);

    // A recording started by hand and stopped again: the failure comes back.
    store.setActive(QUuid::createUuid());
    store.setActive(std::nullopt);
    // The store's own error is cleared too, so the text expected below can only come from what the
    // controller kept.
    store.setError(std::nullopt);
    settle();
    EXPECT_EQ(status(), failed);

    // Once the attempt is forgotten and the meeting still runs, it is reported missed.
    advance(301);
    // An attempt is remembered until 300 s after the start. At 301 s it is dropped while the 1800
    // s meeting goes on, so the planner now calls it missed and that message replaces the failure.
    trigger();
    settle();
    EXPECT_EQ(status(), "Scheduled recording for a could not start in time.");
}

TEST_F(ControllerTest, TheReCheckLoadsAfreshAndRefusesAClosedWindowOrARecordedOccurrence)
{
    loader->events = {calendarEvent("a", 0)};
    ScheduledRecordingController& c = make();
    c.start();
    settle();
    ASSERT_TRUE(store.pendingStart);

    // The window closed between the decision and the check.
    clock.setNow(kControllerNow.addingSeconds(300));
    // Only the clock was moved, not the scheduler, so no timer has refreshed the controller. The
    // check made here has to find out for itself that the window is closed at exactly 300 s.
    store.runStart();
    settle();
    EXPECT_EQ(status(), "Scheduled recording for a failed: This meeting is no longer scheduled to start recording.");

    // Recorded meanwhile.
    clock.setNow(kControllerNow.addingSeconds(10));
    loader->events = {calendarEvent("b", 0)};
    trigger();
    settle();
    ASSERT_TRUE(store.pendingStart);
    MeetingRecord recorded;
    recorded.event = calendarEvent("b", 0).context;
    store.library.append(recorded);
    // The clock stands 10 s into the window, so time is no reason to refuse. The record added
    // after the request is.
    store.runStart();
    EXPECT_FALSE(store.starting);
    EXPECT_EQ(store.error, QStringLiteral("This meeting is no longer scheduled to start recording."));
    EXPECT_EQ(&c, controller.get());
}

TEST_F(ControllerTest, EndDateAnswersWhileStoppedAndStatusNotifiesEveryAssignment)
{
    loader->events = {calendarEvent("a", -60, 900)};
    preferences.setAutomaticallyRecordMeetings(false);
    ScheduledRecordingController& c = make();
    std::optional<ReferenceDate> end;
    // The context carries no length, so the 900 s must come from the loaded event: -60 + 900 =
    // 840. The loader answers at once, so the result is there without settle(), and neither
    // start() nor consent is needed.
    c.endDate(calendarEvent("a", -60).context, &c, [&](std::optional<ReferenceDate> date) { end = date; });
    EXPECT_EQ(end, kControllerNow.addingSeconds(840));
    bool answered = false;
    // end still holds 840 from the first question, so an unknown meeting must actively answer with
    // no date.
    c.endDate(calendarEvent("elsewhere", 0).context, &c, [&](std::optional<ReferenceDate> date) {
        answered = true;
        end = date;
    });
    EXPECT_TRUE(answered);
    EXPECT_EQ(end, std::nullopt);

    c.start();
    settle();
    c.stop();
    c.start();
    settle();
    // The message was empty before each refresh, so assigning the same value has to notify as
    // well, and stop() must not add a notification.
    EXPECT_EQ(statusAssignments, 2); // cleared by both refreshes without consent
}

TEST_F(ControllerTest, TheReCheckRefusesOnceTheControllerIsGone)
{
    loader->events = {calendarEvent("a", 0)};
    make().start();
    settle();
    ASSERT_TRUE(store.pendingStart);
    // The store keeps the pending start together with its check, which now runs after the
    // controller is destroyed. It must not touch that object and has to answer with a refusal.
    controller.reset();
    store.runStart();
    EXPECT_FALSE(store.starting);
    EXPECT_EQ(store.error, QStringLiteral("This meeting is no longer scheduled to start recording."));
}
