#pragma once
// The countdown ring that morphs into a calendar page, the page's details, and the trim
// that draws a part of either. Rebuilt for every frame of the morph.

#include <QPainterPath>
#include <QRectF>

namespace korvel {

// morph 0: a circle of diameter rect.width() from twelve o'clock, clockwise on screen;
// morph 1: a 24 × 24 square of corner radius 4 whose centre is 6 pt above the rect's.
QPainterPath dockCalendarOutline(const QRectF& rect, double morph);
// Binder rings, header rule and six day marks around the rect's centre, each a separate
// stroke, in drawing order.
QPainterPath dockCalendarDetails(const QRectF& rect);
// The part of `path` from fraction `from` to `to` of its length, both clamped to 0…1;
// strokes keep their order and separate subpaths stay separate.
QPainterPath trimmedPath(const QPainterPath& path, double from, double to);

} // namespace korvel
