/*
 * Tests the accessibility panel's session on a manual clock, from show() through waiting for the
 * grant, confirming it and fading out to the dismissed signal. The fixture passes functions that
 * read its own fields, so a test changes trusted, screens or settingsWindow midway and then
 * advances the time to let the controller notice. The fake panel writes to a PanelLog that
 * outlives it, which lets counts be checked after the panel is gone. The last tests cover the
 * geometry: where the panel goes and on which screen.
 */
#include "Permissions/KorvelAccessibilityController.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvel {
namespace {

struct PanelLog {
    int made = 0;
    int fronts = 0;
    int outs = 0;
    std::vector<QRectF> frames;
    // Points at the callback inside the latest panel, so it may be called only while that panel
    // exists.
    std::function<void()>* cancel = nullptr;
};

class FakePanel final : public AccessibilityPanelHost {
public:
    // Takes the address of onCancel, not a copy, so a handler assigned after construction is the
    // one a test calls.
    FakePanel(PanelLog& log, QSizeF size) : m_log(log), m_size(size) { m_log.cancel = &onCancel; }
    QSizeF currentSize() const override { return m_size; }
    void setFrame(const QRectF& frame) override { m_log.frames.push_back(frame); }
    void orderFront() override { ++m_log.fronts; }
    void orderOut() override { ++m_log.outs; }

private:
    PanelLog& m_log;
    QSizeF m_size;
};

const QRectF kScreen(0, 0, 1440, 900);

struct Session : ::testing::Test {
    // The clock precedes the scheduler that uses it, and the controller is declared last so that
    // it is destroyed before both.
    ManualClock clock;
    ManualScheduler scheduler{clock};
    bool trusted = false;
    int opens = 0;
    bool opensSucceed = true;
    int dismissals = 0;
    std::optional<QRectF> settingsWindow;
    std::vector<AccessibilityScreen> screens{{kScreen, kScreen, true}};
    QSizeF panelSize = KorvelAccessibilityController::panelSize;
    PanelLog panel;
    std::unique_ptr<KorvelAccessibilityController> controller;

