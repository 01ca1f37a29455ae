#include "Rendering/Design/Glyphs/CalculatorGlyph.h"
#include "Rendering/Design/Glyphs/CalculatorOutline.h"

#include <gtest/gtest.h>

#include <QPolygonF>

namespace korvel {
namespace {

TEST(CalculatorOutline, FollowsTheTwentyFourUnitGridCentredInTheRectangle)
{
    struct Size {
        QRectF rect;
        double u, x0, y0;
    };
    // A square, and a wide rectangle whose grid is set by its height and centred across.
    for (const Size& s : {Size{{0, 0, 24, 24}, 1, 0, 0}, Size{{10, 5, 96, 48}, 2, 34, 5}}) {
        const QPainterPath path = calculatorOutline(s.rect);
        const auto at = [&](double x, double y) { return QPointF(s.x0 + x * s.u, s.y0 + y * s.u); };
        // The seven strokes: the display line, then the dashes row by row, left before right.
        const std::vector<std::pair<QPointF, QPointF>> lines = {
            {at(7, 7), at(17, 7)},   {at(7, 12), at(9, 12)}, {at(15, 12), at(17, 12)}, {at(7, 16), at(9, 16)},
            {at(15, 16), at(17, 16)}, {at(7, 19), at(9, 19)}, {at(15, 19), at(17, 19)},
        };
        const int first = path.elementCount() - int(2 * lines.size());
        ASSERT_GT(first, 0);
        for (size_t i = 0; i < lines.size(); ++i) {
            const QPainterPath::Element from = path.elementAt(first + int(2 * i));
            const QPainterPath::Element to = path.elementAt(first + int(2 * i) + 1);
            EXPECT_TRUE(from.isMoveTo() && to.isLineTo()) << i;
            EXPECT_EQ(QPointF(from), lines[i].first) << "line " << i << " at u " << s.u;
            EXPECT_EQ(QPointF(to), lines[i].second) << "line " << i << " at u " << s.u;
        }
        // The body: 18u × 22u from (3u, u), with rounded corners.
        QPolygonF body; // the corners' control points stay inside the box
        for (int i = 0; i < first; ++i)
            body << QPointF(path.elementAt(i));
        const QRectF box = QRectF(at(3, 1), at(21, 23));
        EXPECT_NEAR(body.boundingRect().left(), box.left(), 1e-9);
        EXPECT_NEAR(body.boundingRect().top(), box.top(), 1e-9);
        EXPECT_NEAR(body.boundingRect().right(), box.right(), 1e-9);
        EXPECT_NEAR(body.boundingRect().bottom(), box.bottom(), 1e-9);
        EXPECT_FALSE(path.contains(box.topLeft() + QPointF(0.2 * s.u, 0.2 * s.u))) << "the corner is rounded";
    }
}

TEST(CalculatorGlyph, MenuImageIsDrawnInTheOneTextColourAtBothResolutions)
{
    const QColor text(0x33, 0x66, 0x99);
    for (qreal ratio : {1.0, 2.0}) {
        const QImage image = CalculatorGlyph::menuImage(ratio, text).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(int(18 * ratio), int(18 * ratio)));
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (qAlpha(pixel) < 128)
                    continue;
                ++opaque;
                EXPECT_NEAR(qRed(pixel), text.red(), 2) << ratio << " at " << x << "," << y;
                EXPECT_NEAR(qGreen(pixel), text.green(), 2);
                EXPECT_NEAR(qBlue(pixel), text.blue(), 2);
            }
        }
        EXPECT_GT(opaque, 20 * ratio * ratio) << ratio;
        // The outline sits 1 pt inside the image: the corner pixels stay clear.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    }
    const QIcon& icon = CalculatorGlyph::menuIcon(text);
    EXPECT_EQ(&icon, &CalculatorGlyph::menuIcon(text));
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(18, 18), QSize(36, 36)}));
}

} // namespace
} // namespace korvel
