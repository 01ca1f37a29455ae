/*
 * Feeds scroll movements and clock steps by hand to the logic behind swiping a row open to delete
 * it; no window is needed. A tracker goes through begin(), scroll() and end(), and is then asked
 * whether it consumes the momentum that follows. Its outcomes tell whether an event was consumed
 * and, where the row moves, what its reveal becomes. The press and offset rules are plain
 * functions of the reveal, and the synthesiser derives the start and end of a gesture from pauses
 * between events.
 */
#include "Rendering/Design/Gestures/ScrollPhaseSynthesiser.h"
#include "Rendering/Design/Gestures/SwipeDeleteSelection.h"
#include "Rendering/Design/Gestures/SwipeDeleteTracker.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

using Intent = SwipeDeleteTracker::Intent;

// Scrolls the movements in one gesture over the row, starting from `reveal`, and ends it.
struct Swipe {
    // Where the row stands as the gesture begins: 0 is closed, 88 is open.
    double startReveal;
    // Pairs of dx and dy. A negative dx opens the row: -50 from 0 shows 50, while +30 from 88
    // shows 58.
    std::vector<std::pair<double, double>> movements;
    double shownReveal;   // the reveal after the last movement
    double settledReveal; // where the release settles
};

TEST(SwipeDeleteTracker, RevealsFollowsAndSettles)
{
    // The release goes by where the row stands, with half at 44: 58 settles open and 38 closed. In
    // the last case the first 3 points decide nothing, yet they count once the second event
    // decides, so the reveal is 6 and not 3.
    const Swipe swipes[] = {
        {0, {{-50, 0}}, 50, 88},       // past half the action: opens
        {0, {{-40, 0}}, 40, 0},        // short of half: closes
        {0, {{-188, 0}}, 104, 88},     // over-dragged: 88 + 100 × 0.16, then open
        {88, {{30, 0}}, 58, 88},       // open row pushed back a little stays open
        {88, {{50, 0}}, 38, 0},        // pushed back past half closes
        {0, {{-3, 0}, {-3, 0}}, 6, 0}, // decided on the second event
    };
    for (const Swipe& swipe : swipes) {
        SwipeDeleteTracker tracker;
        tracker.begin(swipe.startReveal, true);
        SwipeDeleteTracker::Outcome outcome;
        // Only the last outcome is kept, since an earlier event may still be undecided and carry
        // no report.
        for (auto [dx, dy] : swipe.movements)
            outcome = tracker.scroll(dx, dy);
        ASSERT_TRUE(outcome.report) << swipe.movements.front().first;
        EXPECT_TRUE(outcome.consumed);
        EXPECT_DOUBLE_EQ(outcome.report->reveal, swipe.shownReveal);
        EXPECT_FALSE(outcome.report->ended);
        const auto released = tracker.end(false);
        ASSERT_TRUE(released.report);
        EXPECT_EQ(*released.report, (SwipeDeleteTracker::Report{swipe.settledReveal, true}));
    }
}

TEST(SwipeDeleteTracker, DecidesTheDirectionOnceBeyondFourPoints)
{
    struct Case {
        double dx, dy;
        Intent intent;
    };
    // One axis must clearly outweigh the other: 10 against 8 (1.25 times) is undecided, 10 against
    // 7 (about 1.43 times) is horizontal. Exactly 4 points is still too short.
    const Case cases[] = {
        {3, 0, Intent::undecided},  {0, -3, Intent::undecided}, {-10, 8, Intent::undecided},
        {-10, 7, Intent::horizontal}, {2, 10, Intent::vertical}, {-4, 0, Intent::undecided},
    };
    for (const Case& c : cases) {
        SwipeDeleteTracker tracker;
        tracker.begin(0, true);
        const auto outcome = tracker.scroll(c.dx, c.dy);
        EXPECT_EQ(tracker.intent(), c.intent) << c.dx << "/" << c.dy;
        EXPECT_EQ(outcome.consumed, c.intent == Intent::horizontal) << c.dx << "/" << c.dy;
        EXPECT_EQ(outcome.report.has_value(), c.intent == Intent::horizontal);
    }
}

