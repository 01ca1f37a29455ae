#include "Platform/Logind/LogindSystemSleep.h"
#include "tests/Platform/Logind/FakeLogind.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

using namespace korvel;
using namespace korvel::test;

namespace {

class Announcements {
public:
    std::function<void(bool)> handler()
    {
        return [this](bool goingToSleep) {
            std::lock_guard lock(m_mutex);
            m_values.push_back(goingToSleep);
        };
    }
    std::vector<bool> values()
    {
        std::lock_guard lock(m_mutex);
        return m_values;
    }

private:
    std::mutex m_mutex;
    std::vector<bool> m_values;
};

} // namespace

TEST(LogindSystemSleep, ReportsSleepAndWakeFromLogindOnlyUntilTheWatchGoes)
{
    FakeLogind logind;
    ASSERT_TRUE(logind.running());
    LogindSystemSleep sleep(true);
    Announcements heard;
    auto watch = sleep.watchSleep(heard.handler());
    ASSERT_NE(watch, nullptr);

    logind.prepareForSleepAsStranger(true); // not from the owner of the name: ignored
    logind.prepareForSleep(true);
    logind.prepareForSleep(false);
    // The last announcement comes in after everything sent before it.
    ASSERT_TRUE(pumpUntil([&] { return !heard.values().empty() && !heard.values().back(); }));
    EXPECT_EQ(heard.values(), (std::vector<bool>{true, false}));

    // A watch made later hears the next announcements once they went out to every listener.
    Announcements later;
    auto laterWatch = sleep.watchSleep(later.handler());
    ASSERT_NE(laterWatch, nullptr);
    watch.reset();
    logind.prepareForSleep(true);
    logind.prepareForSleep(false);
    ASSERT_TRUE(pumpUntil([&] { return later.values().size() == 2; }));
    EXPECT_EQ(heard.values().size(), 2u);
}

// An owner may let the watch go from inside its handler, on the watch's own thread.
TEST(LogindSystemSleep, AWatchDroppedByItsOwnHandlerEndsQuietly)
{
    FakeLogind logind;
    ASSERT_TRUE(logind.running());
    LogindSystemSleep sleep(true);
    Announcements heard;
    std::unique_ptr<SystemSleepHandle> watch;
    std::mutex watchMutex;
    const auto record = heard.handler();
    {
        std::lock_guard lock(watchMutex);
        watch = sleep.watchSleep([&](bool goingToSleep) {
            record(goingToSleep);
            std::lock_guard lock(watchMutex);
            watch.reset();
        });
        ASSERT_NE(watch, nullptr);
    }

    // Another watch hears the same announcements, so once it has both, the dropped watch was
    // sent them too.
    Announcements other;
    auto otherWatch = sleep.watchSleep(other.handler());
    ASSERT_NE(otherWatch, nullptr);
    logind.prepareForSleep(true);
    logind.prepareForSleep(false); // may already be read with the first: never handed on
    ASSERT_TRUE(pumpUntil([&] {
        std::lock_guard lock(watchMutex);
        return !watch && other.values().size() == 2;
    }));
    EXPECT_EQ(heard.values(), (std::vector<bool>{true}));
}

TEST(LogindSystemSleep, HoldsADelayLockForSleepAndShutdownUntilTheHandleGoes)
{
    FakeLogind logind;
    ASSERT_TRUE(logind.running());
    LogindSystemSleep sleep(true);
    auto lock = sleep.delaySleepAndShutdown(QStringLiteral("Saving the meeting recording"));
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(logind.lastInhibit(), "sleep:shutdown delay");
    EXPECT_EQ(logind.heldLocks(), 1);
    lock.reset();
    // The fake's bus may still hold its copy of the sent descriptor for a moment.
    EXPECT_TRUE(pumpUntil([&] { return logind.heldLocks() == 0; }, 30000)) << logind.heldLocks() << " held";
}

TEST(LogindSystemSleep, WithoutLogindThereIsNoLockAndNoAnnouncement)
{
    LogindSystemSleep sleep(true); // nothing owns the name on this bus
    EXPECT_EQ(sleep.delaySleepAndShutdown(QStringLiteral("x")), nullptr);
}
