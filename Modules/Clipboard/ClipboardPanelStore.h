#pragma once
// What the clipboard panel uses of the history store besides what the shell does: the page of
// entries it shows and the next one.

#include "Modules/Clipboard/ClipboardStore.h"
#include "Storage/ClipboardEntry.h"

#include <vector>

namespace korvel {

class ClipboardPanelStore : public ClipboardStore {
    Q_OBJECT
public:
    using ClipboardStore::ClipboardStore;

    // The page of entries the panel shows.
    virtual const std::vector<ClipboardEntry>& entries() const = 0;
    // More entries match than the page holds.
    virtual bool hasMore() const = 0;
    // Shows 100 more rows when there are more.
    virtual void loadMore() = 0;
};

} // namespace korvel
