/*
 * Checks when the what's-new window opens by itself and when its version is marked as seen. The
 * checks ask a gate about the version and their surroundings about the moment; the fixture plays
 * the surroundings and supplies a fake gate. A manual clock and scheduler stand in for time, so a
 * test sets conditions, calls schedule() and then moves one check interval at a time with tick(),
 * without waiting.
 */
#include "App/Shell/KorvelWhatsNewChecks.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace korvel;

namespace {

struct FakeGate final : KorvelWhatsNewGate {
    bool eligible = true;
    bool prior = true;
    bool seen = false;
    // Counts the writes, since a second marking would leave `seen` looking the same.
    int marks = 0;
    bool isEligible() const override { return eligible; }
    bool hadPriorLaunch() const override { return prior; }
    bool isSeen() const override { return seen; }
    void markSeen() override
    {
        seen = true;
        ++marks;
    }
};

// Every condition readable and settable by name; the window opens when `opens` says so.
struct WhatsNewFixture final : KorvelWhatsNewChecks::Surroundings {
    ManualClock clock;
    ManualScheduler scheduler{clock};
    // Belongs to `checks` once the fixture is built; this pointer is kept so that tests can set
    // and read the gate.
    FakeGate* gate = new FakeGate;
    std::map<std::string, bool> blocked;
    bool opens = true;
    int shows = 0;
    // Declared last so that it is destroyed first, while the scheduler it was given still exists.
    std::unique_ptr<KorvelWhatsNewChecks> checks;

    explicit WhatsNewFixture(bool withGate = true)
    {
        std::unique_ptr<KorvelWhatsNewGate> owned(withGate ? gate : nullptr);
        // With no gate to hand over, the fake is freed here, and `gate` must not be touched in
        // such a fixture.
        if (!withGate)
            delete gate;
        checks = std::make_unique<KorvelWhatsNewChecks>(std::move(owned), *this, scheduler);
    }
    bool is(const char* condition) const
    {
        // A name that was never set reads as false, so a misspelt condition blocks nothing and
        // raises no error.
        const auto found = blocked.find(condition);
        return found != blocked.end() && found->second;
    }
    bool presenceSuspended() const override { return is("suspended"); }
    bool screenLocked() const override { return is("locked"); }
    // Turned round, so that here too a set name means blocked and a fresh fixture lets the window
    // open.
    bool canPresentReminderPeek() const override { return !is("no peek allowed"); }
    bool isPeeking() const override { return is("peeking"); }
    bool storesAreBusy() const override { return is("busy"); }
    bool meetingSearchIsVisible() const override { return is("search visible"); }
    bool whatsNewIsVisible() const override { return is("what's new visible"); }
    bool otherWindowIsVisible() const override { return is("settings visible"); }
    bool showWhatsNew() override
    {
        // Counts attempts, including those where the window doesn't open.
        ++shows;
        return opens;
    }
    void tick() { scheduler.advance(KorvelWhatsNewChecks::kCheckInterval); }
};

} // namespace

TEST(KorvelWhatsNewChecks, ChecksOnlyForAnUpdatedUnseenVersionWhileTheUserIsPresent)
{
    struct Case {
        const char* name;
        bool eligible, prior, seen;
        const char* blocked;
        bool checking;
    };
    // Suspended and locked keep the checks from starting at all, whereas busy only holds the
    // window back when a check comes due.
    const Case cases[] = {
        {"an update", true, true, false, "", true},
        {"a new install", true, false, false, "", false},
        {"an older version", false, true, false, "", false},
        {"already seen", true, true, true, "", false},
        {"asleep", true, true, false, "suspended", false},
        {"locked", true, true, false, "locked", false},
        {"busy still checks", true, true, false, "busy", true},
    };
    for (const Case& c : cases) {
        WhatsNewFixture f;
        f.gate->eligible = c.eligible;
        f.gate->prior = c.prior;
        f.gate->seen = c.seen;
        f.blocked[c.blocked] = true;
        f.checks->schedule();
        EXPECT_EQ(f.checks->isChecking(), c.checking) << c.name;
    }
    WhatsNewFixture none(false);
    none.checks->schedule();
    EXPECT_FALSE(none.checks->isChecking()) << "no gate";
}

TEST(KorvelWhatsNewChecks, EachBusyConditionHoldsTheWindowBackUntilTheNextQuietCheck)
{
    for (const char* condition : {"suspended", "locked", "no peek allowed", "peeking", "busy", "search visible",
                                  "what's new visible", "settings visible"}) {
        WhatsNewFixture f;
        f.checks->schedule();
        // Set only after schedule(), because suspended or locked would otherwise keep the checks
        // from starting. Nothing schedules again below, so a check that was held back must leave
        // the next one due.
        f.blocked[condition] = true;
        f.tick();
        EXPECT_EQ(f.shows, 0) << condition;
        f.blocked[condition] = false;
        f.tick();
        EXPECT_EQ(f.shows, 1) << condition;
        EXPECT_TRUE(f.gate->seen) << condition;
        EXPECT_FALSE(f.checks->isChecking()) << condition << ": a seen version stops the checks";
    }
}

TEST(KorvelWhatsNewChecks, AWindowThatDoesNotOpenLeavesTheVersionUnseenAndTheChecksRunning)
{
    WhatsNewFixture f;
    f.checks->schedule();
    f.opens = false;
    f.tick();
    EXPECT_EQ(f.shows, 1);
    EXPECT_FALSE(f.gate->seen);
    EXPECT_TRUE(f.checks->isChecking());
    f.opens = true;
    f.tick();
    EXPECT_EQ(f.gate->marks, 1);
    f.tick();
    // The failed attempt and the successful one make two; the third tick adds none because the
    // version is seen by then.
    EXPECT_EQ(f.shows, 2);
}

TEST(KorvelWhatsNewChecks, TheSettingsActionOpensRegardlessAndMarksSeenOnlyWhenEligible)
{
    WhatsNewFixture f;
    // Busy would hold back a scheduled check, but show() opens the window anyway, and without
    // schedule() having been called.
    f.blocked["busy"] = true;
    f.checks->show();
    EXPECT_EQ(f.shows, 1);
    EXPECT_EQ(f.gate->marks, 1);

    WhatsNewFixture older;
    older.gate->eligible = false;
    older.checks->show();
    EXPECT_EQ(older.shows, 1);
    EXPECT_EQ(older.gate->marks, 0);

    WhatsNewFixture seen;
    seen.gate->seen = true;
    seen.checks->show();
    EXPECT_EQ(seen.gate->marks, 0) << "a seen version is not written again";
}
