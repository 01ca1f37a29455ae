#pragma once
// Contrast as the accessibility guidelines measure it: the relative luminance of an sRGB
// colour and the ratio between two, (lighter + 0.05) / (darker + 0.05), from 1 to 21.

#include <QColor>

namespace korvel::colour_contrast {

// The luminance of `colour`'s opaque sRGB components, from 0 (black) to 1 (white).
double relativeLuminance(const QColor& colour);
// The contrast ratio of two opaque colours; their alpha is not read.
double ratio(const QColor& first, const QColor& second);
// `top` drawn over `bottom` (source over), per channel in sRGB, as a compositor blends.
QColor over(const QColor& top, const QColor& bottom);

} // namespace korvel::colour_contrast
