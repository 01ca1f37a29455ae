#include "Rendering/Media/MediaSpectrumField.h"

#include <algorithm>
#include <cmath>

namespace korvel::MediaSpectrumField {

namespace {

float smoothstep(float edge0, float edge1, float x)
{
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

} // namespace

float curve(const MediaSpectrumMotion::Lanes& lanes, float x)
{
    const float last = float(MediaSpectrumMotion::kLaneCount - 1);
    const float p = std::clamp(x * MediaSpectrumMotion::kLaneCount - 0.5f, 0.0f, last);
    const float i = std::floor(p);
    const float j = std::min(i + 1, last);
    return std::lerp(lanes[size_t(i)], lanes[size_t(j)], smoothstep(0, 1, p - i));
}

MediaPaletteColor paletteAt(const MediaSpectrumPalette& palette, float x)
{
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
    c.crestHeight = 0.07f + c.level * 0.78f + sway * (0.3f + c.level);
    return c;
}

Pixel pixel(const MediaSpectrumMotion::Display& display, const Column& column, float y)
{
    const float height = column.crestHeight;
    const float softness = 0.05f + 0.3f * height;
    const float body = 1 - smoothstep(height - softness, height + softness, y);
    const float crest = std::exp(-std::abs(y - height) * 16) * (0.15f + column.level);

    MediaPaletteColor colour = paletteAt(display.palette, column.x + 0.1f * std::sin(display.time * 0.35f + y * 2.5f));
    colour = mixed(colour, MediaPaletteColor{1, 1, 1}, 0.4f * column.onset * body);
    const float alpha =
        std::clamp(body * (0.2f + 0.5f * column.level + 0.3f * column.onset) + crest * 0.35f, 0.0f, 1.0f);
    return {colour.red * alpha, colour.green * alpha, colour.blue * alpha, alpha};
}

Pixel at(const MediaSpectrumMotion::Display& display, float width, float x, float y)
{
    return pixel(display, column(display, width, x), y);
}

void fill(const MediaSpectrumMotion::Display& display, float width, QImage& image)
{
    const int columns = image.width();
    const int rows = image.height();
    const qsizetype stride = image.bytesPerLine();
    uchar* const bits = image.bits();
    const auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    for (int i = 0; i < columns; ++i) {
        const Column c = column(display, width, (i + 0.5f) / columns);
        for (int j = 0; j < rows; ++j) {
            const Pixel p = pixel(display, c, 1 - (j + 0.5f) / rows);
            reinterpret_cast<QRgb*>(bits + j * stride)[i] = qRgba(byte(p.red), byte(p.green), byte(p.blue), byte(p.alpha));
        }
    }
}

} // namespace korvel::MediaSpectrumField
