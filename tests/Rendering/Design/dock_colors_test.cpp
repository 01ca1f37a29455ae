/*
 * Checks the dock's colour tokens by measuring them, without repeating their values. A local
 * contrast function turns two colours into a ratio, which the tests hold against minimums for text
 * and accents. The last test fixes the luminance at which contrastingText changes from white to
 * black. The function under test and the measurement are separate code, so an error in one shows
 * up against the other.
 */
#include "Rendering/Design/Tokens/DockColors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace korvel {
namespace {

// The WCAG contrast ratio of two colours, from 1 (none) to 21 (black on white).
double contrastRatio(const QColor& a, const QColor& b)
{
    // Channels are made linear before they are weighted. Grey 0.46 gives ((0.46 + 0.055) /
    // 1.055)^2.4, about 0.1789; the weights add up to 1, so that is also its luminance.
    const auto luminance = [](const QColor& color) {
        const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        const QColor rgb = color.toRgb();
        return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // Taking the lighter colour as numerator makes the order of the arguments irrelevant. White
    // and black give 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Token {
    const char* name;
    const QColor& color;
};

TEST(DockColors, TokensAreOpaqueRgbAndShared)
{
    const Token tokens[] = {
        {"dockText", Color::dockText()},   {"dockSecondary", Color::dockSecondary()},
        {"dockSurface", Color::dockSurface()}, {"dockCoral", Color::dockCoral()},
        {"dockMint", Color::dockMint()},   {"dockLavender", Color::dockLavender()},
        {"dockBlue", Color::dockBlue()},   {"dockYellow", Color::dockYellow()},
    };
    for (const Token& token : tokens) {
        EXPECT_TRUE(token.color.isValid()) << token.name;
        // QColor's comparison includes the colour model, so an HSV token would differ from its RGB
        // conversion even when both look the same.
        EXPECT_EQ(token.color, token.color.toRgb()) << token.name << " is not an RGB colour";
        EXPECT_EQ(token.color.alphaF(), 1.0) << token.name;
    }
    EXPECT_EQ(&Color::dockMint(), &Color::dockMint()) << "created once and shared";
}

// Text reads on the surface (WCAG: 7:1 for the main text, 4.5:1 for the secondary), every
// accent stands out from it (3:1) and carries its contrasting text at 4.5:1.
TEST(DockColors, TextAndAccentsContrastWithWhatTheySitOn)
{
    EXPECT_GE(contrastRatio(Color::dockText(), Color::dockSurface()), 7.0);
    EXPECT_GE(contrastRatio(Color::dockSecondary(), Color::dockSurface()), 4.5);
    const Token accents[] = {
        {"dockCoral", Color::dockCoral()}, {"dockMint", Color::dockMint()},   {"dockLavender", Color::dockLavender()},
        {"dockBlue", Color::dockBlue()},   {"dockYellow", Color::dockYellow()},
    };
    for (const Token& accent : accents) {
        EXPECT_GE(contrastRatio(accent.color, Color::dockSurface()), 3.0) << accent.name;
        EXPECT_GE(contrastRatio(accent.color, contrastingText(accent.color)), 4.5) << accent.name;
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
    // Black and white text contrast equally where (L + 0.05)² = 1.05 × 0.05, so L is about 0.179.
    // The greys 0.46 and 0.47 lie just either side of it. An invalid colour has zero components
    // and would measure as black, so the expected black text needs its own case.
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
