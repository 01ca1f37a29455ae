/*
 * Moves the dock presentation through simulated frames and checks the resulting DockFrame numbers
 * and panel layers. move(), updatePull() and releasePull() set goals, f.frames() and
 * f.runUntilSettled() let time pass, and f.frame() reads where the values stand. Tests that stop
 * midway check motion and handover; those that run to rest compare with EXPECT_EQ, because a
 * settled value lands exactly on its target. The last two tests cover the frame timing statistics.
 */
#include "PresentationFixture.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>

namespace korvel {
namespace {

using test::PresentationFixture;

// The number is the module's panel height: opening the clipboard gives panelHeight 400, and
// switching to the calendar ends at 480.
const DockPanelModule clipboard{"clipboard", 400};
const DockPanelModule calendar{"calendar", 480};
const QSizeF peekSize(68, 92);

// With the source at -48 by default, a later call with 60 counts as coming from below, and a
// return to -48 as coming from above.
void reveal(PresentationFixture& f, const std::optional<DockPanelModule>& module, double sourceY = -48)
{
    f.presentation().move(true, module, sourceY, false, peekSize, 384);
}

TEST(DockPresentation, StartsIdleWithTheRestingFrame)
{
    PresentationFixture f;
    const DockFrame expected{0, 0, 68, 92, 0, 384, 560, -152, 1, 0, 0, 360};
    EXPECT_EQ(f.frame(), expected);
    EXPECT_TRUE(f.presentation().displayedID().isNull());
    EXPECT_TRUE(f.presentation().content()->layers().isEmpty());
    EXPECT_FALSE(f.driver.running());
}

TEST(DockPresentation, RevealOvershootsThenSettlesAndStopsFrames)
{
    PresentationFixture f;
    f.presentation().move(true, std::nullopt, 0, false, peekSize, 384);
    ASSERT_TRUE(f.driver.running());
    double peak = 0;
    while (f.driver.running()) {
        // The step size matters: frame 30 falls on 0.25 s, the exact moment of the peak, so the
        // sampled maximum can be held to 1e-4. A step that straddled the peak would read low.
        f.frames(1, 1.0 / 120);
        peak = std::max(peak, f.frame().reveal);
    }
    EXPECT_NEAR(peak, 1.09478, 1e-4); // reached at 0.25 s, frame 30
    EXPECT_EQ(f.frame().reveal, 1.0);
    EXPECT_FALSE(f.presentation().isRunning());
}

TEST(DockPresentation, PeekFromHiddenTakesItsSizeAtOnceAndAVisiblePeekAnimates)
{
    PresentationFixture f;
    // Nothing shows yet, so there is no old size worth animating from: the first frame already has
    // the full 120 by 80.
    f.presentation().move(false, std::nullopt, 0, true, QSizeF(120, 80), 384);
    f.frames(1);
    EXPECT_EQ(f.frame().peekWidth, 120.0);
    EXPECT_EQ(f.frame().peekHeight, 80.0);
    f.runUntilSettled();
    ASSERT_EQ(f.frame().peek, 1.0);

    f.presentation().move(false, std::nullopt, 0, true, QSizeF(160, 100), 384);
    f.frames(1);
    // With the peek on screen the width travels from 120 to 160, so one frame in it lies strictly
    // between the two.
    EXPECT_GT(f.frame().peekWidth, 120.0);
    EXPECT_LT(f.frame().peekWidth, 160.0);
    f.runUntilSettled();
    EXPECT_EQ(f.frame().peekWidth, 160.0);
    EXPECT_EQ(f.frame().peekHeight, 100.0);
}

TEST(DockPresentation, OpeningAPanelPlacesItAtOnceWithOneOpaqueLayer)
{
    PresentationFixture f;
    reveal(f, clipboard);
    EXPECT_EQ(f.presentation().displayedID(), "clipboard");
    // There is no earlier module to fade from, so the panel gets a resting layer with handoff
    // already at 1. Size and source jump into place while expansion still animates.
    EXPECT_EQ(f.presentation().content()->layers(), DockPanelLayers{DockPanelLayer::resting("clipboard")});
    f.frames(1);
    EXPECT_EQ(f.frame().panelWidth, 384.0);
    EXPECT_EQ(f.frame().panelHeight, 400.0);
    EXPECT_EQ(f.frame().sourceY, -48.0);
    EXPECT_EQ(f.frame().handoff, 1.0);
    EXPECT_EQ(f.frame().exchange, 0.0);
    EXPECT_GT(f.frame().expansion, 0.0);
    EXPECT_LT(f.frame().expansion, 1.0);
}

TEST(DockPresentation, SwitchingModulesCrossFadesAndCollapsesToOneLayer)
{
    PresentationFixture f;
    reveal(f, clipboard, -48);
    f.runUntilSettled();

    reveal(f, calendar, 60); // below the old source: the new panel rises from below
    // An entry reads id, opacity from and to, offset from and to, then the start velocities of
    // opacity and offset. Since the source went down, the old layer leaves towards -18 and the new
    // one enters from 22.
    const DockPanelLayers expected{{"clipboard", 1, 0, 0, -18, 0, 0}, {"calendar", 0, 1, 22, 0, 0, 0}};
    EXPECT_EQ(f.presentation().content()->layers(), expected);
    EXPECT_EQ(f.frame().handoff, 0.0);
    f.frames(1);
    EXPECT_LT(f.frame().exchange, 0.0);
    EXPECT_GT(f.frame().panelHeight, 400.0);

    f.frames(16, 0.02); // 0.32 s
    EXPECT_EQ(f.frame().handoff, 1.0);
    // The faded layer is dropped as soon as the handoff reaches 1; the springs for exchange and
    // height get the extra time of runUntilSettled() to come to rest.
    EXPECT_EQ(f.presentation().content()->layers(), DockPanelLayers{DockPanelLayer::resting("calendar")});
    f.runUntilSettled();
    EXPECT_EQ(f.frame().exchange, 0.0);
    EXPECT_EQ(f.frame().panelHeight, 480.0);
}

TEST(DockPresentation, SwitchingBackMidHandoffRevivesTheFadingLayer)
{
    PresentationFixture f;
    reveal(f, clipboard, -48);
    f.runUntilSettled();
    reveal(f, calendar, 60);
    f.frames(8, 0.02); // handoff half done

    // The clipboard layer is still fading out, so it is given new targets instead of being added a
    // third time. Both layers start from where they stand at this moment, speed included, so
    // nothing jumps.
    reveal(f, clipboard, -48); // above the calendar's source: direction -1
    const DockPanelLayers& layers = f.presentation().content()->layers();
    ASSERT_EQ(layers.size(), 2);
    // At p = 0.5 a fade 1 → 0 stands at 0.5 with slope -1.5 per unit of progress.
    EXPECT_EQ(layers[0].id, "clipboard");
    EXPECT_NEAR(layers[0].startOpacity, 0.5, 1e-9);
    EXPECT_EQ(layers[0].targetOpacity, 1.0);
    EXPECT_NEAR(layers[0].startOffset, -9, 1e-9);
    EXPECT_EQ(layers[0].targetOffset, 0.0);
    // Velocities are per second, so the slope is divided by the 0.32 s handoff: -1.5 / 0.32 =
    // -4.6875. It still points towards fading out, so the layer dims a little further before
    // turning back to 1.
    EXPECT_NEAR(layers[0].startOpacityVelocity, -1.5 / 0.32, 1e-9);
    EXPECT_NEAR(layers[0].startOffsetVelocity, -18 * 1.5 / 0.32, 1e-9);
    EXPECT_EQ(layers[1].id, "calendar");
    EXPECT_NEAR(layers[1].startOpacity, 0.5, 1e-9);
    EXPECT_EQ(layers[1].targetOpacity, 0.0);
    // The calendar was halfway from 22 to 0, hence 11. It now leaves towards +18, the mirror of
    // the -18 used when the source moved down.
    EXPECT_NEAR(layers[1].startOffset, 11, 1e-9);
    EXPECT_EQ(layers[1].targetOffset, 18.0);
    EXPECT_NEAR(layers[1].startOpacityVelocity, 1.5 / 0.32, 1e-9);
    EXPECT_EQ(f.frame().handoff, 0.0);
}

TEST(DockPresentation, ClosingThePanelForgetsTheModuleOnceExpansionSettles)
{
    PresentationFixture f;
    reveal(f, clipboard);
    f.runUntilSettled();
    reveal(f, std::nullopt);
    f.frames(1);
    // The id must outlive the request to close, because the shrinking panel still has contents to
    // show.
    EXPECT_EQ(f.presentation().displayedID(), "clipboard");
    f.runUntilSettled();
    EXPECT_EQ(f.frame().expansion, 0.0);
    EXPECT_TRUE(f.presentation().displayedID().isNull());
    EXPECT_TRUE(f.presentation().content()->layers().isEmpty());
}

TEST(DockPresentation, PullStretchIsRubberBanded)
{
    // The positive rows fit pull = 64 * d / (d + 100): 100 gives 6400 / 200 = 32, and 300 gives
    // 19200 / 400 = 48. Negative distances and NaN give 0, so a bad input cannot spread into the
    // frame.
    const struct {
        double distance, pull;
    } cases[] = {{-20, 0}, {0, 0}, {100, 32}, {300, 48}, {std::nan(""), 0}};
    PresentationFixture f;
    for (const auto& c : cases) {
        f.presentation().updatePull(c.distance, 300);
        EXPECT_DOUBLE_EQ(f.frame().pull, c.pull) << c.distance;
        EXPECT_EQ(f.frame().pullY, 300.0);
    }
    // However far the drag goes, the stretch stays below 64.
    f.presentation().updatePull(1e9, 300);
    EXPECT_LT(f.frame().pull, 64.0);
}

TEST(DockPresentation, ReleaseCompletesOnceThePullHasSprungBack)
{
    PresentationFixture f;
    int completions = 0;
    f.presentation().updatePull(100, 300);
    f.presentation().releasePull([&] { ++completions; });
    EXPECT_TRUE(f.driver.running());
    f.frames(5);
    EXPECT_EQ(completions, 0);
    f.runUntilSettled();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(f.frame().pull, 0.0);

    // A new drag or a newer release drops the pending completion.
    int dropped = 0;
    f.presentation().updatePull(100, 300);
    f.presentation().releasePull([&] { ++dropped; });
    // Dragging again before the spring has come to rest discards the first callback, so its
    // counter stays at 0 while the second release completes as usual.
    f.presentation().updatePull(50, 300);
    f.presentation().releasePull([&] { ++completions; });
    f.runUntilSettled();
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(completions, 2);
}

// With no screen to pace frames (a monitor being unplugged) the released pull must not
// stay stretched with its pin toggle pending.
TEST(DockPresentation, ReleaseWithoutFramesSnapsBackAndCompletes)
{
    {
        PresentationFixture f;
        f.driver.available = false;
        int completions = 0;
        f.presentation().updatePull(100, 300);
        f.presentation().releasePull([&] { ++completions; });
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(f.frame().pull, 0.0);
    }
    {
        PresentationFixture f;
        int completions = 0;
        f.presentation().updatePull(100, 300);
        f.presentation().releasePull([&] { ++completions; });
        f.frames(3);
        ASSERT_EQ(completions, 0);
        f.driver.available = false;
        // Attaching the window again is the point where the loss of frames is noticed, so the
        // pending completion has to run inside this call.
        f.presentation().attach(&f.window);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(f.frame().pull, 0.0);
    }
}

TEST(DockPresentation, ReducedMotionSnapsEverythingAndStopsFrames)
{
    PresentationFixture f;
    reveal(f, clipboard);
    f.frames(3);
    f.presentation().updatePull(100, 300);
    int completions = 0;
    f.presentation().releasePull([&] { ++completions; });

    f.reducedMotion = true;
    // The release begun above is still pending; this move must finish it along with snapping every
    // value, or its callback would wait for frames that no longer come.
    f.presentation().move(true, calendar, 60, true, QSizeF(120, 80), 300);
    EXPECT_EQ(completions, 1);
    // The sixth value, 300, is the panel width passed to move(); the last, also 300, is the pullY
    // left by updatePull().
    const DockFrame expected{1, 1, 120, 80, 1, 300, 480, 60, 1, 0, 0, 300};
    EXPECT_EQ(f.frame(), expected);
    EXPECT_EQ(f.presentation().content()->layers(), DockPanelLayers{DockPanelLayer::resting("calendar")});
    EXPECT_FALSE(f.driver.running());

    f.presentation().updatePull(100, 300);
    EXPECT_EQ(f.frame().pull, 0.0);
    // There is no stretch to spring back from, so the callback runs inside the call and the driver
    // stays stopped.
    f.presentation().releasePull([&] { ++completions; });
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(f.driver.running());
}

TEST(DockPresentation, NeverRunsWithoutAWindow)
{
    PresentationFixture f;
    f.presentation().attach(nullptr);
    f.presentation().move(true, std::nullopt, 0, false, peekSize, 384);
    EXPECT_FALSE(f.driver.running());
    // Without a window the move does not snap to its goal either: reveal stays at 0.
    EXPECT_EQ(f.frame().reveal, 0.0);
}

TEST(AnimationProfile, ReportsIntervalStatistics)
{
    AnimationProfile profile;
    EXPECT_TRUE(profile.report(60, 60).isEmpty());
    const struct {
        double time;
        bool moving;
    } callbacks[] = {{0, true}, {0.01, false}, {0.03, true}, {0.06, false}, {0.10, true}};
    for (const auto& c : callbacks)
        profile.record(c.time, c.moving);
    // The gaps are 10, 20, 30 and 40 ms, so 4 / 0.10 s = 40 Hz, and the median of an even count is
    // the upper middle one, 30. Visible motion counts the gaps that end in a moving callback, 20
    // and 40 ms: 2 / 0.06 s = 33.3 Hz.
    EXPECT_EQ(profile.report(60, 60),
              "Korvel animation: screen=60 Hz requested=60 Hz callbacks=40.0 Hz intervals=4 median=30.00 ms "
              "p95=40.00 ms max=40.00 ms\n"
              "Korvel visible motion: callbacks=33.3 Hz p95=40.00 ms intervals=2\n");
    profile.reset();
    EXPECT_TRUE(profile.report(60, 60).isEmpty());
}

TEST(DockPresentation, WritesStatisticsAtEachPauseOnlyWhenProfiling)
{
    for (bool profiling : {false, true}) {
        PresentationFixture f(profiling);
        f.presentation().move(true, std::nullopt, 0, false, peekSize, 384);
        f.runUntilSettled();
        if (!profiling) {
            EXPECT_TRUE(f.statistics.isEmpty());
            continue;
        }
        // The anchors demand that the one pause produced one report and nothing else. Screen rate
        // and interval counts are left open, while the 10 ms spacing of the simulated frames fixes
        // the other figures.
        static const QRegularExpression pattern(
            "^Korvel animation: screen=\\d+ Hz requested=120 Hz callbacks=100.0 Hz intervals=\\d+ "
            "median=10.00 ms p95=10.00 ms max=10.00 ms\n"
            "Korvel visible motion: callbacks=100.0 Hz p95=10.00 ms intervals=\\d+\n$");
        EXPECT_TRUE(pattern.match(QString::fromUtf8(f.statistics)).hasMatch()) << f.statistics.toStdString();
    }
}

} // namespace
} // namespace korvel
