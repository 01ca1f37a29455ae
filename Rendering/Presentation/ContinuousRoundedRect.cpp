#include "Rendering/Presentation/ContinuousRoundedRect.h"

#include <algorithm>

namespace korvel {

namespace {

// One corner from the end of one side to the start of the next, as three cubics. In the
// local frame the corner sits at the origin, the incoming side lies along -x and the
// outgoing side along +y; `at` maps that frame onto the rectangle.
constexpr double extent = 1.52866483;
constexpr double a = 1.08849323;
constexpr double b = 0.86840689;
constexpr double c = 0.63149399;
constexpr double d = 0.07491100;
constexpr double e = 0.37282392;
constexpr double f = 0.16905899;
constexpr double g = 0.02524470;

template <typename Map>
void corner(QPainterPath& path, double r, Map at)
{
    path.cubicTo(at(-a * r, 0), at(-b * r, g * r), at(-c * r, d * r));
    path.cubicTo(at(-e * r, f * r), at(-f * r, e * r), at(-d * r, c * r));
    path.cubicTo(at(-g * r, b * r), at(0, a * r), at(0, extent * r));
}

} // namespace

QPainterPath continuousRoundedRect(const QRectF& rect, double radius)
{
    QPainterPath path;
    radius = std::max(radius, 0.0);
    if (2 * extent * radius > std::min(rect.width(), rect.height())) {
        path.addRoundedRect(rect, radius, radius);
        return path;
    }
    const double r = radius;
    const double reach = extent * r;
    const double left = rect.left(), right = rect.right(), top = rect.top(), bottom = rect.bottom();
    // Anticlockwise on screen (y down): top edge leftwards, left edge downwards, …
    path.moveTo(right - reach, top);
    path.lineTo(left + reach, top);
    corner(path, r, [&](double u, double v) { return QPointF(left - u, top + v); });
    path.lineTo(left, bottom - reach);
    corner(path, r, [&](double u, double v) { return QPointF(left + v, bottom + u); });
    path.lineTo(right - reach, bottom);
    corner(path, r, [&](double u, double v) { return QPointF(right + u, bottom - v); });
    path.lineTo(right, top + reach);
    corner(path, r, [&](double u, double v) { return QPointF(right - v, top - u); });
    path.closeSubpath();
    return path;
}

} // namespace korvel
