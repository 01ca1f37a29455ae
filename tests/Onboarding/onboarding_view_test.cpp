// The welcome guide as the application runs it: the window controller with the real window and
// view on the offscreen platform, the gate and the preferences in a real settings file.

#include "App/Model/KorvelCatalog.h"
#include "Modules/Calendar/CalendarStore.h"
#include "Onboarding/KorvelOnboardingRailIllustration.h"
#include "Onboarding/KorvelOnboardingWindow.h"
#include "Onboarding/KorvelOnboardingWindowController.h"
#include "Platform/JsonFileUserDefaults.h"
#include "Rendering/Presentation/ReducedMotion.h"
#include "Shared/LoginItem/AutostartLoginItem.h"
#include "Shared/LoginItem/KorvelLoginItemController.h"
#include "Shared/Preferences/KorvelPreferences.h"
#include "tests/Onboarding/OnboardingFakeCalendar.h"
#include "tests/Onboarding/OnboardingGateKey.h"
#include "tests/support/QuickItems.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace korvel {
namespace {

using Step = KorvelOnboardingState::Step;
using Case = CalendarConnectionState::Case;
using korvel::test::kGateKey;

// The guide after a first launch, its window on screen.
class Guide : public testing::Test {
protected:
    // Builds the controller with real parts and a fake calendar, then shows the guide. If a fatal
    // assertion fails here, the test body doesn't run.
    void SetUp() override
    {
        // This setting isn't held by the fixture, so it is put back both here and in TearDown;
        // otherwise a test that turns it on would stop the picture in the tests after it.
        setSystemReducesMotion(false);
        // Written before the controller is made, so that its gate finds a guide still waiting to
        // be shown.
        defaults.setString(kGateKey, QStringLiteral("pending"));
        std::vector<KorvletDescriptor> catalog;
        for (const KorvelModule& module : korvelCatalog())
            catalog.push_back(KorvletDescriptor::from(module));
        // The window factory runs when the guide is shown, after this function's locals may be
        // gone, so it captures the catalogue by value. Preferences and login item are passed as
        // pointers to fixture members, which outlive the controller.
        controller = std::make_unique<KorvelOnboardingWindowController>(KorvelOnboardingWindowController::Parts{
            .calendar = calendar,
            .gate = KorvelOnboardingGate(defaults),
            .makeWindow =
                [this, catalog](KorvelOnboardingState& state, const KorvelOnboardingActions& actions) {
                    return std::make_unique<KorvelOnboardingWindow>(
                        state, actions,
                        KorvelOnboardingContent{.preferences = &preferences,
                                                .catalog = catalog,
                                                .intelligence = [this] { return intelligence; },
                                                .openIntelligenceSettings = [this] { ++intelligenceOpenings; },
                                                .loginItem = &loginItem});
                },
            .clock = SystemClock::shared(),
            .application = &application,
        });
        QObject::connect(controller.get(), &KorvelOnboardingWindowController::finished, [this] { ++finishes; });
        show();
    }
    void TearDown() override { setSystemReducesMotion(false); }

    // Also used to open the guide again after it was dismissed. Loading errors are reported before
    // waiting, since a window whose view failed to load would otherwise give less telling failures
    // later.
    void show()
    {
        controller->show(QRect(0, 0, 1280, 800));
        ASSERT_TRUE(window()->loadError().isEmpty()) << window()->loadError().toStdString();
        ASSERT_TRUE(test::pumpUntil([&] { return window()->isExposed(); }));
    }
    // Still valid after the guide was closed: tests read isVisible() from it then.
    KorvelOnboardingWindow* window() const { return dynamic_cast<KorvelOnboardingWindow*>(controller->window()); }
    KorvelOnboardingState& state() { return controller->state(); }
    // The key has been handled when this returns, so tests read the new step on the next line.
    // Animations it starts are still running.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(window(), key, modifiers); }

