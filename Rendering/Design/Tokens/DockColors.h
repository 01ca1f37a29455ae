#pragma once
// The named colours of the rail and its module panels (sRGB, opaque), and the rule
// that picks black or white text over a coloured fill.

#include <QColor>

namespace korvel {

namespace Color {
const QColor& dockText();
const QColor& dockSecondary();
const QColor& dockSurface();
const QColor& dockCoral();
const QColor& dockMint();
const QColor& dockLavender();
const QColor& dockBlue();
const QColor& dockYellow();
} // namespace Color

// Black when the colour's relative luminance is above 0.179, else white. A colour that
// has no sRGB form (an invalid QColor) is measured as white and so gets black.
QColor contrastingText(const QColor& color);

} // namespace korvel
