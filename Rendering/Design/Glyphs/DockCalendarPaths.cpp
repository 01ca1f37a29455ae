/*
 * Builds the ring-to-page outline and the page's details, and cuts a path down to a part of its
 * length. One set of formulas yields the outline for every morph value, so the shape changes
 * without a jump. The order in which the strokes are added matters, because trimmedPath() walks
 * them in that order.
 */
#include "Rendering/Design/Glyphs/DockCalendarPaths.h"

#include <QLineF>
#include <QPolygonF>

namespace korvel {

namespace {
// Control-point distance of a cubic quarter circle, as a fraction of the radius.
constexpr double kappa = 0.5522847498;
} // namespace

QPainterPath dockCalendarOutline(const QRectF& rect, double morph)
{
    const double w = rect.width();
    // For a width of 40 the radius goes from 20 at morph 0 through 12 at 0.5 to 4 at 1. The floor
    // matters when morph overshoots: at 1.25 the formula gives 0 and the radius stays 1.
    const double r = std::max(w / 2 + morph * (4 - w / 2), 1.0);
    const double s = w + morph * (24 - w);
    const double left = rect.center().x() - s / 2;
    const double top = rect.center().y() - s / 2 - 6 * morph;
    const double right = left + s;
    const double bottom = top + s;
    const double c = kappa * r;

    QPainterPath path;
    // Starting at the middle of the top edge makes a trim from 0 grow from twelve o'clock.
    path.moveTo(left + s / 2, top);
    path.lineTo(right - r, top);
    path.cubicTo(right - r + c, top, right, top + r - c, right, top + r);
    path.lineTo(right, bottom - r);
    path.cubicTo(right, bottom - r + c, right - r + c, bottom, right - r, bottom);
    path.lineTo(left + r, bottom);
    path.cubicTo(left + r - c, bottom, left, bottom - r + c, left, bottom - r);
    path.lineTo(left, top + r);
    path.cubicTo(left, top + r - c, left + r - c, top, left + r, top);
    path.closeSubpath();
    return path;
}

QPainterPath dockCalendarDetails(const QRectF& rect)
{
    const double cx = rect.center().x();
    const double cy = rect.center().y();
    QPainterPath path;
    auto stroke = [&](double x1, double y1, double x2, double y2) {
        path.moveTo(x1, y1);
        path.lineTo(x2, y2);
    };
    stroke(cx - 5, cy - 21, cx - 5, cy - 15);
    stroke(cx + 5, cy - 21, cx + 5, cy - 15);
    stroke(cx - 12, cy - 10, cx + 12, cy - 10);
    // The row is the outer loop, so a growing trim completes the upper row of marks before the
    // lower one.
    for (double y : {cy - 5, cy})
        for (double x : {cx - 6, cx, cx + 6})
            stroke(x - 0.6, y, x + 0.6, y);
    return path;
}

QPainterPath trimmedPath(const QPainterPath& path, double from, double to)
{
    from = std::clamp(from, 0.0, 1.0);
    to = std::clamp(to, 0.0, 1.0);
    QPainterPath result;
    if (to <= from || path.isEmpty())
        return result;
    // The whole path is returned with its curves intact; a partial one is rebuilt below from
    // straight segments.
    if (from == 0 && to == 1)
        return path;

    // Lengths are summed over all subpaths, so the fractions refer to the combined length, not to
    // each stroke.
    const QList<QPolygonF> polygons = path.toSubpathPolygons();
    double total = 0;
    for (const QPolygonF& polygon : polygons)
        for (qsizetype i = 1; i < polygon.size(); ++i)
            total += QLineF(polygon[i - 1], polygon[i]).length();
    const double start = from * total;
    const double end = to * total;

    double walked = 0;
    for (const QPolygonF& polygon : polygons) {
        // Reset for each subpath so that its first visible piece begins with moveTo and is not
        // joined to the previous stroke.
        bool drawing = false;
        for (qsizetype i = 1; i < polygon.size() && walked < end; ++i) {
            const QLineF segment(polygon[i - 1], polygon[i]);
            const double length = segment.length();
            const double segmentEnd = walked + length;
            if (segmentEnd > start && length > 0) {
                const QPointF a = segment.pointAt(std::max(start - walked, 0.0) / length);
                // With two strokes of length 10 and `to` at 0.75, the end is 15: the first is
                // drawn whole, the second up to (15 - 10) / 10 = 0.5.
                const QPointF b = segment.pointAt(std::min(end - walked, length) / length);
                if (!drawing) {
                    result.moveTo(a);
                    drawing = true;
                }
                result.lineTo(b);
            }
            walked = segmentEnd;
        }
        if (walked >= end)
            break;
    }
    return result;
}

} // namespace korvel
