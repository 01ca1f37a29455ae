#include "Rendering/Presentation/DockSpring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace korvel {
namespace {

// Released from rest one unit short of its target, an under-damped oscillator first
// peaks half a damped period later, overshooting by exp(-ζπ/√(1-ζ²)), at rest.
TEST(DockSpring, OvershootsByTheOscillatorsPeakAtHalfADampedPeriod)
{
    struct Case {
        double response, damping, tolerance;
    };
    const Case cases[] = {{0.40, 0.60, 0.0005}, {0.40, 0.62, 0.1}, {0.42, 0.62, 0.0005},
                          {0.44, 0.64, 0.1},    {0.42, 0.48, 0.05}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "response " << c.response << " damping " << c.damping);
        const double dampedPeriod = c.response / std::sqrt(1 - c.damping * c.damping);
        const double overshoot = std::exp(-c.damping * std::numbers::pi / std::sqrt(1 - c.damping * c.damping));
        DockSpring spring = DockSpring::at(0, c.response, c.damping, c.tolerance);
        spring.target = 100;
        spring.step(dampedPeriod / 2);
        EXPECT_NEAR(spring.value, 100 + 100 * overshoot, 1e-9);
        EXPECT_NEAR(spring.velocity, 0, 1e-9);
    }
}

TEST(DockSpring, RevealSpringPeaksAboutNinePointFivePercentAboveOneAndThenNearlyReturns)
{
    DockSpring reveal = DockSpring::at(0, 0.40, 0.60, 0.0005);
    reveal.target = 1;
    reveal.step(0.25); // half the damped period 0.4 / 0.8
    EXPECT_NEAR(reveal.value, 1.094780, 1e-6);
    reveal.step(0.25); // a full period: 1 - e^(-3π/2)
    EXPECT_NEAR(reveal.value, 0.991017, 1e-6);
    EXPECT_NEAR(reveal.velocity, 0, 1e-9);
}

// The step is the exact solution, so many small steps land where one long step does,
// and the velocity it reports is the value's rate of change.
TEST(DockSpring, StepsComposeAndVelocityIsTheValuesRate)
{
    DockSpring oneStep = DockSpring::at(0, 0.42, 0.48, 0.05);
    oneStep.target = 40;
    oneStep.velocity = -300;
    DockSpring manySteps = oneStep;
    oneStep.step(0.137);
    for (int i = 0; i < 137; ++i)
        manySteps.step(0.001);
    EXPECT_NEAR(manySteps.value, oneStep.value, 1e-9);
    EXPECT_NEAR(manySteps.velocity, oneStep.velocity, 1e-7);

    DockSpring later = oneStep;
    const double h = 1e-6;
    later.step(h);
    EXPECT_NEAR((later.value - oneStep.value) / h, oneStep.velocity, 1e-3);
}

TEST(DockSpring, SettlesExactlyOnItsTargetAndSnapsWithoutMotion)
{
    DockSpring spring = DockSpring::at(0, 0.40, 0.60, 0.0005);
    spring.target = 1;
    for (int i = 0; i < 300 && !spring.isSettled(); ++i)
        spring.step(1.0 / 120);
    ASSERT_TRUE(spring.isSettled());
    EXPECT_EQ(spring.value, 1.0);
    EXPECT_EQ(spring.velocity, 0.0);

    // Close to the target but still fast is not settled.
    spring.velocity = 8 * 0.0005;
    EXPECT_FALSE(spring.isSettled());

    spring.snap(7);
    EXPECT_EQ(spring.value, 7.0);
    EXPECT_EQ(spring.target, 7.0);
    EXPECT_EQ(spring.velocity, 0.0);
}

} // namespace
} // namespace korvel
