/*
 * Tests how the onboarding gate decides whether the welcome guide is due and how that answer
 * changes later. Seeding is run against real files in a temporary home and against defaults held
 * in memory, and the result is read back through the gate or straight from the settings key. The
 * last test starts from values put under that key and checks both ways of finishing the guide.
 * Gates share state only through the defaults they are given.
 */
#include "Core/UserDefaults.h"
#include "Onboarding/KorvelOnboardingGate.h"
#include "Platform/JsonFileUserDefaults.h"
#include "Platform/StandardLocations.h"
#include "tests/Onboarding/OnboardingGateKey.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace korvel {
namespace {

using Progress = KorvelOnboardingGate::Progress;
using korvel::test::kGateKey;

// One row of the seeding table: what the home holds before seeding, the identifier passed in, and
// the progress that must come out.
struct SeedCase {
    const char* name;
    const char* settings; // the settings file's text; nullptr for no file
    QStringList dataItems; // folders made below the data home ("file:" makes a file)
    std::optional<QString> identifier;
    // Optional to match what progress() returns, but each row needs a value because the check on
    // the stored text dereferences it.
    std::optional<Progress> expected;
};

// Seeding on a real settings file and data home: the stored value, else the preferences
// test, else the data test, else "pending"; nothing is created in the data home.
TEST(KorvelOnboardingGate, SeedsFromTheSettingsFileAndTheDataFolder)
{
    const QString korvel = QStringLiteral("app.korvel.Korvel");
    const QString sandbox = QString::fromLatin1(KorvelOnboardingGate::sandboxIdentifier);
    // Rows that differ in one detail mark the limits of each rule. "Completed" under the gate's
    // own key gives pending: the spelling must match exactly, and that key does not count as a
    // preference although it starts with "korvel.". The identifier picks the folder: the sandbox
    // one looks for "Korvel Sandbox" and ignores "Korvel", while the others, or none, look for
    // "Korvel". The last three rows show that a valid stored value wins over both preferences and
    // data.
    const std::vector<SeedCase> cases{
        {"empty", nullptr, {}, korvel, Progress::pending},
        {"empty object", "{}", {}, korvel, Progress::pending},
        {"preferences", R"({"korvel.preferences.v1": {"surfaceStyle": "glass"}})", {}, korvel, Progress::existingInstall},
        {"any korvel. key", R"({"korvel.displays.v1": []})", {}, korvel, Progress::existingInstall},
        {"only the gate's key holding junk", R"({"korvel.onboarding.v1": "Completed"})", {}, korvel, Progress::pending},
        {"the gate's key holding a number", R"({"korvel.onboarding.v1": 3})", {}, korvel, Progress::pending},
        {"isPinned", R"({"isPinned": true})", {}, korvel, Progress::existingInstall},
        {"recording overrides", R"({"meetingRecordingOverrides": {}})", {}, korvel, Progress::existingInstall},
        {"automatic recording", R"({"meetingAutomaticallyRecordJoinedMeetings": false})", {}, korvel, Progress::existingInstall},
        {"the updater's key", R"({"korvel.updates.hasLaunchedBefore": true})", {}, korvel, Progress::existingInstall},
        {"case and dot matter", R"({"Korvel.x": 1, "korvelx": 1, "KORVEL.preferences.v1": 1, "xkorvel.y": 1})", {}, korvel, Progress::pending},
        {"a data folder", nullptr, {"Korvel"}, korvel, Progress::existingInstall},
        {"a file in its place", nullptr, {"file:Korvel"}, korvel, Progress::existingInstall},
        {"no identifier", nullptr, {"Korvel"}, std::nullopt, Progress::existingInstall},
        {"the sandbox folder of another id", nullptr, {"Korvel Sandbox"}, korvel, Progress::pending},
        {"sandbox id with Korvel", nullptr, {"Korvel"}, sandbox, Progress::pending},
        {"sandbox id with Korvel Sandbox", nullptr, {"Korvel Sandbox"}, sandbox, Progress::existingInstall},
        {"sandbox id differing in case", nullptr, {"Korvel Sandbox"}, QStringLiteral("app.korvel.Sandbox"), Progress::pending},
        {"a stored value stays", R"({"korvel.onboarding.v1": "skipped", "isPinned": true})", {"Korvel"}, korvel, Progress::skipped},
        {"pending stays with data", R"({"korvel.onboarding.v1": "pending"})", {"Korvel"}, korvel, Progress::pending},
        {"completed stays", R"({"korvel.onboarding.v1": "completed"})", {}, korvel, Progress::completed},
    };
    for (const SeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new home for each row keeps settings and folders of earlier rows from changing the
        // result.
        test::TemporaryHome home;
        const QString settingsPath = userDefaultsFilePath();
        if (c.settings)
            test::writeFile(settingsPath, c.settings);
        // The data home itself must exist before the listing is taken, so that only what seeding
        // adds could change it.
        QDir().mkpath(dataHomeDirectory());
        for (const QString& item : c.dataItems) {
            // mid(5) drops the five characters of "file:", so "file:Korvel" becomes a plain file
            // named Korvel.
            if (item.startsWith(QLatin1String("file:")))
                test::writeFile(dataHomeDirectory() + QLatin1Char('/') + item.mid(5), "x");
            else
                ASSERT_TRUE(QDir(dataHomeDirectory()).mkpath(item));
        }
        const QStringList before = QDir(dataHomeDirectory()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        {
            // This scope ends the first defaults object before the file is opened again, so the
            // value compared below comes from disk and not from its memory.
            JsonFileUserDefaults defaults(settingsPath);
            KorvelOnboardingGate gate(defaults);
            gate.seed(dataHomeDirectory(), c.identifier);
            EXPECT_EQ(gate.progress(), c.expected);
        }
        // Stored in the file, and the data home is as it was.
        JsonFileUserDefaults reread(settingsPath);
        EXPECT_EQ(reread.stringValue(kGateKey), rawString(*c.expected));
        EXPECT_EQ(QDir(dataHomeDirectory()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }
}

TEST(KorvelOnboardingGate, WithoutADataHomeOnlyThePreferencesCount)
{
    MemoryUserDefaults defaults;
    KorvelOnboardingGate gate(defaults);
    gate.seed(std::nullopt, QStringLiteral("app.korvel.Korvel"));
    EXPECT_EQ(gate.progress(), Progress::pending);
    // An empty path finds no data either, even without an identifier.
    EXPECT_FALSE(KorvelOnboardingGate::hasExistingData(QString(), std::nullopt));
}

// The seed of this account: run before anything makes the data folder, so a fresh home is "pending".
TEST(KorvelOnboardingGate, SeedsThisAccountWithoutMakingItsDataFolder)
{
    test::TemporaryHome home;
    MemoryUserDefaults defaults;
    KorvelOnboardingGate gate(defaults);
    gate.seed();
    EXPECT_EQ(gate.progress(), Progress::pending);
    // Asks for the path only; applicationSupportDirectory() below is the call that makes the
    // folder.
    EXPECT_FALSE(QFileInfo::exists(applicationSupportPath()));

    // Fresh defaults are needed here: the first ones already hold "pending", which would win over
    // the folder.
    MemoryUserDefaults later;
    applicationSupportDirectory();
    KorvelOnboardingGate(later).seed();
    // A second gate on the same defaults sees the seeded answer, since it is kept there and not in
    // the gate.
    EXPECT_EQ(KorvelOnboardingGate(later).progress(), Progress::existingInstall);
}

// Finishing writes "completed" over whatever is stored. Dismissal writes "skipped" only where the
// guide was still open or already skipped, so "existingInstall" and "completed" stay. A missing or
// unreadable value, such as "Pending" or true, behaves like "pending": the guide opens at launch
// and can be dismissed.
TEST(KorvelOnboardingGate, FinishNeverDowngradesAndDismissalOnlyReplacesAnOpenGuide)
{
    struct Case {
        // No value means the key is absent; raw JSON lets a row store a wrong type such as true.
        std::optional<Json> stored;
        const char* afterFinish;
        const char* afterDismissal;
        bool opensAtLaunch;
    };
    const std::vector<Case> cases{
        {std::nullopt, "completed", "skipped", true},
        {Json("pending"), "completed", "skipped", true},
        {Json("skipped"), "completed", "skipped", false},
        {Json("existingInstall"), "completed", "existingInstall", false},
        {Json("completed"), "completed", "completed", false},
        {Json("junk"), "completed", "skipped", true},
        {Json("Pending"), "completed", "skipped", true},
        {Json(true), "completed", "skipped", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored->dump() : std::string("missing"));
        // Both endings start from their own defaults, so the first cannot affect the second.
        for (bool skipped : {false, true}) {
            MemoryUserDefaults defaults;
            if (c.stored)
                defaults.setValue(kGateKey, *c.stored);
            KorvelOnboardingGate gate(defaults);
            // Has to be asked before finish(), which may replace the stored value it depends on.
            EXPECT_EQ(gate.opensAtLaunch(), c.opensAtLaunch);
            gate.finish(skipped);
            EXPECT_EQ(defaults.stringValue(kGateKey), QString::fromLatin1(skipped ? c.afterDismissal : c.afterFinish));
        }
    }
}

} // namespace
} // namespace korvel
