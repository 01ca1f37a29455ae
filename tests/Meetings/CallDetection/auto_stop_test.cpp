/*
 * Feeds the auto-stop monitor invented samples, one for each second, and checks why it stops a
 * recording, when, and where the recording is cut. A script strings together stretches of time,
 * each with a shape that changes a quiet default sample. The monitor carries its state from sample
 * to sample, so the stretches of a script run forward in time. Feeding ends at the first countdown
 * that fires, and the table compares that one with what is expected.
 */
#include "Meetings/CallDetection/MeetingAutoStopMonitor.h"
#include "tests/Meetings/CallDetection/CallDetectionSamples.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>

using namespace korvel;

namespace {

using korvel::test::kStart;
using korvel::test::afterStart;
const MeetingDetectedCall kZoomCall{QStringLiteral("Zoom"), QStringLiteral("us.zoom"), kStart};

using Shape = std::function<void(MeetingAutoStopSample&)>;

// Quiet, unpaused, no call; shapes add what a stretch of the recording has.
const Shape quiet = [](MeetingAutoStopSample&) {};
// Far above 0.008, the lowest level that counts as sound.
const Shape talk = [](MeetingAutoStopSample& s) { s.systemLevel = 0.5f; };
// Leaves the sound levels alone, so a call by itself is still quiet; combined with talk it becomes
// a call with sound.
const Shape inCall = [](MeetingAutoStopSample& s) {
    s.call = kZoomCall;
    s.callHoldsMicrophone = true;
};
// b runs after a, so b wins where both set the same field.
Shape both(Shape a, Shape b)
{
    return [a, b](MeetingAutoStopSample& s) {
        a(s);
        b(s);
    };
}

// Feeds one sample a second and remembers the first countdown that fires.
struct AutoStopRun {
    MeetingAutoStopMonitor monitor;
    std::optional<MeetingAutoStopCountdown> fired;
    // Seconds after kStart; -1 as long as nothing has fired.
    double firedAt = -1;
    // Copied into each sample, so a script sets it before its first feed.
    std::optional<ReferenceDate> scheduledEnd;

    explicit AutoStopRun(MeetingAutoStopMonitor::Timing timing = {}) : monitor(timing) {}

    // Samples at t = from … to (now = t, elapsed = t unless the shape says otherwise).
    void feed(double from, double to, const Shape& shape, bool enabled = true)
    {
        // Both ends are included. Once a countdown has fired the loop no longer runs, so later
        // stretches of the script do nothing and the first result stays.
        for (double t = from; t <= to && !fired; t += 1) {
            MeetingAutoStopSample sample;
            sample.now = afterStart(t);
            sample.elapsed = t;
            sample.scheduledEnd = scheduledEnd;
            // Runs last, so that a shape can replace the defaults, as the pause does with elapsed.
            shape(sample);
            // update returns a countdown only when it fires; one still running is read through
            // monitor.countdown().
            if (auto countdown = monitor.update(sample, enabled)) {
                fired = countdown;
                firedAt = t;
            }
        }
    }
};

// firedAt is clock time after kStart, while cutoff is a position in the recording, which stands
// still during a pause: the pause case has 595 and 102. Without a cutoff the recording is kept
// whole.
struct Expected {
    MeetingStopReason reason;
    double firedAt;
    std::optional<double> cutoff;
};

} // namespace

