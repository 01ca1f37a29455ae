#pragma once
// The clipboard panel's rules: its texts, the empty state, keyboard selection and what is
// enabled. The panel binds to them through the ClipboardPanel singleton.

#include "Storage/ClipboardEntryKind.h"

#include <QString>

#include <optional>
#include <vector>

namespace korvel::clipboard_panel {

// The loaded number followed by " SHOWN" while more exist, " FOUND" for a search, else
// " ITEMS" (" ITEM" for one).
QString countText(int loaded, bool hasMore, const QString& query);

struct EmptyState {
    QString title;
    QString hint;
    bool showsGlyph = false;
};
EmptyState emptyState(const QString& query, bool favouritesOnly);

struct SelectionMove {
    std::optional<qint64> selected;
    bool loadsMore = false; // the selection reached the last loaded row while more exist
};
// One step of the arrow keys over the loaded rows `ids`.
SelectionMove moveSelection(const std::vector<qint64>& ids, std::optional<qint64> selected, int step, bool hasMore);
// The selection kept after the rows changed: the same row while it is there, else the first.
std::optional<qint64> keptSelection(const std::vector<qint64>& ids, std::optional<qint64> selected);
// The row Return pastes: the selected one, else the first; none for an empty list.
std::optional<qint64> pasteTarget(const std::vector<qint64>& ids, std::optional<qint64> selected);
// "Clear history, keep favourites" needs rows on screen.
inline bool canClear(int loaded) { return loaded > 0; }

// The kind's name as the row's header shows it (before upper-casing).
QString kindLabel(ClipboardEntryKind kind);
QString kindSymbol(ClipboardEntryKind kind);
int textPixelSize(ClipboardEntryKind kind);
int textLineLimit(ClipboardEntryKind kind);
// A file's name for a file entry; the stored text otherwise.
QString displayText(ClipboardEntryKind kind, const QString& text);

} // namespace korvel::clipboard_panel
