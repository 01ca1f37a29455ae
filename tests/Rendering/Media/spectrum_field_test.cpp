/*
 * Samples the painted spectrum as a function of a display state and a point, and compares alpha
 * and colour with what bands, onsets and palette should give. Points are fractions of the width
 * and height, with y rising from the bottom. The displays are set by hand, so neither sound nor
 * animation is involved. top() and fillBottom() are then held against at(), the reference for a
 * single point, so a change to one of them has to keep agreeing with it.
 */
#include "Rendering/Media/MediaSpectrumField.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace korvel;

namespace {

namespace field = MediaSpectrumField;

// The width handed to the field is separate from the number of pixels painted: the image test
// below uses it with 11 columns.
constexpr float kFieldWidth = 220;

// One colour in all four places keeps the palette from varying with x. The default red has no
// green or blue, so green in a result shows a mix towards white.
MediaSpectrumMotion::Display restingDisplay(MediaPaletteColor color = {1, 0, 0})
{
    MediaSpectrumMotion::Display display;
    display.palette = {color, color, color, color};
    return display;
}

// The horizontal centre of lane i.
float laneCentre(int i) { return (i + 0.5f) / MediaSpectrumMotion::kLaneCount; }

TEST(SpectrumField, LanesAndColoursSitAcrossTheWidthInOrder)
{
    // Each lane has its own value, so a swapped or shifted lane shows. The first centre is at 0.5
    // / 8 = 0.0625 and the last at 0.9375; outside them the curve holds the end values.
    const MediaSpectrumMotion::Lanes lanes{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f};
    for (int i = 0; i < MediaSpectrumMotion::kLaneCount; ++i)
        EXPECT_FLOAT_EQ(field::curve(lanes, laneCentre(i)), lanes[size_t(i)]) << "lane " << i;
    EXPECT_FLOAT_EQ(field::curve(lanes, 0), lanes[0]) << "flat before the first centre";
    EXPECT_FLOAT_EQ(field::curve(lanes, 1), lanes[7]) << "flat after the last centre";

    // The four colours sit at 0, 1/3, 2/3 and 1. At 1/6, halfway from red to green, the blend is
    // half of each, and an x outside 0 to 1 takes the nearest end's colour.
    const MediaSpectrumPalette palette{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}}};
    const struct {
        float x;
        MediaPaletteColor expected;
    } cases[] = {{-0.5f, palette[0]}, {0, palette[0]}, {1 / 3.f, palette[1]}, {2 / 3.f, palette[2]},
                 {1, palette[3]},     {1.5f, palette[3]}, {1 / 6.f, {0.5f, 0.5f, 0}}};
    for (const auto& c : cases) {
        const MediaPaletteColor got = field::paletteAt(palette, c.x);
        EXPECT_NEAR(got.red, c.expected.red, 1e-5) << "x " << c.x;
        EXPECT_NEAR(got.green, c.expected.green, 1e-5) << "x " << c.x;
        EXPECT_NEAR(got.blue, c.expected.blue, 1e-5) << "x " << c.x;
    }
}

TEST(SpectrumField, AtRestAFaintGlowLiesAlongTheBottomAndTheTopIsClear)
{
    const auto display = restingDisplay();
    for (const float x : {0.05f, 0.5f, 0.95f}) {
        const field::Pixel bottom = field::at(display, kFieldWidth, x, 0.02f);
        EXPECT_GT(bottom.alpha, 0.1f) << "x " << x;
        EXPECT_LT(bottom.alpha, 0.4f) << "faint, x " << x;
        // Pixels carry colour already multiplied by alpha, so pure red has its red equal to its
        // alpha.
        EXPECT_FLOAT_EQ(bottom.red, bottom.alpha) << "premultiplied palette red";
        EXPECT_FLOAT_EQ(bottom.green, 0);
        EXPECT_LT(field::at(display, kFieldWidth, x, 0.5f).alpha, 0.01f) << "x " << x;
        EXPECT_LT(field::at(display, kFieldWidth, x, 0.95f).alpha, 0.001f) << "x " << x;
    }
}

TEST(SpectrumField, ALoudBandRaisesTheBodyUnderItsLaneOnly)
{
    auto display = restingDisplay();
    // Lane 3 is centred at 3.5 / 8 = 0.4375. The outermost lanes must stay as clear at half height
    // as they are at rest, so the rise may spread to neighbours but not across the field.
    display.bands[3] = 1;
    const float under = laneCentre(3);
    EXPECT_GT(field::at(display, kFieldWidth, under, 0.5f).alpha, 0.6f);
    EXPECT_GT(field::at(display, kFieldWidth, under, 0.75f).alpha, 0.4f);
    EXPECT_LT(field::at(display, kFieldWidth, laneCentre(0), 0.5f).alpha, 0.01f);
    EXPECT_LT(field::at(display, kFieldWidth, laneCentre(7), 0.5f).alpha, 0.01f);
    // The body is densest low down and fades towards the crest.
    EXPECT_GT(field::at(display, kFieldWidth, under, 0.2f).alpha, field::at(display, kFieldWidth, under, 0.8f).alpha);
}

