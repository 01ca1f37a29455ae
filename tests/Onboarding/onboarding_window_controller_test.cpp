/*
 * Runs the onboarding window controller against fakes and compares what it does, in order, as a
 * list of strings. The fake window, the fake calendar and the controller's two signals write to
 * one shared log, so an expectation covers the order between them as well as the calls. A test
 * shows the guide, moves through its steps, closes it or runs an action, then reads the log with
 * take() and the stored gate value with gate(). Since take() empties the log, a test calls it
 * first to drop the set-up entries it doesn't want to compare.
 */
#include "Core/UserDefaults.h"
#include "Onboarding/KorvelOnboardingWindowController.h"
#include "tests/Onboarding/OnboardingGateKey.h"
#include "tests/Onboarding/OnboardingFakeCalendar.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>

namespace korvel {
namespace {

using Step = KorvelOnboardingState::Step;
using Case = CalendarConnectionState::Case;
using korvel::test::kGateKey;

using FakeCalendar = test::OnboardingFakeCalendar;

// A window that only records what is done to it; closing reports like the real one.
class FakeWindow final : public KorvelOnboardingWindowHost {
public:
    // Keeps a reference to the caller's log, so the log has to outlive the window.
    explicit FakeWindow(QStringList& log) : m_log(log) {}
    bool isVisible() const override { return visible; }
    QSize size() const override { return {640, 540}; }
    void moveTo(QPoint topLeft) override { m_log << QStringLiteral("move %1,%2").arg(topLeft.x()).arg(topLeft.y()); }
    void present() override
    {
        visible = true;
        m_log << "present";
    }
    void close() override
    {
        // Closing a hidden window neither logs nor calls back, so a second close can't be counted
        // as another dismissal.
        if (!visible)
            return;
        // Cleared before onClose runs: the callback already sees a hidden window, and a close()
        // made from inside it stops at the check above.
        visible = false;
        m_log << "close";
        if (onClose)
            onClose();
    }

    bool visible = false;

private:
    QStringList& m_log;
};

// Member order matters here. The log comes first because the calendar and the window write to it,
// and the controller comes last so that it is destroyed first, while the objects handed to it
// still exist.
struct GuideWindow {
    QStringList log;
    MemoryUserDefaults defaults;
    FakeCalendar calendar{log};
    ManualClock clock{ReferenceDate{1000}};
    QObject application;
    // A plain view of the window whose ownership makeWindow passes on. It is null until the first
    // window is made and must not be used after the controller is reset.
    FakeWindow* window = nullptr;
    int windowsMade = 0;
    std::unique_ptr<KorvelOnboardingWindowController> controller;

