/*
 * Checks the module preferences: their defaults, how a stored JSON document becomes a Values, and
 * how each change is published and written back. Tests put a document under kKey in a
 * MemoryUserDefaults, construct KorvelPreferences on it, then compare values() or the store.
 * Loading leaves the store as it was; writing starts with the first assignment through setValues,
 * update or setEnabled, and that is also when an unreadable document is copied aside. Values and
 * the enum helpers are compared directly, with no store.
 */
#include "Shared/Preferences/KorvelPreferences.h"

#include "Core/UserDefaults.h"
#include "tests/Shared/Preferences/JsonDocument.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace korvel {
namespace {

using Values = KorvelPreferences::Values;
const QString kKey = "korvel.preferences.v1";

using korvel::test::document;

// Starts from the default Values and applies the edit, so each expected result below states just
// its differences from the defaults.
Values defaultsWith(const std::function<void(Values&)>& edit)
{
    Values v;
    edit(v);
    return v;
}

TEST(KorvelPreferences, DefaultValueIsTheDocumentedOne)
{
    // Written out literally so that a changed default fails here. The order holds eight modules
    // but five are enabled: calculator, reminders and notes have a place while switched off.
    const Values v;
    EXPECT_EQ(v.orderedIDs,
              QStringList({"calendar", "recorder", "media", "files", "clipboard", "calculator", "reminders", "notes"}));
    EXPECT_EQ(v.enabledIDs, (std::set<QString>{"calendar", "recorder", "media", "files", "clipboard"}));
    EXPECT_EQ(v.peekPolicies.at("recorder"), PeekPolicy::persistent);
    EXPECT_EQ(v.peekPolicies.size(), 5u);
    EXPECT_EQ(v.haptics.size(), 4u);
    EXPECT_EQ(v.peekDuration, 5);
    EXPECT_EQ(v.calendarLeadMinutes, 10);
    EXPECT_EQ(v.playbackQualificationDelay, 2);
    EXPECT_FALSE(v.meetingSoundEnabled);
    EXPECT_EQ(v.meetingChime, Chime::glass);
    EXPECT_EQ(v.meetingVolume, 0.45);
    EXPECT_TRUE(v.recorderAutoTranscribe);
    EXPECT_EQ(v.transcriptionLanguage, "auto");
}

TEST(PreferenceEnums, RawValuesAndTitlesInCaseOrder)
{
    // raw, parsedBack and titles run in case order. A value that fails to parse back is recorded
    // as an empty string, so the later comparison with raw shows which one broke.
    struct Case {
        std::vector<std::string> raw;
        std::vector<std::string> parsedBack;
        QStringList titles;
    };
    // Generic, so one body serves each enum; decay_t strips the const from the loop variable to
    // name the enum type for enumFromRaw.
    const auto describe = [](const auto& cases) {
        Case c;
        for (const auto value : cases) {
            c.raw.push_back(rawValue(value));
            const auto parsed = enumFromRaw<std::decay_t<decltype(value)>>(rawValue(value));
            c.parsedBack.push_back(parsed ? rawValue(*parsed) : "");
            // IconStyle is left out of the title check. With if constexpr the call is discarded
            // for that type, so this code compiles without a title overload for it.
            if constexpr (!std::is_same_v<std::decay_t<decltype(value)>, IconStyle>)
                c.titles << title(value);
        }
        return c;
    };
    const Case peek = describe(allCases<PeekPolicy>());
    EXPECT_EQ(peek.raw, (std::vector<std::string>{"off", "brief", "persistent"}));
    EXPECT_EQ(peek.titles, QStringList({"Off", "Briefly", "While active"}));
    const Case haptic = describe(allCases<HapticAction>());
    EXPECT_EQ(haptic.raw, (std::vector<std::string>{"reveal", "stretchThreshold", "pin", "unpin"}));
    EXPECT_EQ(haptic.titles, QStringList({"Reveal", "Stretch threshold", "Pin", "Unpin"}));
    const Case chime = describe(allCases<Chime>());
    EXPECT_EQ(chime.raw, (std::vector<std::string>{"glass", "bloom", "wood"}));
    EXPECT_EQ(chime.titles, QStringList({"Glass", "Bloom", "Wood"}));
    const Case icon = describe(allCases<IconStyle>());
    EXPECT_EQ(icon.raw, (std::vector<std::string>{"color", "monochrome"}));
    const Case surface = describe(allCases<KorvelSurfaceStyle>());
    EXPECT_EQ(surface.raw, (std::vector<std::string>{"black", "glass"}));
    EXPECT_EQ(surface.titles, QStringList({"Black", "Liquid Glass"}));
    // The round trip raw to enum to raw must give back the same strings for the five enums.
    for (const Case* c : {&peek, &haptic, &chime, &icon, &surface})
        EXPECT_EQ(c->parsedBack, c->raw);
    EXPECT_EQ(enumFromRaw<PeekPolicy>("Brief"), std::nullopt) << "raw values are case-sensitive";
}

TEST(KorvelPreferences, DecodesStoredDocumentsWholeOrNotAtAll)
{
    struct Case {
        const char* name;
        const char* stored;
        Values expected;
    };
    const Values defaults;
    // Missing and null fields keep their defaults, unknown keys such as "future" are ignored, and
    // unknown module ids are kept in place. One value of the wrong type or an unknown enum name
    // rejects the whole document, including its valid neighbours: with "buzz" among the haptics,
    // meetingSoundEnabled stays at its default false although true is stored next to it.
    const Case cases[] = {
        {"empty object", "{}", defaults},
        {"only orderedIDs", R"({"orderedIDs":["notes","calendar","unknown"]})",
         defaultsWith([](Values& v) { v.orderedIDs = {"notes", "calendar", "unknown"}; })},
        {"null keeps the default", R"({"meetingVolume":null,"meetingSoundEnabled":true,"future":1})",
         defaultsWith([](Values& v) { v.meetingSoundEnabled = true; })},
        {"bad peek policy rejects everything", R"({"orderedIDs":["notes"],"peekPolicies":{"calendar":"always"}})",
         defaults},
        {"bad haptic inside the set", R"({"haptics":["reveal","buzz"],"meetingSoundEnabled":true})", defaults},
        {"bad chime", R"({"meetingChime":"gong"})", defaults},
        {"bad icon style", R"({"iconStyle":"Color"})", defaults},
        {"colour missing alpha", R"({"iconColors":{"media":{"red":1,"green":0,"blue":0}}})", defaults},
        {"colour component of the wrong type", R"({"iconColors":{"media":{"red":"1","green":0,"blue":0,"alpha":1}}})",
         defaults},
        {"number as a string", R"({"peekDuration":"5"})", defaults},
        {"flag as a number", R"({"recorderAutoTranscribe":1})", defaults},
        {"set as an object", R"({"enabledIDs":{"calendar":true}})", defaults},
        {"id of the wrong type", R"({"orderedIDs":["notes",3]})", defaults},
        {"not an object", R"(["calendar"])", defaults},
        {"every field set",
         R"({"orderedIDs":["notes"],"enabledIDs":["notes","notes"],"iconStyle":"monochrome",
             "iconColors":{"notes":{"red":0.5,"green":0.25,"blue":0,"alpha":0.75}},"surfaceStyle":"glass",
             "peekPolicies":{"notes":"off"},"peekDuration":1.5,"calendarLeadMinutes":3,
             "playbackQualificationDelay":0,"haptics":["unpin","stretchThreshold"],"meetingSoundEnabled":true,
             "meetingChime":"wood","meetingVolume":1.7,"recorderAutoTranscribe":false,
             "transcriptionLanguage":"de_DE"})",
         defaultsWith([](Values& v) {
             v.orderedIDs = {"notes"};
             // The stored list names "notes" twice; the set keeps one, and the duplicate is not an
             // error.
             v.enabledIDs = {"notes"};
             v.iconStyle = IconStyle::monochrome;
             v.iconColors = {{"notes", {0.5, 0.25, 0, 0.75}}};
             v.surfaceStyle = KorvelSurfaceStyle::glass;
             v.peekPolicies = {{"notes", PeekPolicy::off}};
             v.peekDuration = 1.5;
             v.calendarLeadMinutes = 3;
             v.playbackQualificationDelay = 0;
             v.haptics = {HapticAction::unpin, HapticAction::stretchThreshold};
             v.meetingSoundEnabled = true;
             v.meetingChime = Chime::wood;
             // Volume is taken as stored: 1.7 comes back as 1.7, with no clamping on load.
             v.meetingVolume = 1.7;
             v.recorderAutoTranscribe = false;
             v.transcriptionLanguage = "de_DE";
         })},
    };
    for (const Case& c : cases) {
        MemoryUserDefaults defaults;
        defaults.setValue(kKey, document(c.stored));
        KorvelPreferences preferences(defaults);
        EXPECT_EQ(preferences.values(), c.expected) << c.name;
        // The store is compared with the original text, so normalised content must not be written
        // back on load: the doubled "notes" in the last case stays doubled.
        EXPECT_EQ(defaults.value(kKey), document(c.stored)) << c.name << ": construction writes nothing";
    }
}

