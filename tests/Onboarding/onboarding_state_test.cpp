/*
 * Checks the step and direction that the guide's pages follow, on a bare state object. The first
 * test drives move() from a table and records the signals; the second checks the static functions
 * for steps. A move is either carried out whole, with the direction set before the step, or leaves
 * both values alone and sends neither signal.
 */
#include "Onboarding/KorvelOnboardingState.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace korvel {
namespace {

using Step = KorvelOnboardingState::Step;

TEST(KorvelOnboardingState, MovesWithinTheFourPagesAndSetsTheDirectionFirst)
{
    struct Case {
        Step from;
        int delta;
        std::optional<Step> to; // nullopt: nothing changes and nothing is published
        double direction;
    };
    // A delta of 0 is accepted: it publishes the same step again and counts as backward. From the
    // last step, adding the largest int would overflow, so the range check must not rely on a
    // plain int sum.
    const std::vector<Case> cases{
        {Step::welcome, 1, Step::tools, 1},
        {Step::welcome, 2, Step::meetings, 1},
        {Step::start, -1, Step::meetings, -1},
        {Step::tools, 0, Step::tools, -1},
        {Step::start, 1, std::nullopt, 0},
        {Step::welcome, -1, std::nullopt, 0},
        {Step::welcome, 4, std::nullopt, 0},
        {Step::start, std::numeric_limits<int>::max(), std::nullopt, 0},
        {Step::welcome, std::numeric_limits<int>::min(), std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.from) << " by " << c.delta);
        KorvelOnboardingState state;
        state.setStep(c.from);
        // A value that move() doesn't set in these cases, so a rejected move that still touched
        // the direction would show.
        state.setDirection(0.5);
        QSignalSpy steps(&state, &KorvelOnboardingState::stepChanged);
        QSignalSpy directions(&state, &KorvelOnboardingState::directionChanged);
        // The page transition reads the new direction when the step arrives.
        std::vector<double> directionAtStep;
        QObject::connect(&state, &KorvelOnboardingState::stepChanged, [&] { directionAtStep.push_back(state.direction()); });
        state.move(c.delta);
        if (!c.to) {
            EXPECT_EQ(steps.count() + directions.count(), 0);
            EXPECT_EQ(state.step(), c.from);
            EXPECT_EQ(state.direction(), 0.5);
            continue;
        }
        EXPECT_EQ(state.step(), *c.to);
        EXPECT_EQ(state.direction(), c.direction);
        // One entry proves that the step was published once, and its value that the direction was
        // already new.
        EXPECT_EQ(directionAtStep, std::vector<double>{c.direction});
    }
}

TEST(KorvelOnboardingState, StepsAreNumberedAndTheFirstTwoHoldTheRail)
{
    for (Step step : KorvelOnboardingState::allSteps)
        EXPECT_EQ(KorvelOnboardingState::stepFromRaw(int(step)), step);
    // Raw values run from 0 to 3; the numbers just outside give no step instead of an invalid enum
    // value.
    EXPECT_EQ(KorvelOnboardingState::stepFromRaw(-1), std::nullopt);
    EXPECT_EQ(KorvelOnboardingState::stepFromRaw(4), std::nullopt);
    EXPECT_TRUE(KorvelOnboardingState::holdsRail(Step::welcome));
    EXPECT_TRUE(KorvelOnboardingState::holdsRail(Step::tools));
    EXPECT_FALSE(KorvelOnboardingState::holdsRail(Step::meetings));
    EXPECT_FALSE(KorvelOnboardingState::holdsRail(Step::start));
    EXPECT_EQ(KorvelOnboardingState::title(Step::tools), QStringLiteral("Choose your tools"));
}

} // namespace
} // namespace korvel
