/*
 * Checks the dock's shapes as pure geometry: a DockFrame, a rail height and a canvas go in, and
 * sizes, rectangles and painter paths come out. Expected numbers are worked out by hand for a 548
 * by 720 canvas, with the rail on its right edge and centred at y = 360. Paths are probed with
 * points just inside and just outside an edge, which tests the filled area without fixing how the
 * curve is built.
 */
#include "Rendering/Presentation/ContinuousRoundedRect.h"
#include "Rendering/Presentation/DockGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace korvel {
namespace {

const QSizeF canvas(548, 720);

// The fields not set here keep their defaults, which the closed card below relies on for its
// height on the rail.
DockFrame frameWith(double reveal, double peek, double expansion)
{
    DockFrame frame;
    frame.reveal = reveal;
    frame.peek = peek;
    frame.expansion = expansion;
    return frame;
}

TEST(DockGeometry, RailSizeFollowsRevealPeekAndPanelUndershoot)
{
    // From collapsed to revealed the rail gains 72 - 9 = 63 in width and 440 - 126 = 314 in
    // height. A reveal of -0.5 counts as -0.06, which gives 5.22 by 107.16. An expansion of -0.1
    // takes 5.6 off the width and adds 4.4 to the height.
    const struct {
        const char* name;
        DockFrame frame;
        double width, height;
    } cases[] = {
        {"collapsed", frameWith(0, 0, 0), 9, 126},
        {"revealed", frameWith(1, 0, 0), 72, 440},
        {"peeking while collapsed", frameWith(0, 1, 0), 68, 92},
        {"panel snapping shut", frameWith(1, 0, -0.1), 66.4, 444.4},
        {"hide overshoot is floored", frameWith(-0.5, 0, 0), 9 - 0.06 * 63, 126 - 0.06 * 314},
    };
    for (const auto& c : cases) {
        const DockGeometry geometry(c.frame, 440, canvas);
        EXPECT_NEAR(geometry.railWidth(), c.width, 1e-9) << c.name;
        EXPECT_NEAR(geometry.currentRailHeight(), c.height, 1e-9) << c.name;
    }
}

TEST(DockGeometry, CardGrowsFromTheRailItemIntoThePanel)
{
    // The closed card spans x 478 to 512, the centre line of the 72 wide rail, and is centred on y
    // = 208. The open one spans x 78 to 462 and y 80 to 640.
    const struct {
        const char* name;
        DockFrame frame;
        QRectF card;
    } cases[] = {
        // Closed: a 34 pt square (w/2 - 2) ending on the rail's centre line, at the item's height.
        {"closed", frameWith(1, 0, 0), QRectF(548 - 36 - 34, 360 - 152 - 17, 34, 34)},
        // Open: right edge 14 pt left of the rail, centred in the canvas.
        {"open", frameWith(1, 0, 1), QRectF(462 - 384, 360 - 280, 384, 560)},
    };
    for (const auto& c : cases) {
        const QRectF card = DockGeometry(c.frame, 440, canvas).card();
        EXPECT_NEAR(card.x(), c.card.x(), 1e-9) << c.name;
        EXPECT_NEAR(card.y(), c.card.y(), 1e-9) << c.name;
        EXPECT_NEAR(card.width(), c.card.width(), 1e-9) << c.name;
        EXPECT_NEAR(card.height(), c.card.height(), 1e-9) << c.name;
    }

    DockFrame kicked = frameWith(1, 0, 1);
    // An exchange of -0.1 narrows the card by a tenth, 384 * 0.9 = 345.6, and makes it 1.8 %
    // taller, 560 * 1.018 = 570.08. The right edge stays put, so the card shrinks towards the
    // rail.
    kicked.exchange = -0.1;
    const QRectF card = DockGeometry(kicked, 440, canvas).card();
    EXPECT_NEAR(card.width(), 345.6, 1e-9);
    EXPECT_NEAR(card.height(), 570.08, 1e-9);
    EXPECT_NEAR(card.right(), 462, 1e-9);
}

TEST(DockGeometry, PullInfluenceIsARaisedCosineKeptOnTheStraightEdge)
{
    // Revealed rail 72 × 440: corner 33.12, straight edge from 173.12 to 546.88.
    DockFrame frame = frameWith(1, 0, 0);
    frame.pullY = 360;
    const DockGeometry centred(frame, 440, canvas);
    // The influence is (1 + cos(pi * d / 130)) / 2 at distance d from the pull. At d = 65 the
    // cosine is 0, which gives 0.5, and the slope is at its steepest, pi / 260. From d = 130 on
    // both are 0.
    const double slope = std::numbers::pi / 260;
    const struct {
        double y, value, derivative;
    } cases[] = {{360, 1, 0}, {425, 0.5, -slope}, {295, 0.5, slope}, {490, 0, 0}, {600, 0, 0}};
    for (const auto& c : cases) {
        const DockPullInfluence influence = centred.pullInfluence(c.y);
        EXPECT_NEAR(influence.value, c.value, 1e-12) << c.y;
        EXPECT_NEAR(influence.derivative, c.derivative, 1e-12) << c.y;
    }

    frame.pullY = 100; // above the straight edge: the centre is held 1 pt inside it
    const DockGeometry nearTop(frame, 440, canvas);
    EXPECT_NEAR(nearTop.pullInfluence(174.12).value, 1, 1e-12);
    // The peak lies inside the straight edge and not on its end, where the corner begins.
    EXPECT_LT(nearTop.pullInfluence(173.12).value, 1);
}

TEST(DockGeometry, EdgeContourRadiiAreCapped)
{
    // The flare is 0.28 of the width up to 26, the corner 0.46 of it up to 39. A width of 100
    // would give 28 and 46, so both caps apply there.
    const struct {
        double width, flare, corner;
    } cases[] = {{72, 20.16, 33.12}, {100, 26, 39}, {200, 26, 39}, {9, 2.52, 4.14}};
    for (const auto& c : cases) {
        EXPECT_NEAR(DockGeometry::flareRadius(c.width), c.flare, 1e-9) << c.width;
        EXPECT_NEAR(DockGeometry::cornerRadius(c.width), c.corner, 1e-9) << c.width;
    }
}

TEST(DockGeometry, RailOutlineBendsOnlyWhenPulled)
{
    DockFrame frame = frameWith(1, 0, 0);
    const QPainterPath straight = DockGeometry::edgeContour(QRectF(QPointF(0, 0), canvas), 72, 440);
    // Runs from the rail's left edge at 478 to 2 pt past the canvas, flaring 20.16 pt
    // above and below the 440 pt rail.
    const QRectF bounds = straight.boundingRect();
    EXPECT_NEAR(bounds.left(), 478, 1e-9);
    EXPECT_NEAR(bounds.right(), 550, 1e-9);
    EXPECT_NEAR(bounds.top(), 140 - 20.16, 1e-9);
    EXPECT_NEAR(bounds.bottom(), 580 + 20.16, 1e-9);
    EXPECT_TRUE(straight.contains(QPointF(479, 360)));
    EXPECT_FALSE(straight.contains(QPointF(477, 360)));
    EXPECT_FALSE(straight.contains(QPointF(478.5, 140.5))); // rounded corner

    // A pull this small counts as none: the path must equal the plain contour exactly, not just
    // nearly.
    frame.pull = 0.001;
    EXPECT_EQ(DockGeometry(frame, 440, canvas).railPath(), straight);

    frame.pull = 20;
    frame.pullY = 360;
    const QPainterPath bent = DockGeometry(frame, 440, canvas).railPath();
    // The full pull of 20 shows at pullY: 478 - 20 = 458.
    EXPECT_NEAR(bent.boundingRect().left(), 458, 0.05);
    EXPECT_TRUE(bent.contains(QPointF(459, 360)));
    // The influence is 0.5 here, so the edge stands at 478 - 10 = 468, between this point and the
    // next.
    EXPECT_TRUE(bent.contains(QPointF(468.5, 425))); // half the bulge 65 pt away
    EXPECT_FALSE(bent.contains(QPointF(467.5, 425)));
    EXPECT_TRUE(bent.contains(QPointF(479, 520))); // straight again from 130 pt on
    EXPECT_FALSE(bent.contains(QPointF(477, 520)));
}

TEST(DockGeometry, RailTooShortForItsCornersIsDrawnUnbentWithSmallerCorners)
{
    DockFrame frame = frameWith(1, 0, 0);
    frame.pull = 30;
    const QPainterPath path = DockGeometry(frame, 50, canvas).railPath(); // corner 33.12 > 25
    const QRectF bounds = path.boundingRect();
    // Two corners of 33.12 do not fit into a height of 50, so no straight edge is left to bend.
    // The pull of 30 is dropped and the left edge stays at 478.
    EXPECT_NEAR(bounds.left(), 478, 1e-9);
    EXPECT_NEAR(bounds.top(), 335 - 20.16, 1e-9);
    EXPECT_TRUE(path.contains(QPointF(479, 360)));
    EXPECT_TRUE(path.contains(QPointF(530, 340)));
}

TEST(DockGeometry, ShellJoinsRailAndCardThroughANeckAtTheRailItem)
{
    DockFrame open = frameWith(1, 0, 1);
    open.sourceY = -152;
    // The card ends at x = 462 and the rail begins at 478, so probes at x = 470 fall in the gap,
    // which only the neck bridges.
    const QPainterPath shell = DockGeometry(open, 440, canvas).shellPath();
    EXPECT_TRUE(shell.contains(QPointF(270, 360)));  // card
    EXPECT_TRUE(shell.contains(QPointF(520, 360)));  // rail
    EXPECT_TRUE(shell.contains(QPointF(470, 208)));  // neck, level with the item at 360 - 152
    EXPECT_FALSE(shell.contains(QPointF(470, 360))); // gap between card and rail
    EXPECT_FALSE(shell.contains(QPointF(470, 150))); // above the neck
    // Where the parts overlap the shell stays filled: no part cancels another.
    EXPECT_TRUE(shell.contains(QPointF(460.5, 208))); // card and neck
    EXPECT_TRUE(shell.contains(QPointF(500, 208)));   // neck and rail

    // With no expansion there is no card or neck to add, so the shell is the rail outline itself.
    const DockGeometry closed(frameWith(1, 0, 0), 440, canvas);
    EXPECT_EQ(closed.shellPath(), closed.railPath());
}

TEST(ContinuousRoundedRect, KeepsItsBoundsAndRoundsItsCorners)
{
    const struct {
        QRectF rect;
        double radius;
    } cases[] = {{QRectF(10, 20, 200, 100), 28}, {QRectF(0, 0, 60, 40), 20}}; // the second is too small
    // A radius of 20 is already half the second rectangle's height of 40, so its corners take up
    // the whole short side. The bounds must hold all the same.
    for (const auto& c : cases) {
        const QPainterPath path = continuousRoundedRect(c.rect, c.radius);
        const QRectF bounds = path.boundingRect();
        EXPECT_NEAR(bounds.left(), c.rect.left(), 1e-6);
        EXPECT_NEAR(bounds.top(), c.rect.top(), 1e-6);
        EXPECT_NEAR(bounds.right(), c.rect.right(), 1e-6);
        EXPECT_NEAR(bounds.bottom(), c.rect.bottom(), 1e-6);
        EXPECT_TRUE(path.contains(c.rect.center()));
        // One point in from the corner lies outside the curve, while the middle of the top side is
        // filled right up to the edge.
        EXPECT_FALSE(path.contains(c.rect.topLeft() + QPointF(1, 1)));
        EXPECT_FALSE(path.contains(c.rect.bottomRight() - QPointF(1, 1)));
        EXPECT_TRUE(path.contains(QPointF(c.rect.center().x(), c.rect.top() + 0.5)));
    }
}

} // namespace
} // namespace korvel
