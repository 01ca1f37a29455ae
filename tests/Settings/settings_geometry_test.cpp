/*
 * Checks the settings window's layout and spring calculations against numbers worked out by hand,
 * without building a window. Rectangles are compared through expectRect, while section offsets and
 * heights come from a table of frames keyed by page and slot. The spring curves are compared with
 * a separate step-by-step integration of the same equation, so the tested functions aren't checked
 * against themselves.
 */
#include "Rendering/Design/WindowStyle/KorvelSettingsGeometry.h"
#include "Rendering/Design/WindowStyle/KorvelSettingsMotion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korvel {
namespace {

using namespace settings_geometry;

// Compares the four parts one by one, so a failure names the part that is off. The tolerance
// absorbs rounding in products such as 1.1 * 103.
void expectRect(const QRectF& actual, const QRectF& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

TEST(SettingsGeometry, SegmentHighlightRestsOnASegmentAndSwellsBetween)
{
    // With an inset of 2 at both ends, two segments share 210 - 4 = 206, so each is 103 wide and
    // segment 1 starts at 2 + 103 = 105.
    const QSizeF picker(210, 28);
    expectRect(segmentRect(picker, 0), {2, 2, 103, 24});
    expectRect(segmentRect(picker, 1), {105, 2, 103, 24});
    // Halfway, the unswollen x would be 2 + 51.5 = 53.5. The highlight is 7 wider than a segment
    // and grows evenly about its centre, so x is 53.5 - 3.5 = 50.
    expectRect(segmentRect(picker, 0.5), {50, 2, 110, 24});
    // An overshoot keeps moving x with the full bulge; an undershoot has none.
    expectRect(segmentRect(picker, 1.1), {1.1 * 103 + 2, 2, 103, 24});
    expectRect(segmentRect(picker, -0.1), {-10.3 + 2, 2, 103, 24});
}

TEST(SettingsGeometry, ThumbSquashesHalfway)
{
    // The 12-wide thumb travels 28 - 2 * 2 - 12 = 12, from x 2 to 14. Halfway it is wider and
    // flatter but keeps its centre: 6.25 + 15.5 / 2 = 14 and 2.4 + 11.2 / 2 = 8.
    const QSizeF track(28, 16);
    expectRect(thumbRect(track, 0), {2, 2, 12, 12});
    expectRect(thumbRect(track, 1), {14, 2, 12, 12});
    expectRect(thumbRect(track, 0.5), {6.25, 2.4, 15.5, 11.2});
}

TEST(SettingsGeometry, TabHighlightCoversOneTabAndSwellsBetweenTwo)
{
    // Five tabs of 40 with gaps of 2 fill 214 - 2 * 3 = 208, so tabs start 42 apart and tab 2 lies
    // at 3 + 84 = 87. Halfway between two tabs the highlight gains 9 in width, so x is 3 + 21 -
    // 4.5 = 19.5.
    const QSizeF bar(214, 34);
    expectRect(tabHighlightRect(bar, 0, 5), {3, 3, 40, 28});
    EXPECT_NEAR(tabHighlightRect(bar, 2, 5).x(), 87, 1e-9);
    expectRect(tabHighlightRect(bar, 0.5, 5), {19.5, 3, 49, 28});
}

TEST(SettingsGeometry, MissingPlatesCollapseOntoTheFirstPlatesBottomEdge)
{
    // Four groups before, two after: slots 2 and 3 lie flat under slot 0.
    const std::map<int, QRectF> two{{0, {28, 10, 528, 120}}, {1, {28, 170, 528, 80}}};
    expectRect(plateRect(two, 0), {28, 10, 528, 120});
    expectRect(plateRect(two, 1), {28, 170, 528, 80});
    // The bottom edge of slot 0 is 10 + 120 = 130; a missing slot keeps that plate's x and width
    // with zero height.
    expectRect(plateRect(two, 2), {28, 130, 528, 0});
    expectRect(plateRect(two, 3), {28, 130, 528, 0});
    // Without slot 0 there is no edge to fold onto, even if another slot has a frame, so an empty
    // rectangle at x 28 is returned.
    expectRect(plateRect({}, 2), {28, 0, 0, 0});
    expectRect(plateRect({{1, {40, 5, 100, 50}}}, 3), {28, 0, 0, 0});
}

TEST(SettingsGeometry, InactiveContentSitsAsideUnlessMotionIsReduced)
{
    EXPECT_EQ(contentMotion(true, 1, 2, false), ContentMotion{});
    EXPECT_EQ(contentMotion(false, 1, 2, true), ContentMotion{});
    // The sign of the second argument picks the side, and the vertical shift grows with the third:
    // 5 for 0 and 15 for 2.
    EXPECT_EQ(contentMotion(false, 1, 0, false), (ContentMotion{{0.985, 0.95}, {10, 5}}));
    EXPECT_EQ(contentMotion(false, -1, 2, false), (ContentMotion{{0.985, 0.95}, {-10, 15}}));
}

TEST(SettingsGeometry, SectionOffsetAndHeightFollowTheSelectedPage)
{
    // Speech has slot 1 but no slot 0, and Korvlets has no frames at all; the last two cases below
    // depend on these gaps.
    const KorvelSettingsSurfaceFrames frames{
        {{"Activity", 0}, {28, 25, 528, 200}},  {{"Activity", 1}, {28, 270, 528, 90}},
        {{"Activity", 2}, {28, 400, 528, 130}}, {{"Feedback", 0}, {28, 25, 528, 150}},
        {{"Feedback", 1}, {28, 220, 528, 60}},  {{"Speech", 1}, {28, 300, 528, 40}},
    };
    struct Case {
        const char* name;
        KorvelSettingsSurfaceFrames frames;
        QString selected, owner;
        int slot;
        double offset;
        // Empty means that no frames are known yet, which differs from 0, the height of a slot
        // that the selected page lacks.
        std::optional<double> height;
    };
    const Case cases[] = {
        {"no frames yet", {}, "Feedback", "Activity", 2, 0, std::nullopt},
        {"own page", frames, "Activity", "Activity", 1, 0, 90},
        {"same slot elsewhere", frames, "Feedback", "Activity", 1, 220 - 270, 60},
        {"slot missing: onto slot 0's bottom", frames, "Feedback", "Activity", 2, 175 - 400, 0},
        {"neither slot nor slot 0", frames, "Speech", "Activity", 2, 0, 0},
        {"owner frame missing", frames, "Feedback", "Korvlets", 1, 0, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The offset runs from the owner's slot to the same slot on the selected page, here 220 -
        // 270 = -50. If that page lacks the slot, the target is the bottom of its slot 0: 25 + 150
        // - 400 = -225.
        EXPECT_DOUBLE_EQ(sectionOffset(c.frames, c.selected, c.owner, c.slot), c.offset);
        EXPECT_EQ(sectionHeight(c.frames, c.selected, c.slot), c.height);
    }
}

// The spring's equation, ẍ = −ω²(x − 1) − 2ζωẋ, integrated in small steps.
double integrated(const SpringCurve& curve, double seconds)
{
    const double omega = 2 * M_PI / curve.response;
    double x = 0, v = 0;
    const double step = 1e-5;
    // Stopping half a step early keeps accumulated rounding in t from adding or dropping a step.
    for (double t = 0; t < seconds - step / 2; t += step) {
        const double a = -omega * omega * (x - 1) - 2 * curve.dampingFraction * omega * v;
        // The velocity is updated before the position uses it, which keeps this simple integration
        // stable for an oscillating spring.
        v += a * step;
        x += v * step;
    }
    return x;
}

TEST(SettingsMotion, EasingCurvesFollowTheDampedSpring)
{
    using settings_motion::Spring;
    for (const Spring spring : {Spring::selection, Spring::reorder, Spring::control}) {
        const SpringCurve& curve = settings_motion::curve(spring);
        const QEasingCurve easing = settings_motion::easingCurve(spring);
        const double duration = settings_motion::durationMilliseconds(spring) / 1000.0;
        for (const double t : {0.05, 0.1, 0.2, 0.35}) {
            SCOPED_TRACE(t);
            EXPECT_NEAR(settings_motion::springPosition(curve, t), integrated(curve, t), 1e-3);
            // Progress is a fraction of the duration, so the time in seconds is divided by the
            // duration in seconds. The easing gets twice the tolerance of the direct position.
            EXPECT_NEAR(easing.valueForProgress(t / duration), integrated(curve, t), 2e-3);
        }
        EXPECT_DOUBLE_EQ(easing.valueForProgress(0), 0);
        // The animation lands exactly on its target, not a tolerance short of it.
        EXPECT_EQ(easing.valueForProgress(1), 1);
    }
    // The selection spring overshoots a little before settling.
    EXPECT_GT(settings_motion::springPosition(settings_motion::selection, 0.3), 1);
    EXPECT_EQ(settings_motion::curve(settings_motion::Spring::control).response, 0.3);
}

} // namespace
} // namespace korvel
