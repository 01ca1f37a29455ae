/*
 * Tests KorvelSettingsController on its own, without a view, along with the catalogue order and
 * the number formats the pages use. The views' part is played by direct calls: measured heights
 * and group frames go in, and window heights, plate positions and page changes come out through a
 * callback, signals and getters. The SettingsController fixture collects the height reports in
 * order and lets a test switch reduced motion at run time. Preference writes are counted at two
 * points, the assignment in KorvelPreferences and the change in the store below it.
 */
#include "Core/UserDefaults.h"
#include "Rendering/Design/WindowStyle/KorvelSettingsMotion.h"
#include "Settings/KorvelSettingsBinding.h"
#include "Settings/KorvelSettingsController.h"
#include "Settings/KorvelSettingsFormat.h"
#include "Shared/Preferences/KorvelPreferences.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>

namespace korvel {
namespace {

// A height report as the callback receives it; the defaulted comparison lets a test check a whole
// sequence at once.
struct Report {
    double height;
    bool animated;
    bool operator==(const Report&) const = default;
};

class SettingsController : public ::testing::Test {
protected:
    SettingsController()
    {
        // The callback writes to reports, which is declared after the controller. That holds
        // because the constructor body runs once the members are built, and no height is set
        // before then.
        controller.setHeightCallback([this](double height, bool animated) { reports.push_back({height, animated}); });
    }
    MemoryUserDefaults defaults;
    KorvelPreferences preferences{defaults};
    bool reducesMotion = false;
    // Reduced motion is asked for through a function, so a test can flip the flag after the
    // controller was built and the next change follows it.
    KorvelSettingsController controller{&preferences, {}, [this] { return reducesMotion; }};
    std::vector<Report> reports;
};

// Header and page are rounded up separately: 111.4 becomes 112 and 400.2 becomes 401, which gives
// 513, where rounding the sum 511.6 would give 512. The first report is not animated. Measuring
// Activity while Korvlets is current repeats 513, so a receiver must put up with an unchanged
// height.
TEST_F(SettingsController, ReportsHeaderPlusPageRoundedUpFirstWithoutAnimation)
{
    controller.setMeasuredHeight("Korvlets", 400.2);
    EXPECT_TRUE(reports.empty()) << "no header yet";
    controller.setMeasuredHeight("header", 0);
    EXPECT_TRUE(reports.empty()) << "header not positive";
    controller.setMeasuredHeight("header", 111.4);
    controller.setMeasuredHeight("Activity", 300);
    controller.setMeasuredHeight("Korvlets", 420);
    EXPECT_EQ(reports, (std::vector<Report>{{513, false}, {513, true}, {532, true}}));

    reports.clear();
    // From here on reports are not animated, even though one has been made before. Activity's
    // height was kept from earlier, so selecting it gives 112 + 300 = 412 at once.
    reducesMotion = true;
    controller.select("Activity");
    EXPECT_EQ(reports, (std::vector<Report>{{412, false}}));
    EXPECT_TRUE(controller.hasReportedHeight());
}

TEST_F(SettingsController, SelectSetsTheDirectionAndIgnoresTheCurrentPage)
{
    controller.setMeasuredHeight("header", 100);
    controller.setMeasuredHeight("Korvlets", 200);
    controller.setMeasuredHeight("About", 150);
    reports.clear();
    QSignalSpy pageChanges(&controller, &KorvelSettingsController::pageChanged);

    controller.select("Korvlets");
    // An unknown key is ignored like the current page: no signal, no report and no change of page.
    controller.select("Nonsense");
    EXPECT_EQ(pageChanges.count(), 0);
    EXPECT_TRUE(reports.empty());

    controller.select("About");
    EXPECT_EQ(controller.page(), "About");
    // The direction compares places in the tab order: About is the last tab and Korvlets the
    // first, so going there is 1 and coming back is -1.
    EXPECT_EQ(controller.pageDirection(), 1);
    EXPECT_EQ(reports, (std::vector<Report>{{250, true}}));

    controller.select("Korvlets");
    EXPECT_EQ(controller.pageDirection(), -1);
    controller.select("Activity");
    EXPECT_EQ(controller.pageDirection(), 1);
    // The two reports are for About and the return to Korvlets. A page without a measured height
    // makes no report until it has been measured, but its page change is still signalled.
    EXPECT_EQ(reports.size(), 2u) << "Activity has no height yet";
    EXPECT_EQ(pageChanges.count(), 3);
}

// The views animate a page change only while the controller morphs; the flag must already be
// up when the page changes, or the plates and groups jump to the new page at once.
TEST_F(SettingsController, APageChangeMorphsUntilTheSelectionSpringSettles)
{
    std::vector<bool> morphingAtChange;
    // The flag is read inside the signal, because its value at that moment is what counts; a check
    // after select returns could not tell whether it went up too late.
    QObject::connect(&controller, &KorvelSettingsController::pageChanged,
                     [&] { morphingAtChange.push_back(controller.isMorphing()); });
    controller.select("Feedback");
    // Selecting the same page again adds no entry, so the list below stays at one.
    controller.select("Feedback");
    EXPECT_EQ(morphingAtChange, std::vector<bool>{true});
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(test::pumpUntil([&] { return !controller.isMorphing(); }));
    // The clock starts shortly after the morph does, so the measured time can fall a little short
    // of the spring's duration; the 5 ms allow for that.
    EXPECT_GE(clock.elapsed(), settings_motion::durationMilliseconds(settings_motion::Spring::selection) - 5);

    reducesMotion = true;
    controller.select("Speech");
    EXPECT_EQ(morphingAtChange, (std::vector<bool>{true, false})) << "reduced motion jumps";
}

TEST_F(SettingsController, PagesAreTheFiveKeysInTabOrder)
{
    EXPECT_EQ(controller.pages(), (QStringList{"Korvlets", "Activity", "Feedback", "Speech", "About"}));
    for (const QString& key : controller.pages())
        EXPECT_EQ(settings_pages::key(*settings_pages::fromKey(key)), key);
    // Keys are matched with their exact case, so "korvlets" is not a page.
    EXPECT_FALSE(settings_pages::fromKey("korvlets"));
    EXPECT_FALSE(settings_pages::fromKey(""));
}

// Ctrl+Tab and Ctrl+Page Down go to the next tab, Ctrl+Shift+Tab (delivered as Backtab) and
// Ctrl+Page Up to the previous one, round the ends; other keys are left to the focused control.
TEST_F(SettingsController, TabKeysMoveRoundThePages)
{
    constexpr Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    constexpr Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString from;
        QString to; // empty: the key is not a tab key
    };
    const Case cases[] = {
        {Qt::Key_Tab, ctrl, "Korvlets", "Activity"},
        {Qt::Key_PageDown, ctrl, "Speech", "About"},
        {Qt::Key_PageDown, ctrl | Qt::KeypadModifier, "About", "Korvlets"},
        {Qt::Key_Backtab, ctrlShift, "Activity", "Korvlets"},
        {Qt::Key_Tab, ctrlShift, "Korvlets", "About"},
        {Qt::Key_PageUp, ctrl, "Korvlets", "About"},
        {Qt::Key_Tab, Qt::NoModifier, "Korvlets", ""},
        {Qt::Key_Backtab, Qt::ShiftModifier, "Feedback", ""},
        {Qt::Key_PageDown, Qt::NoModifier, "Feedback", ""},
        {Qt::Key_Right, ctrl, "Feedback", ""},
        {Qt::Key_2, ctrl, "Feedback", ""},
    };
    for (const Case& c : cases) {
        controller.select(c.from);
        // The return value tells the caller whether the key was used; with false the page stays
        // and the key can go on to the focused control.
        EXPECT_EQ(controller.selectForKey(c.key, int(c.modifiers)), !c.to.isEmpty()) << c.key << " from " << c.from.toStdString();
        EXPECT_EQ(controller.page(), c.to.isEmpty() ? c.from : c.to) << c.key << " from " << c.from.toStdString();
    }
}

// Plates are shared by the pages and numbered like their groups. Korvlets has no group 1, so plate
// 1 is hidden but still has a place: height 0 at the bottom of the last group, y = 0 + 100. From
// there it can grow when a page with a second group is selected.
TEST_F(SettingsController, PlatesFollowTheCurrentPagesFrames)
{
    controller.setSurfaceFrame("Korvlets", 0, {28, 0, 528, 100});
    controller.setSurfaceFrame("Activity", 0, {28, 0, 528, 60});
    controller.setSurfaceFrame("Activity", 1, {28, 80, 528, 40});
    EXPECT_TRUE(controller.plateVisible(0));
    EXPECT_FALSE(controller.plateVisible(1));
    EXPECT_EQ(controller.plateRect(1), QRectF(28, 100, 528, 0));
    // The offset moves a group from its own place to where the plate is now: the plate is at 100,
    // Activity's group 1 at 80, so it is shifted by 20.
    EXPECT_EQ(controller.sectionOffset("Activity", 1), 100 - 80);
    EXPECT_EQ(controller.sectionHeight(1), QVariant(0.0));

    controller.select("Activity");
    EXPECT_EQ(controller.plateRect(1), QRectF(28, 80, 528, 40));
    // Removing the frame hides the plate while the page is current, so a group that disappears
    // does not leave its background behind.
    controller.removeSurfaceFrame("Activity", 1);
    EXPECT_FALSE(controller.plateVisible(1));
    controller.setSurfaceFrame("Activity", 0, {28, 0, -5, 60});
    EXPECT_EQ(controller.plateRect(0).width(), 0) << "negative sizes are raised to 0";
}

// One write must give one valuesChanged and one save, since views and the store both react to
// these signals.
TEST_F(SettingsController, APreferenceWriteIsOneAssignmentAndOneSave)
{
    QSignalSpy assignments(&preferences, &KorvelPreferences::valuesChanged);
    QSignalSpy saves(&defaults, &UserDefaults::changed);
    EXPECT_TRUE(controller.setPreference("meetingSoundEnabled", true));
    EXPECT_EQ(assignments.count(), 1);
    EXPECT_EQ(saves.count(), 1);
    EXPECT_TRUE(preferences.values().meetingSoundEnabled);
    EXPECT_EQ(controller.preference("meetingSoundEnabled"), QVariant(true));

    struct Case {
        const char* field;
        QVariant value;
    };
    // Values are not converted loosely: a double is no bool, a bool or a string is no number, and
    // NaN is refused. An unknown icon style and an unknown field fail too, and orderedIDs cannot
    // be set this way even with a list.
    const Case refused[] = {{"meetingSoundEnabled", 1.0},
                            {"peekDuration", QStringLiteral("5")},
                            {"peekDuration", std::nan("")},
                            {"peekDuration", true},
                            {"iconStyle", QStringLiteral("sepia")},
                            {"orderedIDs", QStringList{"notes"}},
                            {"noSuchField", 1}};
    for (const Case& c : refused) {
        SCOPED_TRACE(c.field);
        EXPECT_FALSE(controller.setPreference(c.field, c.value));
    }
    EXPECT_EQ(assignments.count(), 1) << "a refused value writes nothing";

    EXPECT_TRUE(controller.setPreference("iconStyle", QStringLiteral("monochrome")));
    // An int is accepted for a double field, unlike the bool and the string above.
    EXPECT_TRUE(controller.setPreference("peekDuration", 7));
    EXPECT_TRUE(controller.setPreference("transcriptionLanguage", QStringLiteral("de_DE")));
    EXPECT_EQ(preferences.values().iconStyle, IconStyle::monochrome);
    EXPECT_EQ(preferences.values().peekDuration, 7);
    EXPECT_EQ(controller.preference("iconStyle"), QVariant(QStringLiteral("monochrome")));
}

// The order may be out of step with the catalogue. "ghost" has no descriptor and is dropped; notes
// and files are missing from the order and follow in catalogue order, so a module the user has not
// placed still shows up.
TEST(SettingsCatalog, OrderedCatalogFollowsTheUsersOrderThenTheCatalogue)
{
    const auto row = [](const char* id) { return KorvletDescriptor{id, id, {}, {}, {}}; };
    const std::vector<KorvletDescriptor> catalog{row("calendar"), row("notes"), row("media"), row("files")};
    const auto ordered = orderedCatalog({"media", "ghost", "calendar"}, catalog);
    QStringList ids;
    for (const auto& descriptor : ordered)
        ids << descriptor.id;
    EXPECT_EQ(ids, (QStringList{"media", "calendar", "notes", "files"}));
}

TEST(SettingsFormat, ReadOutTextsInEnglishAndGerman)
{
    // The locales are passed in, so the expected texts do not depend on the machine's language.
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    EXPECT_EQ(settings_format::valueText(5, 0, en), "5");
    EXPECT_EQ(settings_format::accessibleText(5, 0, "s", en), "5 s");
    EXPECT_EQ(settings_format::valueText(45, 0, en), "45");
    EXPECT_EQ(settings_format::unitSpacing("%"), 1);
    EXPECT_EQ(settings_format::unitSpacing("s"), 4);
    EXPECT_EQ(settings_format::valueText(2.5, 1, en), "2.5");
    EXPECT_EQ(settings_format::valueText(2.5, 1, de), "2,5");
    EXPECT_EQ(settings_format::valueText(12345.5, 1, en), "12345.5") << "no grouping";
    EXPECT_EQ(settings_format::valueText(3, 2, de), "3,00");

    // The counter is the value as a whole number of its smallest shown digit: 2.5 with one digit
    // is 25, 0.45 with two is 45.
    EXPECT_EQ(settings_format::counterValue(2.5, 1), 25);
    EXPECT_EQ(settings_format::counterValue(0.45, 2), 45);
    // Converting a double outside the range of qint64 is undefined in C++, so the value must be
    // held at the limits before the cast, and NaN becomes 0.
    EXPECT_EQ(settings_format::counterValue(1e300, 2), std::numeric_limits<qint64>::max());
    EXPECT_EQ(settings_format::counterValue(-1e300, 0), std::numeric_limits<qint64>::min());
    EXPECT_EQ(settings_format::counterValue(std::nan(""), 0), 0);
    EXPECT_FALSE(settings_format::secondsUnit().isEmpty());
}

} // namespace
} // namespace korvel
