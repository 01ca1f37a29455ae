#pragma once
// The calculator module's drawn icon: a rounded body, the display line and three rows of
// two key dashes, on a 24-unit grid centred in the rectangle.

#include <QPainterPath>
#include <QRectF>

namespace korvel {

// The outline for `rect`: with u the smaller side / 24 and (x0, y0) the top left of the
// centred 24u square, a continuous-corner body at (x0 + 3u, y0 + u) of 18u × 22u, radius 3u;
// the display line from (7u, 7u) to (17u, 7u); and at y = 12u, 16u, 19u the dashes from 7u
// to 9u and from 15u to 17u.
QPainterPath calculatorOutline(const QRectF& rect);

} // namespace korvel