TEST(KorvelPreferences, ReadsJsonTextStoredAsData)
{
    MemoryUserDefaults defaults;
    // setData stores bytes where setValue stores a parsed Json, so here the preferences have to
    // parse the text themselves. Bytes that do not parse give the plain defaults.
    defaults.setData(kKey, R"({"peekDuration":8})");
    EXPECT_EQ(KorvelPreferences(defaults).values().peekDuration, 8);

    defaults.setData(kKey, "not json");
    EXPECT_EQ(KorvelPreferences(defaults).values(), Values());
}

TEST(KorvelPreferences, EveryAssignmentPublishesAndWritesTheWholeDocument)
{
    MemoryUserDefaults defaults;
    KorvelPreferences preferences(defaults);
    EXPECT_FALSE(defaults.contains(kKey));
    QSignalSpy published(&preferences, &KorvelPreferences::valuesChanged);

    // Assignment does not compare old and new. An equal value still emits valuesChanged and
    // creates the document, which did not exist until now.
    preferences.setValues(Values()); // equal to the current value
    EXPECT_EQ(published.count(), 1);
    const auto stored = defaults.value(kKey);
    ASSERT_TRUE(stored);
    std::vector<std::string> keys;
    // Keys are compared as a sequence, not a set, so the test fixes both the full list of fields
    // and the order they are written in. Fields still at their default are written too.
    for (const auto& item : stored->items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"orderedIDs", "enabledIDs", "iconStyle", "iconColors", "surfaceStyle",
                                              "peekPolicies", "peekDuration", "calendarLeadMinutes",
                                              "playbackQualificationDelay", "haptics", "meetingSoundEnabled",
                                              "meetingChime", "meetingVolume", "recorderAutoTranscribe",
                                              "transcriptionLanguage"}));
    EXPECT_EQ((*stored)["peekPolicies"], document(R"({"calendar":"brief","clipboard":"brief","files":"brief",
                                                      "media":"brief","recorder":"persistent"})"));

    // Three edits inside one update make one assignment, so the count goes from 1 to 2.
    preferences.update([](Values& v) {
        v.iconColors["media"] = {1, 0.5, 0, 1};
        // A negative volume is also kept as given; the comparison with a fresh instance below
        // would fail if either writing or reading clamped it.
        v.meetingVolume = -0.2;
        v.haptics = {HapticAction::pin};
    });
    EXPECT_EQ(published.count(), 2);
    EXPECT_EQ((*defaults.value(kKey))["iconColors"],
              document(R"({"media":{"red":1.0,"green":0.5,"blue":0.0,"alpha":1.0}})"));
    EXPECT_EQ((*defaults.value(kKey))["haptics"], document(R"(["pin"])"));
    EXPECT_EQ(KorvelPreferences(defaults).values(), preferences.values()) << "a fresh store reads the same value";

    // A value JSON cannot carry is not written; the previous document stays.
    const Json before = *defaults.value(kKey);
    // JSON has no notation for infinity. The change is still published, raising the count to 3, so
    // the signal alone does not prove that the document was written.
    preferences.update([](Values& v) { v.peekDuration = std::numeric_limits<double>::infinity(); });
    EXPECT_EQ(published.count(), 3);
    EXPECT_EQ(*defaults.value(kKey), before);
}

