/*
 * Checks how reminder alarms become a count on the reminders glyph and a peek that shows once. A
 * table test covers reminderAlarmSnapshot alone; the others hand a list to the fixture's reminders
 * store, move time with advance and read back the glyph, the due IDs and the notice. The badge
 * counts alarms that have come due, while presenting them also needs a gate that answers true and
 * nothing in the way. f.at(n) counts from the fixture's present moment, so the same n names a
 * later date after an advance.
 */
#include "Platform/JsonFileUserDefaults.h"
#include "App/Rail/Activity/ReminderAlarmSnapshot.h"
#include "tests/App/Rail/Activity/ActivityFixture.h"
#include "tests/support/TestSupport.h"

namespace korvel {
namespace {

using test::ActivityFixture;
using Glyph = DockGlyphActivity;

const ReferenceDate kTen = ReferenceDate::fromUnixSeconds(1767261600); // 2026-01-01 10:00 UTC

// An alarm at a fixed date, which yields a snapshot even when the reminder has no due date.
ReminderAlarm absolute(ReferenceDate date)
{
    return ReminderAlarm{date, 0};
}
// An alarm given in seconds from the due date, negative for before it. Without a due date there is
// nothing to count from and no snapshot comes out.
ReminderAlarm relative(double offset)
{
    return ReminderAlarm{std::nullopt, offset};
}

Reminder reminder(const QString& id, std::optional<ReferenceDate> due, std::vector<ReminderAlarm> alarms,
                  bool completed = false, const QString& title = "Call back")
{
    return Reminder{id, title, completed, due, std::move(alarms), QString(), true, due.has_value()};
}

TEST(DockActivityReminders, AlarmSnapshotsTakeTheEarliestAlarm)
{
    struct Case {
        const char* name;
        Reminder reminder;
        // nullopt means that the reminder has no alarm to wait for.
        std::optional<ReminderDueSnapshot> snapshot;
    };
    // With the due date at 10:00, an offset of -900 s gives 09:45. The absolute alarm 1800 s
    // before gives 09:30 and wins although it stands second in the list, so the choice goes by
    // time and not by position.
    const Case cases[] = {
        {"a relative alarm moves the due date", reminder("R1", kTen, {relative(-900)}),
         ReminderDueSnapshot{"R1", "Call back", kTen.addingSeconds(-900)}},
        {"an absolute alarm before a relative one", reminder("R1", kTen, {relative(-900), absolute(kTen.addingSeconds(-1800))}),
         ReminderDueSnapshot{"R1", "Call back", kTen.addingSeconds(-1800)}},
        {"a due date without an alarm", reminder("R1", kTen, {}), std::nullopt},
        {"a relative alarm without a due date", reminder("R1", std::nullopt, {relative(-60)}), std::nullopt},
        {"a completed reminder", reminder("R1", kTen, {relative(0)}, true), std::nullopt},
        {"an untitled reminder", reminder("R1", std::nullopt, {absolute(kTen)}, false, ""),
         ReminderDueSnapshot{"R1", "Reminder", kTen}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reminderAlarmSnapshot(c.reminder), c.snapshot);
    }
}

struct RemindersFixture : ActivityFixture {
    RemindersFixture()
    {
        // Both are set before a test calls start(), so the activity starts with the module enabled
        // and the store connected.
        setEnabled("reminders", true);
        reminders.connection = RemindersConnectionState::connected;
    }
    // Kept out of the constructor because one test first needs due alarms with no gate installed.
    void allowPresentation()
    {
        activity->setCanPresentReminder([] { return true; });
    }
};

TEST(DockActivityReminders, DueAlarmsAreCountedAndPresentedOnceTheGateAllows)
{
    RemindersFixture f;
    f.start();
    // R2's earliest alarm is its second one, at 5 s, so R1 and R2 come due together and R3 stays
    // out of the badge of 2.
    f.reminders.setReminders({reminder("R1", std::nullopt, {absolute(f.at(5))}),
                              reminder("R2", std::nullopt, {absolute(f.at(8)), absolute(f.at(5))}),
                              reminder("R3", std::nullopt, {absolute(f.at(500))})});
    f.advance(5);
    EXPECT_EQ(f.glyph("reminders"), Glyph::badge(2));
    EXPECT_TRUE(f.activity->dueReminderIDs().isEmpty()) << "no gate installed yet";

    f.allowPresentation();
    f.advance(1);
    EXPECT_EQ(f.activity->dueReminderIDs(), (QStringList{"R1", "R2"}));
    EXPECT_EQ(f.notice(), "reminders");

    // Presented alarms are not presented again; completing a reminder drops its id, and the
    // last one takes the notice with it.
    f.activity->dismissPeek("reminders");
    f.advance(10);
    EXPECT_EQ(f.notice(), "");
    // Sixteen seconds have passed, so at(-11) is second 5 again: R2 keeps the alarm date it was
    // presented for, and only R1 leaves the list.
    f.reminders.setReminders({reminder("R2", std::nullopt, {absolute(f.at(-11))}),
                              reminder("R3", std::nullopt, {absolute(f.at(500))})});
    EXPECT_EQ(f.activity->dueReminderIDs(), QStringList{"R2"});
    // The capture gives the rail something else to show, so the last check finds "clipboard" once
    // the reminders' notice is gone.
    f.clipboard.capture();
    f.reminders.setReminders({});
    EXPECT_EQ(f.activity->dueReminderIDs(), QStringList{});
    EXPECT_EQ(f.glyph("reminders"), Glyph::idle());
    EXPECT_EQ(f.notice(), "clipboard");
}

TEST(DockActivityReminders, AnAlarmMinutesAwayIsPresentedOnTimeBetweenQuietTicks)
{
    RemindersFixture f;
    f.start();
    f.allowPresentation();
    f.advance(1);
    f.reminders.setReminders({reminder("R1", std::nullopt, {absolute(f.at(120))})});
    // With no alarm due the one paced timer runs every 30 s. The steps of 119 s and 1 s below pin
    // the presentation to the alarm's own second, which that timer alone does not promise.
    EXPECT_EQ(f.paced.running(), std::vector<Duration>{std::chrono::seconds(30)});
    f.advance(119);
    EXPECT_TRUE(f.activity->dueReminderIDs().isEmpty());
    f.advance(1);
    EXPECT_EQ(f.activity->dueReminderIDs(), QStringList{"R1"});
}

// Asking whether a peek may show queries the display server: the clock's tick asks only
// when an alarm is due.
TEST(DockActivityReminders, TheGateIsAskedOnlyWhenAnAlarmIsDue)
{
    RemindersFixture f;
    f.start();
    int asked = 0;
    // Counts the calls and answers true from the first one, so a due alarm is presented at the
    // first question.
    f.activity->setCanPresentReminder([&asked] { return ++asked > 0; });
    f.reminders.setReminders({reminder("R1", std::nullopt, {absolute(f.at(30))})});
    f.advance(20);
    EXPECT_EQ(asked, 0);
    // This ends at second 35, five seconds past the alarm. The count is still 1 because the
    // presented alarm raises no further question.
    f.advance(15);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(f.activity->dueReminderIDs(), QStringList{"R1"});
    f.activity->dismissPeek("reminders");
    f.advance(20);
    EXPECT_EQ(asked, 1) << "a presented alarm is not due again";
}

TEST(DockActivityReminders, NothingIsPresentedWhileSomethingPeeksOrThePolicyForbids)
{
    for (const char* blocker : {"peek", "policy off", "disabled", "loading"}) {
        SCOPED_TRACE(blocker);
        RemindersFixture f;
        f.start();
        f.allowPresentation();
        // A std::string, since == between two const char pointers would compare addresses and not
        // the text.
        const std::string which = blocker;
        if (which == "peek")
            f.recorder.setRecording(true);
        else if (which == "policy off")
            f.setPolicy("reminders", PeekPolicy::off);
        else if (which == "disabled")
            f.setEnabled("reminders", false);
        else
            f.reminders.setLoading(true);
        f.reminders.setReminders({reminder("R1", std::nullopt, {absolute(f.at(1))})});
        f.advance(3);
        // The badge counts the due alarm under each of the four blockers; only the presentation is
        // held back.
        EXPECT_EQ(f.glyph("reminders"), Glyph::badge(1));
        EXPECT_TRUE(f.activity->dueReminderIDs().isEmpty());

        // Once nothing blocks, the first tick presents: the alarm was not marked presented.
        f.recorder.setRecording(false);
        // Each blocker is lifted whichever one was set, so the four cases share one ending.
        f.setPolicy("reminders", PeekPolicy::brief);
        f.setEnabled("reminders", true);
        f.reminders.setLoading(false);
        f.advance(1);
        EXPECT_EQ(f.activity->dueReminderIDs(), QStringList{"R1"});
    }
}

TEST(DockActivityReminders, RevokingAccessEmptiesTheList)
{
    RemindersFixture f;
    f.start();
    f.allowPresentation();
    f.reminders.setReminders({reminder("R1", std::nullopt, {absolute(f.at(1))})});
    f.advance(2);
    ASSERT_EQ(f.activity->dueReminderIDs(), QStringList{"R1"});
    // No time is advanced after this, so the change of state itself has to clear the IDs, the
    // glyph and the notice without waiting for a tick.
    f.reminders.setConnectionState(RemindersConnectionState::denied);
    EXPECT_TRUE(f.activity->dueReminderIDs().isEmpty());
    EXPECT_EQ(f.glyph("reminders"), Glyph::idle());
    EXPECT_EQ(f.notice(), "");
}

TEST(DockActivityReminders, AnAlarmIsPresentedOnceAcrossARestart)
{
    test::TemporaryHome home;
    const QString file = home.configHome() + "/korvel/defaults.json";
    RemindersFixture f;
    std::vector<Reminder> list;
    {
        // The first run's defaults live only in this block, so the second run can learn of R1 only
        // through the file.
        JsonFileUserDefaults defaults(file);
        f.start(&defaults);
        list = {reminder("R1", std::nullopt, {absolute(f.at(2))})};
        f.reminders.setReminders(list);
        f.allowPresentation();
        f.advance(3);
        EXPECT_EQ(f.activity->dueReminderIDs(), QStringList{"R1"});
        // The activity was given a pointer to these defaults, so it goes first; the flush then
        // puts what it stored on disk for the next run.
        f.activity.reset();
        defaults.flush();
    }
    f.advance(60);
    list.push_back(reminder("R2", std::nullopt, {absolute(f.at(-10))}));
    // Set directly while no activity exists, so the restarted one finds the list already in the
    // store. By now R1's alarm is 61 s old, and R2's came due between the two runs.
    f.reminders.items = list;

    JsonFileUserDefaults defaults(file);
    f.start(&defaults);
    f.allowPresentation();
    f.advance(1);
    EXPECT_EQ(f.activity->dueReminderIDs(), QStringList{"R2"}) << "R1 was presented before the restart";
    // R1 still counts as due although it is not presented again: the badge and the list of IDs
    // follow different rules.
    EXPECT_EQ(f.glyph("reminders"), Glyph::badge(2));
    // Locals are destroyed in reverse order, so the defaults would go before the fixture and its
    // activity; the reset ends the activity while they still exist.
    f.activity.reset();
}

} // namespace
} // namespace korvel
