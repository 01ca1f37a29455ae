#pragma once
// The picture of the tray item, drawn from a fixed outline so it needs no image file:
// a rounded body with an oval opening and a short foot at the lower left, one flat
// colour with an alpha-only shape. It is marked as a mask, but most Linux trays show
// it as drawn, so it comes black for light panels and white for dark ones.

#include <QIcon>
#include <QImage>
#include <QPainterPath>
#include <QPalette>
#include <QRectF>
#include <QString>

namespace korvel::KorvelStatusIcon {

enum class PanelAppearance { light, dark };

// Dark when the palette's window text is lighter than its window.
PanelAppearance panelAppearance(const QPalette& palette);

// The icon's size in points, and the rectangle of the outline inside it.
constexpr qreal kSize = 18;
inline QRectF outlineRect()
{
    return {3.25, 2, 11.5, 14};
}

// The outline for `rect`: an outer contour of 12 cubic segments and an inner one of 6
// that is a hole (odd-even fill). In unit coordinates (u from the left edge, v down
// from the top) the body spans v 0 to about 0.76 and u 0 to 1, the hole about u 0.36
// to 0.70 and v 0.23 to 0.50, and the foot reaches v = 1.
QPainterPath path(const QRectF& rect);

// The icon drawn at `devicePixelRatio` (18 × 18 points, so 36 × 36 pixels at 2):
// black for a light panel, white for a dark one.
QImage image(qreal devicePixelRatio, PanelAppearance panel = PanelAppearance::light);

// The tray icon for a panel, with crisp 1x and 2x pixmaps, built once on first use.
const QIcon& cachedIcon(PanelAppearance panel = PanelAppearance::light);

// What assistive technology announces for the tray item.
QString accessibleDescription();

} // namespace korvel::KorvelStatusIcon