TEST(MeetingAutoStopMonitor, StopsForTheRightReasonAtTheRightTimeWithTheRightCutoff)
{
    MeetingAutoStopMonitor::Timing shortSilence;
    shortSilence.silence = 5;
    struct Case {
        const char* name;
        std::function<void(AutoStopRun&)> script;
        std::optional<Expected> expected; // none: nothing fires
        MeetingAutoStopMonitor::Timing timing = {};
    };
    // By default silence has to last 180 s, and its countdown takes 15 s more: quiet from 0 starts
    // it at 180 and it fires at 195. The cutoff lies 2 s after the quiet began, here 0 + 2.
    const Case cases[] = {
        {"silence from the start counts from 0, fires when the deadline equals the sample time",
         [](AutoStopRun& r) { r.feed(1, 400, quiet); }, Expected{MeetingStopReason::silence(), 195, 2}},
        {"a level of exactly 0.008 is sound and restarts the quiet",
         [](AutoStopRun& r) {
             r.feed(1, 179, quiet);
             // Sound arrives in the very second the countdown would start, so the quiet counts
             // anew: 180 + 180 + 15 = 375, cut at 182.
             r.feed(180, 180, [](MeetingAutoStopSample& s) { s.microphoneLevel = 0.008f; });
             r.feed(181, 600, quiet);
         },
         Expected{MeetingStopReason::silence(), 375, 182}},
        {"a level just below 0.008 is quiet",
         [](AutoStopRun& r) { r.feed(1, 400, [](MeetingAutoStopSample& s) { s.systemLevel = 0.0079f; }); },
         Expected{MeetingStopReason::silence(), 195, 2}},
        {"a pause clears the quiet, which counts again from the last paused sample",
         [](AutoStopRun& r) {
             r.feed(1, 100, quiet);
             // The clock runs on while the recording stands at 100 s. Quiet then counts from the
             // clock's 400, which gives 400 + 180 + 15 = 595, but the cut is made in recorded
             // time, at 100 + 2.
             r.feed(101, 400, [](MeetingAutoStopSample& s) {
                 s.isPaused = true;
                 s.elapsed = 100;
             });
             // Takes off the 300 s of the pause: t = 401 is second 101 of the recording.
             r.feed(401, 1000, [](MeetingAutoStopSample& s) { s.elapsed -= 300; });
         },
         Expected{MeetingStopReason::silence(), 595, 102}},
        {"a call that ends stops, cut after the last time it held the microphone",
         [](AutoStopRun& r) {
             // Talk rules out silence, so only the call's end can stop this run. The call is gone
             // at 51, the countdown ends at 66, and the cut lies 2 s after the last hold at 50.
             r.feed(1, 50, both(talk, inCall));
             r.feed(51, 400, talk);
         },
         Expected{MeetingStopReason::callEnded(QStringLiteral("Zoom")), 66, 52}},
        {"a call never seen holding the microphone ends without a cutoff",
         [](AutoStopRun& r) {
             // Sets the call but not its hold on the microphone, so there is no last hold to cut
             // after; the timing is the same.
             r.feed(1, 50, both(talk, [](MeetingAutoStopSample& s) { s.call = kZoomCall; }));
             r.feed(51, 400, talk);
         },
         Expected{MeetingStopReason::callEnded(QStringLiteral("Zoom")), 66, std::nullopt}},
        {"a silence countdown keeps its deadline while the call ends too",
         [](AutoStopRun& r) {
             // Quiet within the call starts the silence countdown at 180. The call's end at 186
             // would lead to 201, but the running countdown stays and fires at 195.
             r.feed(1, 185, inCall);
             r.feed(186, 400, quiet);
         },
         Expected{MeetingStopReason::silence(), 195, 2}},
        {"a countdown whose reason stops holding restarts for the reason that holds",
         [](AutoStopRun& r) {
             r.feed(1, 3, inCall);
             r.feed(4, 7, quiet); // the call-ended countdown starts at 4
             // The 5 s of silence are also reached by now, yet the countdown keeps the reason it
             // started with while that reason holds.
             ASSERT_EQ(r.monitor.countdown()->reason, MeetingStopReason::callEnded(QStringLiteral("Zoom")));
             r.feed(8, 8, inCall); // the call is back: silence holds alone
             // The new countdown gets its full 15 s from 8, not from when silence first held. Its
             // cutoff still goes back to the start of the quiet at 0.
             EXPECT_EQ(r.monitor.countdown(),
                       (MeetingAutoStopCountdown{MeetingStopReason::silence(), afterStart(8), afterStart(23), 2.0}));
             r.feed(9, 100, inCall);
         },
         Expected{MeetingStopReason::silence(), 23, 2}, shortSilence},
        {"a scheduled meeting with talk and no call stops after the grace, kept whole",
         [](AutoStopRun& r) {
             // The grace is 300 s: the countdown starts at 400 and fires at 415.
             r.scheduledEnd = afterStart(100);
             r.feed(1, 1000, talk);
         },
         Expected{MeetingStopReason::scheduledEnd(), 415, std::nullopt}},
        {"a scheduled meeting in a call stops after 60 s of quiet past the grace, cut there",
         [](AutoStopRun& r) {
             r.scheduledEnd = afterStart(100);
             // The last sound at 350 puts the end of 60 s of quiet at 410, later than the grace's
             // end at 400. With the countdown that makes 425, cut at 350 + 2.
             r.feed(1, 350, both(talk, inCall));
             r.feed(351, 1000, inCall);
         },
         Expected{MeetingStopReason::scheduledEnd(), 425, 352}},
        {"keep recording during a scheduled-end countdown: the scheduled end never returns",
         [](AutoStopRun& r) {
             r.scheduledEnd = afterStart(100);
             // Stops on the first sample that has a countdown, 100 + 300.
             r.feed(1, 400, talk);
             ASSERT_TRUE(r.monitor.countdown());
             r.monitor.keepRecording();
             EXPECT_FALSE(r.monitor.countdown());
             r.feed(401, 2000, talk);
         },
         std::nullopt},
        {"keep recording during a silence countdown needs sound and a fresh full silence",
         [](AutoStopRun& r) {
             // The countdown begun at 180 is turned down at 181. The quiet up to 500 starts no
             // other; after the sound at 501 it takes 501 + 180 + 15 = 696.
             r.feed(1, 181, quiet);
             r.monitor.keepRecording();
             r.feed(182, 500, quiet);
             r.feed(501, 501, talk);
             r.feed(502, 1000, quiet);
         },
         Expected{MeetingStopReason::silence(), 696, 503}},
        {"keep recording without a countdown changes nothing",
         [](AutoStopRun& r) {
             r.feed(1, 100, quiet);
             // No countdown runs at 100, so the quiet counted so far must survive the call.
             r.monitor.keepRecording();
             r.feed(101, 400, quiet);
         },
         Expected{MeetingStopReason::silence(), 195, 2}},
        {"disabled: no countdown is kept and nothing fires; enabling starts one at once",
         [](AutoStopRun& r) {
             // Quiet is tracked even while disabled. The first enabled sample therefore starts a
             // countdown at once, with its full 15 s, and the cutoff stays at 2.
             r.feed(1, 400, quiet, false);
             EXPECT_FALSE(r.monitor.countdown());
             r.feed(401, 401, quiet);
             EXPECT_EQ(r.monitor.countdown(),
                       (MeetingAutoStopCountdown{MeetingStopReason::silence(), afterStart(401), afterStart(416), 2.0}));
             r.feed(402, 500, quiet);
         },
         Expected{MeetingStopReason::silence(), 416, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AutoStopRun run(c.timing);
        c.script(run);
        if (!c.expected) {
            EXPECT_FALSE(run.fired) << "fired at " << run.firedAt;
            continue;
        }
        ASSERT_TRUE(run.fired);
        EXPECT_EQ(run.fired->reason, c.expected->reason);
        EXPECT_EQ(run.firedAt, c.expected->firedAt);
        // Samples fall on whole seconds and so do the deadlines, so a countdown fires exactly at
        // its deadline.
        EXPECT_EQ(run.fired->deadline, afterStart(c.expected->firedAt));
        EXPECT_EQ(run.fired->cutoff, c.expected->cutoff);
        EXPECT_FALSE(run.monitor.countdown()) << "a fired countdown is cleared";
    }
}

TEST(MeetingAutoStopCountdown, MessagesNameTheReason)
{
    const auto message = [](MeetingStopReason reason) {
        return MeetingAutoStopCountdown{std::move(reason), kStart, kStart, std::nullopt}.message();
    };
    EXPECT_EQ(message(MeetingStopReason::silence()), QStringLiteral("It’s been quiet for 3 minutes."));
    EXPECT_EQ(message(MeetingStopReason::scheduledEnd()), QStringLiteral("The meeting was scheduled to end."));
    EXPECT_EQ(message(MeetingStopReason::callEnded(QStringLiteral("Zoom"))), QStringLiteral("Zoom ended the call."));
}
