#pragma once
// A rounded rectangle whose corners blend into the sides with continuous curvature.

#include <QPainterPath>
#include <QRectF>

namespace korvel {

// Each corner spans about 1.53 × radius of its sides. A rectangle too small for that
// gets plain circular corners of the same radius. Either way the outline runs
// anticlockwise on screen, like QPainterPath::addRoundedRect.
QPainterPath continuousRoundedRect(const QRectF& rect, double radius);

} // namespace korvel
