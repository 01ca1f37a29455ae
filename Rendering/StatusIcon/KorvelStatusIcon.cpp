/*
 * Builds the icon in stages: path maps unit coordinates into a rectangle, image fills that outline
 * in black or white at a given pixel ratio, and cachedIcon collects two such images per colour
 * into a shared icon. A caller would normally take the panel appearance from panelAppearance and
 * pass it on.
 */
#include "Rendering/StatusIcon/KorvelStatusIcon.h"

#include <QPainter>
#include <QPixmap>

#include <array>
#include <cmath>
#include <numbers>

namespace korvel::KorvelStatusIcon {

namespace {

struct UnitPoint {
    qreal u, v;
};
struct Segment {
    UnitPoint control1, control2, end;
};

// The last segment below ends at this same point, so the contour closes without an extra straight
// edge.
constexpr UnitPoint kOuterStart{0.50, 0.0};
// Clockwise from the top: right side, underside of the body, the foot, left side.
constexpr std::array<Segment, 12> kOuter{{
    {{0.64, 0.0}, {0.77, 0.03}, {0.86, 0.10}},
    {{0.95, 0.17}, {1.0, 0.27}, {1.0, 0.38}},
    {{1.0, 0.49}, {0.96, 0.59}, {0.88, 0.66}},
    {{0.80, 0.73}, {0.68, 0.76}, {0.56, 0.76}},
    {{0.50, 0.76}, {0.45, 0.76}, {0.40, 0.76}},
    {{0.36, 0.76}, {0.33, 0.80}, {0.32, 0.86}},
    {{0.31, 0.93}, {0.28, 1.0}, {0.22, 1.0}},
    {{0.16, 1.0}, {0.12, 0.96}, {0.12, 0.90}},
    {{0.12, 0.83}, {0.13, 0.76}, {0.13, 0.70}},
    {{0.04, 0.63}, {0.0, 0.50}, {0.0, 0.38}},
    {{0.0, 0.27}, {0.05, 0.17}, {0.14, 0.10}},
    {{0.23, 0.03}, {0.36, 0.0}, {0.50, 0.0}},
}};

// The hole: an ellipse in six arcs of 60°.
constexpr UnitPoint kHoleCentre{0.53, 0.365};
// The radii differ because the outline rectangle is not square: 0.17 * 11.5 = 1.955 and 0.135 * 14
// = 1.89 points, so the hole comes out almost round.
constexpr UnitPoint kHoleRadii{0.17, 0.135};
constexpr int kHoleSegments = 6;

} // namespace

QPainterPath path(const QRectF& rect)
{
    const auto at = [&](UnitPoint p) { return QPointF(rect.left() + p.u * rect.width(), rect.top() + p.v * rect.height()); };
    QPainterPath outline;
    // Both contours run clockwise on screen, so a winding fill would paint the hole solid.
    outline.setFillRule(Qt::OddEvenFill);

    outline.moveTo(at(kOuterStart));
    for (const Segment& s : kOuter)
        outline.cubicTo(at(s.control1), at(s.control2), at(s.end));
    outline.closeSubpath();

    const qreal step = 2 * std::numbers::pi / kHoleSegments;
    // For arcs of 60° this is 4/3 * tan(15°), about 0.357. It has to follow the segment count, or
    // the curves would bulge or flatten.
    const qreal handle = 4.0 / 3.0 * std::tan(step / 4); // cubic approximation of an arc
    const auto point = [&](qreal angle) {
        return UnitPoint{kHoleCentre.u + kHoleRadii.u * std::cos(angle), kHoleCentre.v + kHoleRadii.v * std::sin(angle)};
    };
    // This is the derivative of point by angle, so its length already includes the radii and the
    // handle factor needs no further scaling.
    const auto tangent = [&](qreal angle) {
        return UnitPoint{-kHoleRadii.u * std::sin(angle), kHoleRadii.v * std::cos(angle)};
    };
    outline.moveTo(at(point(0)));
    for (int i = 0; i < kHoleSegments; ++i) {
        const qreal a0 = i * step, a1 = (i + 1) * step;
        const UnitPoint p0 = point(a0), p1 = point(a1), t0 = tangent(a0), t1 = tangent(a1);
        outline.cubicTo(at({p0.u + handle * t0.u, p0.v + handle * t0.v}), at({p1.u - handle * t1.u, p1.v - handle * t1.v}),
                        at(p1));
    }
    outline.closeSubpath();
    return outline;
}

PanelAppearance panelAppearance(const QPalette& palette)
{
    // Equal lightness counts as a light panel.
    return palette.color(QPalette::WindowText).lightnessF() > palette.color(QPalette::Window).lightnessF()
               ? PanelAppearance::dark
               : PanelAppearance::light;
}

QImage image(qreal devicePixelRatio, PanelAppearance panel)
{
    // Fractional ratios are rounded to whole pixels: 1.25 gives 22.5 and so 23.
    const int pixels = int(std::lround(kSize * devicePixelRatio));
    QImage picture(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // With the ratio set before painting starts, the painter works in points and the outline needs
    // no scaling.
    picture.setDevicePixelRatio(devicePixelRatio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path(outlineRect()), panel == PanelAppearance::dark ? Qt::white : Qt::black);
    return picture;
}

const QIcon& cachedIcon(PanelAppearance panel)
{
    const auto build = [](PanelAppearance appearance) {
        QIcon built;
        for (qreal ratio : {1.0, 2.0})
            built.addPixmap(QPixmap::fromImage(image(ratio, appearance)));
        built.setIsMask(true);
        return built;
    };
    // Both icons are built on the first call, whichever is asked for. They hold pixmaps, so the
    // GUI application object must exist by then.
    static const QIcon light = build(PanelAppearance::light);
    static const QIcon dark = build(PanelAppearance::dark);
    return panel == PanelAppearance::dark ? dark : light;
}

QString accessibleDescription()
{
    return QStringLiteral("Korvel");
}

} // namespace korvel::KorvelStatusIcon
