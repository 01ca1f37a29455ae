/*
 * Pins down how the planner sorts calendar events into due, blocked and missed, and when it wants
 * to be asked again. The fixture tests place events at offsets from one fixed moment, pass them to
 * decide() with the preferences and the recorded occurrences, and compare the titles that come
 * back. Attempts carry over between calls: markAttempted() adds one, and a later decide() drops it
 * once its time has passed. ongoingEvent() is static and needs neither preferences nor attempts.
 */
#include "Meetings/Scheduling/MeetingScheduledRecordingPlanner.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

// The quarter second is exact in binary, so adding whole seconds loses nothing and the next check
// can be compared with EXPECT_EQ.
const ReferenceDate kPlannerNow{800000000.25};

// An identified occurrence starting `start` seconds from now and lasting `length` seconds.
MeetingScheduledEvent event(const char* name, double start, double length = 1800, bool link = true,
                            bool attendees = false)
{
    MeetingScheduledEvent e;
    e.context.title = QString::fromLatin1(name);
    e.context.calendarItemIdentifier = QStringLiteral("work/%1.ics").arg(QLatin1String(name));
    e.context.externalIdentifier = QString::fromLatin1(name);
    e.context.calendarIdentifier = QStringLiteral("work");
    e.context.occurrenceStart = kPlannerNow.addingSeconds(start);
    e.startsAt = kPlannerNow.addingSeconds(start);
    e.endsAt = kPlannerNow.addingSeconds(start + length);
    e.hasConferenceLink = link;
    e.hasAttendees = attendees;
    return e;
}

// An absent event becomes an empty string, so "" in the tables means that no event was chosen.
QString title(const std::optional<MeetingScheduledEvent>& e) { return e ? e->context.title : QString(); }

// In the cases below the wait is 3600 s when nothing nearer needs a look, 15 s while an event is
// blocked, and less if that event's window closes sooner.
struct Expect {
    QString due, blocked, missed;
    double nextCheck; // seconds from now
};

class PlannerTest : public ::testing::Test {
protected:
    MemoryUserDefaults defaults;
    // Built from the store above and so declared after it: members are initialised in declaration
    // order.
    MeetingRecordingPreferences preferences{defaults};
    MeetingScheduledRecordingPlanner planner;
};

} // namespace

