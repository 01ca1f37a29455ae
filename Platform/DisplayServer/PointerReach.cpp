/*
 * Bounds where the pointer may be by a square around its last known place, which grows with the
 * summed moves.
 */
#include "Platform/DisplayServer/PointerReach.h"

#include <cmath>

namespace korvel {

void PointerReach::place(QPoint at)
{
    m_at = at;
    m_travel = 0;
    m_known = true;
}

void PointerReach::add(double dx, double dy)
{
    m_travel += std::abs(dx) + std::abs(dy);
}

void PointerReach::lose()
{
    m_known = false;
}

bool PointerReach::within(const QRegion& region) const
{
    if (!m_known)
        return false;
    // A travel of 3.5 gives ceil(7) + 1 = 8, a square 17 pixels wide.
    const int reach = int(std::ceil(2 * m_travel)) + 1;
    const QRect around(m_at.x() - reach, m_at.y() - reach, 2 * reach + 1, 2 * reach + 1);
    return QRegion(around).subtracted(region).isEmpty();
}

} // namespace korvel
