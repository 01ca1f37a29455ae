/*
 * Pure slot arithmetic for reordering the module list, with no state kept between calls.
 */
#include "Settings/Korvlets/KorvletReordering.h"

#include <algorithm>

namespace korvel {

QStringList KorvletReordering::moving(const QString& id, qsizetype index, const QStringList& ids)
{
    const qsizetype from = ids.indexOf(id);
    // A negative index turns into a huge size_t, so one comparison rejects both ends.
    if (from < 0 || size_t(index) >= size_t(ids.size()) || from == index)
        return ids;
    QStringList moved = ids;
    moved.removeAt(from);
    moved.insert(index, id);
    return moved;
}

int KorvletReordering::targetSlot(int current, int initialIndex, double translation, int count, double rowHeight)
{
    if (count <= 0)
        return 0;
    // With 44 pt rows the margin is 26: from slot 1, a translation of 30 puts the top at 74, past
    // 70, giving slot 2.
    const double margin = rowHeight / 2 + 4;
    const double top = rowHeight * initialIndex + translation;
    int target = std::min(current, count - 1);
    while (target < count - 1 && top > rowHeight * target + margin)
        ++target;
    while (target >= 1 && top < rowHeight * target - margin)
        --target;
    return std::max(target, 0);
}

} // namespace korvel
