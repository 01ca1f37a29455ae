#pragma once
// How far the pointer can have gone since its place was last known, from the deltas of
// relative pointing devices' raw events, which carry no position. While every place it can
// have reached lies in the quiet region, nobody needs to ask the X server where it is.

#include <QPoint>
#include <QRegion>

namespace korvel {

class PointerReach {
public:
    // A place a query or a motion event gave; the travel starts again from it.
    void place(QPoint at);
    // A relative device's move by (dx, dy) pixels.
    void add(double dx, double dy);
    // A move whose size is unknown (an absolute device's): the place is no longer known.
    void lose();

    bool known() const { return m_known; }
    // Whether the place is known and every place within twice the travel since (for an
    // acceleration or scaling the raw deltas may leave out) lies inside `region`.
    bool within(const QRegion& region) const;

private:
    QPoint m_at;
    double m_travel = 0;
    bool m_known = false;
};

} // namespace korvel
