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