    // The stored value as a fresh reader of the settings file finds it.
    QString storedGate()
    {
        // Writes pending changes out first; the second reader then sees what is in the file, not
        // what the shared object holds in memory.
        defaults.flush();
        return JsonFileUserDefaults(path()).stringOr(kGateKey, QStringLiteral("missing"));
    }
    // Reads the modules back through new preferences over a new reader, so a switch that changed
    // only the preferences in memory would be noticed.
    std::set<QString> storedEnabledIDs()
    {
        defaults.flush();
        JsonFileUserDefaults reread(path());
        return KorvelPreferences(reread).values().enabledIDs;
    }
    QString path() const { return folder.filePath(QStringLiteral("defaults.json")); }

    // The page on screen, once its move has begun.
    QQuickItem* currentPage()
    {
        const QList<QQuickItem*> stacks = test::namedItems(window()->contentItem(), QStringLiteral("pages"));
        return stacks.isEmpty() ? nullptr : stacks.first()->property("currentItem").value<QQuickItem*>();
    }
    // Gives the first match or null. Pass a root where a name occurs more than once: every tool
    // card has its own "toolSwitch", and during a move two pages can be present.
    QQuickItem* named(const QString& name, QQuickItem* root = nullptr)
    {
        const QList<QQuickItem*> items = test::namedItems(root ? root : window()->contentItem(), name);
        return items.isEmpty() ? nullptr : items.first();
    }
    void click(QQuickItem* item)
    {
        ASSERT_NE(item, nullptr);
        // The click goes to a point of the window, not to the item: an item of 40 × 20 at (100,
        // 50) is clicked at (120, 60). If it is still moving, the click can miss it; if it is
        // disabled, it doesn't react, just as for a user.
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, {}, centre.toPoint());
    }
    KorvelOnboardingRailIllustration* illustration()
    {
        // Searches the current page alone, so that a picture on a page being left is not found.
        // Null on pages without one.
        return qobject_cast<KorvelOnboardingRailIllustration*>(named(QStringLiteral("railIllustration"), currentPage()));
    }

    // The order of these members matters. The settings file needs the folder, the preferences and
    // login item need the settings, and the autostart entry needs the home's path. The controller
    // is last and so is destroyed first, taking the window with it while the objects the window
    // points to still exist.
    test::TemporaryHome home;
    QTemporaryDir folder;
    JsonFileUserDefaults defaults{folder.filePath(QStringLiteral("defaults.json"))};
    KorvelPreferences preferences{defaults};
    AutostartLoginItem autostart{home.path() + QStringLiteral("/bin/korvel")};
    KorvelLoginItemController loginItem{defaults, autostart};
    // The fake calendar writes the names of the calls it receives here, and must therefore be
    // declared after it.
    QStringList calendarLog;
    test::OnboardingFakeCalendar calendar{calendarLog};
    QObject application;
    MeetingIntelligence intelligence = MeetingIntelligence::available;
    int intelligenceOpenings = 0;
    int finishes = 0;
    std::unique_ptr<KorvelOnboardingWindowController> controller;
};

TEST_F(Guide, ReturnWalksThroughTheStepsAndFinishesOnce)
{
    QQuickItem* indicator = named(QStringLiteral("stepIndicator"));
    ASSERT_NE(indicator, nullptr);
    EXPECT_FALSE(named(QStringLiteral("backButton"))->isVisible());
    EXPECT_TRUE(named(QStringLiteral("skipButton"))->isVisible());
    EXPECT_EQ(named(QStringLiteral("primaryButton"))->property("text").toString(), "Continue");

    // Each Return moves one step and stops at the last; the guide isn't finished by reaching it,
    // as the still visible Finish button shows.
    for (Step step : {Step::tools, Step::meetings, Step::start}) {
        key(Qt::Key_Return);
        EXPECT_EQ(state().step(), step);
    }
    EXPECT_EQ(window()->guide().stepLabel(), "Step 4 of 4, Start");
    EXPECT_FALSE(named(QStringLiteral("skipButton"))->isVisible());
    EXPECT_TRUE(named(QStringLiteral("backButton"))->isVisible());
    EXPECT_EQ(named(QStringLiteral("primaryButton"))->property("text").toString(), "Finish");
    // The current step's capsule is the wide one.
    const QList<QQuickItem*> capsules = test::namedItems(indicator, QStringLiteral("stepCapsule"));
    ASSERT_EQ(capsules.size(), 4);
    // The widths are animated, so the final 20 for the current capsule and 6 for the first are
    // waited for instead of read at once.
    ASSERT_TRUE(test::pumpUntil([&] { return capsules[3]->width() == 20 && capsules[0]->width() == 6; }))
        << capsules[3]->width() << " " << capsules[0]->width();

    // The keypad's Enter is a different key code from Return and needs its own handling to press
    // the same button.
    key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(storedGate(), "completed");
    EXPECT_EQ(finishes, 1);
    EXPECT_FALSE(window()->isVisible());
    EXPECT_FALSE(state().isPresented());
}

