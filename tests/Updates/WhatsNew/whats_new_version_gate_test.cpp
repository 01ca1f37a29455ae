/*
 * Checks when the what's-new window opens by itself and when the feature version is stored as
 * seen. The version comparison comes first, then the launch step, where settle reads and perhaps
 * marks the settings and returns the gate that the periodic checks use. The later tests run on
 * Host, which plays the shell: each tick advances the manual scheduler by one check interval, the
 * checks ask Host for its conditions, and showWhatsNew is called once nothing blocks. The seen
 * value in the settings links these steps.
 */
#include "App/Shell/KorvelWhatsNewChecks.h"
#include "Platform/JsonFileUserDefaults.h"
#include "Updates/WhatsNew/KorvelWhatsNewVersionGate.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <map>
#include <string>

using namespace korvel;

namespace {

const QString seenKey = QString::fromLatin1(KorvelWhatsNewVersionGate::kSeenFeatureVersionKey);

TEST(KorvelWhatsNewVersionGate, IsAtLeastComparesUpToThreeNumericParts)
{
    struct Case {
        const char* a;
        const char* b;
        bool atLeast;
    };
    // Missing parts count as zero, so 1.2 is at least 1.2.0, and parts compare as numbers, so 1.10
    // is above 1.9.9. A text that is not one to three dotted runs of ASCII digits makes the answer
    // false on either side, as does a part above the int64 maximum, 9223372036854775807.
    const Case cases[] = {
        {"1.2", "1.2.0", true},
        {"1.10", "1.9.9", true},
        {"1.2", "1.10", false},
        {"", "1.2.0", false},
        {"1.2.0-beta", "1.2.0", false},
        {"1.2.0", "1.2.0", true},
        {"2", "1.99.99", true},
        {"1.2.0", "1.2", true},
        {"9223372036854775807.0.0", "1.2.0", true},
        {"9223372036854775808.0.0", "1.2.0", false},
        {"1.2.0.0", "1.2.0", false},
        {"1.2.0", "1.2.0.0", false},
        {"1..2", "1.0.0", false},
        {"1.2.", "1.2.0", false},
        {".", "0", false},
        {"+1.2.0", "1.2.0", false},
        {" 1.2.0", "1.2.0", false},
        {"1.٢.0", "1.2.0", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KorvelWhatsNewVersionGate::isAtLeast(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.atLeast)
            << c.a << " against " << c.b;
    EXPECT_EQ(KorvelWhatsNewVersionGate::components(QStringLiteral("7.0.42")), (std::vector<std::int64_t>{7, 0, 42}));
}

// The launch step on a real settings file, read back from disk afterwards.
TEST(KorvelWhatsNewVersionGate, LaunchStepMarksANewInstallAndStartsChecksOnlyForAnUpdate)
{
    struct Case {
        const char* name;
        const char* running;
        bool hadPriorLaunch;
        // Here and in storedAfter, nullopt means that the key is absent, which differs from a
        // stored value that cannot be read.
        std::optional<Json> stored;
        std::optional<Json> storedAfter;
        bool checking;
    };
    // A new install is marked with the feature version, not its own: running 1.3.0 stores 1.2.0,
    // even over an older 1.1. An update never writes at launch; it starts the checks unless the
    // stored value reads as at least 1.2.0. So "abc" and the number 12 count as not seen and stay
    // untouched. A running version below 1.2.0, or an empty one, neither stores nor checks.
    const Case cases[] = {
        {"new install of the feature version", "1.2.0", false, std::nullopt, Json("1.2.0"), false},
        {"new install over a stale value", "1.3.0", false, Json("1.1"), Json("1.2.0"), false},
        {"update from an earlier version", "1.2.0", true, std::nullopt, std::nullopt, true},
        {"update with 1.2 seen", "1.2.0", true, Json("1.2"), Json("1.2"), false},
        {"later version with the feature seen", "1.3.0", true, Json("1.2.0"), Json("1.2.0"), false},
        {"unreadable seen value", "1.2.0", true, Json("abc"), Json("abc"), true},
        {"seen value of another type", "1.2.0", true, Json(12), Json(12), true},
        {"version without the feature", "1.1.9", true, std::nullopt, std::nullopt, false},
        {"new install without the feature", "1.1.9", false, std::nullopt, std::nullopt, false},
        {"no version", "", false, std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("settings.json"));
        {
            // Lives only in this inner block, so it is gone before the file is read again and the
            // last comparison sees what reached the disk.
            JsonFileUserDefaults defaults(path);
            if (c.stored)
                defaults.setValue(seenKey, *c.stored);
            ManualClock clock;
            ManualScheduler scheduler(clock);
            // Must follow the setValue above, since settle decides from the value it finds.
            auto gate = std::make_unique<KorvelWhatsNewVersionGate>(
                KorvelWhatsNewVersionGate::settle(defaults, QString::fromLatin1(c.running), c.hadPriorLaunch));
            // Declared before the checks that refer to it, so it outlives them.
            KorvelWhatsNewChecks::Surroundings nothingGoingOn;
            KorvelWhatsNewChecks checks(std::move(gate), nothingGoingOn, scheduler);
            checks.schedule();
            EXPECT_EQ(checks.isChecking(), c.checking);
        }
        JsonFileUserDefaults reread(path);
        EXPECT_EQ(reread.value(seenKey), c.storedAfter);
    }
}

// The shell's checks with this gate, on a settings file and a manual clock.
struct Host final : KorvelWhatsNewChecks::Surroundings {
    // The order of the members matters: the folder exists before the settings path is made from
    // it, and checks comes last, so it is destroyed while the scheduler and settings it works with
    // still exist.
    QTemporaryDir folder;
    JsonFileUserDefaults defaults{folder.filePath(QStringLiteral("settings.json"))};
    ManualClock clock;
    ManualScheduler scheduler{clock};
    // Keyed by the texts used in the overrides below. A condition that is not in the map does not
    // block.
    std::map<std::string, bool> blocked;
    bool opens = true;
    // Counts attempts, including those that answer false because opens is off.
    int shows = 0;
    std::unique_ptr<KorvelWhatsNewChecks> checks;

    Host(const char* running, bool hadPriorLaunch, std::optional<Json> seen = std::nullopt)
    {
        // The seen value has to be in place before settle reads the settings.
        if (seen)
            defaults.setValue(seenKey, *seen);
        checks = std::make_unique<KorvelWhatsNewChecks>(
            std::make_unique<KorvelWhatsNewVersionGate>(
                KorvelWhatsNewVersionGate::settle(defaults, QString::fromLatin1(running), hadPriorLaunch)),
            *this, scheduler);
        checks->schedule();
    }
    bool is(const char* condition) const
    {
        const auto found = blocked.find(condition);
        return found != blocked.end() && found->second;
    }
    // The one condition that is asked the other way round: the blocker makes this answer false,
    // where the others become true.
    bool canPresentReminderPeek() const override { return !is("no rail under the pointer"); }
    bool isPeeking() const override { return is("peek up"); }
    bool storesAreBusy() const override { return is("recording"); }
    bool meetingSearchIsVisible() const override { return is("meeting search visible"); }
    bool whatsNewIsVisible() const override { return is("what's new visible"); }
    bool otherWindowIsVisible() const override { return is("settings visible"); }
    bool showWhatsNew() override
    {
        ++shows;
        return opens;
    }
    void tick() { scheduler.advance(KorvelWhatsNewChecks::kCheckInterval); }
    std::optional<Json> seen() const { return defaults.value(seenKey); }
};

TEST(KorvelWhatsNewVersionGate, EachBlockerAloneKeepsTheChecksRunningThenTheWindowOpensOnce)
{
    for (const char* blocker : {"no rail under the pointer", "peek up", "recording", "meeting search visible",
                                "what's new visible", "settings visible"}) {
        SCOPED_TRACE(blocker);
        Host host("1.2.0", true);
        host.blocked[blocker] = true;
        // Two ticks, because a blocked check must leave the next one scheduled; a single tick
        // would not show that.
        host.tick();
        host.tick();
        EXPECT_EQ(host.shows, 0);
        EXPECT_TRUE(host.checks->isChecking());
        EXPECT_EQ(host.seen(), std::nullopt);

        host.blocked[blocker] = false;
        host.tick();
        EXPECT_EQ(host.shows, 1);
        EXPECT_EQ(host.seen(), Json("1.2.0"));
        EXPECT_FALSE(host.checks->isChecking());
        // One more interval after the window has opened, to show that no check is left to open it
        // again.
        host.tick();
        EXPECT_EQ(host.shows, 1);
    }
}

TEST(KorvelWhatsNewVersionGate, AWindowThatFailsToShowStoresNothingAndIsTriedAgain)
{
    Host host("1.2.0", true, Json("abc"));
    host.opens = false;
    host.tick();
    host.tick();
    // One attempt per tick: a failed show neither ends the checks nor marks the version.
    EXPECT_EQ(host.shows, 2);
    EXPECT_EQ(host.seen(), Json("abc"));
    EXPECT_TRUE(host.checks->isChecking());

    // Shown again over the unreadable value, which is then overwritten.
    host.opens = true;
    host.tick();
    EXPECT_EQ(host.seen(), Json("1.2.0"));
    EXPECT_FALSE(host.checks->isChecking());
}

TEST(KorvelWhatsNewVersionGate, TheSettingsCardOpensTheWindowWhateverTheGateMarkingOnlyWhenEligible)
{
    // No prior launch: nothing runs by itself, the card still marks the version.
    Host fresh("1.2.0", false);
    // The constructor has already marked this new install through settle. Removing the value lets
    // the check below see the mark made by show() itself.
    fresh.defaults.remove(seenKey);
    EXPECT_FALSE(fresh.checks->isChecking());
    // Opens at once, without a tick, and although no checks are running.
    fresh.checks->show();
    EXPECT_EQ(fresh.shows, 1);
    EXPECT_EQ(fresh.seen(), Json("1.2.0"));

    // An ineligible version opens the window but stores nothing.
    Host old("1.1.9", true);
    // For 1.1.9 the launch step started no checks, as it is below the feature version, yet a
    // direct show() still opens the window.
    old.checks->show();
    EXPECT_EQ(old.shows, 1);
    EXPECT_EQ(old.seen(), std::nullopt);
    EXPECT_FALSE(old.checks->isChecking());
}

} // namespace
