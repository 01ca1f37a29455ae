/*
 * Scales a 24-unit drawing into the rectangle and returns it as one path, so a single stroke call
 * draws it all.
 */
#include "Rendering/Design/Glyphs/CalculatorOutline.h"

#include "Rendering/Presentation/ContinuousRoundedRect.h"

namespace korvel {

QPainterPath calculatorOutline(const QRectF& rect)
{
    const double u = std::min(rect.width(), rect.height()) / 24;
    const double x0 = rect.center().x() - 12 * u;
    const double y0 = rect.center().y() - 12 * u;
    const auto line = [&](QPainterPath& path, double fromX, double toX, double y) {
        // Each moveTo opens a new subpath; without it a line would join one dash to the next.
        path.moveTo(x0 + fromX * u, y0 + y * u);
        path.lineTo(x0 + toX * u, y0 + y * u);
    };
    QPainterPath path = continuousRoundedRect(QRectF(x0 + 3 * u, y0 + u, 18 * u, 22 * u), 3 * u);
    line(path, 7, 17, 7);
    for (double y : {12.0, 16.0, 19.0}) {
        line(path, 7, 9, y);
        line(path, 15, 17, y);
    }
    return path;
}

} // namespace korvel
