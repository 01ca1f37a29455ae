#pragma once
// Which tray rows are selected, and the row a shift-press extends a range from. The
// operations take the tray's ids in tray order, since the selection keeps no order itself.

#include <QList>
#include <QSet>
#include <QUuid>

#include <optional>

namespace korvel {

struct FileTraySelection {
    QSet<QUuid> ids;
    std::optional<QUuid> anchor;

    // A press on row `id`: a shift range from the anchor (added to the selection with
    // `command`), else a command toggle, else the row alone unless it is already selected.
    void press(const QUuid& id, const QList<QUuid>& orderedIDs, bool command, bool shift);
    // A release without a drag: with neither modifier the row alone becomes the selection.
    void click(const QUuid& id, bool command, bool shift);
    // Selects row `id` alone unless it is selected; returns the ids to drag in tray order.
    QList<QUuid> drag(const QUuid& id, const QList<QUuid>& orderedIDs);
    // Every row; the anchor becomes the first row unless one is set.
    void selectAll(const QList<QUuid>& orderedIDs);
    void clear();
    // Keeps only ids still in the tray; an anchor whose row is gone becomes none.
    void prune(const QList<QUuid>& orderedIDs);

    bool operator==(const FileTraySelection&) const = default;
};

} // namespace korvel
