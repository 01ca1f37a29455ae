/*
 * Checks the rules behind the settings pages without loading a view: which peek rows, separators,
 * slider steps, status texts and menu entries come out for given values. The table tests feed
 * their cases to settings_activity, settings_feedback or settings_speech functions and compare the
 * results. The haptics and peek policy tests go a layer further: KorvelSettingsPageRules writes
 * through a KorvelSettingsController into KorvelPreferences kept in memory, and the test reads the
 * preferences back. There the preferences must be built before the controller, which holds a
 * pointer to them.
 */
#include "Core/UserDefaults.h"
#include "Settings/KorvelSettingsController.h"
#include "Settings/Pages/ActivityPageRules.h"
#include "Settings/Pages/FeedbackPageRules.h"
#include "Settings/Pages/KorvelSettingsPageRules.h"
#include "Settings/Pages/SpeechPageRules.h"
#include "Shared/Preferences/KorvelPreferences.h"

#include "tests/Settings/Pages/SampleCatalogue.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

// The defaulted operator== lets EXPECT_EQ compare whole vectors, so a wrong order, a missing row
// and a wrong separator are caught by the same check.
struct ExpectedPeek {
    QString id;
    PeekPolicy policy;
    bool separator;
    bool operator==(const ExpectedPeek&) const = default;
};

// The order goes through orderedCatalog first; peekRows then drops the modules without a peek row,
// here calculator and notes, and gives a separator to the rows that have another row after them.
// The separator has to be worked out after the dropping: with the order {"media"} the catalogue
// ends on notes, yet reminders, the row before it, is the one without a separator.
TEST(ActivityPageRules, PeekRowsFollowTheUsersOrderAndSkipModulesThatCannotPeek)
{
    using enum PeekPolicy;
    // These are the stored defaults, not the fallback for a missing entry. The second case passes
    // a map without recorder, and recorder reads as brief there although its default is
    // persistent.
    const std::map<QString, PeekPolicy> defaults = KorvelPreferencesValues().peekPolicies;
    struct Case {
        const char* name;
        QStringList order;
        std::map<QString, PeekPolicy> policies;
        std::vector<ExpectedPeek> expected;
    };
    const Case cases[] = {
        {"defaults: reminders has no entry and reads as brief",
         KorvelPreferencesValues().orderedIDs,
         defaults,
         {{"calendar", brief, true},
          {"recorder", persistent, true},
          {"media", brief, true},
          {"files", brief, true},
          {"clipboard", brief, true},
          {"reminders", brief, false}}},
        {"reordered, notes and calculator among them, ends on a module without a row",
         {"notes", "reminders", "calculator", "clipboard", "files", "media", "recorder", "calendar"},
         {{"reminders", off}, {"calendar", persistent}},
         {{"reminders", off, true},
          {"clipboard", brief, true},
          {"files", brief, true},
          {"media", brief, true},
          {"recorder", brief, true},
          {"calendar", persistent, false}}},
        {"an order missing modules lists them after it in catalogue order",
         {"media"},
         defaults,
         {{"media", brief, true},
          {"calendar", brief, true},
          {"recorder", persistent, true},
          {"files", brief, true},
          {"clipboard", brief, true},
          {"reminders", brief, false}}},
    };
    for (const Case& c : cases) {
        std::vector<ExpectedPeek> rows;
        for (const auto& row : settings_activity::peekRows(orderedCatalog(c.order, test::sampleCatalogue()), c.policies))
            rows.push_back({row.module.id, row.policy, row.hasSeparator});
        EXPECT_EQ(rows, c.expected) << c.name;
    }
    // With no modules there is no last row to leave without a separator, so the rule must cope
    // with an empty list.
    EXPECT_TRUE(settings_activity::peekRows({}, defaults).empty());
}

