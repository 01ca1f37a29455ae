/*
 * Checks what the activity model shows for the calendar module: the countdown to the next event, a
 * running meeting recording, its automatic stop and an offered call. These share one glyph, one
 * notice and one dismissal, so most tests go through a sequence of store changes and look at which
 * state wins. Time passes only through advance(), which makes seconds and phases exact.
 */
#include "App/Rail/Activity/CalendarOccurrenceKey.h"
#include "tests/App/Rail/Activity/ActivityFixture.h"

namespace korvel {
namespace {

using test::ActivityFixture;
using Glyph = DockGlyphActivity;
using Phase = DockGlyphActivity::Phase;

CalendarUpcomingEvent eventAt(ReferenceDate start, const QString& id = "E1")
{
    return CalendarUpcomingEvent{id, "C1", start};
}

// The key joins an identifier and the start time. A missing first identifier falls back to the
// second, C1. Whole seconds keep a ".0", fractions are preserved, and a colon inside an identifier
// is left as it is.
TEST(DockActivityAgenda, OccurrenceKeys)
{
    const ReferenceDate whole = ReferenceDate::fromUnixSeconds(1700000000);
    EXPECT_EQ(calendarOccurrenceKey(CalendarUpcomingEvent{"E1", "C1", whole}), "E1:1700000000.0");
    EXPECT_EQ(calendarOccurrenceKey(CalendarUpcomingEvent{std::nullopt, "C1", whole}), "C1:1700000000.0");
    EXPECT_EQ(calendarOccurrenceKey(CalendarUpcomingEvent{"E:2", "C1", whole.addingSeconds(0.25)}),
              "E:2:1700000000.25");
}

TEST(DockActivityAgenda, CountsDownInsideTheHeadsUpWindow)
{
    struct Case {
        double leadMinutes;
        double distance;
        Glyph glyph;
    };
    // The window is the lead time but at least 60 seconds: a lead of 0.5 minutes still counts down
    // at 60 and is idle at 61. Seconds are rounded up while progress uses the exact distance, so
    // 90.2 seconds with a lead of 10 minutes shows 91 and 90.2 / 600. At the start itself the
    // glyph is already idle.
    const Case cases[] = {
        {0.5, 60, Glyph::calendar(60, 1, Phase::countdown)},
        {0.5, 61, Glyph::idle()},
        {10, 600, Glyph::calendar(600, 1, Phase::countdown)},
        {10, 601, Glyph::idle()},
        {10, 90.2, Glyph::calendar(91, 90.2 / 600, Phase::countdown)},
        {10, 0, Glyph::idle()},
        {10, -30, Glyph::idle()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.leadMinutes << " min, " << c.distance << " s");
        ActivityFixture f;
        f.setPreferences([&](KorvelPreferencesValues& v) { v.calendarLeadMinutes = c.leadMinutes; });
        f.start();
        f.calendar.setNextEvent(eventAt(f.at(c.distance)));
        const Glyph glyph = f.glyph("calendar");
        EXPECT_EQ(glyph.kind, c.glyph.kind);
        EXPECT_EQ(glyph.secondsRemaining, c.glyph.secondsRemaining);
        EXPECT_NEAR(glyph.progress, c.glyph.progress, 1e-9);
        EXPECT_EQ(glyph.phase, c.glyph.phase);
    }
}

TEST(DockActivityAgenda, AnEventIsAnnouncedAndChimedOncePerOccurrence)
{
    ActivityFixture f;
    f.setPreferences([](KorvelPreferencesValues& v) { v.meetingSoundEnabled = true; });
    f.start();
    const ReferenceDate start = f.at(120);
    f.calendar.setNextEvent(eventAt(start));
    EXPECT_EQ(f.notice(), "calendar");
    EXPECT_EQ(f.chimes, 1);
    // The announcement shows the countdown phase for a few seconds: it still holds after 3 and has
    // given way to the calendar phase after 4. By then 120 - 4 = 116 seconds remain, out of the
    // default window of 600.
    f.advance(3);
    EXPECT_EQ(f.glyph("calendar").phase, Phase::countdown);
    f.advance(1);
    EXPECT_EQ(f.glyph("calendar"), Glyph::calendar(116, 116.0 / 600, Phase::calendar));

    // Withdrawing the event does not erase the memory of its chime, so the same identifier and
    // start stay silent when they come back.
    f.calendar.setNextEvent(std::nullopt);
    f.calendar.setNextEvent(eventAt(start));
    f.advance(10);
    EXPECT_EQ(f.chimes, 1) << "the same occurrence reported again";

    // The start is part of the occurrence, so moving the event by 60 seconds makes it a new one
    // that is announced and chimed again.
    f.calendar.setNextEvent(eventAt(start.addingSeconds(60)));
    EXPECT_EQ(f.chimes, 2) << "the event moved to a new start";
    EXPECT_EQ(f.notice(), "calendar");
}

TEST(DockActivityAgenda, TheChimeNeedsTheAgendaAndTheMeetingSound)
{
    struct Case {
        bool sound;
        bool enabled;
        PeekPolicy policy;
        int chimes;
    };
    // The chime does not depend on the peek policy: the first row has peeks off and still chimes.
    // Switching off either the meeting sound or the module silences it.
    const Case cases[] = {{true, true, PeekPolicy::off, 1},
                          {false, true, PeekPolicy::brief, 0},
                          {true, false, PeekPolicy::brief, 0}};
    for (const Case& c : cases) {
        ActivityFixture f;
        f.setPreferences([&](KorvelPreferencesValues& v) {
            v.meetingSoundEnabled = c.sound;
            v.peekPolicies["calendar"] = c.policy;
            if (!c.enabled)
                v.enabledIDs.erase("calendar");
        });
        f.start();
        f.calendar.setNextEvent(eventAt(f.at(120)));
        EXPECT_EQ(f.chimes, c.chimes);
    }
}

TEST(DockActivityAgenda, AMeetingRecordingTakesTheGlyphAndItsEndAnnouncesTheEventAgain)
{
    ActivityFixture f;
    f.setPreferences([](KorvelPreferencesValues& v) { v.meetingSoundEnabled = true; });
    f.start();
    f.calendar.setNextEvent(eventAt(f.at(300)));
    f.advance(10);
    f.activity->dismissPeek("calendar");
    EXPECT_TRUE(f.activity->isPeekDismissed("calendar"));

    f.startMeeting();
    // Elapsed time is cut to whole seconds, so 42.7 shows 42, whereas the stop countdown below is
    // rounded up, from 14.3 to 15.
    f.meetings.setElapsed(42.7);
    EXPECT_EQ(f.glyph("calendar"), Glyph::recording(42, false));
    EXPECT_EQ(f.notice(), "calendar");
    // The dismissal belonged to the approaching event; the recording is a new state and must not
    // inherit it.
    EXPECT_FALSE(f.activity->isPeekDismissed("calendar"));
    f.meetings.setCallOffer(MeetingDetectedCall{"Zoom", "us.zoom", f.at(0)});
    EXPECT_EQ(f.glyph("calendar"), Glyph::recording(42, false)) << "an offer while recording changes nothing";
    f.meetings.setCallOffer(std::nullopt);

    f.meetings.setCountdown(MeetingAutoStopCountdown{MeetingStopReason::silence(), f.at(0), f.at(14.3), {}});
    EXPECT_EQ(f.glyph("calendar"), Glyph::stopCountdown(15));
    f.activity->dismissPeek("calendar");
    EXPECT_TRUE(f.activity->isPeekDismissed("calendar"));
    // Moves 5.7 seconds past the deadline. The remaining time stops at 0 instead of going
    // negative, and the glyph stays until the store withdraws the countdown.
    f.advance(20);
    EXPECT_EQ(f.glyph("calendar"), Glyph::stopCountdown(0)) << "a passed deadline shows 0 until withdrawn";
    f.meetings.setCountdown(std::nullopt);
    EXPECT_EQ(f.glyph("calendar"), Glyph::recording(42, false));
    f.meetings.setCountdown(MeetingAutoStopCountdown{MeetingStopReason::silence(), f.at(0), f.at(60), {}});
    EXPECT_FALSE(f.activity->isPeekDismissed("calendar")) << "the withdrawn countdown's dismissal is forgotten";
    f.meetings.setCountdown(std::nullopt);

    // The event was 300 seconds away and 30 have passed, so it is still inside the window. The
    // recording's end therefore brings it back as if new, with a second chime.
    f.meetings.setActive(std::nullopt);
    EXPECT_EQ(f.notice(), "calendar");
    EXPECT_EQ(f.chimes, 2) << "the still approaching event is announced and chimed anew";
    EXPECT_EQ(f.glyph("calendar").kind, Glyph::Kind::calendar);
}

TEST(DockActivityAgenda, ACallOfferIsAnnouncedOnceAndItsNoticeEndsWithIt)
{
    ActivityFixture f;
    f.start();
    const MeetingDetectedCall call{"Zoom", "us.zoom", f.at(0)};
    f.meetings.setCallOffer(call);
    EXPECT_EQ(f.glyph("calendar"), Glyph::callDetected("Zoom"));
    EXPECT_EQ(f.notice(), "calendar");
    f.activity->acknowledgeNotice("calendar");
    // The name differs, but the identifier and the start time are the same, so this is the offer
    // already acknowledged. The next one differs in both and raises the notice again.
    f.meetings.setCallOffer(MeetingDetectedCall{"Zoom Workplace", "us.zoom", call.startedAt});
    EXPECT_EQ(f.notice(), "") << "the same offer published again";

    f.meetings.setCallOffer(MeetingDetectedCall{"Meet", "meet", f.at(1)});
    EXPECT_EQ(f.notice(), "calendar");
    f.meetings.setCallOffer(std::nullopt);
    EXPECT_EQ(f.notice(), "");
    EXPECT_EQ(f.glyph("calendar"), Glyph::idle());

    // An approaching event keeps the notice when the offer goes.
    f.calendar.setNextEvent(eventAt(f.at(200)));
    f.meetings.setCallOffer(MeetingDetectedCall{"Meet", "meet", f.at(2)});
    f.meetings.setCallOffer(std::nullopt);
    EXPECT_EQ(f.notice(), "calendar");
}

TEST(DockActivityAgenda, ADismissedEventStaysDismissedOnlyWhileItApproaches)
{
    ActivityFixture f;
    // A persistent peek would otherwise stay up, so the empty peek after 30 seconds comes from the
    // dismissal and not from a timeout.
    f.setPolicy("calendar", PeekPolicy::persistent);
    f.start();
    f.calendar.setNextEvent(eventAt(f.at(200), "E1"));
    f.activity->dismissPeek("calendar");
    f.advance(30);
    EXPECT_EQ(f.peek(), "");
    // The dismissal is tied to E1. Once E2 takes its place the peek opens again, although the
    // module never went idle in between.
    f.calendar.setNextEvent(eventAt(f.at(100), "E2"));
    EXPECT_FALSE(f.activity->isPeekDismissed("calendar"));
    EXPECT_EQ(f.peek(), "calendar");
}

} // namespace
} // namespace korvel
