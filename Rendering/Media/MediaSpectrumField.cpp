/*
 * Computes the spectrum's colour at any point from a display snapshot, in two stages: column()
 * gathers what depends on x alone, and pixel() shades one height of that column. reach() and top()
 * bound how high the colour goes, so a caller can size an image that fillBottom() then fills. Both
 * work from the same column centres when given the same width and column count, so the bound fits
 * the rows drawn.
 */
#include "Rendering/Media/MediaSpectrumField.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace korvel::MediaSpectrumField {

namespace {

// Eases from 0 at edge0 to 1 at edge1, flat at both ends. The edges must differ, since their
// difference is the divisor.
float smoothstep(float edge0, float edge1, float x)
{
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

} // namespace

float curve(const MediaSpectrumMotion::Lanes& lanes, float x)
{
    const float last = float(MediaSpectrumMotion::kLaneCount - 1);
    // Lane i has its centre at (i + 0.5) / 8, so x = 0.25 gives p = 1.5, halfway between lanes 1
    // and 2. The clamp holds the outer lanes' values out to the view's edges.
    const float p = std::clamp(x * MediaSpectrumMotion::kLaneCount - 0.5f, 0.0f, last);
    const float i = std::floor(p);
    // At the last lane i + 1 would be past the array; j then equals i.
    const float j = std::min(i + 1, last);
    return std::lerp(lanes[size_t(i)], lanes[size_t(j)], smoothstep(0, 1, p - i));
}

MediaPaletteColor paletteAt(const MediaSpectrumPalette& palette, float x)
{
    // x may come in outside 0 to 1, as the colour sway is added to it. Four colours make three
    // stretches: x = 0.5 gives p = 1.5, an even mix of the second and third.
    const float p = std::clamp(x, 0.0f, 1.0f) * 3;
    if (p < 1)
        return mixed(palette[0], palette[1], p);
    if (p < 2)
        return mixed(palette[1], palette[2], p - 1);
    return mixed(palette[2], palette[3], p - 2);
}

Column column(const MediaSpectrumMotion::Display& display, float width, float x)
{
    // Coarser sway on wide views, so the waves keep their size in points.
    const float waves = std::max(width, 1.0f) / 120;
    const float t = display.time;
    const float sway = 0.02f * std::sin(x * waves * 2.1f + t * 1.3f) + 0.012f * std::sin(x * waves * 5.3f - t * 2.1f);
    Column c;
    c.x = x;
    c.level = curve(display.bands, x);
    c.onset = curve(display.impulses, x);
    // The 0.07 keeps a low glow at level 0. The sway is at most 0.032 and is damped to 0.3 of that
    // at rest, so there the crest stays above 0.06.
    c.crestHeight = 0.07f + c.level * 0.78f + sway * (0.3f + c.level);
    return c;
}

namespace {

// pixel() with the colour's sway given: it depends on the height alone, so a fill works it
// out once a row.
Pixel pixelSwayed(const MediaSpectrumMotion::Display& display, const Column& column, float y, float colourSway)
{
    const float height = column.crestHeight;
    const float softness = 0.05f + 0.3f * height;
    // The body is half faded exactly at the crest height, and a taller column fades over a longer
    // stretch.
    const float body = 1 - smoothstep(height - softness, height + softness, y);
    const float crest = std::exp(-std::abs(y - height) * 16) * (0.15f + column.level);

    MediaPaletteColor colour = paletteAt(display.palette, column.x + colourSway);
    // An onset whitens the body by up to 40%, fading out with it towards the top.
    colour = mixed(colour, MediaPaletteColor{1, 1, 1}, 0.4f * column.onset * body);
    const float alpha =
        std::clamp(body * (0.2f + 0.5f * column.level + 0.3f * column.onset) + crest * 0.35f, 0.0f, 1.0f);
    // The colour is multiplied by alpha here because Pixel is premultiplied.
    return {colour.red * alpha, colour.green * alpha, colour.blue * alpha, alpha};
}

float colourSway(const MediaSpectrumMotion::Display& display, float y)
{
    return 0.1f * std::sin(display.time * 0.35f + y * 2.5f);
}

} // namespace

Pixel pixel(const MediaSpectrumMotion::Display& display, const Column& column, float y)
{
    return pixelSwayed(display, column, y, colourSway(display, y));
}

Pixel at(const MediaSpectrumMotion::Display& display, float width, float x, float y)
{
    return pixel(display, column(display, width, x), y);
}

float reach(const Column& column)
{
    // Above height + softness the body is 0; the crest's glow fades below half a byte of
    // alpha at the distance where exp(-16 d) (0.15 + level) 0.35 = 0.5 / 255.
    const float height = column.crestHeight;
    const float body = height + 0.05f + 0.3f * height;
    // 510 is 1 / (0.5 / 255), from solving the equation above for d. At level 0 the product is
    // about 26.8, so the glow ends about 0.21 above the crest. The max keeps the logarithm from
    // going negative.
    const float glow = std::log(std::max((0.15f + column.level) * 0.35f * 510, 1.0f)) / 16;
    return std::max(body, height + glow);
}

float top(const MediaSpectrumMotion::Display& display, float width, int columns)
{
    float highest = 0;
    for (int i = 0; i < columns; ++i)
        highest = std::max(highest, reach(column(display, width, (i + 0.5f) / columns)));
    return std::min(highest, 1.0f);
}

void fillBottom(const MediaSpectrumMotion::Display& display, float width, int rows, QImage& image)
{
    const int columns = image.width();
    const int shown = std::min(image.height(), rows);
    // The image holds only the lowest rows of the field. With 100 rows and an image 30 tall, 70
    // are skipped: the first image row is at height 1 - 70.5 / 100 = 0.295 and the last at 0.005.
    const int skipped = rows - shown;
    const qsizetype stride = image.bytesPerLine();
    uchar* const bits = image.bits();
    const auto byte = [](float v) { return int(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
    // Heights and colour sways are the same for every column, so they are worked out once before
    // the loop over columns.
    std::vector<float> heights(static_cast<std::size_t>(shown));
    std::vector<float> sways(heights.size());
    for (int j = 0; j < shown; ++j) {
        heights[size_t(j)] = 1 - (skipped + j + 0.5f) / rows;
        sways[size_t(j)] = colourSway(display, heights[size_t(j)]);
    }
    for (int i = 0; i < columns; ++i) {
        const Column c = column(display, width, (i + 0.5f) / columns);
        for (int j = 0; j < shown; ++j) {
            const Pixel p = pixelSwayed(display, c, heights[size_t(j)], sways[size_t(j)]);
            reinterpret_cast<QRgb*>(bits + j * stride)[i] = qRgba(byte(p.red), byte(p.green), byte(p.blue), byte(p.alpha));
        }
    }
}

} // namespace korvel::MediaSpectrumField
