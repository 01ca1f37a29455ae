/*
 * Measures contrast by undoing the sRGB curve, weighting the channels into a luminance and
 * comparing two of these; `over` flattens a translucent colour first where needed.
 */
#include "Rendering/Design/Tokens/ColourContrast.h"

#include <algorithm>
#include <cmath>

namespace korvel::colour_contrast {

namespace {
double linear(double channel)
{
    // A channel of 0.5 becomes about 0.214, and the straight part near black avoids the power
    // curve.
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}
} // namespace

double relativeLuminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double ratio(const QColor& first, const QColor& second)
{
    // The order of the arguments does not matter, as the lighter one always goes on top.
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor over(const QColor& top, const QColor& bottom)
{
    const QColor t = top.toRgb();
    const QColor b = bottom.toRgb();
    // Half-transparent white over opaque black gives alpha 0.5 + 1 × 0.5 = 1 and channels of 0.5.
    const double alpha = t.alphaF() + b.alphaF() * (1 - t.alphaF());
    // Two fully transparent colours would otherwise divide by zero below.
    if (alpha <= 0)
        return QColor::fromRgbF(0, 0, 0, 0);
    const auto blend = [&](double upper, double lower) {
        return (upper * t.alphaF() + lower * b.alphaF() * (1 - t.alphaF())) / alpha;
    };
    return QColor::fromRgbF(float(blend(t.redF(), b.redF())), float(blend(t.greenF(), b.greenF())),
                            float(blend(t.blueF(), b.blueF())), float(alpha));
}

} // namespace korvel::colour_contrast
