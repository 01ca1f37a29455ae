/*
 * Applies presses, releases and drags to a set of ids and an anchor row. A press selects at once
 * but leaves a selected group whole, so that drag() can carry it; click() then narrows the group
 * when the button is released without a drag. Ranges and drag order come from the caller's
 * `orderedIDs`.
 */
#include "Modules/FileTray/FileTraySelection.h"

namespace korvel {

void FileTraySelection::press(const QUuid& id, const QList<QUuid>& orderedIDs, bool command, bool shift)
{
    // Without an anchor, or when either row is not in the list, shift is ignored and the rules
    // below apply.
    if (shift && anchor) {
        const qsizetype a = orderedIDs.indexOf(*anchor);
        const qsizetype b = orderedIDs.indexOf(id);
        if (a >= 0 && b >= 0) {
            if (!command)
                ids.clear();
            // With the anchor at index 4, a press at 1 selects 1 to 4. The anchor stays, so a
            // shift-press at 6 then selects 4 to 6.
            for (qsizetype i = std::min(a, b); i <= std::max(a, b); ++i)
                ids.insert(orderedIDs[i]);
            return;
        }
    }
    if (command) {
        // remove() returns false for an id that was not selected, which makes this a toggle. The
        // row becomes the anchor either way.
        if (!ids.remove(id))
            ids.insert(id);
        anchor = id;
        return;
    }
    if (ids.contains(id))
        return;
    ids = {id};
    anchor = id;
}

void FileTraySelection::click(const QUuid& id, bool command, bool shift)
{
    if (command || shift)
        return;
    ids = {id};
    anchor = id;
}

QList<QUuid> FileTraySelection::drag(const QUuid& id, const QList<QUuid>& orderedIDs)
{
    if (!ids.contains(id)) {
        ids = {id};
        anchor = id;
    }
    QList<QUuid> dragged;
    for (const QUuid& each : orderedIDs)
        if (ids.contains(each) && !dragged.contains(each))
            dragged.append(each);
    return dragged;
}

void FileTraySelection::selectAll(const QList<QUuid>& orderedIDs)
{
    ids = QSet<QUuid>(orderedIDs.begin(), orderedIDs.end());
    if (!anchor && !orderedIDs.isEmpty())
        anchor = orderedIDs.front();
}

void FileTraySelection::clear()
{
    ids.clear();
    anchor.reset();
}

void FileTraySelection::prune(const QList<QUuid>& orderedIDs)
{
    const QSet<QUuid> present(orderedIDs.begin(), orderedIDs.end());
    ids.intersect(present);
    if (anchor && !present.contains(*anchor))
        anchor.reset();
}

} // namespace korvel
