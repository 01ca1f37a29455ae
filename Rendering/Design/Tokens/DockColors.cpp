/*
 * Builds the named colours as shared constants handed out by reference, and picks black or white
 * text by weighing a fill's linear-light channels into one luminance.
 */
#include "Rendering/Design/Tokens/DockColors.h"

#include <cmath>

namespace korvel {

// Function-local statics: built once, on first use, thread-safe.
#define KORVEL_DOCK_COLOR(name, r, g, b)                                 \
    const QColor& name()                                                 \
    {                                                                    \
        static const QColor color = QColor::fromRgbF(r, g, b, 1.0f);     \
        return color;                                                    \
    }

namespace Color {
KORVEL_DOCK_COLOR(dockText, 0.96f, 0.96f, 0.96f)
KORVEL_DOCK_COLOR(dockSecondary, 0.54f, 0.55f, 0.57f)
KORVEL_DOCK_COLOR(dockSurface, 0.075f, 0.078f, 0.088f)
KORVEL_DOCK_COLOR(dockCoral, 1.0f, 0.32f, 0.22f)
KORVEL_DOCK_COLOR(dockMint, 0.55f, 0.86f, 0.76f)
KORVEL_DOCK_COLOR(dockLavender, 0.7f, 0.64f, 0.93f)
KORVEL_DOCK_COLOR(dockBlue, 0.56f, 0.73f, 1.0f)
KORVEL_DOCK_COLOR(dockYellow, 0.96f, 0.77f, 0.35f)
#undef KORVEL_DOCK_COLOR
} // namespace Color

namespace {
double linearised(double c)
{
    // Undoes the sRGB curve, since the luminance weights hold only for linear light: 0.5 becomes
    // about 0.214.
    return c > 0.04045 ? std::pow((c + 0.055) / 1.055, 2.4) : c / 12.92;
}
} // namespace

QColor contrastingText(const QColor& color)
{
    const QColor rgb = color.isValid() ? color.toRgb() : QColor(Qt::white);
    const double luminance = 0.2126 * linearised(rgb.redF()) + 0.7152 * linearised(rgb.greenF())
                             + 0.0722 * linearised(rgb.blueF());
    // At 0.179 black and white contrast about equally: 1.05 / 0.229 and 0.229 / 0.05 are both near
    // 4.6. dockCoral measures about 0.275, so it gets black.
    return luminance > 0.179 ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace korvel
