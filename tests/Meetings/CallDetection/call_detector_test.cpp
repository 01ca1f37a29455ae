/*
 * Drives the call detector through the real process monitor, with fake streams and hand-moved
 * timers. A stream list set on the fake passes through the monitor to the detector, and the tests
 * check the holder and the call it publishes. The clock and both schedulers are manual, so the
 * three-second and twenty-second limits are crossed without real waiting. A changed list has to be
 * settled before its effect is checked, because the monitor works on a queue of its own.
 */
#include "Meetings/CallDetection/MeetingCallDetector.h"
#include "tests/Meetings/CallDetection/CallDetectionSamples.h"

#include "FakeAudioInputClients.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;

namespace {

using korvel::test::kZoom;
using korvel::test::kFirefox;

struct DetectorFixture {
    FakeAudioInputClients streams;
    FakeRunningApplications applications;
    ManualClock clock{ReferenceDate{800'000'000}};
    ManualScheduler mainTimers{clock};
    ManualScheduler pollTimers{clock};
    // Borrowed: the detector owns the monitor, so this pointer is good only while `detector`
    // lives.
    MeetingAudioProcessMonitor* monitor = nullptr;
    // Declared last and so destroyed first, before the fakes, clock and schedulers it was built
    // on.
    std::unique_ptr<MeetingCallDetector> detector;

    DetectorFixture()
    {
        auto owned = std::make_unique<MeetingAudioProcessMonitor>(streams, applications, &pollTimers, 4242);
        monitor = owned.get();
        detector = std::make_unique<MeetingCallDetector>(std::move(owned), clock, mainTimers);
    }
    // Lets a report travel from the monitor's queue to the detector.
    void settle()
    {
        // The wait comes first so that whatever the monitor posts is already there when the event
        // loop runs once.
        monitor->waitUntilIdle();
        QCoreApplication::processEvents();
    }
    void set(std::vector<AudioInputClient> list)
    {
        streams.set(std::move(list));
        settle();
    }
    void wait(double s) { mainTimers.advance(seconds(s)); }
};

} // namespace

TEST(MeetingCallDetector, PublishesTheHolderAtOnceAndTheCallOnceHeldForThreeSeconds)
{
    DetectorFixture f;
    QSignalSpy calls(f.detector.get(), &MeetingCallDetector::activeCallChanged);
    QSignalSpy holders(f.detector.get(), &MeetingCallDetector::microphoneAppChanged);
    f.detector->setEnabled(true);
    f.settle();
    EXPECT_EQ(holders.count(), 0) << "an empty first report repeats nothing";

    // Settling does not advance the clock, so this is also the time the detector sees the holding
    // begin. The call must carry it as its start, not the moment of acceptance 3.05 s later.
    const ReferenceDate heldAt = f.clock.now();
    f.set({stream(10, "firefox-esr"), stream(11, "zoom"), stream(12, "pavucontrol")});
    EXPECT_EQ(f.detector->microphoneApp(), kZoom) << "call applications before browsers";
    EXPECT_EQ(holders.count(), 1);
    EXPECT_FALSE(f.detector->activeCall());
    f.set({stream(11, "zoom"), stream(10, "firefox-esr")});
    EXPECT_EQ(holders.count(), 1) << "an equal holder is not published again";

    f.wait(3.0);
    EXPECT_FALSE(f.detector->activeCall()) << "the timer fires just after the deadline";
    f.wait(0.05);
    EXPECT_EQ(f.detector->activeCall(), (MeetingDetectedCall{kZoom.name, kZoom.bundleIdentifier, heldAt}));
    EXPECT_EQ(calls.count(), 1);

    // Zoom lets go; Firefox keeps the microphone: the call moves and keeps its start.
    f.set({stream(10, "firefox-esr")});
    EXPECT_EQ(f.detector->activeCall(), (MeetingDetectedCall{kFirefox.name, kFirefox.bundleIdentifier, heldAt}));

    f.set({});
    EXPECT_FALSE(f.detector->microphoneApp());
    // 19.9 s and then 0.2 s make 20.1 s, which puts the two checks on either side of the 20 s
    // limit.
    f.wait(19.9);
    EXPECT_TRUE(f.detector->activeCall());
    f.wait(0.2);
    EXPECT_FALSE(f.detector->activeCall()) << "20 s free ends the call";
    EXPECT_EQ(f.mainTimers.pendingCount(), 0);
}

TEST(MeetingCallDetector, DisablingForgetsTheCallAtOnceAndEnablingTwiceStartsOnce)
{
    DetectorFixture f;
    f.detector->setEnabled(true);
    f.detector->setEnabled(true);
    f.settle();
    EXPECT_EQ(f.streams.watchesMade(), 1) << "setting the same value does not restart the monitor";

    f.set({stream(11, "zoom")});
    f.wait(3.1);
    ASSERT_TRUE(f.detector->activeCall());

    // The spies are made after the call was accepted, so a count of 1 below belongs to the
    // disabling alone.
    QSignalSpy calls(f.detector.get(), &MeetingCallDetector::activeCallChanged);
    QSignalSpy holders(f.detector.get(), &MeetingCallDetector::microphoneAppChanged);
    f.detector->setEnabled(false);
    // Checked before settling: the detector clears its state within setEnabled(false) and does not
    // wait for the monitor to stop.
    EXPECT_FALSE(f.detector->activeCall());
    EXPECT_FALSE(f.detector->microphoneApp());
    EXPECT_EQ(calls.count(), 1);
    EXPECT_EQ(holders.count(), 1);
    f.settle();
    EXPECT_FALSE(f.streams.isWatched());
    EXPECT_EQ(f.mainTimers.pendingCount(), 0);
    f.detector->setEnabled(false);
    f.wait(60);
    EXPECT_EQ(calls.count(), 1) << "nothing more while off";

    // On again: the call already running is a new one, accepted 3 s after the first report.
    f.detector->setEnabled(true);
    f.settle();
    // The fake still lists zoom from before, so the restarted monitor reports it without a new
    // set().
    const ReferenceDate again = f.clock.now();
    f.wait(3.05);
    ASSERT_TRUE(f.detector->activeCall());
    EXPECT_EQ(f.detector->activeCall()->startedAt, again);
}
