/*
 * Checks the status icon at three levels: the vector outline, the images rendered from it at one
 * and two times, and the cached QIcon that bundles both sizes. Probe points are given in points on
 * an 18 by 18 canvas and scaled to device pixels, so the same points serve both resolutions. The
 * dark variant repeats the probes with white in place of black, and a palette decides which
 * variant applies.
 */
#include "Rendering/StatusIcon/KorvelStatusIcon.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

namespace Icon = KorvelStatusIcon;

// The alpha of the pixel under a point given in points.
int alphaAt(const QImage& image, QPointF point)
{
    // QImage::pixel() counts device pixels and ignores the ratio, so the point is scaled first:
    // (5.5, 7.5) at 2x reads pixel (11, 15).
    const qreal ratio = image.devicePixelRatio();
    return qAlpha(image.pixel(int(point.x() * ratio), int(point.y() * ratio)));
}

TEST(KorvelStatusIcon, OutlineFillsItsRectangleEdgeToEdge)
{
    const QRectF rect(3.25, 2, 11.5, 14);
    const QPainterPath outline = Icon::path(rect);
    // Under the odd-even rule a point inside both the body and the opening's contour is crossed
    // twice and counts as outside, whichever way the contours are drawn. That keeps the opening
    // empty.
    EXPECT_EQ(outline.fillRule(), Qt::OddEvenFill);
    const QRectF bounds = outline.boundingRect();
    EXPECT_NEAR(bounds.left(), rect.left(), 0.01);
    EXPECT_NEAR(bounds.top(), rect.top(), 0.01);
    EXPECT_NEAR(bounds.right(), rect.right(), 0.01);
    EXPECT_NEAR(bounds.bottom(), rect.bottom(), 0.01);

    // Maps fractions of the rectangle to points, so the probes do not depend on its size: (0.53,
    // 0.365) becomes about (9.35, 7.11).
    const auto unit = [&](qreal u, qreal v) { return QPointF(rect.left() + u * rect.width(), rect.top() + v * rect.height()); };
    EXPECT_FALSE(outline.contains(unit(0.53, 0.365))) << "the opening";
    EXPECT_TRUE(outline.contains(unit(0.18, 0.37))) << "body left of the opening";
    EXPECT_TRUE(outline.contains(unit(0.85, 0.37))) << "body right of the opening";
    EXPECT_TRUE(outline.contains(unit(0.53, 0.12))) << "body above the opening";
    EXPECT_TRUE(outline.contains(unit(0.22, 0.95))) << "the foot";
    EXPECT_FALSE(outline.contains(unit(0.75, 0.9))) << "beside the foot, below the body";
}

TEST(KorvelStatusIcon, RendersBlackShapeOnTransparencyAtOneAndTwoTimes)
{
    for (qreal ratio : {1.0, 2.0}) {
        const QImage image = Icon::image(ratio);
        // The size is in device pixels, 36 by 36 at 2x. A wrong size ends the test here, since the
        // probes below would read other places or miss the image.
        ASSERT_EQ(image.size(), QSize(int(18 * ratio), int(18 * ratio))) << ratio;
        EXPECT_EQ(image.devicePixelRatio(), ratio);
        // Probe points (in points) well inside or outside the shape.
        EXPECT_EQ(alphaAt(image, {5.5, 7.5}), 255) << "body at " << ratio;
        // Alpha alone would accept any opaque colour, so the full pixel is compared too.
        EXPECT_EQ(image.pixel(int(5.5 * ratio), int(7.5 * ratio)), qRgba(0, 0, 0, 255)) << "black at " << ratio;
        EXPECT_EQ(alphaAt(image, {5.5, 14.5}), 255) << "foot at " << ratio;
        EXPECT_EQ(alphaAt(image, {9.5, 7.5}), 0) << "opening at " << ratio;
        EXPECT_EQ(alphaAt(image, {11.5, 14.5}), 0) << "beside the foot at " << ratio;
        EXPECT_EQ(alphaAt(image, {1.5, 9.0}), 0) << "left margin at " << ratio;
        EXPECT_EQ(alphaAt(image, {9.0, 1.5}), 0) << "top margin at " << ratio;
        EXPECT_EQ(alphaAt(image, {16.5, 9.0}), 0) << "right margin at " << ratio;
    }
}