TEST(ActivityPageRules, TimingSlidersHaveTheirRangesStepsUnitsAndDigits)
{
    // The rows are matched to the sliders by position, so the order of timingSliders is checked
    // too. The field is the preference's name: peekDuration is also what setPreference takes and
    // the key in the settings file.
    struct Expected {
        QString field, title;
        double minimum, maximum, step;
        QString unit;
        int digits;
    };
    const Expected expected[] = {
        {"peekDuration", "Brief peek", 2, 15, 1, "sec", 0},
        {"calendarLeadMinutes", "Meeting heads-up", 1, 30, 1, "min", 0},
        {"playbackQualificationDelay", "Playback delay", 0, 10, 0.5, "sec", 1},
    };
    const auto sliders = settings_activity::timingSliders();
    // This has to stop the test: the loop below indexes expected with the slider's position, and a
    // longer list would read past the array.
    ASSERT_EQ(sliders.size(), std::size(expected));
    for (std::size_t i = 0; i < sliders.size(); ++i) {
        const auto& s = sliders[i];
        const auto& e = expected[i];
        EXPECT_EQ(s.field, e.field);
        EXPECT_EQ(s.title, e.title);
        EXPECT_EQ(s.minimum, e.minimum) << e.title.toStdString();
        EXPECT_EQ(s.maximum, e.maximum) << e.title.toStdString();
        EXPECT_EQ(s.step, e.step) << e.title.toStdString();
        EXPECT_EQ(s.unit, e.unit) << e.title.toStdString();
        EXPECT_EQ(s.fractionalDigits, e.digits) << e.title.toStdString();
        EXPECT_FALSE(s.tooltip.isEmpty());
    }

    // A value never leaves its range and always lands on a step.
    struct Snap {
        std::size_t slider;
        double value, expected;
    };
    // The slider number indexes the list above. Slider 2 moves in steps of 0.5, so 2.3 is 4.6
    // steps, rounds to 5 and gives 2.5, while 2.2 is 4.4 steps and gives 2. On slider 1, 30.6 is
    // nearest to 31, so the upper limit of 30 must hold after rounding as well. NaN compares false
    // with both limits and would slip through a plain clamp; it has to come out as the minimum, 2
    // on slider 0.
    const Snap snaps[] = {{0, 0, 2}, {0, 99, 15}, {0, 7.4, 7}, {1, 0.2, 1}, {1, 30.6, 30},
                          {2, 2.3, 2.5}, {2, 2.2, 2}, {2, -1, 0}, {2, 10.2, 10}, {0, std::nan(""), 2}};
    for (const Snap& s : snaps)
        EXPECT_EQ(settings_activity::snapped(sliders[s.slider], s.value), s.expected)
            << sliders[s.slider].title.toStdString() << " " << s.value;
}

TEST(ActivityPageRules, ReadOutsShowTheirDigitsAndUnits)
{
    struct Case {
        double value;
        int digits;
        QString unit, expected;
    };
    // The digits are fixed, so 2 with one digit keeps its zero as "2.0 sec". A percent sign
    // follows the number directly, other units after a space. Volumes are stored as fractions from
    // 0 to 1 and go through volumePercent first: 0.456 becomes 46% once no digits are shown.
    const Case cases[] = {
        {5, 0, "sec", "5 sec"},
        {10, 0, "min", "10 min"},
        {2.5, 1, "sec", "2.5 sec"},
        {2, 1, "sec", "2.0 sec"},
        {settings_feedback::volumePercent(0.456), 0, "%", "46%"},
        {settings_feedback::volumePercent(0.45), 0, "%", "45%"},
        {settings_feedback::volumePercent(1), 0, "%", "100%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(settings_activity::readoutText(c.value, c.digits, c.unit), c.expected);
}

// The rows stand in the order clipboard, meeting search, mark moment, and a separator belongs to
// the row below it. Search gets one when clipboard is there too; mark moment gets one when it is
// shown and either of the other two is. So {true, false, true} has no separator before search but
// one before mark moment.
TEST(ActivityPageRules, KeyboardRowsTakeASeparatorOnlyAfterAnotherRow)
{
    struct Case {
        bool clipboard, search, mark;
        bool beforeSearch, beforeMark;
    };
    const Case cases[] = {
        {true, true, true, true, true},     {false, false, true, false, false}, {true, false, true, false, true},
        {false, true, true, false, true},   {true, true, false, true, false},   {false, true, false, false, false},
    };
    for (const Case& c : cases) {
        const auto separators = settings_activity::keyboardSeparators(c.clipboard, c.search, c.mark);
        EXPECT_EQ(separators.beforeMeetingSearch, c.beforeSearch) << c.clipboard << c.search << c.mark;
        EXPECT_EQ(separators.beforeMarkMoment, c.beforeMark) << c.clipboard << c.search << c.mark;
    }
}

// The row order matters to the view, which shows the switches in this sequence: reveal, stretch
// threshold, pin, unpin. The second half uses the row actions' string names, as the page does when
// a switch is clicked.
TEST(FeedbackPageRules, HapticRowsAndTheirSwitchBinding)
{
    const auto rows = settings_feedback::hapticRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].title, "Reveal");
    EXPECT_EQ(rows[0].detail, "When Korvel opens from the edge. Requires a haptic trackpad.");
    EXPECT_EQ(rows[1].previewTitle, "Preview stretch threshold");
    EXPECT_EQ(rows[3].action, HapticAction::unpin);

    // Through the page's binding: one action off and on again, the others untouched, one
    // assignment each.
    MemoryUserDefaults defaults;
    KorvelPreferences preferences(defaults);
    // An empty catalogue is enough here, since the haptic binding works on the preferences alone.
    KorvelSettingsController controller(&preferences, {}, [] { return false; });
    KorvelSettingsPageRules rules;
    const std::set<HapticAction> all = KorvelPreferencesValues().haptics;
    int saves = 0;
    QObject::connect(&preferences, &KorvelPreferences::valuesChanged, [&] { ++saves; });

    rules.setHaptic(&controller, "pin", false);
    EXPECT_EQ(preferences.values().haptics,
              (std::set{HapticAction::reveal, HapticAction::stretchThreshold, HapticAction::unpin}));
    EXPECT_FALSE(rules.hasHaptic(&controller, "pin"));
    EXPECT_TRUE(rules.hasHaptic(&controller, "unpin"));
    rules.setHaptic(&controller, "pin", true);
    EXPECT_EQ(preferences.values().haptics, all);
    rules.setHaptic(&controller, "pin", true);
    EXPECT_EQ(preferences.values().haptics, all) << "switching on twice keeps one entry";
    // Three accepted calls give three assignments. The repeated switch-on counts as well, although
    // it leaves the set as it was: valuesChanged reports an assignment, not a difference.
    EXPECT_EQ(saves, 3);
    rules.setHaptic(&controller, "wobble", false);
    EXPECT_EQ(saves, 3) << "an unknown action writes nothing";
}

