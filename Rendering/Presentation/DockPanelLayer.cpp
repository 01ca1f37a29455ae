/*
 * Computes a layer's opacity and offset, and their slopes, by feeding its stored start, target and
 * start velocity to one cubic or its derivative. Nothing is remembered between calls, so progress
 * may be asked for in any order.
 */
#include "Rendering/Presentation/DockPanelLayer.h"

#include <algorithm>

namespace korvel {

namespace {

// Hermite from `start` to `target` with start velocity `velocity` (per second) and end velocity 0.
double hermite(double p, double start, double target, double velocity)
{
    p = std::clamp(p, 0.0, 1.0);
    const double p2 = p * p, p3 = p2 * p;
    const double h00 = 2 * p3 - 3 * p2 + 1;
    const double h01 = 3 * p2 - 2 * p3;
    const double h10 = p3 - 2 * p2 + p;
    // The velocity is per second but p covers the whole handoff, so the duration converts it to a
    // rate per unit of p.
    return h00 * start + h01 * target + h10 * dockHandoffDuration * velocity;
}

double hermiteSlope(double p, double start, double target, double velocity)
{
    p = std::clamp(p, 0.0, 1.0);
    const double p2 = p * p;
    return (6 * p2 - 6 * p) * start + (6 * p - 6 * p2) * target
        + (3 * p2 - 4 * p + 1) * dockHandoffDuration * velocity;
}

} // namespace

double DockPanelLayer::opacity(double progress) const
{
    // A start velocity can push the cubic past 0 or 1, so opacity is clamped here; offset is left
    // free to overshoot.
    return std::clamp(hermite(progress, startOpacity, targetOpacity, startOpacityVelocity), 0.0, 1.0);
}

double DockPanelLayer::offset(double progress) const
{
    return hermite(progress, startOffset, targetOffset, startOffsetVelocity);
}

double DockPanelLayer::opacitySlope(double progress) const
{
    return hermiteSlope(progress, startOpacity, targetOpacity, startOpacityVelocity);
}

double DockPanelLayer::offsetSlope(double progress) const
{
    return hermiteSlope(progress, startOffset, targetOffset, startOffsetVelocity);
}

} // namespace korvel

#include "moc_DockPanelLayer.cpp"
