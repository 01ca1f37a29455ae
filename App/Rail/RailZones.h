#pragma once
// Where the pointer is relative to one rail: the distance from the display's right edge, the
// vertical offset from the panel's middle, and the zones the hover logic tests.

#include <QPointF>
#include <QRect>
#include <QRectF>

#include <optional>

namespace korvel {

struct RailZoneInput {
    QPointF pointer;
    QRect display;          // the rail's display frame
    QRectF panel;           // the panel frame; its right edge is the display's
    int moduleCount = 0;    // enabled modules
    bool isRevealed = false;
    bool hasActivityPeek = false;
    bool hasSelection = false;
    // Panel height of the open module; nullopt when the selected module is not enabled.
    std::optional<double> selectedPanelHeight;
    bool isFileDrag = false;
};

struct RailZones {
    double edgeDistance = -1;  // g; −1 when the pointer is on another display
    double verticalOffset = 0; // c
    double stripHeight = 0;    // h
    bool approach = false;      // A: a file drag nearing the rail
    bool edgeTab = false;       // E
    bool collapsedPeek = false; // P
    bool revealedStrip = false; // S
    bool panel = false;         // Q

    bool inside() const { return edgeTab || collapsedPeek || revealedStrip || panel; }
};

RailZones railZones(const RailZoneInput& input);

// How far from the panel's right edge the zones of a hidden rail reach (A, the widest).
inline constexpr double kHiddenRailReach = 116;

// Whether `p` lies in `frame`, its right and bottom edges excluded.
bool frameContains(const QRect& frame, QPointF p);

} // namespace korvel