TEST_F(PlannerTest, DecidesDueBlockedMissedAndTheNextCheck)
{
    preferences.setAutomaticallyRecordMeetings(true);
    // startsAt stays set. Losing the occurrence start alone is enough for the planner to pass the
    // event over.
    MeetingScheduledEvent unidentified = event("unidentified", 0);
    unidentified.context.occurrenceStart.reset();
    MeetingScheduledEvent quiet = event("quiet", 0, 1800, false, false);
    MeetingScheduledEvent refused = event("refused", 0);
    preferences.setOverride(false, refused.context);
    MeetingScheduledEvent chosen = event("chosen", -10, 1800, false, false);

    // A window opens at the start and closes 300 s later or at the event's end, whichever comes
    // first. An event that started 295 s ago has 5 s left, so its blocked check comes after 5 s
    // instead of 15; one that started 100 s ago and lasts 110 s has 10 s left.
    const struct {
        const char* name;
        std::vector<MeetingScheduledEvent> events;
        bool canStart;
        Expect expected;
    } cases[] = {
        {"starts exactly now", {event("a", 0)}, true, {"a", "", "", 3600}},
        {"starts now, cannot start", {event("a", 0)}, false, {"", "a", "", 15}},
        {"started exactly 300 s ago", {event("a", -300)}, true, {"", "", "a", 3600}},
        {"ended exactly now", {event("a", -600, 600)}, true, {"", "", "", 3600}},
        {"short event, blocked until its end", {event("a", -100, 110)}, false, {"", "a", "", 10}},
        {"short event, never missed", {event("a", -100, 110)}, true, {"a", "", "", 3600}},
        {"nothing", {}, true, {"", "", "", 3600}},
        {"future start ten minutes ahead", {event("a", 600)}, true, {"", "", "", 600}},
        {"no link and no attendees", {quiet}, true, {"", "", "", 3600}},
        {"attendees alone suffice", {event("a", 0, 1800, false, true)}, true, {"a", "", "", 3600}},
        {"no identity", {unidentified}, true, {"", "", "", 3600}},
        {"override false beats a link", {refused}, true, {"", "", "", 3600}},
        {"two in their windows", {event("late", -10), event("early", -20)}, true, {"early", "late", "", 15}},
        {"three in their windows", {event("c", -5), event("a", -20), event("b", -10)}, true, {"a", "b", "", 15}},
        {"equal starts keep input order", {event("x", -5), event("y", -5)}, false, {"", "x", "", 15}},
        {"the latest missed wins", {event("m1", -900), event("m2", -400)}, true, {"", "", "m2", 3600}},
        {"a blocked window ending soon", {event("a", -295)}, false, {"", "a", "", 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Attempts are remembered per planner, so a new one keeps the cases independent.
        MeetingScheduledRecordingPlanner fresh;
        const MeetingScheduledRecordingDecision d = fresh.decide(c.events, kPlannerNow, preferences, {}, c.canStart);
        EXPECT_EQ(title(d.due), c.expected.due);
        EXPECT_EQ(title(d.blocked), c.expected.blocked);
        EXPECT_EQ(title(d.missed), c.expected.missed);
        EXPECT_EQ(d.nextCheck.secondsSince(kPlannerNow), c.expected.nextCheck);
        // A next check at or before now would let a caller's timer fire again at once.
        EXPECT_GT(d.nextCheck, kPlannerNow);
    }

    // An override to record includes an event with automatic recording off.
    preferences.setAutomaticallyRecordMeetings(false);
    // The chosen event has neither link nor attendees, so the override is its only reason to be
    // recorded.
    preferences.setOverride(true, chosen.context);
    EXPECT_EQ(title(planner.decide({chosen, event("b", -5)}, kPlannerNow, preferences, {}, true).due), "chosen");
}

TEST_F(PlannerTest, RecordedOccurrencesArePassedOver)
{
    preferences.setAutomaticallyRecordMeetings(true);
    const MeetingScheduledEvent a = event("a", -10);
    MeetingEventContext recorded = a.context;
    // Only the item identifier differs now. The occurrence must still count as recorded, or the
    // event, 10 s into its window, would come back as due.
    recorded.calendarItemIdentifier = QStringLiteral("work/moved.ics"); // same UID and calendar
    const auto d = planner.decide({a}, kPlannerNow, preferences, {recorded}, true);
    EXPECT_FALSE(d.due || d.blocked || d.missed);
}

TEST_F(PlannerTest, AnAttemptedOccurrenceIsSkippedUntilItsWindowPassedThenReportedMissed)
{
    preferences.setAutomaticallyRecordMeetings(true);
    const MeetingScheduledEvent a = event("a", -10);
    planner.markAttempted(a);
    // Marking the same occurrence twice must leave a single entry.
    planner.markAttempted(a);
    EXPECT_EQ(planner.attempted().size(), 1u);

    auto d = planner.decide({a}, kPlannerNow, preferences, {}, true);
    EXPECT_FALSE(d.due || d.blocked || d.missed);
    EXPECT_EQ(planner.attempted().size(), 1u);

    // Exactly 300 s after its start it is still remembered (and its window has closed).
    d = planner.decide({a}, kPlannerNow.addingSeconds(290), preferences, {}, true);
    EXPECT_FALSE(d.missed);
    EXPECT_EQ(planner.attempted().size(), 1u);

    // The event started at -10, so this is 301 s after its start, one second past the limit. The
    // attempt is dropped and no longer hides the event, which runs until 1790 and is therefore
    // reported.
    d = planner.decide({a}, kPlannerNow.addingSeconds(291), preferences, {}, true);
    EXPECT_TRUE(planner.attempted().empty());
    EXPECT_EQ(title(d.missed), "a");
}

TEST(PlannerOngoingEvent, FindsTheOneCallWithinTheLead)
{
    const MeetingScheduledEvent plain = event("plain", -60, 1800, false, false);
    const MeetingScheduledEvent people = event("people", -30, 1800, false, true);
    const MeetingScheduledEvent linked = event("linked", -30, 1800, true, false);
    const MeetingScheduledEvent soon = event("soon", 240, 1800, false, false);
    const MeetingScheduledEvent later = event("later", 301, 1800, true, true);
    const MeetingScheduledEvent over = event("over", -1800, 1800, true, true);
    MeetingScheduledEvent unidentified = event("unidentified", -30, 1800, true, true);
    unidentified.context.calendarItemIdentifier.reset();
    unidentified.context.externalIdentifier.reset();

    // Events with a link or attendees rank above plain ones, and a tie within the higher rank
    // gives no answer. "soon" is plain while "later" and "over" have both, so it wins only because
    // those two are outside the time range: 301 s exceeds the lead of 300, and -1800 + 1800 ends
    // exactly now.
    const struct {
        const char* name;
        std::vector<MeetingScheduledEvent> events;
        QString expected;
    } cases[] = {
        {"a single plain candidate", {plain}, "plain"},
        {"the one with attendees", {plain, people}, "people"},
        {"two with attendees or links", {people, linked, plain}, ""},
        {"two plain", {plain, event("plain2", -10, 1800, false, false)}, ""},
        {"starting within the lead", {soon, later, over}, "soon"},
        {"ended now or unidentified", {over, unidentified}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(title(MeetingScheduledRecordingPlanner::ongoingEvent(c.events, kPlannerNow, 300)), c.expected);
    }
}