    // Also called by hand in the placement test to get a fresh controller; the fields keep the
    // values set before the call.
    void SetUp() override
    {
        KorvelAccessibilityController::Parts parts;
        parts.isTrusted = [this] { return trusted; };
        parts.openSettingsPane = [this] {
            ++opens;
            return opensSucceed;
        };
        parts.settingsWindowFrame = [this] { return settingsWindow; };
        parts.screens = [this] { return screens; };
        parts.makePanel = [this](KorvelAccessibilityController&) {
            ++panel.made;
            return std::make_unique<FakePanel>(panel, panelSize);
        };
        controller = std::make_unique<KorvelAccessibilityController>(std::move(parts), scheduler);
        QObject::connect(controller.get(), &KorvelAccessibilityController::dismissed, [this] { ++dismissals; });
    }
    void advance(double s) { scheduler.advance(seconds(s)); }
};

TEST_F(Session, TrustedAtShowOnlyReportsTheDismissal)
{
    trusted = true;
    controller->show();
    // Reported within show() itself, with no time advanced.
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(opens, 0);
    EXPECT_EQ(panel.made, 0);
    EXPECT_FALSE(controller->isPresented());
    EXPECT_FALSE(controller->state().isVisible());
}

TEST_F(Session, AGrantConfirmsFadesAndReportsOnce)
{
    controller->show();
    EXPECT_TRUE(controller->isPresented());
    EXPECT_TRUE(controller->state().isVisible());
    EXPECT_EQ(panel.fronts, 1);
    EXPECT_EQ(panel.frames.size(), 1u);
    advance(0.6);
    EXPECT_EQ(panel.frames.size(), 2u) << "placed again once the settings had time to open";
    advance(2.0);
    EXPECT_FALSE(controller->state().isGranted());

    trusted = true;
    advance(0.5);
    EXPECT_TRUE(controller->state().isGranted());
    // Once the grant is seen, the confirmation stays for 1.4 s and the fade takes 0.22 s: still
    // visible at 1.39, hidden at 1.40, reported at 1.62.
    advance(1.39);
    EXPECT_TRUE(controller->state().isVisible());
    advance(0.01);
    EXPECT_FALSE(controller->state().isVisible());
    // During the fade the state is already hidden but the session still counts as presented, until
    // the panel is ordered out.
    EXPECT_TRUE(controller->isPresented());
    advance(0.21);
    EXPECT_EQ(dismissals, 0);
    advance(0.01);
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(panel.outs, 1);
    EXPECT_FALSE(controller->isPresented());
    advance(10);
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(panel.frames.size(), 2u) << "placed exactly twice per session";
    EXPECT_EQ(scheduler.pendingCount(), 0);
}

TEST_F(Session, ARevokeWhileConfirmingResumesPolling)
{
    controller->show();
    trusted = true;
    advance(0.6);
    EXPECT_TRUE(controller->state().isGranted());
    trusted = false;
    // Trust is checked again when the 1.4 s confirmation ends. As it was withdrawn, the panel
    // stays and goes back to waiting instead of fading.
    advance(1.4);
    EXPECT_FALSE(controller->state().isGranted());
    EXPECT_TRUE(controller->state().isVisible());
    trusted = true;
    advance(0.5);
    EXPECT_TRUE(controller->state().isGranted());
    advance(1.4 + 0.22);
    EXPECT_EQ(dismissals, 1);
}

TEST_F(Session, TwoDismissCallsReportOnceAfterTheSecond)
{
    controller->show();
    controller->dismiss();
    advance(0.1);
    controller->dismiss();
    // The second call restarts the fade. By now 0.31 s have passed since the first call, more than
    // the 0.22 s it needs, yet nothing is reported until 0.22 s after the second.
    advance(0.21);
    EXPECT_EQ(dismissals, 0);
    advance(0.01);
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(panel.outs, 1);
    advance(5);
    EXPECT_EQ(dismissals, 1);
}

TEST_F(Session, EscapeOnThePanelDismisses)
{
    controller->show();
    (*panel.cancel)();
    advance(0.22);
    EXPECT_EQ(dismissals, 1);
}

TEST_F(Session, ShowDuringTheFadeKeepsThePanel)
{
    controller->show();
    controller->dismiss();
    advance(0.1);
    // Has to cancel the fade in progress; otherwise the panel would be ordered out 0.12 s later.
    controller->show();
    EXPECT_TRUE(controller->state().isVisible());
    advance(1);
    EXPECT_EQ(panel.outs, 0);
    EXPECT_EQ(dismissals, 0);
    EXPECT_TRUE(controller->isPresented());
}

TEST_F(Session, TwoShowsMakeOnePanelAndOpenTheSettingsTwice)
{
    controller->show();
    advance(0.3);
    controller->show();
    EXPECT_EQ(panel.made, 1);
    EXPECT_EQ(opens, 2);
    EXPECT_EQ(panel.fronts, 2);
    // Each show places the panel at once and again 0.6 s later. At 0.6 s the first show's second
    // placement would have made three frames; the second show's own comes at 0.9 s.
    advance(0.3);
    EXPECT_EQ(panel.frames.size(), 2u) << "the first session's second placement was dropped";
    advance(0.3);
    EXPECT_EQ(panel.frames.size(), 3u);
}

TEST_F(Session, AFailedOpenIsRecordedUntilARetrySucceeds)
{
    opensSucceed = false;
    controller->show();
    EXPECT_FALSE(controller->state().settingsOpened());
    opensSucceed = true;
    controller->openSettings();
    EXPECT_TRUE(controller->state().settingsOpened());
    EXPECT_EQ(opens, 2);
}

TEST_F(Session, NoScreenKeepsThePanelWhereItWas)
{
    screens.clear();
    controller->show();
    EXPECT_TRUE(panel.frames.empty());
    // Without a screen there is nothing to place against, but the panel is still brought to the
    // front.
    EXPECT_EQ(panel.fronts, 1);
}

TEST_F(Session, ReleasingTheControllerEndsTheSession)
{
    controller->show();
    // The scheduler outlives the controller, so work left in it must not reach the destroyed
    // object when time advances.
    controller.reset();
    advance(5);
    EXPECT_EQ(dismissals, 0);
}

TEST_F(Session, PlacementBesideTheSettingsWindow)
{
    // The panel goes to the side with more room, the right one on a tie, 12 from the settings
    // window and centred on its height, then is pushed inside the inset. With 300 free on the
    // left, 312 - 12 - 380 = -80 becomes 12. Near the bottom, 850 - 230 = 620 becomes 888 - 460 =
    // 428. The oversized panel keeps its right edge at 1428, so x is -72, but its top at 12.
    struct Case {
        const char* name;
        std::optional<QRectF> settings;
        QSizeF size;
        QRectF expected;
        // -1 when the panel is to the right of the settings, 1 when it is to the left.
        double direction;
    };
    // The area inside the 12 pt inset runs from 12 to 1428 across and 12 to 888 down.
    const Case cases[] = {
        {"no settings window", std::nullopt, {380, 460}, {1048, 220, 380, 460}, -1},
        {"200 free on each side", QRectF(212, 100, 1016, 600), {380, 460}, {1048, 170, 380, 460}, -1},
        {"300 left, 200 right", QRectF(312, 100, 916, 600), {380, 460}, {12, 170, 380, 460}, 1},
        {"room on the right", QRectF(100, 300, 400, 300), {380, 460}, {512, 220, 380, 460}, -1},
        {"near the bottom", QRectF(100, 700, 400, 300), {380, 460}, {512, 428, 380, 460}, -1},
        {"oversized", QRectF(100, 100, 400, 300), {1500, 1000}, {-72, 12, 1500, 1000}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KorvelAccessibilityController::frame(c.size, c.settings, kScreen), c.expected);
        settingsWindow = c.settings;
        panelSize = c.size;
        // Clears the counts and frames of the previous case, so exactly one frame is expected
        // below.
        panel = {};
        SetUp();
        controller->show();
        ASSERT_EQ(panel.frames.size(), 1u);
        EXPECT_EQ(panel.frames.front(), c.expected);
        EXPECT_EQ(controller->state().dragDirection(), c.direction);
    }
}

TEST(AccessibilityScreenChoice, MostOfTheWindowThenEarlierThenMain)
{
    const std::vector<AccessibilityScreen> screens{
        {QRectF(0, 0, 1000, 800), QRectF(0, 30, 1000, 770), false},
        {QRectF(1000, 0, 1000, 800), QRectF(1000, 0, 1000, 800), true},
    };
    struct Case {
        const char* name;
        std::optional<QRectF> window;
        std::size_t expected;
    };
    // The window is 400 wide and the screens meet at x = 1000: starting at 900 it has 100 on the
    // first and 300 on the second, and starting at 800 it has 200 on each, so the earlier one
    // wins. Off every screen both shares are zero, which is again a tie and gives the first, not
    // the main one.
    const Case cases[] = {
        {"more on the second", QRectF(900, 100, 400, 300), 1},
        {"more on the first", QRectF(700, 100, 400, 300), 0},
        {"a tie", QRectF(800, 100, 400, 300), 0},
        {"off every screen", QRectF(5000, 0, 10, 10), 0},
        {"no window: the main screen", std::nullopt, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KorvelAccessibilityController::chooseScreen(screens, c.window), c.expected);
    }
    // With no screens there is no index to return, even when a window is given.
    EXPECT_EQ(KorvelAccessibilityController::chooseScreen({}, QRectF(0, 0, 1, 1)), std::nullopt);
}

} // namespace
} // namespace korvel
