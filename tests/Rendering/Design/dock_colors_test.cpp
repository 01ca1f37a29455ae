#include "Rendering/Design/DockColors.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

TEST(DockColors, TokensAreOpaqueSrgbConstants)
{
    const QColor& coral = Color::dockCoral();
    EXPECT_NEAR(coral.redF(), 1.0, 1e-4);
    EXPECT_NEAR(coral.greenF(), 0.32, 1e-4);
    EXPECT_NEAR(coral.blueF(), 0.22, 1e-4);
    EXPECT_EQ(coral.alphaF(), 1.0);
    EXPECT_NEAR(Color::dockText().redF(), 0.96, 1e-4);
    EXPECT_EQ(Color::dockText().redF(), Color::dockText().blueF());
    EXPECT_EQ(&Color::dockMint(), &Color::dockMint()) << "created once and shared";
}

TEST(DockColors, EveryTokenHasItsComponents)
{
    struct Case {
        const char* name;
        const QColor& color;
        double red, green, blue;
    };
    const Case cases[] = {
        {"dockText", Color::dockText(), 0.96, 0.96, 0.96},
        {"dockSecondary", Color::dockSecondary(), 0.54, 0.55, 0.57},
        {"dockSurface", Color::dockSurface(), 0.075, 0.078, 0.088},
        {"dockCoral", Color::dockCoral(), 1.0, 0.32, 0.22},
        {"dockMint", Color::dockMint(), 0.55, 0.86, 0.76},
        {"dockLavender", Color::dockLavender(), 0.7, 0.64, 0.93},
        {"dockBlue", Color::dockBlue(), 0.56, 0.73, 1.0},
        {"dockYellow", Color::dockYellow(), 0.96, 0.77, 0.35},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.color, c.color.toRgb()) << c.name << " is not an RGB colour";
        EXPECT_NEAR(c.color.redF(), c.red, 1e-4) << c.name;
        EXPECT_NEAR(c.color.greenF(), c.green, 1e-4) << c.name;
        EXPECT_NEAR(c.color.blueF(), c.blue, 1e-4) << c.name;
        EXPECT_EQ(c.color.alphaF(), 1.0) << c.name;
    }
}

TEST(DockColors, ContrastingTextPicksBlackAboveLuminance0179)
{
    const QColor black(Qt::black), white(Qt::white);
    struct Case {
        const char* name;
        QColor fill;
        QColor expected;
    };
    const Case cases[] = {
        {"dockMint", Color::dockMint(), black},
        {"dockCoral", Color::dockCoral(), black},
        {"dockBlue", Color::dockBlue(), black},
        {"dockYellow", Color::dockYellow(), black},
        {"dockLavender", Color::dockLavender(), black},
        {"dockSecondary", Color::dockSecondary(), black},
        {"dockText", Color::dockText(), black},
        {"dockSurface", Color::dockSurface(), white},
        {"pure black", QColor(Qt::black), white},
        {"grey 0.5 (L 0.214)", QColor::fromRgbF(0.5f, 0.5f, 0.5f), black},
        {"grey 0.46 (L 0.1789)", QColor::fromRgbF(0.46f, 0.46f, 0.46f), white},
        {"grey 0.47 (L 0.1873)", QColor::fromRgbF(0.47f, 0.47f, 0.47f), black},
        {"pure red (L 0.2126)", QColor(Qt::red), black},
        {"pure blue (L 0.0722)", QColor(Qt::blue), white},
        {"an HSV colour is measured in RGB", QColor::fromHsvF(0.0f, 0.0f, 0.46f), white},
        {"invalid colour counts as white", QColor(), black},
    };
    for (const Case& c : cases)
        EXPECT_EQ(contrastingText(c.fill), c.expected) << c.name;
}

} // namespace
} // namespace korvel
