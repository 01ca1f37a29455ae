/*
 * Checks the guide's logic without opening a window, from plain functions up to the guide object.
 * The page rules turn a step, a module id, a connection state or a language model state into text
 * or a visibility flag, and are compared with tables of expected results. The guide object is
 * built by one fixture over in-memory preferences and a state object; tests change these or call
 * the guide, then read the outcome through its properties, models and signals. The rail scene
 * computes a frame from size, time and module count, so its moments are checked directly, without
 * waiting for an animation.
 */
#include "App/Model/KorvelCatalog.h"
#include "Core/UserDefaults.h"
#include "Onboarding/KorvelOnboardingGuide.h"
#include "Onboarding/KorvelOnboardingPageRules.h"
#include "Onboarding/KorvelOnboardingRailScene.h"
#include "Shared/Preferences/KorvelPreferences.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace korvel {
namespace {

using Step = KorvelOnboardingState::Step;
using Case = CalendarConnectionState::Case;
using Control = onboarding_pages::CalendarCard::Control;

// The real catalogue as the descriptors the guide takes. Tests that list module ids therefore
// depend on the catalogue's content: adding a module changes the expected card order below.
std::vector<KorvletDescriptor> catalog()
{
    std::vector<KorvletDescriptor> rows;
    for (const KorvelModule& module : korvelCatalog())
        rows.push_back(KorvletDescriptor::from(module));
    return rows;
}

// The number is the step's place counted from one, while the enum's raw values start at zero:
// Step::meetings is 2 and reads "Step 3 of 4".
TEST(OnboardingPages, StepLabelNamesThePlaceAndTitle)
{
    const std::vector<std::pair<Step, QString>> cases{
        {Step::welcome, "Step 1 of 4, Welcome"},
        {Step::tools, "Step 2 of 4, Choose your tools"},
        {Step::meetings, "Step 3 of 4, Meetings"},
        {Step::start, "Step 4 of 4, Start"},
    };
    for (const auto& [step, label] : cases)
        EXPECT_EQ(onboarding_pages::stepAccessibleLabel(step), label);
}

// Known ids ignore the second argument; an id without a line of its own, "weather" here, gives
// that argument back unchanged. The loop uses this to find a catalogue module without a line: it
// would return "fallback".
TEST(OnboardingPages, ToolDescriptionsFallBackToTheDescriptorsDetail)
{
    EXPECT_EQ(onboarding_pages::toolDescription("calendar", "detail"), "Your day, with meeting notes");
    EXPECT_EQ(onboarding_pages::toolDescription("reminders", "detail"), "Reminders, close at hand");
    EXPECT_EQ(onboarding_pages::toolDescription("notes", "detail"), "Notes saved on this computer");
    EXPECT_EQ(onboarding_pages::toolDescription("weather", "Forecasts"), "Forecasts");
    // Every catalogue module has its own line.
    for (const KorvletDescriptor& row : catalog())
        EXPECT_NE(onboarding_pages::toolDescription(row.id, "fallback"), "fallback") << row.id.toStdString();
}

TEST(OnboardingPages, CalendarCardForEveryConnectionState)
{
    const QString invitation =
        "See your events in Agenda and link notes to them. Korvel never changes your calendar.";
    // One connection state and the whole card it must give. The card's fields are title, detail,
    // control, the control's label, busy and enabled, in that order; comparing whole cards catches
    // a change in a field that a test of single properties would miss.
    struct Row {
        CalendarConnectionState state;
        onboarding_pages::CalendarCard card;
    };
    // Connecting is the one busy row, and its button is disabled so that a second press cannot
    // start another attempt. Denied and failed keep the button enabled but change its label. The
    // failed row carries quotes and tags to show that the message reaches the card unaltered,
    // neither escaped nor stripped.
    const std::vector<Row> rows{
        {CalendarConnectionState::of(Case::disconnected),
         {"Connect Calendar", invitation, Control::connectButton, "Connect", false, true}},
        {CalendarConnectionState::of(Case::connecting),
         {"Connect Calendar", invitation, Control::connectButton, "Connecting\u2026", true, false}},
        {CalendarConnectionState::of(Case::connected),
         {"Calendar connected", "Your events appear in Agenda. Korvel never changes them.", Control::connectedLabel,
          "Connected", false, false}},
        {CalendarConnectionState::of(Case::denied),
         {"Connect Calendar", "Choose your calendar folder to see your events here.", Control::connectButton,
          "Open Settings", false, true}},
        {CalendarConnectionState::failed("The folder \u201cWork\u201d could not be read: <b>denied</b>"),
         {"Connect Calendar", "The folder \u201cWork\u201d could not be read: <b>denied</b>", Control::connectButton,
          "Try Again", false, true}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(onboarding_pages::calendarCard(row.state), row.card) << int(row.state.value);
}

// The other states cannot be mended by switching the model on, so a link to its settings would not
// help there.
TEST(OnboardingPages, TheLanguageModelLinkShowsOnlyWhileTheModelIsOff)
{
    for (MeetingIntelligence state :
         {MeetingIntelligence::available, MeetingIntelligence::notEnabled, MeetingIntelligence::modelNotReady,
          MeetingIntelligence::deviceNotEligible, MeetingIntelligence::unsupportedLanguage,
          MeetingIntelligence::unavailable, MeetingIntelligence::noModel})
        EXPECT_EQ(onboarding_pages::showsIntelligenceLink(state), state == MeetingIntelligence::notEnabled)
            << int(state);
}

// The guide object the view reads, over real preferences.
struct GuideFixture {
    // Members are built in this order and destroyed in reverse. The guide comes last because it
    // holds a pointer to the preferences and its callbacks use the counters through this; moving
    // it up would let it start with members that don't exist yet.
    MemoryUserDefaults defaults;
    KorvelPreferences preferences{defaults};
    KorvelOnboardingState state;
    int finishes = 0;
    MeetingIntelligence intelligence = MeetingIntelligence::available;
    // Counts how often the guide asks for the model's state, so that a test can tell a fresh
    // question from a remembered answer.
    int intelligenceQuestions = 0;
    KorvelOnboardingGuide guide{state,
                                KorvelOnboardingActions{.connectCalendar = {}, .finish = [this] { ++finishes; }, .skip = {}},
                                KorvelOnboardingContent{.preferences = &preferences,
                                                        .catalog = catalog(),
                                                        .intelligence =
                                                            [this] {
                                                                ++intelligenceQuestions;
                                                                return intelligence;
                                                            },
                                                        .openIntelligenceSettings = {}}};

    // Reads the rows straight from the model, so a comparison covers both which modules are
    // present and their order.
    static QStringList ids(const KorvelOnboardingCardsModel* cards)
    {
        QStringList out;
        for (const KorvletDescriptor& card : cards->rows())
            out << card.id;
        return out;
    }
};

// Covers the two lists drawn from the same preferences: the cards hold the whole catalogue in the
// user's order, the enabled items just the modules switched on, in that same order.
TEST(OnboardingGuide, CardsFollowTheUsersOrderAndSwitchesWriteAtOnce)
{
    GuideFixture f;
    f.preferences.update([](KorvelPreferencesValues& values) {
        // "ghost" stands for a stored id that the catalogue doesn't have: it must yield neither a
        // card nor an enabled item. Modules missing from the stored order follow after the ordered
        // ones, so the three known ids come first and the other five after them.
        values.orderedIDs = {"notes", "ghost", "media", "calendar"};
        values.enabledIDs = {"calendar", "notes", "ghost"};
    });
    EXPECT_EQ(GuideFixture::ids(f.guide.toolCards()),
              QStringList({"notes", "media", "calendar", "recorder", "files", "clipboard", "calculator", "reminders"}));
    EXPECT_EQ(GuideFixture::ids(f.guide.enabledItems()), QStringList({"notes", "calendar"}));
    EXPECT_EQ(f.guide.toolCards()->index(0).data(KorvelOnboardingCardsModel::ToolRole).toMap().value("description"),
              "Notes saved on this computer");

    // A switch changes the enabled modules but not the cards; a reorder moves a card.
    QAbstractItemModelTester cardsTester(f.guide.toolCards(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester itemsTester(f.guide.enabledItems(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy cardResets(f.guide.toolCards(), &QAbstractItemModel::modelReset);
    QSignalSpy cardChanges(f.guide.toolCards(), &QAbstractItemModel::dataChanged);
    QSignalSpy cardMoves(f.guide.toolCards(), &QAbstractItemModel::rowsMoved);
    QSignalSpy itemRemovals(f.guide.enabledItems(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy preferences(&f.guide, &KorvelOnboardingGuide::preferencesChanged);
    f.guide.setEnabled("notes", false);
    EXPECT_FALSE(f.preferences.values().enabledIDs.contains("notes"));
    EXPECT_FALSE(f.guide.isEnabled("notes"));
    EXPECT_EQ(GuideFixture::ids(f.guide.enabledItems()), QStringList({"calendar"}));
    EXPECT_EQ(itemRemovals.count(), 1);
    // A card's data doesn't include whether its module is on. If the switch changed or moved
    // cards, the view would update them under the user's pointer for nothing.
    EXPECT_EQ(cardChanges.count() + cardMoves.count(), 0);
    EXPECT_EQ(preferences.count(), 1);
    // Moves "notes" from index 0 to 2 in the stored list, which still holds the unknown id: ghost,
    // media, notes, calendar. Without "ghost" the cards begin with media, notes, calendar.
    f.preferences.update([](KorvelPreferencesValues& values) { values.orderedIDs.move(0, 2); });
    EXPECT_EQ(GuideFixture::ids(f.guide.toolCards()).mid(0, 3), QStringList({"media", "notes", "calendar"}));
    EXPECT_GE(cardMoves.count(), 1);
    // A reset would make a view throw away its delegates and build them again; row moves let it
    // keep them.
    EXPECT_EQ(cardResets.count(), 0);
}

// Three levels of precedence: the module's accent when the user chose no colour, then the user's
// own colour, and above both the monochrome style, which gives the same light grey even though the
// red set before is still stored.
TEST(OnboardingGuide, IconColoursFollowThePreferencesMonochromeIncluded)
{
    GuideFixture f;
    const QColor accent(10, 20, 30);
    EXPECT_EQ(f.guide.iconColor("media", accent), accent);
    f.preferences.update([](KorvelPreferencesValues& values) { values.iconColors["media"] = PreferenceRGBA{1, 0, 0, 1}; });
    EXPECT_EQ(f.guide.iconColor("media", accent), QColor::fromRgbF(1, 0, 0, 1));
    f.preferences.update([](KorvelPreferencesValues& values) { values.iconStyle = IconStyle::monochrome; });
    EXPECT_EQ(f.guide.iconColor("media", accent), QColor::fromRgbF(0.82f, 0.82f, 0.82f, 1));
}

// Going back on the first step is ignored completely, so the direction keeps its initial 1 instead
// of turning to -1.
TEST(OnboardingGuide, PrimaryMovesOnAndFinishesOnTheLastStepBackStopsAtTheFirst)
{
    GuideFixture f;
    f.guide.back();
    EXPECT_EQ(f.state.step(), Step::welcome);
    EXPECT_EQ(f.state.direction(), 1);
    for (Step expected : {Step::tools, Step::meetings, Step::start}) {
        f.guide.primary();
        EXPECT_EQ(f.state.step(), expected);
    }
    // Arriving on the last step is not finishing. It takes a fourth press, which calls the finish
    // action and leaves the step where it is; closing the guide is up to that action.
    EXPECT_EQ(f.finishes, 0);
    f.guide.primary();
    EXPECT_EQ(f.finishes, 1);
    EXPECT_EQ(f.state.step(), Step::start);
    f.guide.back();
    EXPECT_EQ(f.state.step(), Step::meetings);
    EXPECT_EQ(f.state.direction(), -1);
}

TEST(OnboardingGuide, AsksForTheLanguageModelOnlyWhenThePageAsks)
{
    GuideFixture f;
    // Building the guide asks nothing. Each read of the link's visibility then asks anew, so the
    // changed answer is seen at once and two reads make two questions.
    EXPECT_EQ(f.intelligenceQuestions, 0);
    EXPECT_FALSE(f.guide.showsIntelligenceLink());
    f.intelligence = MeetingIntelligence::notEnabled;
    EXPECT_TRUE(f.guide.showsIntelligenceLink());
    EXPECT_EQ(f.intelligenceQuestions, 2);

    // Without a way to ask, the link never shows.
    KorvelOnboardingState state;
    // With no content at all the guide has no preferences, no catalogue and no intelligence
    // callback, and must still answer: no link and no cards.
    KorvelOnboardingGuide bare(state, {});
    EXPECT_FALSE(bare.showsIntelligenceLink());
    EXPECT_EQ(bare.toolCards()->count(), 0);
}

// The guide keeps no separate copy that could lag behind: once the state has changed, one signal
// is sent and the properties already give the new card's values.
TEST(OnboardingGuide, CalendarPropertiesFollowTheState)
{
    GuideFixture f;
    QSignalSpy changes(&f.guide, &KorvelOnboardingGuide::calendarChanged);
    f.state.setCalendar(CalendarConnectionState::of(Case::connecting));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(f.guide.calendarBusy());
    EXPECT_FALSE(f.guide.calendarControlEnabled());
    f.state.setCalendar(CalendarConnectionState::of(Case::connected));
    EXPECT_TRUE(f.guide.calendarConnected());
    EXPECT_EQ(f.guide.calendarTitle(), "Calendar connected");
}

// The illustration's quantities at the moments that matter, on a 576 × 214 picture.
TEST(RailScene, FramesAtTheKeyMoments)
{
    // The expected values below are written as fractions or offsets of this size. For example,
    // 0.52 * 214 is 111.28, the height from which the rail, the hint and the open pointer are
    // measured.
    const double w = 576, h = 214;
    const auto at = [&](double t, int items = 5) { return rail_scene::frame(w, h, t, items); };

    const rail_scene::Frame start = at(0);
    EXPECT_EQ(start.pointerOpacity, 0);
    EXPECT_EQ(start.hintOpacity, 1);
    EXPECT_EQ(start.openness, 0);
    // The closed rail is a 5 × 34 strip against the right edge: x is 571 and y 102.28. Its centre
    // is then at 119.28, eight below the 0.52 line, the same centre the open rail keeps.
    EXPECT_EQ(start.rail, QRectF(w - 5, 0.52 * h - 17 + 8, 5, 34));
    EXPECT_EQ(start.pointer, QPointF(0.58 * w, 0.68 * h));
    EXPECT_EQ(start.hint, QPointF(w - 104, 0.52 * h - 3));

    const rail_scene::Frame open = at(1.6);
    EXPECT_EQ(open.openness, 1);
    EXPECT_EQ(open.hintOpacity, 0);
    EXPECT_EQ(open.iconOpacity, 1);
    EXPECT_EQ(open.railRadius, 12);
    // By now the pointer has travelled to x 561 and y 117.28, inside the open rail. Interpolated
    // positions are compared with a rounding tolerance, while settled values such as an openness
    // of 1 must be exact.
    EXPECT_DOUBLE_EQ(open.pointer.x(), w - 15);
    EXPECT_DOUBLE_EQ(open.pointer.y(), 0.52 * h + 6);
    EXPECT_EQ(open.pointerOpacity, 1);
    EXPECT_EQ(open.hint, QPointF(w - 134, 0.52 * h - 3));

    const rail_scene::Frame closed = at(4.6);
    EXPECT_EQ(closed.openness, 0);
    EXPECT_EQ(closed.rail.size(), QSizeF(5, 34));
    // The pointer doesn't return to where it began: it leaves for (380.16, 166.92), while the loop
    // starts at (334.08, 145.52). It has to fade out before the loop restarts, or it would be seen
    // to jump.
    EXPECT_DOUBLE_EQ(closed.pointer.x(), 0.66 * w);
    EXPECT_DOUBLE_EQ(closed.pointer.y(), 0.78 * h);

    // The last representable time before 5.6, where the loop wraps to 0. The opacity there must
    // practically meet the 0 of the first frame.
    EXPECT_LT(at(std::nextafter(5.6, 0.0)).pointerOpacity, 1e-6);
    EXPECT_GT(at(5.3).pointerOpacity, 0);
    // The rail opens halfway through its move and the icons only after 0.45 of it.
    EXPECT_DOUBLE_EQ(at(1.425).openness, 0.5);
    EXPECT_GT(at(1.425).iconOpacity, 0);
    EXPECT_EQ(at(1.3).iconOpacity, 0);
}

TEST(RailScene, OpenRailMeasuresThirtyByTwentyOnePerModule)
{
    // The height is 21 for each module plus 14, with room for at least one module: 0 and 1 both
    // give 35, 3 gives 63 + 14 = 77 and 8 gives 168 + 14 = 182.
    const std::vector<std::pair<int, QSizeF>> cases{{0, {30, 35}}, {1, {30, 35}}, {3, {30, 77}}, {8, {30, 182}}};
    for (const auto& [items, size] : cases) {
        const rail_scene::Frame open = rail_scene::frame(400, 214, 2.4, items);
        EXPECT_EQ(open.rail.size(), size) << items;
        // The rail grows to the left and evenly up and down, so its right edge stays on the
        // picture's edge and its centre stays put whatever the module count.
        EXPECT_EQ(open.rail.right(), 400);
        EXPECT_DOUBLE_EQ(open.rail.center().y(), 0.52 * 214 + 8);
    }
}

TEST(RailScene, ReducedMotionShowsTheFrameAtTwoPointFour)
{
    // With reduced motion the elapsed time is ignored. Without it, time wraps at 5.6, so 7.0
    // becomes 1.4.
    EXPECT_EQ(rail_scene::sceneTime(0.7, true), 2.4);
    EXPECT_EQ(rail_scene::sceneTime(100, true), 2.4);
    EXPECT_DOUBLE_EQ(rail_scene::sceneTime(7.0, false), 1.4);
    EXPECT_EQ(rail_scene::sceneTime(0, false), 0);
    // The still frame has to explain the gesture on its own, so it lies in the stretch where the
    // rail is fully open, the pointer rests on it and the hint is gone.
    const rail_scene::Frame still = rail_scene::frame(576, 214, rail_scene::sceneTime(3, true), 4);
    EXPECT_EQ(still.openness, 1);
    EXPECT_EQ(still.hintOpacity, 0);
    EXPECT_EQ(still.pointerOpacity, 1);
    EXPECT_DOUBLE_EQ(still.pointer.x(), 576 - 15);
}

TEST(RailScene, SmoothStepClampsAndEases)
{
    EXPECT_EQ(rail_scene::smoothStep(1, 2, 0), 0);
    EXPECT_EQ(rail_scene::smoothStep(1, 2, 3), 1);
    EXPECT_DOUBLE_EQ(rail_scene::smoothStep(1, 2, 1.5), 0.5);
    // The curve is x * x * (3 - 2x) on the clamped fraction: 0.0625 * 2.5 = 0.15625. A linear ramp
    // would also pass the midpoint check above, but give 0.25 here.
    EXPECT_DOUBLE_EQ(rail_scene::smoothStep(0, 1, 0.25), 0.15625);
}

} // namespace
} // namespace korvel
