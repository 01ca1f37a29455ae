/*
 * Turns one frame's spring values into outlines, keeping nothing between calls. railWidth() and
 * currentRailHeight() are the base: the card, the bulge and the paths recompute from them, so a
 * change there moves all of these together. railPath() chooses the plain or the bent outline, and
 * shellPath() lays card and neck over it once the panel starts to open. Spring values above 1 pass
 * into the rail's and card's sizes, so a bounce shows.
 */
#include "Rendering/Presentation/DockGeometry.h"

#include "Rendering/Presentation/ContinuousRoundedRect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace korvel {

namespace {

constexpr double collapsedWidth = 9;
constexpr double minimumCollapsedWidth = 3;
constexpr double revealedWidth = 72;
constexpr double collapsedHeight = 126;
// A reveal or peek that swings below 0 counts only down to here, so -0.2 shrinks the rail no more
// than -0.06 does.
constexpr double overshootFloor = -0.06;
constexpr double undershootNarrowing = 56;
constexpr double undershootStretch = 44;
constexpr double maximumCardSeed = 42;
constexpr double cardGap = 14;
constexpr double exchangeStretch = 0.18;
constexpr double edgeOverrun = 2;         // outline runs this far past the canvas edge
constexpr double bulgeHalfWidth = 130;
constexpr double straightPull = 0.001;    // pulls up to this draw the unbent outline
constexpr int piecesPerSpan = 4;
// Bezier handles stop this part of the radius short of the corner point. A circular arc needs
// about 0.45, so these corners are slightly fuller.
constexpr double curveFactor = 0.4;
constexpr double maximumCardCorner = 28;
constexpr double neckFlare = 12;

double clamp01(double x) { return std::clamp(x, 0.0, 1.0); }

// The unbent outline with corner radius k, which may be smaller than the width's own.
QPainterPath contour(const QRectF& rect, double w, double h, double k)
{
    const double x0 = rect.right() + edgeOverrun;
    const double left = x0 - w;
    const double top = rect.center().y() - h / 2;
    const double bottom = rect.center().y() + h / 2;
    const double m = DockGeometry::flareRadius(w);
    const double f = curveFactor;
    QPainterPath path;
    path.moveTo(x0, top - m);
    path.cubicTo(x0, top - f * m, x0 - f * m, top, x0 - m, top);
    path.lineTo(left + k, top);
    path.cubicTo(left + f * k, top, left, top + f * k, left, top + k);
    path.lineTo(left, bottom - k);
    path.cubicTo(left, bottom - f * k, left + f * k, bottom, left + k, bottom);
    path.lineTo(x0 - m, bottom);
    path.cubicTo(x0 - f * m, bottom, x0, bottom + f * m, x0, bottom + m);
    path.closeSubpath();
    return path;
}

} // namespace

// Flare and corner together take at most 0.74 of the width, which leaves a straight stretch
// between them on the top and bottom edges.
double DockGeometry::flareRadius(double width) { return std::min(0.28 * width, 26.0); }

double DockGeometry::cornerRadius(double width) { return std::min(0.46 * width, 39.0); }

QPainterPath DockGeometry::edgeContour(const QRectF& rect, double width, double height)
{
    return contour(rect, width, height, cornerRadius(width));
}

// Peek widens the collapsed strip first, then reveal blends that result towards 72. At rest the
// width is 9, at full peek 68 with the default peekWidth, and at full reveal 72 whatever the peek.
// A closing panel that swings to expansion -0.1 narrows a revealed rail by 5.6 to 66.4.
double DockGeometry::railWidth() const
{
    const double r = m_frame.reveal, p = m_frame.peek, e = m_frame.expansion;
    const double collapsed = collapsedWidth + (m_frame.peekWidth - collapsedWidth) * std::max(p, overshootFloor);
    const double base = std::max(collapsed, minimumCollapsedWidth);
    return base + std::max(r, overshootFloor) * (revealedWidth - base)
        + undershootNarrowing * clamp01(r) * std::min(e, 0.0);
}