// Covers a middle step and the last one, where the primary button would finish: Escape must still
// store "skipped" and not count as a finish.
TEST_F(Guide, EscapeSkipsOnEveryStepTheLastIncluded)
{
    key(Qt::Key_Return);
    ASSERT_EQ(state().step(), Step::tools);
    key(Qt::Key_Escape);
    EXPECT_EQ(storedGate(), "skipped");
    EXPECT_FALSE(window()->isVisible());

    // The first half stored "skipped". The gate is put back to pending before the same controller
    // shows the guide again, which must start at the first step although it was left on the
    // second.
    defaults.setString(kGateKey, QStringLiteral("pending"));
    show();
    ASSERT_EQ(state().step(), Step::welcome);
    state().move(3);
    key(Qt::Key_Escape);
    EXPECT_EQ(storedGate(), "skipped");
    EXPECT_EQ(finishes, 0);
}

// On the first step the shortcut changes nothing, not even the direction, which stays 1. Two
// Returns then reach the third step, so one step back is the second.
TEST_F(Guide, CtrlBracketGoesBackButNotBeforeTheFirstStep)
{
    key(Qt::Key_BracketLeft, Qt::ControlModifier);
    EXPECT_EQ(state().step(), Step::welcome);
    EXPECT_EQ(state().direction(), 1);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    key(Qt::Key_BracketLeft, Qt::ControlModifier);
    EXPECT_EQ(state().step(), Step::tools);
    EXPECT_EQ(state().direction(), -1);
    EXPECT_TRUE(window()->isVisible());
}

TEST_F(Guide, ToolCardsFollowTheUsersOrderAndTheirSwitchesWriteTheSettingsFile)
{
    // Set while the welcome page is up. The order names three modules, so the rest come after
    // them, and "notes" starts switched off to give the last click something to turn on.
    preferences.update([](KorvelPreferencesValues& values) {
        values.orderedIDs = {"notes", "calculator", "calendar"};
        values.enabledIDs = {"calendar", "calculator", "media"};
    });
    key(Qt::Key_Return);
    QQuickItem* page = currentPage();
    ASSERT_NE(page, nullptr);
    QQuickItem* grid = named(QStringLiteral("toolGrid"), page);
    ASSERT_NE(grid, nullptr);
    // Waits until the grid has been laid out and the page has finished sliding in: the clicks
    // below use positions in the window.
    ASSERT_TRUE(test::pumpUntil([&] { return grid->height() > 0 && grid->x() + page->x() == 0; }));

    // Two columns, in the user's order: notes, calculator / calendar, recorder …
    QQuickItem* notes = named(QStringLiteral("toolCard_notes"), page);
    QQuickItem* calculator = named(QStringLiteral("toolCard_calculator"), page);
    QQuickItem* calendarCard = named(QStringLiteral("toolCard_calendar"), page);
    ASSERT_TRUE(notes && calculator && calendarCard);
    EXPECT_EQ(notes->position(), QPointF(0, 0));
    EXPECT_GT(calculator->x(), notes->x());
    EXPECT_EQ(calculator->y(), notes->y());
    // The third card starts the second row: back at x 0, but lower than the first.
    EXPECT_EQ(calendarCard->x(), 0);
    EXPECT_GT(calendarCard->y(), notes->y());
    EXPECT_TRUE(named(QStringLiteral("calculatorGlyph"), calculator)->isVisible());

    // One module goes off and another on. The final set must keep "calculator" and "media", so a
    // switch may change its own module and no other.
    click(named(QStringLiteral("toolSwitch"), calendarCard));
    EXPECT_FALSE(storedEnabledIDs().contains("calendar"));
    EXPECT_FALSE(calendarCard->property("on").toBool());
    click(named(QStringLiteral("toolSwitch"), notes));
    EXPECT_EQ(storedEnabledIDs(), (std::set<QString>{"calculator", "media", "notes"}));
}

