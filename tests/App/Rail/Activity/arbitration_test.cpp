#include "tests/App/Rail/Activity/ActivityFixture.h"

#include <QSignalSpy>

#include <functional>

namespace korvel {
namespace {

using test::ActivityFixture;

// Lets every notice raised so far expire (notices last 5 s by default).
void expireNotices(ActivityFixture& f)
{
    // Six seconds is one more than the default. A case that lengthens peekDuration to more than 6
    // would still have a live notice after this call.
    f.advance(6);
}

TEST(DockActivityPeek, ChoosesTheFirstRowThatHolds)
{
    // `name` labels a failure through SCOPED_TRACE, `act` runs on a fixture that has already
    // started, and `peek` is the module id expected afterwards, empty when nothing may peek.
    struct Case {
        const char* name;
        std::function<void(ActivityFixture&)> act;
        QString peek;
    };
    const Case cases[] = {
        {"a file drag shows files under the off policy",
         [](ActivityFixture& f) {
             // Off otherwise keeps a module from peeking, as the calendar case under off below
             // shows, so the drag has to be considered before the policy.
             f.setPolicy("files", PeekPolicy::off);
             f.activity->setDraggingFiles(true);
         },
         "files"},
        {"a file drag shows files although files was dismissed, ahead of a recording",
         [](ActivityFixture& f) {
             // The tray gets a file first so that files has an activity to dismiss. The recording
             // starts before the drag, so both rivals of the drag are in place when it begins.
             f.tray.add(1);
             f.activity->dismissPeek("files");
             f.recorder.setRecording(true);
             f.activity->setDraggingFiles(true);
         },
         "files"},
        {"a file drag never shows a disabled files module",
         [](ActivityFixture& f) {
             // Being disabled outranks even the drag, while the off policy in the first case does
             // not.
             f.setEnabled("files", false);
             f.activity->setDraggingFiles(true);
         },
         ""},
        {"a meeting recording under brief does not peek once its notice ends",
         [](ActivityFixture& f) {
             // No policy is set here, so the case relies on calendar being brief by default. The
             // recording is still running when the peek is read; only its notice has gone.
             f.startMeeting();
             expireNotices(f);
         },
         ""},
        {"a pending automatic stop peeks under brief",
         [](ActivityFixture& f) {
             // The recording's own notice is run out before the countdown is set, so it cannot be
             // what makes calendar peek.
             f.startMeeting();
             expireNotices(f);
             f.meetings.setCountdown(MeetingAutoStopCountdown{MeetingStopReason::silence(), f.at(0), f.at(60), {}});
         },
         "calendar"},
        {"a pending automatic stop does not peek under off",
         [](ActivityFixture& f) {
             // There is no wait for expiry here, so the empty result also covers whatever notice
             // the recording or the stop could have raised.
             f.setPolicy("calendar", PeekPolicy::off);
             f.startMeeting();
             f.meetings.setCountdown(MeetingAutoStopCountdown{MeetingStopReason::silence(), f.at(0), f.at(60), {}});
         },
         ""},
        {"a meeting recording peeks for as long as it lasts under persistent",
         [](ActivityFixture& f) {
             f.setPolicy("calendar", PeekPolicy::persistent);
             f.startMeeting();
             expireNotices(f);
         },
         "calendar"},
        {"a voice recording peeks persistently, ahead of a notice",
         [](ActivityFixture& f) {
             // After six seconds the recorder's notice is over, yet it still wins against a
             // clipboard notice that has just been raised. The recorder needs no persistent policy
             // for this.
             f.recorder.setRecording(true);
             expireNotices(f);
             f.clipboard.capture();
         },
         "recorder"},
        {"a dismissed voice recording gives way to the notice",
         [](ActivityFixture& f) {
             // The recording goes on after the dismissal, so only the dismissal lets the later
             // clipboard notice through.
             f.recorder.setRecording(true);
             f.activity->dismissPeek("recorder");
             f.clipboard.capture();
         },
         "clipboard"},
        {"a call offer peeks persistently while nothing records",
         [](ActivityFixture& f) {
             f.setPolicy("calendar", PeekPolicy::persistent);
             f.meetings.setCallOffer(MeetingDetectedCall{"Zoom", "us.zoom", f.at(0)});
             expireNotices(f);
         },
         "calendar"},
        {"the newest persistent notice peeks once the notice ends",
         [](ActivityFixture& f) {
             // Persistent notices are kept in order of announcement and the last one wins:
             // clipboard, then files, gives files once both live notices are over.
             f.setPolicy("clipboard", PeekPolicy::persistent);
             f.setPolicy("files", PeekPolicy::persistent);
             f.clipboard.capture();
             f.tray.add(1);
             expireNotices(f);
         },
         "files"},
        {"dismissing the newest persistent notice shows the one before",
         [](ActivityFixture& f) {
             f.setPolicy("clipboard", PeekPolicy::persistent);
             f.setPolicy("files", PeekPolicy::persistent);
             f.clipboard.capture();
             f.tray.add(1);
             expireNotices(f);
             // Dismissing files leaves clipboard as the last entry that may still peek.
             f.activity->dismissPeek("files");
         },
         "clipboard"},
        {"announcing a listed module again moves it to the end",
         [](ActivityFixture& f) {
             f.setPolicy("clipboard", PeekPolicy::persistent);
             f.setPolicy("files", PeekPolicy::persistent);
             f.clipboard.capture();
             f.tray.add(1);
             // The list goes from clipboard, files to files, clipboard. If the second capture left
             // clipboard in its old place, files would peek instead.
             f.clipboard.capture();
             expireNotices(f);
         },
         "clipboard"},
        {"a persistent notice switched to brief leaves the list",
         [](ActivityFixture& f) {
             f.setPolicy("files", PeekPolicy::persistent);
             f.tray.add(1);
             // With the live notice gone, files peeks only through the persistent list, so the
             // switch to brief is what empties the peek.
             expireNotices(f);
             f.setPolicy("files", PeekPolicy::brief);
         },
         ""},
        {"selecting a module removes it from the persistent notices",
         [](ActivityFixture& f) {
             f.setPolicy("files", PeekPolicy::persistent);
             f.tray.add(1);
             // No time passes after the file is added, so an empty peek means that the live notice
             // ended as well as the list entry.
             f.activity->acknowledgeNotice("files");
         },
         ""},
        {"a module without a policy peeks through its notice, like brief",
         [](ActivityFixture& f) {
             // Erasing the map entry is different from setting a policy: it exercises the fallback
             // for a module with no entry at all.
             f.setPreferences([](KorvelPreferencesValues& v) { v.peekPolicies.erase("clipboard"); });
             f.clipboard.capture();
         },
         "clipboard"},
        {"a module without a policy never peeks persistently",
         [](ActivityFixture& f) {
             f.setPreferences([](KorvelPreferencesValues& v) { v.peekPolicies.erase("clipboard"); });
             f.clipboard.capture();
             // The same set-up as the case before, read after the notice has ended: without an
             // entry the fallback does not reach the persistent list.
             expireNotices(f);
         },
         ""},
    };
    // A new fixture for each case keeps policies, dismissals and listed notices from leaking into
    // the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActivityFixture f;
        f.start();
        c.act(f);
        EXPECT_EQ(f.peek(), c.peek);
    }
}

TEST(DockActivityPeek, NoticesLastTheirDurationAndOutliveItWhileHovered)
{
    ActivityFixture f;
    f.start();
    f.clipboard.capture();
    EXPECT_EQ(f.notice(), "clipboard");
    EXPECT_EQ(f.peek(), "clipboard");
    f.advance(4);
    EXPECT_EQ(f.peek(), "clipboard");
    // 4 s and then 1 s make exactly the default 5 s, so a notice is already over at its end time
    // and not only after it.
    f.advance(1);
    EXPECT_EQ(f.notice(), "");
    EXPECT_EQ(f.peek(), "");

    f.clipboard.capture();
    f.activity->setPeekHovered(true);
    // Nine seconds is well past the 5 s end, so only the hover keeps the notice alive.
    f.advance(9);
    EXPECT_EQ(f.notice(), "clipboard");
    EXPECT_EQ(f.peek(), "clipboard");
    // The notice ends inside this call, without the clock moving, because its time ran out during
    // the hover. Waiting for the next tick would leave it up too long.
    f.activity->setPeekHovered(false);
    EXPECT_EQ(f.notice(), "");
    EXPECT_EQ(f.peek(), "");
}

TEST(DockActivityPeek, ANoticeLastsAtLeastOneSecond)
{
    // None of these durations reaches a second: zero, a fraction and a negative value. The notice
    // must still appear on capture and be gone 1 s later.
    for (double duration : {0.0, 0.4, -4.0}) {
        SCOPED_TRACE(duration);
        ActivityFixture f;
        f.start();
        f.setPreferences([&](KorvelPreferencesValues& v) { v.peekDuration = duration; });
        f.clipboard.capture();
        EXPECT_EQ(f.notice(), "clipboard");
        f.advance(1);
        EXPECT_EQ(f.notice(), "");
    }
}

TEST(DockActivityPeek, ALiveCalendarNoticeHoldsAgainstOtherModules)
{
    ActivityFixture f;
    f.setPolicy("files", PeekPolicy::persistent);
    f.start();
    f.meetings.setCallOffer(MeetingDetectedCall{"Zoom", "us.zoom", f.at(0)});
    EXPECT_EQ(f.notice(), "calendar");

    // Two seconds into the calendar notice, a file arrives under a persistent policy. It may not
    // replace the live notice, but it must still be remembered for the last check.
    f.advance(2);
    f.tray.add(1);
    EXPECT_EQ(f.notice(), "calendar");
    EXPECT_EQ(f.peek(), "calendar");

    // A new calendar announcement restarts the notice: it now ends 5 s after the new offer.
    f.meetings.setCallOffer(MeetingDetectedCall{"Zoom", "us.zoom", f.at(0)});
    // Counted from the first offer this is 6 s, past that offer's end at 5 s, so the notice can
    // only be alive because the second offer at 2 s moved its end to 7 s.
    f.advance(4);
    EXPECT_EQ(f.notice(), "calendar");
    f.advance(1);
    EXPECT_EQ(f.notice(), "");
    // The brief call offer no longer peeks; "files" was still recorded as a persistent notice.
    EXPECT_EQ(f.peek(), "files");
}

TEST(DockActivityPeek, TurningAPolicyOffOrDisablingAModuleEndsItsNotice)
{
    // Both ways of silencing a module go through the same steps, each on a fresh fixture, with the
    // live notice still running when the change comes.
    for (bool disable : {false, true}) {
        SCOPED_TRACE(disable ? "disabled" : "policy off");
        ActivityFixture f;
        f.setPolicy("clipboard", PeekPolicy::persistent);
        f.start();
        f.clipboard.capture();
        if (disable)
            f.setEnabled("clipboard", false);
        else
            f.setPolicy("clipboard", PeekPolicy::off);
        EXPECT_EQ(f.notice(), "");
        EXPECT_EQ(f.peek(), "");
        // Undoing the change shows whether the list entry was removed or merely hidden. A hidden
        // entry would peek again as soon as clipboard is persistent or enabled once more.
        if (!disable)
            f.setPolicy("clipboard", PeekPolicy::persistent);
        else
            f.setEnabled("clipboard", true);
        EXPECT_EQ(f.peek(), "") << "the module left the persistent notices";
    }
}

TEST(DockActivityPeek, DismissalsNameOneInstanceOfAnActivity)
{
    ActivityFixture f;
    f.setPolicy("calendar", PeekPolicy::persistent);
    f.setPolicy("media", PeekPolicy::persistent);
    f.start();
    QSignalSpy dismissals(f.activity.get(), &DockActivity::dismissalsChanged);

    // A pending stop that was dismissed peeks again when its deadline changes; a stop that
    // was not pending when the recording was dismissed peeks once it is.
    f.startMeeting();
    // This dismisses the recording alone. The stop set next counts as a different activity under
    // the same module id, so it is not covered.
    f.activity->dismissPeek("calendar");
    EXPECT_EQ(f.peek(), "");
    f.meetings.setCountdown(MeetingAutoStopCountdown{MeetingStopReason::silence(), f.at(0), f.at(60), {}});
    EXPECT_EQ(f.peek(), "calendar");
    f.activity->dismissPeek("calendar");
    EXPECT_EQ(f.peek(), "");
    EXPECT_TRUE(f.activity->isPeekDismissed("calendar"));
    // Reason and start are unchanged and only the deadline moves from 60 s to 90 s, so the
    // deadline has to be part of what a dismissal remembers.
    f.meetings.setCountdown(MeetingAutoStopCountdown{MeetingStopReason::silence(), f.at(0), f.at(90), {}});
    EXPECT_EQ(f.peek(), "calendar");
    // Both the stop and the recording are cleared so that nothing records when the call offer
    // arrives; an offer peeks only then.
    f.meetings.setCountdown(std::nullopt);
    f.meetings.setActive(std::nullopt);

    // Dismissing a call offer withdraws it in the meeting store.
    f.meetings.setCallOffer(MeetingDetectedCall{"Zoom", "us.zoom", f.at(0)});
    EXPECT_EQ(f.peek(), "calendar");
    f.activity->dismissPeek("calendar");
    EXPECT_EQ(f.meetings.callOfferDismissals, 1);
    EXPECT_EQ(f.peek(), "");

    // A dismissed playback stays away while it is the same; another track peeks once it qualifies.
    f.play("One");
    // Three seconds cover the wait before a playback qualifies under the default settings. Until
    // then media has nothing to peek with.
    f.advance(3);
    EXPECT_EQ(f.peek(), "media");
    f.activity->dismissPeek("media");
    EXPECT_EQ(f.peek(), "");
    // Ten more seconds of ticks with the same track must not revive the dismissed peek.
    f.advance(10);
    EXPECT_EQ(f.peek(), "");
    f.media.setTitle("Two");
    f.advance(3);
    EXPECT_EQ(f.peek(), "media");
    // The total matches the four dismissPeek calls above. An additional signal when a dismissal
    // lapses would push it higher.
    EXPECT_EQ(dismissals.count(), 4);
}

// A dismissal names one activity: once that ends or another takes its place, the same
// activity coming back peeks again.
TEST(DockActivityPeek, ADismissalLapsesOnceItsActivityEndsOrIsReplaced)
{
    struct Case {
        const char* name;
        QString module;
        // Gets `module` peeking; `t0` is the clock at the start.
        std::function<void(ActivityFixture&, ReferenceDate t0)> show;
        // Ends or replaces the dismissed activity, then brings it back.
        std::function<void(ActivityFixture&, ReferenceDate t0)> lapseAndReturn;
    };
    const auto event = [](const QString& id, ReferenceDate start) { return CalendarUpcomingEvent{id, "C1", start}; };
    // Takes t0 instead of reading the clock, so the stop set again has the same start and deadline
    // as the dismissed one. With a new deadline it would peek merely for being a different stop.
    const auto stop = [](ReferenceDate t0) {
        return MeetingAutoStopCountdown{MeetingStopReason::silence(), t0, t0.addingSeconds(60), {}};
    };
    const Case cases[] = {
        {"a meeting recording that ends and starts again", "calendar",
         [](ActivityFixture& f, ReferenceDate) { f.startMeeting(); },
         [](ActivityFixture& f, ReferenceDate) {
             // Clearing the active meeting ends the dismissed recording, and with it the
             // dismissal, before the next start.
             f.meetings.setActive(std::nullopt);
             f.startMeeting();
         }},
        {"a pending stop that is withdrawn and set again", "calendar",
         [&](ActivityFixture& f, ReferenceDate t0) {
             f.startMeeting();
             f.meetings.setCountdown(stop(t0));
         },
         [&](ActivityFixture& f, ReferenceDate t0) {
             f.meetings.setCountdown(std::nullopt);
             f.meetings.setCountdown(stop(t0));
         }},
        {"an approaching event that another replaced for a while", "calendar",
         [&](ActivityFixture& f, ReferenceDate t0) { f.calendar.setNextEvent(event("E1", t0.addingSeconds(200))); },
         [&](ActivityFixture& f, ReferenceDate t0) {
             // E1 comes back with the same id and start, so its return would stay hidden if the
             // dismissal were still remembered. E2 in between is what makes it lapse.
             f.calendar.setNextEvent(event("E2", t0.addingSeconds(100)));
             f.calendar.setNextEvent(event("E1", t0.addingSeconds(200)));
         }},
        {"a track that stops and plays again", "media",
         [](ActivityFixture& f, ReferenceDate) {
             f.play("One");
             f.advance(3);
         },
         [](ActivityFixture& f, ReferenceDate) {
             f.media.setPlaying(false);
             f.media.setPlaying(true);
             // Playing again starts the qualification afresh, so media can peek only after another
             // wait.
             f.advance(3);
         }},
        {"a track that another replaced for a while", "media",
         [](ActivityFixture& f, ReferenceDate) {
             f.play("One");
             f.advance(3);
         },
         [](ActivityFixture& f, ReferenceDate) {
             f.media.setTitle("Two");
             // This wait lets "Two" take over as the current playback before "One" returns, so
             // that the dismissed track has really been replaced.
             f.advance(3);
             f.media.setTitle("One");
             f.advance(3);
         }},
        {"a count that rises again", "files", [](ActivityFixture& f, ReferenceDate) { f.tray.add(1); },
         [](ActivityFixture& f, ReferenceDate) { f.tray.add(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActivityFixture f;
        // Persistent before the start, so the module can go on peeking after its notice ends and
        // the outcome does not hang on notice timing.
        f.setPolicy(c.module, PeekPolicy::persistent);
        f.start();
        // Read once, before `show` moves the clock, so both steps can build activities with
        // identical dates.
        const ReferenceDate t0 = f.clock.now();
        c.show(f, t0);
        // An assertion that stops the test: without a peek to dismiss, the checks below would say
        // nothing about the dismissal lapsing.
        ASSERT_EQ(f.peek(), c.module);
        f.activity->dismissPeek(c.module);
        EXPECT_TRUE(f.activity->isPeekDismissed(c.module));
        EXPECT_EQ(f.peek(), "");
        c.lapseAndReturn(f, t0);
        EXPECT_FALSE(f.activity->isPeekDismissed(c.module));
        EXPECT_EQ(f.peek(), c.module);
    }
}

TEST(DockActivityPeek, RestoringNeedsAManageableActivity)
{
    ActivityFixture f;
    f.start();
    QSignalSpy dismissals(f.activity.get(), &DockActivity::dismissalsChanged);
    // Nothing is recording, so there is no activity to restore: the call neither signals a change
    // nor raises a notice.
    f.activity->restorePeek("recorder");
    EXPECT_EQ(dismissals.count(), 0);
    EXPECT_EQ(f.notice(), "");

    f.recorder.setRecording(true);
    f.activity->dismissPeek("recorder");
    EXPECT_TRUE(f.activity->isPeekDismissed("recorder"));
    EXPECT_EQ(f.peek(), "");
    // A dismissed activity stays manageable while it runs; otherwise it could not be restored.
    EXPECT_TRUE(f.activity->canManagePeek("recorder"));
    // Restoring does more than lift the dismissal: it also raises a notice for the module, as the
    // next checks show.
    f.activity->restorePeek("recorder");
    EXPECT_FALSE(f.activity->isPeekDismissed("recorder"));
    EXPECT_EQ(f.notice(), "recorder");
    EXPECT_EQ(f.peek(), "recorder");

    // Counts are manageable while they are above zero; notes never are.
    EXPECT_FALSE(f.activity->canManagePeek("files"));
    f.tray.add(2);
    EXPECT_TRUE(f.activity->canManagePeek("files"));
    EXPECT_FALSE(f.activity->canManagePeek("notes"));
}

TEST(DockActivityPeek, PeekIDIsPublishedOnlyWhenItChanges)
{
    ActivityFixture f;
    f.start();
    // The spy is attached after start(), so whatever is published during start-up is not counted.
    QSignalSpy peeks(f.activity.get(), &DockActivity::peekIDChanged);
    f.clipboard.capture();
    f.clipboard.capture();
    f.advance(3);
    f.activity->setPeekHovered(true);
    f.activity->setPeekHovered(false);
    // The first capture changes the id from empty to clipboard. The second capture, and the hover
    // 3 s into a 5 s notice, leave it the same and must stay silent.
    EXPECT_EQ(peeks.count(), 1);
    // Now the notice runs out and the id goes back to empty, which is the second and last change.
    f.advance(10);
    EXPECT_EQ(peeks.count(), 2);
}

} // namespace
} // namespace korvel
