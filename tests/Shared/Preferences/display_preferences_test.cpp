/*
 * Checks which displays count as enabled and pinned, and what is stored for them, against an
 * in-memory defaults store. Each test builds the preferences over a MemoryUserDefaults, passes
 * display lists through updateConnected, and compares both the object's answers and the JSON
 * document under kDisplaysKey. Stored state has to be in place before the constructor runs,
 * because an existing document is read and possibly rewritten there. The initial display given to
 * updateConnected matters just while no usable document exists; after that the stored entries
 * decide.
 */
#include "Shared/Preferences/KorvelDisplayPreferences.h"

#include "Core/UserDefaults.h"
#include "tests/Shared/Preferences/JsonDocument.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace korvel {
namespace {

const QString kDisplaysKey = "korvel.displays.v1";
const QString kMain = "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0";
const QString kSecond = "11111111-2222-3333-4444-555555555555";
// The order is relied on below: index 0 is the main display, index 1 the second, and tests pick or
// swap them to build partial and reordered lists.
const QList<KorvelDisplayDescriptor> kBoth{{kMain, "Built-in Display", true}, {kSecond, "Studio", false}};

using korvel::test::document;

TEST(KorvelDisplayPreferences, FirstRunEnablesOnlyTheMainDisplay)
{
    struct Case {
        const char* name;
        // Absent and false are different cases: the last check compares this optional with the
        // stored legacy value, so writing false where no key existed would fail the first case.
        std::optional<bool> legacyPinned;
        bool expectedPinned;
    };
    const Case cases[] = {{"no legacy key", std::nullopt, false},
                          {"legacy pinned", true, true},
                          {"legacy unpinned", false, false}};
    for (const Case& c : cases) {
        MemoryUserDefaults defaults;
        if (c.legacyPinned)
            defaults.setBool("isPinned", *c.legacyPinned);
        KorvelDisplayPreferences displays(defaults);
        // Building the object on an empty store must not write a document, because its presence
        // would switch off the first-run rule before any display is known.
        EXPECT_FALSE(defaults.contains(kDisplaysKey)) << c.name;

        displays.updateConnected(kBoth, kMain);
        EXPECT_EQ(displays.enabledIDs(), QSet<QString>{kMain}) << c.name;
        EXPECT_EQ(displays.isPinned(kMain), c.expectedPinned) << c.name;
        EXPECT_FALSE(displays.isEnabled(kSecond)) << c.name;
        // The second display has to be missing from the document, not stored with false flags. For
        // "legacy pinned" the single entry is isEnabled true, isPinned true.
        Json expected = Json::object();
        expected[toStdString(kMain)] = Json{{"isEnabled", true}, {"isPinned", c.expectedPinned}};
        EXPECT_EQ(defaults.value(kDisplaysKey), expected) << c.name;
        EXPECT_EQ(defaults.boolValue("isPinned"), c.legacyPinned) << c.name << ": legacy key never written";
    }
}

TEST(KorvelDisplayPreferences, FirstRunWaitsForTheInitialDisplay)
{
    MemoryUserDefaults defaults;
    KorvelDisplayPreferences displays(defaults);
    // Two ways of not being ready: the initial display is named but not in the list, then the list
    // is complete but no initial display is named. Neither may seed or store anything, or the rule
    // would be used up too early.
    displays.updateConnected({kBoth[1]}, kMain);
    EXPECT_TRUE(displays.enabledIDs().isEmpty());
    displays.updateConnected(kBoth, std::nullopt);
    EXPECT_TRUE(displays.enabledIDs().isEmpty());
    EXPECT_FALSE(defaults.contains(kDisplaysKey));

    displays.updateConnected(kBoth, kMain);
    EXPECT_EQ(displays.enabledIDs(), QSet<QString>{kMain});
    // Once a document exists the rule never runs again.
    displays.setEnabled(false, kMain);
    // Naming another initial display would enable it if the rule ran again. The document now holds
    // one switched-off entry, and that is enough to keep the result empty.
    displays.updateConnected(kBoth, kSecond);
    EXPECT_TRUE(displays.enabledIDs().isEmpty());
}

TEST(KorvelDisplayPreferences, EntriesOutliveDisconnectionAndFlagsChangeIndependently)
{
    MemoryUserDefaults defaults;
    KorvelDisplayPreferences displays(defaults);
    displays.updateConnected(kBoth, kMain);
    displays.setPinned(true, kSecond); // no entry yet: created switched off
    EXPECT_FALSE(displays.isEnabled(kSecond));
    EXPECT_TRUE(displays.isPinned(kSecond));
    // This display is not in any connected list, yet it gets an entry, which makes three with
    // kMain and kSecond.
    displays.setEnabled(false, "AAAAAAAA-0000-0000-0000-000000000000"); // writes an entry with both flags false
    EXPECT_EQ(defaults.value(kDisplaysKey)->size(), 3u);
    EXPECT_EQ((*defaults.value(kDisplaysKey))["AAAAAAAA-0000-0000-0000-000000000000"],
              document(R"({"isEnabled":false,"isPinned":false})"));

    // Each call sets the flag its display does not have yet: kSecond is already pinned, kMain
    // already enabled. The checks that follow fail if setting one flag resets the other.
    displays.setEnabled(true, kSecond);
    displays.setPinned(true, kMain);
    EXPECT_EQ(displays.enabledIDs(), (QSet<QString>{kMain, kSecond}));

    // enabledIDs covers connected displays, so kSecond drops out here while its stored entry
    // remains and restores both flags on return.
    displays.updateConnected({kBoth[0]}, kMain); // unplug the second display
    EXPECT_EQ(displays.enabledIDs(), QSet<QString>{kMain});
    displays.updateConnected(kBoth, kMain); // and plug it back in
    EXPECT_EQ(displays.enabledIDs(), (QSet<QString>{kMain, kSecond}));
    EXPECT_TRUE(displays.isPinned(kSecond));

    // A fresh instance reads the same state.
    KorvelDisplayPreferences reread(defaults);
    reread.updateConnected(kBoth, kSecond);
    EXPECT_EQ(reread.enabledIDs(), (QSet<QString>{kMain, kSecond}));
    EXPECT_TRUE(reread.isPinned(kMain));
}

TEST(KorvelDisplayPreferences, AnnouncesOnlyChangedDisplayLists)
{
    MemoryUserDefaults defaults;
    KorvelDisplayPreferences displays(defaults);
    QSignalSpy announced(&displays, &KorvelDisplayPreferences::connectedChanged);
    displays.updateConnected(kBoth, kMain);
    // An identical list must stay silent, leaving the count at 1.
    displays.updateConnected(kBoth, kMain);
    EXPECT_EQ(announced.count(), 1);
    displays.updateConnected({kBoth[1], kBoth[0]}, kMain);
    EXPECT_EQ(announced.count(), 2) << "order counts";
    EXPECT_EQ(displays.connected()[0].id, kSecond);
}

TEST(KorvelDisplayPreferences, ReadableDocumentIsRewrittenAtOnce)
{
    MemoryUserDefaults defaults;
    // Stored as raw JSON bytes with an extra member. The constructor parses them and writes the
    // document back without "extra", before any updateConnected call.
    defaults.setData(kDisplaysKey, R"({")" + kSecond.toUtf8() + R"(":{"isPinned":true,"isEnabled":true,"extra":1}})");
    KorvelDisplayPreferences displays(defaults);
    Json expected = Json::object();
    expected[toStdString(kSecond)] = Json{{"isEnabled", true}, {"isPinned", true}};
    EXPECT_EQ(defaults.value(kDisplaysKey), expected);
    displays.updateConnected(kBoth, kMain);
    // kMain is the initial display but stays off, since the stored document replaces first-run
    // seeding.
    EXPECT_EQ(displays.enabledIDs(), QSet<QString>{kSecond});
}

TEST(KorvelDisplayPreferences, UnreadableDocumentIsIgnoredWholeAndKeptAside)
{
    // In turn: a second entry without isPinned, a string as a flag, a bare bool as an entry, and
    // an array as the document. The first case also holds a valid entry for kMain, which must be
    // dropped along with the broken one.
    const char* unreadable[] = {
        R"({"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0":{"isEnabled":true,"isPinned":true},
            "11111111-2222-3333-4444-555555555555":{"isEnabled":true}})",
        R"({"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0":{"isEnabled":"yes","isPinned":true}})",
        R"({"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0":true})",
        R"(["0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"])",
    };
    for (const char* stored : unreadable) {
        MemoryUserDefaults defaults;
        defaults.setValue(kDisplaysKey, document(stored));
        KorvelDisplayPreferences displays(defaults);
        EXPECT_EQ(defaults.value(kDisplaysKey), document(stored)) << stored << ": left untouched";
        EXPECT_FALSE(displays.isEnabled(kMain)) << stored;

        // kSecond is passed because each bad document mentions kMain; an entry that leaked through
        // would show up in the enabled set. Seeding replaces the document, so the old one must be
        // found under the ".unreadable" key afterwards.
        displays.updateConnected(kBoth, kSecond); // first-run rule seeds the given display
        EXPECT_EQ(displays.enabledIDs(), QSet<QString>{kSecond}) << stored;
        EXPECT_FALSE(displays.isPinned(kSecond)) << stored;
        EXPECT_EQ(defaults.value(kDisplaysKey + ".unreadable"), document(stored)) << stored;
    }
}

} // namespace
} // namespace korvel