TEST(KorvelPreferences, SwitchingAModuleOnGivesItAPlaceInTheOrder)
{
    MemoryUserDefaults defaults;
    // "reminders" is in neither stored list, so enabling it has to touch both: it joins the
    // enabled set and goes to the end of the order. "media" has a place but is switched off.
    defaults.setValue(kKey, document(R"({"orderedIDs":["calendar","media"],"enabledIDs":["calendar"]})"));
    KorvelPreferences preferences(defaults);
    QSignalSpy published(&preferences, &KorvelPreferences::valuesChanged);

    preferences.setEnabled(true, "reminders");
    // The order and the enabled set must change in the same assignment; two separate ones would
    // make this count 2 and let a listener see the module enabled without a place.
    EXPECT_EQ(published.count(), 1) << "one assignment";
    EXPECT_EQ(preferences.values().orderedIDs, QStringList({"calendar", "media", "reminders"}));
    EXPECT_EQ(preferences.values().enabledIDs, (std::set<QString>{"calendar", "reminders"}));
    EXPECT_EQ((*defaults.value(kKey))["orderedIDs"], document(R"(["calendar","media","reminders"])"));

    preferences.setEnabled(true, "calendar"); // already enabled: still assigns and writes
    EXPECT_EQ(published.count(), 2);
    // Switching off a module that is already off is allowed. Neither call removes an id from the
    // order, so a module keeps its position for the next time it is enabled.
    preferences.setEnabled(false, "media");
    preferences.setEnabled(false, "calendar");
    EXPECT_EQ(preferences.values().orderedIDs, QStringList({"calendar", "media", "reminders"}));
    // From calendar and reminders, removing calendar leaves reminders, although the order still
    // lists three ids.
    EXPECT_EQ(preferences.enabledIDs(), QStringList({"reminders"}));
}

