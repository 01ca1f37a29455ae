#pragma once
// The shapes a rail is drawn with for one frame: the rail strip's size, the module
// panel's card, and the outlines of the rail and of the whole shell (rail, card and
// the neck joining them). Canvas coordinates: y grows downwards, the canvas's right
// edge is the screen's right edge.

#include "Rendering/Presentation/DockFrame.h"

#include <QPainterPath>
#include <QRectF>
#include <QSizeF>

namespace korvel {

struct DockPullInfluence {
    double value = 0;      // 1 at the bulge's centre, 0 from 130 pt away
    double derivative = 0; // change of value per point of y
};

class DockGeometry {
public:
    DockGeometry(const DockFrame& frame, double railHeight, QSizeF size)
        : m_frame(frame), m_railHeight(railHeight), m_size(size) {}

    const DockFrame& frame() const { return m_frame; }
    double railHeight() const { return m_railHeight; }
    QSizeF size() const { return m_size; }

    double railWidth() const;
    double currentRailHeight() const;
    QRectF card() const;
    DockPullInfluence pullInfluence(double y) const;
    // The rail outline, bent leftwards where it is pulled.
    QPainterPath railPath() const;
    // Rail, neck and card as one body (non-zero winding).
    QPainterPath shellPath() const;

    // The unbent rail outline of a rail w × h at the right edge of `rect`, flaring into
    // the edge above and below. Unguarded: a height below twice the corner radius
    // gives crossing edges.
    static QPainterPath edgeContour(const QRectF& rect, double width, double height);
    static double flareRadius(double width);
    static double cornerRadius(double width);

private:
    double pullCentre(double y1, double y2) const;
    QPainterPath bentRailPath(double width, double height, double corner) const;

    DockFrame m_frame;
    double m_railHeight;
    QSizeF m_size;
};

} // namespace korvel