    GuideWindow()
    {
        // Starts from a real value, so that a test expecting "pending" at the end proves nothing
        // was written; a lost key would read "missing".
        defaults.setString(kGateKey, QStringLiteral("pending"));
        controller = std::make_unique<KorvelOnboardingWindowController>(KorvelOnboardingWindowController::Parts{
            .calendar = calendar,
            .gate = KorvelOnboardingGate(defaults),
            .makeWindow = [this](KorvelOnboardingState&, const KorvelOnboardingActions&) {
                ++windowsMade;
                auto made = std::make_unique<FakeWindow>(log);
                window = made.get();
                return made;
            },
            .clock = clock,
            .application = &application,
        });
        // The connection has no context object and captures this, which holds because the
        // controller, its sender, is destroyed before the rest of the fixture.
        QObject::connect(controller.get(), &KorvelOnboardingWindowController::railHoldChanged, [this](bool holds) {
            log << QStringLiteral("hold %1").arg(holds ? "true" : "false");
        });
        // Reads the gate at the moment the signal fires, so the log entry shows whether the result
        // was stored before listeners were told.
        QObject::connect(controller.get(), &KorvelOnboardingWindowController::finished,
                         [this] { log << QStringLiteral("finished gate=%1").arg(gate()); });
    }
    QString gate() const { return defaults.stringOr(kGateKey, QStringLiteral("missing")); }
    KorvelOnboardingState& state() { return controller->state(); }
    // The log since the last call.
    QStringList take() { return std::exchange(log, {}); }
};

TEST(KorvelOnboardingWindowController, TakesAndReleasesTheRailHoldOnlyOnAChangeWhileVisible)
{
    GuideWindow guide;
    guide.controller->show(QRect(0, 0, 1920, 1080));
    // Centred: (1920 - 640) / 2 = 640 and (1080 - 540) / 2 = 270. The window is placed before it
    // is presented, and the hold is taken after that, once the window is visible. The 1000 is the
    // time of the manual clock.
    EXPECT_EQ(guide.take(), (QStringList{"move 640,270", "refresh 1000", "present", "hold true"}));
    EXPECT_TRUE(guide.controller->holdsRail());
    EXPECT_TRUE(guide.state().isPresented());

    guide.state().move(1); // tools: still held
    guide.state().move(1); // meetings: released
    guide.state().move(1); // start
    guide.state().move(-2); // back to tools: held again
    // Four moves give two entries, because going from welcome to tools or from meetings to start
    // leaves the hold as it was.
    EXPECT_EQ(guide.take(), (QStringList{"hold false", "hold true"}));

    // Closing on tools releases the hold once and dismisses the guide.
    guide.window->close();
    EXPECT_EQ(guide.take(), (QStringList{"close", "hold false"}));
    EXPECT_FALSE(guide.controller->holdsRail());
    EXPECT_FALSE(guide.state().isPresented());
    EXPECT_EQ(guide.gate(), "skipped");

    // While hidden, no step takes the hold.
    guide.state().move(-1);
    guide.state().move(1);
    guide.state().setStep(Step::welcome);
    // Welcome and tools hold the rail in a visible window, so the empty log shows that visibility
    // counts as well as the step.
    EXPECT_TRUE(guide.take().isEmpty());
}

TEST(KorvelOnboardingWindowController, ShowResetsAndPlacesOnlyAHiddenWindowAndAlwaysRefreshes)
{
    GuideWindow guide;
    guide.controller->show(QRect(100, 50, 800, 600));
    guide.state().move(2);
    guide.take();

    // Visible: stays on its page and where it is, but the calendar is refreshed again.
    guide.clock.setNow(ReferenceDate{2000});
    guide.controller->show(QRect(0, 0, 1920, 1080));
    // There is no "move" entry although the area passed in differs from the first one. The new
    // date shows that the clock is read at each show, not once at creation.
    EXPECT_EQ(guide.take(), (QStringList{"refresh 2000", "present"}));
    EXPECT_EQ(guide.state().step(), Step::meetings);

    // Hidden: back to the first page, centred again; the window is made only once.
    guide.window->close();
    guide.take();
    guide.controller->show(std::nullopt);
    EXPECT_EQ(guide.state().step(), Step::welcome);
    // With no area given, the expected place comes from the primary screen, so the test needs an
    // application with a screen. The numbers depend on the machine, hence the call to
    // centeredOrigin, which the next test checks with fixed values.
    EXPECT_EQ(guide.take().first(), QStringLiteral("move %1,%2")
                                        .arg(KorvelOnboardingWindowController::centeredOrigin(
                                                 {640, 540}, QGuiApplication::primaryScreen()->availableGeometry())
                                                 .x())
                                        .arg(KorvelOnboardingWindowController::centeredOrigin(
                                                 {640, 540}, QGuiApplication::primaryScreen()->availableGeometry())
                                                 .y()));
    EXPECT_EQ(guide.windowsMade, 1);
}

TEST(KorvelOnboardingWindowController, CentresInTheAvailableAreaOrTheFallback)
{
    const QSize size(640, 540);
    EXPECT_EQ(KorvelOnboardingWindowController::centeredOrigin(size, QRect(0, 0, 1920, 1080)), QPoint(640, 270));
    // The area's own origin is added: 1920 + (1280 - 640) / 2 = 2240 and 24 + (1000 - 540) / 2 =
    // 254.
    EXPECT_EQ(KorvelOnboardingWindowController::centeredOrigin(size, QRect(1920, 24, 1280, 1000)), QPoint(2240, 254));
    EXPECT_EQ(KorvelOnboardingWindowController::centeredOrigin(size, KorvelOnboardingWindowController::noScreenArea),
              QPoint(320, 130));
    // An area smaller than the window gives a negative offset, and halves round down: (601 - 640)
    // / 2 = -19.5 becomes -20, and (541 - 540) / 2 = 0.5 becomes 0. Plain integer division would
    // give -19 for the first.
    EXPECT_EQ(KorvelOnboardingWindowController::centeredOrigin(size, QRect(0, 0, 601, 541)), QPoint(-20, 0));
}

TEST(KorvelOnboardingWindowController, FinishRecordsThenTellsTheShellThenCloses)
{
    for (const char* stored : {"pending", "skipped", "existingInstall", "completed"}) {
        SCOPED_TRACE(stored);
        GuideWindow guide;
        // Replaces the "pending" of the fixture after the controller is built, so the gate has to
        // look at the defaults when it is used, not when it is made.
        guide.defaults.setString(kGateKey, QString::fromLatin1(stored));
        guide.controller->show(std::nullopt);
        guide.take();
        guide.controller->actions().finish();
        // The close that follows runs the same onClose path as a dismissal, so the gate must
        // already be "completed" by then and must stay so.
        EXPECT_EQ(guide.take(), (QStringList{"finished gate=completed", "close", "hold false"}));
        EXPECT_EQ(guide.gate(), "completed");

        // Reopened after Finish it starts on the first page; closing it keeps "completed".
        guide.state().move(1);
        guide.controller->show(std::nullopt);
        EXPECT_EQ(guide.state().step(), Step::welcome);
        guide.window->close();
        EXPECT_EQ(guide.gate(), "completed");
    }
}

TEST(KorvelOnboardingWindowController, SkipAndCloseDismissWithoutDowngrading)
{
    // Hides the calendar alias of the same name inside this test. An unknown value such as "junk"
    // is treated like "pending", while the two settled values survive a skip.
    struct Case {
        const char* stored;
        const char* afterSkip;
    };
    for (const Case& c : {Case{"pending", "skipped"}, Case{"junk", "skipped"}, Case{"existingInstall", "existingInstall"},
                          Case{"completed", "completed"}}) {
        SCOPED_TRACE(c.stored);
        GuideWindow guide;
        guide.defaults.setString(kGateKey, QString::fromLatin1(c.stored));
        guide.controller->show(std::nullopt);
        // Goes on to meetings, where the hold is released, so the skip below logs the close alone.
        guide.state().move(2);
        guide.take();
        guide.controller->actions().skip();
        EXPECT_EQ(guide.take(), (QStringList{"close"}));
        EXPECT_EQ(guide.gate(), c.afterSkip);
        EXPECT_FALSE(guide.state().isPresented());
    }
}

// The application closes its windows when it quits; the guide then records nothing.
TEST(KorvelOnboardingWindowController, AQuitClosingTheGuideRecordsNothing)
{
    GuideWindow guide;
    guide.controller->show(std::nullopt);
    QEvent quit(QEvent::Quit);
    // Goes to the plain QObject passed in as the application, so the controller notices a quit
    // while the test program itself keeps running.
    QCoreApplication::sendEvent(&guide.application, &quit);
    guide.window->close();
    EXPECT_EQ(guide.gate(), "pending");
    EXPECT_FALSE(guide.state().isPresented());

    // A guide shown again afterwards (the quit was refused) records its close again.
    guide.controller->show(std::nullopt);
    guide.window->close();
    EXPECT_EQ(guide.gate(), "skipped");
}

TEST(KorvelOnboardingWindowController, ConnectOpensTheSettingsOnlyWhenDenied)
{
    const std::vector<std::pair<CalendarConnectionState, const char*>> cases{
        {CalendarConnectionState::of(Case::denied), "openCalendarSettings"},
        {CalendarConnectionState::of(Case::disconnected), "connectCalendar"},
        {CalendarConnectionState::of(Case::connecting), "connectCalendar"},
        {CalendarConnectionState::of(Case::connected), "connectCalendar"},
        {CalendarConnectionState::failed(QStringLiteral("No access")), "connectCalendar"},
    };
    for (const auto& [connection, expected] : cases) {
        SCOPED_TRACE(expected);
        GuideWindow guide;
        guide.calendar.publish(connection);
        // Drops whatever publishing the state logged, leaving the one call made by the action.
        guide.take();
        guide.controller->actions().connectCalendar();
        EXPECT_EQ(guide.take(), QStringList{QString::fromLatin1(expected)});
    }
}

TEST(KorvelOnboardingWindowController, MirrorsTheCalendarStateCaseForCase)
{
    GuideWindow guide;
    EXPECT_EQ(guide.state().calendar(), CalendarConnectionState::of(Case::disconnected));
    for (const CalendarConnectionState& value :
         {CalendarConnectionState::of(Case::connecting), CalendarConnectionState::failed(QStringLiteral("Folder missing")),
          CalendarConnectionState::of(Case::denied), CalendarConnectionState::of(Case::connected)}) {
        guide.calendar.publish(value);
        EXPECT_EQ(guide.state().calendar(), value);
    }
    guide.calendar.publish(CalendarConnectionState::failed(QStringLiteral("Folder missing")));
    EXPECT_EQ(guide.state().calendarMessage(), QStringLiteral("Folder missing"));

    // The current state arrives at creation.
    QStringList log;
    FakeCalendar calendar(log);
    calendar.state = CalendarConnectionState::of(Case::denied);
    MemoryUserDefaults defaults;
    QObject application;
    // The state was set without a publish, so a match shows that the constructor reads it and
    // doesn't wait for a change. The empty makeWindow is enough because this controller is never
    // shown.
    KorvelOnboardingWindowController controller({.calendar = calendar,
                                                 .gate = KorvelOnboardingGate(defaults),
                                                 .makeWindow = {},
                                                 .clock = SystemClock::shared(),
                                                 .application = &application});
    EXPECT_EQ(controller.state().calendar(), calendar.state);
}

TEST(KorvelOnboardingWindowController, ActionsDoNothingOnceTheControllerIsGone)
{
    GuideWindow guide;
    guide.controller->show(std::nullopt);
    // A copy that outlives the controller, as a view might keep one; its functions have to notice
    // by themselves that the controller is gone.
    const KorvelOnboardingActions actions = guide.controller->actions();
    // The guide is still visible here. The "pending" at the end therefore also shows that
    // destroying the controller doesn't count as a skip.
    guide.controller.reset();
    guide.take();
    actions.connectCalendar();
    actions.finish();
    actions.skip();
    EXPECT_TRUE(guide.take().isEmpty());
    EXPECT_EQ(guide.gate(), "pending");
}

} // namespace
} // namespace korvel
