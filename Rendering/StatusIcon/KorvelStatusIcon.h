#pragma once
// The picture of the tray item, drawn from a fixed outline so it needs no image file:
// a rounded body with an oval opening and a short foot at the lower left, black with
// an alpha-only shape (a mask icon the tray may tint for light and dark panels).

#include <QIcon>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QString>

namespace korvel::KorvelStatusIcon {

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

// The icon drawn at `devicePixelRatio` (18 × 18 points, so 36 × 36 pixels at 2).
QImage image(qreal devicePixelRatio);

// The tray icon with crisp 1x and 2x pixmaps, built once on first use.
const QIcon& cachedIcon();

// What assistive technology announces for the tray item.
QString accessibleDescription();

} // namespace korvel::KorvelStatusIcon
