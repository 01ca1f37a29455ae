/*
 * Drives MediaSpectrumMotion with no window and no real time, and checks the bands, impulses,
 * palette and time it says to show. Each test makes the motion appear, gives it targets, moves
 * time by hand and reads displayNow(). The test of the delayed switch-off moves time with the
 * fixture's advance(), through the scheduler that holds the pending work; the others move the
 * clock itself and read the values for that instant.
 */
#include "Rendering/Media/MediaSpectrumMotion.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace korvel;

namespace {

// The motion on a hand-moved clock, placed in the hierarchy as a view is.
class SpectrumMotionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before a test calls appear(), so that the first switch-on is counted as well.
        motion.setOnRenderingChanged([this] { renderingChanges += 1; });
        motion.setPalette({red, green, blue, white});
    }
    void appear(bool active = true)
    {
        motion.setActive(active);
        motion.appear();
    }
    void advance(double s) { scheduler.advance(seconds(s)); }
    MediaSpectrumMotion::Display shown() const { return motion.displayNow(); }

    static constexpr MediaPaletteColor red{1, 0, 0}, green{0, 1, 0}, blue{0, 0, 1}, white{1, 1, 1}, black{0, 0, 0};
    // Members are built in the order declared: the scheduler needs the clock, and the motion needs
    // both and a readable `reduced`. A test that flips `reduced` must then call
    // reduceMotionChanged() to tell the motion.
    ManualClock clock{ReferenceDate::fromUnixSeconds(1'700'000'000)};
    ManualScheduler scheduler{clock};
    bool reduced = false;
    MediaSpectrumMotion motion{clock, scheduler, [this] { return reduced; }};
    int renderingChanges = 0;
};

std::vector<float> lanes(float value, int count = 8) { return std::vector<float>(count, value); }

TEST_F(SpectrumMotionTest, ApproachesTargetsWithTheRiseAndFallConstantsOfEachKind)
{
    appear();
    struct Case {
        const char* name;
        bool bands;      // bands or impulses
        float from, to;
        double tau;
    };
    const Case cases[] = {
        {"band rise", true, 0, 1, MediaSpectrumMotion::kBandRise},
        {"band fall", true, 1, 0.2f, MediaSpectrumMotion::kBandFall},
        {"impulse rise", false, 0, 1, MediaSpectrumMotion::kImpulseRise},
        {"impulse fall", false, 1, 0, MediaSpectrumMotion::kImpulseFall},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Hold the start value long enough to be shown exactly, then retarget.
        motion.setBands(lanes(c.bands ? c.from : 0.5f));
        // Only one kind moves in each case: impulses rest at 0 while bands are measured, bands at
        // 0.5 while impulses are.
        motion.setImpulses(lanes(c.bands ? 0 : c.from));
        clock.advance(seconds(5));
        if (c.bands)
            motion.setBands(lanes(c.to));
        else
            motion.setImpulses(lanes(c.to));
        const double t = 0.02;
        clock.advance(seconds(t));
        const auto& values = c.bands ? shown().bands : shown().impulses;
        // The distance left shrinks by exp(-t / tau). For the band rise, with tau 0.025 s, 0.02 s
        // leaves exp(-0.8) = 0.449, so the lanes show 0.551.
        const double expected = c.to + (c.from - c.to) * std::exp(-t / c.tau);
        for (float v : values)
            EXPECT_NEAR(v, expected, 1e-5);
    }
}

TEST_F(SpectrumMotionTest, RetargetStartsFromTheValueOnScreenNotTheOldTarget)
{
    appear();
    motion.setBands(lanes(1));
    clock.advance(seconds(0.01));
    const float midway = shown().bands[0];
    // About 1 - exp(-0.01 / 0.025) = 0.33. The bounds make sure that the rise is really cut short,
    // or the start value could not be told from the old target.
    ASSERT_GT(midway, 0.1f);
    ASSERT_LT(midway, 0.9f);
    motion.setBands(lanes(0));
    // No time has passed since the new target, so the value must not jump.
    EXPECT_NEAR(shown().bands[0], midway, 1e-6);
    clock.advance(seconds(0.01));
    // The target now lies below the shown value, so the fall constant applies, counted from the
    // moment of the retarget.
    EXPECT_NEAR(shown().bands[0], midway * std::exp(-0.01 / MediaSpectrumMotion::kBandFall), 1e-5);
}

TEST_F(SpectrumMotionTest, InputsAreClampedAndMissingLanesAreZero)
{
    appear();
    // Values below 0 become 0, those above 1 become 1, and NaN becomes 0. Four of the eight lanes
    // are given; the rest count as 0.
    motion.setBands({-0.5f, 1.7f, 0.25f, NAN});
    motion.setImpulses({2.0f});
    // 200 band rise constants, so nothing of the start value is left at float precision.
    clock.advance(seconds(5));
    const auto d = shown();
    const float expectedBands[8] = {0, 1, 0.25f, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(d.bands[i], expectedBands[i]) << "lane " << i;
    EXPECT_FLOAT_EQ(d.impulses[0], 1);
    EXPECT_FLOAT_EQ(d.impulses[1], 0);
}

TEST_F(SpectrumMotionTest, AnInactiveViewIgnoresFramesAndTurningInactiveFallsToZero)
{
    appear(false);
    motion.setBands(lanes(0.8f));
    clock.advance(seconds(1));
    // The bands given while inactive are not shown, but they are kept for setActive(true) below.
    EXPECT_FLOAT_EQ(shown().bands[3], 0);
    EXPECT_FALSE(motion.isRendering());

    motion.setActive(true); // takes the bands given meanwhile
    EXPECT_TRUE(motion.isRendering());
    clock.advance(seconds(5));
    EXPECT_FLOAT_EQ(shown().bands[3], 0.8f);

    motion.setActive(false);
    // One band fall constant, so 0.8 / e = 0.294 is left: the view fades out instead of going dark
    // at once.
    clock.advance(seconds(0.035));
    EXPECT_NEAR(shown().bands[3], 0.8 * std::exp(-1.0), 1e-5);
}

TEST_F(SpectrumMotionTest, SwitchesOffAfterSilenceUnlessNewEnergyArrives)
{
    appear();
    motion.setBands(lanes(0.5f));
    ASSERT_TRUE(motion.isRendering());

    // Silence, then energy within the delay: the switch-off is cancelled.
    motion.setBands(lanes(0));
    // Short of the 0.64 s delay. The further 1.0 s runs past the deadline, so a switch-off that
    // had not been cancelled would show.
    advance(0.6);
    motion.setBands(lanes(0.3f));
    advance(1.0);
    EXPECT_TRUE(motion.isRendering());

    // Silence held: off after 0.64 s, not before, with the levels at rest.
    motion.setBands(lanes(0));
    advance(0.63);
    EXPECT_TRUE(motion.isRendering());
    advance(0.02);
    EXPECT_FALSE(motion.isRendering());
    EXPECT_EQ(shown().bands, MediaSpectrumMotion::Lanes{});
    // One switch-on and one switch-off. The cancelled switch-off must not have been reported.
    EXPECT_EQ(renderingChanges, 2);

    // Impulses alone are no energy; leaving drops a pending switch-off.
    motion.setBands(lanes(0.5f));
    motion.setBands(lanes(0));
    motion.setImpulses(lanes(1));
    motion.disappear();
    advance(1);
    // Still on, because nothing is left to switch it off: the empty queue below shows that the
    // work was dropped and not just put off.
    EXPECT_TRUE(motion.isRendering());
    EXPECT_EQ(scheduler.pendingCount(), 0);
}

TEST_F(SpectrumMotionTest, MovesUntilEveryLaneIsWithinAStillStepOfItsTargetAndWhileAFadeRuns)
{
    appear();
    // 0 to 0.8 at the band rise: within a step after 0.025 s * ln(0.8 * 512) = 0.150 s.
    motion.setBands(lanes(0.8f));
    // isMoving() is asked about later instants while the clock stands still. At 0.145 s the
    // distance left is 0.0024, at 0.155 s it is 0.0016, on either side of the 1/512 = 0.00195
    // step.
    EXPECT_TRUE(motion.isMoving(clock.now()));
    EXPECT_TRUE(motion.isMoving(clock.now().addingSeconds(0.145)));
    EXPECT_FALSE(motion.isMoving(clock.now().addingSeconds(0.155)));

    // One lane moving is enough; an impulse moves too.
    clock.advance(seconds(1));
    std::vector<float> oneLane = lanes(0.8f);
    oneLane[6] = 0.7f;
    motion.setBands(oneLane);
    // Falling from 0.8 to 0.7 leaves 0.1 * exp(-0.1 / 0.035) = 0.0057 after 0.1 s, still more than
    // a step.
    EXPECT_TRUE(motion.isMoving(clock.now().addingSeconds(0.1)));
    clock.advance(seconds(1));
    motion.setImpulses({0, 0, 1});
    EXPECT_TRUE(motion.isMoving(clock.now().addingSeconds(0.05)));
    clock.advance(seconds(1));
    EXPECT_FALSE(motion.isMoving(clock.now()));

    // A palette fade moves the picture for its whole length.
    motion.setPalette({blue, blue, blue, blue});
    // The fade lasts 0.4 s, probed just before and just after its end.
    EXPECT_TRUE(motion.isMoving(clock.now().addingSeconds(0.39)));
    EXPECT_FALSE(motion.isMoving(clock.now().addingSeconds(0.41)));

    // Reduce motion shows targets as they are: nothing moves.
    reduced = true;
    motion.reduceMotionChanged();
    motion.setBands(lanes(0.1f));
    motion.setPalette({red, red, red, red});
    EXPECT_FALSE(motion.isMoving(clock.now()));
}

TEST_F(SpectrumMotionTest, PaletteFadesWithASmoothstepAndARestartBeginsFromTheColoursOnScreen)
{
    appear();
    // The first colour goes from red to black. The numbers below count on full red at the start,
    // so the palette given before appear() must show at once, without a fade of its own.
    motion.setPalette({black, black, black, black});
    clock.advance(seconds(0.2)); // halfway: smoothstep(0.5) = 0.5
    EXPECT_NEAR(shown().palette[0].red, 0.5, 1e-6);
    clock.advance(seconds(0.1)); // p = 0.75: e = 0.84375
    EXPECT_NEAR(shown().palette[0].red, 1 - 0.84375, 1e-6);

    const float onScreen = shown().palette[0].red;
    motion.setPalette({white, white, white, white});
    EXPECT_NEAR(shown().palette[0].red, onScreen, 1e-6);
    clock.advance(seconds(0.4));
    EXPECT_EQ(shown().palette[0], white);
}

TEST_F(SpectrumMotionTest, ShortPalettesRepeatFromTheirStartAndAnEmptyOneIsNeutral)
{
    // Colour i is taken from place i modulo the number given, so two colours alternate.
    EXPECT_EQ(MediaSpectrumMotion::fourColors({red, green}), (MediaSpectrumPalette{red, green, red, green}));
    EXPECT_EQ(MediaSpectrumMotion::fourColors({blue}), (MediaSpectrumPalette{blue, blue, blue, blue}));
    EXPECT_EQ(MediaSpectrumMotion::fourColors({}), MediaArtworkPalette::neutral);
    appear();
    motion.setPalette({green, blue});
    clock.advance(seconds(1));
    EXPECT_EQ(shown().palette, (MediaSpectrumPalette{green, blue, green, blue}));
}

TEST_F(SpectrumMotionTest, ReduceMotionShowsTargetsAsTheyAreWithoutImpulsesTimeOrClock)
{
    appear();
    clock.advance(seconds(3));
    reduced = true;
    motion.reduceMotionChanged();
    motion.setBands(lanes(0.6f));
    motion.setImpulses(lanes(1));
    motion.setPalette({blue, blue, blue, blue});
    const auto d = shown();
    // The bands hold energy here, yet the frame clock stays off, since nothing shown depends on
    // time.
    EXPECT_FALSE(motion.isRendering());
    EXPECT_FLOAT_EQ(d.bands[5], 0.6f);
    EXPECT_EQ(d.impulses, MediaSpectrumMotion::Lanes{});
    EXPECT_EQ(d.time, 0);
    EXPECT_EQ(d.palette[0], blue); // no fade

    reduced = false;
    motion.reduceMotionChanged();
    EXPECT_TRUE(motion.isRendering());
    // Time was only shown as 0 while motion was reduced. Afterwards it carries on from the 3 s
    // since appear() and does not start over.
    EXPECT_GT(shown().time, 2.9f);
}

} // namespace
