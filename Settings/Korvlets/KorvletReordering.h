#pragma once
// Moving one module id in the user's order, and the slot a dragged row of the module list
// lands in.

#include <QString>
#include <QStringList>

namespace korvel {

struct KorvletReordering {
    // `ids` with the first `id` moved so that it ends at `index`; unchanged when `id` is
    // absent, `index` is outside 0 ..< count, or `id` is there already.
    static QStringList moving(const QString& id, qsizetype index, const QStringList& ids);

    // The slot of a row dragged from `initialIndex` by `translation` points, starting from its
    // `current` slot among `count` rows of `rowHeight`: a row moves one slot once its top edge
    // passes the neighbour's slot by more than half a row plus 4 pt. A translation that is not
    // a number moves nothing; with no rows the slot is 0.
    static int targetSlot(int current, int initialIndex, double translation, int count, double rowHeight);
};

} // namespace korvel
