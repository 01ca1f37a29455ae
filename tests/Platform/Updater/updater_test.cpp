/*
 * Tests the ordering of version strings with a table of pairs, each compared in both directions,
 * and an updater that has no feed. That updater refuses to check for updates but still stores its
 * settings, which a second updater then reads from the same defaults object.
 */
#include "Core/UserDefaults.h"
#include "TestDoubles/NullUpdater.h"
#include "Platform/Updater/VersionComparator.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace korvel {
namespace {

TEST(VersionComparator, OrdersDigitRunsAsNumbersAndLetterRunsByCodePoints)
{
    struct Case {
        const char* left;
        const char* right;
        std::strong_ordering order;
    };
    // In 1.9 against 1.10 the first runs tie and then 9 is less than 10, although plain text order
    // would put 1.10 first. B comes before a because its code point is 66 and that of a is 97; no
    // locale or case folding plays a part.
    const Case cases[] = {
        {"1.9", "1.10", std::strong_ordering::less},
        {"57", "100", std::strong_ordering::less},
        {"1.2a", "1.2b", std::strong_ordering::less},
        {"2", "2", std::strong_ordering::equal},
        {"1.2", "1.2.1", std::strong_ordering::less},   // more digits: later
        {"1.2b", "1.2", std::strong_ordering::less},    // a letter tail: earlier
        {"1.a", "1.2", std::strong_ordering::less},     // letters before digits
        {"1-2", "1.2", std::strong_ordering::equal},    // any other character separates
        {"007", "7", std::strong_ordering::equal},
        {"99999999999999999999999", "100000000000000000000000", std::strong_ordering::less}, // beyond int64
        {"", "1", std::strong_ordering::less},
        {"B", "a", std::strong_ordering::less},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compareVersions(QString::fromUtf8(c.left), QString::fromUtf8(c.right)), c.order)
            << c.left << " vs " << c.right;
        // The order is the same read from the other side.
        EXPECT_EQ(compareVersions(QString::fromUtf8(c.right), QString::fromUtf8(c.left)), 0 <=> c.order)
            << c.right << " vs " << c.left;
    }
}

TEST(NullUpdater, NeverChecksButKeepsItsSettings)
{
    MemoryUserDefaults defaults;
    NullUpdater updater(defaults);
    EXPECT_EQ(updater.start(), QStringLiteral("This copy of Korvel has no update feed."));
    EXPECT_FALSE(updater.canCheckForUpdates());
    EXPECT_FALSE(updater.lastUpdateCheckDate());

    // The spies must be connected before the setters run, since a QSignalSpy records only what is
    // emitted after its creation.
    QSignalSpy checks(&updater, &Updater::automaticallyChecksForUpdatesChanged);
    QSignalSpy downloads(&updater, &Updater::automaticallyDownloadsUpdatesChanged);
    updater.setAutomaticallyChecksForUpdates(true);
    updater.setAutomaticallyDownloadsUpdates(true);
    EXPECT_TRUE(updater.automaticallyChecksForUpdates());
    EXPECT_TRUE(updater.automaticallyDownloadsUpdates());
    // One change gives exactly one signal.
    EXPECT_EQ(checks.count(), 1);
    EXPECT_EQ(downloads.count(), 1);
    // The key is checked by its literal name because saved settings depend on it: under a new
    // name, a choice stored earlier would no longer be found.
    EXPECT_EQ(defaults.boolValue(QStringLiteral("korvel.updates.automaticallyChecks")), true);

    // A second updater on the same settings file reads them back.
    NullUpdater again(defaults);
    EXPECT_TRUE(again.automaticallyChecksForUpdates());
    EXPECT_TRUE(again.automaticallyDownloadsUpdates());
}

} // namespace
} // namespace korvel
