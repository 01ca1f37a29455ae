#include "Platform/SessionPresence/LogindSessionPresence.h"
#include "tests/App/Rail/RailFakes.h"
#include "tests/Platform/Logind/FakeLogind.h"

#include "tests/support/TestSupport.h"
#include "tests/support/TestServices.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

TEST(KorvelRails, WakeFromLogindRefreshesTheRails)
{
    test::FakeLogind logind;
    if (!logind.running())
        KORVEL_SKIP_WITHOUT_SERVICE("needs the private session bus of scripts/with-test-services.sh");
    LogindSessionPresence presence(true);
    test::RailsFixture f;
    f.server.connected = {test::screen("A", QRect(0, 0, 1512, 982), true)};
    f.rails->start();
    f.rails->followPresence(presence);

    logind.prepareForSleepAsStranger(true);
    logind.prepareForSleep(true);
    ASSERT_TRUE(test::pumpUntil([&] { return f.rails->presenceSuspended(); }, 30000));

    // The display was rearranged while asleep; the wake finds it.
    f.server.connected[0].frame = QRect(0, 0, 1920, 1080);
    const int reads = f.server.screenReads;
    logind.prepareForSleep(false);
    ASSERT_TRUE(test::pumpUntil([&] { return f.server.screenReads > reads; }, 30000));
    EXPECT_FALSE(f.rails->presenceSuspended());
    EXPECT_EQ(f.panel("A").frame(), QRect(1372, 180, 548, 720));

    // Only logind itself is heard.
    logind.prepareForSleepAsStranger(true);
    // The bus passes our own call's answer on after the stranger's signal.
    ASSERT_TRUE(test::FakeLogind::roundTripOnQtBus());
    test::deliverPostedCalls();
    EXPECT_FALSE(f.rails->presenceSuspended());
}

} // namespace
} // namespace korvel
