/*
 * Runs a scheduled recording controller on a private session bus with fake logind and screen saver
 * services, and checks which announcements make it load its events again. The fakes send signals,
 * the wake trigger passes them to the controller, and a loader counts the loads that result. A
 * second presence object listens to the same signals, so the test knows when they have arrived and
 * can assert that no reload followed.
 */
#include "Meetings/Scheduling/ScheduledRecordingController.h"
#include "Platform/SessionPresence/LogindSessionPresence.h"
#include "tests/Platform/Logind/FakeLogind.h"
#include "tests/Platform/Logind/FakeScreenSaver.h"
#include "tests/support/FakeMeetingStore.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TestServices.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <vector>

using namespace korvel;
using namespace korvel::test;

namespace {

class CountingLoader final : public MeetingScheduledEventLoader {
public:
    void loadEvents(ReferenceDate, CancellationToken, QObject*, Completion completion) override
    {
        ++loads;
        // Answers before returning, so no load is left in flight between the steps of the test.
        completion({});
    }
    bool hasFullAccess() const override { return true; }
    int loads = 0;
};

} // namespace

TEST(ScheduledRecordingWake, WakeAndTheScreenSaverEndingEachReloadOnce)
{
    FakeLogind logind;
    FakeScreenSaver screenSaver;
    if (!logind.running() || !screenSaver.running())
        KORVEL_SKIP_WITHOUT_SERVICE("needs the private session bus of scripts/with-test-services.sh");
    LogindSessionPresence presence(true);

    ManualClock clock{ReferenceDate{800000000}};
    ManualScheduler scheduler{clock};
    MemoryUserDefaults defaults;
    MeetingRecordingPreferences preferences{defaults};
    preferences.setAutomaticallyRecordMeetings(true);
    QStringList log;
    FakeMeetingStore store{log};
    auto loader = std::make_shared<CountingLoader>();
    QObject owner;
    ScheduledRecordingController controller({store, preferences, loader, clock, scheduler,
                                             {ScheduledRecordingController::wakeTrigger(presence, &owner)}});
    // A second listener on the same connection: once it hears a later announcement, the ones
    // before it have reached the controller. A zero timer started then fires after the one that
    // bundles reloads, and the reload that one posts is delivered next.
    LogindSessionPresence marker(true);
    std::vector<bool> sleeps;
    std::vector<bool> locks;
    marker.watch({[&](bool goingToSleep) { sleeps.push_back(goingToSleep); }, {},
                  [&](bool locked) { locks.push_back(locked); }});
    const auto settled = [&](const std::function<bool()>& heard) {
        ASSERT_TRUE(pumpUntil(heard, 30000));
        QTimer later;
        later.setSingleShot(true);
        later.start(0);
        ASSERT_TRUE(pumpUntil([&] { return !later.isActive(); }));
        deliverPostedCalls();
    };
    controller.start();
    deliverPostedCalls();
    // Starting may load by itself, so the later counts are compared with this baseline and not
    // with zero.
    const int loads = loader->loads;

    logind.prepareForSleep(true);
    logind.prepareForSleepAsStranger(false);
    logind.prepareForSleep(true);
    // The marker is to hear the two real sleep announcements and not the wake sent by the
    // stranger, which must not cause a reload either.
    settled([&] { return sleeps.size() == 2; });
    EXPECT_EQ(loader->loads, loads);

    logind.prepareForSleep(false);
    // Wait for this reload before the next signal: reloads are bundled, so a wake and an unlock
    // close together could end up as one.
    ASSERT_TRUE(pumpUntil([&] { return loader->loads == loads + 1; }, 30000));
    screenSaver.activeChanged(true);
    screenSaver.activeChanged(false);
    ASSERT_TRUE(pumpUntil([&] { return loader->loads == loads + 2; }, 30000));
    screenSaver.activeChanged(true); // locking reloads nothing
    // The marker hears locked, unlocked, locked, so a third entry that is true cannot be the first
    // lock.
    settled([&] { return locks.size() >= 3 && locks.back(); });
    EXPECT_EQ(loader->loads, loads + 2);
}