TEST(SpectrumField, AnOnsetBrightensAndWhitensItsLane)
{
    auto display = restingDisplay();
    // A middling level gives the lanes a body to brighten while leaving the alpha room to grow by
    // the 0.2 asked for below.
    display.bands.fill(0.5f);
    const field::Pixel before = field::at(display, kFieldWidth, laneCentre(2), 0.2f);
    display.impulses[2] = 1;
    const field::Pixel after = field::at(display, kFieldWidth, laneCentre(2), 0.2f);
    EXPECT_GT(after.alpha, before.alpha + 0.2f);
    EXPECT_FLOAT_EQ(before.green, 0);
    // Dividing by alpha undoes the premultiplication. The palette's red has no green, so the
    // quotient tells how far the colour moved towards white, apart from how much brighter it
    // became.
    EXPECT_GT(after.green / after.alpha, 0.3f) << "mixed towards white";
    // Lanes without an onset keep their colour.
    EXPECT_FLOAT_EQ(field::at(display, kFieldWidth, laneCentre(6), 0.2f).green, 0);
}

// Above top() no pixel has a byte's worth of colour, and the rows just under it do: the
// painted field can stop there without cutting anything off or drawing empty rows.
TEST(SpectrumField, TheTopIsWhereTheHighestColumnFadesOut)
{
    struct Case {
        const char* name;
        float bands;
        float impulses;
        float time;
    };
    const Case cases[] = {{"at rest", 0, 0, 0}, {"half", 0.5f, 0, 2.3f}, {"loud, with onsets", 0.9f, 1, 7.1f}, {"full", 1, 1, 0.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // White makes each premultiplied channel as large as it can be, equal to the alpha, so
        // testing alpha alone covers the colours.
        auto display = restingDisplay({1, 1, 1});
        display.bands.fill(c.bands);
        // Halving one lane makes the columns differ in height, so top() has to follow the highest
        // column and not just any of them.
        display.bands[3] *= 0.5f;
        display.impulses.fill(c.impulses);
        display.time = c.time;
        constexpr int kColumns = 40;
        // top() is asked about the same 40 columns that the loop samples at their centres.
        const float top = field::top(display, kFieldWidth, kColumns);
        float below = 0;
        for (int i = 0; i < kColumns; ++i) {
            const float x = (i + 0.5f) / kColumns;
            // An alpha under half a step of 255 rounds to 0, so a row above the top would paint
            // nothing.
            for (float y = top + 0.002f; y <= 1; y += 0.01f)
                EXPECT_LT(field::at(display, kFieldWidth, x, y).alpha * 255, 0.5f) << "x " << x << " y " << y;
            // Only the highest column has to show colour just under the top, hence the maximum
            // over all columns.
            below = std::max(below, field::at(display, kFieldWidth, x, top - 0.05f).alpha);
        }
        // A top of 1 means the full height is painted: no row lies above it, and nothing is asked
        // of the rows below.
        if (top < 1) {
            EXPECT_GT(below * 255, 0.5f) << "colour just under the top";
        }
    }
}

TEST(SpectrumField, FillsAnImageTopRowFirstWithTheFieldAtEachPixelsCentre)
{
    auto display = restingDisplay({0.2f, 0.6f, 1});
    // The bands fall from left to right, so an image mirrored either way would fail the two corner
    // checks at the end.
    display.bands = {0.9f, 0.7f, 0.5f, 0.3f, 0.2f, 0.1f, 0.1f, 0};
    display.time = 3.7f;
    QImage image(11, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    field::fillBottom(display, kFieldWidth, image.height(), image);
    for (const QPoint p : {QPoint(0, 15), QPoint(5, 8), QPoint(10, 0), QPoint(2, 3)}) {
        // Pixel rows count downwards while the field's y rises, hence the subtraction. Pixel (0,
        // 15) is sampled at x = 0.5 / 11 and y = 1 - 15.5 / 16 = 0.031.
        const field::Pixel expected =
            field::at(display, kFieldWidth, (p.x() + 0.5f) / 11, 1 - (p.y() + 0.5f) / 16);
        // For this format pixel() returns the stored premultiplied bytes, which compare directly
        // with the field's channels; the tolerance of 1 allows for rounding.
        const QRgb got = image.pixel(p);
        EXPECT_NEAR(qAlpha(got), expected.alpha * 255, 1) << p.x() << "," << p.y();
        EXPECT_NEAR(qRed(got), expected.red * 255, 1) << p.x() << "," << p.y();
        EXPECT_NEAR(qBlue(got), expected.blue * 255, 1) << p.x() << "," << p.y();
    }
    EXPECT_GT(qAlpha(image.pixel(0, 15)), 100) << "the loud left end, at the bottom";
    EXPECT_LT(qAlpha(image.pixel(10, 0)), 3) << "the quiet right end, at the top";

    // The bottom rows alone are those same rows.
    QImage bottom(11, 5, QImage::Format_ARGB32_Premultiplied);
    // The third argument is the height of the whole field, not of the image: five rows out of 16
    // are rows 11 to 15. The image is not cleared first, so the exact comparison also relies on
    // fillBottom() writing every pixel.
    field::fillBottom(display, kFieldWidth, 16, bottom);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 11; ++x)
            EXPECT_EQ(bottom.pixel(x, y), image.pixel(x, 11 + y)) << x << "," << y;
}

} // namespace
