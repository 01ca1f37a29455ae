#include "App/Rail/Activity/WholeSeconds.h"
#include "tests/App/Rail/Activity/ActivityFixture.h"

#include <QSignalSpy>

#include <cmath>
#include <limits>

namespace korvel {
namespace {

using test::ActivityFixture;
using Glyph = DockGlyphActivity;

TEST(DockActivityInputs, StartUpDeliversCurrentValuesButNoRevisionAnnouncements)
{
    ActivityFixture f;
    // The fields are set directly, before start(), so no signal announces them. The raised
    // revisions of 7 and 4 must be taken as a starting point and not as news.
    f.tray.files = 2;
    f.tray.additions = 7;
    f.clipboard.entries = 3;
    f.clipboard.captures = 4;
    f.start();
    EXPECT_EQ(f.glyph("files"), Glyph::badge(2));
    EXPECT_EQ(f.glyph("clipboard"), Glyph::badge(3));
    EXPECT_EQ(f.glyph("recorder"), Glyph::idle());
    EXPECT_EQ(f.glyph("media"), Glyph::idle());
    EXPECT_EQ(f.glyph("calendar"), Glyph::idle());
    // Notes has no entry at all, unlike the modules above that are present with an idle glyph.
    EXPECT_FALSE(f.activity->glyphs().contains("notes"));
    // Reads the same glyphs through the Qt property, where each one is wrapped in a QVariant and
    // must convert back to its type.
    const QVariantMap published = f.activity->property("glyphs").toMap();
    EXPECT_EQ(published.value("files").value<Glyph>(), Glyph::badge(2));
    EXPECT_EQ(f.notice(), "");
    EXPECT_EQ(f.peek(), "");
}

TEST(DockActivityInputs, CountsAndRevisions)
{
    ActivityFixture f;
    f.start();
    QSignalSpy glyphs(f.activity.get(), &DockActivity::glyphsChanged);
    QSignalSpy peeks(f.activity.get(), &DockActivity::peekIDChanged);

    // A count of 1 sets the badge but does not recompute the peek; the raised revision announces.
    f.tray.setFiles(1);
    EXPECT_EQ(f.glyph("files"), Glyph::badge(1));
    EXPECT_EQ(peeks.count(), 0);
    // add() raises the count and the revision together. The revision is what raises the notice,
    // since the plain count change above left the peek alone.
    f.tray.add(1);
    EXPECT_EQ(f.glyph("files"), Glyph::badge(2));
    EXPECT_EQ(f.notice(), "files");
    EXPECT_EQ(f.peek(), "files");

    // Emptying the tray withdraws the notice and recomputes the peek at once.
    f.tray.setFiles(0);
    EXPECT_EQ(f.glyph("files"), Glyph::idle());
    EXPECT_EQ(f.notice(), "");
    EXPECT_EQ(f.peek(), "");

    // A count announced again with the same value publishes nothing.
    const qsizetype before = glyphs.count();
    // The signals are emitted by hand while the stored values stay as they are, so the model has
    // to compare before it publishes.
    emit f.tray.filesChanged();
    emit f.clipboard.countChanged();
    EXPECT_EQ(glyphs.count(), before);
}

TEST(DockActivityInputs, TheVoiceRecordingAnnouncesOnceAndFollowsItsSeconds)
{
    ActivityFixture f;
    f.start();
    QSignalSpy glyphs(f.activity.get(), &DockActivity::glyphsChanged);
    QSignalSpy notices(f.activity.get(), &DockActivity::noticeIDChanged);

    f.recorder.setRecording(true);
    EXPECT_EQ(f.notice(), "recorder");
    EXPECT_EQ(f.glyph("recorder"), Glyph::recording(0, false));
    // In whole seconds these are 0, 0, 1, 1 and 2, so only 1.2 and 2.1 change the glyph. With the
    // start and the pause that makes the four signals counted below.
    for (double elapsed : {0.4, 0.9, 1.2, 1.7, 2.1})
        f.recorder.setElapsed(elapsed);
    f.recorder.setPaused(true);
    EXPECT_EQ(f.glyph("recorder"), Glyph::recording(2, true));
    EXPECT_EQ(glyphs.count(), 4) << "0 s, 1 s, 2 s, paused";
    EXPECT_EQ(notices.count(), 1);

    f.activity->dismissPeek("recorder");
    // Ending the recording also clears its dismissal; if it stayed, the next recording would start
    // out hidden.
    f.recorder.setRecording(false);
    EXPECT_EQ(f.glyph("recorder"), Glyph::idle());
    EXPECT_FALSE(f.activity->isPeekDismissed("recorder"));
    f.recorder.setRecording(true);
    EXPECT_EQ(f.peek(), "recorder") << "a new recording is not dismissed";
}

TEST(DockActivityInputs, ElapsedTimesBecomeWholeSecondsWithoutOverflow)
{
    constexpr int largest = std::numeric_limits<int>::max();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // One input with the result expected from each of the two conversions. Values that are not
    // finite or are negative give 0, and values too large for an int give its maximum.
    struct Row {
        double seconds;
        int truncated;
        int roundedUp;
    };
    const Row rows[] = {{nan, 0, 0},   {inf, 0, 0},        {-inf, 0, 0},       {-1, 0, 0},
                        {-0.5, 0, 0},  {2.9, 2, 3},        {14.3, 14, 15},     {1e300, largest, largest},
                        {2147483647.5, largest, largest}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.seconds);
        EXPECT_EQ(wholeSeconds(row.seconds), row.truncated);
        EXPECT_EQ(wholeSecondsRoundedUp(row.seconds), row.roundedUp);
    }