TEST_F(Guide, CalendarCardFollowsTheStoreAndItsButtonConnects)
{
    // Jumps from the first step straight to the third, without the page between.
    state().move(2);
    QQuickItem* page = currentPage();
    ASSERT_NE(page, nullptr);
    QQuickItem* button = named(QStringLiteral("calendarButton"), page);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(test::pumpUntil([&] { return page->x() == 0 && page->opacity() == 1; }))
        << page->x() << " " << page->opacity();

    calendar.publish(CalendarConnectionState::of(Case::connecting));
    EXPECT_TRUE(named(QStringLiteral("calendarSpinner"), page)->isVisible());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->property("text").toString(), "Connecting\u2026");
    // Clicks where the disabled button is; the empty log shows that a connection under way can't
    // be started a second time.
    click(button);
    EXPECT_EQ(calendarLog.count(QStringLiteral("connectCalendar")), 0);

    calendar.publish(CalendarConnectionState::failed("The folder could not be read."));
    EXPECT_EQ(named(QStringLiteral("calendarDetail"), page)->property("text").toString(), "The folder could not be read.");
    // The same button does different things by state: after a failure it tries to connect again,
    // while after a denial it opens the calendar's settings, as another attempt would be denied
    // too.
    click(button);
    EXPECT_EQ(calendarLog.count(QStringLiteral("connectCalendar")), 1);

    calendar.publish(CalendarConnectionState::of(Case::denied));
    click(button);
    EXPECT_EQ(calendarLog.count(QStringLiteral("openCalendarSettings")), 1);

    calendar.publish(CalendarConnectionState::of(Case::connected));
    // Once connected there is nothing left to press, so a label takes the button's place.
    EXPECT_FALSE(button->isVisible());
    EXPECT_TRUE(named(QStringLiteral("calendarConnectedLabel"), page)->isVisible());
    EXPECT_EQ(named(QStringLiteral("calendarTitle"), page)->property("text").toString(), "Calendar connected");
}

// The model is asked when the page is made, and the page keeps that answer for as long as it
// exists.
TEST_F(Guide, TheLanguageModelLinkShowsOnlyWhenTheModelIsOffAsThePageIsMade)
{
    state().move(2);
    QQuickItem* link = named(QStringLiteral("intelligenceLink"), currentPage());
    ASSERT_NE(link, nullptr);
    EXPECT_FALSE(link->isVisible());

    intelligence = MeetingIntelligence::notEnabled;
    EXPECT_FALSE(link->isVisible()) << "nothing polls the model";
    // Leaving and coming back makes a new page, which asks again. The link must be looked up anew,
    // since the old pointer belongs to the page that was left.
    state().move(-1);
    state().move(1);
    link = named(QStringLiteral("intelligenceLink"), currentPage());
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->isVisible());
    ASSERT_TRUE(test::pumpUntil([&] { return currentPage()->x() == 0 && currentPage()->opacity() == 1; }));
    click(link);
    EXPECT_EQ(intelligenceOpenings, 1);
}