TEST(KorvelStatusIcon, TwoTimesImageResolvesTheQuarterPointLeftEdge)
{
    // The outline's left edge is at x = 3.25 pt. At 1x the pixel column 3..4 is about
    // three quarters covered; at 2x the column 3..3.5 is half covered and 3.5..4 full.
    const QImage one = Icon::image(1);
    const QImage two = Icon::image(2);
    const int row1x = 7, row2x = 15; // y 7..8 pt and 7.5..8 pt, where the edge is vertical
    // Full coverage is 255, so three quarters is about 191 and half about 128. The tolerance of
    // 25, roughly a tenth of full coverage, leaves room for rounding in the antialiasing.
    EXPECT_NEAR(qAlpha(one.pixel(3, row1x)), 191, 25);
    EXPECT_NEAR(qAlpha(two.pixel(6, row2x)), 128, 25);
    EXPECT_EQ(qAlpha(two.pixel(7, row2x)), 255);
}

TEST(KorvelStatusIcon, CachedIconIsAMaskWithBothResolutions)
{
    const QIcon& icon = Icon::cachedIcon();
    // Equal addresses show that repeated calls return one shared icon instead of building a new
    // one.
    EXPECT_EQ(&icon, &Icon::cachedIcon());
    EXPECT_TRUE(icon.isMask());
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(18, 18), QSize(36, 36)}));
    EXPECT_EQ(Icon::accessibleDescription(), "Korvel");
}

TEST(KorvelStatusIcon, DarkPanelsGetAWhiteShape)
{
    using Icon::PanelAppearance;
    for (qreal ratio : {1.0, 2.0}) {
        const QImage image = Icon::image(ratio, PanelAppearance::dark);
        EXPECT_EQ(image.pixel(int(5.5 * ratio), int(7.5 * ratio)), qRgba(255, 255, 255, 255)) << "body at " << ratio;
        EXPECT_EQ(alphaAt(image, {9.5, 7.5}), 0) << "opening at " << ratio;
    }
    const QIcon& dark = Icon::cachedIcon(PanelAppearance::dark);
    EXPECT_NE(&dark, &Icon::cachedIcon(PanelAppearance::light));
    EXPECT_EQ(dark.availableSizes(), (QList<QSize>{QSize(18, 18), QSize(36, 36)}));
    // Asking for 18 by 18 at ratio 2 yields 36 device pixels a side, which shows that the larger
    // image inside the icon is white as well, not just the one made by image().
    const QImage shown = dark.pixmap(QSize(18, 18), 2.0).toImage();
    EXPECT_EQ(shown.pixel(11, 15), qRgba(255, 255, 255, 255)) << "the 2x pixmap, body at (5.5, 7.5) pt";

    struct Case {
        const char* name;
        QColor window, text;
        PanelAppearance expected;
    };
    const Case cases[] = {
        {"light theme", QColor(239, 239, 239), QColor(0, 0, 0), PanelAppearance::light},
        {"dark theme", QColor(42, 42, 42), QColor(238, 238, 238), PanelAppearance::dark},
    };
    for (const Case& c : cases) {
        // Window and text colours are set together, so each case is a consistent theme: dark text
        // on a light window, or the reverse.
        QPalette palette;
        palette.setColor(QPalette::Window, c.window);
        palette.setColor(QPalette::WindowText, c.text);
        EXPECT_EQ(Icon::panelAppearance(palette), c.expected) << c.name;
    }
}

} // namespace
} // namespace korvel