    // The same limits are now checked through the model, for both the recorder and the media
    // glyph.
    ActivityFixture f;
    f.start();
    f.recorder.setRecording(true);
    f.play("Song");
    // Rows are picked by position: NaN, -1 and 1e300. Adding a row in front of any of them shifts
    // these indexes.
    for (const Row& row : {rows[0], rows[3], rows[7]}) {
        SCOPED_TRACE(row.seconds);
        f.recorder.setElapsed(row.seconds);
        f.media.setElapsed(row.seconds);
        EXPECT_EQ(f.glyph("recorder"), Glyph::recording(row.truncated, false));
        EXPECT_EQ(f.glyph("media"), Glyph::media(true, row.truncated));
    }
}

TEST(DockActivityInputs, MediaGlyphFollowsTheTrack)
{
    ActivityFixture f;
    f.start();
    f.media.setElapsed(12.8);
    f.media.setPlaying(true);
    EXPECT_EQ(f.glyph("media"), Glyph::idle()) << "an empty title shows nothing";
    f.media.setTitle("Song");
    EXPECT_EQ(f.glyph("media"), Glyph::media(true, 12));
    // Pausing keeps the glyph and its 12 s, and only turns off its playing flag. An empty title,
    // by contrast, gave idle.
    f.media.setPlaying(false);
    EXPECT_EQ(f.glyph("media"), Glyph::media(false, 12));
    // The track was paused before the clock moved at all, and 20 s is longer than the longest wait
    // of 10 s, so a wait that was still running would have shown up here.
    f.advance(20);
    EXPECT_EQ(f.notice(), "") << "a track with nothing playing is never qualified";
}

TEST(DockActivityInputs, PlaybackQualifiesAfterItsDelay)
{
    struct Case {
        const char* name;
        double delay;
        double quietFor; // after the debounce, without an announcement
    };
    const Case cases[] = {{"above 10 s waits 10 s", 25, 10}, {"below 0 waits 0 s", -3, 0}, {"as set", 6, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActivityFixture f;
        f.setPreferences([&](KorvelPreferencesValues& v) { v.playbackQualificationDelay = c.delay; });
        f.start();
        f.play("Song");
        // The wait is the 0.1 s debounce plus the delay limited to 0 to 10 s. This stops 0.01 s
        // short of it and the next step goes 0.01 s past: for a delay of 25, 10.09 s and then
        // 10.11 s.
        f.advance(0.1 + c.quietFor - 0.01);
        EXPECT_EQ(f.notice(), "");
        f.advance(0.02);
        EXPECT_EQ(f.notice(), "media");
        EXPECT_TRUE(f.activity->canManagePeek("media"));
    }
}

TEST(DockActivityInputs, AnyChangeRestartsTheQualificationAndAPauseEndsIt)
{
    ActivityFixture f;
    f.setPreferences([](KorvelPreferencesValues& v) { v.playbackQualificationDelay = 6; });
    f.start();
    f.play("One");
    // 5 s into the 6 s delay, after the debounce. Without a restart "Two" would be announced 1 s
    // from now, so the 6.0 s of silence that follow prove that the wait began again.
    f.advance(5.1);
    f.media.setTitle("Two");
    f.advance(6.0);
    EXPECT_EQ(f.notice(), "");
    f.advance(0.2);
    EXPECT_EQ(f.notice(), "media");

    // A pause withdraws the live notice at once and also takes back the qualification, so resuming
    // needs the full 6.1 s again.
    f.media.setPlaying(false);
    EXPECT_EQ(f.notice(), "");
    EXPECT_FALSE(f.activity->canManagePeek("media"));
    f.media.setPlaying(true);
    f.advance(6.0);
    EXPECT_EQ(f.notice(), "");
    f.advance(0.2);
    EXPECT_EQ(f.notice(), "media");
}

TEST(DockActivityInputs, SettingsChangesRestartOrCancelAPendingQualification)
{
    ActivityFixture f;
    f.setPreferences([](KorvelPreferencesValues& v) { v.playbackQualificationDelay = 6; });
    f.start();
    f.play("Song");
    f.advance(3.1);
    f.setPreferences([](KorvelPreferencesValues& v) { v.peekDuration = 8; });
    // 6.2 s in total since play, just past the 6.1 s needed. Had the change of peekDuration
    // restarted the wait, it would end only 9.2 s after play.
    f.advance(3.1);
    EXPECT_EQ(f.notice(), "media") << "an unrelated change leaves the wait running";

    f.media.setTitle("Other");
    f.advance(2.1);
    f.setPreferences([](KorvelPreferencesValues& v) { v.playbackQualificationDelay = 4; });
    // The new 4 s count from the settings change. Counted from the title change, 5.9 s ago by now,
    // the wait would already be over.
    f.advance(3.8);
    EXPECT_EQ(f.notice(), "");
    f.advance(0.3);
    EXPECT_EQ(f.notice(), "media") << "a new delay restarts the wait";

    // Turned off, the wait is cancelled, so the playback is not qualified when its time
    // passes; turned back on, it waits the full delay again.
    f.media.setTitle("Third");
    f.advance(1.1);
    f.setPolicy("media", PeekPolicy::off);
    // 4.6 s have passed since the title changed, more than the 4.1 s the wait would have taken, so
    // only its cancellation explains why media is not manageable below.
    f.advance(3.5);
    f.setPolicy("media", PeekPolicy::brief);
    EXPECT_FALSE(f.activity->canManagePeek("media"));
    f.advance(3.8);
    EXPECT_EQ(f.notice(), "");
    f.advance(0.3);
    EXPECT_EQ(f.notice(), "media");
}

TEST(DockActivityInputs, SettingsArriveATurnOfTheEventLoopLater)
{
    ActivityFixture f;
    f.start();
    f.calendar.setNextEvent(CalendarUpcomingEvent{"E1", "C1", f.at(300)});
    ASSERT_EQ(f.glyph("calendar").kind, Glyph::Kind::calendar);
    // Written straight to the preferences, so the model still works with the old lead time until
    // sendPostedEvents() delivers the queued change. A lead of 1 minute then leaves an event 300 s
    // away without a countdown.
    f.preferences.update([](KorvelPreferencesValues& v) { v.calendarLeadMinutes = 1; });
    EXPECT_EQ(f.glyph("calendar").kind, Glyph::Kind::calendar);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(f.glyph("calendar"), Glyph::idle());
}

TEST(DockActivityInputs, TheTickReloadsTheCalendarAtMostEvery30Seconds)
{
    ActivityFixture f;
    // With the day reported as changed, each reload of the upcoming events reloads the day too, so
    // the two counts can be compared.
    f.calendar.dayChanges = true;
    f.start();
    const ReferenceDate start = f.clock.now();
    f.advance(1);
    f.advance(10);
    // The clock stands at 30 s, only 29 s after the reload at 1 s, so there is no second reload
    // yet. One more second makes it due.
    f.advance(19);
    EXPECT_EQ(f.calendar.upcomingReloads, std::vector<ReferenceDate>{start.addingSeconds(1)});
    f.advance(1);
    EXPECT_EQ(f.calendar.upcomingReloads,
              (std::vector<ReferenceDate>{start.addingSeconds(1), start.addingSeconds(31)}));
    EXPECT_EQ(f.calendar.currentDates, f.calendar.upcomingReloads);
    EXPECT_EQ(f.calendar.dayReloads, 2);

    f.calendar.dayChanges = false;
    f.advance(30);
    EXPECT_EQ(f.calendar.dayReloads, 2) << "the day is reloaded only when it changed";
    EXPECT_EQ(f.calendar.upcomingReloads.size(), 3u);
}

// The tick runs every second only while a value it shows changes by the second or something
// falls due within 30 s; otherwise it comes every 30 s, and still in time for what falls due.
TEST(DockActivityInputs, TheTickRunsEverySecondOnlyWhileSomethingIsShownOrDueSoon)
{
    // Comparing with a list of one period also checks that exactly one paced timer is running, not
    // an old one beside a new one.
    const std::vector<Duration> second{std::chrono::seconds(1)};
    const std::vector<Duration> quiet{std::chrono::seconds(30)};
    ActivityFixture f;
    f.setPreferences([](KorvelPreferencesValues& v) { v.calendarLeadMinutes = 1; });
    f.start();
    EXPECT_EQ(f.paced.running(), second) << "the first tick, which refreshes the calendar";
    f.advance(1);
    EXPECT_EQ(f.paced.running(), quiet) << "nothing shown or due";

    f.clipboard.capture();
    EXPECT_EQ(f.notice(), "clipboard");
    EXPECT_EQ(f.paced.running(), second) << "a notice ends by the clock";
    f.advance(5);
    EXPECT_EQ(f.notice(), "");
    EXPECT_EQ(f.paced.running(), quiet);

    // An event 200 s away counts down from 60 s before it, on time.
    f.calendar.setNextEvent(CalendarUpcomingEvent{"E1", "C1", f.at(200)});
    EXPECT_EQ(f.paced.running(), quiet);
    // The countdown starts at 200 - 60 = 140 s, so it is 1 s away here. By now the tick must have
    // left its 30 s pace, which could otherwise step over that moment.
    f.advance(139);
    EXPECT_EQ(f.glyph("calendar"), Glyph::idle());
    EXPECT_EQ(f.paced.running(), second) << "the countdown is due within 30 s";
    f.advance(1);
    EXPECT_EQ(f.glyph("calendar").kind, Glyph::Kind::calendar);
    EXPECT_EQ(f.glyph("calendar").secondsRemaining, 60);
    f.advance(60);
    EXPECT_EQ(f.glyph("calendar"), Glyph::idle());
    EXPECT_EQ(f.paced.running(), quiet) << "the event began";
}

TEST(DockActivityInputs, NothingFiresOnceTheModelIsGone)
{
    ActivityFixture f;
    f.start();
    f.play("Song");
    // The model goes away while a playback is still waiting to qualify, so its destruction has to
    // cancel the scheduled work.
    f.activity.reset();
    EXPECT_EQ(f.scheduler.pendingCount(), 0);
    // The stores and preferences outlive the model. These last steps have no expectations: they
    // would reach a destroyed object if a connection or timer had been left behind.
    f.media.setTitle("Other");
    f.setPolicy("media", PeekPolicy::persistent);
    f.advance(5);
}

} // namespace
} // namespace korvel