TEST(KorvelPreferences, AnUnreadableDocumentIsKeptAsideWhenFirstReplaced)
{
    struct Case {
        const char* name;
        // Takes the store itself so that each case can pick its own setter: parsed JSON, raw bytes
        // or a plain string.
        std::function<void(UserDefaults&)> store;
    };
    const Case cases[] = {
        {"unknown enumeration value",
         [](UserDefaults& d) { d.setValue(kKey, document(R"({"orderedIDs":["notes"],"iconStyle":"holographic"})")); }},
        {"data that is not JSON", [](UserDefaults& d) { d.setData(kKey, "{\"orderedIDs\": [\"notes\""); }},
        {"a bare string", [](UserDefaults& d) { d.setString(kKey, "calendar,notes"); }},
    };
    for (const Case& c : cases) {
        MemoryUserDefaults defaults;
        c.store(defaults);
        // Captured before the preferences exist, in whatever form the store reports, because the
        // first write replaces it under kKey.
        const Json unreadable = *defaults.value(kKey);
        KorvelPreferences preferences(defaults);
        EXPECT_EQ(preferences.values(), Values()) << c.name;
        EXPECT_FALSE(defaults.contains(kKey + ".unreadable")) << c.name << ": construction writes nothing";

        // The first assignment moves the old content to ".unreadable" and writes a complete
        // document based on the defaults, which is why iconStyle reads "color" and not
        // "holographic".
        preferences.setEnabled(true, "notes");
        EXPECT_EQ(defaults.value(kKey + ".unreadable"), unreadable) << c.name;
        EXPECT_EQ((*defaults.value(kKey))["iconStyle"], "color") << c.name;

        // This second write replaces a document the preferences wrote themselves. Copying that one
        // aside as well would destroy the user's original content.
        preferences.setEnabled(false, "notes");
        EXPECT_EQ(defaults.value(kKey + ".unreadable"), unreadable)
            << c.name << ": kept once, never overwritten by readable documents";
    }
}

TEST(KorvelPreferences, AccentColourFollowsStyleThenUserChoiceThenFallback)
{
    MemoryUserDefaults defaults;
    KorvelPreferences preferences(defaults);
    const QColor fallback = QColor::fromRgbF(0.55f, 0.86f, 0.76f);
    // Just "media" gets a colour of its own; "calendar" has none and so shows the fallback path.
    preferences.update([](Values& v) { v.iconColors["media"] = {1, 0, 0, 0.5}; });

    EXPECT_EQ(preferences.color("calendar", fallback), fallback);
    EXPECT_EQ(preferences.color("media", fallback), QColor::fromRgbF(1, 0, 0, 0.5f));

    // Monochrome wins over the user's choice: "media" still has its half-transparent red stored,
    // yet both ids must give the same opaque grey.
    preferences.update([](Values& v) { v.iconStyle = IconStyle::monochrome; });
    for (const char* id : {"media", "calendar"}) {
        const QColor grey = preferences.color(id, fallback);
        // QColor keeps 16 bits per channel, so 0.82 is rounded: 0.82 * 65535 = 53738.7, stored as
        // 53739, reads back as about 0.820004.
        EXPECT_NEAR(grey.redF(), 0.82, 1e-4) << id;
        EXPECT_EQ(grey.redF(), grey.blueF()) << id;
        EXPECT_EQ(grey.alphaF(), 1.0) << id;
    }
}

TEST(KorvelPreferences, RgbaFromAColourTakesItsSrgbComponents)
{
    struct Case {
        const char* name;
        QColor color;
        PreferenceRGBA expected;
    };
    // Alpha 51 of 255 is 0.2. The HSV colour must be converted to RGB first: hue 120 at full
    // saturation and value is pure green. An invalid QColor has black components, so its white
    // result needs a case of its own.
    const Case cases[] = {
        {"translucent red", QColor(255, 0, 0, 51), {1, 0, 0, 0.2}},
        {"HSV green", QColor::fromHsv(120, 255, 255), {0, 1, 0, 1}},
        {"invalid gives opaque white", QColor(), {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        // Components are compared one by one with a small tolerance, since they pass through
        // QColor's integer channels and float accessors.
        const PreferenceRGBA rgba = PreferenceRGBA::fromColor(c.color);
        EXPECT_NEAR(rgba.red, c.expected.red, 1e-6) << c.name;
        EXPECT_NEAR(rgba.green, c.expected.green, 1e-6) << c.name;
        EXPECT_NEAR(rgba.blue, c.expected.blue, 1e-6) << c.name;
        EXPECT_NEAR(rgba.alpha, c.expected.alpha, 1e-6) << c.name;
    }
}

} // namespace
} // namespace korvel