double DockGeometry::currentRailHeight() const
{
    const double r = m_frame.reveal, p = m_frame.peek, e = m_frame.expansion;
    const double collapsed = collapsedHeight + (m_frame.peekHeight - collapsedHeight) * std::max(p, overshootFloor);
    // The last term has the opposite effect to the one in railWidth(): negative expansion makes
    // the rail taller while it narrows, 4.4 pt at -0.1.
    return collapsed + std::max(r, overshootFloor) * (m_railHeight - collapsed)
        - undershootStretch * clamp01(r) * std::min(e, 0.0);
}

// Grows from a small square centred on the rail at the source item's height to the full panel
// beside the rail. With a 72 pt rail the seed is 34 pt; fully open, the right edge lies 72 + 14 =
// 86 pt from the canvas edge and the centre at mid-height. Since the right edge ignores
// `exchange`, that stretch goes leftwards only.
QRectF DockGeometry::card() const
{
    const double w = railWidth();
    const double grown = std::max(m_frame.expansion, 0.0);
    const double seed = std::min(std::max(w / 2 - 2, 0.0), maximumCardSeed);
    const double width = (1 + m_frame.exchange) * (seed + grown * (m_frame.panelWidth - seed));
    const double height = (1 - exchangeStretch * m_frame.exchange) * (seed + grown * (m_frame.panelHeight - seed));
    const double right = m_size.width() - w / 2 - grown * (w / 2 + cardGap);
    const double centre = m_size.height() / 2 + std::max(m_frame.reveal, 0.0) * m_frame.sourceY * (1 - grown);
    return {right - width, centre - height / 2, width, height};
}

double DockGeometry::pullCentre(double y1, double y2) const
{
    // Keeps the bulge's centre 1 pt inside the straight edge. On an edge shorter than 2 pt the
    // limits cross, which std::clamp does not allow; here y2 - 1 wins.
    return std::min(y2 - 1, std::max(m_frame.pullY, y1 + 1));
}

DockPullInfluence DockGeometry::pullInfluence(double y) const
{
    const double k = cornerRadius(railWidth());
    const double h = currentRailHeight();
    const double midY = m_size.height() / 2;
    // These limits must equal y1 and y2 in bentRailPath(), or its breaks would miss the bulge's
    // real centre and ends.
    const double t = (y - pullCentre(midY - h / 2 + k, midY + h / 2 - k)) / bulgeHalfWidth;
    if (!(std::abs(t) < 1))
        return {};
    // A raised cosine: value and slope both reach 0 at the bulge's ends, so it runs into the
    // straight edge without a kink. At 65 pt from the centre the value is 0.5.
    return {(std::cos(std::numbers::pi * t) + 1) / 2,
            -std::numbers::pi * std::sin(std::numbers::pi * t) / (2 * bulgeHalfWidth)};
}

// A rail shorter than twice its corner radius has no straight edge to bend: it is drawn
// unbent, with its corners shrunk to half its height so the edges never cross.
QPainterPath DockGeometry::railPath() const
{
    const double w = railWidth();
    const double h = currentRailHeight();
    const double k = cornerRadius(w);
    if (h < 2 * k)
        return contour(QRectF(QPointF(0, 0), m_size), w, h, std::max(h / 2, 0.0));
    if (std::abs(m_frame.pull) <= straightPull)
        return contour(QRectF(QPointF(0, 0), m_size), w, h, k);
    return bentRailPath(w, h, k);
}