// The sample catalogue is needed here, unlike in the haptics test, because the rule accepts a
// policy only for a module that has a peek row.
TEST(ActivityPageRules, ChoosingAPolicyAddsTheModulesEntry)
{
    MemoryUserDefaults defaults;
    KorvelPreferences preferences(defaults);
    KorvelSettingsController controller(&preferences, test::sampleCatalogue(), [] { return false; });
    KorvelSettingsPageRules rules;
    // Reminders has to start without an entry, or the test would show a changed entry instead of
    // an added one.
    ASSERT_FALSE(preferences.values().peekPolicies.contains("reminders"));
    rules.setPeekPolicy(&controller, "reminders", "persistent");
    EXPECT_EQ(preferences.values().peekPolicies.at("reminders"), PeekPolicy::persistent);
    const auto before = preferences.values();
    // Each call has a single fault: "off" is a known policy but notes has no row, and calendar has
    // a row but "sometimes" is no policy. Comparing the whole values also catches an entry written
    // under some other key.
    rules.setPeekPolicy(&controller, "notes", "off");
    rules.setPeekPolicy(&controller, "calendar", "sometimes");
    EXPECT_EQ(preferences.values(), before) << "no entry for a module without a row, nor an unknown policy";
}

// The download is offered in downloadRequired alone, and progress is shown in downloading alone. A
// failure passes its own message through as the text, in coral, and offers no download; the
// message is the user's one hint at the cause.
TEST(SpeechPageRules, StatusPerStateWithTheDownloadOnlyWhenItCanStart)
{
    using State = RecorderSpeechModelState;
    using Tone = settings_speech::SpeechStatus::Tone;
    struct Case {
        State state;
        QString text, symbol;
        Tone tone;
        bool progress, download;
    };
    const Case cases[] = {
        {State::ready("en-US"), "Speech model installed. Recordings are transcribed on this computer.", "checkmark.circle",
         Tone::accent, false, false},
        {State::downloadRequired("en-US"), "This language's speech model can be installed once. Recordings are transcribed on this computer.",
         "", Tone::secondary, false, true},
        {State::downloading("en-US"), "Installing speech model…", "", Tone::secondary, true, false},
        {State::failed("The download stopped: disk full"), "The download stopped: disk full", "", Tone::coral, false,
         false},
        {State::checking(), "Checking this computer's speech model…", "ellipsis", Tone::secondary, false, false},
        {State::unavailable(), "No speech model on this computer serves this language. Choose one under Language.", "",
         Tone::secondary, false, false},
    };
    for (const Case& c : cases) {
        const auto status = settings_speech::speechStatus(c.state);
        EXPECT_EQ(status.text, c.text);
        EXPECT_EQ(status.symbol, c.symbol) << c.text.toStdString();
        EXPECT_EQ(status.tone, c.tone) << c.text.toStdString();
        EXPECT_EQ(status.showsProgress, c.progress) << c.text.toStdString();
        EXPECT_EQ(status.offersDownload, c.download) << c.text.toStdString();
    }
}

// "auto" stays first and is not sorted in. The rest is ordered by the shown name, so English,
// French, German gives en-US, fr-FR, de-DE, where sorting by tag would put de-DE ahead. With no
// supported locales the menu still has its system entry.
TEST(SpeechPageRules, LanguageMenuStartsWithTheSystemLanguageAndKeepsUnknownValues)
{
    using Entry = settings_speech::LanguageEntry;
    EXPECT_EQ(settings_speech::languageEntries({}), (std::vector<Entry>{{"auto", "System language"}}));
    const auto entries = settings_speech::languageEntries({"fr-FR", "en-US", "de-DE", "zz-ZZ"});
    ASSERT_EQ(entries.size(), 5u);
    QStringList tags;
    for (const Entry& entry : entries)
        tags << entry.tag;
    EXPECT_EQ(tags, (QStringList{"auto", "en-US", "fr-FR", "de-DE", "zz-ZZ"})) << "sorted by name";
    EXPECT_EQ(entries[1].title, "English (United States)");
    EXPECT_EQ(entries[4].title, "zz-ZZ") << "a locale without a name is listed by its identifier";
    EXPECT_EQ(settings_speech::languageTitle("auto", entries), "System language");
    // The tag is missing from the entries, so the tag itself is the title. A stored language that
    // is no longer supported therefore stays visible and is not replaced silently.
    EXPECT_EQ(settings_speech::languageTitle("xx-YY", entries), "xx-YY") << "shown as stored until the user picks";
}

} // namespace
} // namespace korvel