TEST(SwipeDeleteTracker, VerticalScrollsAndGesturesElsewhereNeverMoveTheRow)
{
    // The second movement is far larger than the first and sideways, so it would win if the
    // direction were decided anew.
    SwipeDeleteTracker vertical;
    vertical.begin(0, true);
    EXPECT_FALSE(vertical.scroll(0, 20).consumed);
    EXPECT_FALSE(vertical.scroll(-200, 0).consumed) << "a vertical scroll that turns stays vertical";
    EXPECT_FALSE(vertical.end(false).report);
    EXPECT_FALSE(vertical.consumesMomentum(false)) << "momentum after a vertical scroll goes to the list";

    SwipeDeleteTracker outside;
    // False tells begin() that the gesture is not over the row; the same 60 points over it would
    // be a swipe.
    outside.begin(0, false);
    EXPECT_FALSE(outside.scroll(-60, 0).consumed);
    EXPECT_FALSE(outside.end(false).report);
}

TEST(SwipeDeleteTracker, CancelReturnsToTheStartAndMomentumIsSwallowedOnlyAfterASwipe)
{
    SwipeDeleteTracker tracker;
    // Moving 70 back from 88 leaves 18, under half, so a plain release would close the row.
    // Cancelling restores 88 instead.
    tracker.begin(88, true);
    tracker.scroll(70, 0);
    const auto cancelled = tracker.end(true);
    ASSERT_TRUE(cancelled.report);
    EXPECT_EQ(*cancelled.report, (SwipeDeleteTracker::Report{88, true}));
    EXPECT_FALSE(tracker.consumesMomentum(false)) << "a cancelled swipe owns no momentum";

    tracker.begin(0, true);
    tracker.scroll(-60, 0);
    tracker.end(false);
    // The argument marks the last momentum event. That event is consumed and ends the claim, so
    // the third call gives false.
    EXPECT_TRUE(tracker.consumesMomentum(false));
    EXPECT_TRUE(tracker.consumesMomentum(true)) << "the last momentum event is still swallowed";
    EXPECT_FALSE(tracker.consumesMomentum(false));
}

TEST(SwipeDeleteRules, ContentOffsetActionClicksAndPresses)
{
    // The content moves a little further than the reveal, by up to 4 points: 44 gains 2 and 88
    // gains 4. Over-dragging adds no more, so 104 gives 108.
    EXPECT_DOUBLE_EQ(swipe::contentOffset(0), 0);
    EXPECT_DOUBLE_EQ(swipe::contentOffset(44), 46);
    EXPECT_DOUBLE_EQ(swipe::contentOffset(88), 92);
    EXPECT_DOUBLE_EQ(swipe::contentOffset(104), 108);
    EXPECT_FALSE(swipe::actionTakesClicks(43.9));
    EXPECT_TRUE(swipe::actionTakesClicks(44));

    using Press = SwipeDeleteSelection::Press;
    // The arguments are whether the press is on the open row, its x, the row's width and the
    // reveal. With 88 of 300 revealed the action lies at the right end, so 250 falls on it and 100
    // on the content.
    EXPECT_EQ(SwipeDeleteSelection::decidePress(true, 100, 300, 0), Press::passOn) << "no row open";
    EXPECT_EQ(SwipeDeleteSelection::decidePress(true, 100, 300, 88), Press::closeAndConsume) << "on the content";
    EXPECT_EQ(SwipeDeleteSelection::decidePress(true, 250, 300, 88), Press::passOn) << "on the action";
    EXPECT_EQ(SwipeDeleteSelection::decidePress(false, 100, 300, 88), Press::closeAndPass) << "elsewhere";
}

TEST(ScrollPhaseSynthesiser, BeginsAfterQuietAndEndsAfterAPause)
{
    // Time moves only through advance(), so the limits can be tested to the millisecond without
    // waiting.
    ManualClock clock;
    ManualScheduler scheduler(clock);
    int ended = 0;
    ScrollPhaseSynthesiser phases(clock, scheduler, [&] { ++ended; });

    EXPECT_TRUE(phases.event()) << "the first event begins";
    scheduler.advance(std::chrono::milliseconds(100));
    EXPECT_FALSE(phases.event());
    // The second event restarted the pause: the gesture is 219 ms old but has been quiet for 119,
    // and ends at 120.
    scheduler.advance(std::chrono::milliseconds(119));
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(phases.inGesture());
    scheduler.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(phases.inGesture());

    // Ending and beginning have separate limits. Between 120 and 150 ms the end has been
    // signalled, yet a new event does not count as a beginning; it does arm the end again, which
    // makes the second `ended` below.
    scheduler.advance(std::chrono::milliseconds(20)); // 140 ms of quiet
    EXPECT_FALSE(phases.event()) << "under 150 ms of quiet continues the gesture";
    scheduler.advance(std::chrono::milliseconds(150));
    EXPECT_EQ(ended, 2);
    EXPECT_TRUE(phases.event()) << "150 ms of quiet begins a new one";
}

} // namespace
} // namespace korvel