QPainterPath DockGeometry::bentRailPath(double w, double h, double k) const
{
    const double P = m_frame.pull;
    const double R = m_size.width() + edgeOverrun;
    const double L = R - w;
    const double top = m_size.height() / 2 - h / 2;
    const double bottom = m_size.height() / 2 + h / 2;
    const double m = flareRadius(w);
    const double y1 = top + k, y2 = bottom - k;
    const double c = pullCentre(y1, y2);
    const double f = curveFactor;
    const auto x = [&](double y) { return L - P * pullInfluence(y).value; };
    const auto slope = [&](double y) { return pullInfluence(y).derivative; };

    QPainterPath path;
    path.moveTo(R, top - m);
    path.cubicTo(R, top - f * m, R - f * m, top, R - m, top);
    path.lineTo(x(y1) + k, top);
    // The 0.6 is 1 - curveFactor, the handle's height above y1 in units of k. Shifting the handle
    // by the edge's slope over that height makes the corner meet the bent edge in one direction;
    // changing curveFactor means changing 0.6 here and at the bottom corner.
    path.cubicTo(x(y1) + f * k, top, x(y1) + 0.6 * k * P * slope(y1), top + f * k, x(y1), y1);

    // Curves break at the bulge's ends and centre, clamped to the straight edge. With y1 = 100, c
    // = 200 and y2 = 500 the breaks are 100, 100, 200, 330, 500, and the empty first span is
    // skipped.
    const double breaks[] = {y1, std::max(y1, c - bulgeHalfWidth), c, std::min(c + bulgeHalfWidth, y2), y2};
    for (int span = 0; span + 1 < int(std::size(breaks)); ++span) {
        const double from = breaks[span], to = breaks[span + 1];
        if (!(to > from))
            continue;
        const double piece = (to - from) / piecesPerSpan;
        for (int i = 0; i < piecesPerSpan; ++i) {
            const double ya = from + i * piece;
            // Ending the last piece exactly on `to` keeps rounding from leaving a step before the
            // next span.
            const double yb = i + 1 == piecesPerSpan ? to : ya + piece;
            const double d = (yb - ya) / 3;
            const DockPullInfluence a = pullInfluence(ya), b = pullInfluence(yb);
            // Handles a third of the piece away along the tangent reproduce the bulge's value and
            // slope at both ends, so neighbouring pieces join smoothly.
            path.cubicTo(L - P * (a.value + d * a.derivative), ya + d, L - P * (b.value - d * b.derivative), yb - d,
                         L - P * b.value, yb);
        }
    }

    path.cubicTo(x(y2) - 0.6 * k * P * slope(y2), bottom - f * k, x(y2) + f * k, bottom, x(y2) + k, bottom);
    path.lineTo(R - m, bottom);
    path.cubicTo(R - f * m, bottom, R, bottom + f * m, R, bottom + m);
    path.closeSubpath();
    return path;
}

// Rail, card and neck are subpaths wound the same way (anticlockwise on screen), so a
// non-zero winding fill draws their union without computing it.
QPainterPath DockGeometry::shellPath() const
{
    QPainterPath shell = railPath();
    if (m_frame.expansion <= 0)
        return shell;
    shell.setFillRule(Qt::WindingFill);

    const QRectF card = this->card();
    // Half the height while the card is small, so it starts out round: a 34 pt seed gets a radius
    // of 17.
    const double corner = std::min(card.height() / 2, maximumCardCorner);
    shell.addPath(continuousRoundedRect(card, corner));

    const double w = railWidth();
    const double half = std::min(0.24 * card.height(), 31.0);
    const double xl = card.right() - 3;
    // The neck ends inside the rail, 39.6 pt in from the left edge at a width of 72, and starts 3
    // pt inside the card, so no seam shows at either end.
    const double xr = m_size.width() + edgeOverrun - w + std::min(0.55 * w, 48.0);
    if (xl < xr) {
        const double railY = m_size.height() / 2 + m_frame.sourceY * clamp01(m_frame.reveal);
        // How far the neck may slide from the card's centre before its half-height, flare aside,
        // reaches a corner. A 560 pt card allows 280 - 28 - 31 = 221, so a source 152 pt above the
        // centre gets a level neck.
        const double slack = std::max(card.height() / 2 - corner - half, 0.0);
        const double cardY = std::min(card.center().y() + slack, std::max(railY, card.center().y() - slack));
        // Card side flares 12 pt past the rail side; drawn card top, card bottom, rail bottom, rail top.
        shell.moveTo(xl, cardY - half - neckFlare);
        shell.lineTo(xl, cardY + half + neckFlare);
        shell.cubicTo(xl + 8, cardY + half - 5, xr - 8, railY + half - 4, xr, railY + half);
        shell.lineTo(xr, railY - half);
        shell.cubicTo(xr - 8, railY - half + 4, xl + 8, cardY - half + 5, xl, cardY - half - neckFlare);
        shell.closeSubpath();
    }
    return shell;
}

} // namespace korvel
