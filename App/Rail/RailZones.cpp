/*
 * Computes from one snapshot of pointer and panel which hover zones hold the pointer; zones can
 * overlap, as the revealed strip and the panel do at distances 72 to 77.
 */
#include "App/Rail/RailZones.h"

#include <algorithm>
#include <cmath>

namespace korvel {

namespace {
constexpr double kModuleSlot = 52;
constexpr double kStripPadding = 24;
constexpr double kHiddenStripHeight = 92;
constexpr double kDefaultPanelHeight = 558;

} // namespace

// Adds the width to x because QRect::right() is one less than that sum.
bool frameContains(const QRect& frame, QPointF p)
{
    return p.x() >= frame.x() && p.x() < frame.x() + frame.width() && p.y() >= frame.y()
           && p.y() < frame.y() + frame.height();
}

RailZones railZones(const RailZoneInput& in)
{
    RailZones z;
    // On another display, -1 falls below each zone's lower bound, so no zone matches.
    const double g = frameContains(in.display, in.pointer) ? in.panel.x() + in.panel.width() - in.pointer.x() : -1;
    const double c = std::abs(in.pointer.y() - (in.panel.y() + in.panel.height() / 2));
    // Three modules give 3 * 52 + 24 = 180, so the revealed strip reaches 180 / 2 + 20 = 110 from
    // the middle.
    const double revealedHeight = in.moduleCount * kModuleSlot + kStripPadding;
    const double h = in.isRevealed ? revealedHeight : kHiddenStripHeight;
    z.edgeDistance = g;
    z.verticalOffset = c;
    z.stripHeight = h;
    const auto within = [g](double low, double high) { return g >= low && g <= high; };
    // A hidden strip gives 92 / 2 + 20 = 66, so the floor of 70 applies.
    z.approach = in.isFileDrag && within(0, kHiddenRailReach) && c <= std::max(h / 2 + 20, 70.0);
    z.edgeTab = within(0, 12) && c <= 70;
    z.collapsedPeek = !in.isRevealed && in.hasActivityPeek && within(0, 73) && c <= 56;
    z.revealedStrip = in.isRevealed && within(0, 77) && c <= revealedHeight / 2 + 20;
    z.panel = in.isRevealed && in.hasSelection && within(72, 470)
              && c <= in.selectedPanelHeight.value_or(kDefaultPanelHeight) / 2;
    return z;
}

} // namespace korvel
