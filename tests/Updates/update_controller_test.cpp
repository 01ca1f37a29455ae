/*
 * Checks the choice of an update from a feed and the controller that stands between the updater,
 * the settings and the two stores that can be busy. The fixture hands the controller a fake
 * updater, whose calls land in a shared log and whose state the tests report by hand. A relaunch
 * asked for while a store is busy is held as a continuation; the stores' change signals lead to a
 * posted idle check, so tests call deliverPostedCalls() before they expect it to have run.
 */
#include "Core/UserDefaults.h"
#include "Shared/Preferences/LaunchHistoryKeys.h"
#include "Updates/KorvelUpdateController.h"
#include "tests/Updates/FakeBusyStores.h"
#include "tests/Updates/FakeUpdater.h"
#include "tests/support/FakeMeetingStore.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace korvel {
namespace {

using test::deliverPostedCalls;

// Keeps the given order, because bestValidUpdateItem answers with an index into this list.
std::vector<UpdateFeedItem> feed(std::initializer_list<std::pair<const char*, const char*>> items)
{
    std::vector<UpdateFeedItem> out;
    for (const auto& [display, build] : items)
        out.push_back({QString::fromUtf8(display), QString::fromUtf8(build)});
    return out;
}

TEST(UpdateFeed, DisplayVersionsThatMayBeOffered)
{
    // Valid are one to three dotted parts of ASCII digits, each of them within int64:
    // 9223372036854775807 passes and the next number does not.
    const std::pair<const char*, bool> cases[] = {
        {"1", true},        {"1.2", true},   {"1.2.3", true},  {"9223372036854775807", true},
        {"1.2.3.4", false}, {"1..2", false}, {"1.2b", false},  {"", false},
        {"a1", false},      {"1.", false},   {"-1", false},    {"+1", false},
        {" 1", false},      {"9223372036854775808", false},    {"1.٣", false}, // a non-ASCII digit
    };
    for (const auto& [version, valid] : cases)
        EXPECT_EQ(isValidDisplayVersion(QString::fromUtf8(version)), valid) << version;
}

TEST(UpdateFeed, OffersTheHighestBuildOfTheValidItems)
{
    struct Case {
        const char* name;
        std::vector<UpdateFeedItem> items;
        std::optional<std::size_t> best;
    };
    // Items with an invalid display version drop out before builds are compared: in the fourth
    // case build 99 belongs to "x", so 57 at index 2 wins. Builds compare as numbers, so "57" and
    // "057" are equal and the earlier index stays.
    const Case cases[] = {
        {"only the plain version is valid", feed({{"2.0", "10"}, {"2.0.1.1", "30"}, {"2.1-beta", "40"}}), 0},
        {"the build version decides, not the display one", feed({{"3.0", "9"}, {"2.0", "10"}}), 1},
        {"equal builds keep the first", feed({{"1.2", "57"}, {"1.3", "057"}, {"1.4", "57"}}), 0},
        {"a later higher build wins", feed({{"x", "99"}, {"1.1", "56"}, {"1.2", "57"}, {"1.0", "55"}}), 2},
        {"a part beyond int64 is invalid", feed({{"99999999999999999999", "99"}, {"1.0", "1"}}), 1},
        {"no valid item", feed({{"1..2", "1"}, {"", "2"}}), std::nullopt},
        {"an empty feed", {}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bestValidUpdateItem(c.items), c.best) << c.name;
}

class UpdateControllerTest : public ::testing::Test {
protected:
    // Builds the controller on the first call, so a test can set canCheckAtStart before it. The
    // updater pointer is null until then; afterwards the controller owns the fake and the pointer
    // is only a view of it.
    KorvelUpdateController& controller()
    {
        if (!m_controller) {
            auto fake = std::make_unique<test::FakeUpdater>(log);
            updater = fake.get();
            // Set before the controller exists, so the controller has to pick the value up by
            // itself, with no change signal to tell it.
            updater->canCheck = canCheckAtStart;
            m_controller = std::make_unique<KorvelUpdateController>(std::move(fake), defaults, recorder.get(),
                                                                    meetings.get());
        }
        return *m_controller;
    }

    void setMeetingBusy(bool busy)
    {
        // The state changes before the signal goes out, so whoever reacts to it reads the new
        // value.
        meetings->setStarting(busy);
        emit meetings->isBusyForUpdateChanged();
    }

    // Asks the controller to postpone a relaunch whose continuation counts its calls.
    bool postpone(int& calls)
    {
        return controller().shouldPostponeRelaunch([&calls] { ++calls; });
    }

    // Members are destroyed from the last to the first: the controller goes before the stores,
    // settings and log that it and the fakes refer to.
    QStringList log;
    MemoryUserDefaults defaults;
    // Both stores are held by pointer so that a test can destroy them while the controller lives
    // on.
    std::unique_ptr<test::BusyRecorderStore> recorder = std::make_unique<test::BusyRecorderStore>();
    std::unique_ptr<test::FakeMeetingStore> meetings = std::make_unique<test::FakeMeetingStore>(log);
    bool canCheckAtStart = false;
    test::FakeUpdater* updater = nullptr;
    std::unique_ptr<KorvelUpdateController> m_controller;
};

TEST_F(UpdateControllerTest, MirrorsTheUpdaterFromConstructionOn)
{
    canCheckAtStart = true;
    controller();
    EXPECT_EQ(updater->delegate(), &controller());
    EXPECT_TRUE(controller().canCheckForUpdates()) << "the initial value arrives before start()";
    EXPECT_TRUE(log.isEmpty()) << "construction starts nothing";

    QSignalSpy footnote(&controller(), &KorvelUpdateController::footnoteChanged);
    updater->reportChecks(true);
    updater->reportDownloads(true);
    updater->reportLastCheck(ReferenceDate{800000000});
    updater->reportCanCheck(false);
    EXPECT_TRUE(controller().automaticallyChecks());
    EXPECT_TRUE(controller().automaticallyDownloads());
    EXPECT_EQ(controller().lastCheck(), ReferenceDate{800000000});
    EXPECT_FALSE(controller().canCheckForUpdates());
    // Four values were reported, but only the last check date may announce a new footnote.
    EXPECT_EQ(footnote.count(), 1) << "the last check shows in the footnote";
}

TEST_F(UpdateControllerTest, ChecksOnlyWhileACheckCanStart)
{
    // The fake cannot check yet, so this request is dropped and not kept for later: the log ends
    // with one entry, from the second request.
    controller().requestUpdateCheck();
    EXPECT_TRUE(log.isEmpty());
    updater->reportCanCheck(true);
    controller().requestUpdateCheck();
    EXPECT_EQ(log, QStringList{"checkForUpdates"});
}

TEST_F(UpdateControllerTest, StartRetriesAfterAFailureAndMarksEveryLaunch)
{
    const QString key = QString::fromLatin1(launch_history::kHasLaunchedBeforeKey);
    controller();
    // Only one failure is queued, so the first start() fails and the next one succeeds.
    updater->startFailures = {QStringLiteral("No feed.")};
    EXPECT_FALSE(defaults.contains(key)) << "construction does not mark the launch";

    controller().start();
    EXPECT_EQ(controller().startupError(), QStringLiteral("No feed."));
    EXPECT_EQ(defaults.boolValue(key), true) << "marked even though the updater failed";
    EXPECT_EQ(controller().footnoteTone(), "error");

    // Clears the mark of the first start, so the later check proves that the second start sets it
    // again.
    defaults.remove(key);
    controller().start();
    EXPECT_EQ(log, (QStringList{"start", "start"})) << "a failed start is tried again";
    EXPECT_EQ(controller().startupError(), QStringLiteral("No feed.")) << "a later success keeps the old text";
    EXPECT_EQ(defaults.boolValue(key), true);

    controller().start();
    EXPECT_EQ(log.size(), 2) << "a started updater is not started again";
}

TEST_F(UpdateControllerTest, HoldsTheRelaunchWhileBusyAndReleasesItOnceWhenIdle)
{
    int first = 0;
    int second = 0;
    QSignalSpy waiting(&controller(), &KorvelUpdateController::isWaitingForRecordingChanged);

    // Only the meetings are busy here and the recorder is idle: one busy store is enough to hold
    // the relaunch.
    setMeetingBusy(true);
    EXPECT_TRUE(postpone(first));
    EXPECT_TRUE(controller().isWaitingForRecording());
    EXPECT_EQ(controller().footnoteLines(),
              QStringList{"The update will install after recording and transcription finish."});

    // A second request while busy replaces the first continuation.
    EXPECT_TRUE(postpone(second));

    // A change while still busy keeps holding.
    recorder->setBusy(true);
    // The recorder became busy just before, so there is no moment at which both stores are idle.
    setMeetingBusy(false);
    deliverPostedCalls();
    EXPECT_TRUE(controller().isWaitingForRecording());
    EXPECT_EQ(first + second, 0);

    // The idle check runs after the change, so it sees the store's new state.
    recorder->setBusy(false);
    // The signal has already been emitted, yet the continuation waits for the posted call. Running
    // it inside the signal could read a store in the middle of its change.
    EXPECT_EQ(second, 0) << "not before the change has been delivered";
    deliverPostedCalls();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0) << "a replaced continuation never runs";
    EXPECT_FALSE(controller().isWaitingForRecording());

    // Later changes find nothing held.
    recorder->setBusy(true);
    recorder->setBusy(false);
    deliverPostedCalls();
    EXPECT_EQ(second, 1);
    // One change when the hold began and one when it was released. Replacing the continuation and
    // the later busy spell add none.
    EXPECT_EQ(waiting.count(), 2);
}

TEST_F(UpdateControllerTest, AnAbortDropsTheHeldRelaunch)
{
    int calls = 0;
    recorder->setBusy(true);
    EXPECT_TRUE(postpone(calls));
    // Drops the continuation, so the idle change that follows finds nothing to run.
    controller().updateAborted(QStringLiteral("The download failed."));
    EXPECT_FALSE(controller().isWaitingForRecording());
    recorder->setBusy(false);
    deliverPostedCalls();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(controller().footnoteTone(), "plain") << "the error is neither kept nor shown";
}

TEST_F(UpdateControllerTest, ARelaunchNowDropsAnOlderHeldOne)
{
    int held = 0;
    int now = 0;
    recorder->setBusy(true);
    EXPECT_TRUE(postpone(held));
    // Writes the field directly, because setBusy would also emit the signal and so announce the
    // change.
    recorder->busy = false; // idle, and the change not yet announced
    // The stores are asked at the time of the call, so the answer is false even before any signal.
    // The older continuation must go as well, or the announcement below would run it.
    EXPECT_FALSE(postpone(now));
    EXPECT_FALSE(controller().isWaitingForRecording());
    recorder->setBusy(false);
    deliverPostedCalls();
    EXPECT_EQ(held, 0) << "it would fire after the relaunch began";
    EXPECT_EQ(now, 0) << "the updater relaunches by itself";
}

TEST_F(UpdateControllerTest, TheRecorderIsAskedFirstAndAStoreThatIsGoneIsIdle)
{
    int calls = 0;
    // Builds the controller while both stores exist, so it knows them before they are destroyed.
    controller();
    recorder->busy = true;
    EXPECT_TRUE(postpone(calls)) << "a busy recorder holds whatever the meetings say";

    setMeetingBusy(true);
    // The check posted by the line above has not run yet, so it meets a recorder that is already
    // destroyed. That store counts as idle although it never announced it.
    recorder.reset();
    deliverPostedCalls();
    EXPECT_TRUE(controller().isWaitingForRecording()) << "with the recorder gone, the meetings decide";
    setMeetingBusy(false);
    deliverPostedCalls();
    // The held continuation runs once the meetings, the only store left, become idle.
    EXPECT_EQ(calls, 1);

    meetings.reset();
    EXPECT_FALSE(postpone(calls)) << "both stores gone: idle";
}

} // namespace
} // namespace korvel