// The first start's autostart entry is no surprise: the last page says so, and where it is
// turned off, and follows the switch.
TEST_F(Guide, TheStartPageSaysWhetherKorvelOpensAtLogin)
{
    // Creates the autostart entry, as at a first start; the page's text depends on it.
    loginItem.start();
    ASSERT_TRUE(QFileInfo::exists(autostart.entryPath()));
    state().move(3);
    // Looks the line up at each call and gives an empty string when it is missing or hidden, so a
    // hidden line can't pass for the right text.
    const auto line = [&] {
        QQuickItem* note = named(QStringLiteral("loginItemLine"), currentPage());
        return note && note->isVisible() ? note->property("text").toString() : QString();
    };
    EXPECT_EQ(line(), test::u("Korvel opens when you sign in. To stop that, turn off “Open at login” in Settings, "
                              "under Activity."));
    // The page is already open, so this also shows that the text follows the switch without the
    // page being made again.
    loginItem.setEnabled(false);
    EXPECT_EQ(line(), test::u("Korvel doesn’t open when you sign in. To have it ready, turn on “Open at login” in "
                              "Settings, under Activity."));
}

// The picture draws nothing while it cannot be seen and at most 30 frames a second otherwise.
TEST_F(Guide, TheIllustrationDrawsOnlyWhileItCanBeSeen)
{
    // A timer of the picture's own interval, started after its timer stopped: once it fired, a
    // frame still due would have been drawn.
    const auto oneFrameInterval = [] {
        QTimer interval;
        interval.setSingleShot(true);
        interval.setTimerType(Qt::PreciseTimer);
        interval.start(KorvelOnboardingRailIllustration::frameIntervalMilliseconds);
        ASSERT_TRUE(test::pumpUntil([&] { return !interval.isActive(); }));
    };
    KorvelOnboardingRailIllustration* picture = illustration();
    ASSERT_NE(picture, nullptr);
    // Two frames prove that the picture's timer is running before its rate is measured.
    ASSERT_TRUE(test::pumpUntil([&] { return picture->frameCount() >= 2; }));
    QElapsedTimer elapsed;
    const int before = picture->frameCount();
    elapsed.start();
    test::pumpFor(300); // frames counted over a stretch of time: the rate is what is checked
    const int drawn = picture->frameCount() - before;
    EXPECT_GT(drawn, 0);
    // Uses the time that really passed, since a busy machine may pump longer than asked. For 300
    // ms the limit is 300 * 30 / 1000 + 1 = 10; the extra one allows for a frame already due when
    // counting began.
    EXPECT_LE(drawn, int(elapsed.elapsed() * 30 / 1000) + 1);
    EXPECT_LT(picture->time(), rail_scene::loopSeconds);

    // Reduced motion: the still frame and no timer.
    setSystemReducesMotion(true);
    // The setting takes effect at once: the timer stops and the clock jumps to the still moment
    // without events being processed in between.
    EXPECT_FALSE(picture->isRunning());
    EXPECT_EQ(picture->time(), rail_scene::stillSeconds);
    // Counted after the switch to the still frame, so the wait that follows can reveal only frames
    // drawn by a timer that kept running.
    int frames = picture->frameCount();
    oneFrameInterval();
    EXPECT_EQ(picture->frameCount(), frames);
    setSystemReducesMotion(false);
    EXPECT_TRUE(picture->isRunning());

    // Hidden: no timer either.
    window()->close();
    EXPECT_FALSE(picture->isRunning());
    frames = picture->frameCount();
    oneFrameInterval();
    EXPECT_EQ(picture->frameCount(), frames);
}

TEST_F(Guide, ReturningToTheWelcomePageRestartsThePicturesClock)
{
    KorvelOnboardingRailIllustration* first = illustration();
    ASSERT_NE(first, nullptr);
    // The first picture's clock must be past the limit used at the end; otherwise a clock that
    // simply ran on could pass as restarted.
    ASSERT_TRUE(test::pumpUntil([&] { return first->time() > 0.2; }));
    key(Qt::Key_Return);
    key(Qt::Key_BracketLeft, Qt::ControlModifier);
    KorvelOnboardingRailIllustration* again = illustration();
    ASSERT_NE(again, nullptr);
    // The restart comes from a new picture on a new page, whose clock begins at zero. The first
    // pointer is compared but no longer followed, as its page has been left.
    EXPECT_NE(again, first);
    EXPECT_LT(again->time(), 0.2);
}

} // namespace
} // namespace korvel
